// The lists that choose a record, and the complexity table, over the lookup data delivered with
// the program and a few companies: what each shows in each of its orders, what typing on it
// finds, and what choosing leaves in the table's buffer.

#include "common/lookup_lists.h"

#include <gtest/gtest.h>

#include <mutex>

#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

using Cells = std::vector<std::string>;

// A company inserted before each test; its values are the cells the company chooser is expected to
// show.
struct Company {
    const char* rut;
    const char* bps;
    const char* bse;
    const char* legalName;
    const char* tradeName;
};

// No key keeps these in their written order, so the tabs differ. By RUT and by legal name, Alfa
// comes first. By trade name, "Albañilería Zeta" sorts first, so Zeta does.
const Company kCompanies[] = {
    {"211234560018", "1234", "55/1", "Zeta Construcciones S.A.", "Albañilería Zeta"},
    {"100000000012", "77", "", "Alfa Ingeniería", "Obras del Sur"},
    {"150000000015", "", "9", "Beta Servicios", "Mantenimiento Beta"},
};

// Inserts kCompanies into this thread's Empresas file, clearing the buffer before each so no field
// carries over from the one before. An ASSERT here returns only from this helper, not from SetUp.
void addCompanies(ThreadTables& tables) {
    FileManager& companies = tables.file("Empresas");
    ASSERT_EQ(companies.Open(), Level::Done);
    auto& company = tables.record<EmpresasRecord>("Empresas");
    for (const Company& c : kCompanies) {
        clearRecord(companies.Buffer());
        company.RUT = c.rut;
        company.BPS = c.bps;
        company.BSE = c.bse;
        company.RAZONSOCIAL = c.legalName;
        company.NOMBRECOMERCIAL = c.tradeName;
        // No list column shows this field; the choosing test reads it back to show the whole
        // record reached the buffer.
        company.DOMICILIO = "Rambla 1";
        ASSERT_EQ(companies.Insert(), Level::Done);
    }
    companies.Close();
}

// The key code of typing a character: kKeyCharacter plus its byte. The cast keeps a byte above
// 127, such as part of a UTF-8 "ñ", from turning negative.
int typed(char c) {
    return kKeyCharacter + static_cast<unsigned char>(c);
}

// What a list shows in one of its orders: its first row, and the first row once `typing` was
// typed on it.
struct OrderSeen {
    const char* tab;
    Cells first;
    // Typed after Home; `found` is the first row shown afterwards, which must also be the selected
    // one.
    const char* typing;
    Cells found;
};

// Expectations for one list: the procedure to run, the title that finds its window, and whether
// its first row takes the odd-row background.
struct ListSeen {
    const char* procedure;
    const char* title;
    bool oddRowsColoured;
    std::vector<OrderSeen> orders;
};

// Fields of the record a list ends with, as the table's buffer holds them.
struct FieldValue {
    const char* field;
    const char* value;
};

class LookupListsTest : public ::testing::Test {
protected:
    // The main thread gets tables with the delivered data and the companies. Each procedure thread
    // gets tables of its own over the same folder through the hooks, so a list reads the rows
    // written here.
    void SetUp() override {
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        ASSERT_EQ(loadDeliveredData(tables, ZEV_SOURCE_DIR "/data", folder.path()).problem, "");
        addCompanies(tables);
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        registerCommonProcedures(errors);
    }
    void TearDown() override {
        desktop->uninstall();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
    }

    // Runs `procedure` to choose a record, as a form runs it, on a procedure thread of the
    // test's; once it returns, keeps its response and the fields of `table`'s buffer.
    HeadlessWindow runToChoose(const char* procedure, const char* title,
                               const char* table = "Empresas") {
        // The procedure runs on its own thread and hands its results over under the mutex, since
        // endedWith and buffered read them on the test's thread.
        startProcedure("Ficha", 0, [this, procedure, table] {
            const Response response = callProcedure(errors, procedure, Request::Select);
            // The buffer is read on the procedure's thread, whose tables the list left the chosen
            // record in.
            const RecordRef record = ThreadTables::current().buffer(table);
            std::vector<std::pair<std::string, std::string>> fields;
            const RecordLayout& layout = record.layout();
            // Each field is named prefix:name, such as "GIR:CODIGO", the form buffered() looks up.
            for (std::size_t i = 0; i < layout.fields().size(); ++i) {
                fields.emplace_back(
                    std::string(layout.prefix()) + ":" + std::string(layout.fields()[i].name),
                    record.read(i).asText());
            }
            const std::lock_guard lock(mutex);
            ended = response;
            buffer = std::move(fields);
        });
        // settle lets the list window open before it is looked up by title.
        desktop->settle();
        return desktop->window(title);
    }
    // Waits up to 30 seconds for no procedure to be running, then returns the stored response,
    // which is still None if the procedure never stored one.
    Response endedWith() {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        const std::lock_guard lock(mutex);
        return ended;
    }
    std::string buffered(std::string_view field) {
        const std::lock_guard lock(mutex);
        for (const auto& [name, value] : buffer) {
            if (name == field) {
                return std::string(text::clip(value));
            }
        }
        // An unknown name gives this text rather than an empty one, so a misspelt field cannot
        // pass for an empty value.
        return "(no such field)";
    }

    testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::mutex mutex;
    Response ended = Response::None;
    std::vector<std::pair<std::string, std::string>> buffer;
};

// Presses one key per byte, so a character of several bytes becomes several presses.
void type(HeadlessWindow& list, std::string_view text) {
    for (const char c : text) {
        list.pressKey(typed(c));
    }
}

TEST_F(LookupListsTest, EachListShowsItsColumnsInTheOrderOfTheTabChosenAndFindsWhatIsTyped) {
    const std::vector<ListSeen> lists = {
        {"Giros",
         "Tabla de Giros",
         true,
         {{"?Tab:1",
           {"3010", "ACONDICIONAMIENTO ACÚSTICO"},
           "agrim",
           {"4005", "AGRIMENSURA Y TOPOGRAFÍA"}}}},
        {"Geografica",
         "Base Geografica",
         true,
         {{"?Tab:1", {"Artigas", "Artigas"}, "riv", {"Rivera", "Masoller"}},
          {"?Tab:2", {"Rocha", "18 de Julio"}, "montev", {"Montevideo", "Montevideo"}}}},
        {"Paises", "País", true, {{"?Tab:1", {"AFGANISTÁN"}, "uru", {"URUGUAY"}}}},
        {"Bancos",
         "Tabla de Bancos",
         false,
         {{"?Tab:1", {"Banco Nación Argentina"}, "h", {"Heritage"}}}},
        {"Empresas:Elegir",
         "Registro de Empresas",
         false,
         {{"?Tab:1",
           {"100000000012", "77", "", "Alfa Ingeniería", "Obras del Sur"},
           "15",
           {"150000000015", "", "9", "Beta Servicios", "Mantenimiento Beta"}},
          {"?Tab:2",
           {"100000000012", "77", "", "Alfa Ingeniería", "Obras del Sur"},
           "z",
           {"211234560018", "1234", "55/1", "Zeta Construcciones S.A.", "Albañilería Zeta"}},
          {"?Tab:3",
           {"211234560018", "1234", "55/1", "Zeta Construcciones S.A.", "Albañilería Zeta"},
           "obr",
           {"100000000012", "77", "", "Alfa Ingeniería", "Obras del Sur"}}}},
    };
    // Each list is run, checked in every order, then closed and waited for, so its thread has
    // ended before the next list starts.
    for (const ListSeen& seen : lists) {
        SCOPED_TRACE(seen.procedure);
        auto list = runToChoose(seen.procedure, seen.title);
        for (const OrderSeen& order : seen.orders) {
            SCOPED_TRACE(order.tab);
            list.chooseTab(order.tab);
            list.focus("?Browse:1");
            // Home, with the list focused on the chosen tab, moves to the first record of that
            // order.
            list.pressKey(kKeyHome);
            const ListPage first = list.list("?Browse:1");
            // At least two rows are needed to compare backgrounds: the first, odd row is coloured
            // only when the list colours odd rows, and the second is never coloured.
            ASSERT_GE(first.rows.size(), 2u);
            EXPECT_EQ(first.rows[0].cells, order.first);
            const std::optional<Rgb> odd =
                seen.oddRowsColoured ? std::optional(kOddRowBackground) : std::nullopt;
            EXPECT_EQ(first.rows[0].background, odd);
            EXPECT_EQ(first.rows[1].background, std::nullopt);
            type(list, order.typing);
            const ListPage found = list.list("?Browse:1");
            ASSERT_FALSE(found.rows.empty());
            EXPECT_EQ(found.rows[0].cells, order.found);
            // The row the locator found is both the first row shown and the selected one, row 1.
            EXPECT_EQ(found.selected, 1);
        }
        list.press("?Close");
        // Close ends a list run to choose as cancelled.
        EXPECT_EQ(endedWith(), Response::Cancelled);
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// "Elegir", Enter and a double click on a row end the list with the chosen record, whole (its
// fields the list does not show too), in the table's buffer, whichever order shows it.
TEST_F(LookupListsTest, ChoosingEndsWithTheWholeChosenRecordInTheTablesBuffer) {
    enum class Way { Select, Enter, DoubleClick };
    struct Choice {
        const char* procedure;
        const char* title;
        const char* table;
        const char* tab;
        const char* typing;  // on the list, before choosing its row
        int row;
        Way way;
        std::vector<FieldValue> chosen;
    };
    // Rows count from 1 on the shown page. With nothing typed, row 5 of the banks is BROU. Row 3
    // of the companies by legal name is Zeta, after Alfa and Beta.
    const Choice choices[] = {
        {"Giros",
         "Tabla de Giros",
         "Giro",
         "?Tab:1",
         "agrim",
         1,
         Way::Select,
         {{"GIR:CODIGO", "4005"}, {"GIR:GIRO", "AGRIMENSURA Y TOPOGRAFÍA"}}},
        {"Geografica",
         "Base Geografica",
         "Geografica",
         "?Tab:2",
         "montev",
         1,
         Way::Enter,
         {{"GEO:DEPARTAMENTO", "Montevideo"}, {"GEO:LOCALIDAD", "Montevideo"}}},
        {"Paises", "País", "Pais", "?Tab:1", "uru", 1, Way::DoubleClick, {{"PAS:PAIS", "URUGUAY"}}},
        {"Bancos",
         "Tabla de Bancos",
         "Bancos",
         "?Tab:1",
         "",
         5,
         Way::Select,
         {{"BAN:BANCO", "BROU"}}},
        {"Empresas:Elegir",
         "Registro de Empresas",
         "Empresas",
         "?Tab:2",
         "",
         3,
         Way::Select,
         {{"EMP:RUT", "211234560018"}, {"EMP:DOMICILIO", "Rambla 1"}}},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.procedure);
        auto list = runToChoose(choice.procedure, choice.title, choice.table);
        list.chooseTab(choice.tab);
        list.focus("?Browse:1");
        type(list, choice.typing);
        // The row is chosen first; each way of choosing then ends the list with that row.
        list.choose("?Browse:1", choice.row);
        switch (choice.way) {
            case Way::Select:
                list.press("?Select");
                break;
            case Way::Enter:
                list.pressKey(kKeyEnter);
                break;
            case Way::DoubleClick:
                // On the headless desktop, pressing the list control is the double click on its
                // selected row.
                list.press("?Browse:1");
                break;
        }
        EXPECT_EQ(endedWith(), Response::Completed);
        for (const FieldValue& field : choice.chosen) {
            // EMP:DOMICILIO is not a column of the chooser, so reading its value back shows the
            // whole record was read, not only what the list shows.
            EXPECT_EQ(buffered(field.field), field.value) << field.field;
        }
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// The Help menu starts the complexity table on a thread of its own, to be read: nothing to
// choose there.
TEST_F(LookupListsTest, TheComplexityTableShowsTheCategoriesWithNothingToChoose) {
    // Called on the test's thread, the entry starts the table on a thread of its own and answers
    // Completed once it is started; settle then lets its window appear.
    ASSERT_EQ(callProcedure(errors, "TablaComplejidades"), Response::Completed);
    desktop->settle();
    auto table = desktop->window("Browse the Complejidades File");
    // Not run to choose, so "Elegir" is disabled while keeping its text.
    EXPECT_TRUE(table.state("?Select").disabled);
    EXPECT_EQ(table.state("?Select").text, "&Elegir");
    const ListPage page = table.list("?Browse:1");
    ASSERT_FALSE(page.rows.empty());
    // The table opens in description order, with the number columns shown five characters wide
    // through their picture.
    EXPECT_EQ(page.rows[0].cells, (Cells{"CENTRO DE ENSEÑANZA", "A", "    0", "    0", "    0"}));
    EXPECT_EQ(page.rows[0].background, std::nullopt);
    table.focus("?Browse:1");
    type(table, "viv");
    EXPECT_EQ(table.list("?Browse:1").rows.at(0).cells,
              (Cells{"VIVIENDA", "A", "    0", "    0", "    0"}));
    table.press("?Close");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    // Close ends the window's own thread; once no procedure is left running, the window is no
    // longer open.
    EXPECT_FALSE(desktop->isOpen("Browse the Complejidades File"));
}

}  // namespace
}  // namespace zev
