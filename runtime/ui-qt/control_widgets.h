#pragma once
// The Qt widget of each kind of control, and how a control's state shows on it.
//
// Values travel in the shared text form of ControlState::value: "1" or "0" for a check box, the
// chosen radio's stored value for an option, the chosen text of a drop list, the lines of a text,
// the image's file name, the progress from 0 to 100, the shown tab's place (from 1) for a sheet.
// Nothing here reports to the window: setting a widget from a state never counts as the user's
// doing.

#include <string>

#include "runtime/ui/control_description.h"
#include "runtime/ui/control_state.h"

class QWidget;

namespace zev {

class DialogUnits;

// The widget of a control, without a parent or a place yet, measured in its window's units. A
// tab's widget is its page; a list's is a ListView, which shows the pages its window sends.
QWidget* makeControlWidget(const ControlDescription& control, const DialogUnits& units);
// What the widget shows now, in the shared text form; empty for kinds without a value.
std::string widgetValue(const QWidget& widget, ControlKind kind);
void showValue(QWidget& widget, const ControlDescription& control, const std::string& value);
// Caption, choices, visibility, enabled, read-only, weight and background.
void showLook(QWidget& widget, const ControlDescription& control, const ControlState& state);

}  // namespace zev
