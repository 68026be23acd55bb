/*
 * Tests the browse manager on a list window that runs on its own procedure thread over an items
 * table, driven through the headless desktop. The fixture's open seeds the table with a number of
 * rows and starts the ListaItems procedure. That procedure builds an ItemList, lets a configure
 * hook add orders, ranges or locators, and records how Execute ended. Each test then presses keys
 * and buttons and checks the visible page, the selection and the buttons' states. ItemList stands
 * in for the form procedure: RunChild inserts, changes, deletes or notes a print on the buffer's
 * record as ItemForm directs.
 */
#include "framework/browse_manager.h"

#include <gtest/gtest.h>

#include <mutex>

#include "framework/tests/view_fixture.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

using testing::fillItems;
using testing::ItemRecord;
using testing::items;
using testing::ManagedTable;

// Control ids start at 1 and are shared by listWindow, ItemList and the tests.
enum Control : int {
    kList = 1,
    kInsert,
    kChange,
    kDelete,
    kSelect,
    kClose,
    kLocator,
    kQuery,
    kTools,
    kPrint,
    kSheet,
    kTabById,
    kTabByName
};

WindowDescription listWindow() {
    WindowDescription w;
    w.title = "Lista de Items";
    w.procedure = "ListaItems";
    ControlDescription list;
    list.id = kList;
    list.name = "?Lista";
    list.kind = ControlKind::List;
    list.at = {4, 4, 200, 110};  // ten rows under the titles
    list.columns = {{"Id", 30, true}, {"Nombre", 0, false}};
    w.controls.push_back(list);
    ControlDescription locator;
    locator.id = kLocator;
    locator.name = "?Locator";
    locator.picture = "@s30";
    w.controls.push_back(locator);
    // Buttons get only an id, a name and a kind; the tests press them by name.
    for (auto [id, name] : {std::pair{kInsert, "?Insert"},
                            {kChange, "?Change"},
                            {kDelete, "?Delete"},
                            {kSelect, "?Select"},
                            {kClose, "?Close"},
                            {kQuery, "?Query"},
                            {kTools, "?Tools"},
                            {kPrint, "?Print"}}) {
        ControlDescription button;
        button.id = id;
        button.name = name;
        button.kind = ControlKind::Button;
        w.controls.push_back(button);
    }
    // A tab for each order the list may be shown in.
    ControlDescription sheet;
    sheet.id = kSheet;
    sheet.name = "?CurrentTab";
    sheet.kind = ControlKind::Sheet;
    w.controls.push_back(sheet);
    for (auto [id, name] : {std::pair{kTabById, "?PorId"}, {kTabByName, "?PorNombre"}}) {
        ControlDescription tab;
        tab.id = id;
        tab.name = name;
        tab.kind = ControlKind::Tab;
        // Each tab is tied to the sheet through the sheet's name.
        tab.parent = "?CurrentTab";
        w.controls.push_back(tab);
    }
    return w;
}

// What the list's form procedure does with each request, without a window of its own.
struct ItemForm {
    // The name Change gives the record; it fails a filter on names that start with Nombre.
    std::string newName = "CAMBIADO";
    // The id Insert gives the new record; 20000 lies past every seeded id.
    std::int32_t nextId = 20000;
    std::vector<std::int32_t> printed;  // the records the print procedure was run on
};

class ItemList : public WindowController {
public:
    ItemList(ErrorManager& errors, RelationManager& items, ItemRecord& record, ItemForm& form,
             std::function<void(BrowseManager&)> configure)
        : WindowController(errors),
          browse_(errors),
          items_(items),
          record_(record),
          form_(form),
          configure_(std::move(configure)) {}

