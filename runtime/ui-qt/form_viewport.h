#pragma once
// What a window of controls shows its body through: a scroll area that asks for the size the
// window is described with (or the body's own, within most of the screen) and scrolls when the
// window is made smaller.

#include <QScrollArea>
#include <QSize>

namespace zev {

class FormViewport : public QScrollArea {
public:
    // `wanted` invalid: the body's size.
    FormViewport(QWidget& body, QSize wanted);
    QSize sizeHint() const override;

private:
    QSize wanted_;
};

}  // namespace zev
