#pragma once
// Comma-separated text as the delivered data files are written: a header line, one record a
// line, fields with commas, quotes or line breaks between double quotes, a quote inside one
// doubled.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

using CsvRow = std::vector<std::string>;

// Every row of `text`, or nullopt with the line of the fault in *error for a quote left open
// or text after a closing quote.
std::optional<std::vector<CsvRow>> parseCsv(std::string_view text, std::string* error = nullptr);

}  // namespace zev