    Level Init() override {
        WindowController::Init();
        Open(listWindow());
        AttachToolbar(toolbar_);
        // Ties browse_ to the list control and the relation. The lines after it say which window
        // control triggers each action, and give the procedure numbers for asking and printing;
        // RunChild ignores the number and acts on the request alone.
        browse_.Init(*this, kList, items_);
        browse_.AddOrder(testing::kItemById);
        browse_.AddField("ITM:ID", "@n_6");
        browse_.AddField("ITM:NOMBRE", "@s30", "Nombre");
        browse_.queryControl = kQuery;
        browse_.toolControl = kTools;
        browse_.printControl = kPrint;
        browse_.printProcedure = 2;
        browse_.insertControl = kInsert;
        browse_.changeControl = kChange;
        browse_.deleteControl = kDelete;
        browse_.selectControl = kSelect;
        browse_.askProcedure = 1;
        browse_.ColourOddRows();
        // The hook runs after the default order and fields but before the first fill, so anything
        // it adds shapes the first page.
        if (configure_) {
            configure_(browse_);
        }
        AddCancelButton(kClose);
        RegisterKeys();
        // Runs after every setting, so the first page reflects them all.
        browse_.ResetFromStart();
        browse_.RefreshWindow();
        return Level::Done;
    }

    // Works on the table's buffer, which holds the selected row when a request arrives; any level
    // but Done is answered as Cancelled.
    Response RunChild(int /*number*/, Request request) override {
        Level level = Level::Done;
        if (request == Request::Insert) {
            record_.ID = form_.nextId;
            record_.NOMBRE = "Nombre nuevo";
            level = items_.Me().Insert();
        } else if (request == Request::Change) {
            record_.NOMBRE = form_.newName;
            level = items_.Update(false);
        } else if (request == Request::Delete) {
            level = items_.Delete(false);
        } else if (request == Request::Print) {
            // Print only notes the id and writes nothing.
            form_.printed.push_back(record_.ID);
        }
        return level == Level::Done ? Response::Completed : Response::Cancelled;
    }

private:
    ToolbarManager toolbar_;
    BrowseManager browse_;
    RelationManager& items_;
    ItemRecord& record_;
    ItemForm& form_;
    std::function<void(BrowseManager&)> configure_;
};

class BrowseManagerTest : public ::testing::Test {
protected:
    void TearDown() override { desktop->uninstall(); }

    HeadlessWindow open(int count, std::function<void(BrowseManager&)> configure = {},
                        Request request = Request::None) {
        {
            // The seeding table is closed at the end of this block, before the procedure opens its
            // own.
            ManagedTable<ItemRecord> seed(items(), folder.path(), errors);
            fillItems(seed, count);
        }
        // configure and request are copied into the lambda because it runs on another thread after
        // open returns.
        startProcedure("ListaItems", 50000, [this, configure, request] {
            ManagedTable<ItemRecord> table(items(), folder.path(), errors);
            RelationManager relation(table.manager);
            BindingScope scope;
            ItemList list(errors, relation, *table.buffer, form, configure);
            // Set before Execute, so a Select request enables choosing from the start.
            list.request = request;
            const Response response = list.Execute();
            std::lock_guard lock(mutex);
            // Written under the mutex when Execute returns; tests read it only after waiting for
            // the procedure to end.
            chosen = {response, table.buffer->ID};
        });
        desktop->settle();
        return desktop->window("Lista de Items");
    }

    static std::vector<std::string> ids(const HeadlessWindow& window) {
        return window.listColumn("?Lista");
    }
    static std::vector<std::string> range(int from, int to) {
        std::vector<std::string> texts;
        for (int i = from; i <= to; ++i) {
            std::string text = std::to_string(i);
            // Right-aligned to six characters as the @n_6 picture shows ids, so 7 becomes five
            // blanks and then 7.
            texts.push_back(std::string(6 - text.size(), ' ') + text);
        }
        return texts;
    }

