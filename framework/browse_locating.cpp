// The list's locators: finding a record by what is typed along the current order.

#include "framework/browse_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr std::size_t kShadowChars = 40;

}  // namespace

void BrowseManager::AddLocator(BrowseLocator locator) {
    locators_[CurrentOrder()] = std::move(locator);
}

BrowseLocator* BrowseManager::locator() {
    const auto found = locators_.find(CurrentOrder());
    return found == locators_.end() ? nullptr : &found->second;
}

// A key typed on the list: a step locator jumps by it, an incremental or filtered one adds it to
// what was typed (Backspace takes the last character back).
Level BrowseManager::locatorKey(int key) {
    BrowseLocator* typedFor = locator();
    const char typed = typedCharacter(key);
    if (typedFor == nullptr || typedFor->control != 0 || (typed == '\0' && key != kKeyBackspace)) {
        return Level::Done;
    }
    if (typedFor->kind == LocatorKind::Step) {
        if (typed != '\0') {
            locate(text::toUtf8(std::string(1, typed)));
        }
        return kHandled;
    }
    std::string shadow = text::fromUtf8(typedFor->shadow);
    if (key == kKeyBackspace) {
        if (!shadow.empty()) {
            shadow.pop_back();
        }
    } else if (shadow.size() < kShadowChars) {
        shadow += typed;
    }
    typedFor->shadow = text::toUtf8(shadow);
    if (typedFor->kind == LocatorKind::Filtered) {
        filterBy(*typedFor);
    } else {
        locate(typedFor->shadow);
    }
    return kHandled;
}

// Shows the list from the first record whose free key component is at or after `typed`.
void BrowseManager::locate(const std::string& typed) {
    const std::size_t free = FreeComponent();
    BrowseLocator* current = locator();
    if (free == 0 || current == nullptr) {
        return;
    }
    FileManager& file = PrimaryFile();
    const std::size_t key = Order().key;
    const std::string value = current->noCase ? text::upperUtf8(typed) : typed;
    file.Buffer().write(file.KeyComponentField(key, free), Value::text(value));
    file.ClearKey(key, free + 1, file.KeyComponentCount(key), false);
    const BusyCursor busy;
    rows_.clear();
    ResetAtKeyValues();
    fetch(true, itemsToFill_);
    if (rows_.empty()) {
        ViewManager::Reset();
        fetch(false, itemsToFill_);  // past the last record: the last page
    }
    selected_ = rows_.empty() ? 0 : 1;
    show();
}

// What was typed for the current order's locator is forgotten, and so is its filter.
void BrowseManager::clearLocator() {
    BrowseLocator* current = locator();
    if (current == nullptr) {
        return;
    }
    current->shadow.clear();
    SetFilter("", kLocatorFilter);
    SetPrefixRange({});
    if (current->control != 0) {
        window().setValue(current->control, "");
        window().display(current->control);
    }
}

// The locator's entry was accepted: what it holds is looked for.
Level BrowseManager::locatorEntry(int control) {
    BrowseLocator* typedFor = locator();
    if (typedFor == nullptr || typedFor->control == 0 || control != typedFor->control) {
        return Level::Done;
    }
    typedFor->shadow = window().state(typedFor->control).value;
    if (typedFor->kind == LocatorKind::Filtered) {
        filterBy(*typedFor);
    } else {
        locate(typedFor->shadow);
    }
    return kHandled;
}

void BrowseManager::filterBy(BrowseLocator& typedFor) {
    FileManager& file = PrimaryFile();
    const std::size_t key = Order().key;
    const std::size_t free = FreeComponent();
    if (free == 0) {
        return;
    }
    const std::string name = file.KeyComponentName(key, free);
    SetFilter(filteredLocatorExpression(name, typedFor.shadow, typedFor.floatRight),
              kLocatorFilter);
    SetPrefixRange(typedFor.floatRight ? std::string() : typedFor.shadow);
    ApplyFilter();
    file.Buffer().write(file.KeyComponentField(key, free), Value::text(typedFor.shadow));
    if (typedFor.control != 0) {
        window().display(typedFor.control);
    }
    ResetFromStart();
}

}  // namespace zev
