// The BIM forms as a person uses them, run by number from lists limited to a company as the
// company form runs them, over the real tables of a working folder: each request of each form,
// the numbers the records take within their company, the attachments' names and copies, the
// certification's type and the BIM data's kind of work.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bim/attachment_tag.h"
#include "bim/bim_procedures.h"
#include "bim/certification_form.h"
#include "common/company_bim_registration.h"
#include "dictionary/tables/bim.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/thread_tables.h"
#include "framework/browse_manager.h"
#include "framework/procedure_table.h"
#include "runtime/core/runtime_error.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window_layout.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::string>;

constexpr const char* kRut = "211234560018";
constexpr const char* kOtherRut = "100000000012";
constexpr const char* kHostTitle = "Registro BIM de la empresa";

// Each case is the marker, then the number right-aligned in its positions, then a full stop; for
// example, 3 in 5 positions gives "    3" after "-RTBIM-". A number wider than its positions, such
// as 123456 in 5, keeps all six digits instead of being cut.
TEST(BimAttachmentTagTest, TheMarkerTheNumberInItsPositionsAndAFullStop) {
    struct Case {
        const char* marker;
        std::int64_t number;
        int positions;
        const char* tag;
    };
    const Case cases[] = {
        {"-RTBIM-", 3, 5, "-RTBIM-    3."},
        {"-ATBIM-", 12345, 5, "-ATBIM-12345."},
        {"-ATBIM-", 123456, 5, "-ATBIM-123456."},  // wider than its positions: whole
        {"-CERBIM-", 12345678, 9, "-CERBIM- 12345678."},
        {"-CERBIM-", 0, 9, "-CERBIM-        0."},
    };
    // The number is printed with a failure so that the failing case can be told apart from the
    // others.
    for (const Case& c : cases) {
        EXPECT_EQ(bimAttachmentTag(c.marker, c.number, c.positions), c.tag) << c.number;
    }
}

// A value made only of digits, with or without trailing spaces, shows as empty, and so does an
// empty value. A full path, or a name such as "12.pdf" that has more than digits, shows unchanged.
TEST(ShownAttachmentTest, TheKeysNumberAloneShowsAsNoAttachment) {
    EXPECT_EQ(shownAttachment("1"), "");
    EXPECT_EQ(shownAttachment("12   "), "");
    EXPECT_EQ(shownAttachment(""), "");
    EXPECT_EQ(shownAttachment("C:\\ZEV\\Adjuntos\\21-CERBIM- 1234.pdf"),
              "C:\\ZEV\\Adjuntos\\21-CERBIM- 1234.pdf");
    EXPECT_EQ(shownAttachment("12.pdf"), "12.pdf");
}

// The company's BIM lists as the company form shows them: each limited to the company's RUT,
// its buttons running its form by the company form's numbers, and "Completar Registro".
constexpr std::string_view kHostLayout = R"(
window  "Registro BIM de la empresa"  procedure=RegistroBimPrueba  at=0,0,420,300
button  ?Completar         "Completar Registro"  -  4,4,80,14
list    ?Referencias       -          -  4,24,300,60   columns="Id:30|Texto:100|Adjunto:0"
button  ?AgregaReferencia  "Agregar"  -  310,24,50,14
button  ?CambiaReferencia  "Cambiar"  -  310,40,50,14
button  ?BorraReferencia   "Borrar"   -  310,56,50,14
button  ?VerReferencia     "Ver"      -  364,24,50,14
list    ?Antecedentes      -          -  4,90,300,60   columns="Id:30|Texto:0"
button  ?AgregaAntecedente "Agregar"  -  310,90,50,14
button  ?CambiaAntecedente "Cambiar"  -  310,106,50,14
button  ?BorraAntecedente  "Borrar"   -  310,122,50,14
button  ?VerAntecedente    "Ver"      -  364,90,50,14
list    ?Certificaciones   -          -  4,156,300,60  columns="Tipo:60|Nombre:100|Cedula:0"
button  ?AgregaCertificacion "Agregar"  -  310,156,50,14
button  ?CambiaCertificacion "Cambiar"  -  310,172,50,14
button  ?BorraCertificacion  "Borrar"   -  310,188,50,14
button  ?VerCertificacion    "Ver"      -  364,156,50,14
button  ?Cerrar            "Cerrar"   -  4,280,50,14
)";

// Describes one list of the host window: the list control, the table it browses, the key it is
// ordered by, its columns, the suffix that names its four buttons, and the child form number and
// procedure those buttons run.
struct HostList {
    const char* list;
    const char* table;
    const char* key;
    std::vector<std::pair<const char*, const char*>> columns;  // field, picture
    const char* buttons;                                       // "Referencia"
    // This number serves as both the AddChild number and the browse's askProcedure, so the buttons
    // reach the procedure named next to it.
    int form;
    const char* procedure;
};

