/*
 * Checks RelationManager on three linked tables: companies, their works and each work's documents,
 * keyed by RUT and NUM. Tree builds the tables in a folder and registers each relation on both
 * sides. A test fills the tables, loads company "1" with loadCompany, which remembers the link
 * values, edits the buffer, and then calls Update or Delete. It then compares the returned Level,
 * the titles of the boxes shown and the RUTs left in works and documents. Further cases cover
 * refused or failing writes, a lock held by another process, open counts, the busy cursor and a
 * process killed in the middle of a cascade.
 */
#include "framework/relation_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/tests/table_fixture.h"
#include "framework/tests/table_holder.h"
#include "runtime/core/runtime_error.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

using testing::ManagedTable;

// A company, its works and the documents of each work: three levels linked by RUT (and NUM).
#define ZEV_COMPANY_FIELDS(F) \
    F(RUT, Text, 20)          \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(CompanyRecord, "EMP", ZEV_COMPANY_FIELDS, ZEV_NO_MEMOS)
#define ZEV_WORK_FIELDS(F) \
    F(RUT, Text, 20)       \
    F(NUM, Long, 4)        \
    F(OBRA, Text, 30)
ZEV_DECLARE_RECORD(WorkRecord, "OBR", ZEV_WORK_FIELDS, ZEV_NO_MEMOS)
#define ZEV_DOCUMENT_FIELDS(F) \
    F(RUT, Text, 20)           \
    F(NUM, Long, 4)            \
    F(DOC, Long, 4)
