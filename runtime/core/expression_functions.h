#pragma once
// What the filter expressions of list views compute, value by value: comparisons, truth and the
// functions UPPER, SUB, LEFT, INSTRING and FORMAT.
//
// Expression::evaluate() calls these, and so do the SQL functions a database registers for the
// compiled form of an expression (see runtime/tables/expression_sql_functions.h), so a filter
// gives the same answer whether it runs here or inside the database.
//
// Text is UTF-8 in and out. Text is compared and cut in Windows-1252, the code page of the
// record fields: characters the code page lacks read as '?'.

#include <cstdint>
#include <string_view>

#include "runtime/core/picture.h"
#include "runtime/core/value.h"

namespace zev::expression_functions {

// LEFT never pads past this many characters, the widest text a field or picture can hold.
inline constexpr std::int64_t kMaxTextLength = 65535;

// Three-way comparison (-1, 0, 1) of two UTF-8 texts in Windows-1252 byte order, as if both
// were padded with blanks to the same length: trailing blanks do not count, case does.
int compareTexts(std::string_view a, std::string_view b);

// Three-way comparison of two values. Numbers compare as numbers and texts as texts. A number
// and a text compare as numbers when the text reads as a decimal number (blanks around it
// allowed; blank text is not a number), otherwise as texts, the number written as
// numberText() writes it.
int compareValues(const Value& a, const Value& b);

// A number is true when it is not 0; a text when it is not blank.
bool isTrue(const Value& value);

// Upper case in Windows-1252, accents kept: "peña" -> "PEÑA".
Value upper(const Value& text);
// `length` characters from the 1-based `start`; positions outside the text are left out, so a
// start past the end gives "".
Value sub(const Value& text, const Value& start, const Value& length);
// The text without its leading blanks.
Value left(const Value& text);
// The text without its leading blanks, then cut or padded with blanks to `length` characters.
Value left(const Value& text, const Value& length);
// The 1-based position of the first occurrence of `needle` in `text` among the positions
// start, start + step, start + 2 * step, ... (a negative step looks backwards, a zero step
// looks at start only); 0 when there is none or `needle` is empty.
Value inString(const Value& needle, const Value& text, const Value& step, const Value& start);
// The value shown through a picture: numbers as numbers, text as the picture formats text.
Value format(const Value& value, const Picture& picture);

}  // namespace zev::expression_functions
