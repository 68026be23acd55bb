/*
 * Turns doubles into decimal text and back for Value, which holds either UTF-8 text or a number
 * and converts on demand in asText and asNumber.
 */
#include "runtime/core/value.h"

#include <charconv>
#include <cmath>

namespace zev {

std::string numberText(double n) {
    if (n == 0) {
        return "0";  // also for -0
    }
    // Fixed notation always: the text goes into filters, exports and fields that read no
    // exponents ("1000000", never "1e+06").
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Only blanks are trimmed. The fixed format refuses exponents, so "1e6" fails because parsing
// stops at the e, and a leading '+' is dropped first since from_chars accepts only '-'. Infinities
// and NaN are refused as well.
bool readNumber(std::string_view text, double& out) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    const auto last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

std::string Value::asText() const {
    return isText() ? text_ : numberText(number_);
}

double Value::asNumber() const {
    if (!isText()) {
        return number_;
    }
    double n = 0;
    return readNumber(text_, n) ? n : 0;
}

}  // namespace zev