// The vector is static, so it is built once and shared by every host. Its order sets the order of
// AddChild calls and of lists_.
const std::vector<HostList>& hostLists() {
    static const std::vector<HostList> lists = {
        {"?Referencias",
         "RefTecnicaBIM",
         "RTB:CLAVEEMPRESANROCUENTA",
         {{"RTB:ID", "@n_6"}, {"RTB:TEXTO", "@s100"}, {"RTB:ADJUNTO", "@s150"}},
         "Referencia",
         10,
         "FichaRefTecBIM"},
        {"?Antecedentes",
         "AnteTecBIM",
         "ATB:CLAVEEMPRESANROCUENTA",
         {{"ATB:ID", "@n_6"}, {"ATB:TEXTO", "@s100"}},
         "Antecedente",
         11,
         "FichaAntetecBIM"},
        {"?Certificaciones",
         "CertificacionBIM",
         "CBM:CLAVERUTTIPO",
         {{"CBM:TIPO", "@s30"}, {"CBM:NOMBRE", "@s60"}, {"CBM:CEDULA", "@n_10B"}},
         "Certificacion",
         12,
         "FichaCertificacionesBIM"},
    };
    return lists;
}

// The child number under which FichaEmpresaBIM is registered and which "Completar Registro" runs.
// It must not collide with 10, 11 or 12, the numbers of the three list forms.
constexpr int kBimDataForm = 9;

// Plays the company form. It fetches the kRut company, shows the three BIM lists limited to that
// company, and runs each list's form and the BIM data form as numbered children.
class BimListsHost : public WindowController {
public:
    explicit BimListsHost(ErrorManager& errors) : WindowController(errors) {}

    // The company is opened and fetched before the window and the browses are set up, so the
    // EMP:RUT field the ranges use already holds kRut.
    Level Init() override {
        WindowController::Init();
        auto& tables = ThreadTables::current();
        tables.relations("Empresas").Open();
        auto& company = tables.record<EmpresasRecord>("Empresas");
        company.RUT = kRut;
        // Key 0 is searched with RUT filled in. The company was inserted by the fixture's SetUp,
        // so the fetch is expected to succeed.
        EXPECT_EQ(tables.file("Empresas").Fetch(0), Level::Done);
        // The layout has to be open before any control is looked up by name below.
        Open(*readWindowLayout(kHostLayout));
        AddChild(kBimDataForm, "FichaEmpresaBIM");
        // This is the field that every list's range compares against, so each browse shows only
        // rows of the fetched company.
        const BoundField rut = *Bindings::ofThisThread().find("EMP:RUT");
        for (const HostList& described : hostLists()) {
            AddChild(described.form, described.procedure);
            // Each browse is owned by lists_ for as long as the window lives. Holding them through
            // unique_ptr keeps every BrowseManager at one address while the vector grows.
            BrowseManager& browse = *lists_.emplace_back(std::make_unique<BrowseManager>(errors));
            RelationManager& table = tables.relations(described.table);
            browse.Init(*this, window().control(described.list), table);
            // The key is found by name in the table's definition and dereferenced directly, so the
            // name in hostLists must exist in that table.
            browse.AddOrder(*table.Me().Definition().keyIndex(described.key));
            // This range is why the other company's four references stay out of the first test's
            // list.
            browse.AddRange(rut);
            for (const auto& [field, picture] : described.columns) {
                browse.AddField(field, picture);
            }
            // The button names are built from the suffix; for example, "Referencia" gives
            // "?AgregaReferencia", "?CambiaReferencia", "?BorraReferencia" and "?VerReferencia".
            const std::string buttons = described.buttons;
            browse.insertControl = window().control("?Agrega" + buttons);
            browse.changeControl = window().control("?Cambia" + buttons);
            browse.deleteControl = window().control("?Borra" + buttons);
            browse.viewControl = window().control("?Ver" + buttons);
            // The buttons run child `form`, which AddChild registered above under the list's
            // procedure.
            browse.askProcedure = described.form;
        }
        AddCancelButton(window().control("?Cerrar"));
        // Keys are registered only after every control and browse has been set up.
        RegisterKeys();
        // The lists are filled last, once every browse has its order, range, fields and buttons.
        for (auto& list : lists_) {
            list->ResetFromStart();
            list->RefreshWindow();
        }
        return Level::Done;
    }
    // Closes the Empresas relation that Init opened, unless the controller is dead, and then lets
    // the base controller release the rest.
    Level Release() override {
        if (!dead) {
            ThreadTables::current().relations("Empresas").Close();
        }
        return WindowController::Release();
    }
    // Only "?Completar" is handled here. Every other accepted control, including the list buttons
    // and "?Cerrar", is passed to the base controller.
    Level OnAccepted(const Event& event) override {
        if (event.control != window().control("?Completar")) {
            return WindowController::OnAccepted(event);
        }
        // The RUT is read from the Empresas record that Init fetched.
        const std::string rut =
            ThreadTables::current().record<EmpresasRecord>("Empresas").RUT.str();
        // completeBimRegistration decides which request to make. The callback runs the BIM data
        // form as child kBimDataForm with that request, and the callback's answer is kept.
        completed =
            completeBimRegistration(rut, [this](Request r) { return RunChild(kBimDataForm, r); });
        // kHandled is returned so the base controller does not act on the same press again.
        return kHandled;
    }

    // Holds the last answer from "Completar Registro". openHost copies it to the fixture under its
    // mutex after Execute returns.
    Response completed = Response::None;

private:
    std::vector<std::unique_ptr<BrowseManager>> lists_;
};

