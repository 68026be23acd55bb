#pragma once
// The spin control: a number shown through its picture, with up and down arrows. The text stays
// the picture's text; an arrow adds or takes one from the number in it and writes it back plainly
// (the window formats it again when the value is typed).

#include <QAbstractSpinBox>
#include <QString>

namespace zev {

class TextSpinBox : public QAbstractSpinBox {
public:
    explicit TextSpinBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

// The number in a picture's text ("  1,234.50" is 1234.5) moved by `steps`, written with as
// many decimals as the text had; the text unchanged when it holds no number.
QString steppedNumber(const QString& text, int steps);

}  // namespace zev
