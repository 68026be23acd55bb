/*
 * Holds the message table, selects a row by id for the calling thread and shows it as its level
 * requires. Init loads the default packed table. Raise and Notify capture the runtime error first.
 * OnError then dispatches on the row's level to the On* handlers, which fill in placeholders
 * through SubstituteText and pass the text to showSelected and DisplayMessage. DisplayMessage logs
 * the text, records it in the history and then shows either a message box or the history view. The
 * facts used for substitution live in per-thread ErrorState, while the tables share mutex_.
 */
#include "framework/error_manager.h"

#include <algorithm>
#include <array>

#include "framework/default_messages.h"
#include "framework/history_window.h"
#include "runtime/core/date_time.h"
#include "runtime/core/picture.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/ui/program_end.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

constexpr std::string_view kFatalSuffix = "  Press OK to end this application";

// Every noted fact is clipped and then cut to kFactChars.
std::string fact(std::string_view value) {
    return std::string(text::firstChars(text::clip(value), ErrorManager::kFactChars));
}

// Reads the packed block's strings one length byte at a time, never past its end.
class BlockReader {
public:
    explicit BlockReader(std::span<const unsigned char> block) : block_(block) {}

    // At the end of the block it fails without moving, so a truncated row stops the read cleanly.
    bool byte(unsigned& out) {
        if (pos_ >= block_.size()) {
            return false;
        }
        out = block_[pos_++];
        return true;
    }
    bool word(unsigned& out) {
        unsigned low = 0;
        unsigned high = 0;
        if (!byte(low) || !byte(high)) {
            return false;
        }
        // Little-endian: the bytes 0x34 then 0x12 give 0x1234.
        out = low | (high << 8);
        return true;
    }
    bool shortString(std::string& out) {
        unsigned length = 0;
        // After byte succeeds, pos_ is at most size, so the subtraction cannot wrap. A length of 0
        // yields an empty string.
        if (!byte(length) || block_.size() - pos_ < length) {
            return false;
        }
        // The Windows-1252 bytes are converted to UTF-8 here, so every table text is stored as
        // UTF-8.
        out = text::toUtf8({reinterpret_cast<const char*>(block_.data() + pos_), length});
        pos_ += length;
        return true;
    }

private:
    std::span<const unsigned char> block_;
    std::size_t pos_ = 0;
};

// Rows added later win, and a thread's procedures nest: both are searched from the end.
template <class Container, class Predicate>
auto findLast(Container& container, Predicate predicate) {
    return std::find_if(container.rbegin(), container.rend(), predicate);
}

auto withId(std::uint16_t id) {
    return [id](const MessageEntry& entry) { return entry.id == id; };
}

// The thread id is captured when the predicate is built, on the calling thread.
auto ofThisThread() {
    return [self = std::this_thread::get_id()](const auto& entry) { return entry.first == self; };
}

struct Placeholder {
    std::string_view name;
    std::string value;
};

// Replaces each placeholder in one pass. At every "%" the names are tried in the table's
// order, which puts the longer of two names sharing a start first (%FileErrorCode before
// %FileError before %File). Inserted values are never scanned again, so a value that happens
// to hold "%Field" (a user's text, a driver's message) is shown as it is.
std::string fillPlaceholders(std::string_view text, std::span<const Placeholder> placeholders) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto percent = text.find('%', pos);
        // When no "%" remains, percent is npos and substr copies the rest of the text.
        out.append(text.substr(pos, percent - pos));
        if (percent == std::string_view::npos) {
            break;
        }
        const auto match = std::find_if(
            placeholders.begin(), placeholders.end(),
            [&](const Placeholder& p) { return text.substr(percent).starts_with(p.name); });
        // A "%" that starts no known name is copied literally, and the scan resumes just after it.
        // For example, "50%" stays "50%".
        if (match == placeholders.end()) {
            out += '%';
            pos = percent + 1;
        } else {
            out += match->value;
            pos = percent + match->name.size();
        }
    }
    // The result is cut again because the inserted values can lengthen the text past kTextChars.
    return std::string(text::firstChars(out, ErrorManager::kTextChars));
}

}  // namespace

