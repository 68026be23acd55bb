// The company form's look-ups through the real lists of lines of business, places and countries
// over the delivered data: a value found in its table is kept, one that is not opens its list,
// and the list refused keeps the person at the field.

#include "registry/tests/company_form_fixture.h"

namespace zev::testing {
namespace {

TEST_F(CompanyFormTest, AGiroNotInTheTableIsChosenFromItsListOrRefused) {
    auto form = open(Request::Insert);
    form.set("?EMP:GIRO", "REFORMAS Y AMPLIACIONES DE EDIFICIOS");  // found: no list
    EXPECT_FALSE(desktop->isOpen("Giros"));
    EXPECT_EQ(form.shown("?GIR:CODIGO"), "2002");

    form.set("?EMP:GIRO", "FABRICA DE NUBES");
    ASSERT_TRUE(desktop->isOpen("Giros"));
    desktop->window("Giros").press("?Close");  // refused: back at the field, as typed
    EXPECT_EQ(form.focused(), "?EMP:GIRO");
    EXPECT_EQ(form.shown("?EMP:GIRO"), "FABRICA DE NUBES");
    EXPECT_EQ(form.shown("?GIR:CODIGO"), "");

    for (const bool button : {false, true}) {  // the button opens the list at once
        SCOPED_TRACE(button ? "button" : "typed");
        if (button) {
            form.press("?BuscarGiro");
        } else {
            form.set("?EMP:GIRO", "FABRICA DE NUBES");
        }
        auto giros = desktop->window("Giros");
        const std::size_t row = button ? 1 : 3;
        const std::string code = giros.listColumn("?Browse:1", 0).at(row - 1);
        const std::string giro = giros.listColumn("?Browse:1", 1).at(row - 1);
        giros.choose("?Browse:1", static_cast<int>(row));
        giros.press("?Select");
        EXPECT_EQ(form.shown("?EMP:GIRO"), giro);
        EXPECT_EQ(form.shown("?GIR:CODIGO"), code);
    }
}

// The locality is looked up with the department the company has, whatever place was read last.
TEST_F(CompanyFormTest, ALocalityIsLookedUpWithTheCompanysOwnDepartment) {
    auto form = open(Request::Insert);
    form.set("?EMP:PROVEEDOROBRA", "1");  // the locality is mandatory
    form.set("?EMP:DEPARTAMENTO", "Montevideo");
    form.set("?EMP:LOCALIDAD", "Montevideo");
    EXPECT_FALSE(desktop->isOpen("Geografica"));
    EXPECT_EQ(form.shown("?EMP:PAIS"), "URUGUAY");

    form.set("?EMP:DEPARTAMENTO", "Canelones");
    form.set("?EMP:LOCALIDAD", "Pando");  // in Canelones: found, though Montevideo was read last
    EXPECT_FALSE(desktop->isOpen("Geografica"));
    EXPECT_EQ(form.shown("?EMP:DEPARTAMENTO"), "Canelones");

    form.set("?EMP:DEPARTAMENTO", "Artigas");
    form.set("?EMP:LOCALIDAD", "Pando");  // not in Artigas: the places' list
    ASSERT_TRUE(desktop->isOpen("Geografica"));
    desktop->window("Geografica").press("?Close");
    EXPECT_EQ(form.focused(), "?EMP:LOCALIDAD");
    EXPECT_EQ(form.shown("?EMP:DEPARTAMENTO"), "");
    EXPECT_EQ(form.shown("?EMP:PAIS"), "");

    form.press("?BuscarLocalidad");
    auto places = desktop->window("Geografica");
    const std::string department = places.listColumn("?Browse:1", 0).at(1);
    const std::string locality = places.listColumn("?Browse:1", 1).at(1);
    places.choose("?Browse:1", 2);
    places.press("?Select");
    EXPECT_EQ(form.shown("?EMP:LOCALIDAD"), locality);
    EXPECT_EQ(form.shown("?EMP:DEPARTAMENTO"), department);
    EXPECT_EQ(form.shown("?EMP:PAIS"), "URUGUAY");
}

TEST_F(CompanyFormTest, ACountryNotInTheTableIsChosenFromItsList) {
    auto form = open(Request::Insert);
    form.set("?EMP:PAISRL", "ARGENTINA");  // found: no list
    EXPECT_FALSE(desktop->isOpen("Paises"));
    form.set("?EMP:PAISRL", "ATLANTIDA");
    ASSERT_TRUE(desktop->isOpen("Paises"));
    auto countries = desktop->window("Paises");
    const std::string country = countries.listColumn("?Browse:1").at(1);
    countries.choose("?Browse:1", 2);
    countries.press("?Select");
    EXPECT_EQ(form.shown("?EMP:PAISRL"), country);

    // A blank country no kind requires is left alone; one required is looked up.
    form.set("?EMP:PAIS", "");
    EXPECT_FALSE(desktop->isOpen("Paises"));
    form.set("?EMP:PROVEEDOROBRA", "1");
    form.set("?EMP:PAIS", "");
    ASSERT_TRUE(desktop->isOpen("Paises"));
    desktop->window("Paises").press("?Close");
    EXPECT_EQ(form.focused(), "?EMP:PAIS");
}

}  // namespace
}  // namespace zev::testing
