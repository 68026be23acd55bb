#pragma once
// A popup menu of a window: items with their text and submenu depth, some standing for a control
// of the window (the browses mirror their buttons this way). Choosing such an item acts as if
// its control had been pressed.

#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace zev {

struct PopupItem {
    std::string name;  // "Separator" for a separator
    std::string text;
    int depth = 1;  // 1 for the top level; an item one deeper than the one above is in its submenu
    int controlId = 0;           // the control it stands for (0: none)
    int event = kEventAccepted;  // what the control receives
    bool mimic = false;          // disabled whenever its control is disabled or hidden
    bool disabled = false;
    bool check = false;
    std::string icon;  // an image beside the text, named as image controls name theirs
};

class PopupMenu {
public:
    void Init(Window& window) { window_ = &window; }
    void AddItem(std::string name, std::string text, int depth = 1);
    void AddItem(PopupItem item) { items_.push_back(std::move(item)); }
    // An item that stands for a control; its text is the control's own when none is given.
    void AddItemMimic(std::string name, int control, std::string text = {});
    void AddSeparator(int depth = 1);
    void SetItemEnable(const std::string& name, bool enabled);
    void SetItemCheck(const std::string& name, bool checked);

    // Shows the menu; a chosen item that stands for a control posts that control its event.
    // Returns the chosen item's name, empty when none was chosen.
    std::string Ask();
    std::string LastSelection() const { return lastSelection_; }
    const std::vector<PopupItem>& Items() const { return items_; }

private:
    std::vector<MenuItem> menuItems() const;
    PopupItem* find(const std::string& name);

    Window* window_ = nullptr;
    std::vector<PopupItem> items_;
    std::string lastSelection_;
};

}  // namespace zev
