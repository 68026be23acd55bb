#pragma once
// The browse: a list control of a window over a view. It loads the list a page at a time as
// the user scrolls, keeps the selected record in the table's buffer, runs the insert, change,
// delete and view requests through the window's form procedure and shows the list again
// afterwards, and lights the buttons that can act. A list out of view (hidden, or on a tab its
// sheet does not show) reads nothing: what it would load waits until it is shown.
//
// A browse belongs to its window's thread.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/browse_locator.h"
#include "framework/browse_toolbox.h"
#include "framework/list_queue_layout.h"
#include "framework/popup_menu.h"
#include "framework/query_by_example.h"
#include "framework/request.h"
#include "framework/view_manager.h"
#include "framework/window_component.h"
#include "framework/window_controller.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"

namespace zev {

// The light-blue background of every odd row of the lists that ask for it.
inline constexpr Rgb kOddRowBackground{197, 233, 252};

class BrowseManager;

// The list as the frame toolbar's target: insert, change and delete press the list's buttons,
// select chooses the record, the navigation buttons scroll the list, help presses F1; ditto
// has nothing to recall in a list. It takes the toolbar only while the list is on the screen
// (not on a tab the sheet does not show), and claims the list when the person is at it.
class BrowseToolbarTarget : public ToolbarTarget {
public:
    explicit BrowseToolbarTarget(BrowseManager& browse) : browse_(browse) {}
    bool AcceptsToolbar() const override;
    bool Claims(const Window& window, int control) const override;
    void DisplayButtons(Window& window) override;
    Level TakeEvent(Window& window, int button) override;

private:
    BrowseManager& browse_;
};

class BrowseManager : public ViewManager, public WindowComponent {
public:
    explicit BrowseManager(ErrorManager& errors) : ViewManager(errors) {}

    // The list `listControl` of `owner`'s window over `primary`; the window must be open.
    void Init(WindowController& owner, int listControl, RelationManager& primary);
    // A column showing `field` ("EMP:RUT") through `picture` ("@s20", "@n_14"; empty as it is),
    // titled `title` in the query window.
    void AddField(const std::string& field, const std::string& picture = {},
                  const std::string& title = {});
    // The locator of the current order.
    void AddLocator(BrowseLocator locator);
    // The current order is the one the list shows while the tab `tab` (a control number) is the
    // one its sheet shows: choosing the tab, or a reset of the window, switches the list to it.
    void OrderOnTab(int tab);
    // A field whose change shows the current order's list again (besides the range's fields and
    // the values its filter reads, which always do).
    void AddResetField(const std::string& field);
    // Every odd row gets the light-blue background.
    void ColourOddRows() { oddRowColour_ = true; }
    // The column added `column`-th (from 0) shows `icon` in place of its text while its field
    // is 1 (a ticked box), and nothing otherwise.
    void TickColumn(std::size_t column, std::string icon);

    // The buttons of the list (0 for none) and the form procedure's run number.
    int insertControl = 0;
    int changeControl = 0;
    int deleteControl = 0;
    int viewControl = 0;
    int selectControl = 0;
    int queryControl = 0;
    int printControl = 0;
    int printProcedure = 0;
    int toolControl = 0;  // shows the popup's items as the floating "Browse Actions"
    bool usePopup = true;
    int queryResultControl = 0;  // shows the query's filter
    int askProcedure = 0;
    bool selecting = false;
    bool hideSelect = false;
    bool retainRow = true;
    bool quickScan = true;
    // Holds every record of the view instead of a page (what an export of the list needs).
    bool fileLoaded = false;
    // Loads while out of view too, instead of when it is shown (its tab chosen, or the window
    // reset while it shows).
    bool activeInvisible = false;

    // Window component.
    void Release() override;
    using ViewManager::Reset;
    void Reset(bool force) override;
    bool NeedsReset() const override;
    void RegisterKeys(Window& window) override;
    Level OnEvent(const Event& event) override;
    void Update() override { SyncBuffer(); }
    void RefreshWindow() override;

    // The page the list shows, the selected row (1-based, 0 when empty).
    std::size_t RowCount() const { return rows_.size(); }
    int Selected() const { return selected_; }
    // The number of rows the list control shows at once.
    int ItemsToFill() const { return itemsToFill_; }

