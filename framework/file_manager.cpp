#include "framework/file_manager.h"

#include "framework/usage_tracker.h"
#include "runtime/core/bindings.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

// Error identifiers of the message table that this manager raises.
constexpr std::uint16_t kRetrievalError = 1;
constexpr std::uint16_t kAccessDenied = 2;
constexpr std::uint16_t kAddError = 4;
constexpr std::uint16_t kRecordNotUpdated = 7;
constexpr std::uint16_t kRecordChangedFromForm = 8;
constexpr std::uint16_t kConfirmDelete = 11;
constexpr std::uint16_t kCreateError = 12;
constexpr std::uint16_t kDeleteError = 13;
constexpr std::uint16_t kDuplicateKey = 15;
constexpr std::uint16_t kOpenError = 26;
constexpr std::uint16_t kUpdateError = 28;
constexpr std::uint16_t kKeyNotRebuilt = 29;
constexpr std::uint16_t kInvalidKey = 30;
constexpr std::uint16_t kRecordHeld = 31;
constexpr std::uint16_t kUsedBeforeOpen = 42;

// The question for a table another station keeps shut: a message of this system's own, beside
// the default table's.
constexpr std::uint16_t kTableLocked = 54;
constexpr const char* kTableLockedTitle = "Tabla Bloqueada";
constexpr const char* kTableLockedText =
    "La tabla %File está bloqueada por otra estación y no pudo ser abierta. ¿ Desea intentar "
    "nuevamente?";

}  // namespace

FileManager::FileManager(const TableDefinition& table, std::unique_ptr<TableDriver> driver,
                         RecordRef buffer, ErrorManager& errors,
                         std::unique_ptr<TableOpener> opener)
    : table_(table),
      driver_(std::move(driver)),
      buffer_(buffer),
      errors_(errors),
      opener_(std::move(opener)) {}

FileManager::~FileManager() {
    Release();
}

void FileManager::Init() {
    if (initialized_) {
        return;
    }
    keys_.clear();
    create_ = table_.create();
    lockRecover_ = table_.lockRecover();
    openMode_ = kOpenShared;
    skipHeldRecords_ = false;
    primaryKey_ = 0;
    opened_ = 0;
    lazyOpen_ = true;
    killed_ = false;
    for (std::size_t k = 0; k < table_.keys().size(); ++k) {
        AddKey(k, table_.keys()[k].description, table_.keys()[k].autoNumber);
    }
    initialized_ = true;
}

void FileManager::declareOnce() {
    if (!initialized_) {
        Init();
    }
}

void FileManager::Release() {
    if (killed_ || !initialized_) {
        return;
    }
    while (opened_ > 0) {
        Close();
    }
    UsageTracker::ofThisThread().forget(*this);
    keys_.clear();
    buffers_.clear();
    saved_.clear();
    previousBuffer_.clear();
    killed_ = true;
    initialized_ = false;
}

void FileManager::AddKey(std::size_t driverKey, std::string_view description,
                         unsigned autoIncComponent) {
    const KeyDefinition& key = table_.keys().at(driverKey);
    keys_.push_back({static_cast<int>(driverKey), std::string(description), autoIncComponent,
                     !key.unique, key.noCase});
    hasAutoInc_ = hasAutoInc_ || autoIncComponent > 0;
}

std::string FileManager::TableName() const {
    return table_.label();
}

void FileManager::ExposeFields() {
    Bindings::ofThisThread().bindRecord(buffer_);
}

// ---- errors ----------------------------------------------------------------------------------

void FileManager::NoteError(std::uint16_t id) {
    lastError_ = id;
    errors_.NoteFile(TableName());
}

Level FileManager::RaiseCurrent() {
    errors_.NoteFile(TableName());
    return errors_.Raise(lastError_);
}

Level FileManager::Raise(std::uint16_t id) {
    NoteError(id);
    return RaiseCurrent();
}

Level FileManager::RaiseWithText(std::uint16_t id, std::string_view text) {
    NoteError(id);
    errors_.NoteText(text);
    return RaiseCurrent();
}

Level FileManager::fail(Report report) {
    return report == Report::Show ? RaiseCurrent() : Level::Reported;
}

// ---- opening and closing ---------------------------------------------------------------------

Level FileManager::Open(bool force) {
    declareOnce();
    UsageTracker::ofThisThread().opened(*this);
    ExposeFields();
    if (!used_ && (force || !lazyOpen_)) {
        if (const Level level = physicalOpen(Report::Show); level != Level::Done) {
            return level;
        }
    }
    ++opened_;
    return Level::Done;
}

