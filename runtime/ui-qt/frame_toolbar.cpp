/*
 * Builds the frame's toolbar from the button descriptions and keeps each button's enabled state in
 * step with the active window inside the frame. Each action calls the given callback with its
 * button id, and showFor recomputes every action's state whenever the active window or its
 * settings change.
 */
#include "runtime/ui-qt/frame_toolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <array>

#include "runtime/ui-qt/form_window.h"
#include "runtime/ui-qt/image_files.h"

namespace zev {
namespace {

constexpr int kFirstButton = 3001;
constexpr std::array<const char*, 13> kButtonIcons = {
    "insertar", "cambiar",          "borrar",          "seleccionar", "ultimo",
    "primero",  "pagina-siguiente", "pagina-anterior", "siguiente",   "anterior",
    "buscar",   "repetir",          "ayuda",
};

QString captionOf(const ControlDescription& button) {
    const std::string& caption = button.text.empty() ? button.tip : button.text;
    return QString::fromStdString(caption);
}

}  // namespace

// Buttons 3001 to 3013 map onto the table in order: 3003 gives index 2, the third name, while 3000
// or 3014 fall outside and give an empty string.
std::string defaultToolbarIcon(int button) {
    const int index = button - kFirstButton;
    return index >= 0 && index < static_cast<int>(kButtonIcons.size())
               ? kButtonIcons[static_cast<std::size_t>(index)]
               : std::string();
}

FrameToolbar::FrameToolbar(QMainWindow& window, const std::vector<ControlDescription>& buttons,
                           std::function<void(int button)> pressed)
    : bar_(window.addToolBar(QStringLiteral("Herramientas"))) {
    bar_->setObjectName(QStringLiteral("toolbar"));
    bar_->setMovable(false);
    bar_->setIconSize(QSize(24, 24));
    for (const ControlDescription& button : buttons) {
        const std::string icon = button.icon.empty() ? defaultToolbarIcon(button.id) : button.icon;
        QAction* action = bar_->addAction(imageIcon(icon), captionOf(button));
        action->setObjectName(QString::fromStdString(button.name));
        action->setToolTip(QString::fromStdString(button.tip.empty() ? button.text : button.tip));
        action->setStatusTip(action->toolTip());
        action->setVisible(!button.hidden);
        // The lambda holds its own copies of the callback and the id, so it stays valid after the
        // loop's button goes out of scope.
        QObject::connect(action, &QAction::triggered, action,
                         [pressed, id = button.id] { pressed(id); });
        actions_[button.id] = action;
        describedDisabled_[button.id] = button.disabled;
    }
    // Every button starts disabled, since no window inside is active yet.
    showFor(nullptr);
}

void FrameToolbar::showFor(const FormWindow* active) {
    for (const auto& [id, action] : actions_) {
        const bool disabled = active == nullptr ||
                              active->toolbarButtonDisabled(id).value_or(describedDisabled_.at(id));
        action->setEnabled(!disabled);
    }
}

void FrameToolbar::setInert(bool inert) {
    // Only the bar's own enabled flag changes, so each action keeps the state showFor last gave
    // it.
    bar_->setEnabled(!inert);
}

}  // namespace zev
