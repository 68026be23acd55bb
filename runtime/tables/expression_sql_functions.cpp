/*
 * Registers a text collation and a set of scalar SQL functions on a SQLite connection, each
 * passing its work on to the runtime's expression functions, and binds filter parameters to
 * prepared statements. Each entry of the function table holds a name, an argument count and a
 * body. Registration passes the entry's address as user data, so the one callback, callFunction,
 * converts SQLite values to Value, runs the body and hands the result back. ZEV_FORMAT is
 * registered apart because it keeps its parsed picture as auxiliary data on argument 1.
 * Registration stops at the first call that fails and returns that call's code.
 */
#include "runtime/tables/expression_sql_functions.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/expression_functions.h"
#include "runtime/core/picture.h"
#include "runtime/tables/sqlite_api.h"

namespace zev::sqlite {
namespace {

namespace functions = zev::expression_functions;

// Size of the array every body receives; no entry takes more than four arguments, and the slots a
// call does not fill stay default Values.
constexpr int kMostArguments = 4;
using Arguments = std::array<Value, kMostArguments>;

// Converts by storage class: an integer 7 becomes the number 7.0 and NULL becomes empty text. Text
// and blobs fall to the default case and are read as text of sqlite3_value_bytes bytes, so
// embedded zero bytes are kept. The text is fetched before its byte count, so the count is of the
// UTF-8 form.
Value valueOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return Value::number(static_cast<double>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT:
            return Value::number(sqlite3_value_double(value));
        case SQLITE_NULL:
            return Value::text({});
        default: {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            return Value::text(std::string(bytes != nullptr ? bytes : "", size));
        }
    }
}

// Every non-text Value goes back as a real. Text goes back with SQLITE_TRANSIENT because `text` is
// a local copy that is gone once this returns.
void setResult(sqlite3_context* context, const Value& value) {
    if (!value.isText()) {
        sqlite3_result_double(context, value.asNumber());
        return;
    }
    const std::string text = value.asText();
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// One registered overload. A name may appear with several argument counts, as ZEV_LEFT does with
// one and two, and SQLite tells them apart by the count.
struct SqlFunction {
    const char* name;
    int arguments;
    Value (*body)(const Arguments& arguments);
};

constexpr std::array<SqlFunction, 6> kFunctions = {{
    {"ZEV_UPPER", 1, [](const Arguments& a) { return functions::upper(a[0]); }},
    {"ZEV_SUB", 3, [](const Arguments& a) { return functions::sub(a[0], a[1], a[2]); }},
    {"ZEV_LEFT", 1, [](const Arguments& a) { return functions::left(a[0]); }},
    {"ZEV_LEFT", 2, [](const Arguments& a) { return functions::left(a[0], a[1]); }},
    {"ZEV_INSTRING", 4,
     [](const Arguments& a) { return functions::inString(a[0], a[1], a[2], a[3]); }},
    {"ZEV_COMPARE", 2,
     [](const Arguments& a) { return Value::number(functions::compareValues(a[0], a[1])); }},
}};

// The callback shared by all table entries; the entry arrives as user data. Arguments beyond
// kMostArguments are not read.
void callFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    const auto* function = static_cast<const SqlFunction*>(sqlite3_user_data(context));
    Arguments arguments;
    for (int i = 0; i < count && i < kMostArguments; ++i) {
        arguments[static_cast<std::size_t>(i)] = valueOf(values[i]);
    }
    setResult(context, function->body(arguments));
}

void deletePicture(void* picture) {
    delete static_cast<Picture*>(picture);
}

// The picture is the same for every row of a statement: SQLite keeps the parsed one with the
// argument between calls, as long as the argument stays the same.
void callFormat(sqlite3_context* context, int, sqlite3_value** values) {
    // A kept picture is copied out so both paths format the same way. On a miss the parsed picture
    // is copied to the heap, where SQLite owns it and frees it through deletePicture when it drops
    // the auxiliary data.
    std::optional<Picture> picture;
    if (const auto* kept = static_cast<const Picture*>(sqlite3_get_auxdata(context, 1))) {
        picture = *kept;
    } else {
        std::string why;
        picture = Picture::parse(valueOf(values[1]).asText(), &why);
        if (!picture) {
            // A bad picture fails the whole statement, with the parser's reason as SQLite's error
            // text.
            const std::string message = "ZEV_FORMAT: formato no válido: " + why;
            sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
            return;
        }
        sqlite3_set_auxdata(context, 1, new Picture(*picture), deletePicture);
    }
    setResult(context, functions::format(valueOf(values[0]), *picture));
}

// The ZEV_TEXT callback. SQLite passes the lengths and the texts are not zero-terminated, so each
// view is built with an explicit size.
int collateText(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return functions::compareTexts({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                                   {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

// SQLITE_DETERMINISTIC tells SQLite that equal arguments always give equal results, which the
// functions keep because each one only computes on its arguments.
constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

}  // namespace

// The collation is registered first, then each table entry. The check at the top of the loop ends
// registration at the first failure, and the check after the loop catches a failure of the last
// entry before ZEV_FORMAT is tried.
int registerExpressionFunctions(sqlite3* db) {
    const std::string collation(kExpressionTextCollation);
    int result = sqlite3_create_collation_v2(db, collation.c_str(), SQLITE_UTF8, nullptr,
                                             collateText, nullptr);
    for (const SqlFunction& function : kFunctions) {
        if (result != SQLITE_OK) {
            return result;
        }
        result = sqlite3_create_function_v2(db, function.name, function.arguments, kFlags,
                                            const_cast<SqlFunction*>(&function), callFunction,
                                            nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        return result;
    }
    return sqlite3_create_function_v2(db, "ZEV_FORMAT", 2, kFlags, nullptr, callFormat, nullptr,
                                      nullptr, nullptr);
}

// Element i goes to SQL parameter i+1 because SQLite numbers parameters from 1. The first bind
// that fails is returned, and the parameters after it keep whatever they held before.
int bindExpressionParameters(sqlite3_stmt* statement, const std::vector<Value>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const Value& value = parameters[i];
        int result = SQLITE_OK;
        if (value.isText()) {
            const std::string text = value.asText();
            result = sqlite3_bind_text64(statement, index, text.data(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_double(statement, index, value.asNumber());
        }
        if (result != SQLITE_OK) {
            return result;
        }
    }
    return SQLITE_OK;
}

}  // namespace zev::sqlite
