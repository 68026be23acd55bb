/*
 * Gives a procedure's window its GUI-thread side over a top widget it does not own. A Close event
 * on the top widget is turned into a Close input, and timer ticks are turned into Tick inputs;
 * both are pushed onto the shared WindowInput. Title, inertness and beeps go straight to Qt, while
 * the other virtual calls do nothing here and are left to subclasses. dispose() raises disposing_
 * so the filter stops holding closes back, runs closing(), then deletes the top widget and this
 * window with it.
 */
#include "runtime/ui-qt/qt_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zev {

UserInput userAction(UserInput::Kind kind, int control, int code, std::string text) {
    UserInput input;
    input.kind = kind;
    input.control = control;
    input.code = code;
    input.text = std::move(text);
    return input;
}

QtWindow::QtWindow(QWidget& top, std::shared_ptr<WindowInput> input)
    : QObject(&top), top_(top), input_(std::move(input)) {
    // The filter sees the top widget's Close events before the widget does, so eventFilter can
    // hold them back.
    top_.installEventFilter(this);
}

void QtWindow::update(int, const ControlState&) {}

void QtWindow::setFocus(int) {}

void QtWindow::setTitle(const std::string& title) {
    top_.setWindowTitle(QString::fromStdString(title));
}

void QtWindow::setInert(bool inert) {
    top_.setEnabled(!inert);
}

void QtWindow::setMenuItemDisabled(int, bool) {}

void QtWindow::setToolbarButtonDisabled(int, bool) {}

void QtWindow::arrange(StandardAction) {}

void QtWindow::beep() {
    QApplication::beep();
}

void QtWindow::showList(int, const ListPage&) {}

void QtWindow::setTimer(int hundredths) {
    // Zero or a negative interval only stops a running timer and keeps it for reuse; no timer is
    // made just to be stopped.
    if (hundredths <= 0) {
        if (timer_ != nullptr) {
            timer_->stop();
        }
        return;
    }
    if (timer_ == nullptr) {
        // Made once, as a child of this window so it goes with it; later calls only restart it.
        timer_ = new QTimer(this);
        timer_->setTimerType(Qt::PreciseTimer);
        connect(timer_, &QTimer::timeout, this,
                [this] { push(userAction(UserInput::Kind::Tick)); });
    }
    // Hundredths to milliseconds: 50 gives a 500 ms interval. start() on a running timer restarts
    // it with the new interval.
    timer_->start(hundredths * 10);
}

void QtWindow::dispose() {
    // Set first so eventFilter no longer turns Close events into requests while the window goes.
    disposing_ = true;
    closing();
    // The top widget is this object's QObject parent, so this deletes `this` too; no member may be
    // touched afterwards.
    delete &top_;
}

void QtWindow::push(UserInput input) const {
    input_->push(std::move(input));
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the top widget's own close, and only before dispose(), is held back: ignore() keeps it
    // open, true stops the event, and the procedure gets Close instead.
    if (watched == &top_ && event->type() == QEvent::Close && !disposing_) {
        event->ignore();
        push(userAction(UserInput::Kind::Close));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zev
