#include "runtime/ui-qt/popup_menu.h"

#include <QCursor>
#include <QMenu>
#include <memory>

#include "runtime/ui-qt/menu_bar.h"

namespace zev {

QMenu* openPopupMenu(const std::vector<MenuItem>& items, QWidget* parent,
                     std::function<void(int)> answer) {
    if (items.empty()) {
        answer(0);
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    auto chosen = std::make_shared<bool>(false);
    // An item triggered some other way than by a click (a shortcut, an accessibility tool)
    // leaves the menu open; the choice closes it.
    buildMenu(*menu, items, [menu, answer, chosen](int id, StandardAction) {
        if (!*chosen) {
            *chosen = true;
            answer(id);
        }
        menu->hide();
    });
    // A click or a key hides the menus first and triggers the item after: a closed menu means no
    // choice only once the event that closed it is over.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, answer, chosen] {
        QMetaObject::invokeMethod(
            menu,
            [menu, answer, chosen] {
                if (!*chosen) {
                    *chosen = true;
                    answer(0);
                }
                menu->deleteLater();
            },
            Qt::QueuedConnection);
    });
    menu->popup(QCursor::pos());
    return menu;
}

}  // namespace zev
