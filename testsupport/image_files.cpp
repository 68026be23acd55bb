/*
 * Writes tiny flat-grey images byte by byte. The helpers append little- or big-endian integers to
 * a string. PNG wraps an unfiltered grey raster in stored deflate blocks with CRC and Adler
 * checksums, JPEG codes each block with one-code Huffman tables, GIF resets LZW before each pixel,
 * BMP pads rows, and SVG is text around the caller's attributes.
 */
#include "testsupport/image_files.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zev::testing {
namespace {

constexpr char kGrey = static_cast<char>(0x80);

// Keeps only the low byte, so callers shift the byte they want down first and one helper serves
// every width.
void put8(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

void bigEndian16(std::string& out, std::uint32_t value) {
    put8(out, value >> 8);
    put8(out, value);
}

void bigEndian32(std::string& out, std::uint32_t value) {
    bigEndian16(out, value >> 16);
    bigEndian16(out, value);
}

void littleEndian16(std::string& out, std::uint32_t value) {
    put8(out, value);
    put8(out, value >> 8);
}

void littleEndian32(std::string& out, std::uint32_t value) {
    littleEndian16(out, value);
    littleEndian16(out, value >> 16);
}

std::uint32_t side(int value) {
    return static_cast<std::uint32_t>(value);
}

// ---- PNG -----------------------------------------------------------------------------------

std::uint32_t crc32(std::string_view bytes) {
    // Bitwise reflected CRC-32 as PNG requires it: the value starts as all ones, each bit is
    // shifted out with the polynomial folded in on a set bit, and the result is inverted at the
    // end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : bytes) {
        // Both sums are reduced modulo 65521 after every byte, so neither overflows. For "ab", a
        // goes 1, 98, 196 and b goes 0, 98, 294.
        a = (a + static_cast<unsigned char>(byte)) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

void pngChunk(std::string& out, std::string_view type, std::string_view data) {
    bigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the chunk type and its data but not the length, hence the joined copy.
    std::string typed(type);
    typed += data;
    out += typed;
    bigEndian32(out, crc32(typed));
}

// A zlib stream of stored deflate blocks.
std::string storedZlib(std::string_view raw) {
    constexpr std::size_t kBlock = 65535;
    // Starts with the two-byte zlib header. The do loop writes at least one block, so empty input
    // still ends in one final, empty stored block.
    std::string out = "\x78\x01";
    std::size_t at = 0;
    do {
        // A stored block's length field is 16 bits, so 70000 raw bytes become blocks of 65535 and
        // 4465, and only the second is flagged last.
        const std::size_t length = raw.size() - at < kBlock ? raw.size() - at : kBlock;
        const bool last = at + length == raw.size();
        put8(out, last ? 1 : 0);
        littleEndian16(out, static_cast<std::uint32_t>(length));
        // The one's complement of the length follows it; littleEndian16 writes only its low 16
        // bits.
        littleEndian16(out, static_cast<std::uint32_t>(~length));
        out += raw.substr(at, length);
        at += length;
    } while (at < raw.size());
    bigEndian32(out, adler32(raw));
    return out;
}

// ---- JPEG ----------------------------------------------------------------------------------

void jpegSegment(std::string& out, std::uint32_t marker, std::string_view data) {
    put8(out, 0xFF);
    put8(out, marker);
    bigEndian16(out, static_cast<std::uint32_t>(data.size() + 2));
    out += data;
}

// A Huffman table holding one code, "0", for `symbol`.
std::string oneCodeTable(std::uint32_t tableClass, char symbol) {
    std::string table;
    // The class goes in the high nibble and table id 0 in the low one; the 16 counts that follow
    // declare a single code of length 1, and the symbol comes last.
    put8(table, tableClass << 4);
    table.push_back('\x01');  // one code of length 1
    table.append(15, '\0');
    table.push_back(symbol);
    return table;
}

}  // namespace

std::string pngImage(int width, int height) {
    std::string header;
    bigEndian32(header, side(width));
    bigEndian32(header, side(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    std::string raw;
    // Each scanline begins with a filter byte, so the raster is height times (width + 1) bytes; a
    // 3 by 2 image gives 8.
    for (int row = 0; row < height; ++row) {
        raw.push_back('\0');  // no filter
        raw.append(side(width), kGrey);
    }
    std::string out = "\x89PNG\r\n\x1a\n";
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", storedZlib(raw));
    pngChunk(out, "IEND", {});
    return out;
}

std::string jpegImage(int width, int height) {
    std::string out = "\xFF\xD8";
    std::string quantisation(1, '\0');
    quantisation.append(64, '\x01');
    jpegSegment(out, 0xDB, quantisation);
    std::string frame = "\x08";
    bigEndian16(frame, side(height));
    bigEndian16(frame, side(width));
    frame += std::string("\x01\x01\x11\x00", 4);  // one component, no subsampling
    jpegSegment(out, 0xC0, frame);
    jpegSegment(out, 0xC4, oneCodeTable(0, '\0'));  // DC: difference of category 0
    jpegSegment(out, 0xC4, oneCodeTable(1, '\0'));  // AC: end of block
    // Scan header: one component using DC and AC tables 0, spectral selection from 0 to 63, and no
    // successive approximation.
    jpegSegment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    // Each 8x8 block costs two zero bits, the DC code and then end of block. A 10 by 10 image has
    // 2x2 = 4 blocks, so 8 bits, one zero byte and no padding.
    const std::size_t blocks = ((side(width) + 7) / 8) * ((side(height) + 7) / 8);
    const std::size_t bits = blocks * 2;  // every bit is 0
    out.append(bits / 8, '\0');
    if (bits % 8 != 0) {
        // With 3 blocks there are 6 bits, so no whole byte is written, then 0xFF >> 6 = 0x03: six
        // zero bits followed by two ones.
        put8(out, 0xFFu >> (bits % 8));  // padded with ones
    }
    out += "\xFF\xD9";
    return out;
}

std::string gifImage(int width, int height) {
    std::string out = "GIF89a";
    littleEndian16(out, side(width));
    littleEndian16(out, side(height));
    out += std::string("\x80\x00\x00", 3);  // a global table of two colours
    // Entry 0 is the same grey as kGrey and entry 1 is white; every pixel below uses index 0.
    out += std::string("\x80\x80\x80\xFF\xFF\xFF", 6);
    out.push_back(',');
    littleEndian32(out, 0);  // at 0, 0
    littleEndian16(out, side(width));
    littleEndian16(out, side(height));
    out.push_back('\0');
    // With a minimum code size of 2, codes 0 to 3 are colours, 4 clears the table and 5 ends the
    // data, and codes start 3 bits wide. Clearing before each pixel stops the table from growing
    // to where codes widen.
    constexpr std::uint32_t kMinimumCodeSize = 2;
    constexpr std::uint32_t kClear = 4;
    constexpr std::uint32_t kEnd = 5;
    put8(out, kMinimumCodeSize);
    std::string codes;
    std::uint32_t buffer = 0;
    int held = 0;
    // Packs 3-bit codes least significant bit first and flushes whole bytes; held stays below 8,
    // so buffer never overflows.
    const auto emit = [&](std::uint32_t code) {
        buffer |= code << held;
        held += 3;
        while (held >= 8) {
            put8(codes, buffer);
            buffer >>= 8;
            held -= 8;
        }
    };
    // Each pixel costs a clear and index 0, 6 bits in all; one pixel plus the end code is 9 bits,
    // which makes two bytes.
    for (long pixel = 0; pixel < static_cast<long>(width) * height; ++pixel) {
        emit(kClear);
        emit(0);
    }
    emit(kEnd);
    if (held > 0) {
        put8(codes, buffer);
    }
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length; the zero byte
    // after them ends the data and ';' ends the file.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string_view block = std::string_view(codes).substr(at, 255);
        put8(out, static_cast<std::uint32_t>(block.size()));
        out += block;
    }
    out.push_back('\0');
    out.push_back(';');
    return out;
}

std::string bmpImage(int width, int height, bool topDown, bool coreHeader) {
    const std::uint32_t infoSize = coreHeader ? 12 : 40;
    // Rows of 3-byte pixels are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded
    // up to 16.
    const std::uint32_t rowBytes = (side(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = rowBytes * side(height);
    std::string out = "BM";
    // The file size counts the 14-byte file header, the info header and the pixels; a reserved
    // field and the pixel offset follow.
    littleEndian32(out, 14 + infoSize + pixels);
    littleEndian32(out, 0);
    littleEndian32(out, 14 + infoSize);
    littleEndian32(out, infoSize);
    // The core header has unsigned 16-bit sides with no sign for direction, so topDown has no
    // effect here.
    if (coreHeader) {
        littleEndian16(out, side(width));
        littleEndian16(out, side(height));
        littleEndian16(out, 1);
        littleEndian16(out, 24);
    } else {
        littleEndian32(out, side(width));
        // A negative height marks rows stored top down; the cast keeps its two's-complement bits.
        littleEndian32(out, static_cast<std::uint32_t>(topDown ? -height : height));
        littleEndian16(out, 1);
        littleEndian16(out, 24);
        littleEndian32(out, 0);  // no compression
        littleEndian32(out, pixels);
        littleEndian32(out, 2835);  // 72 dots to the inch
        littleEndian32(out, 2835);
        littleEndian32(out, 0);
        littleEndian32(out, 0);
    }
    out.append(pixels, kGrey);
    return out;
}

std::string svgImage(const std::string& sizeAttributes, const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- <svg width=\"1\" height=\"1\"> in a comment is no root -->\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
           sizeAttributes + ">\n" +
           (content.empty() ? std::string("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>")
                            : content) +
           "\n</svg>\n";
}

}  // namespace zev::testing