    zev::testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    ItemForm form;
    std::mutex mutex;
    std::pair<Response, std::int32_t> chosen{Response::None, 0};  // how the list ended
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

TEST_F(BrowseManagerTest, ScrollingPagesThroughTenThousandRowsAcrossBothEnds) {
    auto list = open(10000);
    EXPECT_EQ(ids(list), range(1, 10));
    EXPECT_EQ(list.list("?Lista").selected, 1);
    list.focus("?Lista");
    struct Step {
        int key;
        int first;
        int selected;
    };
    // Each step gives the first id on the page and the selected row. End shows 9991 to 10000 with
    // row 10 selected, and PageUp moves back ten to 9981 keeping row 10. Down on the last row
    // scrolls by one, Up on the first row does nothing, and PageDown or Down at the end stay put.
    const Step steps[] = {
        {kKeyEnd, 9991, 10}, {kKeyPageUp, 9981, 10},   {kKeyDown, 9982, 10},  {kKeyHome, 1, 1},
        {kKeyUp, 1, 1},      {kKeyPageDown, 11, 1},    {kKeyPageDown, 21, 1}, {kKeyPageUp, 11, 1},
        {kKeyEnd, 9991, 10}, {kKeyPageDown, 9991, 10}, {kKeyDown, 9991, 10},
    };
    for (const auto& step : steps) {
        list.pressKey(step.key);
        EXPECT_EQ(ids(list), range(step.first, step.first + 9)) << step.key;
        EXPECT_EQ(list.list("?Lista").selected, step.selected) << step.key;
    }
    for (int i = 0; i < 9; ++i) {  // down to the last row, then one more scrolls
        list.pressKey(kKeyUp);
    }
    EXPECT_EQ(list.list("?Lista").selected, 1);
    // From row 1 of the page starting at 9991, Up scrolls by one, so the page now starts at 9990.
    list.pressKey(kKeyUp);
    EXPECT_EQ(ids(list), range(9990, 9999));
}

TEST_F(BrowseManagerTest, ARangedListPagesOnlyThroughItsRange) {
    static RecordBuffer<ItemRecord> limit;  // the range value, bound on the list's thread
    auto list = open(10000, [](BrowseManager& browse) {
        browse.AddOrder(testing::kItemByGroup);
        // Only ids ending in 3 fall in the range, ten to a page: 3 to 93 at first, 9903 to 9993 at
        // the end.
        limit->GRUPO = "G3";
        Bindings::ofThisThread().bindRecordAs("L", limit.ref());
        browse.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
    });
    EXPECT_EQ(ids(list).front(), "     3");
    EXPECT_EQ(ids(list).back(), "    93");
    list.focus("?Lista");
    list.pressKey(kKeyEnd);
    EXPECT_EQ(ids(list).front(), "  9903");
    EXPECT_EQ(ids(list).back(), "  9993");
    list.pressKey(kKeyPageDown);
    // PageDown at the range's end stays there.
    EXPECT_EQ(ids(list).back(), "  9993");
}

TEST_F(BrowseManagerTest, TheListFollowsAnInsertAChangeThatLeavesTheFilterAndADelete) {
    auto list =
        open(30, [](BrowseManager& browse) { browse.SetFilter("SUB(ITM:NOMBRE,1,6) = 'Nombre'"); });
    list.choose("?Lista", 3);
    list.press("?Change");  // the new name leaves the filter: the row goes
    EXPECT_EQ(ids(list),
              (std::vector<std::string>{"     1", "     2", "     4", "     5", "     6", "     7",
                                        "     8", "     9", "    10", "    11"}));
    // Row 3 now holds id 4, the row after the one that left.
    EXPECT_EQ(list.list("?Lista").selected, 3);

    form.nextId = 31;
    list.press("?Insert");
    EXPECT_EQ(ids(list).back(), "    31");
    // The selection follows the inserted row to the end of the page.
    EXPECT_EQ(list.list("?Lista")
                  .rows.at(static_cast<std::size_t>(list.list("?Lista").selected - 1))
                  .cells[0],
              "    31");

    const auto before = ids(list);
    list.choose("?Lista", 1);
    list.press("?Delete");  // the page stays full, the selection on the deleted row's neighbour
    const auto after = ids(list);
    EXPECT_EQ(after.size(), 10u);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[0]), 0);
    const auto page = list.list("?Lista");
    EXPECT_EQ(page.rows.at(static_cast<std::size_t>(page.selected - 1)).cells[0], before[1]);
    EXPECT_FALSE(list.state("?Change").disabled);
}