// Each test gets a fresh folder and a configuration whose attachment folder is Adjuntos inside it.
// It also gets tables for the test thread and for each procedure thread, the BIM procedures
// registered, and two companies.
class BimFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        configuration.Init((folder.path() / "zev.INI").string());
        // The forms copy attachments into this folder, and the tests read the copies back from
        // there.
        ASSERT_FALSE(configuration.Update("Adjuntos", "Carpeta", attachments.string()));
        ThreadTables::setUp(errors, folder.path());
        // The hooks give every procedure thread its own tables on the same folder and tear them
        // down when the thread ends. They are set before any window is started.
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        registerBimProcedures(errors, configuration);
        // kRut is the company the host fetches. kOtherRut gives the numbering tests records that
        // belong to another company.
        addCompany(kRut);
        addCompany(kOtherRut);
    }
    // Undoes SetUp, with the desktop uninstalled first and the configuration released last.
    void TearDown() override {
        desktop->uninstall();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
        configuration.Release();
    }

    // Inserts an Empresas row that carries only the given RUT. The row is written from the test
    // thread.
    void addCompany(const char* rut) {
        FileManager& file = ThreadTables::current().file("Empresas");
        ASSERT_EQ(file.Open(), Level::Done);
        // The buffer is cleared so that no field of an earlier record is carried into the new one.
        clearRecord(file.Buffer());
        ThreadTables::current().record<EmpresasRecord>("Empresas").RUT = rut;
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // Adds a record to `table` from the test's thread, as another window would.
    template <class Record>
    void add(const char* table, const std::function<void(Record&)>& fill) {
        // Follows the same open, clear, fill, insert and close steps as addCompany, with `fill`
        // setting the fields.
        FileManager& file = ThreadTables::current().file(table);
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        fill(ThreadTables::current().record<Record>(table));
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // Every record of `table` in its key's order, as `row` makes of each.
    template <class Record>
    std::vector<std::string> stored(const char* table, const char* key,
                                    const std::function<std::string(const Record&)>& row) {
        std::vector<std::string> rows;
        FileManager& file = ThreadTables::current().file(table);
        EXPECT_EQ(file.Open(), Level::Done);
        EXPECT_EQ(file.EnsureOpen(UseKind::Write), Level::Done);
        // The driver is placed at the start of the named key, so NextQuiet returns rows in that
        // key's order until it stops returning Done.
        file.Driver().setToStart(static_cast<int>(*file.Definition().keyIndex(key)));
        while (file.NextQuiet() == Level::Done) {
            rows.push_back(row(ThreadTables::current().record<Record>(table)));
        }
        file.Close();
        return rows;
    }
    // Each row reads as "RUT ID TEXTO [ADJUNTO] publication flag", for example "211234560018 3
    // Escuela [] 0".
    std::vector<std::string> references() {
        return stored<RefTecnicaBIMRecord>(
            "RefTecnicaBIM", "RTB:CLAVEEMPRESANROCUENTA", [](const RefTecnicaBIMRecord& r) {
                return r.RUT.str() + " " + std::to_string(r.ID) + " " + r.TEXTO.str() + " [" +
                       r.ADJUNTO.str() + "] " + std::to_string(int{r.HABILITAPUBLICACION});
            });
    }

    // Starts the lists as the company form shows them, on a thread of their own.
    HeadlessWindow openHost() {
        // The host lives on the procedure's own thread. Execute returns only when the window
        // closes, and the answer is then copied under the mutex.
        EXPECT_TRUE(startProcedure("RegistroBimPrueba", 0, [this] {
            BimListsHost host(errors);
            host.Execute();
            const std::lock_guard lock(mutex);
            completed = host.completed;
        }));
        // Settling lets the new window appear before it is looked up by its title.
        desktop->settle();
        return desktop->window(kHostTitle);
    }

    // Each message reads as "title: text". A message with no title starts with ": ".
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const MessageRequest& shown : desktop->shownMessages()) {
            texts.push_back(shown.title + ": " + shown.text);
        }
        return texts;
    }

    testing::TestFolder folder;
    // This member is declared after `folder`, so the folder already exists when the path is built.
    const fs::path attachments = folder.path() / "Adjuntos";
    // Takes the folder's path, so it too has to follow `folder`.
    ErrorManager errors{folder.path()};
    IniManager configuration;
    // The desktop is installed when the fixture is constructed, before SetUp, and TearDown
    // uninstalls it.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::mutex mutex;
    Response completed = Response::None;  // what "Completar Registro" answered last
};

