// The company form as a person uses it: what it opens with in each request, the supplier-type
// boxes with the mandatory fields they mark and the rules of "BIM", the representatives' identity
// documents, the e-mail address's messages, and a company only looked at.

#include <cstring>
#include <mutex>
#include <set>

#include "dictionary/globals.h"
#include "dictionary/tables/bim.h"
#include "registry/tests/company_form_fixture.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

constexpr Rgb kGrey{199, 199, 199};

void addPlainCompany(EmpresasRecord& company) {
    company.RUT = kRut;
    company.RAZONSOCIAL = "Obras del Sur S.A.";
    company.CIPASRL = "Pasaporte";
    company.PASAPORTERL = "AB123456";
    company.CIPASRT = "Cedula";
    company.GIRO = "NO APLICA";
    company.PROVEEDOROBRA = 1;
}

TEST_F(CompanyFormTest, EachRequestOpensWithItsTitleAndANewCompanyWithItsDefaults) {
    auto added = open(Request::Insert);
    EXPECT_EQ(added.title(), "Agregar");
    EXPECT_EQ(added.shown("?EMP:CIPASRL"), "Cedula");
    EXPECT_EQ(added.shown("?EMP:PAISRL"), "URUGUAY");
    EXPECT_EQ(added.shown("?EMP:CIPASRT"), "Cedula");
    EXPECT_EQ(added.shown("?EMP:PAISRT"), "URUGUAY");
    EXPECT_EQ(added.focused(), "?EMP:RUT");
    for (const char* hidden : {"?PromptPasaporteRL", "?EMP:PASAPORTERL", "?PromptPasaporteRT",
                               "?EMP:PASAPORTERT", "?ImagenLogo"}) {
        EXPECT_TRUE(added.state(hidden).hidden) << hidden;
    }
    EXPECT_FALSE(added.state("?EMP:CEDULAIDENTIDADRL").hidden);
    EXPECT_TRUE(added.state("?EMP:VALIDADO").disabled);
    EXPECT_EQ(added.state("?MuestraObligatorio").background, kGrey);
    added.press("?Cancelar");  // nothing typed: closed without a question
    EXPECT_FALSE(added.isOpen());
    EXPECT_TRUE(desktop->shownMessages().empty());
    EXPECT_TRUE(ruts("Empresas").empty());
    EXPECT_TRUE(ruts("EmpresasBIM").empty());

    addCompany(addPlainCompany);
    auto changed = open(Request::Change, kRut);
    EXPECT_EQ(changed.title(), "Cambiar");
    EXPECT_EQ(changed.shown("?EMP:RAZONSOCIAL"), "Obras del Sur S.A.");
    EXPECT_EQ(changed.shown("?EMP:RUT"), kRut);
    // The company's passport, as its option says, from the start.
    EXPECT_TRUE(changed.state("?EMP:CEDULAIDENTIDADRL").hidden);
    EXPECT_FALSE(changed.state("?EMP:PASAPORTERL").hidden);
    EXPECT_EQ(changed.shown("?EMP:PASAPORTERL"), "AB123456");
    EXPECT_EQ(changed.shown("?GIR:CODIGO"), "1111");
    // Its BIM row is there for the BIM tab from the start.
    EXPECT_EQ(ruts("EmpresasBIM"), std::vector<std::string>{std::string(kRut)});
    changed.chooseTab("?TabBim");
    EXPECT_EQ(changed.listColumn("?ListaBim"), std::vector<std::string>{std::string(kRut)});
    changed.press("?Cancelar");

    auto viewed = open(Request::View, kRut);
    EXPECT_EQ(viewed.title(), "Registro de Empresas");
    viewed.press("?Cancelar");

    // A delete asks once and never shows the form.
    desktop->answerNext(kButtonYes);
    run(Request::Delete, kRut);
    EXPECT_FALSE(desktop->isOpen(kCompanyForm));
    EXPECT_TRUE(ruts("Empresas").empty());
    EXPECT_EQ(responses(), (std::vector<Response>{Response::Cancelled, Response::Cancelled,
                                                  Response::Cancelled, Response::Completed}));
}

