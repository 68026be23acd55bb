/*
 * Gives each thread its own set of tables: one Table per dictionary entry and one per remote
 * table, each owning a record buffer, a file manager over a local or remote driver, and a relation
 * manager. The constructor builds every buffer and file before it sets aliases and relation
 * managers, because those look tables up by label and the targets must already exist. A
 * thread_local pointer holds the set from setUp until tearDown or thread exit, and current()
 * aborts when there is none. Remote settings are shared by all threads under a mutex and are read
 * each time a remote driver is made.
 */
#include "dictionary/thread_tables.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include "dictionary/dictionary.h"
#include "dictionary/globals.h"
#include "dictionary/tables/remote.h"
#include "runtime/core/bindings.h"
#include "runtime/core/text.h"
#include "runtime/tables/local_tables.h"

namespace zev {
namespace {

// One pointer per thread, so each thread sees only its own tables; the language destroys it at
// thread exit if tearDown was not called.
thread_local std::unique_ptr<ThreadTables> threadTables;

// Guards remoteSettings for both the write in setRemoteSettings and the read in driverFor, so a
// thread being set up sees either the old settings or the new ones, never a mix.
std::mutex remoteSettingsMutex;
RemoteSettings remoteSettings;

// The agency's tables are reached through the connection string in G:IPDOWNER when the thread
// starts; the local ones are files of the working folder.
std::unique_ptr<TableDriver> driverFor(const TableDefinition& definition, RecordRef buffer,
                                       const std::filesystem::path& folder) {
    if (definition.driver() == TableDriverKind::Local) {
        return makeLocalTable(definition, buffer, folder);
    }
    // The owner is copied under the global-values lock, and that lock is released before
    // remoteSettingsMutex is taken, so the two locks are never held together.
    std::string owner;
    {
        std::lock_guard lock(GlobalValues::lock());
        owner = GlobalValues::values().IPDOWNER.str();
    }
    std::lock_guard lock(remoteSettingsMutex);
    return makeRemoteTable(definition, buffer, owner, remoteSettings);
}

// Aborts instead of throwing; it is also used for unknown fields, unknown keys and a thread with
// no tables, so the printed label may be a field name or a message.
[[noreturn]] void unknownTable(std::string_view label) {
    std::fprintf(stderr, "the dictionary has no table %.*s\n", static_cast<int>(label.size()),
                 label.data());
    std::abort();
}

std::size_t fieldOf(const TableDefinition& table, std::string_view name) {
    const auto field = table.layout().fieldIndex(name);
    if (!field) {
        unknownTable(name);
    }
    return *field;
}

}  // namespace

// Members are initialized in declaration order, so storage must stay before ref and ref before
// file: ref is taken from storage and then handed to both the driver and the FileManager.
// relations is filled in afterwards by the ThreadTables constructor.
struct ThreadTables::Table {
    Table(const TableDefinition& definition, ErrorManager& errors,
          const std::filesystem::path& folder)
        : storage(definition.layout()),
          ref(storage.ref()),
          file(definition, driverFor(definition, ref, folder), ref, errors) {}

    RecordStorage storage;
    RecordRef ref;
    FileManager file;
    std::unique_ptr<RelationManager> relations;
};

ThreadTables::ThreadTables(ErrorManager& errors, const std::filesystem::path& folder) {
    Bindings::ofThisThread().bindRecord(GlobalValues::ref());
    Bindings::ofThisThread().bindRecord(CompanyTypeFlags::ref());
    const auto& entries = dictionaryTables();
    Bindings::ofThisThread().bindRecord(ComplexityResult::ref());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Dictionary tables take indexes 0 to entries.size()-1 in dictionary order;
        // registerRelations depends on this to find an entry by the same index.
        tables_.push_back(std::make_unique<Table>(entries[i].table, errors, folder));
    }
    for (const TableDefinition* remote : remoteTables()) {
        tables_.push_back(std::make_unique<Table>(*remote, errors, folder));
    }
    // Remote tables, which follow the dictionary ones, get a relation manager with no registration
    // callback.
    for (std::size_t i = entries.size(); i < tables_.size(); ++i) {
        tables_[i]->relations = std::make_unique<RelationManager>(tables_[i]->file);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].aliasOf.empty()) {
            // The alias is looked up by label among tables already built; a label that does not
            // exist aborts.
            tables_[i]->file.SetAliasedFile(&table(entries[i].aliasOf).file);
        }
        // The callback captures this and i, then reads dictionaryTables()[i] to register that
        // entry's relations.
        tables_[i]->relations = std::make_unique<RelationManager>(
            tables_[i]->file, true, [this, i](RelationManager& r) { registerRelations(i, r); });
    }
}

ThreadTables::~ThreadTables() {
    for (auto& t : tables_) {
        // For each table the relation manager is released before its file manager.
        t->relations->Release();
        t->file.Release();
    }
}

void ThreadTables::registerRelations(std::size_t index, RelationManager& manager) {
    const DictionaryEntry& entry = dictionaryTables()[index];
    for (const RelationDefinition& relation : entry.relations) {
        Table& other = table(relation.related);
        // A relation that is not toChild is added without a key, update rule, delete rule or link
        // fields.
        if (!relation.toChild) {
            manager.AddRelation(*other.relations);
            continue;
        }
        const auto key = other.file.Definition().keyIndex(relation.childKey);
        if (!key) {
            unknownTable(relation.childKey);
        }
        manager.AddRelation(*other.relations, relation.onUpdate, relation.onDelete, *key);
        for (const LinkField& link : relation.links) {
            // The parent field is resolved in this entry's table and the child field in the
            // related table; either name, if missing, aborts.
            manager.AddLinkField(fieldOf(entry.table, link.parentField),
                                 fieldOf(other.file.Definition(), link.childField));
        }
    }
}

ThreadTables::Table& ThreadTables::table(std::string_view label) {
    // Linear search with ASCII case folding; with duplicate labels the first match wins, so
    // dictionary tables come before remote ones.
    for (auto& t : tables_) {
        if (text::equalsIgnoringAsciiCase(t->file.Definition().label(), label)) {
            return *t;
        }
    }
    unknownTable(label);
}

FileManager& ThreadTables::file(std::string_view label) {
    return table(label).file;
}

RelationManager& ThreadTables::relations(std::string_view label) {
    return *table(label).relations;
}

RecordRef ThreadTables::buffer(std::string_view label) {
    return table(label).ref;
}

ThreadTables& ThreadTables::setUp(ErrorManager& errors, const std::filesystem::path& folder) {
    // The old set is released before the new one is built, so two sets of this thread's tables are
    // never open at once.
    threadTables.reset();
    threadTables = std::make_unique<ThreadTables>(errors, folder);
    return *threadTables;
}

ThreadTables& ThreadTables::current() {
    if (!threadTables) {
        unknownTable("(this thread has no tables set up)");
    }
    return *threadTables;
}

bool ThreadTables::isSetUp() {
    return threadTables != nullptr;
}

void ThreadTables::tearDown() {
    threadTables.reset();
}

// Only drivers made after this call see the new settings; tables already set up keep their
// connections.
void ThreadTables::setRemoteSettings(const RemoteSettings& settings) {
    std::lock_guard lock(remoteSettingsMutex);
    remoteSettings = settings;
}

}  // namespace zev
