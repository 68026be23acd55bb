// The company's checks: which fail for each supplier type ticked, with which label and message,
// in which order; the bank account, financial statement and BIM checks over the real tables.

#include "registry/company_validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "registry/tests/registry_fixture.h"

namespace zev {
namespace {

using Errors = std::vector<ValidationError>;
using testing::kRut;

// The company's bank account, statement and BIM data are there unless a case clears the RUT.
class CompanyValidationTest : public testing::RegistryTest {
protected:
    // The base fixture's SetUp runs before these rows are added. Every case that keeps kRut then
    // finds its BROU account in Pesos, a statement and a BIM row, so checks 30, 39 and 46 pass.
    void SetUp() override {
        RegistryTest::SetUp();
        addAccount(kRut, "BROU", "Pesos", "001-555");
        addStatement(kRut, testing::day(2024, 12, 31));
        // The no-op change writes the BIM row as it comes by default. The case for RUT 301 shows
        // that this default row counts as complete.
        writeBimData(kRut, [](EmpresasBIMRecord&) {});
    }
};

// Every check of the catalogue: types ticked on a company complete but for what each case
// leaves blank, and what fails, in the order it runs, with each type's label and message.
TEST_F(CompanyValidationTest, EachTypeRunsItsChecksInItsOrderWithItsWording) {
    // One row of the catalogue: how the record starts, what the case changes, and the full error
    // list that validateCompany must return.
    struct Case {
        const char* name;
        bool startBlank;  // a new record (only the Cedula chosen) instead of a complete one
        // Runs after the starting record is prepared, so each case states only how it differs from
        // a blank or a complete company.
        std::function<void(EmpresasRecord&)> change;
        // Compared as a whole vector, so both the order and the count of the errors matter, not
        // just which codes appear.
        Errors expected;
    };
    // Codes are not sorted. They follow the order each type runs its checks. For example,
    // Proveedor de Servicio reports 39 before 31, and Director de Obra reports 24 to 27 before 19.
    // The same code can carry a different label per type, such as "Localidad" against "Localida"
    // for code 9.
    const Case cases[] = {
        {"no type, complete",
         false,
         [](auto&) {},
         {{99, "Tipo de Proveedor", "Debe indicar un Tipo de Proveedor"}}},
        {"no type, blank",
         true,
         [](auto&) {},
         {{99, "Tipo de Proveedor", "Debe indicar un Tipo de Proveedor"}}},
        {"every type, complete",
         false,
         [](auto& c) {
             // All six type boxes are ticked on a filled company and nothing fails. So
             // fillCompany, together with SetUp's rows, meets every check of every type. The "no
             // type, complete" case fails 99, which shows fillCompany itself ticks no box.
             c.PROVEEDOROBRA = 1;
             c.PROVEEDORSERVICIO = 1;
             c.EQUIPAMIENTO = 1;
             c.CONSULTOR = 1;
             c.RESPONSABLETECNICO = 1;
             c.OTROS = 1;
         },
         {}},
        {"Proveedor de Obra, blank",
         true,
         [](auto& c) { c.PROVEEDOROBRA = 1; },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {4, "BSE", "Falta BSE"},
          {5, "Razon Social", "Falta Razon Social"},
          {7, "Giro", "Falta Giro"},
          {8, "Domicilio", "Falta Domicilio"},
          {9, "Localidad", "Falta Localidad"},
          {10, "Departamento", "Falta Departamento"},
          {11, "País", "Falta País"},
          {12, "Telefono", "Falta Telefono"},
          {13, "EMail", "Falta EMail"},
          {14, "Representante Legal", "Falta Representante Legal"},
          {15, "Cedula de Identidad", "Falta Cedula de Identidad Representante Legal"},
          {17, "Telefono", "Falta Telefono de Representante Legal"},
          {24, "BPS", "Falta Vigencia Certificado BPS"},
          {25, "BPS", "Falta Certificado BPS"},
          {26, "DGI", "Falta Vigencia Certificado DGI"},
          {27, "DGI", "Falta Certificado DGI"},
          {28, "BSE", "Falta Vigencia Certificado BSE"},
          {29, "BSE", "Falta Certificado BSE"},
          {30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"},
          {31, "Certificado", "Falta Vigencia Certificado Notarial"},
          {32, "Certificado", "Falta Certificado Notarial"},
          {33, "Certificado", "Falta Vigencia Certificado RNAP"},
          {34, "Registro", "Falta Certificado Registro Nacional Actos Personales"},
          {35, "MTOP", "Falta MTOP"},
          {36, "MTOP", "Falta Vigencia Certificado MTOP"},
          {37, "MTOP", "Falta Certificado MTOP"},
          {38, "Registro", "Falta seleccion de Registro de Incumplimientos"},
          {39, "Informacion", "Falta Informacion Financiera/Contable"},
          {40, "Nº", "Falta Numero CJPPU"},
          {41, "Nº", "Falta RUT Representante"},
          {42, "País", "Falta País Representante Legal"},
          {43, "País", "Falta País Representante Tecnico"}}},
        {"Proveedor de Servicio, blank",
         true,
         [](auto& c) { c.PROVEEDORSERVICIO = 1; },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {4, "BSE", "Falta BSE"},
          {5, "Razon Social", "Falta Razon Social"},
          {7, "Giro", "Falta Giro"},
          {8, "Domicilio", "Falta Domicilio"},
          {9, "Localida", "Falta Localidad"},
          {10, "Departamento", "Falta Departamento"},
          {11, "País", "Falta País Prov de Servicios"},
          {12, "Telefono", "Falta Telefono"},
          {13, "EMail", "Falta EMail"},
          {14, "Rep. Legal", "Falta Representante Legal"},
          {15, "Cedula", "Falta Cedula Identidad Representante Legal"},
          {17, "Telefono", "Falta Telefono Representante Legal"},
          {24, "Certificado", "Falta Vigencia Certificado BPS"},
          {25, "Certificado", "Falta Certificado BPS"},
          {26, "Certificado", "Falta Vigencia Certificado DGI"},
          {27, "Certificado", "Falta Certificado DGI"},
          {28, "Certificado", "Falta Vigencia Certificado BSE"},
          {29, "Certificado", "Falta Certificado BSE"},
          {30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"},
          {39, "Informacion", "Falta Informacion Financiera/Contable"},
          {31, "Certificado", "Falta Vigencia Certificado Notarial"},
          {32, "Certificado", "Falta Certificado Notarial"},
          {33, "Certificado", "Falta Vigencia Certificado RNAP"},
          {34, "Certificado", "Falta Certificado Nacional Actos Personales"},
          {42, "País", "Falta País Representante Legal"}}},
        {"Equipamiento, blank",
         true,
         [](auto& c) { c.EQUIPAMIENTO = 1; },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {4, "BSE", "Falta BSE"},
          {5, "Razon Social", "Falta Razon Social"},
          {7, "Giro", "Falta Giro"},
          {8, "Domicilio", "Falta Domicilio"},
          {9, "Localidad", "Falta Localidad"},
          {10, "Departamento", "Falta Departamento"},
          {11, "País", "Falta País"},
          {12, "Telefono", "Falta Telefono"},
          {13, "EMail", "Falta EMail"},
          {14, "Rep. Legal", "Falta Representante Legal"},
          {15, "Cedula", "Falta Cedula Identidad Representante Legal"},
          {17, "Telefono", "Falta Telefono Representante Legal"},
          {24, "Certificado", "Falta Vigencia Certificado BPS"},
          {25, "Certificado", "Falta Certificado BPS"},
          {26, "Certificado", "Falta Vigencia Certificado DGI"},
          {27, "Certificado", "Falta Certificado DGI"},
          {28, "Certificado", "Falta Vigencia Certificado BSE"},
          {29, "Certificado", "Falta Certificado BSE"},
          {30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"},
          {39, "Informacion", "Falta Informacion Financiera/Contable"},
          {31, "Certificado", "Falta Vigencia Certificado Notarial"},
          {32, "Certificado", "Falta Certificado Notarial"},
          {33, "Certificado", "Falta Vigencia Certificado RNAP"},
          {34, "Certificado", "Falta Certificado Registro Nacional Actos Personales"},
          {42, "País", "Falta País Representante Legal"}}},
        {"Director de Obra, blank",
         true,
         [](auto& c) { c.CONSULTOR = 1; },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {5, "Razon Social", "Falta Razon Social"},
          {24, "Certificado", "Falta Vigencia Certificado BPS"},
          {25, "Certificado", "Falta Certificado BPS"},
          {26, "Certificado", "Falta Vigencia Certificado DGI"},
          {27, "Certificado", "Falta Certificado DGI"},
          {19, "Rep. Tecnico", "Falta Representante Tecnico"},
          {20, "Cedula", "Falta Cedula Representante Tecnico"},
          {22, "Telefono", "Falta Telefono de Representante Tecnico"},
          {23, "DomRT", "Falta domicilio de Representante Tecnico"},
          {124, "emailRT", "Falta email de Representante Tecnico"},
          {125, "LocalidadRT", "Falta localidad de Representante Tecnico"},
          {126, "DeptoRT", "Falta Departamento de Representante Tecnico"},
          {127, "Titulo", "Falta titulo de Representante Tecnico"},
          {128, "Adjtit", "Falta Adjunto Titulo de Representante Tecnico"}}},
        {"Responsable Técnico, blank but the representative's e-mail",
         true,
         [](auto& c) {
             // The only difference from the Director de Obra list is that 124 is gone. So check
             // 124 reads EMAILRT, and ticking RESPONSABLETECNICO otherwise runs the same checks as
             // CONSULTOR.
             c.RESPONSABLETECNICO = 1;
             c.EMAILRT = "tecnico@sur.com.uy";
         },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {5, "Razon Social", "Falta Razon Social"},
          {24, "Certificado", "Falta Vigencia Certificado BPS"},
          {25, "Certificado", "Falta Certificado BPS"},
          {26, "Certificado", "Falta Vigencia Certificado DGI"},
          {27, "Certificado", "Falta Certificado DGI"},
          {19, "Rep. Tecnico", "Falta Representante Tecnico"},
          {20, "Cedula", "Falta Cedula Representante Tecnico"},
          {22, "Telefono", "Falta Telefono de Representante Tecnico"},
          {23, "DomRT", "Falta domicilio de Representante Tecnico"},
          {125, "LocalidadRT", "Falta localidad de Representante Tecnico"},
          {126, "DeptoRT", "Falta Departamento de Representante Tecnico"},
          {127, "Titulo", "Falta titulo de Representante Tecnico"},
          {128, "Adjtit", "Falta Adjunto Titulo de Representante Tecnico"}}},
        {"BIM, blank",
         true,
         [](auto& c) { c.OTROS = 1; },
         {{2, "RUT", "Falta RUT"},
          {3, "BPS", "Falta BPS"},
          {5, "Razon Social", "Falta Razon Social"},
          {6, "Nombre Comercial", "Falta Nombre Comercial"},
          {8, "Domicilio", "Falta Domicilio"},
          {9, "Localidad", "Falta Localidad"},
          {10, "Departamento", "Falta Departamento"},
          {11, "País", "Falta País"},
          {12, "Telefono", "Falta Telefono"},
          {13, "EMail", "Falta EMail"},
          {24, "BPS", "Falta Vigencia Certificado BPS"},
          {25, "BPS", "Falta Certificado BPS"},
          {26, "DGI", "Falta Vigencia Certificado DGI"},
          {27, "DGI", "Falta Certificado DGI"},
          {46, "BIM", "Falta completar datos BIM"}}},
        {"the Pasaporte chosen for both representatives, the Cedulas typed",
         false,
         [](auto& c) {
             // With Pasaporte chosen, the typed Cedulas do not help: 16 and 21 fail, so
             // fillCompany leaves the passport fields blank. The Cedula checks 15 and 20 are not
             // reported.
             c.PROVEEDOROBRA = 1;
             c.CONSULTOR = 1;
             c.CIPASRL = "Pasaporte";
             c.CIPASRT = "Pasaporte";
         },
         {{16, "Pasaporte", "Falta Pasaporte Representante Legal"},
          {21, "Pasaporte", "Falta Pasaporte Representante Tecnico"}}},
        {"the Pasaportes typed, the Cedulas blank",
         false,
         [](auto& c) {
             // Passports typed and Cedulas emptied gives no errors. This confirms that choosing
             // Pasaporte replaces the Cedula checks 15 and 20 rather than adding to them.
             c.PROVEEDOROBRA = 1;
             c.CONSULTOR = 1;
             c.CIPASRL = "Pasaporte";
             c.PASAPORTERL = "C1234567";
             c.CEDULAIDENTIDADRL = "";
             c.CIPASRT = "Pasaporte";
             c.PASAPORTERT = "D7654321";
             c.CEDULAIDENTIDADRT = "";
         },
         {}},
        {"two types sharing a check: each lists it, the first type first",
         false,
         [](auto& c) {
             // A LOCALIDAD of three blanks fails like an empty one, so blanks alone count as
             // missing. Both ticked types report 9 and 11, each in its own wording, with
             // PROVEEDOROBRA's pair first.
             c.PROVEEDOROBRA = 1;
             c.PROVEEDORSERVICIO = 1;
             c.LOCALIDAD = "   ";
             c.PAIS = "";
         },
         {{9, "Localidad", "Falta Localidad"},
          {11, "País", "Falta País"},
          {9, "Localida", "Falta Localidad"},
          {11, "País", "Falta País Prov de Servicios"}}},
        {"a missing certificate beside a missing representative's datum",
         false,
         [](auto& c) {
             // A date of 0 and an attachment of one blank both count as missing. CONSULTOR and
             // RESPONSABLETECNICO each report all three, CONSULTOR's first. Within each type the
             // order is 24, then 124, then 128.
             c.CONSULTOR = 1;
             c.RESPONSABLETECNICO = 1;
             c.VIGENCIACERTBPS = 0;
             c.EMAILRT = "";
             c.ADJUNTOTITULORT = " ";
         },
         {{24, "Certificado", "Falta Vigencia Certificado BPS"},
          {124, "emailRT", "Falta email de Representante Tecnico"},
          {128, "Adjtit", "Falta Adjunto Titulo de Representante Tecnico"},
          {24, "Certificado", "Falta Vigencia Certificado BPS"},
          {124, "emailRT", "Falta email de Representante Tecnico"},
          {128, "Adjtit", "Falta Adjunto Titulo de Representante Tecnico"}}},
        {"certificates long expired",
         false,
         [](auto& c) {
             // Only a zero date fails. Dates from long ago pass, so the checks test that a date is
             // present, not that it is still current.
             c.PROVEEDOROBRA = 1;
             c.VIGENCIACERTBPS = testing::day(2001, 5, 31);
             c.VIGENCIACERTDGI = testing::day(1999, 12, 31);
             c.VIGENCIAMTOP = 4;  // 1 January 1801
         },
         {}},
    };
    // Each case gets a fresh buffer, so nothing from one case's changes reaches the next.
    for (const Case& c : cases) {
        RecordBuffer<EmpresasRecord> company;
        if (c.startBlank) {
            // Only the two document choices are set. Choosing Cedula makes the Cedula checks 15
            // and 20 run and the passport checks 16 and 21 stay silent.
            company->CIPASRL = "Cedula";  // as a new record is primed
            company->CIPASRT = "Cedula";
        } else {
            testing::fillCompany(*company);
        }
        // The case's change comes last, so it can both tick types and blank fields that
        // fillCompany had filled.
        c.change(*company);
        // The case name is streamed into the message, so a failure points to its row.
        EXPECT_EQ(validateCompany(*company), c.expected) << c.name;
    }
    // No case opens a message box: validateCompany reports its failures only through the list it
    // returns.
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Each field a check reads, left blank alone under a type that checks it, fails that check only;
// the fields no check reads fail none, whatever is ticked.
TEST_F(CompanyValidationTest, EachCheckReadsItsOwnField) {
    // A field to blank, the box to tick, and the codes expected in order. An empty box name means
    // every box is ticked, and empty codes mean nothing fails.
    struct Blank {
        const char* field;
        const char* type;  // the box ticked
        std::vector<std::uint16_t> codes;
    };
    // The first group pairs each field with one type that checks it. Because fillCompany ticks no
    // type, only that type's checks run. The second group ticks all six and expects nothing to
    // fail.
    const Blank blanks[] = {
        {"BPS", "PROVEEDOROBRA", {3}},
        {"BSE", "PROVEEDOROBRA", {4}},
        {"RAZONSOCIAL", "CONSULTOR", {5}},
        {"NOMBRECOMERCIAL", "OTROS", {6}},
        {"GIRO", "EQUIPAMIENTO", {7}},
        {"DOMICILIO", "OTROS", {8}},
        {"LOCALIDAD", "PROVEEDORSERVICIO", {9}},
        {"DEPARTAMENTO", "PROVEEDOROBRA", {10}},
        {"PAIS", "PROVEEDOROBRA", {11}},
        {"TELEFONO", "OTROS", {12}},
        {"EMAIL", "PROVEEDOROBRA", {13}},
        {"REPRESENTANTELEGAL", "PROVEEDOROBRA", {14}},
        {"CEDULAIDENTIDADRL", "PROVEEDOROBRA", {15}},
        {"TELEFONORL", "EQUIPAMIENTO", {17}},
        {"REPRESENTANTETECNICO", "CONSULTOR", {19}},
        {"CEDULAIDENTIDADRT", "RESPONSABLETECNICO", {20}},
        {"TELEFONORT", "CONSULTOR", {22}},
        {"DOMICILIORT", "RESPONSABLETECNICO", {23}},
        {"VIGENCIACERTBPS", "OTROS", {24}},
        {"ANEXOCERTIFICADOBPS", "PROVEEDOROBRA", {25}},
        {"VIGENCIACERTDGI", "CONSULTOR", {26}},
        {"ANEXOCERTIFICADODGI", "PROVEEDORSERVICIO", {27}},
        {"VIGENCIACERTBSE", "PROVEEDOROBRA", {28}},
        {"ANEXOCERTIFICADOBSE", "EQUIPAMIENTO", {29}},
        {"EMAILRT", "CONSULTOR", {124}},
        {"LOCALIDADRT", "RESPONSABLETECNICO", {125}},
        {"DEPARTAMENTORT", "CONSULTOR", {126}},
        {"TITULORT", "RESPONSABLETECNICO", {127}},
        {"ADJUNTOTITULORT", "CONSULTOR", {128}},
        {"VIGENCIACERTNOTARIAL", "PROVEEDORSERVICIO", {31}},
        {"ANEXOCERTIFICADONOTARIAL", "PROVEEDOROBRA", {32}},
        {"FECHAEMISIONRNAP", "EQUIPAMIENTO", {33}},
        {"ANEXORNAP", "PROVEEDOROBRA", {34}},
        {"MTOP", "PROVEEDOROBRA", {35}},
        {"VIGENCIAMTOP", "PROVEEDOROBRA", {36}},
        {"ANEXOMTOP", "PROVEEDOROBRA", {37}},
        {"REGISTRAINCUMPLIMIENTOS", "PROVEEDOROBRA", {38}},
        {"NROCJPPU", "PROVEEDOROBRA", {40}},
        {"RUTREPRESENTANTE", "PROVEEDOROBRA", {41}},
        {"PAISRL", "PROVEEDORSERVICIO", {42}},
        {"PAISRT", "PROVEEDOROBRA", {43}},
        // Checked by no type: the fields below, and a passport while the Cedula is chosen.
        {"OBSBSE", "", {}},
        {"OBSGIRO", "", {}},
        {"LOGO", "", {}},
        {"GEO", "", {}},
        {"CODIGOPOSTAL", "", {}},
        {"FAX", "", {}},
        {"CELULARRL", "", {}},
        {"CELULARRT", "", {}},
        {"PASAPORTERL", "", {}},
        {"PASAPORTERT", "", {}},
        {"VIGENCIACARTAPODER", "", {}},
        {"ANEXOCARTAPODER", "", {}},
        {"MONTOVECALIBRE", "", {}},
        {"VIGENCIAISO9001", "", {}},
        {"ANEXOISO9001", "", {}},
        {"VIGENCIAISO14001", "", {}},
        {"ANEXOISO14001", "", {}},
    };
    // Fields are reached through the layout by name, so the table above can list them as plain
    // strings.
    const RecordLayout& layout = EmpresasRecord::layout();
    constexpr const char* kEveryType[] = {"PROVEEDOROBRA", "PROVEEDORSERVICIO",  "EQUIPAMIENTO",
                                          "CONSULTOR",     "RESPONSABLETECNICO", "OTROS"};
    // Ticks a box by writing the number 1 into the named field through the generic record
    // reference.
    const auto tick = [&layout](const RecordRef& record, const char* box) {
        record.write(*layout.fieldIndex(box), Value::number(1));
    };
    for (const Blank& blank : blanks) {
        RecordBuffer<EmpresasRecord> company;
        testing::fillCompany(*company);
        const RecordRef record = company.ref();
        const std::size_t field = *layout.fieldIndex(blank.field);
        // The blank value depends on the field's type: text gets an empty string and anything else
        // gets 0. Dates and flags such as VIGENCIACERTBPS or REGISTRAINCUMPLIMIENTOS therefore
        // count as missing at 0.
        record.write(field, layout.fields()[field].type == FieldType::Text ? Value::text("")
                                                                           : Value::number(0));
        // An empty type name starts with the terminating zero, which selects the "every type"
        // case.
        if (*blank.type == '\0') {
            for (const char* type : kEveryType) {
                tick(record, type);
            }
        } else {
            tick(record, blank.type);
        }
        // Only the codes are compared, since the catalogue test already pins the labels and
        // messages.
        std::vector<std::uint16_t> codes;
        for (const ValidationError& error : validateCompany(*company)) {
            codes.push_back(error.code);
        }
        EXPECT_EQ(codes, blank.codes) << blank.field;
    }
}

// The company's bank accounts are read by its RUT until one is of the BROU in Pesos, written
// exactly so (case counts, trailing blanks do not); another company's accounts never count, even
// when its RUT begins with this one's.
TEST_F(CompanyValidationTest, OnlyAnAccountOfTheCompanyAtTheBrouInPesosSatisfiesTheBankCheck) {
    struct Account {
        const char* bank;
        const char* currency;
        // Such an account is written under this case's RUT with a "0" appended, for example 105
        // becomes 1050.
        bool ofAnotherCompany = false;
    };
    struct Case {
        const char* rut;
        std::vector<Account> accounts;
        bool missing;
    };
    // Accounts pile up in the table across cases. Each case therefore has its own RUT, so one
    // case's accounts cannot satisfy another's check.
    const Case cases[] = {
        {"100", {}, true},
        {"101", {{"BROU", "Dolares"}}, true},
        {"102", {{"BROU", "Pesos"}}, false},
        {"103", {{"brou", "Pesos"}, {"BROU", "pesos"}, {"Itaú", "Pesos"}}, true},
        {"104", {{"BHU", "Pesos"}, {"BROU", "Dolares"}, {"BROU   ", "Pesos   "}}, false},
        {"105", {{"BROU", "Pesos", true}}, true},
    };
    // A running counter gives every added account its own number, from "1" upwards.
    int number = 0;
    for (const Case& c : cases) {
        for (const Account& account : c.accounts) {
            // The other company's RUT begins with this one's, so an account found by prefix would
            // wrongly count.
            const std::string rut = account.ofAnotherCompany ? std::string(c.rut) + "0" : c.rut;
            addAccount(rut, account.bank, account.currency, std::to_string(++number));
        }
        // Each RUT gets a statement so the financial check 39 passes and only the bank check 30
        // can fail.
        addStatement(c.rut, testing::day(2024, 12, 31));
        RecordBuffer<EmpresasRecord> company;
        testing::fillCompany(*company);
        // Moving away from kRut drops the BROU account that SetUp added for the fixture company.
        company->RUT = c.rut;
        company->PROVEEDOROBRA = 1;
        const Errors expected = {{30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"}};
        EXPECT_EQ(validateCompany(*company), c.missing ? expected : Errors{}) << c.rut;
    }
}

// An account is added first so that only the financial check 39 can fail.
TEST_F(CompanyValidationTest, AStatementOfTheCompanySatisfiesTheFinancialCheck) {
    addAccount("21", "BROU", "Pesos", "1");
    // RUT 210 begins with 21, yet its statement does not count for company 21.
    addStatement("210", testing::day(2024, 12, 31));  // another company's
    RecordBuffer<EmpresasRecord> company;
    testing::fillCompany(*company);
    company->RUT = "21";
    company->PROVEEDORSERVICIO = 1;
    EXPECT_EQ(validateCompany(*company),
              (Errors{{39, "Informacion", "Falta Informacion Financiera/Contable"}}));
    // A statement for the previous year satisfies the check too, so only its presence under the
    // company's RUT matters.
    addStatement("21", testing::day(2023, 12, 31));
    EXPECT_EQ(validateCompany(*company), Errors{});
}

// The BIM data is complete with a way of working with BIM, professionals, certifications and
// software; a company without a BIM row lacks them all.
TEST_F(CompanyValidationTest, BimDataLackingAnyOfItsPartsFailsTheBimCheck) {
    struct Case {
        const char* rut;
        // False leaves the RUT without any BIM row, which fails just as incomplete data does.
        bool written;
        std::function<void(EmpresasBIMRecord&)> change;
        bool missing;
    };
    // Clearing TRABAJABIM fails only when CONSULTORBIM and SERVICIOBIM are also 0. Any one of the
    // three marks is enough. A zero count of professionals or certifications, or SOFTWARES made of
    // blanks, each fails on its own.
    const Case cases[] = {
        {"300", false, [](auto&) {}, true},
        {"301", true, [](auto&) {}, false},
        {"302", true, [](auto& b) { b.TRABAJABIM = 0; }, true},
        {"303", true,
         [](auto& b) {
             b.TRABAJABIM = 0;
             b.CONSULTORBIM = 1;
         },
         false},
        {"304", true,
         [](auto& b) {
             b.TRABAJABIM = 0;
             b.SERVICIOBIM = 1;
         },
         false},
        {"305", true, [](auto& b) { b.CANTPROFESIONALES = 0; }, true},
        {"306", true, [](auto& b) { b.CANTCERTIFICACIONES = 0; }, true},
        {"307", true, [](auto& b) { b.SOFTWARES = "   "; }, true},
    };
    for (const Case& c : cases) {
        if (c.written) {
            writeBimData(c.rut, c.change);
        }
        RecordBuffer<EmpresasRecord> company;
        testing::fillCompany(*company);
        company->RUT = c.rut;
        // OTROS runs neither the bank check nor the statement check, since its blank case lists
        // neither 30 nor 39. These RUTs therefore need no account or statement.
        company->OTROS = 1;
        const Errors expected = {{46, "BIM", "Falta completar datos BIM"}};
        EXPECT_EQ(validateCompany(*company), c.missing ? expected : Errors{}) << c.rut;
    }
    // A company with no BIM row fails through the returned list alone, with no message shown.
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// A form that lists the company's accounts holds the one selected in the table's record: the
// checks' reads leave it there, with the table open as before.
TEST_F(CompanyValidationTest, TheChecksLeaveACallersRecordOfTheTablesTheyRead) {
    // This second account, under kRut but at another bank and currency, is what the caller holds
    // loaded while the checks run.
    addAccount(kRut, "Santander", "Dolares", "900-1");
    // This is the same table the bank check reads, opened here as a form listing accounts would
    // open it.
    FileManager& accounts = tables().file("CuentasBancarias");
    ASSERT_EQ(accounts.Open(), Level::Done);
    // The table's own record, which the fetch fills and which the checks must leave holding the
    // caller's row.
    auto& account = tables().record<CuentasBancariasRecord>("CuentasBancarias");
    // The two key fields are set before the fetch by the company-and-number key.
    account.RUT = kRut;
    account.NROCUENTA = "900-1";
    ASSERT_EQ(accounts.Fetch(*accounts.Definition().keyIndex("CUE:CLAVEEMPRESANROCUENTA")),
              Level::Done);
    ASSERT_EQ(account.BANCO.str(), "Santander");

    RecordBuffer<EmpresasRecord> company;
    testing::fillCompany(*company);
    company->PROVEEDOROBRA = 1;
    // The bank check still finds SetUp's BROU account in Pesos, even though the caller has another
    // row loaded.
    EXPECT_EQ(validateCompany(*company), Errors{});
    // The shared record still holds the Santander row fetched before validation.
    EXPECT_EQ(account.BANCO.str(), "Santander");
    EXPECT_EQ(account.NROCUENTA.str(), "900-1");
    // The open count is back to the caller's single open, so the checks' reads open and close the
    // table in pairs.
    EXPECT_EQ(accounts.Opened(), 1);
    // Balances the Open above, leaving the table closed for the next test.
    accounts.Close();
}

}  // namespace
}  // namespace zev
