/*
 * Tests CheckOpen, which opens a local table and handles each failure it cannot settle by showing
 * a message and ending the program. The check helper builds a fresh driver over the report table
 * in the test folder on every call. It turns a ProgramEnded thrown by the program-end path into
 * that message, and otherwise expects the table to be open. dropTheKey deletes the key's index
 * directly through sqlite. The calls in each test run in sequence on one folder, so each outcome
 * depends on the file that earlier calls left behind.
 */
#include "framework/classic_open_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "framework/tests/table_fixture.h"

namespace zev {
namespace {

using testing::ProgramEnded;

// Two text fields under the AUX prefix; ShorterRecord below keeps only the first.
#define ZEV_REPORT_FIELDS(F) \
    F(RUT, Text, 20)         \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(ReportRecord, "AUX", ZEV_REPORT_FIELDS, ZEV_NO_MEMOS)
#define ZEV_SHORTER_FIELDS(F) F(RUT, Text, 20)
ZEV_DECLARE_RECORD(ShorterRecord, "AUX", ZEV_SHORTER_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& reportTable() {
    static const TableDefinition table("AuxReporte", "auxreporte.tps", ReportRecord::layout(),
                                       {{"AUX:CLAVERUT", {"AUX:RUT"}, true, true, "Por Rut"}});
    return table;
}
const TableDefinition& shorterTable() {
    // Same name, file and key as reportTable but with one field fewer, so a file created through
    // it does not match the report layout.
    static const TableDefinition table("AuxReporte", "auxreporte.tps", ShorterRecord::layout(),
                                       {{"AUX:CLAVERUT", {"AUX:RUT"}, true, true, "Por Rut"}});
    return table;
}

class ClassicOpenCheckTest : public testing::TableTest {
protected:
    // Runs the check on a fresh driver; returns how the program ended ("" when it did not).
    std::string check(bool createAllowed = true) {
        // A new buffer and driver on every call, so each check sees only what is on disk.
        RecordBuffer<ReportRecord> buffer;
        auto table = makeLocalTable(reportTable(), buffer.ref(), folder.path());
        try {
            CheckOpen(*table, kOpenShared, createAllowed);
        } catch (const ProgramEnded& end) {
            // A program end with an empty message still returns non-empty text, so it can never be
            // mistaken for a normal open.
            return end.message.empty() ? "(ended)" : end.message;
        }
        EXPECT_TRUE(table->isOpen());
        return "";
    }

    // Drops the CLAVERUT index outside the driver, so the next check finds the key invalid.
    void dropTheKey() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path() / "auxreporte.tps").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "DROP INDEX CLAVERUT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

TEST_F(ClassicOpenCheckTest, EachFailureIsSettledAsTheReportsExpect) {
    // With creation refused, the missing file ends the program; the next call may create it and
    // then opens it.
    EXPECT_EQ(check(false), "File Creation Error!");
    EXPECT_EQ(check(), "");  // created, then opened
    EXPECT_EQ(check(), "");  // simply opened

    dropTheKey();
    boxes->answerNext(kButtonYes);
    EXPECT_EQ(check(), "");  // keys rebuilt, then opened
    EXPECT_EQ(check(), "");
    dropTheKey();
    boxes->answerNext(kButtonNo);
    EXPECT_EQ(check(), "Invalid Key!");

    // Only failures show a box, and the rebuild answered Yes shows one too, so Invalid Key appears
    // twice.
    EXPECT_EQ(shownTitles(),
              (std::vector<std::string>{"File Creation Error", "Invalid Key", "Invalid Key"}));
}

TEST_F(ClassicOpenCheckTest, AFileOfAnotherLayoutOrNoTableAtAllEndsTheProgram) {
    {
        RecordBuffer<ShorterRecord> buffer;
        auto shorter = makeLocalTable(shorterTable(), buffer.ref(), folder.path());
        ASSERT_EQ(shorter->create(), 0);
    }
    EXPECT_EQ(check(), "Invalid File!");
    folder.write("auxreporte.tps", "texto que no es una tabla");
    // Text that is not a table ends the program as a disk error, and the file is read back to show
    // that nothing wrote over it.
    EXPECT_EQ(check(), "Disk Error");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Invalid File", "File Access Error"}));
    EXPECT_EQ(folder.read("auxreporte.tps"), "texto que no es una tabla");
}

}  // namespace
}  // namespace zev
