/*
 * Wraps the body in a frameless scroll area that resizes the body with itself, so scroll bars
 * appear only below the body's minimum. Without a described size, the hint is the body's hint or
 * minimum, capped at 85 percent of the primary screen.
 */
#include "runtime/ui-qt/form_viewport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace zev {
namespace {

constexpr int kMostOfTheScreenPercent = 85;

QSize mostOfTheScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableSize() : QSize(800, 600);
    return available * kMostOfTheScreenPercent / 100;
}

}  // namespace

FormViewport::FormViewport(QWidget& body, QSize wanted) : wanted_(wanted) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(&body);
}

QSize FormViewport::sizeHint() const {
    if (wanted_.isValid()) {
        return wanted_;
    }
    QSize body = widget()->sizeHint().expandedTo(widget()->minimumSize());
    const QSize most = mostOfTheScreen();
    if (body.height() > most.height()) {
        // A body that is too tall will show a vertical scroll bar. Its width is added so the bar
        // does not also force a horizontal one.
        body.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    return body.boundedTo(most);
}

}  // namespace zev
