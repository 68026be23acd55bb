/*
 * Exercises the window controller end to end. SetUp seeds a Series table with rows 1 UNO and 2
 * DOS. Each test then runs a SerieForm, alone or from a SeriesList browse, on a procedure thread
 * of its own. From the test thread it works the form's window through the headless desktop and
 * checks the rows, notes and message boxes that result. The procedure stores its Response under
 * mutex_, and finished waits for every procedure to end before reading it, so tests call finished
 * before checking a table the form has just written.
 */
#include "framework/window_controller.h"

#include <gtest/gtest.h>

#include <list>
#include <mutex>

#include "framework/browse_manager.h"
#include "framework/tests/table_fixture.h"
#include "framework/tests/table_holder.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

using testing::ManagedTable;

// Field order matters: ID is field 0 and NOMBRE field 1, which is what kNombre and the link in run
// rely on.
#define ZEV_SERIE_FIELDS(F) \
    F(ID, Long, 4)          \
    F(NOMBRE, Text, 30)     \
    F(CIUDAD, Text, 20)
ZEV_DECLARE_RECORD(SerieRecord, "SER", ZEV_SERIE_FIELDS, ZEV_NO_MEMOS)
constexpr std::size_t kNombre = 1;

const TableDefinition& series() {
    // The name key refuses duplicates, which AFailedSaveKeepsTheFormOpenAtTheFirstField uses to
    // force a failed save; rows() reads in key 0 order, so by ID.
    static const TableDefinition table(
        "Series", "series.tps", SerieRecord::layout(),
        {
            {"SER:CLAVEID", {"SER:ID"}, true, true, "Por Id", 1},
            {"SER:CLAVENOMBRE", {"SER:NOMBRE"}, true, false, "Por Nombre"},
        });
    return table;
}

// Notes hang from a series by its number, which they follow when it changes.
#define ZEV_NOTA_FIELDS(F) \
    F(SERIE, Long, 4)      \
    F(TEXTO, Text, 30)
