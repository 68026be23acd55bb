/*
 * Builds the Qt widget for each kind of dialog control and moves values and looks between the
 * widgets and the control's state. makeControlWidget creates and names the widget; widgetValue
 * reads its value as a string; showValue writes a value back; and showLook applies the caption,
 * choice list, visibility, enabling, read-only mode, font weight and background. Most show steps
 * compare before they set, so an unchanged state causes no extra signals or repaints. Radio
 * buttons keep their value in a dynamic property, and an option's value is found among its direct
 * child radios. A tab's caption and visibility live on its sheet, so they take effect only once
 * the page has been added to a QTabWidget.
 */
#include "runtime/ui-qt/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

#include "runtime/core/picture.h"
#include "runtime/ui-qt/image_files.h"
#include "runtime/ui-qt/list_view.h"
#include "runtime/ui-qt/text_spin_box.h"

namespace zev {
namespace {

// The name of the dynamic property that holds a radio button's value.
constexpr const char* kStoredValue = "storedValue";

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Drops trailing spaces only: "SI  " becomes "SI", while leading spaces and inner spaces stay.
QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

// An image that fills its rect, keeping its proportions, whatever size it is given.
class ImageLabel : public QLabel {
public:
    // Setting the same name again does not load the image a second time.
    void setImage(const std::string& name) {
        if (name == name_) {
            return;
        }
        name_ = name;
        render();
    }
    const std::string& image() const { return name_; }

protected:
    // The image is scaled again on every resize, so it keeps filling the label.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        render();
    }

private:
    void render() { setPixmap(imagePixmap(name_, size(), Qt::KeepAspectRatio)); }

