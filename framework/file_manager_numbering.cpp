// Auto-numbering: the next number of a key's numbered component, reserved by adding the record
// at once as a placeholder that the insert later writes over.

#include <algorithm>
#include <cfloat>
#include <climits>

#include "framework/file_manager.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;
constexpr std::uint16_t kNumberingFailed = 35;
constexpr int kAttemptsPerSeries = 3;

double highestValue(FieldType type) {
    switch (type) {
        case FieldType::Byte:
            return UCHAR_MAX;
        case FieldType::Short:
            return SHRT_MAX;
        case FieldType::UShort:
            return USHRT_MAX;
        case FieldType::Real:
            return DBL_MAX;
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::Text:
            break;
    }
    return INT_MAX;
}

bool sameLeadingComponents(const RecordRef& record, const RecordSnapshot& wanted,
                           const KeyDefinition& key, std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) {
        const auto& field = record.layout().fields()[key.components[c].field];
        const std::string_view now(record.bytes() + field.offset, field.width);
        const std::string_view before(wanted.bytes.data() + field.offset, field.width);
        const bool same =
            field.type == FieldType::Text
                ? (key.noCase ? text::compareNoCase(now, before) : text::compare(now, before)) == 0
                : now == before;
        if (!same) {
            return false;
        }
    }
    return true;
}

}  // namespace

Level FileManager::AssignAutoNumber() {
    return assignAutoNumber(Report::Show);
}
Level FileManager::AssignAutoNumberQuiet() {
    return assignAutoNumber(Report::Quiet);
}

Level FileManager::assignAutoNumber(Report report) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    if (!hasAutoInc_ || autoIncDone_) {
        return Level::Done;
    }
    for (;;) {
        int code = kErrorNone;
        for (int attempt = 0; attempt < kAttemptsPerSeries; ++attempt) {
            const Level level = numberOnce(report, code);
            if (level == Level::Done) {
                autoIncDone_ = true;
                return Level::Done;
            }
            if (code == kErrorNone) {
                return level;  // the numbering read failed and was reported
            }
        }
        NoteError(kNumberingFailed);
        if (code == kErrorDuplicateKey) {
            if (const auto key = duplicatedKey(false)) {
                errors_.NoteKey(keys_[*key].description);
            }
            setRuntimeError(code);
        }
        // Silent, the question takes its default (Yes) without anyone asking: stop after one
        // series rather than retry for ever.
        if (report == Report::Quiet || errors_.GetSilent() || RaiseCurrent() != Level::Done) {
            return Level::Reported;
        }
    }
}

// One attempt: number every numbered key, then add the placeholder. `driverCode` is the add's
// failure, or 0 when the attempt failed before adding.
Level FileManager::numberOnce(Report report, int& driverCode) {
    driverCode = kErrorNone;
    for (const Key& key : keys_) {
        if (key.autoInc == 0) {
            continue;
        }
        if (const Level level = numberKey(key, report); level != Level::Done) {
            return level;
        }
    }
    driverCode = runDriver(TableOperation::Insert, [this] { return driver_->add(); });
    return driverCode == kErrorNone ? Level::Done : Level::Reported;
}

// Stores in the key's numbered component one more than the highest number of the records that
// share the key's leading components with the buffer (1 when there is none).
Level FileManager::numberKey(const Key& key, Report report) {
    const KeyDefinition& definition = table_.keys()[static_cast<std::size_t>(key.driverKey)];
    const std::size_t numbered = key.autoInc - 1;
    const KeyComponent component = definition.components[numbered];
    const FieldType type = table_.layout().fields()[component.field].type;
    errors_.NoteKey(key.description);
    const RecordSnapshot kept = takeSnapshot(buffer_);

    double highest = 0;
    int code = kErrorNone;
    if (type == FieldType::Text) {
        // Numbers kept as text do not sort as numbers ("9" after "10"): read the whole run.
        ClearKey(static_cast<std::size_t>(&key - keys_.data()), key.autoInc,
                 definition.components.size());
        code = driver_->setToKeyValue(key.driverKey);
        while (code == kErrorNone && (code = driver_->next()) == kErrorNone &&
               sameLeadingComponents(buffer_, kept, definition, numbered)) {
            highest = std::max(highest, buffer_.read(component.field).asNumber());
        }
    } else {
        if (numbered == 0) {
            code = driver_->setToStart(key.driverKey);
        } else {
            buffer_.write(component.field, Value::number(highestValue(type)));
            code = driver_->setToKeyValue(key.driverKey);
        }
        if (code == kErrorNone) {
            code = component.ascending ? driver_->previous() : driver_->next();
        }
        if (code == kErrorNone && sameLeadingComponents(buffer_, kept, definition, numbered)) {
            highest = buffer_.read(component.field).asNumber();
        }
    }
    restoreSnapshot(buffer_, kept);
    if (code != kErrorNone && code != kErrorNoRecord) {
        NoteError(kRetrievalError);
        return fail(report);
    }
    buffer_.write(component.field, Value::number(highest + 1));
    clearRuntimeError();
    return Level::Done;
}

}  // namespace zev
