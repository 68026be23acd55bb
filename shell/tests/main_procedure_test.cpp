/*
 * Runs the whole program against a headless desktop. Each program test starts mainProcedure on a
 * procedure thread with a fresh working folder and the source tree's data folder, drives the frame
 * through menu presses, and ends it with ?Exit, waiting until no procedure thread is left. Other
 * tests read the user manual's sections for the texts a user is told. The last one runs the
 * attachment upload with a small shell script as the upload program.
 */
#include "shell/main_procedure.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/help_window.h"
#include "dictionary/globals.h"
#include "framework/procedure_table.h"
#include "runtime/core/current_folder.h"
#include "runtime/ui/drag_setting.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "shell/attachments.h"
#include "shell/main_frame.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// The desktop's dragging setting, remembering each change and whether the frame was open then.
class RecordedDragSetting : public DragSetting {
public:
    RecordedDragSetting(bool on, HeadlessDesktop& desktop) : on_(on), desktop_(desktop) {}
    bool fullWindows() const override { return on_; }
    // Each change records whether the main frame was open at that moment, which shows that
    // mainProcedure turns dragging off before the frame opens and back on only after it has
    // closed.
    void setFullWindows(bool on) override {
        on_ = on;
        // The lock guards the change list, which the program's thread writes and the test thread
        // reads through changes().
        std::lock_guard lock(mutex_);
        changes_.push_back(std::string(on ? "on" : "off") +
                           (desktop_.isOpen(kMainFrameTitle) ? " with frame" : " without frame"));
    }
    std::vector<std::string> changes() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }

private:
    bool on_;
    HeadlessDesktop& desktop_;
    mutable std::mutex mutex_;
    std::vector<std::string> changes_;
};