ZEV_DECLARE_RECORD(NotaRecord, "NOT", ZEV_NOTA_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& notas() {
    // A single key on NOT:SERIE; the flags differ from the series keys, so several notes may share
    // one series number.
    static const TableDefinition table(
        "Notas", "notas.tps", NotaRecord::layout(),
        {{"NOT:CLAVESERIE", {"NOT:SERIE"}, false, false, "Por Serie"}});
    return table;
}

// Ids start at 1 and follow the order in which serieWindow adds its controls: the three entries
// first, then OK, Cancel and Save.
enum Control : int { kId = 1, kNombreEntry, kCiudadEntry, kOk, kCancel, kSave };

// Tests find this window both by its title and by its procedure name; either has to match.
WindowDescription serieWindow() {
    WindowDescription w;
    w.title = "Ficha de Serie";
    w.procedure = "FichaSerie";
    auto entry = [](int id, std::string name, std::string use, std::string picture) {
        ControlDescription c;
        c.id = id;
        c.name = std::move(name);
        c.use = std::move(use);
        c.picture = std::move(picture);
        return c;
    };
    w.controls = {entry(kId, "?SER:ID", "SER:ID", "@n_6"),
                  entry(kNombreEntry, "?SER:NOMBRE", "SER:NOMBRE", "@s30"),
                  entry(kCiudadEntry, "?SER:CIUDAD", "SER:CIUDAD", "@s20")};
    // ID is read-only, so only NOMBRE and CIUDAD can be typed.
    w.controls[0].readOnly = true;
    w.at = {0, 0, 200, 60};
    // Only NOMBRE gets a place, so ViewClosesWithoutWritingOrAsking can check what the resizer
    // does with it.
    w.controls[1].at = {10, 10, 100, 12};
    for (auto [id, name] : {std::pair{kOk, "?OK"}, {kCancel, "?Cancel"}, {kSave, "?Save"}}) {
        ControlDescription button;
        button.id = id;
        button.name = name;
        button.kind = ControlKind::Button;
        w.controls.push_back(button);
    }
    return w;
}

// A small form over Series written the way the program's forms are.
class SerieForm : public WindowController {
public:
    SerieForm(ErrorManager& errors, RelationManager& series, const RecordRef& buffer)
        : WindowController(errors), series_(series), buffer_(buffer) {}

    // The steps before Open set up bindings, ditto history and buttons. The steps after Open need
    // window(): the resizer, the toolbar target and the keys.
    Level Init() override {
        WindowController::Init();
        errors.EnterProcedure("FichaSerie");
        // Binds this form's buffer to the running thread, which lets two forms on two threads keep
        // their own records (TwoWindowsOfTheSameForm...).
        Bindings::ofThisThread().bindRecord(buffer_);
        // Tests expect focus on NOMBRE when the form opens and again after a refused or failed
        // save.
        firstField = kNombreEntry;
        historyKey = kKeyDitto;
        AddDittoTable(buffer_);
        AddDittoField(kNombreEntry, kNombre);
        if (withToolbar) {
            AttachToolbar(toolbar_);
        }
        AddCancelButton(kCancel);
        series_.Open();
        primary = &series_;
        // View skips all of this, so it has no OK or Save control and no PrepareUpdate; Cancel
        // then closes without asking, as ViewClosesWithoutWritingOrAsking expects.
        if (request != Request::View) {
            changeAction = 2;
            cancelAction = kCancelAsks;
            okControl = kOk;
            saveControl = kSave;
            // Any result but Done ends the controller before Open, so no window appears. For a
            // delete the tests expect exactly that: one confirmation and never a form.
            if (PrepareUpdate() != Level::Done) {
                return kEndLoop;
            }
        }
        Open(serieWindow());
        resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
        AttachResizer(resizer_);
        if (withToolbar) {
            toolbar_.SetTarget(window(), 0);
        }
        RegisterKeys();
        return Level::Done;
    }
    // Unless dead is set, undoes Init's Open and EnterProcedure before the base class releases.
    Level Release() override {
        if (!dead) {
            series_.Close();
            errors.LeaveProcedure("FichaSerie");
        }
        return WindowController::Release();
    }

    // Public so that SeriesList::RunChild can turn the frame toolbar off before Execute.
    bool withToolbar = true;

private:
    // Owned by the caller and opened and closed by Init and Release, so it has to outlive the
    // form.
    RelationManager& series_;
    RecordRef buffer_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
};

enum ListControl : int { kSeriesList = 1, kAddSerie, kChangeSerie, kCloseList };

WindowDescription seriesListWindow() {
    WindowDescription w;
    w.title = "Lista de Series";
    w.procedure = "ListaSeries";
    ControlDescription list;
    list.id = kSeriesList;
    list.name = "?Series";
    list.kind = ControlKind::List;
    list.at = {4, 4, 200, 110};
    list.columns = {{"Id", 30, true}, {"Nombre", 0, false}};
    w.controls.push_back(list);
    for (auto [id, name] :
         {std::pair{kAddSerie, "?Agregar"}, {kChangeSerie, "?Cambiar"}, {kCloseList, "?Cerrar"}}) {
        ControlDescription button;
        button.id = id;
        button.name = name;
        button.kind = ControlKind::Button;
        w.controls.push_back(button);
    }
    return w;
}

// The series of every city but Salto, whose buttons run the series form on the list's thread.
class SeriesList : public WindowController {
public:
    SeriesList(ErrorManager& errors, RelationManager& series, const RecordRef& buffer,
               bool formToolbar)
        : WindowController(errors),
          browse_(errors),
          series_(series),
          buffer_(buffer),
          formToolbar_(formToolbar) {}

    // The window is opened before browse_.Init because the browse attaches to its list control.
    Level Init() override {
        WindowController::Init();
        Open(seriesListWindow());
        browse_.Init(*this, kSeriesList, series_);
        // Orders the list by key 0, the ID key, so a new record lands in the last row.
        browse_.AddOrder(0);
        // Leaves SALTO out, so setting CIUDAD to SALTO takes a record out of the list;
        // ARecordSaved... uses this for changes that Cancel gives up.
        browse_.SetFilter("SER:CIUDAD <> 'SALTO'");
        browse_.AddField("SER:ID", "@n_6");
        browse_.AddField("SER:NOMBRE", "@s30");
        browse_.insertControl = kAddSerie;
        browse_.changeControl = kChangeSerie;
        browse_.askProcedure = 1;
        AddCancelButton(kCloseList);
        RegisterKeys();
        // Fills the list from the first record and draws it before the controller's loop starts.
        browse_.ResetFromStart();
        browse_.RefreshWindow();
        return Level::Done;
    }

    // Builds a fresh form for each Agregar or Cambiar, sharing this list's relation and buffer.
    // Execute runs on the list's own thread and returns only when the form closes, so the list
    // reads back what the form saved.
    Response RunChild(int /*number*/, Request childRequest) override {
        SerieForm form(errors, series_, buffer_);
        form.request = childRequest;
        form.withToolbar = formToolbar_;
        return form.Execute();
    }

private:
    BrowseManager browse_;
    RelationManager& series_;
    RecordRef buffer_;
    bool formToolbar_;
};

// Also holds notes as (SERIE, TEXTO); the defaulted == lets EXPECT_EQ compare whole vectors.
struct Row {
    std::int32_t id;
    std::string nombre;
    bool operator==(const Row&) const = default;
};

class WindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A program end becomes a ProgramEnded exception carrying the message; the old handler is
        // restored in TearDown.
        previousEnd_ = setProgramEndHandler(
            [](std::string_view message) { throw testing::ProgramEnded{std::string(message)}; });
        // Every test starts from these two rows.
        seed({{1, "UNO"}, {2, "DOS"}});
    }
    void TearDown() override {
        desktop->uninstall();
        setProgramEndHandler(previousEnd_);
    }

    // The buffer is cleared before each row, so CIUDAD is left blank. An ASSERT failing here
    // returns only from this helper.
    void seed(const std::vector<Row>& rows) {
        ManagedTable<SerieRecord> t(series(), folder.path(), errors);
        ASSERT_EQ(t.manager.Open(), Level::Done);
        for (const auto& row : rows) {
            t.buffer.clear();
            t.buffer->ID = row.id;
            t.buffer->NOMBRE = row.nombre;
            ASSERT_EQ(t.manager.Insert(), Level::Done);
        }
        t.manager.Close();
    }

    // Opens the table anew on each call, so it shows what is committed, read in ID order until
    // NextQuiet stops.
    std::vector<Row> rows() {
        ManagedTable<SerieRecord> t(series(), folder.path(), errors);
        std::vector<Row> found;
        t.manager.Open();
        t.manager.Driver().setToStart(0);
        while (t.manager.NextQuiet() == Level::Done) {
            found.push_back({t.buffer->ID, t.buffer->NOMBRE.str()});
        }
        t.manager.Close();
        return found;
    }

    // Runs the form on a procedure thread of its own, as the program does: the record with
    // `id` is loaded first for a change, delete or view; an insert numbers a new record first
    // when `numbered`.
    void run(Request request, std::int32_t id = 0, bool numbered = false) {
        // The table, buffer and relation all live inside the thread, and everything the lambda
        // needs is captured by value except this.
        ASSERT_TRUE(startProcedure("FichaSerie", 25000, [this, request, id, numbered] {
            ManagedTable<SerieRecord> t(series(), folder.path(), errors);
            ManagedTable<NotaRecord> n(notas(), folder.path(), errors);
            RelationManager notes(n.manager);
            // When notesHangFromSeries is set, notes are linked to series with Cascade on the
            // first rule; the link pairs the first field of each record, SER:ID with NOT:SERIE.
            RelationManager relation(t.manager, true, [this, &notes](RelationManager& r) {
                if (notesHangFromSeries) {
                    r.AddRelation(notes, RelationRule::Cascade, RelationRule::None, 0);
                    r.AddLinkField(0, 0);
                }
            });
            t.manager.Open();
            if (id != 0) {
                t.buffer->ID = id;
                t.manager.Fetch(0);
            } else if (numbered) {
                // The placeholder this writes is already a row before the form shows
                // (AnAbandonedNumberedInsert sees 3 rows).
                t.manager.PrepareRecord();
                t.manager.AssignAutoNumber();
            }
            SerieForm form(errors, relation, t.buffer.ref());
            form.request = request;
            const Response outcome = form.Execute();
            t.manager.Close();
            // response_ is read from the test thread by finished, so it is written under the lock.
            std::lock_guard lock(mutex_);
            response_ = outcome;
        }));
        // Returns once the desktop has settled, so the form window can be looked up at once.
        desktop->settle();
    }

    // Opens the series list on a thread of its own; its form has the frame toolbar or not.
    HeadlessWindow runList(bool formToolbar) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(startProcedure("ListaSeries", 50000, [this, formToolbar] {
            ManagedTable<SerieRecord> t(series(), folder.path(), errors);
            RelationManager relation(t.manager);
            BindingScope scope;
            SeriesList(errors, relation, t.buffer.ref(), formToolbar).Execute();
        }));
        desktop->settle();
        return desktop->window("Lista de Series");
    }

    Response finished() {
        // Waits until no procedure is running, then returns the last Response stored; on a timeout
        // the value may be from an earlier run.
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        std::lock_guard lock(mutex_);
        return response_;
    }

    std::vector<std::string> titlesShown() const {
        std::vector<std::string> titles;
        for (const auto& m : desktop->shownMessages()) {
            titles.push_back(m.title);
        }
        return titles;
    }

    void seedNotes(const std::vector<Row>& rows) {
        ManagedTable<NotaRecord> t(notas(), folder.path(), errors);
        ASSERT_EQ(t.manager.Open(), Level::Done);
        for (const auto& row : rows) {
            t.buffer->SERIE = row.id;
            t.buffer->TEXTO = row.nombre;
            ASSERT_EQ(t.manager.Insert(), Level::Done);
        }
        t.manager.Close();
    }

    // The notes as (series, text), in the order they were added.
    std::vector<Row> notes() {
        ManagedTable<NotaRecord> t(notas(), folder.path(), errors);
        std::vector<Row> found;
        t.manager.Open();
        t.manager.Driver().setToStart(kRecordOrder);
        while (t.manager.NextQuiet() == Level::Done) {
            found.push_back({t.buffer->SERIE, t.buffer->TEXTO.str()});
        }
        t.manager.Close();
        return found;
    }

    zev::testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    // Read inside run's relation callback, so it has to be set before run.
    bool notesHangFromSeries = false;  // read by the forms run from now on
    // Installed as the fixture is built and uninstalled in TearDown.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::mutex mutex_;
    Response response_ = Response::None;

