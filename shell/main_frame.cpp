#include "shell/main_frame.h"

#include <chrono>

#include "framework/procedure_table.h"
#include "runtime/ui/ui_activity.h"
#include "shell/attachments.h"
#include "shell/user_manual.h"

namespace zev {
namespace {

MenuItem item(std::string name, std::string text, std::string tip = {},
              StandardAction action = StandardAction::None) {
    MenuItem m;
    m.name = std::move(name);
    m.text = std::move(text);
    m.tip = std::move(tip);
    m.action = action;
    return m;
}

MenuItem menu(std::string name, std::string text, std::vector<MenuItem> items) {
    MenuItem m = item(std::move(name), std::move(text));
    m.items = std::move(items);
    return m;
}

ControlDescription toolbarButton(int id, std::string name, std::string icon, std::string tip) {
    ControlDescription b;
    b.id = id;
    b.name = std::move(name);
    b.kind = ControlKind::Button;
    b.icon = std::move(icon);
    b.tip = std::move(tip);
    b.disabled = true;  // until a window inside the frame takes the toolbar
    return b;
}

std::vector<ControlDescription> frameToolbar() {
    return {
        toolbarButton(3001, "?TbInsertar", "insertar.svg", "Agregar un registro"),
        toolbarButton(3002, "?TbCambiar", "cambiar.svg", "Cambiar el registro"),
        toolbarButton(3003, "?TbBorrar", "borrar.svg", "Borrar el registro"),
        toolbarButton(3004, "?TbSeleccionar", "seleccionar.svg", "Seleccionar el registro"),
        toolbarButton(3005, "?TbUltimo", "ultimo.svg", "Ir al último"),
        toolbarButton(3006, "?TbPrimero", "primero.svg", "Ir al primero"),
        toolbarButton(3007, "?TbPaginaSiguiente", "pagina-siguiente.svg", "Página siguiente"),
        toolbarButton(3008, "?TbPaginaAnterior", "pagina-anterior.svg", "Página anterior"),
        toolbarButton(3009, "?TbSiguiente", "siguiente.svg", "Siguiente"),
        toolbarButton(3010, "?TbAnterior", "anterior.svg", "Anterior"),
        toolbarButton(3011, "?TbBuscar", "buscar.svg", "Buscar"),
        toolbarButton(3012, "?TbRepetir", "repetir.svg", "Repetir el valor anterior"),
        toolbarButton(3013, "?TbAyuda", "ayuda.svg", "Ayuda"),
    };
}

}  // namespace

WindowDescription mainFrameDescription() {
    WindowDescription frame;
    frame.title = kMainFrameTitle;
    frame.procedure = "Main";
    frame.kind = WindowKind::Frame;
    frame.icon = "azul-24.ico";
    frame.background = "fondo-sw-1.0.jpg";
    frame.fontFamily = "Tahoma";
    frame.at = {0, 0, 640, 400};
    frame.menu = {
        menu("?ArchivoMenu", "&File",
             {item("?PrintSetup", "&Print Setup ...", "Setup printer"),
              item("?Exit", "E&xit", "Exit this application")}),
        menu("?EditMenu", "&Edit",
             {item("?Cut", "Cu&t", "Cut Selection To Clipboard", StandardAction::Cut),
              item("?Copy", "&Copy", "Copy Selection To Clipboard", StandardAction::Copy),
              item("?Paste", "&Paste", "Paste From Clipboard", StandardAction::Paste)}),
        menu("?RegistroMenu", "Registro de Empresas",
             {item("?RegistroEmpresas", "Registro de Empresas", "Browse Registro de Empresas")}),
        menu("?InformesMenu", "Informes",
             {item("?AntecedentesTecnicos", "Antecedentes Técnicos"),
              item("?AntecedentesAmpliados", "Informe Antecedentes Técnicos (Amp.)"),
              item("?AntecedentesEnviados", "Antecedentes Tecnicos Enviados"),
              item("?AmpliadosEnviados", "Ant. Tecnicos Ampliados Enviados"),
              item("?FinancieroContable", "Financiero Contable")}),
        menu("?TransmisionMenu", "Transmision",
             {item("?Datos", "Datos"), item("?Adjuntos", "Adjuntos")}),
        item("?Usuario", "Usuario"),
        menu("?WindowMenu", "&Window",
             {item("?Tile", "T&ile", "Arrange multiple opened windows", StandardAction::Tile),
              item("?Cascade", "&Cascade", "Arrange multiple opened windows",
                   StandardAction::Cascade),
              item("?ArrangeIcons", "&Arrange Icons", "Arrange the icons for minimized windows",
                   StandardAction::ArrangeIcons)}),
        menu(
            "?HelpMenu", "&Help",
            {item("?HelpIndex", "&Contents", "View the contents of the help file"),
             item("?HelpSearch", "&Search for Help On...", "Search for help on a subject"),
             item("?HelpOnHelp", "&How to Use Help", "Provides general instructions on using help"),
             item("?Complejidades", "Complejidades"), item("?Version", "Versión")}),
    };
    frame.toolbar = frameToolbar();
    return frame;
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
        if (event.control == frame.control(command.item)) {
            callProcedure(errors, command.procedure);
            return kHandled;
        }
    }
    if (event.control == frame.control("?Exit")) {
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
    ui_activity::waitForProcedures(1, std::chrono::hours(24));
    return Level::Done;
}

void MainFrame::openManual(const std::string& section) {
    currentDesktop()->openDocument(userManualAddress(section));
}

}  // namespace zev
