/*
 * Turns the values typed under a list's columns into one filter expression. splitOperator
 * separates each value's operator from its text. conditionFor builds the comparison for one
 * column, choosing a text or value comparison from the column's type and picture. buildQuery joins
 * the comparisons with AND, skips blank values and stops at the first column that cannot be
 * compared.
 */
#include "framework/query_by_example.h"

#include <cctype>

#include "runtime/core/expression.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/value.h"

namespace zev {
namespace {

constexpr std::uint16_t kColumnNotSupported = 44;

std::string trimmed(std::string_view text) {
    return std::string(text::clipLeft(text::clip(text)));
}

// The long date pictures show month names: they are compared as the user wrote them.
bool longDate(const std::string& token) {
    // Lower-cases the picture and drops one leading '@', then tests the prefix. "@D17" becomes
    // "d17" and matches, while "@d6" does not.
    std::string lower;
    for (const char c : token) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!lower.empty() && lower.front() == '@') {
        lower.erase(0, 1);
    }
    return lower.rfind("d4", 0) == 0 || lower.rfind("d17", 0) == 0 || lower.rfind("d18", 0) == 0;
}

struct Condition {
    std::string op;
    std::string value;
};

Condition splitOperator(const QueryValue& typed) {
    if (typed.op == kContains || typed.op == kBeginsWith) {
        // With a named contains or begins-with operator, leading = < > ~ characters are kept as
        // part of the value.
        return {typed.op, trimmed(typed.value)};
    }
    std::string value = trimmed(typed.value);
    std::string op;
    // The leading run of these characters is the operator: ">=100" gives ">=" and "100", and "~="
    // passes through as typed.
    while (!value.empty() && std::string("=<>~").find(value.front()) != std::string::npos) {
        op += value.front();
        value.erase(0, 1);
    }
    // "No Igual" overrides any operator typed in the value.
    if (typed.op == kNotEqual) {
        op = "<>";
    }
    // With no operator the comparison is "=". The value is trimmed again, so "> 5" gives "5".
    return {op.empty() ? "=" : op, trimmed(value)};
}

// One column's condition; nullopt when the column cannot be compared so.
std::optional<std::string> conditionFor(const QueryColumn& column, const Condition& condition) {
    // A column without a picture is read as @s255.
    const auto picture =
        column.picture.empty() ? Picture::parse("@s255") : Picture::parse(column.picture);
    if (!picture) {
        return std::nullopt;
    }
    // A text field shown with a number picture compares by value, not as text.
    const bool textColumn =
        column.type == FieldType::Text && picture->kind() != PictureKind::Number;
    const bool matching = condition.op == kContains || condition.op == kBeginsWith;
    std::string field = column.name;
    // Contains and begins-with on a non-text column test its formatted text, adding '@' if the
    // picture lacks it: "n_14" gives "FORMAT(name,@n_14)".
    if (matching && !textColumn) {
        field = "FORMAT(" + column.name + ",@" +
                (column.picture.front() == '@' ? column.picture.substr(1) : column.picture) + ")";
    }
    const bool asEntered = longDate(column.picture);
    if (matching || textColumn) {
        std::string value = condition.value;
        if (!asEntered) {
            // Both the field and the value are upper-cased, so the comparison ignores case.
            field = "UPPER(" + field + ")";
            value = text::upperUtf8(value);
        }
        const std::string literal = quotedLiteral(value);
        if (condition.op == kContains) {
            return "INSTRING(" + literal + "," + field + ",1,1) <> 0";
        }
        if (condition.op == kBeginsWith) {
            // The length is counted after text::fromUtf8, not in UTF-8 bytes.
            const std::string length = std::to_string(text::fromUtf8(value).size());
            // With a number picture, the formatted text is passed through LEFT before its start is
            // taken.
            const bool numeric = picture->kind() == PictureKind::Number;
            return numeric ? "SUB(LEFT(" + field + "),1," + length + ") = " + literal
                           : "SUB(" + field + ",1," + length + ") = " + literal;
        }
        // Other operators on text give "(field op literal)", for example "(UPPER(EMP:RAZONSOCIAL)
        // >= literal)".
        return "(" + field + " " + condition.op + " " + literal + ")";
    }
    // Numbers, dates and times compare by value: the picture reads what was typed.
    const PictureInput read = picture->deformat(condition.value);
    if (!read.ok) {
        return std::nullopt;
    }
    // Compares the bare field against the number, with no UPPER or FORMAT around it.
    return "(" + column.name + " " + condition.op + " " + numberText(read.number) + ")";
}

}  // namespace

std::optional<std::string> buildQuery(const std::vector<QueryColumn>& columns,
                                      const std::vector<QueryValue>& values, ErrorManager& errors) {
    std::string query;
    // Columns and values are paired by position, and any extra on either side is ignored.
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const Condition condition = splitOperator(values[i]);
        // A value left blank after trimming and removing its operator, such as a lone ">", adds no
        // condition.
        if (condition.value.empty()) {
            continue;
        }
        const auto part = conditionFor(columns[i], condition);
        if (!part) {
            // The column's title is noted before error 44 is raised.
            errors.NoteField(columns[i].title);
            errors.Raise(kColumnNotSupported);
            return std::nullopt;
        }
        query += (query.empty() ? "" : " AND ") + *part;
    }
    // With no conditions the result is an empty string, not nullopt.
    return query;
}

}  // namespace zev
