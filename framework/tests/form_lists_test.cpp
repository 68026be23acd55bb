// A form with several lists on its tabs, each limited to the form's record: a list follows the
// record's key as it is typed (and its reset fields) and shows what is added to it; a list on a
// tab out of view reads nothing until it is shown; the frame toolbar and a list's keys act on
// the list at hand, never on one on a tab out of view; ditto stays at hand on the form's entries.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "framework/browse_manager.h"
#include "framework/tests/view_fixture.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"

#define ZEV_NOTE_FIELDS(F) \
    F(ID, Long, 4)         \
    F(GRUPO, Text, 10)     \
    F(TEXTO, Text, 30)
ZEV_DECLARE_RECORD(NoteRecord, "NOT", ZEV_NOTE_FIELDS, ZEV_NO_MEMOS)

#define ZEV_GROUP_FIELDS(F) \
    F(CODIGO, Text, 10)     \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(GroupRecord, "GRP", ZEV_GROUP_FIELDS, ZEV_NO_MEMOS)

namespace zev {
namespace {

using testing::ItemRecord;
using testing::ManagedTable;

constexpr std::size_t kNotesByGroup = 1;
constexpr std::size_t kGroupNombre = 1;

const TableDefinition& notes() {
    static const TableDefinition table(
        "Notas", "notas.tps", NoteRecord::layout(),
        {
            {"NOT:CLAVEID", {"NOT:ID"}, true, true, "Por Id"},
            {"NOT:CLAVEGRUPO", {"NOT:GRUPO", "NOT:ID"}, true, false, "Por Grupo"},
        });
    return table;
}

enum Control : int {
    kCodigo = 1,
    kNombre,
    kSheet,
    kTabDatos,
    kTabItems,
    kItems,
    kInsertItem,
    kDeleteItem,
    kTabNotas,
    kNotes,
    kInsertNote,
    kDeleteNote,
    kSave,
    kClose,
    kToggleItems
};

enum Procedure : int { kItemForm = 1, kNoteForm };

// A file manager over a real table that counts the records read through it.
class CountingFileManager : public FileManager {
public:
    CountingFileManager(const TableDefinition& table, const std::filesystem::path& folder,
                        const RecordRef& buffer, ErrorManager& errors, std::atomic<int>& reads)
        : FileManager(table, makeLocalTable(table, buffer, folder), buffer, errors),
          reads_(reads) {}
    Level NextQuiet() override {
        ++reads_;
        return FileManager::NextQuiet();
    }
    Level PreviousQuiet() override {
        ++reads_;
        return FileManager::PreviousQuiet();
    }

private:
    std::atomic<int>& reads_;
};

template <class Record>
struct CountedTable {
    CountedTable(const TableDefinition& table, const std::filesystem::path& folder,
                 ErrorManager& errors, std::atomic<int>& reads)
        : manager(table, folder, buffer.ref(), errors, reads) {}

    RecordBuffer<Record> buffer;
    CountingFileManager manager;
};

WindowDescription groupWindow() {
    WindowDescription w;
    w.title = "Ficha de Grupo";
    w.procedure = "FichaGrupo";
    const auto add = [&w](int id, const char* name, ControlKind kind, const char* parent,
                          const char* use = "") {
        ControlDescription c;
        c.id = id;
        c.name = name;
        c.kind = kind;
        c.parent = parent;
        c.use = use;
        if (kind == ControlKind::List) {
            c.at = {4, 20, 200, 60};  // five rows under the titles
            c.columns = {{"Id", 30, true}, {"Texto", 0, false}};
        }
        w.controls.push_back(c);
    };
    add(kNombre, "?GRP:NOMBRE", ControlKind::Entry, "", "GRP:NOMBRE");
    add(kSheet, "?Hoja", ControlKind::Sheet, "");
    add(kTabDatos, "?TabDatos", ControlKind::Tab, "?Hoja");
    add(kCodigo, "?GRP:CODIGO", ControlKind::Entry, "?TabDatos", "GRP:CODIGO");
    add(kTabItems, "?TabItems", ControlKind::Tab, "?Hoja");
    add(kItems, "?Items", ControlKind::List, "?TabItems");
    add(kInsertItem, "?AgregaItem", ControlKind::Button, "?TabItems");
    add(kDeleteItem, "?BorraItem", ControlKind::Button, "?TabItems");
    add(kTabNotas, "?TabNotas", ControlKind::Tab, "?Hoja");
    add(kNotes, "?Notas", ControlKind::List, "?TabNotas");
    add(kInsertNote, "?AgregaNota", ControlKind::Button, "?TabNotas");
    add(kDeleteNote, "?BorraNota", ControlKind::Button, "?TabNotas");
    add(kSave, "?Guardar", ControlKind::Button, "");
    add(kClose, "?Cerrar", ControlKind::Button, "");
    add(kToggleItems, "?VerItems", ControlKind::Button, "");
    return w;
}

// A group's form whose tabs list the group's items and notes, as the program's forms list a
// company's accounts and statements.
class GroupForm : public WindowController {
public:
    GroupForm(ErrorManager& errors, RelationManager& items, RelationManager& notes,
              bool notesLoadOutOfView)
        : WindowController(errors),
          items_(errors),
          notes_(errors),
          itemsTable_(items),
          notesTable_(notes) {
        notes_.activeInvisible = notesLoadOutOfView;
    }

