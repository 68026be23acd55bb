// A list handing its rows to another part as a queue, and showing them in that part's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "framework/browse_manager.h"
#include "framework/tests/view_fixture.h"
#include "framework/whole_list_scope.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

using testing::fillItems;
using testing::ItemRecord;
using testing::items;
using testing::ManagedTable;

// The window the tests drive: open() finds it by its title, ?Lista shows the id right-aligned
// beside the name, and the three buttons are reached by their names ?Cambiar, ?Exportar and
// ?Salir.
constexpr const char* kListLayout = R"(
window  "Lista de Items"  procedure=ListaItems  at=0,0,220,150
# kind  name or field  text         picture  position
list    ?Lista         -            -        4,4,210,110   columns="Id:30:right|Nombre:170"
button  ?Cambiar       "&Cambiar"   -        4,124,50,14
button  ?Exportar      "E&xportar"  -        60,124,50,14
button  ?Salir         "&Salir"     -        116,124,50,14
)";

// The same list on a tab of its own, behind the tab shown when the window opens.
constexpr const char* kListOnATabLayout = R"(
window  "Lista de Items"  procedure=ListaItems  at=0,0,220,170
# kind  name or field  text         picture  position
sheet   ?Hoja          -            -        4,4,212,130
  tab   ?TabDatos      "Datos"
  tab   ?TabItems      "Items"
    list  ?Lista       -            -        8,20,200,110   columns="Id:30:right|Nombre:170"
button  ?Cambiar       "&Cambiar"   -        4,144,50,14
button  ?Exportar      "E&xportar"  -        60,144,50,14
button  ?Salir         "&Salir"     -        116,144,50,14
)";

// What the export button does with the list, on the list's thread.
using HandOff = std::function<void(BrowseManager&)>;

// A list of items by id, showing the id and the name, whose change form renames the record.
class ItemList : public WindowController {
public:
    // record is the table's buffer that RunChild writes into. handOff is kept by reference, so
    // pressing Exportar runs whatever the fixture's handOff holds at that moment; the test that
    // reassigns it inside a loop with the window still open relies on that.
    ItemList(ErrorManager& errors, RelationManager& items, ItemRecord& record, bool coloured,
             const HandOff& handOff, const char* layout)
        : WindowController(errors),
          browse_(errors),
          items_(items),
          record_(record),
          coloured_(coloured),
          handOff_(handOff),
          layout_(layout) {}

    // The window is opened before the browse is bound to ?Lista, and the order and fields are
    // added before the first read. ResetFromStart followed by RefreshWindow then fills the first
    // page, so the list shows ids 1 to 10 when the window appears.
    Level Init() override {
        WindowController::Init();
        Open(windowFromLayout(layout_));
        browse_.Init(*this, window().control("?Lista"), items_);
        browse_.AddOrder(testing::kItemById);
        browse_.AddField("ITM:ID", "@n_6");
        browse_.AddField("ITM:NOMBRE", "@s30");
        // A coloured list gives each field four colour fields in the queue, which the column test
        // counts.
        if (coloured_) {
            browse_.ColourOddRows();
        }
        // Cambiar is tied to the browse's change action, which reaches RunChild below with
        // Request::Change.
        browse_.changeControl = window().control("?Cambiar");
        browse_.askProcedure = 1;
        AddCancelButton(window().control("?Salir"));
        RegisterKeys();
        browse_.ResetFromStart();
        browse_.RefreshWindow();
        return Level::Done;
    }

    // Exportar hands the browse to the fixture's current handOff and stops there; every other
    // accepted control goes to the base controller.
    Level OnAccepted(const Event& event) override {
        if (event.control == window().control("?Exportar")) {
            handOff_(browse_);
            return kHandled;
        }
        return WindowController::OnAccepted(event);
    }

    // Only a change is carried out: the name in the shared record buffer is set to Cambiado and
    // written back, and the change counts as completed only when Update returns Done.
    Response RunChild(int /*number*/, Request request) override {
        if (request != Request::Change) {
            return Response::Cancelled;
        }
        record_.NOMBRE = "Cambiado";
        return items_.Update(false) == Level::Done ? Response::Completed : Response::Cancelled;
    }

private:
    BrowseManager browse_;
    RelationManager& items_;
    ItemRecord& record_;
    bool coloured_;
    const HandOff& handOff_;
    const char* layout_;
};

class BrowseQueueTest : public ::testing::Test {
protected:
    void TearDown() override { desktop->uninstall(); }

