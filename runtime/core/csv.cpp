/*
 * Splits comma-separated text into rows of fields in one forward pass: parseCsv runs a CsvReader
 * whose read loops over rows, readRow over fields, and readField takes one plain or quoted field.
 * All three share the reader's position and its line counter, which goes into the error messages.
 * The first fault stops the parse, and then no rows are returned.
 */
#include "runtime/core/csv.h"

namespace zev {
namespace {

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // Text ending in a line break gives no empty last row, because the loop stops once pos_
    // reaches the end; empty text gives no rows.
    bool read(std::vector<CsvRow>& rows, std::string& error) {
        while (pos_ < text_.size()) {
            CsvRow row;
            if (!readRow(row, error)) {
                return false;
            }
            rows.push_back(std::move(row));
        }
        return true;
    }

private:
    bool readRow(CsvRow& row, std::string& error) {
        for (;;) {
            std::string field;
            if (!readField(field, error)) {
                return false;
            }
            row.push_back(std::move(field));
            if (pos_ >= text_.size()) {
                return true;
            }
            // The character after a field is its separator: a comma starts another field of the
            // same row, a line break ends the row.
            const char separator = text_[pos_++];
            if (separator == '\n') {
                ++line_;
                return true;
            }
            // "\r\n" and a lone "\r" each end one line, so "a\r\nb" gives two rows with no empty
            // row between.
            if (separator == '\r') {
                if (pos_ < text_.size() && text_[pos_] == '\n') {
                    ++pos_;
                }
                ++line_;
                return true;
            }
        }
    }

    bool readField(std::string& field, std::string& error) {
        // An unquoted field runs to the next comma or line break, keeping any quotes inside it as
        // they are; at the end of the text it takes the rest.
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            const auto end = text_.find_first_of(",\r\n", pos_);
            field = text_.substr(pos_, end - pos_);
            pos_ = end == std::string_view::npos ? text_.size() : end;
            return true;
        }
        ++pos_;
        for (;;) {
            const auto quote = text_.find('"', pos_);
            if (quote == std::string_view::npos) {
                error = "comillas sin cerrar desde la línea " + std::to_string(line_);
                return false;
            }
            const std::string_view piece = text_.substr(pos_, quote - pos_);
            // Line breaks inside a quoted field are counted, so a later error names the line it is
            // on.
            for (const char c : piece) {
                line_ += c == '\n' ? 1 : 0;
            }
            field.append(piece);
            pos_ = quote + 1;
            // A doubled quote stands for one quote in the field, so "a""b" reads as a"b, and the
            // search for the closing quote goes on.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field += '"';
                ++pos_;
                continue;
            }
            // After the closing quote only a separator or the end of the text may follow.
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
                text_[pos_] != '\r') {
                error = "texto después de las comillas en la línea " + std::to_string(line_);
                return false;
            }
            return true;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::optional<std::vector<CsvRow>> parseCsv(std::string_view text, std::string* error) {
    std::vector<CsvRow> rows;
    std::string fault;
    if (!CsvReader(text).read(rows, fault)) {
        if (error != nullptr) {
            *error = fault;
        }
        return std::nullopt;
    }
    return rows;
}

}  // namespace zev