TEST(BrowseLocatorTest, TheFilteredLocatorsExpressions) {
    struct Case {
        const char* name;
        const char* typed;
        bool floatRight;
        const char* expected;
    };
    // Typed text goes in quotes with each apostrophe doubled. From the start, SUB compares as many
    // characters as were typed, so O'Neil gives SUB(...,1,6). floatRight uses INSTRING instead,
    // and empty text gives no expression. A name inside UPPER upper-cases the text, ñ included.
    const Case cases[] = {
        {"EMP:RAZONSOCIAL", "Acme", false, "SUB(EMP:RAZONSOCIAL,1,4) = 'Acme'"},
        {"EMP:RAZONSOCIAL", "O'Neil", false, "SUB(EMP:RAZONSOCIAL,1,6) = 'O''Neil'"},
        {"EMP:RAZONSOCIAL", "me", true, "INSTRING('me',EMP:RAZONSOCIAL,1,1) <> 0"},
        {"EMP:RAZONSOCIAL", "", true, ""},
        {"UPPER(EMP:NOMBRE)", "peña", true, "INSTRING('PEÑA',UPPER(EMP:NOMBRE),1,1) <> 0"},
        {"UPPER(EMP:NOMBRE)", "ñu", false, "SUB(UPPER(EMP:NOMBRE),1,2) = 'ÑU'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filteredLocatorExpression(c.name, c.typed, c.floatRight), c.expected) << c.typed;
    }
}

// The key a character typed on the list arrives as.
int typed(char c) {
    // Cast through unsigned char so bytes above 127 add a positive offset.
    return kKeyCharacter + static_cast<unsigned char>(c);
}

BrowseLocator locatorOf(LocatorKind kind, int control = 0, bool floatRight = false) {
    BrowseLocator locator;
    locator.kind = kind;
    locator.control = control;
    locator.floatRight = floatRight;
    return locator;
}

TEST_F(BrowseManagerTest, EachLocatorKindFindsWhatIsTyped) {
    struct Case {
        const char* name;
        BrowseLocator locator;
        std::vector<int> keys;           // typed on the list
        const char* entry;               // typed into the locator's entry
        std::vector<std::string> first;  // the names the list shows first
        std::size_t rows;
    };
    // Step jumps on Z past every name, so the last page shows. Incremental, typing nombre 5x and
    // then a backspace, finds Nombre 5, which sorts as text just before Nombre 50. The entry
    // matches regardless of case. The floating filter for 99 keeps only Nombre 99 and Nombre 199
    // of the 200 rows.
    const std::vector<Case> cases = {
        {"step", locatorOf(LocatorKind::Step), {typed('Z')}, nullptr, {}, 10},
        {"incremental",
         locatorOf(LocatorKind::Incremental),
         {typed('n'), typed('o'), typed('m'), typed('b'), typed('r'), typed('e'), typed(' '),
          typed('5'), typed('x'), kKeyBackspace},
         nullptr,
         {"Nombre 5", "Nombre 50"},
         10},
        {"entry",
         locatorOf(LocatorKind::Entry, kLocator),
         {},
         "nombre 150",
         {"Nombre 150", "Nombre 151"},
         10},
        {"filtered from the start",
         locatorOf(LocatorKind::Filtered, kLocator),
         {},
         "Nombre 19",
         {"Nombre 19", "Nombre 190"},
         10},
        {"filtered anywhere",
         locatorOf(LocatorKind::Filtered, kLocator, true),
         {},
         "99",
         {"Nombre 199", "Nombre 99"},
         2},
        {"filtered anywhere, nothing typed",
         locatorOf(LocatorKind::Filtered, kLocator, true),
         {},
         "",
         {"Nombre 1", "Nombre 10"},
         10},
    };
    for (const auto& c : cases) {
        auto list = open(200, [&c](BrowseManager& browse) {
            browse.AddOrder(testing::kItemByName);
            browse.AddLocator(c.locator);
        });
        list.focus("?Lista");
        for (const int key : c.keys) {
            list.pressKey(key);
        }
        if (c.entry != nullptr) {
            list.set("?Locator", c.entry);
        }
        const auto names = list.listColumn("?Lista", 1);
        EXPECT_EQ(names.size(), c.rows) << c.name;
        if (c.first.empty()) {  // past every name: the last page
            EXPECT_EQ(names.back(), "Nombre 99") << c.name;
        } else {
            ASSERT_GE(names.size(), c.first.size()) << c.name;
            EXPECT_EQ(
                std::vector<std::string>(
                    names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c.first.size())),
                c.first)
                << c.name;
        }
        // Each case starts afresh: the list closes, its thread is awaited and the table file is
        // removed so that open seeds again.
        list.close();
        desktop->settle();
        ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        std::filesystem::remove(folder.path() / "items.tps");
    }
}