// Each set of supplier types ticked marks its mandatory fields grey, every other field white.
TEST_F(CompanyFormTest, TheBoxesTickedMarkTheirMandatoryFields) {
    const std::vector<std::string> probes = {"?EMP:RUT",
                                             "?EMP:BSE",
                                             "?EMP:NOMBRECOMERCIAL",
                                             "?EMP:DOMICILIO",
                                             "?EMP:PAISRL",
                                             "?EMP:TELEFONORT",
                                             "?EMP:CIPASRT",
                                             "?EMP:NROCJPPU",
                                             "?EMP:TITULORT",
                                             "?EMP:ANEXOCERTIFICADODGI",
                                             "?EMP:ANEXORNAP",
                                             "?EMP:MTOP"};
    struct Case {
        std::vector<const char*> ticked;
        std::set<std::string> grey;
    };
    const Case cases[] = {
        {{}, {}},
        {{"?EMP:PROVEEDOROBRA"},
         {"?EMP:RUT", "?EMP:BSE", "?EMP:DOMICILIO", "?EMP:PAISRL", "?EMP:TELEFONORT",
          "?EMP:CIPASRT", "?EMP:NROCJPPU", "?EMP:ANEXOCERTIFICADODGI", "?EMP:ANEXORNAP",
          "?EMP:MTOP"}},
        {{"?EMP:PROVEEDORSERVICIO"},
         {"?EMP:RUT", "?EMP:BSE", "?EMP:DOMICILIO", "?EMP:PAISRL", "?EMP:ANEXOCERTIFICADODGI",
          "?EMP:ANEXORNAP"}},
        {{"?EMP:CONSULTOR"},
         {"?EMP:RUT", "?EMP:TELEFONORT", "?EMP:NROCJPPU", "?EMP:TITULORT",
          "?EMP:ANEXOCERTIFICADODGI"}},
        {{"?EMP:RESPONSABLETECNICO"},
         {"?EMP:RUT", "?EMP:TELEFONORT", "?EMP:NROCJPPU", "?EMP:TITULORT"}},
        {{"?EMP:OTROS"},
         {"?EMP:RUT", "?EMP:NOMBRECOMERCIAL", "?EMP:DOMICILIO", "?EMP:ANEXOCERTIFICADODGI"}},
        {{"?EMP:EQUIPAMIENTO", "?EMP:RESPONSABLETECNICO"},
         {"?EMP:RUT", "?EMP:BSE", "?EMP:DOMICILIO", "?EMP:PAISRL", "?EMP:TELEFONORT",
          "?EMP:NROCJPPU", "?EMP:TITULORT", "?EMP:ANEXOCERTIFICADODGI", "?EMP:ANEXORNAP"}},
    };
    auto form = open(Request::Insert);
    form.focus("?EMP:PROVEEDOROBRA");  // a box shows no focus highlight
    for (const Case& c : cases) {
        for (const char* box : c.ticked) {
            form.set(box, "1");
        }
        for (const std::string& probe : probes) {
            const Rgb expected = c.grey.contains(probe) ? kGrey : Rgb{255, 255, 255};
            EXPECT_EQ(form.state(probe).background, expected)
                << probe << " with " << c.ticked.size() << " boxes, the first "
                << (c.ticked.empty() ? "none" : c.ticked[0]);
        }
        // A field no kind requires keeps its own look.
        EXPECT_EQ(form.state("?EMP:OBSGIRO").background, std::nullopt);
        for (const char* box : c.ticked) {
            form.set(box, "0");
        }
    }
}

