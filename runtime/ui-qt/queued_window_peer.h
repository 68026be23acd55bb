#pragma once
// The peer a procedure thread holds for a window on the GUI thread. Every call is queued for the
// GUI thread in order, the window's making first, so the procedure never waits for the screen
// and never touches a widget; the window is closed when the peer ends.

#include <functional>
#include <memory>

#include "runtime/ui/desktop.h"

namespace zev {

class GuiBridge;
class QtWindow;

class QueuedWindowPeer : public WindowPeer {
public:
    // `make` runs on the GUI thread and returns the window it made.
    QueuedWindowPeer(std::shared_ptr<GuiBridge> bridge, std::function<QtWindow*()> make);
    ~QueuedWindowPeer() override;
    QueuedWindowPeer(const QueuedWindowPeer&) = delete;
    QueuedWindowPeer& operator=(const QueuedWindowPeer&) = delete;

    void update(int control, const ControlState& state) override;
    void setFocus(int control) override;
    void setTitle(const std::string& title) override;
    void setInert(bool inert) override;
    void setMenuItemDisabled(int item, bool disabled) override;
    void setToolbarButtonDisabled(int button, bool disabled) override;
    void arrange(StandardAction action) override;
    void beep() override;
    void showList(int control, const ListPage& page) override;
    void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    // Waits for the GUI thread; once the screen is gone, one pixel to the unit.
    FontMeasure measure() override;
    void setTimer(int hundredths) override;
    void resize(int width, int height) override;

private:
    struct Slot;  // the window, once made; read and written on the GUI thread only

    void queue(std::function<void(QtWindow&)> call);

    std::shared_ptr<GuiBridge> bridge_;
    std::shared_ptr<Slot> slot_;
};

}  // namespace zev