Level FileManager::OpenQuiet(bool force) {
    declareOnce();
    UsageTracker::ofThisThread().opened(*this);
    ExposeFields();
    if (!used_ && (force || !lazyOpen_)) {
        if (const Level level = physicalOpen(Report::Quiet); level != Level::Done) {
            return level;
        }
    }
    ++opened_;
    return Level::Done;
}

Level FileManager::Close() {
    if (inClose_) {
        return Level::Done;
    }
    inClose_ = true;
    UsageTracker::ofThisThread().closing(*this);
    if (opened_ > 0 && --opened_ == 0 && used_ && initialized_) {
        opener_->Close(*driver_);
        used_ = false;
    }
    inClose_ = false;
    return Level::Done;
}

Level FileManager::EnsureOpen(UseKind kind) {
    declareOnce();
    if (kind == UseKind::Declare) {
        return Level::Done;
    }
    if (kind != UseKind::Untracked) {
        UsageTracker::ofThisThread().used(*this, kind);
    }
    if (used_) {
        return Level::Done;
    }
    if (opened_ < 1) {
        return Raise(kUsedBeforeOpen);
    }
    const RecordSnapshot kept = takeSnapshot(buffer_);
    const Level level = physicalOpen(Report::Show);
    restoreSnapshot(buffer_, kept);
    return level;
}

// At most two passes: the second after downgrading to read-only, creating the missing table or
// rebuilding its keys.
Level FileManager::physicalOpen(Report report) {
    if (EnsureOpen(UseKind::Declare) != Level::Done) {
        NoteError(kOpenError);
        return fail(report);
    }
    for (int pass = 0; pass < 2; ++pass) {
        int code = openRecovering();
        if (code == kErrorLocked) {
            code = openPastLock(report);
            if (code == kErrorLocked) {
                return Level::Reported;  // left unusable: nobody to ask, or the user gave up
            }
        }
        if (code == kErrorNone) {
            used_ = true;
            atEof_ = false;
            autoIncDone_ = false;
            return Level::Done;
        }
        if (code == kErrorAccessDenied) {
            if ((openMode_ & kOpenAccessBits) == 0) {
                break;
            }
            openMode_ = static_cast<std::uint8_t>(openMode_ & 0xF0);
            Raise(kAccessDenied);
            continue;
        }
        if (code == kErrorFileNotFound) {
            if (!create_) {
                break;
            }
            if (driver_->create() != kErrorNone) {
                NoteError(kCreateError);
                return fail(report);
            }
            continue;
        }
        if (code == kErrorInvalidKeys) {
            NoteError(kInvalidKey);
            if (report == Report::Quiet) {
                return Level::Reported;
            }
            RaiseCurrent();
            if (driver_->rebuildKeys() != kErrorNone) {
                return Raise(kKeyNotRebuilt);
            }
            continue;
        }
        break;
    }
    NoteError(kOpenError);
    if (report == Report::Show && table_.driver() == TableDriverKind::Remote) {
        // An agency out of reach or a wrong password must not end the program and lose the
        // other windows' work: the same message, as a reported failure.
        errors_.NoteFile(TableName());
        return errors_.Notify(kOpenError);
    }
    return fail(report);
}

// Opens in OPENMODE; when the file or another connection refuses, waits LOCKRECOVER seconds
// ("Recover=") for it and asks once more.
int FileManager::openRecovering() {
    const int code = opener_->Open(*driver_, openMode_);
    if (code != kErrorAccessDenied && code != kErrorLocked) {
        return code;
    }
    driver_->send("Recover=" + std::to_string(lockRecover_));
    return opener_->Open(*driver_, openMode_);
}

// Another connection keeps the table shut to this open even after the wait. When it still
// lets others read (it denies writing only), an open that wanted to write goes on read-only
// after telling the user, as for a file that refuses writing; a read-only open that still
// denied others' writes would be shut out by the same holder, so it shares them. Otherwise the
// user is asked whether to try again. Answers the open's code, or 32 when the table stays
// shut (nobody to ask, or No).
int FileManager::openPastLock(Report report) {
    constexpr std::uint8_t kReadSharingWrites = kOpenRead | kOpenDenyNone;
    for (;;) {
        if ((openMode_ & kOpenAccessBits) != kOpenRead && opensWithoutWaiting(kReadSharingWrites)) {
            openMode_ = kReadSharingWrites;
            Raise(kAccessDenied);
            return kErrorNone;
        }
        errors_.AddMessageIfMissing(kTableLocked, kTableLockedTitle, kTableLockedText,
                                    static_cast<std::uint8_t>(Level::NotDone));
        NoteError(kTableLocked);
        // Silent, the question would take its default (Yes) for ever: the table stays shut.
        if (report == Report::Quiet || errors_.GetSilent() || RaiseCurrent() != Level::Done) {
            return kErrorLocked;
        }
        if (const int code = openRecovering(); code != kErrorLocked) {
            return code;
        }
    }
}

