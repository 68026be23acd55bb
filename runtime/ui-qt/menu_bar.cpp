/*
 * Builds QMenuBar and QMenu contents from a tree of MenuItems. MenuBuilder recurses into submenus
 * and records every action it creates by item id in the caller's map. Each leaf action's triggered
 * signal calls a copy of the chosen callback with the item's id and standard action.
 */
#include "runtime/ui-qt/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "runtime/ui-qt/image_files.h"

namespace zev {
namespace {

class MenuBuilder {
public:
    MenuBuilder(const MenuChoice& chosen, std::map<int, QAction*>& actions)
        : chosen_(chosen), actions_(actions) {}

    // Adds the items to a menu or to the bar itself (both take actions and menus alike).
    template <typename Holder>
    void fill(Holder& holder, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.separator) {
                holder.addSeparator();
                continue;
            }
            const QString text = QString::fromStdString(item.text);
            QAction* action = nullptr;
            if (item.items.empty()) {
                action = holder.addAction(text);
                // The action is the connection's context, so the connection ends when the action
                // is destroyed.
                QObject::connect(action, &QAction::triggered, action,
                                 [chosen = chosen_, id = item.id, standard = item.action] {
                                     chosen(id, standard);
                                 });
            } else {
                QMenu* menu = holder.addMenu(text);
                menu->setToolTipsVisible(true);
                fill(*menu, item.items);
                // A submenu is represented by its menuAction, so describe() gives it an icon, tips
                // and an enabled state, and puts it into the map too.
                action = menu->menuAction();
            }
            describe(*action, item);
        }
    }

private:
    void describe(QAction& action, const MenuItem& item) {
        if (!item.icon.empty()) {
            action.setIcon(imageIcon(item.icon));
        }
        const QString tip = QString::fromStdString(item.tip);
        action.setStatusTip(tip);
        // Without a tip, the tooltip repeats the item's text.
        action.setToolTip(tip.isEmpty() ? action.text() : tip);
        action.setEnabled(!item.disabled);
        // When two items share an id, the later one replaces the earlier one in the map.
        actions_[item.id] = &action;
    }

    const MenuChoice& chosen_;
    std::map<int, QAction*>& actions_;
};

}  // namespace

std::map<int, QAction*> buildMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items,
                                     const MenuChoice& chosen) {
    std::map<int, QAction*> actions;
    MenuBuilder(chosen, actions).fill(bar, items);
    return actions;
}

std::map<int, QAction*> buildMenu(QMenu& menu, const std::vector<MenuItem>& items,
                                  const MenuChoice& chosen) {
    std::map<int, QAction*> actions;
    menu.setToolTipsVisible(true);
    MenuBuilder(chosen, actions).fill(menu, items);
    return actions;
}

}  // namespace zev
