/*
 * Reads an image's pixel size from its first bytes. imageFileSize reads a 32-byte head, picks the
 * format by its leading signature and hands the head to the matching reader. JPEG is the
 * exception: it walks the open stream segment by segment. Anything unrecognised is reread from the
 * start, up to 64 KiB, and parsed as SVG text, whose root start tag gives either a width and
 * height or a viewBox. Every reader ends in positive, so each answer is at least 1 and at most
 * kLargestSide on both sides.
 */
#include "runtime/core/image_file_size.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace zev {
namespace {

// Where the root element of an SVG file must begin: past the prolog and comments of any sane file.
constexpr std::size_t kSvgHeadBytes = 64 * 1024;
// Converts physical SVG units: 2in gives 180 pixels, 10mm about 35.43, and 12pt exactly 15.
constexpr double kPixelsPerInch = 90.0;
// Caps each side so that the cast to int in positive cannot overflow and absurd headers count as
// having no size.
constexpr std::int64_t kLargestSide = 1'000'000;

using Bytes = std::string_view;

std::uint32_t byteAt(Bytes bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Bytes 0x01 0x02 give 0x0102, that is 258. The cast through unsigned char in byteAt keeps high
// bytes from sign-extending.
std::uint32_t bigEndian16(Bytes bytes, std::size_t at) {
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

std::uint32_t bigEndian32(Bytes bytes, std::size_t at) {
    return bigEndian16(bytes, at) << 16 | bigEndian16(bytes, at + 2);
}

std::uint32_t littleEndian16(Bytes bytes, std::size_t at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

std::uint32_t littleEndian32(Bytes bytes, std::size_t at) {
    return littleEndian16(bytes, at) | littleEndian16(bytes, at + 2) << 16;
}

// Refuses zero, negative and oversized sides. Its 64-bit parameters let callers pass unsigned
// 32-bit values and absolute values without wrapping.
std::optional<PixelSize> positive(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Returns fewer than `most` bytes when the file is shorter, because gcount trims the zero fill;
// callers must check the length before indexing.
std::string readHead(std::ifstream& file, std::size_t most) {
    std::string head(most, '\0');
    file.read(head.data(), static_cast<std::streamsize>(most));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return head;
}

// The signature, then the IHDR chunk, which must come first.
std::optional<PixelSize> pngSize(Bytes head) {
    // Needs 24 bytes: the width and height are the two big-endian 32-bit words right after the
    // chunk type at offset 12.
    if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return positive(bigEndian32(head, 16), bigEndian32(head, 20));
}

std::optional<PixelSize> gifSize(Bytes head) {
    // The width and height follow the six-byte signature as little-endian 16-bit values.
    if (head.size() < 10) {
        return std::nullopt;
    }
    return positive(littleEndian16(head, 6), littleEndian16(head, 8));
}

// The core header of the oldest files has 16-bit sides; the later ones 32-bit, the height
// negative for rows stored top down.
std::optional<PixelSize> bmpSize(Bytes head) {
    if (head.size() < 26) {
        return std::nullopt;
    }
    // The header size read at offset 14 picks the layout: 12 reads 16-bit sides at 18 and 20, and
    // any other value reads signed 32-bit sides at 18 and 22.
    const std::uint32_t headerSize = littleEndian32(head, 14);
    if (headerSize == 12) {
        return positive(littleEndian16(head, 18), littleEndian16(head, 20));
    }
    const auto width = static_cast<std::int32_t>(littleEndian32(head, 18));
    const auto height = static_cast<std::int32_t>(littleEndian32(head, 22));
    // A height of -300 becomes 300. A negative width stays negative and is refused by positive.
    return positive(width, std::llabs(height));
}

bool isStartOfFrame(std::uint32_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool standsAlone(std::uint32_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Walks the segments up to the frame header; segments before it (the camera's metadata) may be
// large, so they are skipped rather than read.
std::optional<PixelSize> jpegSize(std::ifstream& file) {
    // Clears the end-of-file state a short head read may have left, then starts after the two-byte
    // marker that identified the file.
    file.clear();
    file.seekg(2);
    std::array<char, 5> frame{};  // precision, height, width
    // Any failed read ends the loop, so a truncated file gives nullopt rather than a size.
    while (file) {
        int marker = file.get();
        if (marker != 0xFF) {
            return std::nullopt;
        }
        while (marker == 0xFF) {
            marker = file.get();  // fill bytes
        }
        const auto code = static_cast<std::uint32_t>(marker);
        if (!file || code == 0xD9 || code == 0xDA) {
            return std::nullopt;  // the end, or the image data, before any frame header
        }
        if (standsAlone(code)) {
            continue;
        }
        std::array<char, 2> length{};
        if (!file.read(length.data(), length.size())) {
            return std::nullopt;
        }
        // The length counts its own two bytes, so a value below 2 is malformed and size - 2 is
        // what remains of the segment.
        const std::uint32_t size = bigEndian16(Bytes(length.data(), length.size()), 0);
        if (size < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(code)) {
            // A frame segment too short to hold the precision byte, the height and the width is
            // refused.
            if (size < 2 + frame.size() || !file.read(frame.data(), frame.size())) {
                return std::nullopt;
            }
            const Bytes header(frame.data(), frame.size());
            // The width comes from bytes 3 and 4 and the height from bytes 1 and 2, hence the
            // swapped order.
            return positive(bigEndian16(header, 3), bigEndian16(header, 1));
        }
        file.seekg(size - 2, std::ios::cur);
    }
    return std::nullopt;
}

// ---- SVG -----------------------------------------------------------------------------------

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A number at the start of `text`, which then holds what follows it.
std::optional<double> leadingNumber(std::string_view& text) {
    text = trimmed(text);
    double value = 0;
    // from_chars takes no leading plus sign, so "+5" is not a number. On success, `end` points
    // just past the digits and any exponent.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// An absolute length in pixels; nullopt for relative ones (%, em, ex) and for what is no length.
std::optional<double> absoluteLength(std::string_view text) {
    const auto number = leadingNumber(text);
    if (!number) {
        return std::nullopt;
    }
    struct Unit {
        std::string_view name;
        double pixels;
    };
    // An empty unit means a bare number, read as pixels. Units are compared exactly, so "PX" or
    // "%" match no entry and give nullopt.
    static constexpr std::array<Unit, 7> kUnits = {{
        {"", 1.0},
        {"px", 1.0},
        {"in", kPixelsPerInch},
        {"cm", kPixelsPerInch / 2.54},
        {"mm", kPixelsPerInch / 25.4},
        {"pt", kPixelsPerInch / 72.0},
        {"pc", kPixelsPerInch / 6.0},
    }};
    // Trimming lets "10 mm" match the same entry as "10mm".
    const std::string_view unit = trimmed(text);
    for (const Unit& known : kUnits) {
        if (unit == known.name) {
            return *number * known.pixels;
        }
    }
    return std::nullopt;
}

// Skips what may stand before the root element: the XML declaration, processing instructions,
// comments and the document type (with its internal subset). Returns where the root element's
// name begins, or npos.
std::size_t rootElementName(std::string_view document) {
    // Each pass finds the next '<' and either skips a whole construct or stops at an element; text
    // between constructs is ignored.
    std::size_t at = 0;
    while ((at = document.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = document.substr(at);
        std::size_t end = std::string_view::npos;
        if (rest.starts_with("<!--")) {
            end = document.find("-->", at + 4);
            end = end == std::string_view::npos ? end : end + 3;
        } else if (rest.starts_with("<?")) {
            end = document.find("?>", at + 2);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<!")) {
            const std::size_t subset = document.find('[', at);
            const std::size_t close = document.find('>', at);
            // A '[' before the declaration's first '>' opens an internal subset, so the closing
            // '>' is searched for only after its ']'. This way a '>' inside the subset is passed
            // over.
            const std::size_t from = subset < close ? document.find(']', subset) : at;
            end = from == std::string_view::npos ? from : document.find('>', from);
            end = end == std::string_view::npos ? end : end + 1;
        } else {
            // Returns the index just past '<', which is where the element's name begins.
            return at + 1;
        }
        // An unclosed comment, instruction or declaration ends the search with npos instead of
        // guessing where the root begins.
        if (end == std::string_view::npos) {
            return end;
        }
        at = end;
    }
    return std::string_view::npos;
}

// The value of attribute `name` in the start tag `tag` (the text between the element's name and
// its ">").
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    // Walks name="value" pairs in order and returns the first whose name matches. A value ends at
    // its own quote character, so a single-quoted value may hold double quotes.
    std::size_t at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && isSpace(tag[at])) {
            ++at;
        }
        const std::size_t equals = tag.find('=', at);
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view attributeName = trimmed(tag.substr(at, equals - at));
        std::size_t open = equals + 1;
        while (open < tag.size() && isSpace(tag[open])) {
            ++open;
        }
        // An unquoted value stops the scan with nullopt, so attributes after it are never
        // examined.
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (attributeName == name) {
            return tag.substr(open + 1, close - open - 1);
        }
        at = close + 1;
    }
    return std::nullopt;
}

// The width and height of a viewBox "min-x min-y width height" (blanks or commas between).
std::optional<std::pair<double, double>> viewBoxSize(std::string_view viewBox) {
    std::array<double, 4> numbers{};
    for (double& number : numbers) {
        viewBox = trimmed(viewBox);
        // At most one comma is dropped per gap, so "0,0,100,50" and "0 0 100 50" both give 100 by
        // 50.
        if (viewBox.starts_with(',')) {
            viewBox.remove_prefix(1);
        }
        const auto read = leadingNumber(viewBox);
        if (!read) {
            return std::nullopt;
        }
        number = *read;
    }
    return std::pair{numbers[2], numbers[3]};
}

std::optional<PixelSize> roundedPositive(double width, double height) {
    constexpr auto kLargest = static_cast<double>(kLargestSide);
    // The negated conjunction also refuses NaN, which fails every comparison. The bound check
    // comes before lround, so only values it can round reach it.
    if (!(width > 0 && height > 0 && width <= kLargest && height <= kLargest)) {
        return std::nullopt;
    }
    // 35.43 rounds to 35, while 0.4 rounds to 0, which positive then refuses.
    return positive(std::lround(width), std::lround(height));
}

}  // namespace

std::optional<PixelSize> svgDocumentSize(std::string_view document) {
    const std::size_t name = rootElementName(document);
    if (name == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t afterName = name;
    // The name runs up to a blank, '>' or '/', so both <svg/> and <svg width=...> yield "svg".
    while (afterName < document.size() && !isSpace(document[afterName]) &&
           document[afterName] != '>' && document[afterName] != '/') {
        ++afterName;
    }
    const std::string_view element = document.substr(name, afterName - name);
    // A prefixed root such as svg:svg is accepted by its local name alone; its prefix is not
    // checked.
    if (element != "svg" && !element.ends_with(":svg")) {
        return std::nullopt;
    }
    const std::size_t tagEnd = document.find('>', afterName);
    if (tagEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = document.substr(afterName, tagEnd - afterName);
    const auto width = attribute(tag, "width");
    const auto height = attribute(tag, "height");
    const auto absoluteWidth = width ? absoluteLength(*width) : std::nullopt;
    const auto absoluteHeight = height ? absoluteLength(*height) : std::nullopt;
    // Both sides must be absolute to be used. If either is relative or missing, both come from the
    // viewBox, so width="50%" with viewBox="0 0 200 100" gives 200 by 100.
    if (absoluteWidth && absoluteHeight) {
        return roundedPositive(*absoluteWidth, *absoluteHeight);
    }
    const auto viewBox = attribute(tag, "viewBox");
    const auto box = viewBox ? viewBoxSize(*viewBox) : std::nullopt;
    return box ? roundedPositive(box->first, box->second) : std::nullopt;
}

std::optional<PixelSize> svgFileSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? svgDocumentSize(readHead(in, kSvgHeadBytes)) : std::nullopt;
}

std::optional<PixelSize> imageFileSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // 32 bytes cover every fixed-offset header read here; BMP reaches furthest, needing 26.
    const std::string head = readHead(in, 32);
    const Bytes bytes(head);
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) {
        return pngSize(bytes);
    }
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
        return gifSize(bytes);
    }
    if (bytes.starts_with("BM")) {
        return bmpSize(bytes);
    }
    // JPEG gets the stream rather than the head, because its frame header may lie far beyond the
    // first 32 bytes.
    if (bytes.starts_with("\xFF\xD8")) {
        return jpegSize(in);
    }
    // Clearing is needed when the file was shorter than 32 bytes and the head read reached its
    // end.
    in.clear();
    in.seekg(0);
    return svgDocumentSize(readHead(in, kSvgHeadBytes));
}

}  // namespace zev
