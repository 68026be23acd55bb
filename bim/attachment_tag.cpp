/*
 * Writes the marker, then the number through a picture right-aligned in `positions`, then a full
 * stop. When the picture fails to parse or to format, or overflows into number signs, the plain
 * decimal number is written instead.
 */
#include "bim/attachment_tag.h"

#include "runtime/core/picture.h"

namespace zev {

std::string bimAttachmentTag(std::string_view marker, std::int64_t number, int positions) {
    const auto picture = Picture::parse("@n_" + std::to_string(positions));
    std::string written = picture ? picture->format(static_cast<double>(number)) : std::string();
    // A number of 123456 in 5 positions does not fit its picture, so it is written whole as
    // "123456".
    if (written.empty() || written.find('#') != std::string::npos) {
        written = std::to_string(number);
    }
    std::string tag(marker);
    tag += written;
    tag += '.';
    return tag;
}

}  // namespace zev