private:
    ProgramEndHandler previousEnd_;
};

TEST_F(WindowControllerTest, InsertSavesTheTypedRecordAndCloses) {
    run(Request::Insert);
    auto form = desktop->window("Ficha de Serie");
    EXPECT_EQ(form.focused(), "?SER:NOMBRE");
    form.set("?SER:NOMBRE", "TRES");
    form.press("?OK");
    EXPECT_EQ(finished(), Response::Completed);
    // The new record comes out numbered 3, after the seeded 1 and 2.
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}, {3, "TRES"}}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

TEST_F(WindowControllerTest, ChangeWritesOnlyAChangedRecord) {
    run(Request::Change, 2);
    auto form = desktop->window("FichaSerie");
    EXPECT_EQ(form.shown("?SER:NOMBRE"), "DOS");
    form.set("?SER:NOMBRE", "DOS BIS");
    form.press("?OK");
    EXPECT_EQ(finished(), Response::Completed);
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS BIS"}}));

    run(Request::Change, 1);  // OK on an unchanged record writes nothing
    desktop->window("FichaSerie").press("?OK");
    finished();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS BIS"}}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// No is answered first and leaves row 1; Yes then deletes it. Each pass asks exactly once and the
// form never opens.
TEST_F(WindowControllerTest, DeleteConfirmsOnceAndNeverShowsTheForm) {
    for (const unsigned answer : {unsigned{kButtonNo}, unsigned{kButtonYes}}) {
        desktop->answerNext(answer);
        run(Request::Delete, 1);
        EXPECT_EQ(finished(), answer == kButtonYes ? Response::Completed : Response::Cancelled);
        EXPECT_FALSE(desktop->isOpen("FichaSerie"));
    }
    EXPECT_EQ(titlesShown(), (std::vector<std::string>{"Confirmar Borrado", "Confirmar Borrado"}));
    EXPECT_EQ(rows(), (std::vector<Row>{{2, "DOS"}}));
}

TEST_F(WindowControllerTest, ViewClosesWithoutWritingOrAsking) {
    run(Request::View, 1);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "OTRO");
    form.resize(400, 60);  // the form's resizer widens its entries
    // Width doubles (200 to 400) and height stays 60, so x goes 10 to 20 and width 100 to 200,
    // while y and height keep 10 and 12.
    EXPECT_EQ(form.state("?SER:NOMBRE").at, (Rect{20, 10, 200, 12}));
    form.press("?Cancel");
    EXPECT_EQ(finished(), Response::Cancelled);
    EXPECT_TRUE(desktop->shownMessages().empty());
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}}));
}