// References take the next number of their company whatever other companies have, a number left
// by a cancelled insert is given back, and after a delete the next takes the highest so far
// plus 1. The attachment is copied under the company's RUT, the marker and the number.
TEST_F(BimFormsTest, AReferenceIsAddedChangedLookedAtAndDeletedNumberedWithinItsCompany) {
    // The other company takes numbers 1 to 4. If numbering ignored the company, this company's
    // first reference would be 5.
    for (int id = 1; id <= 4; ++id) {
        add<RefTecnicaBIMRecord>("RefTecnicaBIM", [id](RefTecnicaBIMRecord& r) {
            r.RUT = kOtherRut;
            r.ID = id;
            r.TEXTO = "Otra empresa";
        });
    }
    // The chosen file's name has two dots, and only the part after the last dot is kept as the
    // copy's extension.
    fs::create_directory(folder.path() / "planos");
    folder.write("planos/plano.final.pdf", "plano");
    auto host = openHost();
    EXPECT_TRUE(host.listColumn("?Referencias").empty());

    host.press("?AgregaReferencia");
    auto form = desktop->window("FichaRefTecBIM");
    EXPECT_EQ(form.title(), "Agrega");
    // The RUT and the ID are shown right-aligned in their pictures; ID 1 takes five positions.
    EXPECT_EQ(form.shown("?RTB:RUT"), "  211234560018");
    EXPECT_EQ(form.shown("?RTB:ID"), "    1");
    EXPECT_TRUE(form.state("?RTB:RUT").readOnly);
    EXPECT_TRUE(form.state("?RTB:ID").readOnly);
    EXPECT_EQ(form.focused(), "?RTB:TEXTO");
    form.set("?RTB:TEXTO", "Sede central modelada en BIM");
    // The next file dialog is answered with this file, so answers must be queued before the button
    // is pressed.
    desktop->answerNextFile(folder.file("planos/plano.final.pdf"));
    form.press("?BuscarAdjunto");
    // The name is the RUT, then the -RTBIM- tag with 1 in five positions, then "pdf". The form
    // shows it under C:\ZEV\Adjuntos, while the copy is written to the test folder's Adjuntos.
    EXPECT_EQ(form.shown("?RTB:ADJUNTO"), "C:\\ZEV\\Adjuntos\\211234560018-RTBIM-    1.pdf");
    EXPECT_EQ(folder.read("Adjuntos/211234560018-RTBIM-    1.pdf"), "plano");
    const FileDialogRequest asked = desktop->fileDialogs().at(0);
    EXPECT_EQ(asked.title, "Archivo Adjunto");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "All Files");
    EXPECT_EQ(asked.filters[0].pattern, "*.*");
    form.set("?RTB:HABILITAPUBLICACION", "1");
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());
    // The list's @n_6 picture shows the ID in six positions.
    EXPECT_EQ(host.listColumn("?Referencias"), Cells{"     1"});

    host.press("?AgregaReferencia");
    desktop->window("FichaRefTecBIM").set("?RTB:TEXTO", "Hospital");
    desktop->window("FichaRefTecBIM").press("?Aceptar");
    host.press("?AgregaReferencia");  // numbered 3, then given up
    EXPECT_EQ(desktop->window("FichaRefTecBIM").shown("?RTB:ID"), "    3");
    desktop->window("FichaRefTecBIM").press("?Cancelar");
    // The cancelled insert saved nothing, so only IDs 1 and 2 are listed.
    EXPECT_EQ(host.listColumn("?Referencias"), (Cells{"     1", "     2"}));

    // Row 1 holds ID 1.
    host.choose("?Referencias", 1);
    // The confirmation answer is queued before the press, because the question waits for it on the
    // procedure thread.
    desktop->answerNext(kButtonYes);  // "¿ Está seguro ...?"
    host.press("?BorraReferencia");
    EXPECT_EQ(desktop->openCount("FichaRefTecBIM"), 0u);  // a delete shows no form
    EXPECT_EQ(host.listColumn("?Referencias"), Cells{"     2"});
    host.press("?AgregaReferencia");
    // Once 1 is deleted the highest ID left is 2, so the new reference takes 2 + 1 = 3 rather than
    // the freed 1.
    EXPECT_EQ(desktop->window("FichaRefTecBIM").shown("?RTB:ID"), "    3");
    desktop->window("FichaRefTecBIM").set("?RTB:TEXTO", "Escuela");
    desktop->window("FichaRefTecBIM").press("?Aceptar");

    // After the delete, row 1 holds ID 2, "Hospital".
    host.choose("?Referencias", 1);
    host.press("?CambiaReferencia");
    form = desktop->window("FichaRefTecBIM");
    EXPECT_EQ(form.title(), "Cambia");
    EXPECT_EQ(form.shown("?RTB:TEXTO"), "Hospital");
    form.set("?RTB:TEXTO", "Hospital de Clínicas");
    form.press("?Aceptar");

    // Row 2 holds ID 3, "Escuela".
    host.choose("?Referencias", 2);
    host.press("?VerReferencia");
    form = desktop->window("FichaRefTecBIM");
    EXPECT_EQ(form.title(), "Consulta");
    EXPECT_EQ(form.shown("?RTB:TEXTO"), "Escuela");
    for (const char* entry : {"?RTB:TEXTO", "?RTB:ADJUNTO"}) {
        EXPECT_TRUE(form.state(entry).readOnly) << entry;
    }
    EXPECT_TRUE(form.state("?RTB:HABILITAPUBLICACION").disabled);
    EXPECT_TRUE(form.state("?BuscarAdjunto").disabled);
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());

    host.press("?Cerrar");
    // The test waits until no procedure thread is running before reading the tables from the test
    // thread.
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    // Reference 1 and its record are gone, and the other company's four references are unchanged.
    EXPECT_EQ(references(),
              (std::vector<std::string>{
                  "100000000012 1 Otra empresa [] 0", "100000000012 2 Otra empresa [] 0",
                  "100000000012 3 Otra empresa [] 0", "100000000012 4 Otra empresa [] 0",
                  "211234560018 2 Hospital de Clínicas [] 0", "211234560018 3 Escuela [] 0"}));
    // The delete's confirmation is expected to be the only message shown.
    EXPECT_TRUE(messages().size() == 1 && messages()[0].starts_with("Confirmar Borrado"))
        << ::testing::PrintToString(messages());
}