    std::string name_;
};

// Numbers line up on the right, as their pictures' padding intends.
bool showsNumber(const ControlDescription& control) {
    // Controls with no picture are never numbers, so they skip parsing; a picture that fails to
    // parse also counts as not a number.
    const auto picture = control.picture.empty() ? std::nullopt : Picture::parse(control.picture);
    return picture && picture->kind() == PictureKind::Number;
}

QWidget* makeWidget(const ControlDescription& control, const DialogUnits& units) {
    switch (control.kind) {
        case ControlKind::Prompt:
            return new QLabel;
        case ControlKind::Entry: {
            auto* entry = new QLineEdit;
            if (control.password) {
                entry->setEchoMode(QLineEdit::Password);
            }
            if (showsNumber(control)) {
                entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            return entry;
        }
        case ControlKind::Check:
            return new QCheckBox;
        case ControlKind::Option:
        case ControlKind::Group:
            return new QGroupBox;
        case ControlKind::Radio: {
            auto* radio = new QRadioButton;
            // A radio with no value of its own takes its text as its value.
            radio->setProperty(kStoredValue,
                               qt(control.value.empty() ? control.text : control.value));
            return radio;
        }
        case ControlKind::DropList:
        case ControlKind::Combo: {
            auto* combo = new QComboBox;
            combo->setEditable(control.kind == ControlKind::Combo);
            // Text typed into an editable combo is not added to the list; the choices come only
            // from showChoices.
            combo->setInsertPolicy(QComboBox::NoInsert);
            return combo;
        }
        case ControlKind::Spin:
            return new TextSpinBox;
        case ControlKind::Text: {
            auto* text = new QPlainTextEdit;
            // Tab moves the focus to the next control, as in the other controls, rather than
            // typing a tab character.
            text->setTabChangesFocus(true);
            return text;
        }
        case ControlKind::Image: {
            auto* image = new ImageLabel;
            image->setAlignment(Qt::AlignCenter);
            return image;
        }
        case ControlKind::List:
            return new ListView(control.columns, units);
        case ControlKind::Button: {
            auto* button = new QPushButton;
            button->setIcon(imageIcon(control.icon));
            return button;
        }
        case ControlKind::Sheet:
            return new QTabWidget;
        case ControlKind::Tab:
            return new QWidget;
        case ControlKind::Progress: {
            auto* progress = new QProgressBar;
            // The range matches the 0 to 100 clamp in showValue.
            progress->setRange(0, 100);
            return progress;
        }
    }
    // Reached only for a kind the switch does not name, such as a value outside the enumeration.
    return new QWidget;
}

QList<QRadioButton*> radiosOf(const QWidget& option) {
    // Direct children only, so radios inside a nested group do not count toward this option's
    // value.
    return option.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

void chooseRadio(const QWidget& option, const QString& value) {
    for (QRadioButton* radio : radiosOf(option)) {
        // The stored value is trimmed the same way as the value the caller passes, so trailing
        // spaces on either side do not block a match.
        const bool chosen = trimmedRight(radio->property(kStoredValue).toString()) == value;
        if (radio->isChecked() != chosen) {
            // Unchecking the last checked radio needs the group's exclusivity lifted for a moment.
            radio->setAutoExclusive(false);
            radio->setChecked(chosen);
            radio->setAutoExclusive(true);
        }
    }
}

// The sheet and index of a tab's page, once the page is in its sheet.
std::pair<QTabWidget*, int> tabOf(QWidget& page) {
    // QTabWidget keeps its pages inside an internal stack, so the sheet is the page's grandparent;
    // a page not yet in a sheet gives null and -1.
    QWidget* stack = page.parentWidget();
    auto* sheet = qobject_cast<QTabWidget*>(stack != nullptr ? stack->parentWidget() : nullptr);
    return {sheet, sheet != nullptr ? sheet->indexOf(&page) : -1};
}

QStringList qtList(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) {
        list.append(qt(item));
    }
    return list;
}

void showChoices(QComboBox& combo, const QStringList& choices) {
    QStringList present;
    for (int i = 0; i < combo.count(); ++i) {
        present.append(combo.itemText(i));
    }
    // An unchanged list is left alone, which keeps the selection and any typed text.
    if (present == choices) {
        return;
    }
    const QString current = combo.currentText();
    // Blocks signals, so clearing and refilling the list do not report selection changes the user
    // never made.
    const QSignalBlocker quiet(combo);
    combo.clear();
    combo.addItems(choices);
    if (combo.isEditable()) {
        // An editable combo keeps its typed text; a fixed list selects the same text again, or
        // nothing (-1) if it is no longer among the choices.
        combo.setEditText(current);
    } else {
        combo.setCurrentIndex(combo.findText(current));
    }
}

void showCaption(QWidget& widget, const ControlDescription& control, const ControlState& state) {
    const QString caption = qt(state.text);
    switch (control.kind) {
        case ControlKind::Prompt:
            // A prompt tied to a use variable shows that variable's value instead of its caption.
            static_cast<QLabel&>(widget).setText(control.use.empty() ? caption : qt(state.value));
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Button:
            static_cast<QAbstractButton&>(widget).setText(caption);
            break;
        case ControlKind::Option:
        case ControlKind::Group:
            static_cast<QGroupBox&>(widget).setTitle(caption);
            break;
        case ControlKind::Tab:
            if (const auto [sheet, index] = tabOf(widget); sheet != nullptr) {
                sheet->setTabText(index, caption);
            }
            break;
        case ControlKind::Image:
            // The image's file name comes from the value when there is one, and from the text
            // otherwise.
            static_cast<ImageLabel&>(widget).setImage(state.value.empty() ? state.text
                                                                          : state.value);
            break;
        default:
            break;
    }
}

void showVisibleAndEnabled(QWidget& widget, ControlKind kind, const ControlState& state) {
    // A tab's visibility and enabling are set on its sheet's tab, not on the page widget itself.
    if (kind == ControlKind::Tab) {
        if (const auto [sheet, index] = tabOf(widget); sheet != nullptr) {
            sheet->setTabVisible(index, !state.hidden);
            sheet->setTabEnabled(index, !state.disabled);
        }
        return;
    }
    if (widget.isHidden() != state.hidden) {
        widget.setHidden(state.hidden);
    }
    // Equality here means a mismatch: enabled while it should be disabled, or the reverse.
    if (widget.isEnabled() == state.disabled) {
        widget.setEnabled(!state.disabled);
    }
}

void showReadOnly(QWidget& widget, bool readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setReadOnly(readOnly);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        text->setReadOnly(readOnly);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget)) {
        spin->setReadOnly(readOnly);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit()) {
        combo->lineEdit()->setReadOnly(readOnly);
    }
}

void showWeight(QWidget& widget, int weight) {
    QFont font = widget.font();
    // Keeps the weight within QFont's range of 1 to 1000; for example, 0 becomes 1 and 1200
    // becomes 1000.
    const auto wanted = static_cast<QFont::Weight>(std::clamp(weight, 1, 1000));
    if (font.weight() != wanted) {
        font.setWeight(wanted);
        widget.setFont(font);
    }
}

// Editors paint their background with the Base role, the others with Window or Button.
void showBackground(QWidget& widget, const std::optional<Rgb>& background) {
    if (!background) {
        // WA_SetPalette marks a palette set here earlier, so only such widgets go back to the
        // default palette.
        if (widget.testAttribute(Qt::WA_SetPalette)) {
            widget.setPalette(QPalette());
            widget.setAutoFillBackground(false);
        }
        return;
    }
    const QColor color(background->red, background->green, background->blue);
    QPalette palette = widget.palette();
    // The color is already in place, so the palette is not set again.
    if (palette.color(QPalette::Base) == color && widget.testAttribute(Qt::WA_SetPalette)) {
        return;
    }
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        palette.setColor(role, color);
    }
    widget.setPalette(palette);
    // Without automatic fill, plain widgets such as labels and group boxes would not paint the
    // Window color.
    widget.setAutoFillBackground(true);
}

}  // namespace

