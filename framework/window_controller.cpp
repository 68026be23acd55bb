/*
 * Runs the life of a window procedure. Execute calls Init, runs the event loop only when Init
 * returns Done, then calls Release. Run takes events from the window and passes each to OnEvent.
 * OnEvent sends window events to OnWindowEvent first, then handles accepts, selections, rejects
 * and the ditto key, then field events, and then offers the event to each component in the order
 * it was added. Reset walks the components, giving browses that need it the primary record as it
 * was snapshotted. Release hands back everything the procedure added. The dead flag makes Release
 * run once, so the destructor after Execute does nothing.
 */
#include "framework/window_controller.h"

#include <algorithm>

#include "framework/procedure_table.h"
#include "runtime/ui/cursor.h"

namespace zev {

WindowController::WindowController(ErrorManager& errorManager) : errors(errorManager) {}

// After Execute has released, dead is set, so this call returns at once.
WindowController::~WindowController() {
    Release();
}

Response WindowController::Execute() {
    if (Init() == Level::Done) {
        Run();
    }
    Release();
    return response == Response::None ? Response::Cancelled : response;
}

Level WindowController::Init() {
    // Later saves switch request between SaveAndStay, Change and Insert, so checks on how the form
    // was called read originalRequest instead.
    originalRequest = request;
    recordSaved = false;
    dead = false;
    scope_ = std::make_unique<BindingScope>();
    return Level::Done;
}

Level WindowController::Release() {
    // Set at the end of a first Release, so a second call leaves the components, snapshots and
    // window alone and returns kHandled.
    if (dead) {
        return kHandled;
    }
    for (auto& item : components_) {
        item.component->Release();
    }
    components_.clear();
    buttons_.clear();
    // Each added file goes back to the snapshot recorded for it by snapshotFiles.
    for (auto& file : files_) {
        file.file->RestoreSnapshot(file.snapshot, false);
    }
    files_.clear();
    // The primary buffer's snapshot is restored only when one was taken.
    if (primary != nullptr && saved != 0) {
        primaryFile().RestoreSnapshot(saved, false);
    }
    window_.reset();
    scope_.reset();
    toolbar = nullptr;
    resizer = nullptr;
    dead = true;
    return Level::Done;
}

void WindowController::Open(WindowDescription description) {
    window_ = std::make_unique<Window>(std::move(description));
    opened = true;
}

void WindowController::OnOpened() {
    // Sets bit 1 of inited, so the open and gain-focus events call this only for the first
    // showing.
    Reset(true);
    inited |= 1;
}

void WindowController::AddFile(FileManager& file) {
    files_.push_back({&file, 0});
}

void WindowController::AddItem(WindowComponent& component, bool browse) {
    components_.push_back({&component, browse});
}

void WindowController::AddButton(int control, Response outcome) {
    // OnAccepted scans these in the order added and acts on the first match only.
    buttons_.emplace_back(control, outcome);
}

void WindowController::AttachResizer(WindowResizer& windowResizer) {
    resizer = &windowResizer;
    // The resizer is added as an ordinary component, so it gets events, resets and Release like
    // the others.
    AddItem(windowResizer);
}

void WindowController::AddCancelButton(int control) {
    AddButton(control, Response::Cancelled);
    // Also kept in a separate list, so enableCancelButtons can switch these controls after a save.
    cancelButtons_.push_back(control);
}

void WindowController::AttachToolbar(ToolbarManager& manager) {
    toolbar = &manager;
    // The form target's two callbacks report whether the ditto history has anything, and recall
    // the focused field.
    manager.AddTarget(0, formTarget_);
}

void WindowController::RegisterKeys() {
    for (auto& item : components_) {
        item.component->RegisterKeys(*window_);
    }
    if (historyKey != 0 && !history.empty()) {
        window_->addAlertKey(historyKey);
    }
}

Level WindowController::Run() {
    if (dead || !window_) {
        return Level::Done;
    }
    // Cleared on each run, so OnClose re-reads only a record inserted during this run.
    lastInsertedPosition.reset();
    for (Event event = window_->accept(); event.code != kEventNone; event = window_->accept()) {
        const Level level = OnEvent(event);
        // kEndLoop ends the loop at once, whatever the event was.
        if (level == kEndLoop) {
            break;
        }
        const bool closes = event.code == kEventCloseWindow || event.code == kEventCloseDown;
        // A close event ends the loop unless its handler returned kHandled. OnClose returns
        // kHandled to keep the form open, for example after it posts the OK control to save first.
        if (closes && level != kHandled) {
            break;
        }
    }
    window_->close();
    return Level::Done;
}

Level WindowController::OnEvent(const Event& event) {
    if (event.isWindowEvent()) {
        // Any result other than Done from the window-event handler is returned without the switch
        // below or the components seeing the event.
        if (const Level level = OnWindowEvent(event); level != Level::Done) {
            return level;
        }
    }
    Level level = Level::Done;
    switch (event.code) {
        case kEventAccepted:
            level = OnAccepted(event);
            break;
        case kEventNewSelection:
            level = OnNewSelection(event);
            break;
        case kEventAlertKey:
            // The history key arrives as an alert key and copies the remembered value into the
            // focused control.
            if (historyKey != 0 && event.key == historyKey) {
                DittoField(window_->focus());
            }
            break;
        case kEventRejected:
            level = OnRejected(event);
            break;
        case kEventSelected:
            // The toolbar follows the selected control before the OnSelected hook runs.
            if (toolbar != nullptr && autoToolbar) {
                toolbar->Follow(*window_, event.control);
            }
            level = OnSelected(event);
            break;
        case kEventFirstShown:
            window_->post(kEventEcho);
            break;
        default:
            break;
    }
    if (level != Level::Done) {
        return level;
    }
    // Only events that are not window events reach the field hook.
    if (!event.isWindowEvent()) {
        if (const Level field = OnFieldEvent(event); field != Level::Done) {
            return field;
        }
    }
    // The first component that returns something other than Done ends the walk, and its result
    // becomes the result for the event.
    for (auto& item : components_) {
        if (const Level handled = item.component->OnEvent(event); handled != Level::Done) {
            return handled;
        }
    }
    // After an event nobody claimed, one component asking for a reset resets them all. The reset
    // is unforced unless forcedReset was set.
    if (autoRefresh) {
        const bool needed =
            std::any_of(components_.begin(), components_.end(),
                        [](const Component& c) { return c.component->NeedsReset(); });
        if (needed) {
            Reset(false);
        }
    }
    return Level::Done;
}

Level WindowController::OnWindowEvent(const Event& event) {
    switch (event.code) {
        case kEventCloseWindow:
        case kEventCloseDown:
            return OnClose();
        case kEventOpenWindow:
            if ((inited & 1) == 0) {
                OnOpened();
            }
            // The first field is selected on every open, not only the first.
            selectFirstField();
            return Level::Done;
        case kEventLoseFocus:
            if (resetOnGainFocus) {
                // Losing focus only marks the next reset as forced; the reset itself happens when
                // focus returns.
                forcedReset = true;
            }
            return Level::Done;
        case kEventGainFocus:
            if ((inited & 1) == 0) {
                OnOpened();
            } else {
                // A later gain of focus refreshes the form; Reset turns this into a forced reset
                // when the lose-focus event set forcedReset.
                Reset(false);
            }
            return Level::Done;
        case kEventNotify:
            return OnNotify();
        case kEventCompleted:
            return OnCompleted();
        case kEventFirstShown:
            // The first first-shown event only sets bit 2. Every later one (the window shown
            // again) resets the form.
            if ((inited & 2) == 0) {
                inited |= 2;
            } else {
                Reset(false);
            }
            return Level::Done;
        default:
            return Level::Done;
    }
}

// A list's new row makes it the toolbar's target; a sheet's new tab may have taken the target's
// list out of view.
Level WindowController::OnNewSelection(const Event& event) {
    if (toolbar != nullptr && autoToolbar) {
        toolbar->Follow(*window_, event.control);
    }
    return Level::Done;
}

Level WindowController::OnRejected(const Event& event) {
    // Beeps, then shows and selects the rejected control so the user corrects it there.
    window_->beep();
    window_->display(event.control);
    window_->select(event.control);
    return Level::Done;
}

Level WindowController::OnAccepted(const Event& event) {
    if (toolbar != nullptr) {
        // The toolbar sees the accepted control first; a non-Done answer from it ends the
        // handling.
        if (const Level level = toolbar->TakeEvent(*window_, event.control); level != Level::Done) {
            return level;
        }
    }
    for (const auto& [control, outcome] : buttons_) {
        if (control == event.control) {
            SetOutcome(outcome);
            return kHandled;
        }
    }
    Level level = Level::Done;
    // For Insert and Change, OK only validates every field. A View procedure posts Completed
    // (except in batch) and validates. Any other request validates in batch, or else posts
    // Completed directly.
    if (okControl != 0 && event.control == okControl) {
        if (originalRequest == Request::Insert || originalRequest == Request::Change) {
            window_->validateAll();
        } else if (originalRequest == Request::View) {
            if (!batchProcessing) {
                window_->post(kEventCompleted);
            }
            window_->validateAll();
        } else if (batchProcessing) {
            window_->validateAll();
        } else {
            window_->post(kEventCompleted);
        }
    } else if (saveControl != 0 && event.control == saveControl) {
        if (request == Request::View) {
            return kHandled;
        }
        // The save button keeps the form open: it remembers what the form was doing and switches
        // to SaveAndStay, so OnCompleted commits without closing.
        beforeSaveRequest = request;
        request = Request::SaveAndStay;
        window_->post(kEventCompleted);
    }
    if (disableCancelButton) {
        // Accepting re-enables the cancel controls; a successful save disables them again.
        enableCancelButtons(true);
    }
    return level;
}

void WindowController::SetOutcome(Response outcome) {
    response = outcome;
    // Closing goes through OnClose, which returns Done at once when outcome is Completed.
    window_->post(kEventCloseWindow);
}

void WindowController::Update() {
    for (auto& item : components_) {
        item.component->Update();
    }
}

// The bool is passed through as "disabled". Control 0 is ignored.
void WindowController::SetControlEnabled(int control, bool disabled) {
    if (control != 0) {
        window_->setDisabled(control, disabled);
    }
}

void WindowController::AddChild(int number, std::string procedure) {
    // Adding the same number again replaces its procedure.
    children_[number] = std::move(procedure);
}

Response WindowController::RunChild(int number, Request childRequest) {
    if (request == Request::View) {
        return Response::Cancelled;
    }
    const auto child = children_.find(number);
    if (child == children_.end()) {
        // An unknown number raises kProcedureNotDefined with the number as text, and answers
        // Cancelled.
        errors.RaiseWithText(kProcedureNotDefined, std::to_string(number));
        return Response::Cancelled;
    }
    return callProcedure(errors, child->second, childRequest);
}

void WindowController::Reset(bool force) {
    // Nothing is reset while the window is validating or has no window.
    if (!window_ || window_->validating()) {
        return;
    }
    // A pending forcedReset is used once and cleared.
    force = force || forcedReset;
    forcedReset = false;
    for (auto& item : components_) {
        // A browse that needs the primary record gets the buffer restored from the load snapshot
        // while it resets. Afterward a fresh snapshot is taken, so what the browse wrote into the
        // buffer becomes the new baseline for primaryChanged.
        if (item.browse && item.component->NeedsPrimaryBuffer() && primary != nullptr &&
            saved != 0) {
            primaryFile().RestoreSnapshot(saved, true);
            item.component->Reset(force);
            takeSaved();
            continue;
        }
        item.component->Reset(force);
    }
    // Windows are refreshed only after every component has reset.
    for (auto& item : components_) {
        item.component->RefreshWindow();
    }
    window_->display();
}

void WindowController::DittoField(int control) {
    if (history.Recall(control)) {
        window_->display(control);
    }
}

bool WindowController::primaryChanged() const {
    // False without a primary; otherwise true when the buffer differs from the snapshot in saved.
    return primary != nullptr && !primary->Me().MatchesSnapshot(saved);
}

void WindowController::takeSaved() {
    if (primary == nullptr) {
        return;
    }
    if (saved != 0) {
        primaryFile().RestoreSnapshot(saved, false);
    }
    // From now on primaryChanged compares the buffer with this point.
    saved = primaryFile().MakeSnapshot();
}

void WindowController::snapshotFiles() {
    for (auto& file : files_) {
        if (file.snapshot != 0) {
            file.file->RestoreSnapshot(file.snapshot, false);
        }
        // Each file gets a fresh snapshot; any previous one first goes through RestoreSnapshot
        // with false.
        file.snapshot = file.file->MakeSnapshot();
    }
}

void WindowController::selectFirstField() {
    if (window_ && firstField != 0) {
        window_->select(firstField);
    }
}

void WindowController::enableCancelButtons(bool enabled) {
    for (const int control : cancelButtons_) {
        window_->setDisabled(control, !enabled);
    }
}

// Acts as if the user had pressed the control.
void WindowController::postAccepted(int control) {
    window_->post(kEventAccepted, control);
}

}  // namespace zev
