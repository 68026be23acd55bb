#pragma once
// A window of controls (a window inside the frame, one on its own while there is no frame, a
// tool window): shows every state its window sends and reports what the user does.
//
// What reaches the window's input: a changed entry, text, spin or combo as Typed when the user
// leaves it or presses Enter (only when its text differs from what the window last showed or was
// last told); a check box, radio or drop-list choice as Typed at once; a button as Press; every
// move of the focus into a control as Focus; Enter (except in a text of several lines, and on a
// button, which it presses) as key 13 after the Typed, Escape as 27, F1 as 112, Ctrl+' (the
// ditto key) as 584 from any control; on a list, the arrows up and down, page up and down, home
// and end as their keys (the window moves the list's selection or asks its procedure to scroll),
// Insert, Delete, Ctrl+Enter and Shift+Enter as the list's keys (elsewhere they edit the text),
// characters typed as kKeyCharacter plus their code, a row pressed as Choose and a double click
// as Press; a tab the user chooses as Choose on its sheet (with the tab's place, from 1); a new
// size the user gives the window (its inside, in dialog units) as Resized. What the
// window itself sets (values, the focus, the rows and selection of a list, the size it opens with,
// its procedure gives it or its limits impose) is never reported back.

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/qt_window.h"

class QKeyEvent;
class QMdiSubWindow;

namespace zev {

class FocusMarker;
class FormLayout;
class FormViewport;
class FrameWindow;

class FormWindow : public QtWindow {
public:
    // Builds the controls into `top` (a QMdiSubWindow or a top-level widget).
    FormWindow(QWidget& top, WindowDescription description, const std::vector<ControlState>& states,
               std::shared_ptr<WindowInput> input);

    void update(int control, const ControlState& state) override;
    void setFocus(int control) override;
    void showList(int control, const ListPage& page) override;
    void setToolbarButtonDisabled(int button, bool disabled) override;
    void arrange(StandardAction action) override;
    // A window that is not resizable keeps its size and ignores limits.
    void setSizeLimits(const SizeLimits& limits) override;
    // Within the limits; a window that is not resizable keeps the new size.
    void resizeInside(Size size) override;
    FontMeasure measure() const override { return units_.measure(); }

    // Shown at the size it opens with: from now on the user's new sizes are reported.
    void opened();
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
    void watchList(std::size_t index);
    void watchSheet(std::size_t index);
    void nameLists();
    std::optional<std::size_t> indexOf(int control) const;
    std::optional<std::size_t> controlAt(QObject* object) const;
    std::size_t reportedAs(std::size_t index) const;  // a radio reports as its option
    bool focusable(std::size_t index) const;
    void focusChanged(QWidget* old, QWidget* now);
    bool keyPressed(std::size_t index, const QKeyEvent& event);
    // Characters typed on a list go to its locator; Backspace takes one back.
    bool listTyped(std::size_t index, const QKeyEvent& event);
    // Both say whether a typed value went to the window.
    bool commit(std::size_t index);
    bool typed(std::size_t index, std::string value);
    void highlight(std::size_t index, bool on);
    QWidget& focusTarget(std::size_t index) const;
    void bringIntoView(QWidget& widget) const;
    void insideResized(QSize pixels);

    WindowDescription description_;
    QFont font_;
    DialogUnits units_;
    std::vector<Shown> controls_;
    std::map<const QObject*, std::size_t> controlOfWidget_;
    FormLayout* layout_ = nullptr;
    FormViewport* viewport_ = nullptr;  // the window's inside
    // The inside's last size in dialog units, which a new size must differ from to be news; none
    // until the window is shown.
    std::optional<QSize> knownSize_;
    bool settingSize_ = false;
    QPointer<FrameWindow> frame_;
    std::map<int, bool> toolbar_;
    bool settingFocus_ = false;
};

}  // namespace zev
