/*
 * Builds the program's main window around a multiple-document area and routes what happens there.
 * Windows inside join through adopt and leave through childClosing, and activating a sub-window
 * moves active_, tells both windows and refreshes the toolbar. Menu choices go to this window's
 * input, to the focused control's editing or to arranging the windows, and toolbar presses go to
 * the active window.
 */
#include "runtime/ui-qt/frame_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/form_window.h"
#include "runtime/ui-qt/frame_toolbar.h"
#include "runtime/ui-qt/image_files.h"
#include "runtime/ui-qt/menu_bar.h"
#include "runtime/ui-qt/size_limits.h"
#include "runtime/ui-qt/standard_actions.h"

namespace zev {
namespace {

constexpr int kUndescribedSizePercent = 80;

// The frame's font family becomes the program's.
void useFrameFont(const WindowDescription& description) {
    if (description.fontFamily.empty()) {
        return;
    }
    QFont font = QApplication::font();
    font.setFamily(QString::fromStdString(description.fontFamily));
    QApplication::setFont(font);
}

QSize frameSize(const WindowDescription& description) {
    if (description.at.width > 0 && description.at.height > 0) {
        return DialogUnits(QApplication::font()).pixels(description.at).size();
    }
    // Without both a positive width and height, the frame takes 80% of the primary screen's
    // available size: 1920x1040 gives 1536x832, and with no screen the 1024x768 fallback gives
    // 819x614.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableSize() : QSize(1024, 768);
    return available * kUndescribedSizePercent / 100;
}

}  // namespace

FrameWindow::FrameWindow(QMainWindow& window, const WindowDescription& description,
                         std::shared_ptr<WindowInput> input)
    : QtWindow(window, std::move(input)),
      window_(window),
      area_(new QMdiArea),
      background_(description.background) {
    // This must come before the resize below, because frameSize measures in the application font
    // that this call sets.
    useFrameFont(description);
    const QIcon icon = imageIcon(description.icon.empty() ? kProgramIcon : description.icon);
    QApplication::setWindowIcon(icon);
    window_.setWindowIcon(icon);
    setTitle(description.title);
    area_->setObjectName(QStringLiteral("frameArea"));
    window_.setCentralWidget(area_);
    menu_ = buildMenuBar(*window_.menuBar(), description.menu,
                         [this](int id, StandardAction action) { chosen(id, action); });
    toolbar_ = std::make_unique<FrameToolbar>(window_, description.toolbar,
                                              [this](int button) { pressed(button); });
    window_.setStatusBar(new QStatusBar);
    // Watching the viewport lets eventFilter repaint the background at each new size.
    area_->viewport()->installEventFilter(this);
    connect(area_, &QMdiArea::subWindowActivated, this, &FrameWindow::subWindowActivated);
    window_.resize(frameSize(description));
}

FrameWindow::~FrameWindow() = default;

void FrameWindow::adopt(QMdiSubWindow& sub, FormWindow& child) {
    // The child is registered before its sub-window joins the area, so any activation that follows
    // finds it through childIn.
    children_.emplace_back(&sub, &child);
    child.joinFrame(*this);
    area_->addSubWindow(&sub);
}

FormWindow* FrameWindow::childIn(const QMdiSubWindow* sub) const {
    // A null or never-adopted sub-window matches nothing and yields nullptr.
    for (const auto& [window, child] : children_) {
        if (window == sub) {
            return child;
        }
    }
    return nullptr;
}

void FrameWindow::childToolbarChanged(const FormWindow& child) {
    // A change from a window that is not active is not shown now; showFor reads that window's
    // settings once it becomes active.
    if (active_ == &child) {
        toolbar_->showFor(&child);
    }
}

void FrameWindow::childClosing(const FormWindow& child) {
    std::erase_if(children_, [&](const auto& entry) { return entry.second == &child; });
    // Clearing active_ here, rather than waiting for the QPointer to reset, also updates the
    // toolbar, so no button stays enabled for a closed window.
    if (active_ == &child) {
        active_ = nullptr;
        toolbar_->showFor(nullptr);
    }
}

// Deactivation of the whole frame (another program, a dialog) leaves the active window as it
// was: only a change from one window inside to another counts.
void FrameWindow::subWindowActivated(QMdiSubWindow* sub) {
    FormWindow* child = childIn(sub);
    // Returning on the same child keeps a repeated activation from telling that child again.
    if (child == nullptr || child == active_) {
        return;
    }
    if (active_) {
        // The old window hears that it lost activation before the new one hears that it gained it.
        active_->activated(false);
    }
    active_ = child;
    child->activated(true);
    toolbar_->showFor(child);
}

void FrameWindow::chosen(int id, StandardAction action) {
    switch (action) {
        case StandardAction::None:
            push(userAction(UserInput::Kind::Press, id));
            break;
        case StandardAction::Cut:
        case StandardAction::Copy:
        case StandardAction::Paste:
            editFocusedControl(action);
            break;
        default:
            arrangeWindows(*area_, action);
            break;
    }
}

void FrameWindow::pressed(int button) const {
    // With no active window the press is dropped, and showFor has disabled the buttons in that
    // case anyway.
    if (active_) {
        active_->pressToolbarButton(button);
    }
}

void FrameWindow::setInert(bool inert) {
    window_.menuBar()->setEnabled(!inert);
    toolbar_->setInert(inert);
}

void FrameWindow::setMenuItemDisabled(int item, bool disabled) {
    if (const auto found = menu_.find(item); found != menu_.end()) {
        found->second->setEnabled(!disabled);
    }
}

void FrameWindow::arrange(StandardAction action) {
    arrangeWindows(*area_, action);
}

void FrameWindow::setSizeLimits(const SizeLimits& limits) {
    limitSize(window_, *area_, DialogUnits(QApplication::font()), limits);
}

void FrameWindow::resizeInside(Size size) {
    const DialogUnits units(QApplication::font());
    // The space taken by the menu, toolbar and status bar is kept. For example, if the window is
    // 1000x700, the area is 980x600 and the size converts to 300x200 pixels, the window becomes
    // 320x300.
    window_.resize(window_.size() - area_->size() +
                   QSize(units.x(size.width), units.y(size.height)));
}

FontMeasure FrameWindow::measure() const {
    return DialogUnits(QApplication::font()).measure();
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize) {
        paintBackground();
    }
    return QtWindow::eventFilter(watched, event);
}

void FrameWindow::paintBackground() {
    const QPixmap picture =
        imagePixmap(background_, area_->viewport()->size(), Qt::IgnoreAspectRatio);
    // A null pixmap leaves the area's previous background in place.
    if (!picture.isNull()) {
        area_->setBackground(picture);
    }
}

}  // namespace zev