ErrorManager::ErrorManager(std::filesystem::path logFolder)
    : stdErrorLog_(std::make_unique<StandardErrorLog>(std::move(logFolder))) {
    Init(stdErrorLog_.get());
}

ErrorManager::~ErrorManager() = default;

// AddMessages runs after the lock is released because AddMessage takes mutex_ itself, and
// std::mutex is not recursive.
void ErrorManager::Init(ErrorLog* log) {
    {
        std::lock_guard lock(mutex_);
        errorLog_ = log;
        errors_.clear();
        history_.clear();
        procNames_.clear();
        released_ = false;
    }
    AddMessages(defaultMessageBlock());
}

// Only the first call clears anything; Init resets released_. The standard log is force-closed
// even if Init was given a different log.
void ErrorManager::Release() {
    std::lock_guard lock(mutex_);
    if (released_) {
        return;
    }
    released_ = true;
    errors_.clear();
    history_.clear();
    procNames_.clear();
    if (stdErrorLog_) {
        stdErrorLog_->Close(true);
    }
}

void ErrorManager::AddMessage(std::uint16_t id, std::string_view title, std::string_view text,
                              std::uint8_t level, std::string_view category) {
    std::lock_guard lock(mutex_);
    // Duplicate ids are kept. Lookups search from the end, so the newest row for an id overrides
    // the older ones.
    errors_.push_back({id, std::string(text), std::string(title), level, std::string(category)});
}

void ErrorManager::AddMessageIfMissing(std::uint16_t id, std::string_view title,
                                       std::string_view text, std::uint8_t level) {
    std::lock_guard lock(mutex_);
    if (lastRowWithId(id) == nullptr) {
        errors_.push_back({id, std::string(text), std::string(title), level, {}});
    }
}

// Rows are added as they are read, so a block cut short keeps every whole row before the cut.
bool ErrorManager::AddMessages(std::span<const unsigned char> block) {
    BlockReader reader(block);
    unsigned count = 0;
    if (!reader.word(count)) {
        return false;
    }
    for (unsigned row = 0; row < count; ++row) {
        unsigned id = 0;
        unsigned level = 0;
        std::string title;
        std::string message;
        if (!reader.word(id) || !reader.byte(level) || !reader.shortString(title) ||
            !reader.shortString(message)) {
            return false;
        }
        AddMessage(static_cast<std::uint16_t>(id), title, message,
                   static_cast<std::uint8_t>(level));
    }
    return true;
}

void ErrorManager::RemoveMessage(std::uint16_t id) {
    std::lock_guard lock(mutex_);
    const auto last = findLast(errors_, withId(id));
    if (last != errors_.rend()) {
        // std::next(last).base() is the forward iterator to the same element that last points at.
        errors_.erase(std::next(last).base());
    }
}

std::size_t ErrorManager::MessageCount() const {
    std::lock_guard lock(mutex_);
    return errors_.size();
}

// The pointer refers into errors_, so it is valid only while mutex_ is held and the table is
// unchanged.
const MessageEntry* ErrorManager::lastRowWithId(std::uint16_t id) const {
    const auto last = findLast(errors_, withId(id));
    return last == errors_.rend() ? nullptr : &*last;
}

void ErrorManager::NoteField(std::string_view name) {
    state().fieldName = fact(name);
}
void ErrorManager::NoteFile(std::string_view name) {
    state().fileName = fact(name);
}
void ErrorManager::NoteKey(std::string_view name) {
    state().keyName = fact(name);
}
void ErrorManager::NoteText(std::string_view text) {
    state().messageText = fact(text);
}