    Level Init() override {
        WindowController::Init();
        Bindings::ofThisThread().bindRecord(group_.ref());
        Open(groupWindow());
        firstField = kCodigo;
        historyKey = kKeyDitto;
        AddDittoTable(group_.ref());
        AddDittoField(kNombre, kGroupNombre);
        AttachToolbar(toolbar_);
        saveControl = kSave;
        AddCancelButton(kClose);
        const BoundField code = *Bindings::ofThisThread().find("GRP:CODIGO");
        const struct {
            BrowseManager& browse;
            RelationManager& table;
            int list;
            std::size_t key;
            const char* text;
            int insert;
            int remove;
            int procedure;
        } lists[] = {
            {items_, itemsTable_, kItems, testing::kItemByGroup, "ITM:NOMBRE", kInsertItem,
             kDeleteItem, kItemForm},
            {notes_, notesTable_, kNotes, kNotesByGroup, "NOT:TEXTO", kInsertNote, kDeleteNote,
             kNoteForm},
        };
        for (const auto& list : lists) {
            list.browse.Init(*this, list.list, list.table);
            list.browse.AddOrder(list.key);
            list.browse.AddRange(code);
            list.browse.AddField(list.table.Me().KeyComponentName(list.key, 2), "@n_6");
            list.browse.AddField(list.text, "@s30");
            list.browse.insertControl = list.insert;
            list.browse.deleteControl = list.remove;
            list.browse.askProcedure = list.procedure;
        }
        items_.AddResetField("GRP:NOMBRE");
        RegisterKeys();
        for (const auto& list : lists) {
            list.browse.ResetFromStart();
            list.browse.RefreshWindow();
        }
        return Level::Done;
    }

    // The items' button hides their list or shows it again, and refreshes the window.
    Level OnAccepted(const Event& event) override {
        if (event.control != kToggleItems) {
            return WindowController::OnAccepted(event);
        }
        window().setHidden(kItems, !window().state(kItems).hidden);
        Reset();
        return kHandled;
    }

    // The update forms, without windows of their own: a new row takes the next number and the
    // group the list primed; a delete removes the row read.
    Response RunChild(int number, Request request) override {
        RelationManager& table = number == kItemForm ? itemsTable_ : notesTable_;
        FileManager& file = table.Me();
        Level level = Level::NotDone;
        if (request == Request::Insert) {
            file.Buffer().write(0, Value::number(number == kItemForm ? 1000 : 2000));
            file.Buffer().write(2, Value::text("Nuevo"));
            level = file.Insert();
        } else if (request == Request::Delete) {
            level = table.Delete(false);
        }
        return level == Level::Done ? Response::Completed : Response::Cancelled;
    }

private:
    RecordBuffer<GroupRecord> group_;
    ToolbarManager toolbar_;
    BrowseManager items_;
    BrowseManager notes_;
    RelationManager& itemsTable_;
    RelationManager& notesTable_;
};

class FormListsTest : public ::testing::Test {
protected:
    void TearDown() override { desktop->uninstall(); }

