#pragma once
// The frame's toolbar under the menu: buttons 3001 to 3013 that act on the active window inside
// the frame. A button shows what that window last set for it through its peer, else what the
// frame's description says; with no window active every button is disabled.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/ui/control_description.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace zev {

class FormWindow;

class FrameToolbar {
public:
    FrameToolbar(QMainWindow& window, const std::vector<ControlDescription>& buttons,
                 std::function<void(int button)> pressed);

    void showFor(const FormWindow* active);
    void setInert(bool inert);

private:
    QToolBar* bar_;
    std::map<int, QAction*> actions_;
    std::map<int, bool> describedDisabled_;
};

// The image a toolbar button shows when its description names none ("insertar" for 3001).
std::string defaultToolbarIcon(int button);

}  // namespace zev
