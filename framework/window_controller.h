#pragma once
// The window manager: the one life every window procedure runs. A procedure derives from it,
// overrides Init (open its tables, describe and open its window, add its components) and a few
// hooks; the controller runs the event loop and, when the user completes or cancels, carries out
// the request it was called for with the table and relation managers, asking through the error
// manager wherever changes would be lost.
//
// A controller lives on its procedure's thread and is used only there.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ditto_history.h"
#include "framework/error_manager.h"
#include "framework/level.h"
#include "framework/relation_manager.h"
#include "framework/request.h"
#include "framework/toolbar_manager.h"
#include "framework/window_component.h"
#include "framework/window_resizer.h"
#include "runtime/core/bindings.h"
#include "runtime/tables/table_driver.h"
#include "runtime/ui/window.h"

namespace zev {

// What an event handler returns to the loop besides Level::Done: end the loop, or the event
// is fully handled (the window's own default, such as closing, does not happen).
inline constexpr Level kEndLoop = Level::Fatal;
inline constexpr Level kHandled = Level::Reported;

// The CANCELACTION bits.
inline constexpr unsigned kCancelSaves = 1;
inline constexpr unsigned kCancelAsks = 2;

class WindowController {
public:
    explicit WindowController(ErrorManager& errors);
    virtual ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // Init; when it returns Done, Run; Release; the response (Cancelled when none was set).
    Response Execute();

    virtual Level Run();
    virtual Level Init();
    virtual Level Release();
    virtual void OnOpened();
    virtual void Open(WindowDescription description);
    virtual void FillDefaults() {}
    virtual Level PrepareUpdate();
    virtual void Reset(bool force = false);
    virtual void DittoField(int control);
    // Runs the procedure added as child `number` (AddChild) with `request`, through the table
    // of procedures, and returns its response; a window in view request runs nothing (Cancelled).
    virtual Response RunChild(int number, Request request);
    virtual void RegisterKeys();
    virtual void SetOutcome(Response outcome);
    virtual Level OnAccepted(const Event& event);
    virtual Level OnCompleted();
    virtual Level OnClose();
    virtual Level OnEvent(const Event& event);
    virtual Level OnFieldEvent(const Event& /*event*/) { return Level::Done; }
    virtual Level OnNewSelection(const Event& event);
    virtual Level OnNotify() { return Level::Done; }
    virtual Level OnRejected(const Event& event);
    virtual Level OnSelected(const Event& /*event*/) { return Level::Done; }
    virtual Level OnWindowEvent(const Event& event);
    virtual void Update();
    virtual void SetControlEnabled(int control, bool disabled);
    virtual Level InsertAction();
    virtual Level ChangeAction();
    virtual Level DeleteAction();
    virtual Level CommitChange();
    virtual Level CommitInsert();
    virtual Level PrepareNext();

    void AddFile(FileManager& file);
    void AddItem(WindowComponent& component, bool browse = false);
    // The form itself becomes the manager's target 0.
    void AttachToolbar(ToolbarManager& manager);
    void AddButton(int control, Response outcome);
    // The window's resizer, a component like the others.
    void AttachResizer(WindowResizer& resizer);
    void AddDittoTable(const RecordRef& area) { history.AddTable(area); }
    void AddDittoField(int control, std::size_t field) { history.AddField(control, field); }
    // The control that ends the procedure as cancelled, and is disabled after a save when
    // disableCancelButton is set.
    void AddCancelButton(int control);
    // The procedure (by its name in the table of procedures) that RunChild(number) runs.
    void AddChild(int number, std::string procedure);

    Window& window() { return *window_; }
    bool hasWindow() const { return window_ != nullptr; }

    // The members a procedure sets in its Init, named as the window manager knows them.
    bool autoRefresh = true;
    bool autoToolbar = true;
    unsigned cancelAction = 3;
    unsigned changeAction = 2;
    unsigned deleteAction = 2;
    unsigned insertAction = 2;
    bool batchProcessing = false;
    bool disableCancelButton = false;
    bool resetOnGainFocus = false;
    bool forcedReset = false;
    int firstField = 0;
    int okControl = 0;
    int saveControl = 0;
    int historyKey = 0;
    unsigned inited = 0;  // 1: shown once; 2: the first-shown event was seen
    bool dead = false;
    bool filesOpened = false;
    bool opened = false;
    // A save-and-stay stored the record: the form answers Completed however it ends.
    bool recordSaved = false;
    Request request = Request::None;
    Request originalRequest = Request::None;
    Request beforeSaveRequest = Request::None;
    Response response = Response::None;
    RelationManager* primary = nullptr;
    // Writes every save of the record makes with it, in its transaction (none when null).
    const SaveCompanion* saveCompanion = nullptr;
    ToolbarManager* toolbar = nullptr;
    WindowResizer* resizer = nullptr;
    ErrorManager& errors;
    std::optional<TablePosition> lastInsertedPosition;
    int saved = 0;  // the primary buffer's snapshot taken when the record was loaded
    DittoHistory history;

protected:
    struct SnapshotFile {
        FileManager* file;
        int snapshot;
    };
    struct Component {
        WindowComponent* component;
        bool browse;
    };

    FileManager& primaryFile() { return primary->Me(); }
    bool primaryChanged() const;
    void takeSaved();
    void snapshotFiles();
    void selectFirstField();
    void enableCancelButtons(bool enabled);

    std::vector<Component> components_;
    std::vector<std::pair<int, Response>> buttons_;
    std::vector<int> cancelButtons_;
    std::map<int, std::string> children_;
    std::vector<SnapshotFile> files_;

private:
    Level insertRecord();
    Level changeLoop(bool closing);
    Level continueInsert();
    void postAccepted(int control);

    std::unique_ptr<BindingScope> scope_;
    std::unique_ptr<Window> window_;
    FormToolbarTarget formTarget_{[this] { return !history.empty(); },
                                  [this] { DittoField(window_->focus()); }};
};

}  // namespace zev