    // Thirty items in ten groups; notes 1 to 3 in group G3, 4 to 6 in G4.
    HeadlessWindow open() {
        {
            ManagedTable<ItemRecord> seed(testing::items(), folder.path(), errors);
            testing::fillItems(seed, 30);
            ManagedTable<NoteRecord> notesSeed(notes(), folder.path(), errors);
            EXPECT_EQ(notesSeed.manager.Open(), Level::Done);
            for (int id = 1; id <= 6; ++id) {
                notesSeed.buffer.clear();
                notesSeed.buffer->ID = id;
                notesSeed.buffer->GRUPO = id <= 3 ? "G3" : "G4";
                notesSeed.buffer->TEXTO = "Nota " + std::to_string(id);
                EXPECT_EQ(notesSeed.manager.Insert(), Level::Done);
            }
            notesSeed.manager.Close();
        }
        startProcedure("FichaGrupo", 50000, [this] {
            CountedTable<ItemRecord> itemsTable(testing::items(), folder.path(), errors, itemReads);
            CountedTable<NoteRecord> notesTable(notes(), folder.path(), errors, noteReads);
            RelationManager itemsRelation(itemsTable.manager);
            RelationManager notesRelation(notesTable.manager);
            BindingScope scope;
            GroupForm(errors, itemsRelation, notesRelation, notesLoadOutOfView).Execute();
        });
        desktop->settle();
        return desktop->window("Ficha de Grupo");
    }

    static std::vector<std::string> ids(const HeadlessWindow& form, const char* list) {
        std::vector<std::string> shown;
        for (const auto& cell : form.listColumn(list)) {
            shown.push_back(cell.substr(cell.find_first_not_of(' ')));
        }
        return shown;
    }

    zev::testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::atomic<int> itemReads = 0;  // records read from each table by the form's thread
    std::atomic<int> noteReads = 0;
    bool notesLoadOutOfView = false;  // read by the form opened next
};

using Ids = std::vector<std::string>;

TEST_F(FormListsTest, AListLimitedToTheFormsRecordFollowsItsKeyAndShowsWhatIsAddedToIt) {
    auto form = open();
    form.chooseTab("?TabItems");
    EXPECT_TRUE(ids(form, "?Items").empty());  // a new group has nothing yet
    form.set("?GRP:CODIGO", "G3");             // on its own tab
    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));
    form.press("?AgregaItem");  // the new item takes the group typed
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23", "1000"}));
    EXPECT_EQ(form.list("?Items").selected, 4);
    form.chooseTab("?TabNotas");
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"1", "2", "3"}));
    form.press("?AgregaNota");
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"1", "2", "3", "2000"}));

    form.set("?GRP:CODIGO", "G4");
    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"4", "14", "24"}));
    form.chooseTab("?TabNotas");
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"4", "5", "6"}));

    {  // another window adds an item to the group: a change of a reset field shows it
        ManagedTable<ItemRecord> other(testing::items(), folder.path(), errors);
        ASSERT_EQ(other.manager.Open(), Level::Done);
        other.buffer->ID = 34;
        other.buffer->GRUPO = "G4";
        ASSERT_EQ(other.manager.Insert(), Level::Done);
        other.manager.Close();
    }
    form.set("?GRP:CODIGO", "G4");  // the same value again: nothing to show anew
    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"4", "14", "24"}));
    form.set("?GRP:NOMBRE", "Cuarto");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"4", "14", "24", "34"}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Each list reads when it is first shown, by its tab or by the focus brought to it, with the
// form's values of then: a range typed, or changed, while the list was out of view.
TEST_F(FormListsTest, AListOnATabOutOfViewReadsNothingUntilItIsShown) {
    auto form = open();
    form.set("?GRP:CODIGO", "G3");
    form.set("?GRP:NOMBRE", "Tercero");  // a reset field of the items
    EXPECT_EQ(itemReads, 0);
    EXPECT_EQ(noteReads, 0);

    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));
    EXPECT_EQ(form.list("?Items").selected, 1);
    EXPECT_FALSE(form.state("?BorraItem").disabled);  // rows to act on
    EXPECT_GT(itemReads, 0);
    EXPECT_EQ(noteReads, 0);

    form.set("?GRP:CODIGO", "G4");  // brings its own tab into view: the items go out of it
    form.set("?GRP:NOMBRE", "Cuarto");
    const int itemsReadBefore = itemReads;
    form.chooseTab("?TabNotas");
    EXPECT_EQ(itemReads, itemsReadBefore);
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"4", "5", "6"}));
    EXPECT_GT(noteReads, 0);

    form.chooseTab("?TabDatos");
    form.set("?GRP:CODIGO", "G3");
    form.focus("?Items");  // the focus brings the items' tab into view
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// A list the window hides reads nothing; shown again, the window's refresh shows what it missed.
TEST_F(FormListsTest, AListTheWindowHidesReadsWhenTheWindowShowsItAgain) {
    auto form = open();
    form.set("?GRP:CODIGO", "G3");
    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));
    form.press("?VerItems");
    {  // another window adds an item to the group
        ManagedTable<ItemRecord> other(testing::items(), folder.path(), errors);
        ASSERT_EQ(other.manager.Open(), Level::Done);
        other.buffer->ID = 33;
        other.buffer->GRUPO = "G3";
        ASSERT_EQ(other.manager.Insert(), Level::Done);
        other.manager.Close();
    }
    const int itemsReadBefore = itemReads;
    form.set("?GRP:NOMBRE", "Tercero");  // a reset field of the items
    EXPECT_EQ(itemReads, itemsReadBefore);
    form.press("?VerItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23", "33"}));
}