// A track record's uses are kept; a file without an extension is named after itself; choosing
// another file overwrites the record's earlier copy only when the extension is the same.
TEST_F(BimFormsTest, ATrackRecordKeepsItsUsesAndItsCopiesFollowTheExtension) {
    // A file with no extension, whose copy is named after the file itself.
    folder.write("LEEME", "sin extensión");
    folder.write("modelo.ifc", "modelo 1");
    folder.write("modelo2.ifc", "modelo 2");
    auto host = openHost();
    host.press("?AgregaAntecedente");
    auto form = desktop->window("FichaAntetecBIM");
    EXPECT_EQ(form.title(), "Agrega");
    EXPECT_EQ(form.shown("?ATB:ID"), "    1");
    form.set("?ATB:TEXTO", "Torre de oficinas");
    // Two of the uses are ticked. CUANTIFICACION and SUSTENTABILIDAD are left unticked at this
    // point.
    for (const char* use : {"?ATB:SIMULACION", "?ATB:MANTENIMIENTO"}) {
        form.set(use, "1");
    }
    // The copy name without its extension: the RUT, then -ATBIM- with 1 in five positions, then a
    // dot.
    const std::string stem = "C:\\ZEV\\Adjuntos\\211234560018-ATBIM-    1.";
    const struct {
        const char* chosen;
        const char* extension;
    } choices[] = {{"LEEME", "LEEME"}, {"modelo.ifc", "ifc"}, {"modelo2.ifc", "ifc"}};
    // LEEME gives the ending "LEEME". modelo.ifc gives "ifc", and modelo2.ifc gives "ifc" again,
    // writing over the first ifc copy.
    for (const auto& choice : choices) {
        desktop->answerNextFile(folder.file(choice.chosen));
        form.press("?BuscarAdjunto");
        EXPECT_EQ(form.shown("?ATB:ADJUNTO"), stem + choice.extension);
    }
    EXPECT_EQ(desktop->fileDialogs().at(0).title, "Antecedentes Tecnicos");
    // The LEEME copy is left in place after files with another extension were chosen.
    EXPECT_EQ(folder.read("Adjuntos/211234560018-ATBIM-    1.LEEME"), "sin extensión");
    // The second ifc file's contents replaced the first one's under the same name.
    EXPECT_EQ(folder.read("Adjuntos/211234560018-ATBIM-    1.ifc"), "modelo 2");
    desktop->answerNextFile(std::nullopt);  // a cancelled dialog changes nothing
    form.press("?BuscarAdjunto");
    EXPECT_EQ(form.shown("?ATB:ADJUNTO"), stem + "ifc");
    form.press("?Aceptar");

    host.press("?AgregaAntecedente");
    desktop->window("FichaAntetecBIM").set("?ATB:TEXTO", "Puente");
    desktop->window("FichaAntetecBIM").press("?Aceptar");
    // The second track record takes ID 2.
    EXPECT_EQ(host.listColumn("?Antecedentes"), (Cells{"     1", "     2"}));

    // Row 1 holds ID 1, whose uses were ticked above.
    host.choose("?Antecedentes", 1);
    host.press("?VerAntecedente");
    form = desktop->window("FichaAntetecBIM");
    EXPECT_EQ(form.title(), "Consulta");
    EXPECT_EQ(form.shown("?ATB:SIMULACION"), "1");
    EXPECT_EQ(form.shown("?ATB:CUANTIFICACION"), "0");
    EXPECT_TRUE(form.state("?ATB:SIMULACION").disabled);
    EXPECT_TRUE(form.state("?ATB:TEXTO").readOnly);
    EXPECT_TRUE(form.state("?BuscarAdjunto").disabled);
    form.press("?Cancelar");

    // Row 2 holds ID 2, "Puente", which gets SUSTENTABILIDAD ticked.
    host.choose("?Antecedentes", 2);
    host.press("?CambiaAntecedente");
    form = desktop->window("FichaAntetecBIM");
    EXPECT_EQ(form.title(), "Cambia");
    form.set("?ATB:SUSTENTABILIDAD", "1");
    form.press("?Aceptar");
    // Deleting ID 1 leaves only "Puente" in the table.
    host.choose("?Antecedentes", 1);
    desktop->answerNext(kButtonYes);
    host.press("?BorraAntecedente");
    host.press("?Cerrar");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));

    // The four flags are written in the order SIMULACION, CUANTIFICACION, SUSTENTABILIDAD,
    // MANTENIMIENTO, so only SUSTENTABILIDAD ticked reads "0010".
    EXPECT_EQ(stored<AnteTecBIMRecord>("AnteTecBIM", "ATB:CLAVEEMPRESANROCUENTA",
                                       [](const AnteTecBIMRecord& r) {
                                           return std::to_string(r.ID) + " " + r.TEXTO.str() + " " +
                                                  std::to_string(int{r.SIMULACION}) +
                                                  std::to_string(int{r.CUANTIFICACION}) +
                                                  std::to_string(int{r.SUSTENTABILIDAD}) +
                                                  std::to_string(int{r.MANTENIMIENTO});
                                       }),
              std::vector<std::string>{"2 Puente 0010"});
}

