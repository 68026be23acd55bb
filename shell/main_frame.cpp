/*
 * Builds the main frame from its compiled layout and routes its menu. Items listed in
 * frameCommands call their procedure by name, and the remaining items are handled one by one here.
 * Closing the frame waits for every other procedure thread. Init disables each command item whose
 * procedure is not in the table, so the table must be filled before the frame opens.
 */
#include "shell/main_frame.h"

#include <chrono>

#include "framework/procedure_table.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window_layout.h"
#include "shell/attachments.h"
#include "shell/user_manual.h"
#include "shell/window_layouts.h"

namespace zev {

WindowDescription mainFrameDescription() {
    return windowFromLayout(layouts::Main);
}

std::vector<FrameCommand> frameCommands() {
    return {
        {"?RegistroEmpresas", "RegistroEmpresa"},
        {"?AntecedentesTecnicos", "Reporte:AntecedentesTecnicos"},
        {"?AntecedentesAmpliados", "Reporte:AntecedentesTecnicosAmpliado"},
        {"?AntecedentesEnviados", "AntEnviados"},
        {"?AmpliadosEnviados", "AntAmpliadoEnviado"},
        {"?FinancieroContable", "Reporte:FinancieroContable"},
        {"?Datos", "TransmitirDatos"},
        {"?Usuario", "BrowseUsuarios"},
        {"?Complejidades", "TablaComplejidades"},
        {"?Version", "Version"},
    };
}

MainFrame::MainFrame(ErrorManager& errors, IniManager& configuration)
    : WindowController(errors), configuration_(configuration), commands_(frameCommands()) {}

Level MainFrame::Init() {
    WindowController::Init();
    Open(mainFrameDescription());
    for (const auto& command : commands_) {
        window().setMenuItemDisabled(window().control(command.item),
                                     findProcedure(command.procedure) == nullptr);
    }
    return Level::Done;
}

Level MainFrame::OnAccepted(const Event& event) {
    Window& frame = window();
    for (const auto& command : commands_) {
        // Command items are checked first and return kHandled; any other item also reaches the
        // base controller's handling below.
        if (event.control == frame.control(command.item)) {
            callProcedure(errors, command.procedure);
            return kHandled;
        }
    }
    if (event.control == frame.control("?Exit")) {
        // Posting the close event, instead of closing here, makes the close go through OnClose.
        frame.post(kEventCloseWindow);
    } else if (event.control == frame.control("?PrintSetup")) {
        currentDesktop()->askPrinterSetup();
    } else if (event.control == frame.control("?Adjuntos")) {
        runAttachmentUpload(configuration_);
    } else if (event.control == frame.control("?HelpIndex")) {
        openManual("");
    } else if (event.control == frame.control("?HelpSearch")) {
        openManual("buscar");
    } else if (event.control == frame.control("?HelpOnHelp")) {
        openManual("uso-de-la-ayuda");
    }
    return WindowController::OnAccepted(event);
}

// Every other window gets the close-down event; the frame closes once their threads ended.
Level MainFrame::OnClose() {
    closeDownOtherThreads();
    // They may still ask their users something (unsaved changes), so this thread waits as one
    // that waits for the user.
    const ui_activity::WaitingForUser others;
    // Returns once only this frame's procedure thread is left, or after 24 hours.
    ui_activity::waitForProcedures(1, std::chrono::hours(24));
    return Level::Done;
}

// An empty section opens the manual at its start; other sections are anchors in it, as the tests
// expect the address to end in index.html#buscar for "buscar".
void MainFrame::openManual(const std::string& section) {
    currentDesktop()->openDocument(userManualAddress(section));
}

}  // namespace zev