TEST_F(WindowControllerTest, CancellingAskOnlyWhenTheRecordChangedAndNoKeepsEveryValue) {
    run(Request::Change, 1);
    desktop->window("FichaSerie").press("?Cancel");
    EXPECT_EQ(finished(), Response::Cancelled);
    EXPECT_TRUE(desktop->shownMessages().empty());

    run(Request::Change, 1);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "CAMBIADO");
    form.set("?SER:CIUDAD", "SALTO");
    // No to the warning keeps the form open as typed; Yes on the close box then drops the changes.
    desktop->answerNext(kButtonNo);
    form.press("?Cancel");
    EXPECT_EQ(titlesShown(), std::vector<std::string>{"Cambios no seran Realizados!"});
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(form.shown("?SER:NOMBRE"), "CAMBIADO");
    EXPECT_EQ(form.shown("?SER:CIUDAD"), "SALTO");
    EXPECT_EQ(form.focused(), "?SER:NOMBRE");
    desktop->answerNext(kButtonYes);
    form.close();
    EXPECT_EQ(finished(), Response::Cancelled);
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}}));
}

TEST_F(WindowControllerTest, AfterSaveAndStayCancelAsksOnlyAboutLaterChanges) {
    run(Request::Insert, 0, true);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "TRES");
    form.press("?Save");
    // Save writes row 3 at once and leaves the form open; the later Cancel does not undo it.
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}, {3, "TRES"}}));
    form.press("?Cancel");  // nothing changed since the save: no question
    EXPECT_TRUE(desktop->shownMessages().empty());
    finished();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}, {3, "TRES"}}));
}

