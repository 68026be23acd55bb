// The checks of a financial statement and of a bank account, each shown to read its own field:
// a complete record passes, and leaving out one field fails its check alone.

#include <gtest/gtest.h>

#include "registry/bank_account_checks.h"
#include "registry/financial_statement_checks.h"
#include "registry/tests/registry_fixture.h"

namespace zev {
namespace {

// A statement every check accepts: each field the checks read holds a value, so a case can blank
// exactly one field and expect only that field's error.
InformacionFinancieraRecord completeStatement() {
    RecordBuffer<InformacionFinancieraRecord> buffer;
    InformacionFinancieraRecord& statement = *buffer;
    statement.RUT = testing::kRut;
    statement.FECHABALANCE = testing::day(2024, 12, 31);
    statement.ACTIVO = 4550000.0;
    statement.PATRIMONIO = -12.5;  // a loss is there all the same
    // A small nonzero amount counts as present, as the clean pass below shows.
    statement.INGOPERAT = 0.01;
    statement.RESULTADO = -1234.5;
    statement.TIPOINFORME = "Informe de Auditoria Externa";
    statement.CONTADORFIRMANTE = "Cra. Marta Silva";
    statement.FORMULARIO = "C:\\ZEV\\Adjuntos\\211234560018-ifform-81234.pdf";
    statement.ANEXOBALANCE = "C:\\ZEV\\Adjuntos\\211234560018-ifanbal-81234.pdf";
    statement.ANEXOINFORMECONTADOR = "C:\\ZEV\\Adjuntos\\211234560018-ifInCon-81234.pdf";
    return statement;
}

// Each case blanks one field and expects that field's error alone, with its code, label and
// message; a zero amount (negative zero included), a zero date, and empty or space-only text all
// count as missing.
TEST(FinancialStatementChecksTest, EachCheckReadsItsOwnField) {
    using Statement = InformacionFinancieraRecord;
    const struct {
        std::uint16_t code;
        const char* label;
        const char* message;
        // Turns one field of a copy of the complete statement into its missing form.
        void (*leaveOut)(Statement&);
    } cases[] = {
        {1, "Fecha", "Falta Fecha de Balance", [](Statement& s) { s.FECHABALANCE = 0; }},
        {2, "Activo", "Falta Activo", [](Statement& s) { s.ACTIVO = 0.0; }},
        {3, "Patrimonio", "Falta Patrimonio", [](Statement& s) { s.PATRIMONIO = -0.0; }},
        {4, "Ing.", "Falta Ing. Operat", [](Statement& s) { s.INGOPERAT = 0.0; }},
        {5, "Resultado", "Falta Resultado", [](Statement& s) { s.RESULTADO = 0.0; }},
        {6, "Informe", "Falta Tipo de Informe", [](Statement& s) { s.TIPOINFORME = "   "; }},
        {7, "Contador", "Falta Contador Firmante", [](Statement& s) { s.CONTADORFIRMANTE = ""; }},
        {8, "Formulario", "Falta Formulario 6351", [](Statement& s) { s.FORMULARIO = ""; }},
        {9, "Balance", "Falta Anexo Balance", [](Statement& s) { s.ANEXOBALANCE = ""; }},
        {10, "Contador", "Falta Informe Contador",
         [](Statement& s) { s.ANEXOINFORMECONTADOR = " "; }},
    };
    // Checked first, since a complete statement that failed would add an extra error to every case
    // below.
    EXPECT_TRUE(checkFinancialStatement(completeStatement()).empty());
    for (const auto& c : cases) {
        // A fresh copy each time, so no case's blanking carries into the next.
        Statement statement = completeStatement();
        c.leaveOut(statement);
        // Compares the whole list, so an error from any other check fails the case too.
        EXPECT_EQ(checkFinancialStatement(statement),
                  (std::vector<ValidationError>{{c.code, c.label, c.message}}))
            << c.code;
    }
}

// An account every check accepts, the base each case below blanks one field of.
CuentasBancariasRecord completeAccount() {
    RecordBuffer<CuentasBancariasRecord> buffer;
    CuentasBancariasRecord& account = *buffer;
    account.RUT = testing::kRut;
    account.BANCO = "BROU";
    account.SUCURSAL = "Centro";
    account.TIPO = "Caja de Ahorros";
    account.MONEDA = "Pesos";
    account.NROCUENTA = "001523874-00001";
    account.CONSTANCIAESTCTA = "C:\\ZEV\\Adjuntos\\211234560018-EstCta-004320001.pdf";
    return account;
}

// The same pattern for bank accounts: six checks coded one to six, each reading its own field;
// spaces in the branch count as missing.
TEST(BankAccountChecksTest, EachCheckReadsItsOwnField) {
    using Account = CuentasBancariasRecord;
    const struct {
        std::uint16_t code;
        const char* label;
        const char* message;
        void (*leaveOut)(Account&);
    } cases[] = {
        {1, "Banco", "Falta Banco", [](Account& a) { a.BANCO = ""; }},
        {2, "Suc.", "Falta Sucursal", [](Account& a) { a.SUCURSAL = "  "; }},
        {3, "Tipo", "Falta Tipo de Cuenta", [](Account& a) { a.TIPO = ""; }},
        {4, "Moneda", "Falta Moneda", [](Account& a) { a.MONEDA = ""; }},
        {5, "Nº", "Falta Numero de Cuenta", [](Account& a) { a.NROCUENTA = ""; }},
        {6, "Constancia", "Falta Consancia Estado de Cuenta",
         [](Account& a) { a.CONSTANCIAESTCTA = ""; }},
    };
    // The complete account must pass before any case relies on it.
    EXPECT_TRUE(checkBankAccount(completeAccount()).empty());
    for (const auto& c : cases) {
        // Copied afresh for each case, as with the statement.
        Account account = completeAccount();
        c.leaveOut(account);
        EXPECT_EQ(checkBankAccount(account),
                  (std::vector<ValidationError>{{c.code, c.label, c.message}}))
            << c.code;
    }
}

}  // namespace
}  // namespace zev
