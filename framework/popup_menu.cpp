/*
 * Holds a window's popup items in order and turns them into a nested menu when shown. menuItems
 * numbers each entry by its place in items_ from 1, and Ask maps the chosen number back to that
 * item. Ask then records the item's name and, when it stands for a control, posts that control its
 * event. Mimic items read the window's control state twice: when added, for their text, and each
 * time the menu is built, for their disabled state.
 */
#include "framework/popup_menu.h"

#include "runtime/core/text.h"

namespace zev {
namespace {

// menuItems tests for this name exactly, while find compares names ignoring case.
constexpr const char* kSeparator = "Separator";

}  // namespace

void PopupMenu::AddItem(std::string name, std::string text, int depth) {
    items_.push_back({.name = std::move(name), .text = std::move(text), .depth = depth});
}

void PopupMenu::AddItemMimic(std::string name, int control, std::string text) {
    // The control's text is used only when no text was given and the window describes that
    // control. Otherwise the text stays empty.
    if (text.empty() && window_ != nullptr && window_->describe(control) != nullptr) {
        text = window_->state(control).text;
    }
    items_.push_back(
        {.name = std::move(name), .text = std::move(text), .controlId = control, .mimic = true});
}

void PopupMenu::AddSeparator(int depth) {
    items_.push_back({.name = kSeparator, .depth = depth});
}

// Returns the first item matching the name ignoring case, so a later item of the same name cannot
// be reached. Callers ignore unknown names.
PopupItem* PopupMenu::find(const std::string& name) {
    for (auto& item : items_) {
        if (text::compareNoCase(item.name, name) == 0) {
            return &item;
        }
    }
    return nullptr;
}

void PopupMenu::SetItemEnable(const std::string& name, bool enabled) {
    if (auto* item = find(name)) {
        item->disabled = !enabled;
    }
}

void PopupMenu::SetItemCheck(const std::string& name, bool checked) {
    if (auto* item = find(name)) {
        item->check = checked;
    }
}

// Items become menu entries numbered by their place (1, 2, ...); depth nests them.
std::vector<MenuItem> PopupMenu::menuItems() const {
    std::vector<MenuItem> top;
    std::vector<std::vector<MenuItem>*> levels{&top};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const PopupItem& item = items_[i];
        // A depth below 1 is treated as 1.
        const std::size_t depth = static_cast<std::size_t>(item.depth < 1 ? 1 : item.depth);
        // Moving to a shallower depth drops back to that level's list.
        while (levels.size() > depth) {
            levels.pop_back();
        }
        // Descends only into the last entry of each level and stops at an empty level. So after A
        // at depth 1, an item B at depth 3 lands in A's submenu, and a first item of depth 3 lands
        // at the top.
        while (levels.size() < depth && !levels.back()->empty()) {
            levels.push_back(&levels.back()->back().items);
        }
        MenuItem entry;
        entry.name = item.name;
        // A checked item shows a check mark before its text.
        entry.text = item.check ? "✓ " + item.text : item.text;
        entry.separator = item.name == kSeparator;
        entry.icon = item.icon;
        // Ask relies on this number being the item's index plus 1.
        entry.id = static_cast<int>(i + 1);
        entry.disabled = item.disabled;
        // A mimic item is disabled if it is disabled itself or its control is disabled or hidden
        // at the time of showing.
        if (item.mimic && window_ != nullptr && window_->describe(item.controlId) != nullptr) {
            const ControlState& state = window_->state(item.controlId);
            entry.disabled = entry.disabled || state.disabled || state.hidden;
        }
        levels.back()->push_back(std::move(entry));
    }
    return top;
}

std::string PopupMenu::Ask() {
    const int chosen = currentDesktop()->askPopup(menuItems());
    // Zero, negative or out-of-range results all count as no choice and clear the last selection.
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > items_.size()) {
        lastSelection_.clear();
        return {};
    }
    const PopupItem& item = items_[static_cast<std::size_t>(chosen - 1)];
    lastSelection_ = item.name;
    // Any item with a control posts its event, including one added whole through
    // AddItem(PopupItem), not only mimic items.
    if (item.controlId != 0 && window_ != nullptr) {
        window_->post(item.event, item.controlId);
    }
    return item.name;
}

}  // namespace zev
