// Reads the input as a picture token, a newline and typed text. A picture that parses formats a
// handful of awkward values and the typed text; whatever an entry accepts must show in the
// picture's width and read back as the same value.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "runtime/core/date_time.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "picture-fuzz: %s\n", what);
        std::abort();
    }
}

bool fixedWidth(const zev::Picture& picture) {
    return picture.kind() != zev::PictureKind::Text;
}

void checkFormat(const zev::Picture& picture, double value) {
    const std::string shown = picture.format(value);
    const std::size_t chars = zev::text::charCount(shown);
    const auto width = static_cast<std::size_t>(picture.width());
    require(fixedWidth(picture) ? chars == width : chars <= width, "formatted text of wrong width");
}

// Numbers and dates show exactly what was accepted, so the shown text reads back as the value.
void checkEntry(const zev::Picture& picture, std::string_view typed) {
    const zev::PictureInput input = picture.deformat(typed);
    if (!input.ok) {
        require(!input.reason.empty(), "refused without a reason");
        return;
    }
    if (picture.kind() != zev::PictureKind::Number && picture.kind() != zev::PictureKind::Date) {
        return;
    }
    require(picture.format(input.number) == input.text, "accepted value shows differently");
    const zev::PictureInput again = picture.deformat(input.text);
    require(again.ok && again.number == input.number, "shown text does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view token = input.substr(0, newline);
    const std::string_view typed =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    const auto picture = zev::Picture::parse(token);
    if (!picture) {
        return 0;
    }
    double fromBytes = 0;
    if (!typed.empty()) {
        std::memcpy(&fromBytes, typed.data(), std::min(typed.size(), sizeof fromBytes));
    }
    const double values[] = {0,
                             -0.0,
                             1,
                             -1,
                             0.125,
                             -1234567.895,
                             9.995e15,
                             1e300,
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             zev::kLastDay,
                             zev::kLastTime,
                             fromBytes};
    for (const double value : values) {
        checkFormat(*picture, value);
    }
    require(
        zev::text::charCount(picture->format(typed)) <= static_cast<std::size_t>(picture->width()),
        "formatted text longer than the picture");
    checkEntry(*picture, typed);
    return 0;
}
