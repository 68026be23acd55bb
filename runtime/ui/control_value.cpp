/*
 * Converts between a variable's Value and the text a control shows. shownValue formats for
 * display, and readTyped checks and parses what was typed, both through the control's picture when
 * it has one. Check boxes map to "1" or "0" in both directions, and choices are compared after
 * text::clip on both sides.
 */
#include "runtime/ui/control_value.h"

#include <algorithm>
#include <optional>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// With no picture string there is no Picture, and callers fall back to the clipped plain text.
std::optional<Picture> pictureOf(const ControlDescription& control) {
    if (control.picture.empty()) {
        return std::nullopt;
    }
    return Picture::parse(control.picture);
}

bool sameChoice(std::string_view a, std::string_view b) {
    return text::clip(a) == text::clip(b);
}

}  // namespace

bool takesTypedValue(ControlKind kind) {
    switch (kind) {
        case ControlKind::Entry:
        case ControlKind::Spin:
        case ControlKind::Text:
        case ControlKind::DropList:
        case ControlKind::Combo:
            return true;
        default:
            return false;
    }
}

int visibleRows(const ControlDescription& list) {
    constexpr int kRowHeight = 10;
    const bool header = std::any_of(list.columns.begin(), list.columns.end(),
                                    [](const ListColumn& c) { return !c.header.empty(); });
    // Worked example: height 45 with a titled column gives 45 / 10 - 1 = 3 rows; height 15 with
    // titles gives 0, raised to 1.
    const int rows = list.at.height / kRowHeight - (header ? 1 : 0);
    return rows > 1 ? rows : 1;
}

bool takesValue(ControlKind kind) {
    return takesTypedValue(kind) || kind == ControlKind::Check || kind == ControlKind::Option;
}

std::string shownValue(const ControlDescription& control, const Value& value) {
    switch (control.kind) {
        case ControlKind::Check:
            // Any value not matching trueValue, falseValue or not, shows as "0".
            return sameChoice(value.asText(), control.trueValue) ? "1" : "0";
        case ControlKind::Entry:
        case ControlKind::Spin:
        case ControlKind::Combo:
            if (const auto picture = pictureOf(control)) {
                return picture->format(value);
            }
            return std::string(text::clip(value.asText()));
        default:
            return std::string(text::clip(value.asText()));
    }
}

TypedValue readTyped(const ControlDescription& control, std::string_view typed,
                     const std::vector<std::string>& choices, bool textVariable) {
    TypedValue result;
    if (control.kind == ControlKind::Check) {
        // Any typed text other than "1" stores falseValue, so a check box never keeps a third
        // value.
        const bool on = text::clip(typed) == "1";
        result.ok = true;
        result.value = Value::text(on ? control.trueValue : control.falseValue);
        result.shown = on ? "1" : "0";
        return result;
    }
    const bool closedSet =
        control.kind == ControlKind::DropList || control.kind == ControlKind::Option;
    // A closed set given no choices accepts anything; otherwise a typed value matching none is
    // refused with ok left false and no value.
    if (closedSet && !choices.empty() &&
        std::none_of(choices.begin(), choices.end(),
                     [&](const std::string& choice) { return sameChoice(choice, typed); })) {
        result.reason = "Valor no permitido";
        return result;
    }
    const auto picture = pictureOf(control);
    // Text controls keep what was typed even when they have a picture: the variable gets it
    // unclipped, the control shows it clipped.
    if (!picture || control.kind == ControlKind::Text) {
        result.ok = true;
        result.value = Value::text(std::string(typed));
        result.shown = std::string(text::clip(typed));
        return result;
    }
    const PictureInput input = picture->deformat(typed);
    if (!input.ok) {
        result.reason = input.reason;
        return result;
    }
    // Text pictures always store text; pattern pictures store text only for a text variable and
    // otherwise the deformatted number, and the shown text is formatted again from what was
    // stored.
    const bool keepsText = picture->kind() == PictureKind::Text ||
                           (picture->kind() == PictureKind::Pattern && textVariable);
    result.ok = true;
    result.value = keepsText ? Value::text(input.text) : Value::number(input.number);
    result.shown = keepsText ? picture->format(input.text) : picture->format(input.number);
    return result;
}

}  // namespace zev