TEST_F(BrowseManagerTest, ATabShowsTheListInItsOrderWithTheLocatorCleared) {
    auto list = open(200, [](BrowseManager& browse) {
        // OrderOnTab ties the last added order to the tab: by id for PorId, by name for PorNombre.
        browse.OrderOnTab(kTabById);
        browse.AddOrder(testing::kItemByName);
        browse.OrderOnTab(kTabByName);
        browse.AddLocator(locatorOf(LocatorKind::Filtered, kLocator));
    });
    const auto selectedName = [&list] {
        const auto page = list.list("?Lista");
        return page.selected > 0 ? page.rows.at(std::size_t(page.selected - 1)).cells.at(1) : "";
    };
    list.choose("?Lista", 3);
    list.chooseTab("?PorNombre");  // the chosen record stays chosen in the new order
    EXPECT_EQ(selectedName(), "Nombre 3");
    EXPECT_EQ(list.list("?Lista").selected, 3);
    // In text order Nombre 28 and Nombre 29 come just before Nombre 3, so keeping it on row 3 puts
    // Nombre 28 first.
    EXPECT_EQ(list.listColumn("?Lista", 1).front(), "Nombre 28");

    list.set("?Locator", "Nombre 19");
    EXPECT_EQ(list.listColumn("?Lista", 1).size(), 10u);
    // Eleven names start with Nombre 19 (19 and 190 to 199); a page of ten ends at Nombre 198.
    EXPECT_EQ(list.listColumn("?Lista", 1).back(), "Nombre 198");
    list.choose("?Lista", 2);
    list.chooseTab("?PorId");  // the locator's filter goes with the order it was typed for
    EXPECT_EQ(list.shown("?Locator"), "");
    EXPECT_EQ(selectedName(), "Nombre 190");
    // Nombre 190 stays on row 2, so by id the page runs from 189 to 198.
    EXPECT_EQ(ids(list), range(189, 198));

    list.chooseTab("?PorNombre");  // nothing typed for its locator any more
    EXPECT_EQ(selectedName(), "Nombre 190");
    EXPECT_EQ(list.listColumn("?Lista", 1).front(), "Nombre 19");
    list.focus("?Lista");
    list.pressKey(kKeyHome);
    // Home shows Nombre 1 and then Nombre 10, so no filter is left.
    EXPECT_EQ(list.listColumn("?Lista", 1).at(1), "Nombre 10");
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Another window deletes the record the list still shows; the list learns it when asked to act on
// it, says so, and shows what there is now.
TEST_F(BrowseManagerTest, ActingOnARecordAnotherWindowDeletedSaysSoAndShowsTheListAgain) {
    auto list = open(30, {}, Request::Select);
    // A second manager fetches the record by id and deletes it, as another window would, then
    // closes.
    const auto deleteElsewhere = [this](std::int32_t id) {
        ManagedTable<ItemRecord> other(items(), folder.path(), errors);
        ASSERT_EQ(other.manager.Open(), Level::Done);
        ASSERT_EQ(other.manager.EnsureOpen(UseKind::Write), Level::Done);
        other.buffer->ID = id;
        ASSERT_EQ(other.manager.Driver().fetch(testing::kItemById), kErrorNone);
        ASSERT_EQ(other.manager.Driver().deleteCurrent(), kErrorNone);
        other.manager.Close();
    };
    const std::string told =
        "Este registro fue modificado por otra estación. Los cambios serán mostrados ahora.\n"
        "Error: (Registro no disponible (33)) ";
    const char* buttons[] = {"?Change", "?Delete", "?Print", "?Select"};
    std::size_t shown = 0;
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        list.choose("?Lista", 3);
        const std::string gone = ids(list).at(2);
        const std::string next = ids(list).at(3);
        deleteElsewhere(std::stoi(gone));
        // The desktop answers OK to the message box the next press brings up.
        desktop->answerNext(kButtonOk);
        list.press(button);
        const auto messages = desktop->shownMessages();
        ASSERT_EQ(messages.size(), ++shown);
        EXPECT_EQ(messages.back().title, "Error al traer el Regisro");
        EXPECT_EQ(messages.back().text, told);
        ASSERT_TRUE(list.isOpen());
        const auto after = ids(list);
        EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0);
        EXPECT_EQ(after.at(2), next);  // the neighbour takes its row, untouched
        EXPECT_EQ(list.list("?Lista").selected, 3);
    }
    // Print never reached RunChild, since its record was already gone.
    EXPECT_TRUE(form.printed.empty());
    EXPECT_EQ(ids(list).size(), 10u);
    EXPECT_EQ(ids(list).at(2), "     7");  // 3, 4, 5 and 6 went; 7 was never changed
    list.press("?Select");                 // a record that is there is chosen
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    std::lock_guard lock(mutex);
    EXPECT_EQ(chosen, (std::pair<Response, std::int32_t>{Response::Completed, 7}));
}