// Whether the table opens in `mode` at once: the holder that shut the open out was waited for
// already. The wait of "Recover=" is kept for what follows.
bool FileManager::opensWithoutWaiting(std::uint8_t mode) {
    driver_->send("Recover=0");
    const bool opened = opener_->Open(*driver_, mode) == kErrorNone;
    driver_->send("Recover=" + std::to_string(lockRecover_));
    return opened;
}

// ---- reading ---------------------------------------------------------------------------------

void FileManager::afterRead() {
    if (savePreviousBuffer_) {
        previousBuffer_.assign(buffer_.bytes(), table_.layout().size());
    }
}

Level FileManager::readSequential(bool forward, Report report) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    for (;;) {
        atEof_ = false;
        const int code = forward ? driver_->next() : driver_->previous();
        if (code == kErrorNone) {
            afterRead();
            return Level::Done;
        }
        if (code == kErrorNoRecord) {
            atEof_ = true;
            return Level::Reported;
        }
        if (code == kErrorRecordHeld) {
            if (skipHeldRecords_) {
                continue;
            }
            NoteError(kRecordHeld);
            return fail(report);
        }
        NoteError(kRetrievalError);
        return report == Report::Show ? RaiseCurrent() : Level::Fatal;
    }
}

Level FileManager::Next() {
    return readSequential(true, Report::Show);
}
Level FileManager::NextQuiet() {
    return readSequential(true, Report::Quiet);
}
Level FileManager::Previous() {
    return readSequential(false, Report::Show);
}
Level FileManager::PreviousQuiet() {
    return readSequential(false, Report::Quiet);
}

Level FileManager::FetchQuiet(std::size_t key) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    if (driver_->fetch(keys_.at(key).driverKey) != kErrorNone) {
        return Level::Reported;
    }
    afterRead();
    return Level::Done;
}

Level FileManager::Fetch(std::size_t key) {
    const Level level = FetchQuiet(key);
    if (level != Level::Done) {
        clearRecord(buffer_);
    }
    return level;
}

int FileManager::driverKeyOfPrimary() const {
    return primaryKey_ == 0 ? kRecordOrder : keys_.at(primaryKey_ - 1).driverKey;
}

TablePosition FileManager::Position() const {
    return driver_->position(driverKeyOfPrimary());
}

Level FileManager::RegetQuiet(const TablePosition& position) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    return driver_->reget(position) == kErrorNone ? Level::Done : Level::Reported;
}

// ---- writing ---------------------------------------------------------------------------------

int FileManager::runDriver(TableOperation operation, const std::function<int()>& call) {
    if (!BeforeOperation(operation)) {
        setRuntimeError(kErrorNotSupported);
        return kErrorNotSupported;
    }
    const int code = call();
    if (code == kErrorNone) {
        AfterOperation(operation);
    }
    return code;
}

Level FileManager::CheckFieldRule(std::size_t field, bool report) {
    if (aliased_ == nullptr) {
        return Level::Done;
    }
    // The aliased table's rules read its own buffer: lend it this record, then give its own back.
    const RecordSnapshot theirs = takeSnapshot(aliased_->Buffer());
    copyByName(aliased_->Buffer(), buffer_);
    const Level level = aliased_->CheckFieldRule(field, report);
    restoreSnapshot(aliased_->Buffer(), theirs);
    return level;
}

Level FileManager::CheckFields(std::size_t low, std::size_t high, std::size_t& failed) {
    for (std::size_t field = low; field <= high; ++field) {
        if (const Level level = CheckFieldRule(field, true); level != Level::Done) {
            failed = field;
            return level;
        }
    }
    failed = 0;
    return Level::Done;
}

Level FileManager::CheckRecord(std::size_t& failed) {
    return CheckFields(1, table_.layout().fields().size(), failed);
}

