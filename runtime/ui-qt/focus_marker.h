#pragma once
// The focus highlight around the control that has the focus: a mid-grey frame two dialog units
// outside the control and a "»" eight dialog units to its left. It lies over the control's
// parent, lets every click through and follows the control when it moves or changes size.

#include <QWidget>

#include "runtime/ui-qt/dialog_units.h"

namespace zev {

class FocusMarker : public QWidget {
public:
    FocusMarker(QWidget& control, const DialogUnits& units);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QRect frameAround() const;  // in the parent's coordinates

    QWidget& control_;
    int frameX_;
    int frameY_;
    int arrowX_;
};

}  // namespace zev
