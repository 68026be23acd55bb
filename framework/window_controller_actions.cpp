// The window manager's requests: preparing the record, completing an insert, a change or a
// delete, saving and staying, and what closing a changed record does.

#include "framework/window_controller.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr std::uint16_t kRecordAdded = 3;
constexpr std::uint16_t kChangesLost = 10;
constexpr std::uint16_t kDeleteError = 36;
constexpr std::uint16_t kUpdateError = 37;
constexpr std::uint16_t kSaveRecord = 38;
constexpr unsigned kYesNoCancel = kButtonYes | kButtonNo | kButtonCancel;

}  // namespace

Level WindowController::PrepareUpdate() {
    // Opens the primary table for replacing, remembers its link values and snapshots the other
    // files before the form edits anything.
    primaryFile().EnsureOpen(UseKind::Replace);
    primary->RememberLinkValues();
    snapshotFiles();
    if (request == Request::Insert && insertAction != 0) {
        // Completed serves as a marker while FillDefaults runs. A FillDefaults that sets Cancelled
        // ends the loop; otherwise the response goes back to Cancelled until the insert is saved.
        response = Response::Completed;
        FillDefaults();
        if (response == Response::Cancelled) {
            return kEndLoop;
        }
        response = Response::Cancelled;
    } else if (request == Request::Delete && (deleteAction == 2 || deleteAction == 4)) {
        // Delete actions 2 and 4 delete without showing the form; the argument is true only for 2.
        const Level level = primary->Delete(deleteAction == 2);
        response = level == Level::Done ? Response::Completed : Response::Cancelled;
        return kEndLoop;
    }
    // Taken after the defaults, so defaults alone never count as a change.
    takeSaved();
    return Level::Done;
}

Level WindowController::OnCompleted() {
    history.Remember();
    switch (request) {
        case Request::Insert:
            return InsertAction();
        case Request::Change:
            return ChangeAction();
        case Request::Delete:
            return DeleteAction();
        case Request::SaveAndStay:
            // What the form was doing when the save was pressed: a new record saved once
            // is changed by every later save, never added again.
            if (beforeSaveRequest == Request::Insert) {
                return CommitInsert();
            }
            if (beforeSaveRequest == Request::Change) {
                return CommitChange();
            }
            return Level::Done;
        default:
            return Level::Done;
    }
}

// Adds the record, with the writes that go with it when there are any.
Level WindowController::insertRecord() {
    // With a save companion, the insert goes through the relation manager with it; otherwise it
    // goes straight to the file.
    return saveCompanion != nullptr ? primary->Insert(*saveCompanion) : primaryFile().Insert();
}

Level WindowController::InsertAction() {
    if (insertRecord() != Level::Done) {
        // On failure the form stays open at its first field, and kHandled stops any close.
        selectFirstField();
        return kHandled;
    }
    return continueInsert();
}

// After a record was added: close, ask whether to add another, or prime the next.
Level WindowController::continueInsert() {
    if (!batchProcessing) {
        // insertAction 2 closes as Completed. With 4, kRecordAdded is raised and the form closes
        // unless Raise returns Done; for example, a Done answer falls through to PrepareNext. With
        // 3, or in batch, the next record is primed.
        if (insertAction == 2) {
            SetOutcome(Response::Completed);
            return Level::Done;
        }
        if (insertAction == 4 && errors.Raise(kRecordAdded) != Level::Done) {
            SetOutcome(Response::Completed);
            return Level::Done;
        }
    }
    if (insertAction != 3 && insertAction != 4 && !batchProcessing) {
        return Level::Done;
    }
    return PrepareNext();
}

Level WindowController::PrepareNext() {
    // Kept so OnClose can answer Completed and re-read the last inserted record.
    lastInsertedPosition = primaryFile().Position();
    snapshotFiles();
    // The buffer returns to the load snapshot before the new record is numbered and given
    // defaults.
    primaryFile().RestoreSnapshot(saved, true);
    primaryFile().EnsureOpen(UseKind::Replace);
    if (primaryFile().AssignAutoNumber() != Level::Done) {
        // Failing to assign the auto-number closes the window.
        window_->post(kEventCloseWindow);
    } else {
        FillDefaults();
        response = Response::Cancelled;
    }
    takeSaved();
    window_->display();
    selectFirstField();
    return kHandled;
}

Level WindowController::ChangeAction() {
    const Level level = changeLoop(true);
    if (level != Level::Done) {
        return level;
    }
    if (originalRequest == Request::Insert && response == Response::Completed) {
        // An insert whose record was numbered on opening is saved as a change.
        request = Request::Insert;
        return continueInsert();
    }
    // Only changeAction 2 closes after a change.
    if (!batchProcessing && changeAction == 2) {
        window_->post(kEventCloseWindow);
    }
    return Level::Done;
}

