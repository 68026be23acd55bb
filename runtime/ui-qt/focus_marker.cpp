/*
 * Draws the focus highlight as a transparent sibling of the control, sized to cover both the "»"
 * column and the frame, and raised above the other children. The event filter on the control runs
 * follow() on every move or resize, so the marker's geometry always comes from the control's
 * current rectangle. Painting works out the frame again, in the marker's own coordinates.
 */
#include "runtime/ui-qt/focus_marker.h"

#include <QEvent>
#include <QPainter>

namespace zev {
namespace {

const QColor kMarkColor(128, 128, 128);
const QString kArrow = QStringLiteral("\u00bb");

}  // namespace

FocusMarker::FocusMarker(QWidget& control, const DialogUnits& units)
    : QWidget(control.parentWidget()),
      control_(control),
      frameX_(units.x(2)),
      frameY_(units.y(2)),
      arrowX_(units.x(8)) {
    setObjectName(QStringLiteral("focusMarker"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control_.installEventFilter(this);
    follow();
}

QRect FocusMarker::frameAround() const {
    return control_.geometry().adjusted(-frameX_, -frameY_, frameX_, frameY_);
}

void FocusMarker::follow() {
    const QRect frame = frameAround();
    const int left = control_.x() - arrowX_;
    // The marker starts arrowX_ pixels left of the control, so it is arrowX_ - frameX_ pixels
    // wider on the left than the frame. For example, frameX_ 3 and arrowX_ 12 give a 9-pixel arrow
    // strip.
    setGeometry(QRect(QPoint(left, frame.top()), frame.bottomRight()));
    raise();
}

bool FocusMarker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        follow();
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(kMarkColor);
    const QRect frame = frameAround().translated(-pos());
    // With a one-pixel pen, drawRect covers one pixel more than the rectangle in each direction,
    // so shrinking by one keeps the right and bottom lines inside the widget.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // The arrow gets the strip between the marker's left edge and the frame.
    const QRect arrow(0, frame.top(), arrowX_ - frameX_, frame.height());
    painter.drawText(arrow, Qt::AlignLeft | Qt::AlignVCenter, kArrow);
}

}  // namespace zev
