#pragma once
// A value read from or written to any described field: text (UTF-8) or a number.

#include <string>
#include <string_view>

namespace zev {

class Value {
public:
    enum class Kind { Text, Number };

    Value() = default;
    static Value text(std::string utf8) { return Value(Kind::Text, std::move(utf8), 0); }
    static Value number(double n) { return Value(Kind::Number, {}, n); }

    Kind kind() const { return kind_; }
    bool isText() const { return kind_ == Kind::Text; }

    // The value as text: numbers in their shortest exact decimal form ("12", "0.5", "-3.25").
    std::string asText() const;
    // The value as a number: text is read as a decimal number (leading and trailing blanks
    // allowed); text that is not a number reads as 0.
    double asNumber() const;

private:
    Value(Kind kind, std::string text, double number)
        : kind_(kind), text_(std::move(text)), number_(number) {}

    Kind kind_ = Kind::Number;
    std::string text_;
    double number_ = 0;
};

// Shortest decimal text that reads back as the same double; integers have no decimal point.
std::string numberText(double n);
// Reads a decimal number ("  -12.5 "); nullopt-like false when the text is not one.
bool readNumber(std::string_view text, double& out);

}  // namespace zev