// A file that does not open gives an empty string.
std::string fileText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class MainProcedureTest : public ::testing::Test {
protected:
    // Each test installs its own desktop, and removing it and the drag setting keeps one test's
    // from reaching the next.
    void TearDown() override {
        desktop->uninstall();
        installDragSetting(nullptr);
    }
    HeadlessWindow startProgram() {
        // The working folder is the empty test folder, so its tables start empty, while the lookup
        // data comes from the source tree's data folder.
        ProgramFolders folders{folder.path(), std::filesystem::path(ZEV_SOURCE_DIR) / "data"};
        // The program runs as the procedure "Main" on a thread of its own, so the test thread
        // stays free to press buttons.
        EXPECT_TRUE(startProcedure("Main", 0, [folders] { mainProcedure(folders); }));
        desktop->settle();
        return desktop->window(kMainFrameTitle);
    }
    void endProgram(HeadlessWindow& frame) {
        frame.press("?Exit");
        // Zero procedure threads left means mainProcedure has returned, its tear-down included.
        ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
    }

    testing::TestFolder folder;
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

TEST_F(MainProcedureTest, DraggingIsOffWhileTheFrameIsOpenAndOnlyWhenItWasOn) {
    // Both starting states are run: with dragging on, it is turned off and back on; with it off,
    // it is never touched.
    for (const bool wasOn : {true, false}) {
        auto drag = std::make_shared<RecordedDragSetting>(wasOn, *desktop);
        installDragSetting(drag);
        auto frame = startProgram();
        EXPECT_EQ(GlobalValues::values().ARRASTRECOMPLETO, wasOn ? 1 : 0);
        endProgram(frame);
        const std::vector<std::string> expected =
            wasOn ? std::vector<std::string>{"off without frame", "on without frame"}
                  : std::vector<std::string>{};
        // With wasOn true, the expected list is off then on, both recorded with no frame open;
        // with wasOn false, nothing was changed at all.
        EXPECT_EQ(drag->changes(), expected);
        // Whatever the start, the setting ends as it began.
        EXPECT_FALSE(drag->fullWindows() != wasOn);
    }
    // The configuration was released at the end: the setting groups are saved.
    EXPECT_NE(fileText(folder.path() / "zev.INI").find("__Dont_Touch_Me__"), std::string::npos);
}

TEST_F(MainProcedureTest, TheFrameOpensWithItsMenuAndTheCommandsNotYetThereDisabled) {
    auto frame = startProgram();
    EXPECT_EQ(frame.title(), "Registro de Empresas - Versión 1.8 - JUNIO 2019");
    // These items' procedures are not registered, so Init disables them: Datos, Usuario and
    // FinancieroContable map to TransmitirDatos, BrowseUsuarios and Reporte:FinancieroContable.
    for (const char* later : {"?Datos", "?Usuario", "?FinancieroContable"}) {
        EXPECT_TRUE(frame.menuItemDisabled(later)) << later;
    }
    // Items with a registered procedure, and items the frame handles itself, stay enabled.
    for (const char* present : {"?Exit", "?PrintSetup", "?Adjuntos", "?HelpIndex", "?Tile",
                                "?Version", "?RegistroEmpresas", "?Complejidades"}) {
        EXPECT_FALSE(frame.menuItemDisabled(present)) << present;
    }
    // Loading the delivered lookup data writes the Ayudas table into the working folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Ayudas.tps"));  // lookup data loaded
    // The company form's BIM lists find their forms.
    for (const char* form :
         {"FichaEmpresaBIM", "FichaRefTecBIM", "FichaAntetecBIM", "FichaCertificacionesBIM"}) {
        EXPECT_NE(findProcedure(form), nullptr) << form;
    }

    // The headless desktop answers the next printer setup with true and counts each one asked.
    desktop->answerNextPrinterSetup(true);
    frame.press("?PrintSetup");
    EXPECT_EQ(desktop->printerSetups(), 1);
    frame.press("?HelpSearch");
    ASSERT_EQ(desktop->openedDocuments().size(), 1u);
    const std::string manual = desktop->openedDocuments()[0];
    // The last 17 characters are "index.html#buscar": 10 for index.html and 7 for the anchor.
    EXPECT_EQ(manual.substr(manual.size() - 17), "index.html#buscar");
    // Dropping seven characters from the front and the seven of "#buscar" from the end leaves the
    // manual file's path, which must exist.
    EXPECT_TRUE(std::filesystem::exists(manual.substr(7, manual.size() - 7 - 7)));
    endProgram(frame);
}

TEST_F(MainProcedureTest, ClosingTheFrameClosesDownEveryOtherWindowFirst) {
    auto frame = startProgram();
    // The help window looks up this topic when it opens.
    GlobalValues::values().CLAVEAYUDA = "general";
    // A help window started like the forms start it, on a thread with its own tables.
    ErrorManager errors(folder.path());
    // Started on its own thread, as the forms start it, so closing the frame has another procedure
    // thread to close down.
    ASSERT_EQ(startHelpWindow(errors), Level::Done);
    desktop->settle();
    EXPECT_TRUE(desktop->isOpen("Ayuda"));
    // Closing goes through MainFrame::OnClose, which closes down the help window's thread and
    // waits for it before the frame ends.
    frame.close();
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
    EXPECT_FALSE(desktop->isOpen("Ayuda"));
}

TEST_F(MainProcedureTest, EachVersionCommandOpensItsOwnListOfTheVersions) {
    auto frame = startProgram();
    frame.press("?Version");
    // Two presses start two procedure threads, each with its own window.
    frame.press("?Version");
    EXPECT_EQ(desktop->openCount("Browse the Version File"), 2u);
    auto versions = desktop->window("Browse the Version File");
    // The version list has one row, "3", and that first row is selected on opening.
    EXPECT_EQ(versions.listColumn("?Browse:1"), std::vector<std::string>{"3"});
    EXPECT_EQ(versions.list("?Browse:1").selected, 1);
    versions.press("?Close");
    // Closing one window leaves the other open on its own thread.
    EXPECT_EQ(desktop->openCount("Browse the Version File"), 1u);
    endProgram(frame);  // closes down the other one first
    EXPECT_EQ(desktop->openCount("Browse the Version File"), 0u);
    // mainProcedure calls clearProcedures before returning, so a later program start fills the
    // table afresh.
    EXPECT_EQ(findProcedure("Version"), nullptr);  // the program's table is emptied at the end
}

// The company list and the complexity table open from the menu, each time a window of its own
// on a thread of its own, and read the working folder's tables.
TEST_F(MainProcedureTest, TheCompanyListAndTheComplexityTableOpenFromTheMenu) {
    auto frame = startProgram();
    struct Command {
        const char* item;
        const char* title;
        const char* firstRow;
    };
    for (const Command command :
         {Command{"?RegistroEmpresas", "Registro de Empresas", nullptr},
          Command{"?Complejidades", "Browse the Complejidades File", "CENTRO DE ENSEÑANZA"}}) {
        SCOPED_TRACE(command.item);
        frame.press(command.item);
        frame.press(command.item);
        // Pressing twice must open two windows, as it does for the version list.
        EXPECT_EQ(desktop->openCount(command.title), 2u);
        auto window = desktop->window(command.title);
        const auto rows = window.listColumn("?Browse:1");
        // A null firstRow means the list must be empty, since the working folder starts with no
        // companies.
        if (command.firstRow == nullptr) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), command.firstRow);
        }
        window.press("?Close");
        EXPECT_EQ(desktop->openCount(command.title), 1u);
    }
    endProgram(frame);
    // Once the program has ended, no window of any title is left open.
    EXPECT_EQ(desktop->openTitles(), std::vector<std::string>{});
}

