/*
 * Shows and keeps the text the caller sets, with the arrows acting on the number inside it: stepBy
 * rewrites the line edit through steppedNumber, and stepEnabled turns both arrows off while the
 * box is read-only.
 */
#include "runtime/ui-qt/text_spin_box.h"

#include <QLineEdit>

namespace zev {

TextSpinBox::TextSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {}

void TextSpinBox::setText(const QString& text) {
    lineEdit()->setText(text);
}

void TextSpinBox::stepBy(int steps) {
    setText(steppedNumber(text(), steps));
}

QAbstractSpinBox::StepEnabled TextSpinBox::stepEnabled() const {
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QString steppedNumber(const QString& text, int steps) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool isNumber = false;
    // Worked example: "  1,234.50" becomes "1234.50", the point sits at 4, so decimals is 7 - 4 -
    // 1 = 2 and one step gives "1235.50"; an empty text counts as 0 and gives "1".
    const double number = plain.isEmpty() ? 0 : plain.toDouble(&isNumber);
    if (!plain.isEmpty() && !isNumber) {
        return text;
    }
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(plain.size() - point - 1);
    return QString::number(number + steps, 'f', decimals);
}

}  // namespace zev
