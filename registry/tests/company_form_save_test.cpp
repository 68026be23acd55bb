// OK on the company form: the validation's error list, EMP:VALIDADO and the save that follows
// it; a row chosen in the list keeping the form open at its datum; a new RUT taking every record
// of the company along in one transaction; the BIM row saved with the company or not at all; and
// the company type flags of two forms on two threads, as their child forms read them.

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "dictionary/globals.h"
#include "framework/browse_manager.h"
#include "registry/tests/company_form_fixture.h"
#include "runtime/core/bindings.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

constexpr std::string_view kNewRut = "219999990011";
constexpr std::string_view kOtherRut = "300000000030";

// Adds a record to a table, its fields as given and the others cleared.
void addRow(const char* label, std::initializer_list<std::pair<const char*, Value>> fields) {
    FileManager& file = ThreadTables::current().file(label);
    ASSERT_EQ(file.Open(), Level::Done);
    clearRecord(file.Buffer());
    for (const auto& [field, value] : fields) {
        const auto index = file.Definition().layout().fieldIndex(field);
        ASSERT_TRUE(index.has_value()) << field;
        file.Buffer().write(*index, value);
    }
    ASSERT_EQ(file.Insert(), Level::Done) << label;
    file.Close();
}

// The values of one field of every record of a table, in record order.
std::vector<std::string> valuesOf(const char* label, const char* field) {
    FileManager& file = ThreadTables::current().file(label);
    EXPECT_EQ(file.Open(true), Level::Done);
    EXPECT_EQ(file.Driver().setToStart(kRecordOrder), 0);
    const std::size_t index = *file.Definition().layout().fieldIndex(field);
    std::vector<std::string> values;
    while (file.NextQuiet() == Level::Done) {
        values.push_back(file.Buffer().read(index).asText());
    }
    file.Close();
    return values;
}

Value text(std::string_view value) {
    return Value::text(std::string(value));
}

// A company that provides works, complete but for what each test leaves out.
void addCompleteCompany() {
    FileManager& file = ThreadTables::current().file("Empresas");
    ASSERT_EQ(file.Open(), Level::Done);
    clearRecord(file.Buffer());
    auto& company = ThreadTables::current().record<EmpresasRecord>("Empresas");
    fillCompany(company);
    company.PROVEEDOROBRA = 1;
    ASSERT_EQ(file.Insert(), Level::Done);
    file.Close();
}

TEST_F(CompanyFormTest, OkListsWhatIsMissingThenSavesTheCompanyAsValidatedOrNot) {
    // No kind ticked: one row, and the company is saved all the same, not validated.
    auto added = open(Request::Insert);
    added.set("?EMP:RUT", kRut);
    EXPECT_EQ(pressOk(added),
              std::vector<std::string>{"Tipo de Proveedor|Debe indicar un Tipo de Proveedor"});
    EXPECT_FALSE(added.isOpen());
    ASSERT_TRUE(storedCompany(kRut).has_value());
    EXPECT_EQ(storedCompany(kRut)->VALIDADO, 0);
    EXPECT_EQ(storedErrors().size(), 1u);
    EXPECT_EQ(ruts("EmpresasBIM"), std::vector<std::string>{std::string(kRut)});

    // Complete: no list, validated.
    desktop->answerNext(kButtonYes);  // deleted to be added complete
    run(Request::Delete, kRut);
    addCompleteCompany();
    addAccount(kRut, "BROU", "Pesos", "001-2233");
    addStatement(kRut, day(2024, 12, 31));
    auto changed = open(Request::Change, kRut);
    EXPECT_EQ(changed.shown("?EMP:VALIDADO"), "0");
    EXPECT_TRUE(pressOk(changed).empty());
    EXPECT_FALSE(desktop->isOpen("BrowseErrores"));
    EXPECT_FALSE(changed.isOpen());
    EXPECT_EQ(storedCompany(kRut)->VALIDADO, 1);
    EXPECT_TRUE(storedErrors().empty());
    EXPECT_EQ(responses().back(), Response::Completed);
}