// The company list's "Agrega" runs the company form on the list's thread; the company saved
// there, validated or not, is in the list when the form closes.
TEST_F(MainProcedureTest, ACompanyAddedFromTheListIsSavedAndShownThere) {
    auto frame = startProgram();
    frame.press("?RegistroEmpresas");
    auto list = desktop->window("Registro de Empresas");
    list.press("?Insert");
    // The form is found by its procedure's name, while its title says what it does: "Agregar" on
    // an insert.
    auto form = desktop->window("FichaEmpresas");
    EXPECT_EQ(form.title(), "Agregar");
    form.set("?EMP:RUT", "211234560018");
    form.set("?EMP:RAZONSOCIAL", "Obras del Sur S.A.");
    // Accepting with no provider type opens the error list instead of refusing the save.
    form.press("?Aceptar");
    auto errors = desktop->window("BrowseErrores");
    EXPECT_EQ(errors.listColumn("?Browse:1", 1),
              std::vector<std::string>{"Debe indicar un Tipo de Proveedor"});
    errors.press("?Close");
    // Once the error list is closed, the form is gone too, and the company saved anyway shows in
    // the list.
    EXPECT_FALSE(form.isOpen());
    const auto names = list.listColumn("?Browse:1", 3);
    EXPECT_EQ(names, std::vector<std::string>{"Obras del Sur S.A."});
    endProgram(frame);
}