    // Loads the first page (selection on the first row). Out of view, the loads below only
    // take the values they would read with and wait until the list is shown.
    void ResetFromStart();
    // Loads the page around the record at `position`, keeping the selection at `row` when it can.
    void ReloadPage(const TablePosition& position, int row);
    // Loads the page again around the selected record.
    void ReloadPage();
    // The selected row's values back into the record's fields (cleared when the list is empty).
    void SyncBuffer();
    // Reads the selected record again, whole, watching it for changes by others. 33 is the last
    // runtime error when the record is gone.
    Level SyncViewRecord();
    // Runs a request through the form procedure and shows the list again afterwards.
    Response Ask(Request request);
    // Asks for a query by example and shows the records that match it.
    void Query();
    // The last queries, newest first.
    const std::deque<std::string>& RecentQueries() const { return recentQueries_; }

    // The rows the list holds, in the order it shows them, as a queue laid out as
    // list_queue_layout.h describes (every record of the view while fileLoaded is set, the page
    // otherwise). The queue stays the browse's own and valid until its columns or colouring
    // change; another part may sort it in place, then TakeQueueOrder shows that order.
    Queue& ListQueue();
    // The list queue's layout: which field holds each column, "1,6," for the export's field list.
    const ListQueueLayout& QueueLayout();
    // Shows the rows in the order the list queue holds them now, the selection on the same
    // record, until the next reload; the queue's places follow the new order. NotDone, the list
    // as it was, when the queue no longer holds each of the list's rows exactly once.
    Level TakeQueueOrder();

private:
    struct Row {
        ListRow shown;
        std::vector<Value> values;  // the columns' field values, for SyncBuffer
        TablePosition position;
    };
    struct Column {
        std::string field;
        std::string title;
        std::string pictureText;
        std::optional<Picture> picture;
        BoundField bound;
        std::string tickIcon;  // shown instead of the text while the value is 1
    };
    // The load a list out of view owes: from the first record, or the page around a record.
    struct PendingLoad {
        bool fromStart = true;
        TablePosition position;
        int row = 0;
    };

    Row rowFromBuffer() const;
    ListRow shownRow(std::size_t index) const;
    void fillListQueue();
    BrowseLocator* locator();
    void clearLocator();
    bool followTabs();
    bool rereadSelected();
    std::vector<std::string> resetValues() const;
    void takeLiveValues();
    bool putOff(PendingLoad load);
    void loadOwed();
    void buildPopup(PopupMenu& popup);
    void askPopup();
    void print();
    Level locatorKey(int key);
    Level locatorEntry(int control);
    Level onListEvent(const Event& event);
    Level onAlertKey(const Event& event);
    Level onButton(int control);
    void locate(const std::string& typed);
    void filterBy(BrowseLocator& locator);
    int fetch(bool forward, int count);
    void show();
    void scroll(int code);
    void afterRequest(Request request, Response response);
    int rowOf(const TablePosition& position) const;
    Window& window() { return owner_->window(); }
    friend class BrowseToolbarTarget;

    WindowController* owner_ = nullptr;
    int list_ = 0;
    std::vector<Column> columns_;
    std::map<std::size_t, BrowseLocator> locators_;  // by order number
    std::map<std::size_t, int> orderTabs_;           // the tab of each order that has one
    std::map<std::size_t, std::vector<BoundField>> resetFields_;  // by order number
    std::vector<std::string> resetValuesShown_;  // the reset fields' values the list was shown for
    std::deque<Row> rows_;
    int selected_ = 0;
    int itemsToFill_ = 20;
    bool oddRowColour_ = false;
    // The rows stay as they are until the next reload, so scrolling only moves the selection:
    // every record of the view was loaded, or another part put the rows in its own order.
    bool rowsFixed_ = false;
    std::optional<PendingLoad> loadPending_;
    std::unique_ptr<ListQueueLayout> listQueueLayout_;  // the list queue refers to it
    std::optional<Queue> listQueue_;
    std::deque<std::string> recentQueries_;
    BrowseToolbarTarget toolbarTarget_{*this};
    BrowseToolbox toolbox_;
};

}  // namespace zev