void ErrorManager::NoteRuntimeError() {
    const RuntimeError& error = lastRuntimeError();
    ErrorState& s = state();
    s.saveErrorCode = error.code;
    s.saveError = fact(error.text);
    s.saveFileErrorCode = fact(error.fileErrorCode);
    s.saveFileError = fact(error.fileErrorText);
}

void ErrorManager::SelectMessage(std::uint16_t id) {
    ErrorState& s = state();
    // The outgoing id is kept for %Previous. The state is per thread, so it is touched before the
    // lock is taken.
    s.prevErrorId = s.errorBuffer.id;
    std::lock_guard lock(mutex_);
    const MessageEntry* row = lastRowWithId(id);
    // An unknown id gives an empty row of level 0, which OnError treats as ignore.
    s.errorBuffer = row != nullptr ? *row : MessageEntry{id, {}, {}, 0, {}};
}

Level ErrorManager::Raise(std::uint16_t id) {
    NoteRuntimeError();
    return OnError(id);
}

Level ErrorManager::RaiseWithText(std::uint16_t id, std::string_view text) {
    NoteText(text);
    return Raise(id);
}

// Levels 1 and 4 ask and 5 notifies. Level 7 takes OnOther, then OnProgramError, then OnFatal.
Level ErrorManager::OnError(std::uint16_t id) {
    SelectMessage(id);
    switch (state().errorBuffer.fatality) {
        case 0:
            return OnIgnore();
        case 1:
        case 4:
            return OnAsk();
        case 2:
            return OnProgramError();
        case 3:
            return OnFatal();
        case 5:
            return OnNotify();
        default:
            return OnOther();
    }
}

Level ErrorManager::Notify(std::uint16_t id) {
    NoteRuntimeError();
    SelectMessage(id);
    return OnNotify();
}

Level ErrorManager::OnIgnore() {
    return Level::Done;
}

Level ErrorManager::OnNotify() {
    showSelected(SubstituteText(state().errorBuffer.message), MessageIcon::Information, kButtonOk,
                 kButtonOk);
    return Level::Reported;
}

Level ErrorManager::OnAsk() {
    const unsigned answer = showSelected(SubstituteText(state().errorBuffer.message),
                                         MessageIcon::Warning, kButtonYes | kButtonNo, kButtonYes);
    // Any answer other than Yes, No included, gives Cancelled.
    return answer == kButtonYes ? Level::Done : Level::Cancelled;
}

Level ErrorManager::OnFatal() {
    const std::string shown =
        SubstituteText(state().errorBuffer.message) + std::string(kFatalSuffix);
    showSelected(shown, MessageIcon::Information, kButtonOk, kButtonOk);
    endProgram();
}

Level ErrorManager::OnOther() {
    return OnProgramError();
}

Level ErrorManager::OnProgramError() {
    return OnFatal();
}

unsigned ErrorManager::Message(std::uint16_t id, unsigned buttons, unsigned defaultButton) {
    // Silent mode returns before selecting, so this thread's selected message stays unchanged.
    if (silent_) {
        return defaultButton;
    }
    SelectMessage(id);
    return showSelected(SubstituteText(state().errorBuffer.message), MessageIcon::Warning, buttons,
                        defaultButton);
}

unsigned ErrorManager::showSelected(std::string_view text, MessageIcon icon, unsigned buttons,
                                    unsigned defaultButton) {
    // The title comes from the currently selected row.
    return DisplayMessage(text, state().errorBuffer.title, icon, buttons, defaultButton, msgStyle_);
}

unsigned ErrorManager::DisplayMessage(std::string_view text, std::string_view title,
                                      MessageIcon icon, unsigned buttons, unsigned defaultButton,
                                      int style) {
    // Logging and history happen even in silent mode, which only skips the display.
    if (logErrors_) {
        writeToLog(text);
    }
    if (historyThreshold_ != 0) {
        addToHistory(text);
    }
    if (silent_) {
        return defaultButton;
    }
    if (historyThreshold_ == 0) {
        return MessageBox(text, title, icon, buttons, defaultButton, style);
    }
    const unsigned answer = HistoryText(text, title, icon, buttons, defaultButton);
    // The history is cleared only after it has been viewed, so the view still lists it.
    if (historyResetOnView_) {
        std::lock_guard lock(mutex_);
        history_.clear();
    }
    return answer;
}