// "BIM" keeps four kinds from being ticked and takes the line of business that does not apply;
// cleared, it gives the kinds back and the line of business stays.
TEST_F(CompanyFormTest, BimDisablesFourBoxesAndSetsTheLineOfBusinessAside) {
    const char* const excluded[] = {"?EMP:PROVEEDOROBRA", "?EMP:PROVEEDORSERVICIO",
                                    "?EMP:EQUIPAMIENTO", "?EMP:CONSULTOR"};
    auto form = open(Request::Insert);
    form.set("?EMP:GIRO", "CONSTRUCCIÓN DE EDIFICIOS (OBRA NUEVA)");
    ASSERT_EQ(form.shown("?GIR:CODIGO"), "2001");
    form.set("?EMP:OTROS", "1");
    for (const char* box : excluded) {
        EXPECT_TRUE(form.state(box).disabled) << box;
    }
    EXPECT_FALSE(form.state("?EMP:RESPONSABLETECNICO").disabled);
    EXPECT_EQ(form.shown("?EMP:GIRO"), "NO APLICA");
    EXPECT_EQ(form.shown("?GIR:CODIGO"), "1111");
    form.set("?EMP:OTROS", "0");
    for (const char* box : excluded) {
        EXPECT_FALSE(form.state(box).disabled) << box;
    }
    EXPECT_EQ(form.shown("?EMP:GIRO"), "NO APLICA");
    form.set("?EMP:RUT", kRut);
    form.set("?EMP:OTROS", "1");
    pressOk(form);
    ASSERT_FALSE(form.isOpen());

    // Opened again, the BIM company's four boxes are still out of reach.
    auto again = open(Request::Change, kRut);
    for (const char* box : excluded) {
        EXPECT_TRUE(again.state(box).disabled) << box;
    }
    EXPECT_EQ(again.shown("?EMP:OTROS"), "1");
}

// The passport's number in place of the identity card's, and back, for each representative.
TEST_F(CompanyFormTest, EachRepresentativeShowsTheNumberOfTheDocumentChosen) {
    auto form = open(Request::Insert);
    for (const char* suffix : {"RL", "RT"}) {
        const std::string option = std::string("?EMP:CIPAS") + suffix;
        const std::string cedula = std::string("?EMP:CEDULAIDENTIDAD") + suffix;
        const std::string passport = std::string("?EMP:PASAPORTE") + suffix;
        form.set(option, "Pasaporte");
        EXPECT_TRUE(form.state(cedula).hidden) << suffix;
        EXPECT_TRUE(form.state(std::string("?PromptCedula") + suffix).hidden) << suffix;
        EXPECT_FALSE(form.state(passport).hidden) << suffix;
        EXPECT_FALSE(form.state(std::string("?PromptPasaporte") + suffix).hidden) << suffix;
        form.set(passport, "XY998877");
        form.set(option, "Cedula");
        EXPECT_FALSE(form.state(cedula).hidden) << suffix;
        EXPECT_TRUE(form.state(passport).hidden) << suffix;
    }
}

// Each mistake in the company's address is pointed out in a plain message, and the address stays
// as typed; a good one passes silently.
TEST_F(CompanyFormTest, TheEmailAddressMessages) {
    struct Case {
        const char* typed;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"ventas.sur.com.uy", "Falta el: @"},
        {"@sur.com.uy", "El @ no puede ser el primer caracter."},
        {"ventas@sur", "Falta el: . despues del @"},
        {"ventas@.sur.com", "El . no puede ser el primer caracter despues del @"},
        {"ventas@sur.", "El . no puede ser el ultimo caracter"},
        {"ventas@sur.com", nullptr},
    };
    auto form = open(Request::Insert);
    for (const Case& c : cases) {
        const std::size_t before = desktop->shownMessages().size();
        if (c.message != nullptr) {
            desktop->answerNext(kButtonOk);
        }
        form.set("?EMP:EMAIL", c.typed);
        const auto shown = desktop->shownMessages();
        ASSERT_EQ(shown.size(), before + (c.message != nullptr ? 1 : 0)) << c.typed;
        if (c.message != nullptr) {
            EXPECT_EQ(shown.back().text, c.message);
            EXPECT_EQ(shown.back().title, "");
            EXPECT_EQ(shown.back().buttons, kButtonOk);
        }
        EXPECT_EQ(form.shown("?EMP:EMAIL"), c.typed);
    }
}

