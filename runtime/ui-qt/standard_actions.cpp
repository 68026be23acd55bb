/*
 * Carries out the menu's standard actions on the GUI thread, with no procedure involved. Edit
 * actions go to whichever widget has the focus, trying each kind of Qt text editor in turn.
 * Arrangements go to the frame's QMdiArea, using Qt's own tiling and cascading and a row of its
 * own for minimized sub-windows.
 */
#include "runtime/ui-qt/standard_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zev {
namespace {

// Returns true whenever `widget` is an Editor, even for an action it ignores, so the caller stops
// looking. Null or any other type gives false, and the next type is tried.
template <typename Editor>
bool edit(QWidget* widget, StandardAction action) {
    auto* editor = qobject_cast<Editor*>(widget);
    if (editor == nullptr) {
        return false;
    }
    switch (action) {
        case StandardAction::Cut:
            editor->cut();
            break;
        case StandardAction::Copy:
            editor->copy();
            break;
        case StandardAction::Paste:
            editor->paste();
            break;
        default:
            break;
    }
    return true;
}

void arrangeIcons(QMdiArea& area) {
    // The icons sit on the viewport's bottom edge: a 30-pixel-high icon in a 400-pixel viewport
    // moves to y 370.
    const int bottom = area.viewport()->height();
    int left = 0;
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (window->isMinimized()) {
            window->move(left, bottom - window->height());
            // Each icon starts where the previous one ended, in the list's order; the row never
            // wraps.
            left += window->width();
        }
    }
}

}  // namespace

void editFocusedControl(StandardAction action) {
    // Null when no widget of the application has the focus; then nothing happens.
    QWidget* focused = QApplication::focusWidget();
    // Short-circuits: the first editor type that matches does the edit and the later ones are not
    // tried.
    if (focused == nullptr || edit<QLineEdit>(focused, action) ||
        edit<QPlainTextEdit>(focused, action) || edit<QTextEdit>(focused, action)) {
        return;
    }
    // Combos and spins keep their text in a line inside them.
    edit<QLineEdit>(focused->findChild<QLineEdit*>(), action);
}

void arrangeWindows(QMdiArea& area, StandardAction action) {
    switch (action) {
        case StandardAction::Tile:
            area.tileSubWindows();
            break;
        case StandardAction::Cascade:
            area.cascadeSubWindows();
            break;
        case StandardAction::ArrangeIcons:
            arrangeIcons(area);
            break;
        default:
            break;
    }
}

}  // namespace zev
