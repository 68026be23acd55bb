#pragma once
// A window on the GUI thread: what a procedure's WindowPeer stands for. It lives as a child of
// its top widget (the frame's main window, a sub-window of the frame, a top-level window) and
// dies with it. The close box only asks: it pushes Close to the window's input and leaves the
// window open, for the procedure decides; the window goes when its peer ends (dispose()).

#include <QObject>
#include <memory>
#include <string>

#include "runtime/ui/control_state.h"
#include "runtime/ui/font_measure.h"
#include "runtime/ui/user_input.h"
#include "runtime/ui/window_description.h"

class QTimer;
class QWidget;

namespace zev {

struct SizeLimits;

// One of the user's actions, for a window's input.
UserInput userAction(UserInput::Kind kind, int control = 0, int code = 0, std::string text = {});

class QtWindow : public QObject {
public:
    QtWindow(QWidget& top, std::shared_ptr<WindowInput> input);

    virtual void update(int control, const ControlState& state);
    virtual void setFocus(int control);
    void setTitle(const std::string& title);
    virtual void setInert(bool inert);
    virtual void setMenuItemDisabled(int item, bool disabled);
    virtual void setToolbarButtonDisabled(int button, bool disabled);
    virtual void arrange(StandardAction action);
    void beep();
    virtual void showList(int control, const ListPage& page);
    // What the user may make of the window's inside.
    virtual void setSizeLimits(const SizeLimits& limits) = 0;
    // The procedure's new size for the window's inside, in dialog units.
    virtual void resizeInside(Size size) = 0;
    // The font the window counts its dialog units in.
    virtual FontMeasure measure() const = 0;
    // Ticks reach the window's input every `hundredths` of a second; 0 stops them.
    void setTimer(int hundredths);
    // Closes the window for good; `this` is deleted with its top widget.
    void dispose();

    QWidget& top() const { return top_; }

protected:
    void push(UserInput input) const;
    bool disposing() const { return disposing_; }
    // Runs before the widgets go, while they are all still there.
    virtual void closing() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& top_;
    std::shared_ptr<WindowInput> input_;
    QTimer* timer_ = nullptr;
    bool disposing_ = false;
};

}  // namespace zev