unsigned ErrorManager::MessageBox(std::string_view text, std::string_view title, MessageIcon icon,
                                  unsigned buttons, unsigned defaultButton, int style) {
    // The table's texts break their lines with a vertical bar.
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '|', '\n');
    return showMessage({.title = std::string(title),
                        .text = std::move(lines),
                        .icon = icon,
                        .buttons = buttons,
                        .defaultButton = defaultButton,
                        .style = style});
}

unsigned ErrorManager::HistoryText(std::string_view text, std::string_view title, MessageIcon icon,
                                   unsigned buttons, unsigned defaultButton) {
    const std::string listing = historyListing();
    if (ui_activity::isProcedureThread()) {
        return showHistoryWindow(text, title, listing, buttons, defaultButton);
    }
    // Without a procedure thread there is no window to show: the message box lists the history.
    std::string shown(text);
    // The blank-line separator is used only when there is text. ShowHistory passes "", so its
    // listing starts at the top.
    if (!listing.empty()) {
        shown += (shown.empty() ? "" : "\n\n") + listing;
    }
    return MessageBox(shown, title, icon, buttons, defaultButton, msgStyle_);
}

void ErrorManager::ShowHistory() {
    HistoryText("", "Errors History", MessageIcon::Information, kButtonOk | kButtonHelp, kButtonOk);
}

// The history as the history view lists it: the messages whose level is at least
// HISTORYVIEWLEVEL, oldest first, each with its category and identifier.
std::string ErrorManager::historyListing() const {
    std::lock_guard lock(mutex_);
    std::string listing;
    for (const auto& entry : history_) {
        // With the default view level of 3, entries of levels 0 to 2 are recorded but not listed.
        if (entry.fatality < historyViewLevel_) {
            continue;
        }
        listing += (listing.empty() ? "" : "\n") + entry.category + " " + std::to_string(entry.id) +
                   ": " + entry.text;
    }
    return listing;
}

void ErrorManager::writeToLog(std::string_view text) {
    // The pictures are parsed once, on first use.
    static const auto longDate = Picture::parse("@D17");
    static const auto longTime = Picture::parse("@T8");
    // Long dates are padded to their longest form; the log line keeps only the words.
    const std::string line = std::string(text::clip(longDate->format(Clock::today()))) + " " +
                             std::string(text::clip(longTime->format(Clock::now()))) + " --> " +
                             std::string(text);
    std::lock_guard lock(mutex_);
    // The log is opened without force, so if another caller already has it open, the Close below
    // only lowers the count.
    if (errorLog_ == nullptr || errorLog_->Open(false) != Level::Done) {
        return;  // the log is best effort: its failures are never shown
    }
    errorLog_->Write(line);
    errorLog_->Close(false);
}

void ErrorManager::addToHistory(std::string_view text) {
    const MessageEntry& selected = state().errorBuffer;
    // A row with no category takes the default category as it stands when the entry is recorded.
    HistoryEntry entry{selected.category.empty() ? GetDefaultCategory() : selected.category,
                       std::string(text::firstChars(text, kHistoryChars)), selected.id,
                       selected.fatality};
    RecordHistory(entry);
}

void ErrorManager::RecordHistory(const HistoryEntry& entry) {
    std::lock_guard lock(mutex_);
    // The threshold is read once so that the trim uses a single value. A threshold of 3 with 5
    // stored entries erases 3 and keeps 2, and the push brings the total back to 3. A negative
    // threshold never trims.
    const long threshold = historyThreshold_;
    if (threshold > 0) {
        const auto keep = static_cast<std::size_t>(threshold - 1);
        if (history_.size() > keep) {
            history_.erase(history_.begin(),
                           history_.begin() + static_cast<std::ptrdiff_t>(history_.size() - keep));
        }
    }
    history_.push_back(entry);
}