    // Seeds count items, starts the window's procedure on its own thread, waits for the desktop to
    // settle and returns the window by its title.
    HeadlessWindow open(int count, bool coloured, const char* layout = kListLayout) {
        {
            // The seeding table lives in its own block so it is closed before the procedure opens
            // the same file.
            ManagedTable<ItemRecord> seed(items(), folder.path(), errors);
            fillItems(seed, count);
        }
        // The table, relation and binding scope the controller uses all live on the procedure's
        // thread for as long as Execute runs.
        startProcedure("ListaItems", 50000, [this, coloured, layout] {
            ManagedTable<ItemRecord> table(items(), folder.path(), errors);
            RelationManager relation(table.manager);
            BindingScope scope;
            ItemList(errors, relation, *table.buffer, coloured, handOff, layout).Execute();
        });
        desktop->settle();
        return desktop->window("Lista de Items");
    }

    // The ids the list shows, as numbers.
    static std::vector<int> shownIds(const HeadlessWindow& list) {
        std::vector<int> ids;
        // With no column given, listColumn yields the first column, the ids as shown, and stoi
        // reads past their leading spaces.
        for (const auto& text : list.listColumn("?Lista")) {
            ids.push_back(std::stoi(text));
        }
        return ids;
    }
    static std::vector<int> idsFrom(int first, int last) {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
        return ids;
    }
    // The selected row's cell in `column`.
    static std::string selectedCell(const HeadlessWindow& list, std::size_t column) {
        const ListPage page = list.list("?Lista");
        // selected counts rows from 1, so a selection of 1 is rows[0].
        return page.rows.at(static_cast<std::size_t>(page.selected - 1)).cells.at(column);
    }

    zev::testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    HandOff handOff;
    // Installed when the fixture is built and uninstalled in TearDown.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

// The first field of every row of a queue, as numbers.
std::vector<int> firstFields(Queue& queue) {
    // Field 0 is the id, so this gives the ids in queue order.
    std::vector<int> values;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        values.push_back(static_cast<int>(queue.row(i).read(0).asNumber()));
    }
    return values;
}

// PageDown moves to the second page, ids 11 to 20, and choosing row 4 selects id 14. Outside
// WholeListScope the queue holds just that page; inside it, the queue holds all 250 and Selected
// gives 14, the record's place in the whole list. The file is not marked as loaded once the scope
// ends.
TEST_F(BrowseQueueTest, TheQueueHoldsThePageShownOrEveryRecordWhileTheListHoldsThemAll) {
    std::vector<int> page;
    std::vector<int> whole;
    int selectedWhileWhole = 0;
    bool fileLoadedAfter = true;
    handOff = [&](BrowseManager& browse) {
        page = firstFields(browse.ListQueue());
        {
            const WholeListScope scope(browse);
            whole = firstFields(browse.ListQueue());
            selectedWhileWhole = browse.Selected();
        }
        fileLoadedAfter = browse.fileLoaded;
    };
    auto list = open(250, false);
    list.focus("?Lista");
    list.pressKey(kKeyPageDown);
    list.choose("?Lista", 4);
    ASSERT_EQ(shownIds(list), idsFrom(11, 20));

    list.press("?Exportar");
    EXPECT_EQ(page, idsFrom(11, 20));
    EXPECT_EQ(whole, idsFrom(1, 250));
    EXPECT_EQ(selectedWhileWhole, 14);  // the same record
    EXPECT_FALSE(fileLoadedAfter);

    // Every record stays in the list until it reads again: scrolling only moves the selection.
    EXPECT_EQ(shownIds(list), idsFrom(1, 250));
    list.focus("?Lista");
    list.pressKey(kKeyEnd);
    EXPECT_EQ(shownIds(list), idsFrom(1, 250));
    // The id's @n_6 picture right-aligns 250 in six characters, and End only moved the selection
    // to the last of the rows already held.
    EXPECT_EQ(selectedCell(list, 0), "   250");
}

// A list out of view has read nothing yet; handing its rows on reads them all there and then.
TEST_F(BrowseQueueTest, AListOutOfViewHoldingEveryRowReadsThemAtOnce) {
    std::vector<int> page;
    std::vector<int> whole;
    handOff = [&](BrowseManager& browse) {
        page = firstFields(browse.ListQueue());
        const WholeListScope scope(browse);
        whole = firstFields(browse.ListQueue());
    };
    // The list sits on the tab that is not shown at open, so its page queue is empty until
    // WholeListScope reads all 30.
    auto list = open(30, false, kListOnATabLayout);
    list.press("?Exportar");
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(whole, idsFrom(1, 30));
    list.chooseTab("?TabItems");  // the rows stay until the list reads again
    EXPECT_EQ(shownIds(list), idsFrom(1, 30));
}

