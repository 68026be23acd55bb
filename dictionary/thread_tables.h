#pragma once
// The tables of one thread: for every table of the dictionary its record buffer, its file
// manager and its relation manager.
//
// Record buffers and managers are per thread, so two windows never share a record buffer. A
// thread sets its tables up when it starts (ThreadTables::setUp) and they are released, with
// every table it still has open closed, when the thread ends.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/error_manager.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "runtime/remote/remote_tables.h"

namespace zev {

class ThreadTables {
public:
    ThreadTables(ErrorManager& errors, const std::filesystem::path& folder);
    ~ThreadTables();
    ThreadTables(const ThreadTables&) = delete;
    ThreadTables& operator=(const ThreadTables&) = delete;

    // Creates the calling thread's tables (again, when it had some) over the tables in `folder`.
    static ThreadTables& setUp(ErrorManager& errors, const std::filesystem::path& folder);
    // The calling thread's tables; set up before use.
    static ThreadTables& current();
    static bool isSetUp();
    // Releases the calling thread's tables before the thread ends.
    static void tearDown();
    // How threads set up from now on reach the agency's tables (from zev.INI's [Remoto]).
    static void setRemoteSettings(const RemoteSettings& settings);

    // By label, in any case; a label the dictionary does not have is a fault of the caller.
    FileManager& file(std::string_view label);
    RelationManager& relations(std::string_view label);
    RecordRef buffer(std::string_view label);

    // The buffer as its declared record type (EmpresasRecord for "Empresas").
    template <class Record>
    Record& record(std::string_view label) {
        return *std::launder(reinterpret_cast<Record*>(buffer(label).bytes()));
    }

private:
    struct Table;
    Table& table(std::string_view label);
    void registerRelations(std::size_t index, RelationManager& manager);

    std::vector<std::unique_ptr<Table>> tables_;
};

}  // namespace zev
