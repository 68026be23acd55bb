#pragma once
// A window of controls (a window inside the frame, one on its own while there is no frame, a
// tool window): shows every state its window sends and reports what the user does.
//
// What reaches the window's input: a changed entry, text, spin or combo as Typed when the user
// leaves it or presses Enter (only when its text differs from what the window last showed or was
// last told); a check box, radio or drop-list choice as Typed at once; a button as Press; every
// move of the focus into a control as Focus; Enter (except in a text of several lines, and on a
// button, which it presses) as key 13 after the Typed, Escape as 27, F1 as 112. What the window
// itself sets (values, the focus) is never reported back.

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/qt_window.h"

class QMdiSubWindow;

namespace zev {

class FocusMarker;
class FormLayout;
class FrameWindow;

class FormWindow : public QtWindow {
public:
    // Builds the controls into `top` (a QMdiSubWindow or a top-level widget).
    FormWindow(QWidget& top, WindowDescription description, const std::vector<ControlState>& states,
               std::shared_ptr<WindowInput> input);

    void update(int control, const ControlState& state) override;
    void setFocus(int control) override;
    void setToolbarButtonDisabled(int button, bool disabled) override;
    void arrange(StandardAction action) override;

    // Where the description places the window, if it does (pixels of the window's font).
    std::optional<QPoint> describedPosition() const;
    // Inside the frame: the frame shows this window's toolbar buttons while it is the active one.
    void joinFrame(FrameWindow& frame);
    // What the window last set for a toolbar button; nullopt when it never said.
    std::optional<bool> toolbarButtonDisabled(int button) const;
    void activated(bool active) const;
    void pressToolbarButton(int button) const;

protected:
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QWidget* widget = nullptr;
        ControlState state;
        std::string known;  // the value the window last showed, or the one last sent to it
        FocusMarker* marker = nullptr;
    };

    QWidget& buildBody();
    void showFirstStates(const std::vector<ControlState>& states);
    void orderTabs();
    void watchUser(std::size_t index);
    void watchKeys(QWidget& widget);
    std::optional<std::size_t> indexOf(int control) const;
    std::optional<std::size_t> controlAt(QObject* object) const;
    std::size_t reportedAs(std::size_t index) const;  // a radio reports as its option
    bool focusable(std::size_t index) const;
    void focusChanged(QWidget* old, QWidget* now);
    bool keyPressed(std::size_t index, int key);
    void commit(std::size_t index);
    void typed(std::size_t index, std::string value);
    void highlight(std::size_t index, bool on);
    QWidget& focusTarget(std::size_t index) const;
    void bringIntoView(QWidget& widget) const;

    WindowDescription description_;
    QFont font_;
    DialogUnits units_;
    std::vector<Shown> controls_;
    std::map<const QObject*, std::size_t> controlOfWidget_;
    FormLayout* layout_ = nullptr;
    QPointer<FrameWindow> frame_;
    std::map<int, bool> toolbar_;
    bool settingFocus_ = false;
};

}  // namespace zev
