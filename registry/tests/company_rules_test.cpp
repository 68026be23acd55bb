// The company form's rules that need no window: the e-mail address check and the logo's size.

#include <gtest/gtest.h>

#include "registry/email_check.h"
#include "registry/logo_size.h"

namespace zev {
namespace {

TEST(EmailCheckTest, TellsWhatIsWrongWithTheAtAndTheDotAfterIt) {
    struct Case {
        const char* email;
        const char* problem;  // null: accepted
    };
    const Case cases[] = {
        {"ventas.empresa.com.uy", "Falta el: @"},
        {"@empresa.com", "El @ no puede ser el primer caracter."},
        {"ventas@empresa", "Falta el: . despues del @"},
        {"ventas@.empresa.com", "El . no puede ser el primer caracter despues del @"},
        {"ventas@empresa.", "El . no puede ser el ultimo caracter"},
        {"ventas@empresa.com", nullptr},
        {"ventas@empresa.com.uy   ", nullptr},  // as the 40 characters of the field hold it
        {"a@b.c.", nullptr},                    // only the first dot after the @ counts
        {"   ", nullptr},                       // a blank address is not checked
    };
    for (const Case& c : cases) {
        const auto problem = emailProblem(c.email);
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem.has_value()) << c.email << ": " << *problem;
        } else {
            EXPECT_EQ(problem.value_or("(accepted)"), c.problem) << c.email;
        }
    }
}

TEST(LogoSizeTest, ShrinksIntoAHundredByAHundredKeepingItsProportionsAndNeverGrows) {
    struct Case {
        Size natural;
        Size shown;
    };
    const Case cases[] = {
        {{300, 150}, {100, 50}},  // too wide
        {{150, 300}, {50, 100}},  // too tall
        {{80, 60}, {80, 60}},     // fits: kept
        {{20, 10}, {20, 10}},     // small: never enlarged
        {{100, 100}, {100, 100}},
        {{250, 120}, {100, 48}},  // through the height first: 208 x 100, then 100 x 48
        {{1000, 3}, {100, 1}},    // never thinner than a unit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logoSize(c.natural), c.shown) << c.natural.width << "x" << c.natural.height;
    }
}

}  // namespace
}  // namespace zev
