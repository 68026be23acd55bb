#include "runtime/core/expression_functions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/core/text.h"

namespace zev::expression_functions {
namespace {

// Far past any text's length, and small enough that adding two of them cannot overflow.
constexpr double kWholeNumberLimit = 1e15;

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

int compareNumbers(double a, double b) {
    return (a > b) - (a < b);
}

// A position or length given as any value: the fraction dropped, NaN as 0.
std::int64_t wholeNumber(const Value& value) {
    const double n = value.asNumber();
    if (std::isnan(n)) {
        return 0;
    }
    return static_cast<std::int64_t>(
        std::trunc(std::clamp(n, -kWholeNumberLimit, kWholeNumberLimit)));
}

std::string codePageText(const Value& value) {
    return text::fromUtf8(value.asText());
}

Value utf8Text(std::string_view cp1252) {
    return Value::text(text::toUtf8(cp1252));
}

// 1-based position of `needle` in `haystack` among start, start + step, ...; 0 when absent.
std::int64_t firstMatch(std::string_view needle, std::string_view haystack, std::int64_t step,
                        std::int64_t start) {
    if (needle.empty() || needle.size() > haystack.size()) {
        return 0;
    }
    const auto last = static_cast<std::int64_t>(haystack.size() - needle.size()) + 1;
    std::int64_t position = start;
    // Jump straight to the first position of the sequence inside the text, so a far-off start
    // costs nothing.
    if (step > 0 && position < 1) {
        position += (1 - position + step - 1) / step * step;
    } else if (step < 0 && position > last) {
        position -= (position - last - step - 1) / -step * -step;
    }
    for (; position >= 1 && position <= last; position += step) {
        if (haystack.substr(static_cast<std::size_t>(position - 1), needle.size()) == needle) {
            return position;
        }
        if (step == 0) {
            break;
        }
    }
    return 0;
}

}  // namespace

int compareTexts(std::string_view a, std::string_view b) {
    // ASCII is the same in UTF-8 and Windows-1252: compare in place up to the first other
    // character, and convert only the rest (an ASCII prefix ends on a character boundary).
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < common && isAscii(a[i]) && isAscii(b[i]); ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return text::compare(text::fromUtf8(a.substr(i)), text::fromUtf8(b.substr(i)));
}

int compareValues(const Value& a, const Value& b) {
    if (a.isText() == b.isText()) {
        return a.isText() ? compareTexts(a.asText(), b.asText())
                          : compareNumbers(a.asNumber(), b.asNumber());
    }
    const Value& textSide = a.isText() ? a : b;
    double number = 0;
    if (readNumber(textSide.asText(), number)) {
        return compareNumbers(a.asNumber(), b.asNumber());
    }
    return compareTexts(a.asText(), b.asText());
}

bool isTrue(const Value& value) {
    if (!value.isText()) {
        return value.asNumber() != 0;
    }
    return value.asText().find_first_not_of(' ') != std::string::npos;
}

Value upper(const Value& text) {
    return Value::text(text::upperUtf8(text.asText()));
}

Value sub(const Value& text, const Value& start, const Value& length) {
    const std::string bytes = codePageText(text);
    const std::int64_t first = std::max<std::int64_t>(wholeNumber(start), 1);
    const std::int64_t end = std::min<std::int64_t>(wholeNumber(start) + wholeNumber(length),
                                                    static_cast<std::int64_t>(bytes.size()) + 1);
    if (first >= end) {
        return Value::text({});
    }
    return utf8Text(std::string_view(bytes).substr(static_cast<std::size_t>(first - 1),
                                                   static_cast<std::size_t>(end - first)));
}

Value left(const Value& text) {
    return utf8Text(text::clipLeft(codePageText(text)));
}

Value left(const Value& text, const Value& length) {
    const auto width =
        static_cast<std::size_t>(std::clamp<std::int64_t>(wholeNumber(length), 0, kMaxTextLength));
    std::string bytes(text::clipLeft(codePageText(text)));
    bytes.resize(width, ' ');
    return utf8Text(bytes);
}

Value inString(const Value& needle, const Value& text, const Value& step, const Value& start) {
    const auto position =
        firstMatch(codePageText(needle), codePageText(text), wholeNumber(step), wholeNumber(start));
    return Value::number(static_cast<double>(position));
}

Value format(const Value& value, const Picture& picture) {
    return Value::text(picture.format(value));
}

}  // namespace zev::expression_functions