// A certification must say its type. Its copy is named after the professional's identity number;
// a second certification of the same professional with a file of the same extension takes the
// next free name and leaves the first one's copy alone. One saved without a file shows none,
// though its record keeps the number its key gave it.
TEST_F(BimFormsTest, ACertificationSaysItsTypeAndNeverTakesAnotherOnesFile) {
    folder.write("curso.pdf", "primer certificado");
    folder.write("avanzado.pdf", "segundo certificado");
    auto host = openHost();
    host.press("?AgregaCertificacion");
    auto form = desktop->window("FichaCertificacionesBIM");
    EXPECT_EQ(form.title(), "Agrega");
    EXPECT_EQ(form.focused(), "?CBM:TIPO");
    EXPECT_EQ(form.shown("?L:ARCHIVO"), "");  // its key's number is no attachment
    form.set("?CBM:NOMBRE", "Ana Pérez");
    form.set("?CBM:CEDULA", "12345678");
    // The @n_10B picture shows 12345678 as " 1.234.567-8".
    EXPECT_EQ(form.shown("?CBM:CEDULA"), " 1.234.567-8");
    form.set("?CBM:CURSO", "Modelado");
    desktop->answerNextFile(folder.file("curso.pdf"));
    form.press("?BuscarAdjunto");
    // The identity number fills nine positions after -CERBIM-, so 12345678 gets one leading space.
    const std::string first = "C:\\ZEV\\Adjuntos\\211234560018-CERBIM- 12345678.pdf";
    EXPECT_EQ(form.shown("?L:ARCHIVO"), first);
    EXPECT_EQ(desktop->fileDialogs().at(0).title, "Certificaciones");
    // The OK is queued for the error box that the next OK raises.
    desktop->answerNext(kButtonOk);
    form.press("?Aceptar");  // no type yet
    ASSERT_TRUE(form.isOpen());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(desktop->shownMessages()[0].text, "Debe especificar tipo de certificacion");
    // After the refusal, focus returns to the missing type, while the name and the file typed so
    // far stay.
    EXPECT_EQ(form.focused(), "?CBM:TIPO");
    EXPECT_EQ(form.shown("?CBM:NOMBRE"), "Ana Pérez");
    EXPECT_EQ(form.shown("?L:ARCHIVO"), first);
    form.set("?CBM:TIPO", "Nacional");
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());

    // This record has the same identity number and the same extension as the first, so the first
    // record's name is taken. The new copy gets "-2", and the first copy is untouched.
    host.press("?AgregaCertificacion");
    form = desktop->window("FichaCertificacionesBIM");
    form.set("?CBM:TIPO", "Internacional");
    form.set("?CBM:CEDULA", "12345678");
    for (int choice = 0; choice < 2; ++choice) {  // the same record takes its own name again
        desktop->answerNextFile(folder.file("avanzado.pdf"));
        form.press("?BuscarAdjunto");
        EXPECT_EQ(form.shown("?L:ARCHIVO"),
                  "C:\\ZEV\\Adjuntos\\211234560018-CERBIM- 12345678-2.pdf");
    }
    form.press("?Aceptar");

    host.press("?AgregaCertificacion");  // no file: the key's number stays out of sight
    form = desktop->window("FichaCertificacionesBIM");
    form.set("?CBM:TIPO", "Nacional");
    form.set("?CBM:NOMBRE", "Luis Gómez");
    // Clearing the file field leaves the record with no attachment to copy.
    form.set("?L:ARCHIVO", "");
    form.press("?Aceptar");
    // Column 1 is NOMBRE. The rows follow the CLAVERUTTIPO key, so "Internacional" comes before
    // both "Nacional" rows, and the second certification has no name.
    EXPECT_EQ(host.listColumn("?Certificaciones", 1), (Cells{"", "Ana Pérez", "Luis Gómez"}));
    // Row 3 is Luis Gómez's certification, saved without a file.
    host.choose("?Certificaciones", 3);
    host.press("?CambiaCertificacion");
    form = desktop->window("FichaCertificacionesBIM");
    EXPECT_EQ(form.shown("?CBM:NOMBRE"), "Luis Gómez");
    EXPECT_EQ(form.shown("?L:ARCHIVO"), "");
    form.press("?Cancelar");
    // Row 2 is Ana Pérez's certification, which has the first copy.
    host.choose("?Certificaciones", 2);
    host.press("?VerCertificacion");
    form = desktop->window("FichaCertificacionesBIM");
    EXPECT_EQ(form.title(), "Consulta");
    EXPECT_EQ(form.shown("?L:ARCHIVO"), first);
    EXPECT_TRUE(form.state("?L:ARCHIVO").readOnly);
    EXPECT_TRUE(form.state("?CBM:TIPO").readOnly);
    EXPECT_TRUE(form.state("?BuscarAdjunto").disabled);
    form.press("?Aceptar");
    host.press("?Cerrar");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));

    EXPECT_EQ(folder.read("Adjuntos/211234560018-CERBIM- 12345678.pdf"), "primer certificado");
    EXPECT_EQ(folder.read("Adjuntos/211234560018-CERBIM- 12345678-2.pdf"), "segundo certificado");
    // The second certification has an empty name, hence the two spaces. Its file is first with
    // ".pdf" cut off and "-2.pdf" added. Luis Gómez's record stores "1" as its file.
    EXPECT_EQ(stored<CertificacionBIMRecord>("CertificacionBIM", "CBM:CLAVERUTTIPO",
                                             [](const CertificacionBIMRecord& r) {
                                                 return r.TIPO.str() + " " + r.NOMBRE.str() + " " +
                                                        std::to_string(r.CEDULA) + " [" +
                                                        r.ARCHIVO.str() + "]";
                                             }),
              (std::vector<std::string>{
                  "Internacional  12345678 [" + first.substr(0, first.size() - 4) + "-2.pdf]",
                  "Nacional Ana Pérez 12345678 [" + first + "]", "Nacional Luis Gómez 0 [1]"}));
    // The type refusal is expected to remain the only message.
    EXPECT_EQ(messages().size(), 1u);
}

