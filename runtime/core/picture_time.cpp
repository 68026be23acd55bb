// Times.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/date_time.h"
#include "runtime/core/picture_kinds.h"

namespace zev::picture_detail {

// Returns blanks for kNoTime and number signs for anything outside 1 to kLastTime. Form 1 writes
// hh:mm in 5 columns. The other accepted forms write hh:mm:ss in 8 columns, matching the widths
// that readTimeToken sets.
std::string formatTime(const Layout& layout, double value) {
    if (value == kNoTime) {
        return blanks(layout);
    }
    // The test is written as a negated range so that NaN, which fails both comparisons, also ends
    // up with number signs.
    if (!(value >= 1 && value <= kLastTime)) {  // also NaN
        return numberSigns(layout);
    }
    const ClockTime time = *clockTimeOf(static_cast<TimeOfDay>(value));
    std::string out;
    appendTwoDigits(out, time.hour);
    out += ':';
    appendTwoDigits(out, time.minute);
    if (layout.form != 1) {
        out += ':';
        appendTwoDigits(out, time.second);
    }
    return out;
}

namespace {

// h:mm or h:mm:ss; minutes and seconds with two digits.
std::optional<ClockTime> readClock(std::string_view s) {
    // Splits on colons. The first part may have one or two digits and each later part exactly two,
    // so "7:30" gives {7, 30, 0}. Seconds stay 0 when omitted because parts starts zeroed. A
    // fourth part, or fewer than two, yields nullopt.
    std::array<int, 3> parts{};
    std::size_t count = 0;
    for (std::size_t start = 0; start <= s.size();) {
        const std::size_t colon = std::min(s.find(':', start), s.size());
        const std::string_view part = s.substr(start, colon - start);
        const bool rightLength = count == 0 ? part.size() <= 2 : part.size() == 2;
        const auto number = rightLength ? wholeNumber<int>(part) : std::nullopt;
        if (!number || count == parts.size()) {
            return std::nullopt;
        }
        parts[count++] = *number;
        // When no colon remains, colon equals s.size(), so start passes the end and the loop stops
        // after the last part.
        start = colon + 1;
    }
    if (count < 2) {
        return std::nullopt;
    }
    return ClockTime{parts[0], parts[1], parts[2], 0};
}

}  // namespace

// Blank input is accepted as kNoTime. Typed seconds are kept in the value even for form 1, whose
// display then drops them.
PictureInput deformatTime(const Layout& layout, std::string_view typed) {
    const std::string_view s = trimBlanks(typed);
    if (s.empty()) {
        return accepted(kNoTime, blanks(layout));
    }
    const auto clock = readClock(s);
    if (!clock) {
        return refused(layout.form == 1 ? "Hora no reconocida: escríbala como hh:mm"
                                        : "Hora no reconocida: escríbala como hh:mm:ss");
    }
    const auto time = timeOf(clock->hour, clock->minute, clock->second);
    if (!time) {
        return refused("La hora «" + std::string(s) + "» no existe");
    }
    return accepted(*time, formatTime(layout, *time));
}

}  // namespace zev::picture_detail
