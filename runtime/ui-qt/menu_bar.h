#pragma once
// The frame's menu bar and the popup menus, built from menu items: "&" marks each mnemonic, an
// item's icon stands beside its text, its tip shows in the status bar and as its tooltip,
// separators and submenus stand where the items put them, disabled items start disabled. Choosing
// an item calls `chosen` with its id and standard action.

#include <functional>
#include <map>
#include <vector>

#include "runtime/ui/window_description.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zev {

using MenuChoice = std::function<void(int id, StandardAction action)>;

// Every item's action (a submenu's too), by id.
std::map<int, QAction*> buildMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items,
                                     const MenuChoice& chosen);
std::map<int, QAction*> buildMenu(QMenu& menu, const std::vector<MenuItem>& items,
                                  const MenuChoice& chosen);

}  // namespace zev
