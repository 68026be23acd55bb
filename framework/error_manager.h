#pragma once
// The error manager: turns every failure and confirmation question of the framework into a
// message, shows it as its level demands and returns what the user answered.
//
// One instance is shared by all threads. The facts of the current error (table, field, key,
// text, the runtime's error) are kept per thread, so facts noted on one thread never show in
// another thread's message. The message table, the history, the procedure names and the log
// are guarded by one lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "framework/error_log.h"
#include "framework/level.h"
#include "runtime/core/per_thread.h"
#include "runtime/ui/message_box.h"

namespace zev {

struct MessageEntry {
    std::uint16_t id = 0;
    std::string message;  // may hold %File, %Field, ... (see SubstituteText)
    std::string title;
    std::uint8_t fatality = 0;  // the message's level
    std::string category;
};

struct HistoryEntry {
    std::string category;
    std::string text;  // the message as shown, at most 1024 characters
    std::uint16_t id = 0;
    std::uint8_t fatality = 0;
};

// The facts of one thread's current error.
struct ErrorState {
    std::string fieldName;
    std::string fileName;
    std::string keyName;
    std::string messageText;
    std::string saveError;          // the runtime's error text
    long saveErrorCode = 0;         // the runtime's error code
    std::string saveFileError;      // the table driver's own text
    std::string saveFileErrorCode;  // the table driver's own code
    MessageEntry errorBuffer;       // the selected message
    std::uint16_t prevErrorId = 0;
};

class ErrorManager {
public:
    static constexpr std::uint16_t kAllCategories = 0xFFFF;
    static constexpr std::size_t kFactChars = 254;   // each fact fills a 255-byte buffer
    static constexpr std::size_t kTextChars = 1999;  // a substituted text fills 2000 bytes
    static constexpr std::size_t kHistoryChars = 1024;

    // As the main program builds it: the standard log "TVKError.Log" in `logFolder`, the
    // default category "TVK", no history, then Init with the standard log.
    explicit ErrorManager(std::filesystem::path logFolder = {});
    virtual ~ErrorManager();
    ErrorManager(const ErrorManager&) = delete;
    ErrorManager& operator=(const ErrorManager&) = delete;

    virtual void Release();
    virtual void AddMessage(std::uint16_t id, std::string_view title, std::string_view text,
                            std::uint8_t level, std::string_view category = {});
    // Appends the row unless the table has one with `id` already: a message the program may
    // have worded its own way first.
    void AddMessageIfMissing(std::uint16_t id, std::string_view title, std::string_view text,
                             std::uint8_t level);
    // Appends the rows of a packed block (see default_messages.h), with an empty category.
    // A block cut short adds the rows that are whole and returns false.
    virtual bool AddMessages(std::span<const unsigned char> block);
    virtual void RecordHistory(const HistoryEntry& entry);
    virtual unsigned HistoryText(std::string_view text, std::string_view title, MessageIcon icon,
                                 unsigned buttons, unsigned defaultButton);
    virtual unsigned DisplayMessage(std::string_view text, std::string_view title, MessageIcon icon,
                                    unsigned buttons, unsigned defaultButton, int style);
    // The plain message box; a "|" in the text breaks its line.
    virtual unsigned MessageBox(std::string_view text, std::string_view title, MessageIcon icon,
                                unsigned buttons, unsigned defaultButton, int style);
    virtual void RemoveMessage(std::uint16_t id);
    virtual void Init(ErrorLog* log);
    virtual Level OnIgnore();
    virtual Level OnFatal();
    virtual Level OnNotify();
    virtual Level OnOther();
    virtual Level OnProgramError();
    virtual Level OnAsk();
    virtual void ShowHistory();

    void NoteField(std::string_view name);
    void NoteFile(std::string_view name);
    void NoteKey(std::string_view name);
    void NoteText(std::string_view text);
    // Captures the calling thread's last runtime error and the table driver's own error.
    void NoteRuntimeError();
    void SelectMessage(std::uint16_t id);
    Level Raise(std::uint16_t id);
    Level RaiseWithText(std::uint16_t id, std::string_view text);
    Level OnError(std::uint16_t id);
    // Shows the message `id` as a notice (information icon, OK) whatever its level, and returns
    // Level::Reported: for a failure the caller survives although the message's level would end
    // the program.
    Level Notify(std::uint16_t id);
    // A confirmation with the caller's buttons; returns the button pressed.
    unsigned Message(std::uint16_t id, unsigned buttons, unsigned defaultButton);

    void EnterProcedure(std::string_view name);
    void LeaveProcedure(std::string_view name);

    // The selected message's text with the facts of the calling thread filled in.
    std::string SubstituteText(std::string_view text) const;

    void SetSilent(bool silent) { silent_ = silent; }
    bool GetSilent() const { return silent_; }
    void SetLogErrors(bool log) { logErrors_ = log; }
    bool GetLogErrors() const { return logErrors_; }
    void SetHistoryThreshold(long threshold) { historyThreshold_ = threshold; }
    long GetHistoryThreshold() const { return historyThreshold_; }
    void SetHistoryViewLevel(long level) { historyViewLevel_ = level; }
    long GetHistoryViewLevel() const { return historyViewLevel_; }
    void SetHistoryResetOnView(bool reset) { historyResetOnView_ = reset; }
    bool GetHistoryResetOnView() const { return historyResetOnView_; }
    void SetDefaultCategory(std::string_view category);
    std::string GetDefaultCategory() const;
    void SetMessageStyle(int style) { msgStyle_ = style; }
    // Sets the category of the message `id`; kAllCategories sets the default category.
    void SetCategory(std::uint16_t id, std::string_view category);
    // The message's category, or the default category when it has none.
    std::string GetCategory(std::uint16_t id) const;

    // The calling thread's facts.
    const ErrorState& Status() const { return status_.get(); }
    std::vector<HistoryEntry> History() const;
    std::size_t MessageCount() const;

private:
    ErrorState& state() const { return status_.get(); }
    const MessageEntry* lastRowWithId(std::uint16_t id) const;  // caller holds mutex_
    unsigned showSelected(std::string_view text, MessageIcon icon, unsigned buttons,
                          unsigned defaultButton);
    void writeToLog(std::string_view text);
    void addToHistory(std::string_view text);
    std::string historyListing() const;

    mutable std::mutex mutex_;  // guards the lists below and the log
    std::string defaultCategory_ = "TVK";
    std::vector<MessageEntry> errors_;
    ErrorLog* errorLog_ = nullptr;
    std::vector<HistoryEntry> history_;
    std::vector<std::pair<std::thread::id, std::string>> procNames_;
    std::unique_ptr<StandardErrorLog> stdErrorLog_;
    // Settings read by every thread; changed rarely, so plain atomics suffice.
    std::atomic<bool> silent_{false};
    std::atomic<bool> logErrors_{false};
    std::atomic<long> historyThreshold_{0};
    std::atomic<long> historyViewLevel_{3};
    std::atomic<bool> historyResetOnView_{false};
    std::atomic<int> msgStyle_{0};
    bool released_ = false;
    PerThread<ErrorState> status_;
};

}  // namespace zev