// "Completar Registro" changes the company's BIM row through its form, and the BIM list shows
// the kinds of BIM work ticked as ticks; a company not saved yet has no row to complete.
TEST_F(CompanyFormTest, CompletingTheBimRegistrationShowsItsTicks) {
    auto added = open(Request::Insert);
    added.chooseTab("?TabBim");
    EXPECT_TRUE(added.list("?ListaBim").rows.empty());
    EXPECT_TRUE(added.state("?CompletarBim").disabled);
    added.press("?Cancelar");

    addCompany(addPlainCompany);
    auto form = open(Request::Change, kRut);
    form.chooseTab("?TabBim");
    ASSERT_EQ(form.list("?ListaBim").rows.size(), 1u);
    EXPECT_EQ(form.list("?ListaBim").rows[0].icons, (std::vector<std::string>{"", "", "", ""}));
    form.press("?CompletarBim");
    auto bim = desktop->window("FichaEmpresaBIM");
    bim.set("?EBM:TRABAJABIM", "1");
    bim.set("?EBM:CONSULTORBIM", "1");
    bim.press("?Aceptar");
    EXPECT_FALSE(bim.isOpen());
    const auto row = form.list("?ListaBim").rows.at(0);
    EXPECT_EQ(row.cells.at(0), kRut);
    EXPECT_EQ(row.icons, (std::vector<std::string>{"", "tilde.svg", "", "tilde.svg"}));
    EXPECT_EQ(row.cells.at(1), "");  // a tick, not the flag's value
}

// The help button shows the form's help topic in a window of its own, on a thread of its own:
// the form stays at hand meanwhile.
TEST_F(CompanyFormTest, TheHelpButtonShowsTheGeneralTopicBesideTheForm) {
    auto form = open(Request::Insert);
    form.press("?Ayuda");
    auto help = desktop->window("Ayuda");
    EXPECT_EQ(help.shown("?AYU:AYUDA").rfind("FICHA DE LA EMPRESA", 0), 0u);
    {
        const std::lock_guard lock(GlobalValues::lock());
        EXPECT_EQ(GlobalValues::values().CLAVEAYUDA.str(), "General");
    }
    EXPECT_FALSE(form.isInert());
    form.set("?EMP:RAZONSOCIAL", "Obras del Sur S.A.");  // the form still takes what is typed
    EXPECT_EQ(form.shown("?EMP:RAZONSOCIAL"), "Obras del Sur S.A.");
    help.close();
}

// A company only looked at: nothing can be typed or chosen, no look-up, file or list button acts,
// and OK closes it without writing anything.
TEST_F(CompanyFormTest, ACompanyLookedAtIsReadOnlyAndNeverWritten) {
    addCompany(addPlainCompany);
    auto form = open(Request::View, kRut);
    for (const char* readOnly : {"?EMP:RUT", "?EMP:GIRO", "?EMP:OBSERVACIONES",
                                 "?EMP:ANEXOCERTIFICADOBPS", "?ListaCuentas", "?ListaBim"}) {
        EXPECT_TRUE(form.state(readOnly).readOnly) << readOnly;
    }
    for (const char* disabled :
         {"?EMP:PROVEEDOROBRA", "?EMP:OTROS", "?EMP:CIPASRL", "?EMP:REGISTRAINCUMPLIMIENTOS",
          "?BuscarGiro", "?BuscarLocalidad", "?BuscarPais", "?BuscarPaisRL", "?BuscarPaisRT",
          "?BotonLogo", "?BotonTituloRT", "?BotonBPS", "?BotonISO14001", "?AgregaCuenta",
          "?CambiaFinanciera", "?BorraAntecedente", "?CompletarBim", "?AgregaReferencia",
          "?BorraCertificacion"}) {
        EXPECT_TRUE(form.state(disabled).disabled) << disabled;
    }
    for (const char* usable : {"?Aceptar", "?Cancelar", "?Ayuda"}) {
        EXPECT_FALSE(form.state(usable).disabled) << usable;
    }
    EXPECT_THROW(form.set("?EMP:RAZONSOCIAL", "Otra"), std::logic_error);
    // Looked at, the company gets no BIM row; OK rebuilds the error list and closes the form,
    // and writes nothing.
    EXPECT_TRUE(ruts("EmpresasBIM").empty());
    const EmpresasRecord before = *storedCompany(kRut);
    const auto rows = pressOk(form);
    EXPECT_FALSE(form.isOpen());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "BPS|Falta BPS");
    EXPECT_EQ(storedErrors().size(), rows.size());
    EXPECT_TRUE(ruts("EmpresasBIM").empty());
    const EmpresasRecord after = *storedCompany(kRut);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(EmpresasRecord)), 0);
}

}  // namespace
}  // namespace zev::testing