// The BIM data form is only ever run on the company's row: asked to add one it says it cannot
// (error 23), and likewise to delete one (error 14), and opens no window either time.
TEST_F(BimFormsTest, TheBimDataFormRefusesToAddOrDeleteTheRow) {
    // Filled on the procedure thread and read only after every procedure has ended.
    std::vector<Response> answers;
    // The form is called straight from a procedure named as the company form, with no host window
    // in between.
    ASSERT_TRUE(startProcedure("FichaEmpresas", 0, [&] {
        for (const Request request : {Request::Insert, Request::Delete}) {
            answers.push_back(callProcedure(errors, "FichaEmpresaBIM", request));
        }
    }));
    // Each refused request shows one message and opens no window. Answering that message lets the
    // procedure thread go on to the next request.
    for (int shown = 0; shown < 2; ++shown) {
        desktop->settle();
        EXPECT_EQ(desktop->openCount("FichaEmpresaBIM"), 0u);
        desktop->answer(kButtonOk);
    }
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    EXPECT_EQ(answers, (std::vector<Response>{Response::Cancelled, Response::Cancelled}));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Pedido Inválido: Esta Ficha no puede ser usada para insertar un registro",
                  "Pedido Inválido: Esta Ficha no puede ser usada para Borrar un registro"}));
    // Neither refused request left a row behind.
    EXPECT_TRUE(
        stored<EmpresasBIMRecord>("EmpresasBIM", "EBM:CLAVERUT", [](const EmpresasBIMRecord& r) {
            return r.RUT.str();
        }).empty());
}

// "Completar Registro" makes the company's row when it has none and changes it; OK refuses a row
// that says no kind of BIM work and keeps what was typed; the row once saved shows again.
TEST_F(BimFormsTest, CompletingTheRegistrationChangesTheCompanysRowMadeWhenMissing) {
    auto host = openHost();
    // kRut has no EmpresasBIM row yet, so this press has to make one.
    host.press("?Completar");
    auto form = desktop->window("FichaEmpresaBIM");
    EXPECT_EQ(form.title(), "Cambia");
    EXPECT_EQ(form.focused(), "?EBM:TRABAJABIM");
    // The row is already stored while the form is still open, before anything is accepted.
    EXPECT_EQ(stored<EmpresasBIMRecord>("EmpresasBIM", "EBM:CLAVERUT",
                                        [](const EmpresasBIMRecord& r) { return r.RUT.str(); }),
              std::vector<std::string>{kRut});
    form.set("?EBM:CANTPROFESIONALES", "12");
    form.set("?EBM:SOFTWARES", "Revit\nNavisworks");
    // The coordinator's fields are on their own tab, which has to be chosen before they are set.
    form.chooseTab("?TabCoordinador");
    form.set("?EBM:BIMCOORDINATORNOMBRE", "Marta Silva");
    form.set("?EBM:BIMCOORDINATORCI", "41234567");
    // The coordinator's number uses the same picture as the identity number of a certification.
    EXPECT_EQ(form.shown("?EBM:BIMCOORDINATORCI"), " 4.123.456-7");
    desktop->answerNext(kButtonOk);
    form.press("?Aceptar");
    ASSERT_TRUE(form.isOpen());
    // The refusal has an empty title, hence the leading ": ".
    EXPECT_EQ(messages(), std::vector<std::string>{": Debe especificar tipo de operativa BIM"});
    EXPECT_EQ(form.focused(), "?EBM:TRABAJABIM");
    // The typed 12 is kept, shown right-aligned in fourteen positions.
    EXPECT_EQ(form.shown("?EBM:CANTPROFESIONALES"), "            12");
    EXPECT_EQ(form.shown("?EBM:BIMCOORDINATORNOMBRE"), "Marta Silva");
    form.set("?EBM:TRABAJABIM", "1");
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());

    // The row now exists, so this second press shows what the first one saved.
    host.press("?Completar");
    form = desktop->window("FichaEmpresaBIM");
    EXPECT_EQ(form.shown("?EBM:TRABAJABIM"), "1");
    EXPECT_EQ(form.shown("?EBM:SOFTWARES"), "Revit\nNavisworks");
    form.press("?Cancelar");
    host.press("?Cerrar");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    // completed holds the last answer, so the second press's cancel replaces the first press's
    // answer.
    EXPECT_EQ(completed, Response::Cancelled);
    // The three digits are TRABAJABIM, SERVICIOBIM and CONSULTORBIM, so "100" means only
    // TRABAJABIM was ticked.
    EXPECT_EQ(stored<EmpresasBIMRecord>("EmpresasBIM", "EBM:CLAVERUT",
                                        [](const EmpresasBIMRecord& r) {
                                            return r.RUT.str() + " " +
                                                   std::to_string(int{r.TRABAJABIM}) +
                                                   std::to_string(int{r.SERVICIOBIM}) +
                                                   std::to_string(int{r.CONSULTORBIM}) + " " +
                                                   std::to_string(r.CANTPROFESIONALES) + " " +
                                                   r.BIMCOORDINATORNOMBRE.str() + " " +
                                                   std::to_string(r.BIMCOORDINATORCI);
                                        }),
              std::vector<std::string>{"211234560018 100 12 Marta Silva 41234567"});
}