std::vector<HistoryEntry> ErrorManager::History() const {
    std::lock_guard lock(mutex_);
    // It returns a copy, so callers can read it without holding the lock.
    return history_;
}

void ErrorManager::EnterProcedure(std::string_view name) {
    std::lock_guard lock(mutex_);
    // Names are stacked per thread; the newest entry of the calling thread is its current
    // procedure.
    procNames_.emplace_back(std::this_thread::get_id(), std::string(text::clip(name)));
}

void ErrorManager::LeaveProcedure(std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto last = findLast(procNames_, ofThisThread());
    // A name that differs from this thread's newest entry leaves the stack unchanged.
    if (last != procNames_.rend() && last->second == text::clip(name)) {
        procNames_.erase(std::next(last).base());
    }
}

std::string ErrorManager::SubstituteText(std::string_view text) const {
    const ErrorState& s = state();
    // For code kErrorDriver or 100, %ErrorText shows the driver's text and code; otherwise it
    // shows the runtime's. For example, "Bad value" with code 12 becomes "Bad value (12)".
    const bool driverError = s.saveErrorCode == kErrorDriver || s.saveErrorCode == 100;
    std::string errorText = driverError
                                ? s.saveFileError + " (" + s.saveFileErrorCode + ")"
                                : s.saveError + " (" + std::to_string(s.saveErrorCode) + ")";
    std::string procedure;
    std::string previous;
    {
        std::lock_guard lock(mutex_);
        const auto last = findLast(procNames_, ofThisThread());
        if (last != procNames_.rend()) {
            procedure = last->second;
        }
        // The table is searched for %Previous only when the text uses it.
        if (text.find("%Previous") != std::string_view::npos) {
            if (const MessageEntry* row = lastRowWithId(s.prevErrorId)) {
                previous = row->message;
            }
        }
    }
    // %ErrorCode and %ErrorText come before %Error, so the longer names match first.
    const Placeholder placeholders[] = {
        {"%FileErrorCode", s.saveFileErrorCode},
        {"%FileError", s.saveFileError},
        {"%File", s.fileName},
        {"%Key", s.keyName},
        {"%ErrorCode", std::to_string(s.saveErrorCode)},
        {"%ErrorText", std::move(errorText)},
        {"%Error", s.saveError},
        {"%Message", s.messageText},
        {"%Field", s.fieldName},
        {"%Procedure", std::move(procedure)},
        {"%Category", s.errorBuffer.category},
        {"%Previous", std::move(previous)},
    };
    // The text is cut before substitution so that the scan stays bounded.
    return fillPlaceholders(text::firstChars(text, kTextChars), placeholders);
}

void ErrorManager::SetDefaultCategory(std::string_view category) {
    std::lock_guard lock(mutex_);
    defaultCategory_ = category;
}

std::string ErrorManager::GetDefaultCategory() const {
    std::lock_guard lock(mutex_);
    return defaultCategory_;
}

void ErrorManager::SetCategory(std::uint16_t id, std::string_view category) {
    if (id == kAllCategories) {
        SetDefaultCategory(category);
        return;
    }
    std::lock_guard lock(mutex_);
    const auto last = findLast(errors_, withId(id));
    if (last != errors_.rend()) {
        // Only the newest row with the id changes; an unknown id is ignored.
        last->category = category;
    }
}

std::string ErrorManager::GetCategory(std::uint16_t id) const {
    std::lock_guard lock(mutex_);
    const MessageEntry* row = lastRowWithId(id);
    // A row with an empty category reports the default category.
    return row != nullptr && !row->category.empty() ? row->category : defaultCategory_;
}

}  // namespace zev
