#pragma once
// The main frame: the program's outer window with its menu, inside which every other window
// opens. Each menu command starts its procedure on a thread of its own; closing the frame
// closes down every other window and ends the program.

#include <functional>
#include <string>
#include <vector>

#include "framework/error_manager.h"
#include "framework/ini_manager.h"
#include "framework/window_controller.h"

namespace zev {

inline constexpr const char* kMainFrameTitle = "Registro de Empresas - Versión 1.8 - JUNIO 2019";

// A menu command that starts a procedure: its menu item, the stack it asks for and the
// procedure (empty while the procedure is not part of the program: the item is disabled).
struct FrameCommand {
    std::string item;
    std::size_t stackBytes;
    std::function<void()> procedure;
};

WindowDescription mainFrameDescription();
// The commands of the menu that start procedures, in menu order.
std::vector<FrameCommand> frameCommands(ErrorManager& errors);

class MainFrame : public WindowController {
public:
    MainFrame(ErrorManager& errors, IniManager& configuration);

    Level Init() override;
    Level OnAccepted(const Event& event) override;
    Level OnClose() override;

private:
    void openManual(const std::string& section);

    IniManager& configuration_;
    std::vector<FrameCommand> commands_;
};

}  // namespace zev
