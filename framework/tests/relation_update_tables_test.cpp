// Which tables a save takes into its transaction. A change of a linking field takes only those
// whose records it carries, looked for again once the transaction holds its locks, so a parent
// with more related tables than one transaction holds still changes when few of them hold its
// records, a change that would write too many is refused whole, and a record linked by another
// station meanwhile is carried too. A save's companion writes go in the same transaction.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/relation_manager.h"
#include "framework/tests/table_fixture.h"
#include "framework/tests/table_holder.h"
#include "runtime/tables/thread_transaction.h"

namespace zev {
namespace {

using testing::ManagedTable;

#define ZEV_PARENT_FIELDS(F) \
    F(RUT, Text, 20)         \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(ParentRecord, "PAD", ZEV_PARENT_FIELDS, ZEV_NO_MEMOS)
#define ZEV_CHILD_FIELDS(F) \
    F(RUT, Text, 20)        \
    F(NUM, Long, 4)
ZEV_DECLARE_RECORD(ChildRecord, "HIJ", ZEV_CHILD_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& parents() {
    static const TableDefinition table("Padres", "padres.tps", ParentRecord::layout(),
                                       {{"PAD:CLAVERUT", {"PAD:RUT"}, true, true, "Por Rut"}});
    return table;
}

// Child tables share a layout; each has a file (and a label) of its own: "hijo3.tps".
const TableDefinition& childTable(std::size_t n) {
    static std::deque<TableDefinition> tables;
    while (tables.size() <= n) {
        const std::string name = "hijo" + std::to_string(tables.size());
        tables.emplace_back(
            name, name + ".tps", ChildRecord::layout(),
            std::initializer_list<KeyDeclaration>{
                {"HIJ:CLAVERUTNUM", {"HIJ:RUT", "HIJ:NUM"}, true, true, "Por Rut"}});
    }
    return tables[n];
}

// A child table that, once armed, lets another station link a record to the parent right after
// its n-th read: what the change looked for is out of date by then.
class LateLinkedChild : public FileManager {
public:
    LateLinkedChild(const TableDefinition& table, const std::filesystem::path& folder,
                    const RecordRef& buffer, ErrorManager& errors)
        : FileManager(table, makeLocalTable(table, buffer, folder), buffer, errors),
          folder_(folder) {}

    Level NextQuiet() override {
        const Level level = FileManager::NextQuiet();
        if (readsBeforeLink > 0 && --readsBeforeLink == 0) {
            ManagedTable<ChildRecord> station(Definition(), folder_, Errors());
            EXPECT_EQ(station.manager.Open(true), Level::Done);
            station.buffer->RUT = "1";
            station.buffer->NUM = 7;
            EXPECT_EQ(station.manager.Insert(), Level::Done);
            station.manager.Close();
        }
        return level;
    }

    int readsBeforeLink = 0;  // 0: never

private:
    std::filesystem::path folder_;
};

// A parent over `children` child tables; each relation carries RUT changes down. The last child
// can link a record late (see LateLinkedChild).
struct Family {
    Family(const std::filesystem::path& folder, ErrorManager& errors, std::size_t children)
        : parent(parents(), folder, errors),
          parentRelations(parent.manager, true, [this](RelationManager& r) {
              for (auto& child : childRelations) {
                  r.AddRelation(*child, RelationRule::Cascade, RelationRule::None, 0);
                  r.AddLinkField(0, 0);
              }
          }) {
        for (std::size_t i = 0; i < children; ++i) {
            auto& buffer = childBuffers.emplace_back();
            if (i + 1 < children) {
                childFiles.push_back(std::make_unique<FileManager>(
                    childTable(i), makeLocalTable(childTable(i), buffer.ref(), folder),
                    buffer.ref(), errors));
            } else {
                auto late =
                    std::make_unique<LateLinkedChild>(childTable(i), folder, buffer.ref(), errors);
                lastChild = late.get();
                childFiles.push_back(std::move(late));
            }
            childRelations.push_back(std::make_unique<RelationManager>(
                *childFiles.back(), true,
                [this](RelationManager& r) { r.AddRelation(parentRelations); }));
        }
    }

    // The parent "1", and two records of it in each child listed.
    void fill(const std::vector<std::size_t>& withRecords) {
        parentRelations.Open();
        parent.buffer->RUT = "1";
        ASSERT_EQ(parent.manager.Insert(), Level::Done);
        for (std::size_t child : withRecords) {
            for (std::int32_t num : {1, 2}) {
                childBuffers[child]->RUT = "1";
                childBuffers[child]->NUM = num;
                ASSERT_EQ(childFiles[child]->Insert(), Level::Done);
            }
        }
        parentRelations.Close();
    }

    // Changes the parent's RUT from "1" to "2", as its form does.
    Level changeRut() {
        parentRelations.Open();
        parent.buffer->RUT = "1";
        EXPECT_EQ(parent.manager.Fetch(0), Level::Done);
        parentRelations.RememberLinkValues();
        parent.buffer->RUT = "2";
        const Level level = parentRelations.Update(true);
        parentRelations.Close();
        return level;
    }

    // The RUTs of each child's records, child by child: "1,1|2,2|".
    std::string childRuts() {
        std::string out;
        for (std::size_t i = 0; i < childFiles.size(); ++i) {
            FileManager& file = *childFiles[i];
            file.Open();
            file.Driver().setToStart(kRecordOrder);
            out += i == 0 ? "" : "|";
            for (bool first = true; file.Next() == Level::Done; first = false) {
                out += (first ? "" : ",") + childBuffers[i]->RUT.str();
            }
            file.Close();
        }
        return out;
    }

    std::string storedParent() {
        parent.manager.Open(true);
        parent.manager.Driver().setToStart(kRecordOrder);
        const std::string rut =
            parent.manager.Next() == Level::Done ? parent.buffer->RUT.str() : "(none)";
        parent.manager.Close();
        return rut;
    }

    ManagedTable<ParentRecord> parent;
    std::deque<RecordBuffer<ChildRecord>> childBuffers;
    std::vector<std::unique_ptr<FileManager>> childFiles;
    LateLinkedChild* lastChild = nullptr;
    RelationManager parentRelations;
    std::vector<std::unique_ptr<RelationManager>> childRelations;
};

class RelationUpdateTablesTest : public testing::TableTest {};

// Twelve child tables: with the parent, more than one transaction holds. A change takes the
// tables that hold records of the parent, as many as fit; one more refuses it whole.
TEST_F(RelationUpdateTablesTest, AChangeTakesOnlyTheTablesHoldingLinkedRecordsAsManyAsFit) {
    constexpr std::size_t kChildren = 12;
    static_assert(kChildren + 1 > sqlite::kMaxEnlistedFiles);
    struct Case {
        const char* name;
        std::vector<std::size_t> withRecords;
        Level expected;
    };
    const Case cases[] = {
        {"two hold records", {3, 8}, Level::Done},
        {"none holds one", {}, Level::Done},
        {"as many as fit", {0, 1, 2, 3, 4, 5, 6, 7, 8}, Level::Done},
        {"one more", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, Level::Reported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Family family(caseFolder.path(), caseErrors, kChildren);
        family.fill(c.withRecords);
        const std::string before = family.childRuts();
        const std::size_t shownBefore = boxes->shown().size();

        EXPECT_EQ(family.changeRut(), c.expected);

        std::string expected = before;
        if (c.expected == Level::Done) {
            std::replace(expected.begin(), expected.end(), '1', '2');
            EXPECT_EQ(boxes->shown().size(), shownBefore);
            EXPECT_EQ(family.storedParent(), "2");
        } else {
            ASSERT_EQ(boxes->shown().size(), shownBefore + 1);
            EXPECT_EQ(boxes->shown().back().title, "Transacción Cancelada");
            EXPECT_EQ(family.storedParent(), "1");  // nothing of it kept
        }
        EXPECT_EQ(family.childRuts(), expected);
    }
}

// Another station links a record to the parent after the change looked for them: when the
// change first looks (read 1), or once its transaction looked again (read 2). Either way the
// record moves with the others inside the change's transaction, so a commit refused keeps none.
TEST_F(RelationUpdateTablesTest, ARecordLinkedMeanwhileMovesInTheSameTransaction) {
    for (const int linkedAfterRead : {1, 2}) {
        SCOPED_TRACE(linkedAfterRead);
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Family family(caseFolder.path(), caseErrors, 3);
        family.fill({0});
        family.parentRelations.SetLogoutTimeout(0);
        family.lastChild->readsBeforeLink = linkedAfterRead;
        const std::size_t shownBefore = boxes->shown().size();
        {
            // Another station reads the parent's table while the change commits.
            testing::TableHolder reader("read", caseFolder.path() / "padres.tps");
            ASSERT_EQ(reader.code(), 0);
            EXPECT_EQ(family.changeRut(), Level::Reported);
        }
        EXPECT_EQ(family.lastChild->readsBeforeLink, 0) << "the late record was never linked";
        ASSERT_EQ(boxes->shown().size(), shownBefore + 1);
        EXPECT_EQ(boxes->shown().back().title, "Registro no fue Actualizado");
        EXPECT_EQ(family.childRuts(), "1,1||1");
        EXPECT_EQ(family.storedParent(), "1");

        EXPECT_EQ(family.changeRut(), Level::Done);
        EXPECT_EQ(family.childRuts(), "2,2||2");
        EXPECT_EQ(family.storedParent(), "2");
    }
}

// Writes that go with a save are kept exactly when the record is: a record refused (a duplicate)
// leaves none of them, and one of them refused leaves no record.
TEST_F(RelationUpdateTablesTest, ACompanionsWritesAreKeptExactlyWhenTheRecordIs) {
    struct Case {
        const char* name;
        const char* rut;
        bool companionFails;
        Level expected;
        const char* parents;
        const char* children;
    };
    const Case cases[] = {
        {"both written", "2", false, Level::Done, "1,2", "1,1,2|"},
        {"record refused", "1", false, Level::Reported, "1", "1,1|"},
        {"companion refused", "2", true, Level::Reported, "1", "1,1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestFolder caseFolder;
        ErrorManager caseErrors(caseFolder.path());
        Family family(caseFolder.path(), caseErrors, 2);
        family.fill({0});
        FileManager& child = *family.childFiles[0];
        // The companion adds the new parent's child record 1; a refused one repeats child "1"'s.
        const SaveCompanion companion{
            {family.childRelations[0].get()}, [&]() -> FileManager* {
                family.childBuffers[0]->RUT =
                    c.companionFails ? std::string("1") : family.parent.buffer->RUT.str();
                family.childBuffers[0]->NUM = 1;
                return child.InsertQuiet() == Level::Done ? nullptr : &child;
            }};
        const std::size_t shownBefore = boxes->shown().size();
        family.parentRelations.Open();
        family.parent.buffer->RUT = c.rut;
        EXPECT_EQ(family.parentRelations.Insert(companion), c.expected);
        family.parentRelations.Close();
        EXPECT_EQ(boxes->shown().size(), shownBefore + (c.expected == Level::Done ? 0 : 1));

        family.parent.manager.Open(true);
        family.parent.manager.Driver().setToStart(kRecordOrder);
        std::string parents;
        for (bool first = true; family.parent.manager.Next() == Level::Done; first = false) {
            parents += (first ? "" : ",") + family.parent.buffer->RUT.str();
        }
        family.parent.manager.Close();
        EXPECT_EQ(parents, c.parents);
        EXPECT_EQ(family.childRuts(), c.children);
    }
}

}  // namespace
}  // namespace zev