QWidget* makeControlWidget(const ControlDescription& control, const DialogUnits& units) {
    QWidget* widget = makeWidget(control, units);
    // The object name is the control's name, so a widget can be found by its control.
    widget->setObjectName(qt(control.name));
    if (!control.tip.empty()) {
        widget->setToolTip(qt(control.tip));
        // A button that shows only an icon reads as its tip, which says what it does.
        if (control.kind == ControlKind::Button && control.text.empty()) {
            widget->setAccessibleName(qt(control.tip));
        }
    }
    return widget;
}

std::string widgetValue(const QWidget& widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::Entry:
            return static_cast<const QLineEdit&>(widget).text().toStdString();
        case ControlKind::Check:
            // "1" and "0" match the test showValue makes, so a value read back and written again
            // shows the same state.
            return static_cast<const QCheckBox&>(widget).isChecked() ? "1" : "0";
        case ControlKind::Option:
            for (const QRadioButton* radio : radiosOf(widget)) {
                if (radio->isChecked()) {
                    // The stored value is returned untrimmed, exactly as the radio was given it.
                    return radio->property(kStoredValue).toString().toStdString();
                }
            }
            // No radio checked gives an empty value.
            return {};
        case ControlKind::DropList:
        case ControlKind::Combo:
            return static_cast<const QComboBox&>(widget).currentText().toStdString();
        case ControlKind::Spin:
            return static_cast<const QAbstractSpinBox&>(widget).text().toStdString();
        case ControlKind::Text:
            return static_cast<const QPlainTextEdit&>(widget).toPlainText().toStdString();
        case ControlKind::Progress:
            return std::to_string(static_cast<const QProgressBar&>(widget).value());
        case ControlKind::Image:
            return static_cast<const ImageLabel&>(widget).image();
        default:
            return {};
    }
}

void showValue(QWidget& widget, const ControlDescription& control, const std::string& value) {
    const QString text = qt(value);
    switch (control.kind) {
        case ControlKind::Entry:
            // Setting the same text again would reset the cursor and selection while the user
            // types.
            if (auto& line = static_cast<QLineEdit&>(widget); line.text() != text) {
                line.setText(text);
            }
            break;
        case ControlKind::Check:
            // Any value other than "1" unchecks the box.
            static_cast<QCheckBox&>(widget).setChecked(value == "1");
            break;
        case ControlKind::Option:
            chooseRadio(widget, trimmedRight(text));
            break;
        case ControlKind::DropList: {
            auto& list = static_cast<QComboBox&>(widget);
            // Text that matches no item gives index -1, which clears the selection.
            list.setCurrentIndex(list.findText(trimmedRight(text)));
            break;
        }
        case ControlKind::Combo:
            static_cast<QComboBox&>(widget).setEditText(text);
            break;
        case ControlKind::Spin:
            static_cast<TextSpinBox&>(widget).setText(text);
            break;
        case ControlKind::Text:
            if (auto& lines = static_cast<QPlainTextEdit&>(widget); lines.toPlainText() != text) {
                lines.setPlainText(text);
            }
            break;
        case ControlKind::Progress:
            static_cast<QProgressBar&>(widget).setValue(
                std::clamp(static_cast<int>(std::strtol(value.c_str(), nullptr, 10)), 0, 100));
            break;
        case ControlKind::Sheet: {
            // The tab the window shows, which is no choice of the user's.
            auto& sheet = static_cast<QTabWidget&>(widget);
            // The value counts tabs from 1: "2" selects index 1, while "0", text that is not a
            // number, or a count past the last tab changes nothing.
            const int tab = static_cast<int>(std::strtol(value.c_str(), nullptr, 10)) - 1;
            if (tab >= 0 && tab < sheet.count() && tab != sheet.currentIndex()) {
                // With signals blocked, this change is not reported as a tab the user chose.
                const QSignalBlocker quiet(sheet);
                sheet.setCurrentIndex(tab);
            }
            break;
        }
        default:
            break;  // captions, prompts and images show through showLook
    }
}

void showLook(QWidget& widget, const ControlDescription& control, const ControlState& state) {
    showCaption(widget, control, state);
    // Both drop lists and combos are QComboBox, so both get their choices here.
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        showChoices(*combo, qtList(state.choices));
    }
    showVisibleAndEnabled(widget, control.kind, state);
    showReadOnly(widget, state.readOnly);
    showWeight(widget, state.fontWeight);
    showBackground(widget, state.background);
}

}  // namespace zev
