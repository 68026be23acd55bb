/*
 * Reparents every control's widget at construction. arrange() then either places each control by
 * its rectangle or, when no control has one, stacks them in QFormLayout rows. In positioned mode
 * at_ keeps each control's latest rectangle in window units. place() turns that rectangle into
 * pixels relative to the widget's actual holder, and an event filter on every holder places its
 * children again when the holder moves or resizes. fitBody() keeps the body's minimum size equal
 * to the union of all rectangles plus a margin.
 */
#include "runtime/ui-qt/form_layout.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr int kMarginUnits = 4;
// Room left of each field for the focus highlight's "»" (eight units) and a little more.
constexpr int kFieldGapUnits = 10;
// Rows of a window without positions are wide enough for its title and forty characters.
constexpr int kRowsWidthUnits = 200;

// The name match ignores case and the first match wins. When no control has the name, the result
// is controls.size(), which nest() treats as "held by the body".
std::size_t indexNamed(const std::vector<ControlDescription>& controls, const std::string& name) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (text::compareNoCase(controls[i].name, name) == 0) {
            return i;
        }
    }
    return controls.size();
}

}  // namespace

FormLayout::FormLayout(QWidget& body, const std::vector<ControlDescription>& controls,
                       std::vector<QWidget*> widgets, const DialogUnits& units)
    : QObject(&body),
      body_(body),
      controls_(controls),
      widgets_(std::move(widgets)),
      units_(units),
      positioned_(std::any_of(controls.begin(), controls.end(),
                              [](const ControlDescription& c) { return !(c.at == Rect{}); })) {
    for (const auto& control : controls_) {
        at_.push_back(control.at);
    }
    // Every widget already exists, so a holder named by a control may come later in the
    // description.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        nest(i);
    }
}

bool FormLayout::holdsControls(std::size_t index) const {
    const ControlKind kind = controls_[index].kind;
    return kind == ControlKind::Option || kind == ControlKind::Group || kind == ControlKind::Tab;
}

void FormLayout::nest(std::size_t index) {
    QWidget& widget = *widgets_[index];
    const std::size_t holder = indexNamed(controls_, controls_[index].parent);
    // A tab under a sheet becomes a page of the sheet's QTabWidget, with the tab's text as its
    // caption. addTab reparents the page.
    if (holder < controls_.size() && controls_[index].kind == ControlKind::Tab &&
        controls_[holder].kind == ControlKind::Sheet) {
        static_cast<QTabWidget*>(widgets_[holder])
            ->addTab(&widget, QString::fromStdString(controls_[index].text));
    } else {
        // A control whose named holder is missing, or is not an option, group or tab (for example
        // a button), goes straight onto the body.
        widget.setParent(holder < controls_.size() && holdsControls(holder) ? widgets_[holder]
                                                                            : &body_);
    }
    if (holdsControls(index) && positioned_) {
        widget.installEventFilter(this);  // its controls follow it
    }
    // A prompt's mnemonic reaches the control after it.
    if (index > 0 && controls_[index - 1].kind == ControlKind::Prompt) {
        static_cast<QLabel*>(widgets_[index - 1])->setBuddy(&widget);
    }
}

void FormLayout::arrange() {
    if (!positioned_) {
        arrangeRows();
        return;
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        place(i, at_[i]);
    }
    fitBody();
}

void FormLayout::move(std::size_t index, const Rect& at) {
    place(index, at);
    if (positioned_) {
        fitBody();
    }
}

void FormLayout::place(std::size_t index, const Rect& at) {
    at_[index] = at;
    // A tab is never placed, because the sheet manages its page's geometry. In row mode only at_
    // is updated, so a later arrange() or move() still has the latest rectangle.
    if (!positioned_ || controls_[index].kind == ControlKind::Tab) {
        return;
    }
    QWidget& widget = *widgets_[index];
    QRect pixels = units_.pixels(at);
    const QSize wanted = widget.sizeHint();
    // A zero or negative width or height falls back to the widget's size hint. That is why
    // arrange() must come after the captions are shown.
    if (pixels.width() <= 0) {
        pixels.setWidth(wanted.width());
    }
    if (pixels.height() <= 0) {
        pixels.setHeight(wanted.height());
    }
    QWidget* holder = widget.parentWidget();
    // Rectangles are relative to the body, so the holder's offset inside the body is removed. For
    // example, a group at body pixel (40,30) and a control at (50,45) put the control at (10,15)
    // inside the group.
    const QPoint origin = holder == &body_ ? QPoint() : holder->mapTo(&body_, QPoint());
    widget.setGeometry(pixels.translated(-origin));
}

void FormLayout::fitBody() {
    QRect used;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // Tabs are left out because their rectangles are never applied.
        if (controls_[i].kind != ControlKind::Tab) {
            used |= units_.pixels(at_[i]);
        }
    }
    // The margin is added on the right and bottom only; the left and top come from the positions
    // themselves.
    body_.setMinimumSize(used.right() + units_.x(kMarginUnits),
                         used.bottom() + units_.y(kMarginUnits));
}

bool FormLayout::eventFilter(QObject* watched, QEvent* event) {
    // Children are positioned in window coordinates, so when a holder moves, each widget whose
    // parent it is gets placed again. Placing a nested holder can move it, which triggers that
    // holder's own filter in turn.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (widgets_[i]->parentWidget() == watched) {
                place(i, at_[i]);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

QFormLayout& FormLayout::rowsOf(QWidget& holder) {
    // A holder that already has form rows keeps them, so each page, group or body gets one
    // QFormLayout.
    if (auto* rows = qobject_cast<QFormLayout*>(holder.layout())) {
        return *rows;
    }
    auto* rows = new QFormLayout(&holder);
    rows->setHorizontalSpacing(units_.x(kFieldGapUnits));
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return *rows;
}

void FormLayout::arrangeRows() {
    // The body gets its rows first, even when every control sits on a tab.
    rowsOf(body_);
    body_.setMinimumWidth(units_.x(kRowsWidthUnits));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].kind == ControlKind::Tab) {
            // The page is added to the sheet, not to any rows; it only gets rows of its own here,
            // before its controls arrive.
            rowsOf(*widgets_[i]);  // a page holds its own rows
            continue;
        }
        QWidget& widget = *widgets_[i];
        // Each widget joins the rows of the holder nest() gave it, so a group's controls form rows
        // inside the group.
        QFormLayout& rows = rowsOf(*widget.parentWidget());
        // A prompt pairs only with a following non-prompt, non-tab control under the same holder.
        // For example, Prompt then Text gives one labelled row, while Prompt then Prompt gives two
        // full-width rows.
        const bool labels = controls_[i].kind == ControlKind::Prompt && i + 1 < controls_.size() &&
                            controls_[i + 1].kind != ControlKind::Prompt &&
                            controls_[i + 1].kind != ControlKind::Tab &&
                            widgets_[i + 1]->parentWidget() == widget.parentWidget();
        if (labels) {
            // ++i consumes the paired control so it is not added a second time.
            rows.addRow(&widget, widgets_[++i]);
        } else {
            rows.addRow(&widget);
        }
    }
}

}  // namespace zev
