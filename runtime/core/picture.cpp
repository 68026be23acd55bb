/*
 * Routes each Picture operation to the per-kind functions of picture_detail by layout_.kind, with
 * parse building the layout through readLayout. Text pictures are handled here: they cut text to
 * width() characters and accept typed text unchanged. The string and Value overloads send text and
 * numbers to whichever path the picture's kind can show.
 */
#include "runtime/core/picture.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/decimal_digits.h"
#include "runtime/core/picture_kinds.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// A plain number such as "1234.5", "-3" or blank (0), as numeric pictures read stored text.
std::optional<double> plainNumber(std::string_view s) {
    // The whole trimmed text must be the number, so "12a" gives nullopt.
    s = picture_detail::trimBlanks(s);
    return s.empty() ? 0.0 : picture_detail::wholeNumber<double>(s);
}

}  // namespace

std::optional<Picture> Picture::parse(std::string_view token, std::string* error) {
    std::string why;
    auto layout = picture_detail::readLayout(token, why);
    if (!layout) {
        // The message, in Spanish, is for the user and quotes the token with readLayout's reason.
        if (error != nullptr) {
            *error = "Formato no válido «" + std::string(token) + "»: " + why;
        }
        return std::nullopt;
    }
    return Picture(std::move(*layout));
}

std::string Picture::format(double value) const {
    switch (layout_.kind) {
        case PictureKind::Number:
            return picture_detail::formatNumber(layout_, value);
        case PictureKind::Date:
            return picture_detail::formatDate(layout_, value);
        case PictureKind::Time:
            return picture_detail::formatTime(layout_, value);
        case PictureKind::Pattern:
            return picture_detail::formatPattern(layout_, value);
        case PictureKind::Text:
            break;
    }
    return std::string(text::firstChars(plainText(value), static_cast<std::size_t>(width())));
}

std::string Picture::format(std::string_view utf8) const {
    if (layout_.kind == PictureKind::Text || layout_.kind == PictureKind::Pattern) {
        return std::string(text::firstChars(utf8, static_cast<std::size_t>(width())));
    }
    // An unreadable text under a numeric picture, "abc" at width 5, shows as "#####".
    const auto number = plainNumber(utf8);
    return number ? format(*number) : picture_detail::numberSigns(layout_);
}

std::string Picture::format(const Value& value) const {
    // A text value under a numeric picture takes the string path and is read there as a plain
    // number.
    if (layout_.kind == PictureKind::Text || value.isText()) {
        return format(std::string_view(value.asText()));
    }
    return format(value.asNumber());
}

PictureInput Picture::deformat(std::string_view typed) const {
    switch (layout_.kind) {
        case PictureKind::Number:
            return picture_detail::deformatNumber(layout_, typed);
        case PictureKind::Date:
            return picture_detail::deformatDate(layout_, typed);
        case PictureKind::Time:
            return picture_detail::deformatTime(layout_, typed);
        case PictureKind::Pattern:
            return picture_detail::deformatPattern(layout_, typed);
        case PictureKind::Text:
            break;
    }
    // Text is accepted as typed, neither trimmed nor cut, with number 0.
    return picture_detail::accepted(0, std::string(typed));
}

}  // namespace zev