TEST_F(WindowControllerTest, EverySaveAfterTheFirstChangesTheRecordItAdded) {
    std::vector<Row> expected = {{1, "UNO"}, {2, "DOS"}};
    for (const bool numbered : {false, true}) {
        run(Request::Insert, 0, numbered);
        auto form = desktop->window("FichaSerie");
        form.set("?SER:NOMBRE", "NUEVO");
        form.press("?Save");
        form.set("?SER:NOMBRE", "NUEVO BIS");
        form.press("?Save");
        ASSERT_TRUE(form.isOpen());
        // The same record is changed by the second save: the first pass expects ID 3 (size 2 + 1),
        // the second ID 4.
        expected.push_back({static_cast<std::int32_t>(expected.size() + 1), "NUEVO BIS"});
        EXPECT_EQ(rows(), expected) << "numbered " << numbered;
        form.set("?SER:NOMBRE", numbered ? "NUMERADO" : "SIN NUMERAR");
        form.press("?OK");
        EXPECT_EQ(finished(), Response::Completed);
        expected.back().nombre = numbered ? "NUMERADO" : "SIN NUMERAR";
        EXPECT_EQ(rows(), expected) << "numbered " << numbered;
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// The record added by the first save is the one whose links a later save carries down, never
// a number it had before it was saved.
TEST_F(WindowControllerTest, ASaveAfterTheFirstLeavesNotesOfNoSeriesAlone) {
    notesHangFromSeries = true;
    // The note of series 0 matches the new record's ID before it is numbered. A later save that
    // carried links down from 0 would rewrite it.
    seedNotes({{0, "SIN SERIE"}, {1, "DE UNO"}});
    run(Request::Insert);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "TRES");
    form.press("?Save");
    form.set("?SER:NOMBRE", "TRES BIS");
    form.press("?Save");
    form.press("?OK");
    EXPECT_EQ(finished(), Response::Completed);
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}, {3, "TRES BIS"}}));
    EXPECT_EQ(notes(), (std::vector<Row>{{0, "SIN SERIE"}, {1, "DE UNO"}}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Another station, a process of its own, reads the table while the change commits.
TEST_F(WindowControllerTest, ASaveRefusedWhileAnotherStationReadsKeepsTheFormAsTyped) {
    run(Request::Change, 2);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "DOS BIS");
    form.set("?SER:CIUDAD", "SALTO");
    {
        // The reader holds the file only until the closing brace, so the first OK is refused and
        // the second goes through.
        testing::TableHolder reader("read", folder.path() / "series.tps");
        ASSERT_EQ(reader.code(), 0);
        desktop->answerNext(kButtonOk);
        form.press("?OK");
    }
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(titlesShown(), std::vector<std::string>{"Registro no fue Actualizado"});
    EXPECT_EQ(form.shown("?SER:NOMBRE"), "DOS BIS");
    EXPECT_EQ(form.shown("?SER:CIUDAD"), "SALTO");
    EXPECT_EQ(form.focused(), "?SER:NOMBRE");
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}}));
    form.press("?OK");
    EXPECT_EQ(finished(), Response::Completed);
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS BIS"}}));
}

