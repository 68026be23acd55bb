// zev-tablas: the support staff's tool for the table files of a working folder.
//
//   zev-tablas CARPETA verificar TABLA     opens the table and reads it along every key
//   zev-tablas CARPETA reconstruir TABLA   rebuilds the table's keys
//   zev-tablas CARPETA contar TABLA        prints the number of records
//   zev-tablas CARPETA volcar TABLA        prints every record, one line each (UTF-8)
//
// TABLA is a table label of the dictionary in any case ("Empresas"). The tool exits with 0
// when all went well, 1 with a message on standard error otherwise, 2 for a wrong command.
// Its usage text also tells where the SQLite extension that other programs load to open the
// tables lies: beside the tool.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "runtime/core/runtime_error.h"
#include "runtime/tables/local_tables.h"

namespace zev {
namespace {

// The extension's path without ".so" (SQLite adds it), beside this program.
std::string extensionBesideTool() {
    std::error_code error;
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("libzevsqlite") : (tool.parent_path() / "libzevsqlite").string();
}

int usage() {
    const std::string extension = extensionBesideTool();
    std::fprintf(stderr,
                 "uso: zev-tablas CARPETA (verificar|reconstruir|contar|volcar) TABLA\n"
                 "     TABLA es el nombre de una tabla del diccionario, por ejemplo Empresas\n"
                 "Otros programas de SQLite abren las tablas cargando la extensión\n"
                 "     %s\n"
                 "     (en el shell sqlite3: .load %s)\n",
                 extension.c_str(), extension.c_str());
    return 2;
}

int failure(const TableDefinition& table, std::string_view what) {
    const RuntimeError& error = lastRuntimeError();
    std::string detail = error.text;
    if (!error.fileErrorText.empty()) {
        detail += ": " + error.fileErrorText;
    }
    std::fprintf(stderr, "%s (%s): %.*s. Error %d %s\n", table.label().c_str(),
                 table.fileName().c_str(), static_cast<int>(what.size()), what.data(), error.code,
                 detail.c_str());
    return 1;
}

// One record as "NAME=value" items separated by tabs; line breaks in memos as \n.
std::string recordLine(const RecordRef& record) {
    std::string line;
    const auto& layout = record.layout();
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        line += (i == 0 ? "" : "\t") + std::string(layout.fields()[i].name) + "=" +
                record.read(i).asText();
    }
    for (std::size_t i = 0; i < layout.memos().size(); ++i) {
        std::string memo;
        for (const char c : record.memo(i)) {
            memo += c == '\n' ? std::string("\\n") : c == '\r' ? std::string() : std::string(1, c);
        }
        line += "\t" + std::string(layout.memos()[i].name) + "=" + memo;
    }
    return line;
}

int readAlong(TableDriver& driver, int key, long long& records) {
    records = 0;
    if (driver.setToStart(key) != kErrorNone) {
        return lastRuntimeError().code;
    }
    int code = kErrorNone;
    while ((code = driver.next()) == kErrorNone) {
        ++records;
    }
    return code == kErrorNoRecord ? kErrorNone : code;
}

int verify(TableDriver& driver, const TableDefinition& table) {
    long long expected = 0;
    if (readAlong(driver, kRecordOrder, expected) != kErrorNone) {
        return failure(table, "no pudo leerse");
    }
    for (std::size_t k = 0; k < table.keys().size(); ++k) {
        long long records = 0;
        if (readAlong(driver, static_cast<int>(k), records) != kErrorNone) {
            return failure(table, "no pudo leerse por la clave " + table.keys()[k].label);
        }
        if (records != expected) {
            std::fprintf(stderr, "%s: la clave %s tiene %lld registros y la tabla %lld\n",
                         table.label().c_str(), table.keys()[k].label.c_str(), records, expected);
            return 1;
        }
    }
    std::printf("%s: correcta, %lld registros, %zu claves\n", table.label().c_str(), expected,
                table.keys().size());
    return 0;
}

int run(const std::filesystem::path& folder, std::string_view command, std::string_view label) {
    const DictionaryEntry* entry = findDictionaryTable(label);
    if (entry == nullptr) {
        std::fprintf(stderr, "no hay una tabla %.*s en el diccionario\n",
                     static_cast<int>(label.size()), label.data());
        return 2;
    }
    const TableDefinition& table = entry->table;
    RecordStorage storage(table.layout());
    auto driver = makeLocalTable(table, storage.ref(), folder);
    const bool rebuild = command == "reconstruir";
    const int opened = driver->open(rebuild ? kOpenShared : kOpenRead | kOpenDenyNone);
    if (opened == kErrorInvalidKeys && rebuild) {
        clearRuntimeError();
    } else if (opened != kErrorNone) {
        return failure(table, "no pudo abrirse");
    }
    if (rebuild) {
        if (driver->rebuildKeys() != kErrorNone) {
            return failure(table, "sus claves no pudieron reconstruirse");
        }
        std::printf("%s: claves reconstruidas\n", table.label().c_str());
        return 0;
    }
    if (command == "verificar") {
        return verify(*driver, table);
    }
    if (command == "contar") {
        const long long records = driver->records();
        if (records < 0) {
            return failure(table, "no pudo contarse");
        }
        std::printf("%lld\n", records);
        return 0;
    }
    if (driver->setToStart(kRecordOrder) != kErrorNone) {
        return failure(table, "no pudo leerse");
    }
    int code = kErrorNone;
    while ((code = driver->next()) == kErrorNone) {
        std::printf("%s\n", recordLine(storage.ref()).c_str());
    }
    return code == kErrorNoRecord ? 0 : failure(table, "no pudo leerse entera");
}

}  // namespace
}  // namespace zev

int main(int argc, char** argv) {
    if (argc != 4) {
        return zev::usage();
    }
    const std::string_view command = argv[2];
    if (command != "verificar" && command != "reconstruir" && command != "contar" &&
        command != "volcar") {
        return zev::usage();
    }
    return zev::run(argv[1], command, argv[3]);
}
