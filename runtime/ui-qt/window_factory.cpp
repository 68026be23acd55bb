/*
 * Builds each window by the description's kind: a frame becomes a QMainWindow remembered in
 * frame_, a child goes into the frame's MDI area while a frame is open, and anything else becomes
 * its own top-level widget. Every window made is kept in windows_ as a QPointer, so ones Qt has
 * already deleted read as null. closeAll disposes the rest newest first.
 */
#include "runtime/ui-qt/window_factory.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "runtime/ui-qt/form_window.h"
#include "runtime/ui-qt/frame_window.h"

namespace zev {

WindowFactory::WindowFactory() = default;

WindowFactory::~WindowFactory() = default;

QtWindow* WindowFactory::open(const WindowDescription& description,
                              const std::vector<ControlState>& states,
                              std::shared_ptr<WindowInput> input) {
    QtWindow* window = nullptr;
    if (description.kind == WindowKind::Frame) {
        window = openFrame(description, std::move(input));
    } else if (description.kind == WindowKind::Child && frame_) {
        window = openInsideFrame(description, states, std::move(input));
    } else {
        window = openOnItsOwn(description, states, std::move(input));
    }
    // Drops entries whose windows Qt has already deleted before adding the new one, so the list
    // does not keep growing with closed windows.
    std::erase_if(windows_, [](const QPointer<QtWindow>& open) { return open.isNull(); });
    windows_.emplace_back(window);
    return window;
}

// A frame's own controls have no place to go: the frame holds windows, not controls.
QtWindow* WindowFactory::openFrame(const WindowDescription& description,
                                   std::shared_ptr<WindowInput> input) {
    auto* main = new QMainWindow;
    auto* frame = new FrameWindow(*main, description, std::move(input));
    // A new frame replaces the remembered one; Child windows opened after it go inside it and
    // dialogs open over it.
    frame_ = frame;
    main->show();
    return frame;
}

QtWindow* WindowFactory::openInsideFrame(const WindowDescription& description,
                                         const std::vector<ControlState>& states,
                                         std::shared_ptr<WindowInput> input) {
    auto* sub = new QMdiSubWindow;
    auto* form = new FormWindow(*sub, description, states, std::move(input));
    frame_->adopt(*sub, *form);
    // Sizes the subwindow to its contents first, so the fixed size below is that fitted size for a
    // window the user may not resize.
    sub->adjustSize();
    if (!description.resizable) {
        sub->setFixedSize(sub->size());
    }
    // Moves the window only when the description gives it a position.
    if (const auto at = form->describedPosition()) {
        sub->move(*at);
    }
    sub->show();
    frame_->area().setActiveSubWindow(sub);
    form->opened();
    return form;
}

QtWindow* WindowFactory::openOnItsOwn(const WindowDescription& description,
                                      const std::vector<ControlState>& states,
                                      std::shared_ptr<WindowInput> input) {
    const bool tool = description.kind == WindowKind::Tool;
    // A tool window floats over the frame while one is open; with no frame, or for any other kind,
    // the widget has no parent.
    QWidget* parent = tool && frame_ ? &frame_->top() : nullptr;
    auto* top = new QWidget(parent, tool ? Qt::Tool : Qt::Window);
    auto* form = new FormWindow(*top, description, states, std::move(input));
    top->adjustSize();
    if (!description.resizable) {
        top->setFixedSize(top->size());
    }
    if (const auto at = form->describedPosition()) {
        top->move(*at);
    }
    top->show();
    form->opened();
    return form;
}

QWidget* WindowFactory::dialogParent() const {
    if (frame_) {
        return &frame_->top();
    }
    // Null when no window of the application is active.
    return QApplication::activeWindow();
}

void WindowFactory::closeAll() {
    // Children first: a frame's deletion takes the windows inside with it.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        // Entries whose windows are already gone read as null and are skipped.
        if (QtWindow* window = *it) {
            window->dispose();
        }
    }
    windows_.clear();
}

}  // namespace zev