TEST_F(FormListsTest, AListThatLoadsOutOfViewReadsAtOnce) {
    notesLoadOutOfView = true;
    auto form = open();
    form.set("?GRP:CODIGO", "G4");
    EXPECT_EQ(itemReads, 0);
    EXPECT_GT(noteReads, 0);
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"4", "5", "6"}));
}

TEST_F(FormListsTest, TheToolbarAndAListsKeysActOnTheListAtHandAndDittoOnTheEntries) {
    auto form = open();
    form.set("?GRP:CODIGO", "G3");
    const auto selected = [&form](const char* list) { return form.list(list).selected; };
    const auto formsToolbar = [&form] {
        return form.toolbarButtonDisabled(kToolbarInsert) &&
               !form.toolbarButtonDisabled(kToolbarDitto);
    };
    // On an entry the toolbar is the form's: ditto, and nothing for the lists to press.
    form.focus("?GRP:NOMBRE");
    EXPECT_TRUE(formsToolbar());
    EXPECT_TRUE(form.toolbarButtonDisabled(3009));  // one down
    form.pressKey(kKeyDelete);                      // edits the entry's text
    form.chooseTab("?TabItems");                    // the list shows beside the entry
    EXPECT_EQ(form.focused(), "?GRP:NOMBRE");
    EXPECT_TRUE(formsToolbar());
    EXPECT_TRUE(form.toolbarButtonDisabled(3009));
    EXPECT_EQ(selected("?Items"), 1);
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));

    form.focus("?Items");
    EXPECT_FALSE(form.toolbarButtonDisabled(kToolbarInsert));
    EXPECT_TRUE(form.toolbarButtonDisabled(kToolbarDitto));
    desktop->pressToolbarButton(3009);
    EXPECT_EQ(selected("?Items"), 2);
    form.focus("?GRP:NOMBRE");
    EXPECT_TRUE(formsToolbar());

    form.chooseTab("?TabNotas");
    form.focus("?Notas");
    EXPECT_EQ(selected("?Notas"), 1);
    desktop->pressToolbarButton(3009);
    EXPECT_EQ(selected("?Items"), 2);
    EXPECT_EQ(selected("?Notas"), 2);
    form.pressKey(kKeyDelete);  // the notes list's delete, not the items'
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"1", "3"}));
    form.chooseTab("?TabItems");
    EXPECT_EQ(ids(form, "?Items"), (Ids{"3", "13", "23"}));

    form.chooseTab("?TabDatos");  // the focus leaves the page out of view for the code
    EXPECT_EQ(form.focused(), "?GRP:CODIGO");
    // No list on the screen to act on: the toolbar's list buttons cannot be pressed.
    EXPECT_TRUE(formsToolbar());
    EXPECT_TRUE(form.toolbarButtonDisabled(kToolbarDelete));
    EXPECT_THROW(desktop->pressToolbarButton(kToolbarDelete), std::logic_error);
    form.chooseTab("?TabNotas");
    EXPECT_EQ(ids(form, "?Notas"), (Ids{"1", "3"}));

    form.set("?GRP:NOMBRE", "PRIMERO");
    form.press("?Guardar");  // the record completed is the one ditto recalls
    form.set("?GRP:NOMBRE", "SEGUNDO");
    form.focus("?GRP:NOMBRE");
    desktop->pressToolbarButton(kToolbarDitto);
    EXPECT_EQ(form.shown("?GRP:NOMBRE"), "PRIMERO");
    form.set("?GRP:NOMBRE", "TERCERO");
    form.focus("?GRP:NOMBRE");
    form.pressKey(kKeyDitto);
    EXPECT_EQ(form.shown("?GRP:NOMBRE"), "PRIMERO");
    EXPECT_TRUE(desktop->shownMessages().empty());
}

}  // namespace
}  // namespace zev
