#include "registry/validation_run.h"

#include <algorithm>
#include <set>

#include "dictionary/tables/work_tables.h"
#include "dictionary/thread_tables.h"
#include "framework/work_table_rows.h"
#include "registry/error_list_window.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;

// Held by the run of the one form that validates at a time, whatever its thread.
std::mutex& validationTurn() {
    static std::mutex turn;
    return turn;
}

// The rows `failed` leaves in AuxErrores: the first of each code, by code, cut to the widths of
// the table's fields (and, as a field reads back, without trailing blanks).
std::vector<ValidationError> firstOfEachCode(const std::vector<ValidationError>& failed) {
    std::vector<ValidationError> rows;
    std::set<std::uint16_t> codes;
    for (const ValidationError& error : failed) {
        if (codes.insert(error.code).second) {
            rows.push_back(
                {error.code,
                 std::string(text::clip(text::firstChars(error.label, kErrorLabelChars))),
                 std::string(text::clip(text::firstChars(error.message, kErrorMessageChars)))});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.code < b.code; });
    return rows;
}

// AuxErrores open for as long as its rows are read back.
class OpenErrorTable {
public:
    explicit OpenErrorTable(FileManager& table) : table_(table), level_(table.Open()) {}
    ~OpenErrorTable() {
        if (level_ == Level::Done) {
            table_.Close();
        }
    }
    OpenErrorTable(const OpenErrorTable&) = delete;
    OpenErrorTable& operator=(const OpenErrorTable&) = delete;

    Level level() const { return level_; }

private:
    FileManager& table_;
    const Level level_;
};

}  // namespace

std::string_view procedureName(ErrorList list) {
    switch (list) {
        case ErrorList::BrowseErrores:
            return "BrowseErrores";
        case ErrorList::ErroresBanco:
            return "ErroresBanco";
        case ErrorList::ErrorInfFinanciera:
            return "ErrorInfFinanciera";
        case ErrorList::ErroresAntTecnicos:
            return "ErroresAntTecnicos";
    }
    return "BrowseErrores";
}

ValidationRun::ValidationRun(ErrorManager& errors) : errors_(errors), turn_(validationTurn()) {}

ValidationRun::~ValidationRun() = default;

Level ValidationRun::Store(const std::vector<ValidationError>& failed) {
    if (!turn_.owns_lock()) {
        return Level::ProgramError;  // stored already: the table may hold another run's rows
    }
    rows_ = firstOfEachCode(failed);
    Level level = refill(failed);
    if (level == Level::Done) {
        level = readBack();
    }
    turn_.unlock();
    return level;
}

Level ValidationRun::refill(const std::vector<ValidationError>& failed) {
    ThreadTables& tables = ThreadTables::current();
    FileManager& table = tables.file("AuxErrores");
    AuxErroresRecord& row = tables.record<AuxErroresRecord>("AuxErrores");
    return table.RefillWorkTable([&](WorkTableRows& rows) {
        for (const ValidationError& error : failed) {
            clearRecord(table.Buffer());
            row.ID = error.code;
            row.CAMPO = error.label;
            row.DESCRIPCION = error.message;
            if (rows.AddUnlessPresent() != Level::Done) {
                return Level::Reported;  // told by the refill once it is undone
            }
        }
        return Level::Done;
    });
}

// The rows as the table holds them, the one read of them this run makes. A failed read is told
// to the user and leaves the rows as they were stored.
Level ValidationRun::readBack() {
    ThreadTables& tables = ThreadTables::current();
    FileManager& table = tables.file("AuxErrores");
    const OpenErrorTable open(table);
    if (open.level() != Level::Done) {
        return open.level();
    }
    if (table.EnsureOpen(UseKind::Read) != Level::Done) {
        return Level::Reported;
    }
    const std::size_t byCode = *table.Definition().keyIndex("AER:CLAVEID");
    if (table.Driver().setToStart(table.KeyAt(byCode).driverKey) != kErrorNone) {
        return table.Raise(kRetrievalError);
    }
    const AuxErroresRecord& row = tables.record<AuxErroresRecord>("AuxErrores");
    std::vector<ValidationError> read;
    while (table.Next() == Level::Done) {
        read.push_back({row.ID, row.CAMPO.str(), row.DESCRIPCION.str()});
    }
    if (!table.AtEnd()) {
        return Level::Reported;  // told by Next
    }
    rows_ = std::move(read);
    return Level::Done;
}

ErrorListChoice ValidationRun::ShowErrorList(ErrorList list) {
    if (rows_.empty()) {
        return std::nullopt;
    }
    ErrorListWindow window(errors_, procedureName(list), rows_);
    window.Execute();
    return window.Chosen();
}

}  // namespace zev