ZEV_DECLARE_RECORD(DocumentRecord, "DOC", ZEV_DOCUMENT_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& companies() {
    // A function-local static, so every Tree in every test shares one definition built on first
    // use.
    static const TableDefinition table("Empresas", "empresas.tps", CompanyRecord::layout(),
                                       {{"EMP:CLAVERUT", {"EMP:RUT"}, true, true, "Por Rut"}});
    return table;
}
const TableDefinition& works() {
    static const TableDefinition table(
        "Obras", "obras.tps", WorkRecord::layout(),
        {{"OBR:CLAVERUT", {"OBR:RUT"}, false, false, "Por Rut"},
         {"OBR:CLAVERUTNUM", {"OBR:RUT", "OBR:NUM"}, true, true, "Por Rut y Numero"}});
    return table;
}
const TableDefinition& documents() {
    static const TableDefinition table(
        "Documentos", "documentos.tps", DocumentRecord::layout(),
        {{"DOC:CLAVERUTNUMDOC", {"DOC:RUT", "DOC:NUM", "DOC:DOC"}, true, true, "Por Obra"}});
    return table;
}

// The company rules have no default and each test sets them; the work rules default to Cascade, so
// documents follow their works unless a test says otherwise.
struct Rules {
    RelationRule companyUpdate;
    RelationRule companyDelete;
    RelationRule workUpdate = RelationRule::Cascade;
    RelationRule workDelete = RelationRule::Cascade;
};

// The three tables of one thread with their managers and relations registered on both sides.
struct Tree {
    // Members are built in declaration order, so the three tables exist before the relation
    // managers that are given their FileManagers.
    Tree(const std::filesystem::path& folder, ErrorManager& errors, Rules rules)
        : company(companies(), folder, errors),
          work(works(), folder, errors),
          document(documents(), folder, errors),
          companyRelations(company.manager, true,
                           [this, rules](RelationManager& r) {
                               // The company passes its rules down to the works; AddLinkField(0,
                               // 0) links field 0, RUT in both records, to the child's field 0.
                               r.AddRelation(workRelations, rules.companyUpdate,
                                             rules.companyDelete, 0);
                               r.AddLinkField(0, 0);
                           }),
          workRelations(work.manager, true,
                        [this, rules](RelationManager& r) {
                            r.AddRelation(documentRelations, rules.workUpdate, rules.workDelete, 0);
                            r.AddLinkField(0, 0);
                            // Field 1 is NUM in both the work and the document record, so
                            // documents link to their work by RUT and NUM.
                            r.AddLinkField(1, 1);
                            // A relation to the parent with no rules, so opening the works also
                            // opens the companies.
                            r.AddRelation(companyRelations);
                        }),
          documentRelations(document.manager, true,
                            [this](RelationManager& r) { r.AddRelation(workRelations); }) {}

    void fill() {
        workRelations.Open();  // the middle table opens both its neighbours
        company.buffer->RUT = "1";
        company.buffer->NOMBRE = "Empresa";
        EXPECT_EQ(company.manager.Insert(), Level::Done);
        for (std::int32_t num : {1, 2}) {
            work.buffer.clear();
            work.buffer->RUT = "1";
            work.buffer->NUM = num;
            EXPECT_EQ(work.manager.Insert(), Level::Done);
            for (std::int32_t doc : {1, 2}) {
                document.buffer->RUT = "1";
                document.buffer->NUM = num;
                document.buffer->DOC = doc;
                EXPECT_EQ(document.manager.Insert(), Level::Done);
            }
        }
        workRelations.Close();
    }

    // The RUTs of every work and document, in key order: "1,1|1,1,1,1".
    std::string linkedRuts() {
        std::string out;
        for (FileManager* m : {&work.manager, &document.manager}) {
            m->Open();
            m->Driver().setToStart(kRecordOrder);
            // The works come first and the documents after a "|", so a table with no records still
            // shows up as an empty side.
            out += m == &work.manager ? "" : "|";
            bool first = true;
            while (m->Next() == Level::Done) {
                // Field 0 is RUT in both records; a RUT emptied by Clear shows as nothing between
                // the commas.
                out += (first ? "" : ",") + m->Buffer().read(0).asText();
                first = false;
            }
            m->Close();
        }
        return out;
    }

    // Opens the company relations and fetches by the first key with the given RUT. Remembering the
    // link values is what lets Update tell later whether a linking field was changed.
    Level loadCompany(const char* rut) {
        companyRelations.Open();
        company.buffer->RUT = rut;
        const Level level = company.manager.Fetch(0);
        company.manager.Driver().watch();
        companyRelations.RememberLinkValues();
        return level;
    }

    ManagedTable<CompanyRecord> company;
    ManagedTable<WorkRecord> work;
    ManagedTable<DocumentRecord> document;
    RelationManager companyRelations;
    RelationManager workRelations;
    RelationManager documentRelations;
};

class RelationManagerTest : public testing::TableTest {};

TEST_F(RelationManagerTest, ChangingAKeyFollowsEachRuleDownThreeLevels) {
    struct Case {
        RelationRule update;
        Level expected;
        std::vector<std::string> titles;
        const char* storedCompany;
        const char* linked;
        const char* bufferRut;
    };
    // Restrict refuses, and the buffer goes back to "1". Clear empties the works' RUTs, and the
    // documents are emptied too because the work rules default to Cascade.
    const Case cases[] = {
        {RelationRule::Cascade, Level::Done, {}, "9", "9,9|9,9,9,9", "9"},
        {RelationRule::Restrict,
         Level::Reported,
         {"Error de Integridad Referencial (Actualización)"},
         "1",
         "1,1|1,1,1,1",
         "1"},
        {RelationRule::Clear, Level::Done, {}, "9", ",|,,,", "9"},  // documents follow their works
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder and error manager, so its tables start from the same
        // filled state.
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Tree tree(caseFolder.path(), caseErrors, {c.update, RelationRule::None});
        tree.fill();
        // The fixture's boxes are shared by all cases, so only boxes shown after this point are
        // collected for this case.
        const std::size_t shownBefore = boxes->shown().size();
        ASSERT_EQ(tree.loadCompany("1"), Level::Done);
        tree.company.buffer->RUT = "9";
        EXPECT_EQ(tree.companyRelations.Update(true), c.expected);
        tree.companyRelations.Close();
        EXPECT_EQ(tree.company.buffer->RUT.str(), c.bufferRut);

        std::vector<std::string> titles;
        for (std::size_t i = shownBefore; i < boxes->shown().size(); ++i) {
            titles.push_back(boxes->shown()[i].title);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(tree.linkedRuts(), c.linked);
        // The company must be stored under the RUT the case expects: "9" when the change went
        // through, "1" when it was refused.
        tree.company.manager.Open();
        tree.company.buffer->RUT = c.storedCompany;
        EXPECT_EQ(tree.company.manager.Fetch(0), Level::Done);
        tree.company.manager.Close();
    }
}

TEST_F(RelationManagerTest, ChangingAFieldThatLinksNothingLeavesTheChildrenAlone) {
    // Restrict on both sides would report if the children were looked at, so success shows that
    // they were not.
    Tree tree(folder.path(), errors, {RelationRule::Restrict, RelationRule::Restrict});
    tree.fill();
    ASSERT_EQ(tree.loadCompany("1"), Level::Done);
    tree.company.buffer->NOMBRE = "Otro nombre";
    EXPECT_EQ(tree.companyRelations.Update(true), Level::Done);  // restrict never consulted
    tree.companyRelations.Close();
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(RelationManagerTest, DeletingFollowsEachRule) {
    struct Case {
        RelationRule onDelete;
        Level expected;
        std::vector<std::string> titles;
        bool companyRemains;
        const char* linked;
    };
    // None deletes the company and leaves its works and documents with RUT "1"; Clear deletes it
    // and empties their RUTs.
    const Case cases[] = {
        {RelationRule::Cascade, Level::Done, {}, false, "|"},
        {RelationRule::Restrict,
         Level::Reported,
         {"Error de Integridad Referencial (Borrado)"},
         true,
         "1,1|1,1,1,1"},
        {RelationRule::Clear, Level::Done, {}, false, ",|,,,"},
        {RelationRule::None, Level::Done, {}, false, "1,1|1,1,1,1"},
    };
    for (const auto& c : cases) {
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Tree tree(caseFolder.path(), caseErrors, {RelationRule::None, c.onDelete});
        tree.fill();
        const std::size_t shownBefore = boxes->shown().size();
        ASSERT_EQ(tree.loadCompany("1"), Level::Done);
        EXPECT_EQ(tree.companyRelations.Delete(false), c.expected);
        tree.companyRelations.Close();
        std::vector<std::string> titles;
        for (std::size_t i = shownBefore; i < boxes->shown().size(); ++i) {
            titles.push_back(boxes->shown()[i].title);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(tree.linkedRuts(), c.linked);
        tree.company.manager.Open();
        tree.company.buffer->RUT = "1";
        EXPECT_EQ(tree.company.manager.Fetch(0) == Level::Done, c.companyRemains);
        tree.company.manager.Close();
    }
}

// A delete the table refuses at the last step is offered again until the user says No.
TEST_F(RelationManagerTest, AFailedFinalDeleteAsksToTryAgain) {
    // Refuses only deletes, so the insert below works but every delete fails at its last step.
    struct RefusingCompanies : FileManager {
        using FileManager::FileManager;
        bool BeforeOperation(TableOperation operation) override {
            return operation != TableOperation::Delete;
        }
    };
    RecordBuffer<CompanyRecord> buffer;
    RefusingCompanies refusing(companies(),
                               makeLocalTable(companies(), buffer.ref(), folder.path()),
                               buffer.ref(), errors);
    RelationManager relations(refusing);
    relations.Open();
    buffer->RUT = "1";
    ASSERT_EQ(refusing.Insert(), Level::Done);
    // Answers are used in the order the boxes appear: each failed delete shows a notice and then a
    // question, where Yes tries again and No ends with Reported.
    boxes->answerNext(kButtonOk);   // "Registro no fue Borrado"
    boxes->answerNext(kButtonYes);  // try again
    boxes->answerNext(kButtonOk);
    boxes->answerNext(kButtonNo);
    EXPECT_EQ(relations.Delete(false), Level::Reported);
    EXPECT_EQ(shownTitles(),
              (std::vector<std::string>{"Registro no fue Borrado", "Error en Borrar Registro",
                                        "Registro no fue Borrado", "Error en Borrar Registro"}));
    // The refused record is still in the table.
    EXPECT_EQ(refusing.Driver().records(), 1);
    relations.Close();
}

// Another station, a process of its own, reads a table the change or deletion writes while it
// commits: the commit is refused, and nothing of it may stay.
TEST_F(RelationManagerTest, ACommitRefusedWhileAnotherStationReadsIsToldAndKeepsNothing) {
    Tree tree(folder.path(), errors, {RelationRule::Cascade, RelationRule::Cascade});
    tree.fill();
    tree.companyRelations.SetLogoutTimeout(0);
    // Counts the stored companies with a separate Open(true) and Close, so the count reflects what
    // is on disk.
    auto storedCompanies = [&tree] {
        tree.company.manager.Open(true);
        const long long count = tree.company.manager.Driver().records();
        tree.company.manager.Close();
        return count;
    };

    // A changed RUT, carried down to the works and their documents.
    ASSERT_EQ(tree.loadCompany("1"), Level::Done);
    tree.company.buffer->RUT = "9";
    {
        // The holder keeps documentos.tps read for this block only; code 0 means it got hold of
        // it.
        testing::TableHolder reader("read", folder.path() / "documentos.tps");
        ASSERT_EQ(reader.code(), 0);
        EXPECT_EQ(tree.companyRelations.Update(true), Level::Reported);
    }
    ASSERT_EQ(shownTitles(), std::vector<std::string>{"Registro no fue Actualizado"});
    EXPECT_NE(boxes->shown().back().text.find("Tabla bloqueada por otra estación (32)"),
              std::string::npos)
        << boxes->shown().back().text;
    // The commit was refused, so no work or document changed its RUT.
    EXPECT_EQ(tree.linkedRuts(), "1,1|1,1,1,1");
    EXPECT_EQ(tree.company.buffer->RUT.str(), "9");              // what the user typed stays
    // The holder was released at the end of the block, so the same update now goes through.
    EXPECT_EQ(tree.companyRelations.Update(true), Level::Done);  // once the station lets go
    tree.companyRelations.Close();
    EXPECT_EQ(tree.linkedRuts(), "9,9|9,9,9,9");

    // A deletion: the user waits for the other station, then tries again.
    ASSERT_EQ(tree.loadCompany("9"), Level::Done);
    auto reader = std::make_unique<testing::TableHolder>("read", folder.path() / "obras.tps");
    ASSERT_EQ(reader->code(), 0);
    std::string whileAsked;
    // The callback runs while the retry question is shown: it releases the reader and records the
    // tables, which must still be whole at that point.
    auto waiting = std::make_shared<testing::BoxesThatWait>("Error en Borrar Registro", [&] {
        reader.reset();
        whileAsked = tree.linkedRuts();
    });
    // Ok for the notice and Yes to try again, which succeeds now that the reader is gone.
    waiting->answerNext(kButtonOk);
    waiting->answerNext(kButtonYes);
    installMessageBoxes(waiting);
    EXPECT_EQ(tree.companyRelations.Delete(false), Level::Done);
    // The fixture's boxes go back in before Close, so any later box reaches them and TearDown
    // restores the right ones.
    installMessageBoxes(boxes);
    tree.companyRelations.Close();
    std::vector<std::string> titles;
    for (const auto& shown : waiting->shown()) {
        titles.push_back(shown.title);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Registro no fue Borrado", "Error en Borrar Registro"}));
    EXPECT_EQ(whileAsked, "9,9|9,9,9,9");
    EXPECT_EQ(tree.linkedRuts(), "|");
    // The company itself was deleted along with its works and documents.
    EXPECT_EQ(storedCompanies(), 0);
}

// A delete that ends early, refused or failing, undoes its transaction before anything else.
TEST_F(RelationManagerTest, AnEarlyEndOfADeleteLeavesNoTransactionBehind) {
    struct Case {
        const char* name;
        RelationRule onDelete;
        bool goneMeanwhile;  // another connection deleted the record after it was read
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"refused", RelationRule::Restrict, false, {"Error de Integridad Referencial (Borrado)"}},
        {"gone", RelationRule::Cascade, true, {"Error de Retribución"}},
    };
    for (const Case& c : cases) {
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Tree tree(caseFolder.path(), caseErrors, {RelationRule::None, c.onDelete});
        tree.fill();
        const std::size_t shownBefore = boxes->shown().size();
        ASSERT_EQ(tree.loadCompany("1"), Level::Done);
        if (c.goneMeanwhile) {
            // A second connection to the same files deletes company "1" after the tree has read
            // it.
            ManagedTable<CompanyRecord> other(companies(), caseFolder.path(), caseErrors);
            ASSERT_EQ(other.manager.Open(true), Level::Done);
            other.buffer->RUT = "1";
            ASSERT_EQ(other.manager.Fetch(0), Level::Done);
            ASSERT_EQ(other.manager.DeleteCurrent(false), Level::Done);
            other.manager.Close();
        }
        EXPECT_EQ(tree.companyRelations.Delete(false), Level::Reported) << c.name;
        std::vector<std::string> titles;
        for (std::size_t i = shownBefore; i < boxes->shown().size(); ++i) {
            titles.push_back(boxes->shown()[i].title);
        }
        EXPECT_EQ(titles, c.titles) << c.name;  // ended at once: no question to try again
        // A new transaction over the company and work tables can only begin if the failed delete
        // left none open; it is rolled back at once because it only serves as a probe.
        TableDriver* const all[] = {&tree.company.manager.Driver(), &tree.work.manager.Driver()};
        TableTransaction next = TableTransaction::begin(all, 0);
        EXPECT_EQ(next.code(), kErrorNone) << c.name << ": " << lastRuntimeError().fileErrorText;
        next.rollback();
        tree.companyRelations.Close();
        EXPECT_EQ(tree.linkedRuts(), "1,1|1,1,1,1") << c.name;
    }
}

TEST_F(RelationManagerTest, DeletingShowsTheBusyCursorUntilItIsDone) {
    Tree tree(folder.path(), errors, {RelationRule::None, RelationRule::Cascade});
    tree.fill();
    std::vector<CursorShape> shapes;
    // setCursorHandler returns the previous handler, which is put back before the shapes are
    // checked.
    const auto previous = setCursorHandler([&](CursorShape shape) { shapes.push_back(shape); });
    ASSERT_EQ(tree.loadCompany("1"), Level::Done);
    EXPECT_EQ(tree.companyRelations.Delete(false), Level::Done);
    tree.companyRelations.Close();
    setCursorHandler(previous);
    EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Normal}));
}

TEST_F(RelationManagerTest, OpeningTablesRelatedBothWaysOpensEachOnceAndClosesExactly) {
    Tree tree(folder.path(), errors, {RelationRule::Cascade, RelationRule::Cascade});
    // Opening the middle table opens it and both of its neighbours exactly once.
    ASSERT_EQ(tree.workRelations.Open(), Level::Done);
    EXPECT_EQ(tree.work.manager.Opened(), 1);
    EXPECT_EQ(tree.company.manager.Opened(), 1);
    EXPECT_EQ(tree.document.manager.Opened(), 1);
    ASSERT_EQ(tree.companyRelations.Open(), Level::Done);
    // Opens nest: a second Open of the companies raises their count to 2, and each Close takes one
    // away.
    EXPECT_EQ(tree.company.manager.Opened(), 2);
    tree.companyRelations.Close();
    tree.workRelations.Close();
    for (FileManager* m : {&tree.company.manager, &tree.work.manager, &tree.document.manager}) {
        EXPECT_EQ(m->Opened(), 0) << m->TableName();
    }
    // The relation managers' own open counts must also come back to 0.
    for (int opened : tree.workRelations.RelationOpenCounts()) {
        EXPECT_EQ(opened, 0);
    }
}

// A table whose records cannot be read while a cascade looks for them (a damaged file) stops
// the change: it is told, nothing is kept, and the change does not count as saved.
TEST_F(RelationManagerTest, ALinkedTableThatCannotBeReadStopsTheChangeAndKeepsNothing) {
    Tree tree(folder.path(), errors, {RelationRule::Cascade, RelationRule::None});
    tree.fill();
    // Every read of a document fails with a driver error, so the cascade cannot walk the
    // documents.
    struct UnreadableDocuments : FileManager {
        using FileManager::FileManager;
        Level NextQuiet() override {
            setRuntimeError(kErrorDriver, "11", "database disk image is malformed");
            NoteError(1);
            return Level::Fatal;
        }
    };
    RecordBuffer<DocumentRecord> buffer;
    UnreadableDocuments unreadable(documents(),
                                   makeLocalTable(documents(), buffer.ref(), folder.path()),
                                   buffer.ref(), errors);
    RelationManager documentRelations(unreadable);
    // New work and company managers are wired to the unreadable documents; they have no relations
    // back up, unlike Tree's.
    RelationManager works(tree.work.manager, true, [&](RelationManager& r) {
        r.AddRelation(documentRelations, RelationRule::Cascade, RelationRule::None, 0);
        r.AddLinkField(0, 0);
        r.AddLinkField(1, 1);
    });
    RelationManager company(tree.company.manager, true, [&](RelationManager& r) {
        r.AddRelation(works, RelationRule::Cascade, RelationRule::None, 0);
        r.AddLinkField(0, 0);
    });
    company.Open();
    tree.company.buffer->RUT = "1";
    ASSERT_EQ(tree.company.manager.Fetch(0), Level::Done);
    company.RememberLinkValues();
    tree.company.buffer->RUT = "9";
    EXPECT_EQ(company.Update(true), Level::Reported);
    company.Close();
    // The read failure is the only box shown, and its text carries the driver's message.
    ASSERT_EQ(shownTitles(), std::vector<std::string>{"Error de Retribución"});
    EXPECT_NE(boxes->shown()[0].text.find("database disk image is malformed"), std::string::npos)
        << boxes->shown()[0].text;
    EXPECT_EQ(tree.linkedRuts(), "1,1|1,1,1,1");
    tree.company.manager.Open();
    tree.company.buffer->RUT = "1";
    // The company is still stored under "1", so the change did not count as saved.
    EXPECT_EQ(tree.company.manager.Fetch(0), Level::Done);
    tree.company.manager.Close();
}

// A program killed between the writes of a cascade leaves every table as it was before it.
TEST_F(RelationManagerTest, AKilledCascadeLeavesEveryTableConsistent) {
    {
        // Filled in its own scope, so these tables are closed before the fork.
        Tree tree(folder.path(), errors, {RelationRule::Cascade, RelationRule::Restrict});
        tree.fill();
    }
    // The child runs the cascade and is killed partway through it; the parent then reopens the
    // files and checks them.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct DyingDocuments : FileManager {
            using FileManager::FileManager;
            int writes = 0;
            void AfterOperation(TableOperation operation) override {
                // The third update of a document kills the process after two document writes have
                // already been made.
                if (operation == TableOperation::Update && ++writes == 3) {
                    raise(SIGKILL);
                }
            }
        };
        ErrorManager childErrors(folder.path());
        Tree tree(folder.path(), childErrors, {RelationRule::Cascade, RelationRule::Restrict});
        RecordBuffer<DocumentRecord> buffer;
        DyingDocuments dying(documents(), makeLocalTable(documents(), buffer.ref(), folder.path()),
                             buffer.ref(), childErrors);
        RelationManager dyingRelations(
            dying, true, [&](RelationManager& r) { r.AddRelation(tree.workRelations); });
        RelationManager works(tree.work.manager, true, [&](RelationManager& r) {
            r.AddRelation(dyingRelations, RelationRule::Cascade, RelationRule::Cascade, 0);
            r.AddLinkField(0, 0);
            r.AddLinkField(1, 1);
        });
        RelationManager company(tree.company.manager, true, [&](RelationManager& r) {
            r.AddRelation(works, RelationRule::Cascade, RelationRule::Cascade, 0);
            r.AddLinkField(0, 0);
        });
        company.Open();
        tree.company.buffer->RUT = "1";
        tree.company.manager.Fetch(0);
        company.RememberLinkValues();
        tree.company.buffer->RUT = "9";
        company.Update(true);
        _exit(3);  // not reached: the third document write kills the process
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child must have died from the signal, not from reaching _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    Tree after(folder.path(), errors, {RelationRule::Cascade, RelationRule::Restrict});
    // Every work and document still has RUT "1", even though two document writes were made before
    // the kill.
    EXPECT_EQ(after.linkedRuts(), "1,1|1,1,1,1");
    // The company is still found under "1".
    ASSERT_EQ(after.loadCompany("1"), Level::Done);
    after.companyRelations.Close();
}

}  // namespace
}  // namespace zev