// A change another station made while the form was open is told (error 8) and shown; the ditto
// key puts back what was typed, and OK then saves it over the other station's.
TEST_F(BimFormsTest, AChangeByAnotherStationIsToldAndDittoPutsBackWhatWasTyped) {
    // The row exists before the form opens, so "Completar Registro" only changes it.
    add<EmpresasBIMRecord>("EmpresasBIM", [](EmpresasBIMRecord& r) { r.RUT = kRut; });
    auto host = openHost();
    host.press("?Completar");
    auto form = desktop->window("FichaEmpresaBIM");
    form.set("?EBM:SERVICIOBIM", "1");
    form.set("?EBM:WEB", "www.nuestra.com.uy");
    {
        // Acting as another station, the test thread fetches the same row by CLAVERUT and updates
        // it while the form holds its own copy.
        FileManager& other = ThreadTables::current().file("EmpresasBIM");
        ASSERT_EQ(other.Open(), Level::Done);
        auto& row = ThreadTables::current().record<EmpresasBIMRecord>("EmpresasBIM");
        clearRecord(other.Buffer());
        row.RUT = kRut;
        ASSERT_EQ(other.Fetch(*other.Definition().keyIndex("EBM:CLAVERUT")), Level::Done);
        row.TRABAJABIM = 1;
        row.WEB = "www.otra.com.uy";
        ASSERT_EQ(other.Update(), Level::Done);
        other.Close();
    }
    desktop->answerNext(kButtonOk);
    // On OK the form finds the stored row changed. It shows the error, stays open and displays the
    // other station's values.
    form.press("?Aceptar");
    ASSERT_TRUE(form.isOpen());
    ASSERT_EQ(desktop->shownMessages().size(), 1u);
    EXPECT_EQ(desktop->shownMessages()[0].title, "Registro no Actualizado");
    EXPECT_EQ(form.shown("?EBM:WEB"), "www.otra.com.uy");
    // The stored SERVICIOBIM is 0, since the other station did not set it, so the typed 1 is no
    // longer shown.
    EXPECT_EQ(form.shown("?EBM:SERVICIOBIM"), "0");
    // Ditto is pressed on each control in turn, which puts back the value typed into that control.
    for (const char* control : {"?EBM:WEB", "?EBM:SERVICIOBIM"}) {
        form.focus(control);
        form.pressKey(kKeyDitto);
    }
    EXPECT_EQ(form.shown("?EBM:WEB"), "www.nuestra.com.uy");
    EXPECT_EQ(form.shown("?EBM:SERVICIOBIM"), "1");
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());
    host.press("?Cerrar");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    // The second OK saved the row, so completeBimRegistration answered Completed.
    EXPECT_EQ(completed, Response::Completed);
    EXPECT_EQ(stored<EmpresasBIMRecord>("EmpresasBIM", "EBM:CLAVERUT",
                                        [](const EmpresasBIMRecord& r) {
                                            return std::to_string(int{r.TRABAJABIM}) +
                                                   std::to_string(int{r.SERVICIOBIM}) + " " +
                                                   r.WEB.str();
                                        }),
              std::vector<std::string>{"11 www.nuestra.com.uy"});
}

// Looked at, the row shows read-only: nothing can be typed, ticked or chosen, and OK closes it
// without asking anything of what it holds.
TEST_F(BimFormsTest, TheBimDataFormShowsTheRowReadOnlyToLookAt) {
    // A row with a web address and no kind of BIM work ticked, which OK would refuse in a change.
    add<EmpresasBIMRecord>("EmpresasBIM", [](EmpresasBIMRecord& r) {
        r.RUT = kRut;
        r.WEB = "www.nuestra.com.uy";
    });
    Response answer = Response::None;
    // The company's row is fetched on the procedure thread before the form is asked to view it.
    ASSERT_TRUE(startProcedure("FichaEmpresas", 0, [&] {
        FileManager& bim = ThreadTables::current().file("EmpresasBIM");
        ASSERT_EQ(bim.Open(), Level::Done);
        ThreadTables::current().record<EmpresasBIMRecord>("EmpresasBIM").RUT = kRut;
        ASSERT_EQ(bim.Fetch(0), Level::Done);
        answer = callProcedure(errors, "FichaEmpresaBIM", Request::View);
        bim.Close();
    }));
    desktop->settle();
    auto form = desktop->window("FichaEmpresaBIM");
    EXPECT_EQ(form.title(), "Consulta");
    EXPECT_EQ(form.shown("?EBM:WEB"), "www.nuestra.com.uy");
    // The entry fields are read-only, and the check boxes below are disabled instead.
    for (const char* entry : {"?EBM:WEB", "?EBM:CANTPROFESIONALES", "?EBM:SOFTWARES",
                              "?EBM:BIMCOORDINATORNOMBRE", "?EBM:BIMCOORDINATORCI"}) {
        EXPECT_TRUE(form.state(entry).readOnly) << entry;
    }
    for (const char* box :
         {"?EBM:TRABAJABIM", "?EBM:HABILITAPUBLICACIONSOFT", "?EBM:HABILITAPUBLICACIONBIMCOORD"}) {
        EXPECT_TRUE(form.state(box).disabled) << box;
    }
    form.press("?Aceptar");  // no kind of BIM work ticked, and still nothing to refuse
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    // Even an OK on a viewed row answers Cancelled.
    EXPECT_EQ(answer, Response::Cancelled);
    // No message shows that OK checked nothing of what the row holds.
    EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace zev