// However the form ends after a save that kept it open (OK or its close box on the record as
// saved, or Cancel giving up later changes that would take the record out of the list), the
// record is saved for the list that ran the form: the list shows it as saved, selected.
TEST_F(WindowControllerTest, ARecordSavedWhileTheFormStayedOpenIsShownByTheListThatRanIt) {
    enum class Ending { Ok, CloseBox, CancelLaterChanges };
    std::vector<std::string> names = {"UNO", "DOS"};
    int step = 0;
    // Twelve runs in all: add or change, with or without toolbar, times three endings; step makes
    // each saved name distinct.
    for (const bool adding : {true, false}) {
        for (const bool toolbar : {false, true}) {
            for (const Ending ending : {Ending::Ok, Ending::CloseBox, Ending::CancelLaterChanges}) {
                const std::string name = "GUARDADO " + std::to_string(++step);
                auto list = runList(toolbar);
                if (!adding) {
                    list.choose("?Series", 2);
                }
                list.press(adding ? "?Agregar" : "?Cambiar");
                auto form = desktop->window("Ficha de Serie");
                form.set("?SER:NOMBRE", name);
                form.press("?Save");
                ASSERT_TRUE(form.isOpen());
                if (ending == Ending::Ok) {
                    form.press("?OK");
                } else if (ending == Ending::CloseBox) {
                    form.close();
                } else {
                    form.set("?SER:CIUDAD", "SALTO");
                    desktop->answerNext(kButtonYes);  // the changes after the save are lost
                    form.press("?Cancel");
                }
                ASSERT_FALSE(form.isOpen());
                // The list is in ID order, so an added record is the row after the existing ones;
                // a change edits row 2, DOS.
                const int row = adding ? static_cast<int>(names.size()) + 1 : 2;
                if (adding) {
                    names.push_back(name);
                } else {
                    names[1] = name;
                }
                // ending is printed as its number, 0 to 2, in the failure context.
                const std::string context = std::string(adding ? "alta" : "cambio") +
                                            (toolbar ? " con barra" : " sin barra") + " final " +
                                            std::to_string(static_cast<int>(ending));
                EXPECT_EQ(list.listColumn("?Series", 1), names) << context;
                EXPECT_EQ(list.list("?Series").selected, row) << context;
                list.press("?Cerrar");
                ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
            }
        }
    }
    // One warning for each CancelLaterChanges run: 2 (add or change) × 2 (toolbar or not).
    EXPECT_EQ(titlesShown(), std::vector<std::string>(4, "Cambios no seran Realizados!"));
}