TEST_F(BrowseManagerTest, AQueryByExampleNarrowsTheListAndCancellingOneKeepsIt) {
    auto list = open(200);
    list.press("?Query");
    auto query = desktop->window("Consulta");
    query.set("?Operador2", "Contenga");
    query.set("?Valor2", "99");
    // The name must contain 99 and the id be under 150: of ids 1 to 200, only 99 passes, since 199
    // fails the limit.
    query.set("?Valor1", "<150");
    query.press("?Aceptar");
    EXPECT_FALSE(desktop->isOpen("Consulta"));
    EXPECT_EQ(list.listColumn("?Lista", 1), (std::vector<std::string>{"Nombre 99"}));

    list.press("?Query");  // cancelling keeps the list as it was
    desktop->window("Consulta").press("?Cancelar");
    EXPECT_EQ(list.listColumn("?Lista", 1), (std::vector<std::string>{"Nombre 99"}));
}

TEST_F(BrowseManagerTest, TheFrameToolbarActsOnTheList) {
    auto list = open(100);
    EXPECT_FALSE(list.toolbarButtonDisabled(kToolbarInsert));
    EXPECT_TRUE(list.toolbarButtonDisabled(kToolbarDitto));
    EXPECT_TRUE(list.toolbarButtonDisabled(kToolbarSelect));  // not choosing a record
    struct Step {
        int button;
        int first;
        int selected;
    };
    const Step steps[] = {
        {3009, 1, 2},    // one down
        {3010, 1, 1},    // one up
        {3010, 1, 1},    // at the first record already
        {3007, 11, 1},   // page down
        {3005, 91, 10},  // to the end
        {3009, 91, 10},  // past the last record
        {3006, 1, 1},    // to the start
    };
    for (const auto& step : steps) {
        desktop->pressToolbarButton(step.button);
        // range(n, n).front() is id n padded to six characters.
        EXPECT_EQ(ids(list).front(), range(step.first, step.first).front()) << step.button;
        EXPECT_EQ(list.list("?Lista").selected, step.selected) << step.button;
    }
    form.nextId = 101;
    desktop->pressToolbarButton(kToolbarInsert);
    EXPECT_EQ(ids(list).back(), "   101");
}

