/*
 * Keeps, for each thread, a stack of scopes that map upper-cased names to BoundField handles, and
 * lets a BoundField read or write a record field or a memo through one interface. bind and
 * bindRecordAs write only into the innermost scope, while find searches from the innermost scope
 * outward. The constructor makes the outermost scope and closeScope never removes it, so bind
 * always has a scope to write into.
 */
#include "runtime/core/bindings.h"

#include <algorithm>

namespace zev {
namespace {

// Only a to z are shifted by 32 and every other byte is kept, so names match regardless of ASCII
// case but accented letters must match exactly.
std::string upperAscii(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return out;
}

}  // namespace

BoundField::BoundField(const RecordRef& record, std::size_t field)
    : BoundField(record, field, false) {}

BoundField BoundField::memo(const RecordRef& record, std::size_t memo) {
    return BoundField(record, memo, true);
}

FieldType BoundField::type() const {
    // A memo is always reported as text; a field takes its type from the layout entry at index_.
    return memo_ ? FieldType::Text : record_.layout().fields()[index_].type;
}

std::size_t BoundField::textCapacity() const {
    if (memo_) {
        return record_.layout().memos()[index_].maxSize;
    }
    const FieldDescriptor& field = record_.layout().fields()[index_];
    return field.type == FieldType::Text ? field.width : 0;
}

Value BoundField::read() const {
    // A memo reads as plain text, so it is wrapped into a text Value here, while a field already
    // reads as a Value.
    return memo_ ? Value::text(record_.memo(index_)) : record_.read(index_);
}

void BoundField::write(const Value& value) const {
    if (memo_) {
        record_.setMemo(index_, value.asText());
    } else {
        record_.write(index_, value);
    }
}

Bindings::Bindings() : scopes_(1) {}

Bindings& Bindings::ofThisThread() {
    thread_local Bindings bindings;
    return bindings;
}

void Bindings::openScope() {
    scopes_.emplace_back();
}

void Bindings::closeScope() {
    if (scopes_.size() > 1) {
        scopes_.pop_back();
    }
}

void Bindings::bind(std::string_view name, const BoundField& field) {
    auto& scope = scopes_.back();
    std::string key = upperAscii(name);
    // Only the innermost scope is searched, so the same name in an outer scope is hidden, not
    // replaced, and is visible again once this scope closes.
    for (auto& entry : scope) {
        if (entry.name == key) {
            entry.field = field;
            return;
        }
    }
    scope.push_back({std::move(key), field});
}

void Bindings::bindRecord(const RecordRef& record) {
    bindRecordAs(record.layout().prefix(), record);
}

void Bindings::bindRecordAs(std::string_view prefix, const RecordRef& record) {
    const std::string head = std::string(prefix) + ":";
    const auto& layout = record.layout();
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        bind(head + std::string(layout.fields()[i].name), BoundField(record, i));
    }
    // Memos are bound after fields, so a memo named like a field replaces that field's entry in
    // this scope.
    for (std::size_t i = 0; record.hasMemos() && i < layout.memos().size(); ++i) {
        bind(head + std::string(layout.memos()[i].name), BoundField::memo(record, i));
    }
}

std::optional<BoundField> Bindings::find(std::string_view name) const {
    const std::string key = upperAscii(name);
    // Goes from the innermost scope outward and returns the first match.
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (const auto& entry : *scope) {
            if (entry.name == key) {
                return entry.field;
            }
        }
    }
    return std::nullopt;
}

}  // namespace zev