// In a coloured list each field is followed by its NormalFG, NormalBG, SelectedFG and SelectedBG
// fields, so the name moves from field 2 to field 6, which shownFields lists as 1-based positions.
// ListPlace ends every row with the row's place, 2 for the second row.
TEST_F(BrowseQueueTest, EachColumnIsOneFieldOrFiveInAColouredList) {
    constexpr std::int32_t kLightBlue = 197 + 233 * 256 + 252 * 65536;
    struct Case {
        bool coloured;
        std::vector<std::string> labels;
        const char* shownFields;
        // The second row's fields: the id, then each colour in a coloured list, and so on.
        std::vector<std::string> secondRow;
    };
    const Case cases[] = {
        {false, {"ITM:ID", "ITM:NOMBRE", "ListPlace"}, "1,2,", {"2", "Nombre 2", "2"}},
        {true,
         {"ITM:ID", "ITM:ID_NormalFG", "ITM:ID_NormalBG", "ITM:ID_SelectedFG", "ITM:ID_SelectedBG",
          "ITM:NOMBRE", "ITM:NOMBRE_NormalFG", "ITM:NOMBRE_NormalBG", "ITM:NOMBRE_SelectedFG",
          "ITM:NOMBRE_SelectedBG", "ListPlace"},
         "1,6,",
         {"2", "-1", "-1", "-1", "-1", "Nombre 2", "-1", "-1", "-1", "-1", "2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        std::vector<std::pair<FieldType, std::uint32_t>> shapes;
        std::string shownFields;
        std::vector<std::string> secondRow;
        std::vector<std::int32_t> backgrounds;  // each row's first column's
        handOff = [&](BrowseManager& browse) {
            Queue& queue = browse.ListQueue();
            shownFields = browse.QueueLayout().shownFields();
            for (const auto& field : queue.layout().fields()) {
                labels.emplace_back(field.name);
                shapes.emplace_back(field.type, field.width);
            }
            for (std::size_t i = 0; i < queue.layout().fields().size(); ++i) {
                secondRow.push_back(queue.row(1).read(i).asText());
            }
            // Field 2 is ITM:ID_NormalBG, filled only on odd rows: of three rows, rows 1 and 3 get
            // kLightBlue and row 2 keeps -1.
            for (std::size_t i = 0; c.coloured && i < queue.size(); ++i) {
                backgrounds.push_back(static_cast<std::int32_t>(queue.row(i).read(2).asNumber()));
            }
        };
        auto list = open(3, c.coloured);
        list.press("?Exportar");
        EXPECT_EQ(labels, c.labels) << c.coloured;
        EXPECT_EQ(shownFields, c.shownFields) << c.coloured;
        EXPECT_EQ(secondRow, c.secondRow) << c.coloured;
        ASSERT_EQ(shapes.size(), c.labels.size());
        const std::size_t name = c.coloured ? 5 : 1;
        EXPECT_EQ(shapes[0], (std::pair{FieldType::Long, 4u}));
        EXPECT_EQ(shapes[name], (std::pair{FieldType::Text, 30u}));
        EXPECT_EQ(shapes.back(), (std::pair{FieldType::Long, 4u}));
        if (c.coloured) {
            EXPECT_EQ(backgrounds, (std::vector<std::int32_t>{kLightBlue, -1, kLightBlue}));
            EXPECT_EQ(shapes[2], (std::pair{FieldType::Long, 4u}));
        }
        // Each case closes the window, waits for its procedure to end and deletes the table file,
        // so the next case seeds a fresh one.
        list.close();
        ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        std::filesystem::remove(folder.path() / "items.tps");
    }
}

// The whole queue is sorted by name, descending, and handed back with TakeQueueOrder. As strings,
// Nombre 9 comes first and Nombre 3 lands eighth, after Nombre 4 and Nombre 30, so the chosen
// record stays selected at row 8 and Down reaches Nombre 29.
TEST_F(BrowseQueueTest, TheListShowsTheQueuesSortedOrderUntilItReadsAgain) {
    Level taken = Level::ProgramError;
    handOff = [&](BrowseManager& browse) {
        const WholeListScope scope(browse);
        Queue& queue = browse.ListQueue();
        const auto byName = SortOrder::parse("-ITM:NOMBRE", queue.layout());
        if (!byName) {
            return;
        }
        queue.sort(*byName);
        taken = browse.TakeQueueOrder();
    };
    auto list = open(30, true);
    list.choose("?Lista", 3);
    list.press("?Exportar");
    EXPECT_EQ(taken, Level::Done);

    std::vector<std::string> byNameDescending;
    for (int id = 1; id <= 30; ++id) {
        byNameDescending.push_back("Nombre " + std::to_string(id));
    }
    // std::greater compares the strings character by character, the same order the queue's
    // descending sort gives.
    std::sort(byNameDescending.begin(), byNameDescending.end(), std::greater<>());
    EXPECT_EQ(list.listColumn("?Lista", 1), byNameDescending);
    EXPECT_EQ(selectedCell(list, 1), "Nombre 3");  // the same record stays selected
    EXPECT_EQ(list.list("?Lista").selected, 8);
    const auto rows = list.list("?Lista").rows;
    EXPECT_EQ(rows[0].background, kOddRowBackground);  // the odd rows as before
    EXPECT_EQ(rows[1].background, std::nullopt);

    list.focus("?Lista");
    list.pressKey(kKeyDown);  // the order stays while the selection moves
    EXPECT_EQ(selectedCell(list, 1), "Nombre 29");
    list.pressKey(kKeyUp);
    EXPECT_EQ(list.listColumn("?Lista", 1), byNameDescending);

    list.press("?Cambiar");  // the list reads again: the view's own order, a page around it
    EXPECT_EQ(shownIds(list), idsFrom(1, 10));
    EXPECT_EQ(selectedCell(list, 1), "Cambiado");
    EXPECT_EQ(selectedCell(list, 0), "     3");
}

// Without WholeListScope the queue holds only the first page, ids 1 to 10, so sorting by -ITM:ID
// reverses just those. PageDown then stops on the tenth row, id 1, instead of reading further
// records.
TEST_F(BrowseQueueTest, APageInAnotherOrderScrollsOnlyWithinItselfUntilTheListReadsAgain) {
    handOff = [](BrowseManager& browse) {
        Queue& queue = browse.ListQueue();
        if (const auto byId = SortOrder::parse("-ITM:ID", queue.layout())) {
            queue.sort(*byId);
            browse.TakeQueueOrder();
        }
    };
    auto list = open(30, false);
    list.press("?Exportar");
    EXPECT_EQ(shownIds(list), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    list.focus("?Lista");
    list.pressKey(kKeyPageDown);  // no record past the page is read next to these
    EXPECT_EQ(shownIds(list), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(list.list("?Lista").selected, 10);
    list.press("?Cambiar");
    EXPECT_EQ(shownIds(list), idsFrom(1, 10));
}

TEST_F(BrowseQueueTest, AQueueThatNoLongerHoldsTheListsRowsLeavesTheListAsItWas) {
    // Each spoiler breaks the match between the queue and the rows the list holds before the sort.
    // TakeQueueOrder must then return NotDone and leave the page of ids 1 to 10 and the selection
    // on row 2 as they were.
    const std::vector<std::pair<const char*, std::function<void(Queue&)>>> spoilers = {
        {"a row taken out", [](Queue& queue) { queue.remove(0); }},
        {"a row twice", [](Queue& queue) { queue.put(1, queue.rowBytes(0)); }},
        {"a value changed", [](Queue& queue) { queue.row(0).write(1, Value::text("Otro")); }},
    };
    auto list = open(12, false);
    list.choose("?Lista", 2);
    // The window stays open across the three cases; reassigning handOff works because the
    // controller holds it by reference.
    for (const auto& [name, spoiler] : spoilers) {
        const auto& spoil = spoiler;  // a lambda cannot capture a structured binding
        Level taken = Level::Done;
        handOff = [&](BrowseManager& browse) {
            Queue& queue = browse.ListQueue();
            const auto byId = SortOrder::parse("-ITM:ID", queue.layout());
            if (!byId) {
                return;
            }
            spoil(queue);
            queue.sort(*byId);
            taken = browse.TakeQueueOrder();
        };
        list.press("?Exportar");
        EXPECT_EQ(taken, Level::NotDone) << name;
        EXPECT_EQ(shownIds(list), idsFrom(1, 10)) << name;
        EXPECT_EQ(list.list("?Lista").selected, 2) << name;
    }
}

}  // namespace
}  // namespace zev