// Writes the changed record, asking again while the user wants to retry.
Level WindowController::changeLoop(bool closing) {
    for (;;) {
        // Each try starts as Cancelled. Update runs only when the buffer differs from the
        // snapshot, so an unchanged record counts as Done with nothing written.
        response = Response::Cancelled;
        Level level = Level::Done;
        bool written = false;
        {
            const BusyCursor busy;
            if (primaryChanged()) {
                level = primary->Update(historyKey != 0, saveCompanion);
                written = level == Level::Done;
            }
        }
        if (level == Level::Done) {
            // Completed when something was written, or when nothing needed writing while closing
            // with a toolbar attached.
            if (written || (toolbar != nullptr && closing)) {
                response = Response::Completed;
            }
            return Level::Done;
        }
        // Failures other than NotDone redisplay without asking. NotDone asks: Yes retries, No
        // closes when closing anything but an insert, and Cancel stays.
        if (level != Level::NotDone) {
            window_->display();
            selectFirstField();
            return kHandled;
        }
        const unsigned answer = errors.Message(kUpdateError, kYesNoCancel, kButtonCancel);
        if (answer == kButtonYes) {
            continue;
        }
        if (answer == kButtonNo) {
            if (closing && originalRequest != Request::Insert) {
                window_->post(kEventCloseWindow);
            }
            return kHandled;
        }
        window_->display();
        selectFirstField();
        return kHandled;
    }
}

Level WindowController::DeleteAction() {
    for (;;) {
        response = Response::Cancelled;
        Level level;
        {
            const BusyCursor busy;
            level = primary->Delete(deleteAction == 2);
        }
        // A delete the user cancelled also ends the action, with Cancelled as its outcome.
        if (level == Level::Done || level == Level::Cancelled) {
            if (!batchProcessing) {
                SetOutcome(level == Level::Done ? Response::Completed : Response::Cancelled);
            }
            return Level::Done;
        }
        const unsigned answer = errors.Message(kDeleteError, kYesNoCancel, kButtonCancel);
        if (answer == kButtonYes) {
            continue;
        }
        if (answer == kButtonNo) {
            if (!batchProcessing) {
                window_->post(kEventCloseWindow);
            }
            return Level::Done;
        }
        window_->display();
        selectFirstField();
        return kHandled;
    }
}

Level WindowController::CommitInsert() {
    if (insertRecord() != Level::Done) {
        // Going back to Insert means the next save tries the insert again.
        request = Request::Insert;
        selectFirstField();
        return kHandled;
    }
    // From here a save changes the stored record; OnAccepted records this Change as
    // beforeSaveRequest.
    request = Request::Change;
    recordSaved = true;
    // The record is stored now: a later change carries its links from these values.
    primary->RememberLinkValues();
    selectFirstField();
    takeSaved();
    if (disableCancelButton) {
        enableCancelButtons(false);
    }
    return kHandled;
}

Level WindowController::CommitChange() {
    request = Request::Change;
    // Nothing differs from the last save, so nothing is written and recordSaved stays as it was.
    if (!primaryChanged()) {
        return kHandled;
    }
    if (changeLoop(false) == Level::Done) {
        recordSaved = true;
        takeSaved();
        if (disableCancelButton) {
            enableCancelButtons(false);
        }
    }
    return kHandled;
}

Level WindowController::OnClose() {
    if (response == Response::Completed || primary == nullptr) {
        return Level::Done;
    }
    const bool editing = request == Request::Insert || request == Request::Change;
    // cancelAction bit 1 saves by pressing OK, and bit 2 asks. Value 3 asks: Yes saves, Cancel
    // stays and No closes; for example, an answer of No falls through to close. With bit 2 alone,
    // kChangesLost keeps the form open unless it returns Done.
    if (cancelAction != 0 && editing && primaryChanged()) {
        const bool saves = (cancelAction & kCancelSaves) != 0;
        const bool asks = (cancelAction & kCancelAsks) != 0;
        if (saves && !asks) {
            postAccepted(okControl);
            return kHandled;
        }
        if (saves && asks) {
            const unsigned answer = errors.Message(kSaveRecord, kYesNoCancel, kButtonCancel);
            if (answer == kButtonYes) {
                postAccepted(okControl);
                return kHandled;
            }
            if (answer == kButtonCancel) {
                selectFirstField();
                return kHandled;
            }
        } else if (errors.Raise(kChangesLost) != Level::Done) {
            selectFirstField();
            return kHandled;
        }
    }
    if (recordSaved && response != Response::Completed) {
        // A save while the form stayed open stored the record: the caller shows it as stored,
        // not as typed since.
        response = Response::Completed;
        primaryFile().RestoreSnapshot(saved, true);
    }
    // Cancelling a numbered insert gives the number back; if that fails, the form stays open.
    if (originalRequest == Request::Insert && response != Response::Completed &&
        primary->CancelAutoNumber() != Level::Done) {
        selectFirstField();
        return kHandled;
    }
    if (lastInsertedPosition) {
        response = Response::Completed;
        // After an earlier insert this run, the caller gets Completed, and the buffer holds the
        // last inserted record.
        primaryFile().RegetQuiet(*lastInsertedPosition);
    }
    return Level::Done;
}

}  // namespace zev
