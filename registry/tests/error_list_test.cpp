// The error lists as a person uses them: the rows by code on odd rows coloured, the export button
// shown but disabled, "&Salir" and the close box choosing nothing, a double click or Enter
// choosing a row; and a form that takes the person to the control of the row chosen.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "framework/browse_manager.h"
#include "registry/error_controls.h"
#include "registry/tests/registry_fixture.h"
#include "registry/validation_run.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

using Errors = std::vector<ValidationError>;

constexpr auto kProcedureWait = std::chrono::seconds(60);
constexpr std::size_t kFormStack = 50000;

const Errors kFound = {{30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"},
                       {13, "EMail", "Falta EMail"},
                       {2, "RUT", "Falta RUT"}};

class ErrorListTest : public testing::RegistryTest {
protected:
    // A form of the thread "Ficha" validates `failed` and shows `list`; its window, once open.
    HeadlessWindow showList(ErrorList list, const Errors& failed) {
        chosen = ValidationError{};
        EXPECT_TRUE(startProcedure("Ficha", kFormStack, [this, list, failed] {
            ValidationRun run(errors);
            EXPECT_EQ(run.Store(failed), Level::Done);
            chosen = run.ShowErrorList(list);
        }));
        desktop->settle();
        return desktop->window(procedureName(list));
    }

    // Once the list has closed and its form has ended.
    ErrorListChoice choice() {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
        return chosen;
    }

    ErrorListChoice chosen;
};

TEST_F(ErrorListTest, EachFormsListShowsItsRowsByCodeOnOddRowsColoured) {
    for (const ErrorList list : {ErrorList::BrowseErrores, ErrorList::ErroresBanco,
                                 ErrorList::ErrorInfFinanciera, ErrorList::ErroresAntTecnicos}) {
        const std::string name(procedureName(list));
        auto window = showList(list, kFound);
        EXPECT_EQ(window.title(), "Lista de Errores") << name;
        EXPECT_EQ(window.state("?Tab:1").text, "Errores") << name;
        const ListPage page = window.list("?Browse:1");
        const std::vector<ListRow> expected = {
            {{"RUT", "Falta RUT"}, kOddRowBackground, std::nullopt, {}},
            {{"EMail", "Falta EMail"}, std::nullopt, std::nullopt, {}},
            {{"BROU", "Falta Cuenta Bancaria BROU en Pesos Urug"},
             kOddRowBackground,
             std::nullopt,
             {}},
        };
        EXPECT_EQ(page.rows, expected) << name;
        EXPECT_EQ(page.selected, 1) << name;
        EXPECT_EQ(window.focused(), "?Browse:1") << name;
        EXPECT_EQ(window.state("?KEXEXPORTAR").text, "E&xportar") << name;
        EXPECT_TRUE(window.state("?KEXEXPORTAR").disabled) << name;
        EXPECT_THROW(window.press("?KEXEXPORTAR"), std::logic_error) << name;
        EXPECT_EQ(window.state("?Close").text, "&Salir") << name;
        window.press("?Close");
        EXPECT_EQ(choice(), std::nullopt) << name;
        EXPECT_FALSE(desktop->isOpen(name)) << name;
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

TEST_F(ErrorListTest, ADoubleClickOrEnterChoosesARowAndSalirOrTheCloseBoxNone) {
    struct Case {
        const char* name;
        void (*act)(HeadlessWindow&);
        ErrorListChoice expected;
    };
    const Case cases[] = {
        {"double click on the second row",
         [](HeadlessWindow& list) {
             list.choose("?Browse:1", 2);
             list.press("?Browse:1");
         },
         ValidationError{13, "EMail", "Falta EMail"}},
        {"Enter on the third row, reached by the arrow keys",
         [](HeadlessWindow& list) {
             list.pressKey(kKeyDown);
             list.pressKey(kKeyDown);
             list.pressKey(kKeyEnter);
         },
         ValidationError{30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Urug"}},
        {"a row clicked, then Salir",
         [](HeadlessWindow& list) {
             list.choose("?Browse:1", 3);
             list.press("?Close");
         },
         std::nullopt},
        {"the close box", [](HeadlessWindow& list) { list.close(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        auto list = showList(ErrorList::ErroresAntTecnicos, kFound);
        c.act(list);
        EXPECT_EQ(choice(), c.expected) << c.name;
    }
}

// A small validating form: a name and a telephone on its first tab, a list of accounts on its
// second. OK validates; a row chosen in its error list takes the person to the control the code
// names, and the form stays open; leaving the list by "&Salir" completes the form.
constexpr std::string_view kFormLayout = R"(
window  "Ficha de Prueba"  procedure=FichaPrueba  at=0,0,220,150
sheet     ?Hoja          -            -       4,4,212,110
  tab     ?TabGeneral    "General"
    prompt  -            "Nombre:"    -       10,24,40,10
    entry   ?Nombre      -            @s30    54,22,150,12
    prompt  -            "Telefono:"  -       10,42,40,10
    entry   ?Telefono    -            @s20    54,40,150,12
  tab     ?TabCuentas    "Cuentas"
    list    ?Cuentas     -            -       10,22,194,80   columns="Banco:80|Moneda:40"
button    ?Aceptar       "&Aceptar"   -       4,124,50,14
button    ?Cancelar      "&Cancelar"  -       60,124,50,14
)";

constexpr ErrorControl kFormErrorControls[] = {
    {1, "?Nombre"}, {2, "?Telefono"}, {30, "?Cuentas"}, {31, "?NoEstaEnLaFicha"}};

class ValidatingForm : public WindowController {
public:
    // `moves` gets, for each row chosen, whether the form found the control the row names.
    ValidatingForm(ErrorManager& errors, std::vector<bool>& moves)
        : WindowController(errors), moves_(moves) {
        request = Request::Change;
    }

    Level Init() override {
        WindowController::Init();
        Open(*readWindowLayout(kFormLayout));
        okControl = window().control("?Aceptar");
        firstField = window().control("?Nombre");
        AddCancelButton(window().control("?Cancelar"));
        return Level::Done;
    }

    Level OnCompleted() override {
        Errors failed;
        if (window().state(window().control("?Nombre")).value.empty()) {
            failed.push_back({1, "Nombre", "Falta Nombre"});
        }
        if (window().state(window().control("?Telefono")).value.empty()) {
            failed.push_back({2, "Telefono", "Falta Telefono"});
        }
        if (window().list(window().control("?Cuentas")).rows.empty()) {
            failed.push_back({30, "Cuentas", "Falta una Cuenta"});
        }
        failed.push_back({31, "Otro", "Falta algo que la ficha no muestra"});
        ValidationRun run(errors);
        if (run.Store(failed) != Level::Done) {
            return kHandled;
        }
        if (const ErrorListChoice row = run.ShowErrorList(ErrorList::BrowseErrores)) {
            moves_.push_back(goToErrorControl(window(), kFormErrorControls, row->code));
            return kHandled;
        }
        SetOutcome(Response::Completed);
        return Level::Done;
    }

private:
    std::vector<bool>& moves_;
};

TEST_F(ErrorListTest, ARowChosenTakesTheFormToItsControlOnItsTab) {
    std::vector<bool> moves;
    Response response = Response::None;
    ASSERT_TRUE(startProcedure("FichaPrueba", kFormStack,
                               [&] { response = ValidatingForm(errors, moves).Execute(); }));
    desktop->settle();
    auto form = desktop->window("Ficha de Prueba");
    form.set("?Telefono", "29150000");
    struct Step {
        int row;
        const char* focused;  // where the form takes the person
        const char* tab;      // the sheet's tab then, by its place
    };
    for (const Step step :
         {Step{2, "?Cuentas", "2"}, Step{1, "?Nombre", "1"}, Step{3, "?Nombre", "1"}}) {
        form.press("?Aceptar");
        auto list = desktop->window("BrowseErrores");
        EXPECT_TRUE(form.isInert());
        EXPECT_EQ(list.listColumn("?Browse:1", 1),
                  (std::vector<std::string>{"Falta Nombre", "Falta una Cuenta",
                                            "Falta algo que la ficha no muestra"}));
        list.choose("?Browse:1", step.row);
        list.press("?Browse:1");
        EXPECT_FALSE(desktop->isOpen("BrowseErrores")) << step.row;
        ASSERT_TRUE(form.isOpen()) << step.row;
        EXPECT_FALSE(form.isInert()) << step.row;
        EXPECT_EQ(form.focused(), step.focused) << step.row;
        EXPECT_EQ(form.shown("?Hoja"), step.tab) << step.row;
    }
    form.set("?Nombre", "Obras del Sur");
    form.press("?Aceptar");
    desktop->window("BrowseErrores").press("?Close");
    ASSERT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
    EXPECT_EQ(response, Response::Completed);
    // The third row's code names a control the form does not have: the focus stayed.
    EXPECT_EQ(moves, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

}  // namespace
}  // namespace zev
