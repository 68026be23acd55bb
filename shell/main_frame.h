#pragma once
// The main frame: the program's outer window with its menu, inside which every other window
// opens. Each menu command starts its procedure on a thread of its own; closing the frame
// closes down every other window and ends the program.

#include <string>
#include <vector>

#include "framework/error_manager.h"
#include "framework/ini_manager.h"
#include "framework/window_controller.h"

namespace zev {

inline constexpr const char* kMainFrameTitle = "Registro de Empresas - Versión 1.8 - JUNIO 2019";

// A menu command that starts a procedure: its menu item and the procedure's name in the table
// of procedures, which says how it starts. While the program has no such procedure the item is
// disabled.
struct FrameCommand {
    std::string item;
    std::string procedure;
};

WindowDescription mainFrameDescription();
// The commands of the menu that start procedures, in menu order.
std::vector<FrameCommand> frameCommands();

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
