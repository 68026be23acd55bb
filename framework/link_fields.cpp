/*
 * Keeps pairs of parent and child field indexes, each with a saved copy of the parent field's
 * bytes, and copies or compares values between the parent field (LEFT), the child field (RIGHT)
 * and that copy (BUFFER). A pair's copy is taken when it is added and refreshed by save().
 * Comparisons go through sameValue and cross-record copies through assign, so fields of different
 * types can be linked. restore() and clearRight() work on raw bytes at each field's offset and
 * width instead.
 */
#include "framework/link_fields.h"

#include <cstring>

namespace zev {
namespace {

// Indexes the layout's field list without a check, so `field` must be a valid field index of that
// record.
const FieldDescriptor& fieldOf(const RecordRef& record, std::size_t field) {
    return record.layout().fields()[field];
}

// Two text fields compare with text::compareNoCase. Any other pairing compares the numbers
// numberAt reads for each side's own type, so a Short holding 5 equals a Long holding 5.
bool sameValue(const FieldDescriptor& a, std::string_view aBytes, const FieldDescriptor& b,
               std::string_view bBytes) {
    if (a.type == FieldType::Text && b.type == FieldType::Text) {
        return text::compareNoCase(aBytes, bBytes) == 0;
    }
    return numberAt(aBytes.data(), a.type) == numberAt(bBytes.data(), b.type);
}

// Writes `bytes`, the value of field `from` (of any record), into `field` of `to`.
void assign(const RecordRef& to, std::size_t field, const FieldDescriptor& from,
            std::string_view bytes) {
    // Text into text is stored straight into the target's bytes at its offset and width, with no
    // Value in between.
    const FieldDescriptor& target = fieldOf(to, field);
    if (target.type == FieldType::Text && from.type == FieldType::Text) {
        text::store({to.bytes() + target.offset, target.width}, bytes);
        return;
    }
    // A text source written to a non-text field goes in as a text Value: clipped and converted to
    // UTF-8, with the conversion left to write.
    if (from.type == FieldType::Text) {
        to.write(field, Value::text(text::toUtf8(text::clip(bytes))));
        return;
    }
    // A number source is read by its own type and written as a number Value, whatever the target's
    // type.
    to.write(field, Value::number(numberAt(bytes.data(), from.type)));
}

}  // namespace

void LinkFields::add(std::size_t parentField, std::size_t childField) {
    // The buffer starts as the parent's current bytes, so changed() stays false until LEFT is
    // altered.
    pairs_.push_back({parentField, childField, std::string(parent_.raw(parentField))});
}

void LinkFields::save() {
    for (auto& pair : pairs_) {
        // Called after the parent record is loaded; every pair's old value is replaced.
        pair.buffer = parent_.raw(pair.left);
    }
}

bool LinkFields::changed() const {
    for (const auto& pair : pairs_) {
        const auto& f = fieldOf(parent_, pair.left);
        // Both sides use the parent field's descriptor, because the buffer holds bytes of that
        // same field.
        if (!sameValue(f, parent_.raw(pair.left), f, pair.buffer)) {
            return true;
        }
    }
    return false;
}

void LinkFields::primeOld() {
    for (const auto& pair : pairs_) {
        assign(child_, pair.right, fieldOf(parent_, pair.left), pair.buffer);
    }
}

void LinkFields::primeNew() {
    for (const auto& pair : pairs_) {
        assign(child_, pair.right, fieldOf(parent_, pair.left), parent_.raw(pair.left));
    }
}

void LinkFields::restore() {
    for (const auto& pair : pairs_) {
        const auto& f = fieldOf(parent_, pair.left);
        // Copies exactly the field's width back, byte for byte, with no conversion.
        std::memcpy(parent_.bytes() + f.offset, pair.buffer.data(), f.width);
    }
}

void LinkFields::clearRight() {
    for (const auto& pair : pairs_) {
        const auto& f = fieldOf(child_, pair.right);
        // Text is filled with blanks and every other type with zero bytes.
        std::memset(child_.bytes() + f.offset, f.type == FieldType::Text ? ' ' : 0, f.width);
    }
}

// With no pairs this returns true, as does stillLinked.
bool LinkFields::stillOld() const {
    for (const auto& pair : pairs_) {
        if (!sameValue(fieldOf(child_, pair.right), child_.raw(pair.right),
                       fieldOf(parent_, pair.left), pair.buffer)) {
            return false;
        }
    }
    return true;
}

bool LinkFields::stillLinked() const {
    for (const auto& pair : pairs_) {
        if (!sameValue(fieldOf(child_, pair.right), child_.raw(pair.right),
                       fieldOf(parent_, pair.left), parent_.raw(pair.left))) {
            return false;
        }
    }
    return true;
}

}  // namespace zev
