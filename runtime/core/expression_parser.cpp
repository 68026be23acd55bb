/*
 * Turns a filter expression's text into its tree by recursive descent, holding one token of
 * lookahead in current_. Every error throws ParseFailure, and only parseExpression catches it,
 * returning nullopt and the message: lexer errors, unknown names and functions, wrong argument
 * counts and nesting that goes too deep. fail() adds the current token's position to the message,
 * while failNow() sends the message as it is. A Nested guard counts parentheses, NOT and calls on
 * the way down, so the recursion stays within kMaxNesting levels.
 */
#include "runtime/core/expression_parser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/core/bindings.h"
#include "runtime/core/expression_lexer.h"
#include "runtime/core/text.h"

namespace zev::expression_detail {
namespace {

struct FunctionForm {
    std::string_view name;
    Function function;
    std::size_t fewestArguments;
    std::size_t mostArguments;
    std::string_view argumentsText;  // for the message when the count is wrong
};

// The counts include FORMAT's picture, which is not an operand, and argumentsText goes straight
// into the message, as in "LEFT lleva 1 o 2 argumentos".
constexpr std::array<FunctionForm, 5> kFunctions = {{
    {"UPPER", Function::Upper, 1, 1, "1 argumento"},
    {"SUB", Function::Sub, 3, 3, "3 argumentos"},
    {"LEFT", Function::Left, 1, 2, "1 o 2 argumentos"},
    {"INSTRING", Function::InString, 4, 4, "4 argumentos"},
    {"FORMAT", Function::Format, 2, 2, "2 argumentos"},
}};

const FunctionForm* functionNamed(std::string_view name) {
    // The match ignores ASCII case, so "upper(" and "UPPER(" name the same function.
    const auto found = std::find_if(kFunctions.begin(), kFunctions.end(), [&](const auto& form) {
        return text::equalsIgnoringAsciiCase(form.name, name);
    });
    return found == kFunctions.end() ? nullptr : &*found;
}

std::string upperAscii(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

Node withOperands(Node::Kind kind, std::vector<Node> operands) {
    Node node;
    node.kind = kind;
    node.operands = std::move(operands);
    return node;
}

// Thrown inside the parser only, to leave every level of the descent at once.
struct ParseFailure {
    std::string reason;
};

// or := and {OR and};  and := not {AND not};  not := (NOT | ~) not | comparison;
// comparison := primary [op primary];  primary := literal | name | call | '(' or ')'
class Parser {
public:
    // Reading the first token can already throw, so parseExpression builds the parser inside its
    // try.
    explicit Parser(std::string_view text) : lexer_(text) { advance(); }

    Node whole() {
        Node root = parseOr();
        // "A = B = C" stops here: a comparison takes only one operator, so the second '=' is left
        // over.
        if (current_.kind != Token::Kind::End) {
            fail("Sobra «" + std::string(current_.spelling) + "»");
        }
        return root;
    }

private:
    Node parseOr() { return parseChain(Token::Kind::Or, Node::Kind::Or, &Parser::parseAnd); }
    Node parseAnd() { return parseChain(Token::Kind::And, Node::Kind::And, &Parser::parseNot); }

    // A run of operands joined by one word becomes one node with all of them, so a long run
    // does not make the tree deep.
    Node parseChain(Token::Kind word, Node::Kind kind, Node (Parser::*operand)()) {
        std::vector<Node> operands;
        operands.push_back((this->*operand)());
        while (current_.kind == word) {
            advance();
            operands.push_back((this->*operand)());
        }
        // A lone operand comes back as it is, so "A" makes no Or or And node with one member.
        return operands.size() == 1 ? std::move(operands.front())
                                    : withOperands(kind, std::move(operands));
    }

    Node parseNot() {
        if (current_.kind != Token::Kind::Not) {
            return parseComparison();
        }
        // The guard lives until the return, so each NOT in "NOT NOT x" counts as one level.
        const Nested nested(*this);
        advance();
        return withOperands(Node::Kind::Not, {parseNot()});
    }

    Node parseComparison() {
        Node left = parsePrimary();
        if (current_.kind != Token::Kind::Compare) {
            return left;
        }
        const Comparison comparison = current_.comparison;
        advance();
        Node node = withOperands(Node::Kind::Compare, {std::move(left), parsePrimary()});
        node.comparison = comparison;
        return node;
    }

    Node parsePrimary() {
        switch (current_.kind) {
            case Token::Kind::Text:
            case Token::Kind::Number: {
                Node node;
                node.literal = current_.value;
                advance();
                return node;
            }
            case Token::Kind::Name:
                return parseNameOrCall();
            case Token::Kind::Open: {
                const Nested nested(*this);
                advance();
                // Parentheses leave no node of their own; the inner tree comes back unchanged.
                Node inner = parseOr();
                expect(Token::Kind::Close, "')'");
                return inner;
            }
            // fail() never returns, so neither case falls out of the switch.
            case Token::Kind::End:
                fail("Falta un valor al final de la expresión");
            default:
                fail("Se esperaba un valor en lugar de «" + std::string(current_.spelling) + "»");
        }
    }

    Node parseNameOrCall() {
        const Token name = current_;
        advance();
        // A name followed directly by '(' is always read as a call, even when it is also bound.
        if (current_.kind == Token::Kind::Open) {
            return parseCall(name);
        }
        // The lookup uses the name as written, and the node keeps the name in upper case, which is
        // what the SQL compiler looks up later.
        if (!Bindings::ofThisThread().find(name.spelling)) {
            failNow("Nombre desconocido: " + std::string(name.spelling));
        }
        Node node;
        node.kind = Node::Kind::Name;
        node.name = upperAscii(name.spelling);
        return node;
    }

    Node parseCall(const Token& name) {
        const FunctionForm* form = functionNamed(name.spelling);
        if (form == nullptr) {
            failNow("Función desconocida: " + std::string(name.spelling));
        }
        const Nested nested(*this);
        advance();  // '('
        Node call;
        call.kind = Node::Kind::Call;
        call.function = form->function;
        // The first argument is always parsed, so "UPPER()" fails on the ')' for lack of a value
        // before any count is checked.
        call.operands.push_back(parseOr());
        if (form->function == Function::Format) {
            readPictureArgument(call);
        }
        while (current_.kind == Token::Kind::Comma) {
            advance();
            call.operands.push_back(parseOr());
        }
        // The picture counts as an argument, so "FORMAT(x, @d6, y)" counts 3 and is refused. The
        // count is checked before the ')', so "LEFT(a, b, c" reports the count and not the missing
        // ')'.
        const std::size_t count = call.operands.size() + (call.picture ? 1 : 0);
        if (count < form->fewestArguments || count > form->mostArguments) {
            failNow(std::string(form->name) + " lleva " + std::string(form->argumentsText));
        }
        expect(Token::Kind::Close, "')'");
        return call;
    }

    // FORMAT's second argument: a picture token written bare, "@d6".
    void readPictureArgument(Node& call) {
        expect(Token::Kind::Comma, "','");
        if (current_.kind != Token::Kind::Picture) {
            fail("Se esperaba un formato como @d6 o @n_14");
        }
        std::string why;
        call.picture = Picture::parse(current_.spelling, &why);
        if (!call.picture) {
            fail("Formato no válido «" + std::string(current_.spelling) + "»: " + why);
        }
        // The token is kept as written so that the SQL compiler can pass it on as text.
        call.pictureToken = std::string(current_.spelling);
        advance();
    }

    void expect(Token::Kind kind, std::string_view what) {
        if (current_.kind != kind) {
            fail("Se esperaba " + std::string(what));
        }
        advance();
    }

    void advance() {
        current_ = lexer_.next();
        // An Invalid token ends the parse with the lexer's message and that token's position.
        if (current_.kind == Token::Kind::Invalid) {
            fail(current_.error);
        }
    }

    // The reason, with the position of the current token.
    [[noreturn]] void fail(const std::string& reason) const {
        failNow(reason + " en la posición " + std::to_string(lexer_.position(current_.offset)));
    }
    [[noreturn]] static void failNow(std::string reason) { throw ParseFailure{std::move(reason)}; }

    // Counts one level of nesting for as long as it lives.
    class Nested {
    public:
        explicit Nested(Parser& parser) : parser_(parser) {
            // The counter goes up before the check, so level 201 fails. A throw here skips the
            // destructor, which does no harm because the whole parse is abandoned.
            if (++parser_.nesting_ > kMaxNesting) {
                failNow("La expresión anida demasiados niveles");
            }
        }
        ~Nested() { --parser_.nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& parser_;
    };

    Lexer lexer_;
    Token current_;
    int nesting_ = 0;
};

}  // namespace

std::optional<Node> parseExpression(std::string_view text, std::string& error) {
    try {
        Parser parser(text);
        return parser.whole();
    } catch (const ParseFailure& failure) {
        // error is written only on failure.
        error = failure.reason;
        return std::nullopt;
    }
}

}  // namespace zev::expression_detail
