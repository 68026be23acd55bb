#pragma once
// What the file and relation manager tests share: a folder of real table files, the error
// manager answering through scripted message boxes, and a program end that tests can catch.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "framework/error_manager.h"
#include "framework/file_manager.h"
#include "runtime/core/record.h"
#include "runtime/tables/local_tables.h"
#include "runtime/ui/program_end.h"
#include "runtime/ui/scripted_message_boxes.h"
#include "testsupport/test_folder.h"

namespace zev::testing {

struct ProgramEnded {
    std::string message;
};

// A record buffer of a declared type with its file manager over a local table.
template <class Record>
struct ManagedTable {
    ManagedTable(const TableDefinition& table, const std::filesystem::path& folder,
                 ErrorManager& errors)
        : manager(table, makeLocalTable(table, buffer.ref(), folder), buffer.ref(), errors) {}

    RecordBuffer<Record> buffer;
    FileManager manager;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousBoxes_ = installMessageBoxes(boxes);
        previousEnd_ = setProgramEndHandler(
            [](std::string_view message) { throw ProgramEnded{std::string(message)}; });
    }
    void TearDown() override {
        if (HasFailure()) {
            // What the user would have seen tells most about a failure.
            for (const auto& shown : boxes->shown()) {
                std::fprintf(stderr, "shown: [%s] %s\n", shown.title.c_str(), shown.text.c_str());
            }
        }
        installMessageBoxes(previousBoxes_);
        setProgramEndHandler(previousEnd_);
    }

    // The titles of the messages shown so far, in order.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        for (const auto& shown : boxes->shown()) {
            titles.push_back(shown.title);
        }
        return titles;
    }

    TestFolder folder;
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
    ErrorManager errors{folder.path()};

private:
    std::shared_ptr<MessageBoxes> previousBoxes_;
    ProgramEndHandler previousEnd_;
};

}  // namespace zev::testing