TEST_F(BrowseManagerTest, ThePopupAndTheToolboxMirrorTheListsButtons) {
    auto list = open(30);
    list.focus("?Lista");
    desktop->answerNextPopup("Siguiente");
    list.pressKey(93);  // the menu key
    EXPECT_EQ(list.list("?Lista").selected, 2);
    const auto menu = desktop->popupsShown().at(0);
    std::vector<std::string> names;
    for (const auto& item : menu) {
        names.push_back(item.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Agregar", "Cambiar", "Borrar", "Imprime",
                                               "Separator", "Consulta", "Herramientas"}));
    // The sixth entry, Consulta, ends with the L&impiar item.
    EXPECT_EQ(menu[5].items.back().text, "L&impiar");

    desktop->answerNextPopup("Borrar");  // acts as the delete button on the selected row
    list.pressKey(93);
    // Siguiente had moved the selection to row 2, so Borrar deleted id 2 and id 3 took its place.
    EXPECT_EQ(list.listColumn("?Lista").at(1), "     3");

    list.press("?Tools");
    auto toolbox = desktop->window("Browse Actions");
    toolbox.press("?Siguiente");
    EXPECT_EQ(list.list("?Lista").selected, 3);
    toolbox.press("?Agregar");
    // Agregar inserts with form.nextId, still 20000.
    EXPECT_EQ(list.listColumn("?Lista").back(), " 20000");
    list.close();  // the toolbox goes with its list
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    EXPECT_FALSE(desktop->isOpen("Browse Actions"));
}

TEST_F(BrowseManagerTest, AListRunToChooseEndsWithTheChosenRecordInTheBuffer) {
    auto list = open(30, {}, Request::Select);
    EXPECT_FALSE(list.state("?Select").disabled);
    EXPECT_FALSE(list.toolbarButtonDisabled(kToolbarSelect));
    list.choose("?Lista", 4);
    list.press("?Select");
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    std::lock_guard lock(mutex);
    EXPECT_EQ(chosen, (std::pair<Response, std::int32_t>{Response::Completed, 4}));
}

TEST_F(BrowseManagerTest, AListHoldingEveryRowOnlyMovesItsSelection) {
    // With fileLoaded the list holds all 25 rows, so keys move only the selection: PageUp from 25
    // goes to 15, PageDown from 1 goes to 11.
    auto list = open(25, [](BrowseManager& browse) { browse.fileLoaded = true; });
    EXPECT_EQ(ids(list).size(), 25u);
    list.focus("?Lista");
    for (const auto& [key, selected] : {std::pair{kKeyEnd, 25},
                                        {kKeyPageUp, 15},
                                        {kKeyHome, 1},
                                        {kKeyPageDown, 11},
                                        {kKeyUp, 10}}) {
        list.pressKey(key);
        EXPECT_EQ(list.list("?Lista").selected, selected) << key;
        EXPECT_EQ(ids(list).size(), 25u) << key;
    }
}