// Probes each unique key with the buffer's values; the record being written over (a numbered
// placeholder) is no duplicate of itself. The probe reads through the driver, so its place and
// current record are put back: the next write over the placeholder, or the next read of a
// list, goes on where it was.
std::optional<std::size_t> FileManager::duplicatedKey(bool writtenOver) {
    const RecordSnapshot kept = takeSnapshot(buffer_);
    const TableState place = driver_->saveState();
    const TablePosition self = writtenOver ? driver_->position(kRecordOrder) : TablePosition{};
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < keys_.size() && !found; ++k) {
        if (!keys_[k].dups && driver_->fetch(keys_[k].driverKey) == kErrorNone &&
            (self.empty() || driver_->position(kRecordOrder) != self)) {
            found = k;
        }
        restoreSnapshot(buffer_, kept);
    }
    if (driver_->restoreState(place) != kErrorNone) {
        // The current record is lost: a write over the placeholder would hit the one probed.
        // Numbering afresh leaves the placeholder behind, never another record rewritten.
        autoIncDone_ = false;
    }
    return found;
}

// Names the unique key whose value the buffer's record repeats, as the duplicate-key message
// shows it (%Key, and %Message for its text), keeping the driver's error. A numbered insert
// has written over its placeholder.
void FileManager::noteDuplicatedKey() {
    const RuntimeError duplicate = lastRuntimeError();
    std::string description;
    if (const auto key = duplicatedKey(autoIncDone_)) {
        const Key& k = keys_[*key];
        description = k.description.empty()
                          ? table_.keys()[static_cast<std::size_t>(k.driverKey)].label
                          : k.description;
    }
    errors_.NoteKey(description);
    errors_.NoteText(description);
    setRuntimeError(duplicate.code, duplicate.fileErrorCode, duplicate.fileErrorText);
}

Level FileManager::insert(Report report) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    std::size_t failed = 0;
    if (CheckRecord(failed) != Level::Done) {
        return Level::Reported;
    }
    int code = kErrorNone;
    if (!hasAutoInc_) {
        code = runDriver(TableOperation::Insert, [this] { return driver_->add(); });
    } else if (autoIncDone_) {
        code = runDriver(TableOperation::Insert, [this] { return driver_->put(); });
    } else {
        // The numbered placeholder add is the insert itself.
        if (assignAutoNumber(report) != Level::Done) {
            return Level::Reported;
        }
        autoIncDone_ = false;
        return Level::Done;
    }
    if (code == kErrorNone) {
        autoIncDone_ = false;
        return Level::Done;
    }
    if (code != kErrorDuplicateKey) {
        NoteError(kAddError);
        return fail(report);
    }
    NoteError(kDuplicateKey);
    noteDuplicatedKey();  // for the report, now or once a transaction is undone
    if (report == Report::Show) {
        RaiseCurrent();
    }
    return Level::Reported;
}

Level FileManager::Insert() {
    return insert(Report::Show);
}
Level FileManager::InsertQuiet() {
    return insert(Report::Quiet);
}

Level FileManager::update(int mode) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    std::size_t failed = 0;
    if (CheckRecord(failed) != Level::Done) {
        return Level::NotDone;
    }
    const TablePosition position = driver_->position(kRecordOrder);
    const int code = runDriver(TableOperation::Update, [this] { return driver_->put(); });
    if (code == kErrorNone) {
        return Level::Done;
    }
    if (code == kErrorRecordChanged) {
        NoteError(mode == 2 ? kRecordChangedFromForm : kRecordNotUpdated);
        if (mode != 0) {
            RaiseCurrent();
        }
        // The buffer now shows the other station's version, watched again for the next try.
        driver_->reget(position);
        driver_->watch();
        return Level::Reported;
    }
    NoteError(kUpdateError);
    return mode == 0 ? Level::Reported : RaiseCurrent();
}

Level FileManager::Update(int mode) {
    return update(mode);
}
Level FileManager::UpdateQuiet() {
    return update(0);
}

Level FileManager::DeleteCurrent(bool ask) {
    if (ask && Raise(kConfirmDelete) != Level::Done) {
        return Level::Cancelled;
    }
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    if (runDriver(TableOperation::Delete, [this] { return driver_->deleteCurrent(); }) !=
        kErrorNone) {
        NoteError(kDeleteError);
        return Level::Reported;
    }
    return Level::Done;
}

void FileManager::PrepareRecord(bool keepBuffer) {
    if (!keepBuffer) {
        clearRecord(buffer_);
    }
    FillDefaults();
    if (hasAutoInc_) {
        autoIncDone_ = false;
        AssignAutoNumber();
    }
}

Level FileManager::CancelAutoNumber(std::function<Level()> restorer) {
    if (!autoIncDone_) {
        return Level::Done;
    }
    const Level level = restorer ? restorer() : DeleteCurrent(false);
    autoIncDone_ = false;
    return level;
}

}  // namespace zev
