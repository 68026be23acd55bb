#pragma once
// What the files of the picture module share: the helpers more than one of them needs, and the
// functions through which picture.cpp reads a token and formats and parses each kind.

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace zev::picture_detail {

using Layout = Picture::Layout;

// Numbers wider than this have no use on a screen or a report line; the bound also keeps the
// formatting buffer on the stack.
inline constexpr int kMaxNumberWidth = 255;

inline std::string_view trimBlanks(std::string_view s) {
    return text::clip(text::clipLeft(s));
}

inline std::string repeated(int count, char c) {
    return std::string(static_cast<std::size_t>(count), c);
}

inline std::string numberSigns(const Layout& layout) {
    return repeated(layout.width, '#');
}

inline std::string blanks(const Layout& layout) {
    return repeated(layout.width, ' ');
}

inline PictureInput accepted(double number, std::string shown) {
    return PictureInput{true, {}, number, std::move(shown)};
}

inline PictureInput refused(std::string reason) {
    return PictureInput{false, std::move(reason), 0, {}};
}

// Reads a whole string as a number; nullopt unless every character belongs to it.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view s) {
    Number value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// Two digits, the tens written as `leadingZero` below 10; dates and times both write them.
inline void appendTwoDigits(std::string& out, int value, char leadingZero = '0') {
    out += value < 10 ? leadingZero : static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// The date forms: the width of each, and how an entry asks for it.
struct DateForm {
    int form;
    int width;
    std::string_view hint;
};
// The entry of a date form; nullptr for a number that is no date form.
const DateForm* dateForm(int form);

// picture_token.cpp: the layout a picture token asks for.
std::optional<Layout> readLayout(std::string_view token, std::string& error);

// picture_number.cpp, picture_date.cpp, picture_time.cpp, picture_pattern.cpp: each kind's
// formatting and parsing.
std::string formatNumber(const Layout& layout, double value);
PictureInput deformatNumber(const Layout& layout, std::string_view typed);
std::string formatDate(const Layout& layout, double value);
PictureInput deformatDate(const Layout& layout, std::string_view typed);
std::string formatTime(const Layout& layout, double value);
PictureInput deformatTime(const Layout& layout, std::string_view typed);
std::string formatPattern(const Layout& layout, double value);
PictureInput deformatPattern(const Layout& layout, std::string_view typed);

}  // namespace zev::picture_detail