TEST_F(WindowControllerTest, AnAbandonedNumberedInsertRemovesItsPlaceholder) {
    run(Request::Insert, 0, true);
    EXPECT_EQ(rows().size(), 3u);  // the numbered placeholder
    auto form = desktop->window("FichaSerie");
    // The @n_6 picture shows ID 3 right-aligned in six places.
    EXPECT_EQ(form.shown("?SER:ID"), "     3");
    form.press("?Cancel");
    EXPECT_EQ(finished(), Response::Cancelled);
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO"}, {2, "DOS"}}));
}

TEST_F(WindowControllerTest, AFailedSaveKeepsTheFormOpenAtTheFirstField) {
    run(Request::Insert);
    auto form = desktop->window("FichaSerie");
    form.set("?SER:NOMBRE", "UNO");  // the name key is unique
    form.set("?SER:CIUDAD", "ROCHA");
    desktop->answerNext(kButtonOk);
    form.press("?OK");
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(desktop->shownMessages().size(), 1u);
    EXPECT_EQ(form.focused(), "?SER:NOMBRE");
    EXPECT_EQ(form.shown("?SER:CIUDAD"), "ROCHA");
    form.set("?SER:NOMBRE", "CUATRO");
    form.press("?OK");
    EXPECT_EQ(finished(), Response::Completed);
    // The failed save used no number: CUATRO is still saved as 3.
    EXPECT_EQ(rows().back(), (Row{3, "CUATRO"}));
}

TEST_F(WindowControllerTest, DittoPutsBackTheValueOfTheLastCompletedRecord) {
    run(Request::Change, 1);
    auto first = desktop->window("FichaSerie");
    first.set("?SER:NOMBRE", "PRIMERO");
    // The ditto key and the toolbar Ditto button both restore this saved value, not the text typed
    // afterwards.
    first.press("?Save");  // completes the record: it becomes the history
    first.set("?SER:NOMBRE", "SEGUNDO");
    first.focus("?SER:NOMBRE");
    first.pressKey(kKeyDitto);
    EXPECT_EQ(first.shown("?SER:NOMBRE"), "PRIMERO");
    first.set("?SER:NOMBRE", "OTRO");
    first.focus("?SER:NOMBRE");
    desktop->pressToolbarButton(kToolbarDitto);
    EXPECT_EQ(first.shown("?SER:NOMBRE"), "PRIMERO");
    EXPECT_TRUE(first.toolbarButtonDisabled(kToolbarInsert));
    EXPECT_FALSE(first.toolbarButtonDisabled(kToolbarDitto));
    first.press("?OK");
    finished();
}

TEST_F(WindowControllerTest, TwoWindowsOfTheSameFormOnTwoThreadsKeepTheirOwnRecords) {
    run(Request::Change, 1);
    run(Request::Change, 2);
    EXPECT_EQ(desktop->openCount("FichaSerie"), 2u);
    // With two forms open the lookup returns the most recent; once it closes, the same lookup
    // finds the first.
    auto second = desktop->window("FichaSerie");  // the most recent
    EXPECT_EQ(second.shown("?SER:NOMBRE"), "DOS");
    second.set("?SER:NOMBRE", "DOS NUEVO");
    second.press("?OK");
    auto first = desktop->window("FichaSerie");
    EXPECT_EQ(first.shown("?SER:NOMBRE"), "UNO");
    first.set("?SER:NOMBRE", "UNO NUEVO");
    first.press("?OK");
    finished();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "UNO NUEVO"}, {2, "DOS NUEVO"}}));
}

}  // namespace
}  // namespace zev