TEST_F(MainProcedureTest, TheListAndHelpWindowsGrowTheirContentsWithTheWindow) {
    auto frame = startProgram();
    GlobalValues::values().CLAVEAYUDA = "general";
    ErrorManager errors(folder.path());
    struct Case {
        const char* title;
        std::function<void()> start;
        const char* content;
        int width;  // twice the size the window opens with
        int height;
        Rect grown;  // where the content is then
    };
    // Each window opens at half the given size, and its content doubles with it: the version list
    // at 10,20,140,100 ends at 20,40,280,200 in a 320 by 300 window, and the help text at
    // 4,4,292,192 ends at 8,8,584,384.
    const Case cases[] = {
        {"Browse the Version File",
         [&frame] { frame.press("?Version"); },
         "?Browse:1",
         320,
         300,
         {20, 40, 280, 200}},
        {"Registro de Empresas",
         [&frame] { frame.press("?RegistroEmpresas"); },
         "?Browse:1",
         920,
         440,
         {20, 44, 880, 296}},
        {"Ayuda",
         [&errors] { ASSERT_EQ(startHelpWindow(errors), Level::Done); },
         "?AYU:AYUDA",
         600,
         400,
         {8, 8, 584, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.start();
        desktop->settle();
        auto window = desktop->window(c.title);
        window.resize(c.width, c.height);
        EXPECT_EQ(window.state(c.content).at, c.grown);
        // Never smaller than it opened.
        EXPECT_EQ(window.sizeLimits(), (std::array<int, 4>{c.width / 2, c.height / 2, 0, 0}));
        window.close();
    }
    endProgram(frame);
}

std::string userManual() {
    return fileText(std::filesystem::path(ZEV_SOURCE_DIR) / "shell" / "manual" / "index.html");
}

// The manual's section `id`, empty when it has none.
std::string manualSection(const std::string& manual, const std::string& id) {
    // Takes everything from the opening tag up to the next closing tag. With no closing tag, find
    // gives npos, and the difference is large enough that substr takes the rest of the manual.
    const auto start = manual.find("<section id=\"" + id + "\">");
    return start == std::string::npos
               ? std::string()
               : manual.substr(start, manual.find("</section>", start) - start);
}

// The company form's section tells each tab, the types' marking and the messages a person sees.
TEST(UserManualTest, TellsTheCompanyFormsTabsTypesAndMessages) {
    const std::string manual = userManual();
    const std::string section = manualSection(manual, "ficha-empresa");
    for (const char* told :
         {"<b>General</b>", "<b>Representantes</b>", "<b>Datos Fiscales</b>",
          "<b>Cuentas Bancarias</b>", "<b>Certificados (I)</b>", "<b>Certificados (II)</b>",
          "<b>Informacion Financiero-Contable</b>", "<b>Antecedentes Tecnicos</b>",
          "<b>Registro BIM</b>", "<b>Campos Obligatorios</b>", "«NO APLICA»", "«Falta el: @»",
          "«El . no puede ser el ultimo caracter»", "<b>Validado</b>", "Error Clave Duplicada"}) {
        // Each text must be inside the ficha-empresa section, not merely somewhere in the manual.
        EXPECT_NE(section.find(told), std::string::npos) << told;
    }
    // The contents must link to the section by its id.
    EXPECT_NE(manual.find("href=\"#ficha-empresa\""), std::string::npos);
}

// What the BIM forms are for, their fields, their messages and how their attachments are named.
TEST(UserManualTest, TellsWhatTheBimFormsDoAndSay) {
    const std::string manual = userManual();
    const std::string bim = manualSection(manual, "bim");
    for (const char* told :
         {"<b>Completar Registro</b>", "<i>BIM Coordinator Asignado</i>",
          "«Debe especificar tipo de operativa BIM»",
          "«Esta Ficha no puede ser usada para insertar un registro»",
          "«Debe especificar tipo de certificacion»", "<b>Referencia Técnica</b>",
          "<i>Usos BIM</i>", "<i>Consulta</i>", "<code>-CERBIM-</code>", "<code>-2</code>"}) {
        EXPECT_NE(bim.find(told), std::string::npos) << told;
    }
    EXPECT_NE(manual.find("href=\"#bim\""), std::string::npos);
}

// What a person needs to know of the keys the screen gives the lists and the forms.
TEST(UserManualTest, TellsTheListKeysTheDittoKeyAndTheOrderTabs) {
    const std::string manual = userManual();
    const auto section = [&manual](const std::string& id) { return manualSection(manual, id); };
    const std::string lists = section("listas");
    for (const char* told :
         {"<b>Insert</b>", "<b>Supr</b>", "<b>Ctrl+Enter</b>", "<b>Shift+Enter</b>", "pestaña"}) {
        EXPECT_NE(lists.find(told), std::string::npos) << told;
    }
    // The ditto key is told in the keyboard section, not in the lists' section.
    EXPECT_NE(section("teclado").find("<b>Ctrl+'</b>"), std::string::npos);
    EXPECT_NE(manual.find("href=\"#listas\""), std::string::npos);
}

// The company list and the lists to choose from each have their section, in the contents, with
// what their buttons do.
TEST(UserManualTest, TellsWhatTheCompanyListAndTheListsToChooseFromDo) {
    const std::string manual = userManual();
    // Each id is both the section tag's id and the link target checked in the contents.
    const struct {
        const char* id;
        std::vector<const char*> told;
    } sections[] = {
        {"empresas",
         {"<b>Agrega</b>", "<b>Cambia</b>", "<b>Borra</b>", "<b>Imprimir Inscripción</b>",
          "<b>Por RUT</b>", "<b>Por Nombre Comercial</b>", "<b>Salir</b>"}},
        {"consultas",
         {"<b>Tabla de Giros</b>", "<b>Base Geografica</b>", "<b>País</b>",
          "<b>Tabla de Bancos</b>", "<b>Elegir</b>", "<b>Salir</b>", "Complejidades"}},
    };
    for (const auto& section : sections) {
        const std::string text = manualSection(manual, section.id);
        EXPECT_NE(manual.find(std::string("href=\"#") + section.id + "\""), std::string::npos)
            << section.id;
        for (const char* told : section.told) {
            EXPECT_NE(text.find(told), std::string::npos) << section.id << ": " << told;
        }
    }
}

// What the error list shows, where its rows are completed, and what choosing a row does.
TEST(UserManualTest, TellsWhatTheErrorListShowsAndWhereARowChosenLeads) {
    const std::string manual = userManual();
    const std::string errors = manualSection(manual, "errores");
    for (const char* told : {"<b>Campo</b>", "<b>Descripcion</b>", "<b>Doble clic</b>",
                             "<b>Enter</b>", "<b>Salir</b>", "<i>Validado</i>", "BROU", "Adjtit",
                             "Debe indicar un Tipo de Proveedor", "<b>Exportar</b>"}) {
        EXPECT_NE(errors.find(told), std::string::npos) << told;
    }
    EXPECT_NE(manual.find("href=\"#errores\""), std::string::npos);
}

// The track-record form's section: its fields, its messages, the complexity window and the rows
// its error list shows.
TEST(UserManualTest, TellsWhatTheTrackRecordFormAndItsComplexityWindowDo) {
    const std::string manual = userManual();
    const std::string section = manualSection(manual, "antecedentes");
    for (const char* told : {"<b>Numero Obra</b>", "número 2", "<b>Existió Ampliación</b>",
                             "<b>Rol</b>", "<b>Generar</b>", "<b>Complejidades</b>", "A101",
                             "Debe seleccionar un programa", "No especifico monto de ampliacion",
                             "No se aceptan modificaciones en los antecedentes técnicos",
                             "Falta Complejidad", "href=\"#errores\""}) {
        EXPECT_NE(section.find(told), std::string::npos) << told;
    }
    EXPECT_NE(manual.find("href=\"#antecedentes\""), std::string::npos);
}

// The financial statement and bank account forms each have their section, in the contents, with
// their fields, how their attachments are named, the messages they show and their error rows.
TEST(UserManualTest, TellsWhatTheStatementAndBankAccountFormsAskAndShow) {
    const std::string manual = userManual();
    const struct {
        const char* id;
        std::vector<const char*> told;
    } sections[] = {
        {"financiera",
         {"<b>Fecha Balance</b>", "<b>Activo</b>", "<b>Patrimonio</b>",
          "<b>Ingresos Operativos</b>", "<b>Resultado</b>", "<b>Tipo Informe</b>",
          "<b>Contador Firmante</b>", "<b>Formulario 6351</b>", "<b>Anexo Balance</b>",
          "<b>Anexo Informe Contador</b>", "<b>Observaciones</b>", "(1,234.50)",
          "211234560018-ifanbal-79000.xlsx", "«Escriba la Fecha Balance antes de adjuntar",
          "<b>Proveedor de Obra</b>", "Falta Fecha de Balance", "Falta Informe Contador",
          "<i>Ver</i>"}},
        {"cuentas",
         {"<b>Banco</b>", "<b>Sucursal</b>", "<b>Tipo</b>", "<b>Moneda</b>", "<b>Nro Cuenta</b>",
          "<b>Cabezal de Estado Cta.</b>", "Tabla de Bancos", "211234560018-EstCta-004320001.pdf",
          "Falta Banco", "Falta Consancia Estado de Cuenta", "«BROU»", "«Pesos»"}},
    };
    for (const auto& section : sections) {
        const std::string text = manualSection(manual, section.id);
        EXPECT_NE(manual.find(std::string("href=\"#") + section.id + "\""), std::string::npos)
            << section.id;
        for (const char* told : section.told) {
            EXPECT_NE(text.find(told), std::string::npos) << section.id << ": " << told;
        }
    }
}

// Makes a folder, an executable script and a configuration naming both, then runs the upload three
// times: with a working program, with a program that does not exist, and with a folder that cannot
// be made.
TEST(AttachmentUploadTest, RunsTheProgramInTheAttachmentFolderAndKeepsTheCurrentFolder) {
    testing::TestFolder folder;
    const auto program = folder.path() / "subir.sh";
    // The script writes its working folder into subido.txt, so the file appearing in the
    // attachment folder shows that the program ran there.
    std::ofstream(program) << "#!/bin/sh\npwd > subido.txt\n";
    // Without execute permission, the script could not be launched.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    IniManager configuration;
    configuration.Init((folder.path() / "zev.INI").string());
    // The folder is written with a backslash, and the test expects it under ZEV/Adjuntos, so the
    // setting's backslash is read as a separator.
    configuration.Update("Adjuntos", "Carpeta", (folder.path() / "ZEV\\Adjuntos").string());
    configuration.Update("Adjuntos", "Programa", program.string());
    const auto attachments = folder.path() / "ZEV" / "Adjuntos";

    // Restores the test thread's folder at the end, whatever the result.
    const CurrentFolderRestorer restore;
    setCurrentFolder(folder.path());
    auto desktop = HeadlessDesktop::install();
    runAttachmentUpload(configuration);
    EXPECT_EQ(currentFolder(), folder.path());
    // The upload is not waited for, so the test polls: up to 500 tries 10 ms apart, about 5
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(attachments / "subido.txt"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(attachments / "subido.txt"));

    configuration.Update("Adjuntos", "Programa", "no-existe-el-programa");
    runAttachmentUpload(configuration);
    EXPECT_EQ(currentFolder(), folder.path());
    // The failed launch shows one message naming the program, and the current folder is still
    // restored.
    ASSERT_EQ(desktop->shownMessages().size(), 1u);
    EXPECT_NE(desktop->shownMessages()[0].text.find("no-existe-el-programa"), std::string::npos);

    // A file where the folder should be: the folder cannot be made, and nothing is started there.
    std::ofstream(folder.path() / "ocupado") << "un archivo";
    // A path that runs through a regular file cannot be created as a folder, so creation fails and
    // the second message must start with that text.
    configuration.Update("Adjuntos", "Carpeta", (folder.path() / "ocupado" / "Adjuntos").string());
    configuration.Update("Adjuntos", "Programa", program.string());
    runAttachmentUpload(configuration);
    EXPECT_EQ(currentFolder(), folder.path());
    ASSERT_EQ(desktop->shownMessages().size(), 2u);
    // rfind from position 0 matches only at the start, so 0 means the message begins with this
    // text.
    EXPECT_EQ(desktop->shownMessages()[1].text.rfind("No se pudo crear la carpeta de adjuntos", 0),
              0u);
    // Uninstalled here because this test is not in the fixture that does it in TearDown.
    desktop->uninstall();
}

}  // namespace
}  // namespace zev
