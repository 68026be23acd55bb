#pragma once
// Puts the controls of a window into its body: each control inside what holds it (the radios in
// their option, a tab's controls on its page, a group's controls in the group) and where the
// description puts it. Positions are dialog units of the window, whatever holds the control. A
// window without a single position gets its controls one under the other in form rows instead,
// each prompt beside the control that follows it, so a description without coordinates is still
// usable.

#include <QObject>
#include <cstddef>
#include <vector>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui/control_description.h"

class QFormLayout;
class QWidget;

namespace zev {

class FormLayout : public QObject {
public:
    // Nests the widgets (one per control, in the same order) in their holders at once.
    FormLayout(QWidget& body, const std::vector<ControlDescription>& controls,
               std::vector<QWidget*> widgets, const DialogUnits& units);

    // Places every control; call once their captions are shown, since a control without a size
    // takes the size it asks for.
    void arrange();
    // Moves a control once arranged, and the body grows or shrinks to hold every control still;
    // windows laid out in rows keep their rows.
    void move(std::size_t index, const Rect& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(std::size_t index, const Rect& at);
    void nest(std::size_t index);
    bool holdsControls(std::size_t index) const;
    void arrangeRows();
    QFormLayout& rowsOf(QWidget& holder);
    void fitBody();

    QWidget& body_;
    const std::vector<ControlDescription>& controls_;
    std::vector<QWidget*> widgets_;
    std::vector<Rect> at_;
    DialogUnits units_;
    bool positioned_;
};

}  // namespace zev