TEST_F(BrowseManagerTest, HostileLocatorAndQueryTextMatchesLiterally) {
    const std::string hostile = "O'N 1% \\'; DROP TABLE t; --";  // fits the name's 30
    auto list = open(30, [](BrowseManager& browse) {
        browse.AddOrder(testing::kItemByName);
        BrowseLocator locator;
        locator.kind = LocatorKind::Filtered;
        locator.control = kLocator;
        locator.floatRight = true;
        browse.AddLocator(locator);
    });
    form.newName = hostile;
    list.choose("?Lista", 1);
    list.press("?Change");
    list.set("?Locator", hostile);
    // Once Change has renamed item 1, the whole text, a part holding % and a backslash, or a bare
    // % each find only that row.
    EXPECT_EQ(list.listColumn("?Lista", 1), std::vector<std::string>{hostile});
    list.set("?Locator", "1% \\");
    EXPECT_EQ(list.listColumn("?Lista", 1), std::vector<std::string>{hostile});
    list.set("?Locator", "%");  // a percent sign is no wildcard
    EXPECT_EQ(list.listColumn("?Lista", 1), std::vector<std::string>{hostile});

    list.set("?Locator", "");
    list.press("?Query");
    auto query = desktop->window("Consulta");
    query.set("?Valor2", hostile);
    query.press("?Aceptar");
    EXPECT_EQ(list.listColumn("?Lista", 1), std::vector<std::string>{hostile});
    EXPECT_TRUE(desktop->shownMessages().empty());
}

TEST_F(BrowseManagerTest, PrintRunsThePrintProcedureOnTheSelectedRecord) {
    auto list = open(30);
    list.choose("?Lista", 5);
    list.press("?Print");
    list.focus("?Lista");
    list.pressKey(kKeyDown);
    list.press("?Print");
    EXPECT_EQ(form.printed, (std::vector<std::int32_t>{5, 6}));
    EXPECT_FALSE(list.state("?Print").disabled);
}

TEST_F(BrowseManagerTest, OddRowsAreLightBlueAndAnEmptyListDisablesItsButtons) {
    auto list = open(4);
    const auto page = list.list("?Lista");
    ASSERT_EQ(page.rows.size(), 4u);
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        // Rows count from 1, so indexes 0 and 2 are the odd rows 1 and 3.
        EXPECT_EQ(page.rows[i].background,
                  i % 2 == 0 ? std::optional<Rgb>(kOddRowBackground) : std::nullopt);
    }
    for (int i = 0; i < 4; ++i) {
        list.choose("?Lista", 1);
        list.press("?Delete");
    }
    EXPECT_TRUE(list.list("?Lista").rows.empty());
    EXPECT_TRUE(list.state("?Change").disabled);
    EXPECT_TRUE(list.state("?Delete").disabled);
    EXPECT_TRUE(list.state("?Print").disabled);
    EXPECT_FALSE(list.state("?Insert").disabled);
    EXPECT_TRUE(list.toolbarButtonDisabled(kToolbarChange));
    EXPECT_FALSE(list.toolbarButtonDisabled(kToolbarInsert));
}

// A column of ticks shows the tick's icon on the rows whose value is 1 and nothing on the others,
// never the value's text; the other columns keep their text and no icon.
TEST_F(BrowseManagerTest, ATickColumnShowsItsIconWhereTheValueIsOne) {
    // Column 0, the id, becomes a tick column; of ids 1 to 3 only the first has the value 1.
    auto list = open(3, [](BrowseManager& browse) { browse.TickColumn(0, "tilde.svg"); });
    const auto page = list.list("?Lista");
    ASSERT_EQ(page.rows.size(), 3u);
    const std::vector<std::vector<std::string>> icons = {{"tilde.svg", ""}, {"", ""}, {"", ""}};
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        EXPECT_EQ(page.rows[i].icons, icons[i]) << i;
        EXPECT_EQ(page.rows[i].cells[0], "") << i;
        EXPECT_EQ(page.rows[i].cells[1], "Nombre " + std::to_string(i + 1)) << i;
    }
}

}  // namespace
}  // namespace zev