// A row chosen in the error list takes the person to its datum, on its tab, and nothing is
// saved: the form stays open with what was typed.
TEST_F(CompanyFormTest, ARowChosenInTheErrorListTakesThePersonToItsDatum) {
    addCompleteCompany();
    struct Case {
        const char* emptied;  // the field typed blank; none: the company has no BROU account
        const char* message;  // the row chosen
        const char* control;  // where the person is taken
        const char* tab;      // the place of its tab among the sheet's, from 1
    };
    const Case cases[] = {
        {"?EMP:EMAIL", "Falta EMail", "?EMP:EMAIL", "1"},
        {"?EMP:DEPARTAMENTORT", "Falta Departamento de Representante Tecnico",
         "?EMP:DEPARTAMENTORT", "2"},
        {"?EMP:ANEXOMTOP", "Falta Certificado MTOP", "?EMP:ANEXOMTOP", "6"},
        {nullptr, "Falta Cuenta Bancaria BROU en Pesos Uruguayos", "?ListaCuentas", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto form = open(Request::Change, kRut);
        form.set("?EMP:CONSULTOR", "1");  // the technical representative's data count too
        if (c.emptied != nullptr) {
            form.set(c.emptied, "");
        }
        form.press("?Aceptar");
        auto list = desktop->window("BrowseErrores");
        const auto messages = list.listColumn("?Browse:1", 1);
        // As the error table keeps it, in 40 characters.
        const auto chosen =
            std::find(messages.begin(), messages.end(), std::string(c.message).substr(0, 40));
        ASSERT_NE(chosen, messages.end());
        list.choose("?Browse:1", static_cast<int>(chosen - messages.begin()) + 1);
        list.press("?Browse:1");  // a double click
        EXPECT_FALSE(desktop->isOpen("BrowseErrores"));
        ASSERT_TRUE(form.isOpen());
        EXPECT_EQ(form.focused(), c.control);
        EXPECT_EQ(form.shown("?Hoja"), c.tab);
        EXPECT_EQ(storedCompany(kRut)->CONSULTOR, 0) << "nothing saved";
        desktop->answerNext(kButtonYes);  // the changes are given up
        form.press("?Cancelar");
        EXPECT_FALSE(form.isOpen());
    }
}

// A new RUT takes along the company's bank accounts, statements, track records and BIM data in
// the transaction of the company's change, taking only the tables that hold its records: so
// every table the program writes, and the declared ones to the limit one transaction holds,
// move; a company with records in one table more keeps its RUT, with nothing moved.
TEST_F(CompanyFormTest, ANewRutTakesTheCompanysRecordsAlongOrNothingMoves) {
    struct Table {
        const char* label;
        const char* rutField;
    };
    const Table written[] = {
        {"AntecedentesTecnicos", "ANT:RUT"}, {"InformacionFinanciera", "INF:RUT"},
        {"CuentasBancarias", "CUE:RUT"},     {"EmpresasBIM", "EBM:RUT"},
        {"RefTecnicaBIM", "RTB:RUT"},        {"AnteTecBIM", "ATB:RUT"},
        {"CertificacionBIM", "CBM:RUT"},
    };
    struct Case {
        const char* name;
        std::vector<Table> declared;  // the declared-only tables that hold records of it
        bool moves;
    };
    const Case cases[] = {
        {"the tables the program writes", {}, true},
        {"the declared ones to the limit",
         {{"Actuaciones", "ACC:RUT"}, {"Documentos", "DOC:RUT"}},
         true},
        {"one table past the limit",
         {{"Actuaciones", "ACC:RUT"}, {"Documentos", "DOC:RUT"}, {"Adjudicatario", "ADJ:EMPRESA"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* label :
             {"Empresas", "AntecedentesTecnicos", "InformacionFinanciera", "CuentasBancarias",
              "EmpresasBIM", "RefTecnicaBIM", "AnteTecBIM", "CertificacionBIM", "Actuaciones",
              "Documentos", "Adjudicatario"}) {
            FileManager& file = tables().file(label);
            ASSERT_EQ(file.Open(true), Level::Done);
            ASSERT_EQ(file.Driver().empty(), 0);
            file.Close();
        }
        addCompleteCompany();
        addRow("Empresas", {{"EMP:RUT", text(kOtherRut)}});
        addRow("AntecedentesTecnicos", {{"ANT:RUT", text(kRut)}, {"ANT:NUMEROOBRA", text("1")}});
        addRow("InformacionFinanciera",
               {{"INF:RUT", text(kRut)}, {"INF:FECHABALANCE", Value::number(80000)}});
        addAccount(kRut, "BROU", "Pesos", "001-1");
        addAccount(kRut, "Itaú", "Dolares", "001-2");
        addAccount(kOtherRut, "BROU", "Pesos", "777-1");
        addRow("EmpresasBIM", {{"EBM:RUT", text(kRut)}});
        addRow("RefTecnicaBIM", {{"RTB:RUT", text(kRut)}});
        addRow("AnteTecBIM", {{"ATB:RUT", text(kRut)}});
        addRow("CertificacionBIM", {{"CBM:RUT", text(kRut)}, {"CBM:ARCHIVO", text("a.pdf")}});
        for (const Table& table : c.declared) {
            const std::string label = table.label;
            if (label == "Documentos") {  // of the performance record numbered 1
                addRow(table.label, {{table.rutField, text(kRut)},
                                     {"DOC:REGISTRO", Value::number(1)},
                                     {"DOC:ARCHIVO", text("d.pdf")}});
            } else {
                addRow(table.label, {{table.rutField, text(kRut)}});
            }
        }

        auto form = open(Request::Change, kRut);
        form.set("?EMP:RUT", kNewRut);
        if (!c.moves) {
            desktop->answerNext(kButtonOk);  // the change is refused
        }
        pressOk(form);
        const std::string kept(c.moves ? kNewRut : kRut);
        for (const Table& table : written) {
            const std::vector<std::string> expected =
                std::string(table.label) == "CuentasBancarias"
                    ? std::vector<std::string>{kept, kept, std::string(kOtherRut)}
                    : std::vector<std::string>{kept};
            EXPECT_EQ(valuesOf(table.label, table.rutField), expected) << table.label;
        }
        for (const Table& table : c.declared) {
            EXPECT_EQ(valuesOf(table.label, table.rutField), std::vector<std::string>{kept})
                << table.label;
        }
        EXPECT_TRUE(storedCompany(kept).has_value());
        EXPECT_FALSE(storedCompany(c.moves ? kRut : kNewRut).has_value());
        if (c.moves) {
            EXPECT_FALSE(form.isOpen());
        } else {
            // Told why, and still open with what was typed.
            EXPECT_EQ(shownTitles().back(), "Transacción Cancelada");
            ASSERT_TRUE(form.isOpen());
            EXPECT_EQ(form.shown("?EMP:RUT"), kNewRut);
            desktop->answerNext(kButtonYes);
            form.press("?Cancelar");
        }
    }
}

// The BIM row is saved with the company, in its transaction: a new company given up, or refused
// as a duplicate, leaves none behind.
TEST_F(CompanyFormTest, ANewCompanyGivenUpOrRefusedLeavesNoBimRow) {
    auto givenUp = open(Request::Insert);
    givenUp.set("?EMP:RUT", kRut);
    desktop->answerNext(kButtonYes);  // "Cambios no seran Realizados!"
    givenUp.press("?Cancelar");
    EXPECT_FALSE(givenUp.isOpen());
    EXPECT_TRUE(ruts("Empresas").empty());
    EXPECT_TRUE(ruts("EmpresasBIM").empty());

    addRow("Empresas", {{"EMP:RUT", text(kRut)}});
    auto duplicate = open(Request::Insert);
    duplicate.set("?EMP:RUT", kRut);
    duplicate.set("?EMP:RAZONSOCIAL", "Otra Empresa S.A.");
    desktop->answerNext(kButtonOk);
    pressOk(duplicate);
    EXPECT_EQ(shownTitles().back(), "Error Clave Duplicada");
    ASSERT_TRUE(duplicate.isOpen());  // with what was typed
    EXPECT_EQ(duplicate.shown("?EMP:RAZONSOCIAL"), "Otra Empresa S.A.");
    EXPECT_TRUE(ruts("EmpresasBIM").empty());
    EXPECT_EQ(ruts("Empresas"), std::vector<std::string>{std::string(kRut)});

    duplicate.set("?EMP:RUT", kNewRut);
    pressOk(duplicate);
    EXPECT_FALSE(duplicate.isOpen());
    EXPECT_EQ(ruts("EmpresasBIM"), std::vector<std::string>{std::string(kNewRut)});
}

// Another station changed the company while the form showed it: the save tells so and shows
// the other station's values, and the ditto key puts back what the person had typed.
TEST_F(CompanyFormTest, TheDittoKeyPutsBackWhatWasTypedOverAnotherStationsChange) {
    addCompleteCompany();
    auto form = open(Request::Change, kRut);
    {
        FileManager& file = tables().file("Empresas");
        ASSERT_EQ(file.Open(), Level::Done);
        tables().record<EmpresasRecord>("Empresas").RUT = kRut;
        ASSERT_EQ(file.Fetch(0), Level::Done);
        tables().record<EmpresasRecord>("Empresas").RAZONSOCIAL = "Cambiada en otra estación";
        ASSERT_EQ(file.Update(), Level::Done);
        file.Close();
    }
    form.set("?EMP:RAZONSOCIAL", "Obras del Norte S.A.");
    form.set("?EMP:BSE", "112233");
    desktop->answerNext(kButtonOk);  // "Registro no Actualizado"
    pressOk(form);
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(shownTitles().back(), "Registro no Actualizado");
    EXPECT_EQ(form.shown("?EMP:RAZONSOCIAL"), "Cambiada en otra estación");
    form.focus("?EMP:RAZONSOCIAL");
    form.pressKey(kKeyDitto);
    EXPECT_EQ(form.shown("?EMP:RAZONSOCIAL"), "Obras del Norte S.A.");
    form.focus("?EMP:BSE");
    form.pressKey(kKeyDitto);
    EXPECT_EQ(form.shown("?EMP:BSE"), "112233");
    pressOk(form);
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(storedCompany(kRut)->RAZONSOCIAL.str(), "Obras del Norte S.A.");
}

// A BROU account in Pesos added from the company form's bank list, through the bank account
// form on the company form's thread, is in the list and satisfies the company's bank check.
TEST_F(CompanyFormTest, AnAccountAddedFromTheBankListCountsForTheCompany) {
    addCompleteCompany();
    addStatement(kRut, day(2024, 12, 31));
    auto form = open(Request::Change, kRut);
    form.chooseTab("?TabCuentas");
    EXPECT_TRUE(form.list("?ListaCuentas").rows.empty());
    form.press("?AgregaCuenta");
    auto account = desktop->window("FichaCuentasBancarias");
    account.set("?CUE:BANCO", "BROU");
    account.set("?CUE:TIPO", "Caja de Ahorros");
    account.set("?CUE:MONEDA", "Pesos");
    account.set("?CUE:NROCUENTA", "001-556677");
    pressOk(account);  // what its own checks miss is listed, and it is saved all the same
    if (desktop->isOpen("ErroresBanco")) {
        desktop->window("ErroresBanco").press("?Close");
    }
    EXPECT_FALSE(account.isOpen());
    EXPECT_EQ(form.listColumn("?ListaCuentas"), std::vector<std::string>{"BROU"});
    EXPECT_EQ(form.list("?ListaCuentas").rows.at(0).background, kOddRowBackground);
    EXPECT_TRUE(pressOk(form).empty());
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(storedCompany(kRut)->VALIDADO, 1);
}

// Each company form's child forms read the type flags of the company on their own thread: a
// second form on another thread never changes what the first one's require.
TEST_F(CompanyFormTest, TwoFormsOnTwoThreadsKeepTheirOwnTypeFlags) {
    std::mutex seenMutex;
    std::vector<std::string> seen;
    // The bank account form, as the company form runs it, reads the flags of its thread.
    addProcedure(
        "FichaCuentasBancarias", {[&](Request) {
            std::string flags;
            for (const char* flag : {"G:PROVEEDOROBRA", "G:PROVEEDORSERVICIO", "G:EQUIPAMIENTO",
                                     "G:CONSULTOR", "G:RESPONSABLETECNICO", "G:OTROS"}) {
                flags += Bindings::ofThisThread().find(flag)->read().asText();
            }
            const std::lock_guard lock(seenMutex);
            seen.push_back(flags);
            return Response::Cancelled;
        }});
    auto first = open(Request::Insert);
    first.set("?EMP:PROVEEDOROBRA", "1");
    auto second = open(Request::Insert);
    second.set("?EMP:PROVEEDORSERVICIO", "1");
    second.set("?EMP:OTROS", "1");
    for (HeadlessWindow* form : {&first, &second, &first}) {
        form->chooseTab("?TabCuentas");
        form->press("?AgregaCuenta");
    }
    const std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"100000", "010001", "100000"}));
}

}  // namespace
}  // namespace zev::testing
