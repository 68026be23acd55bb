/*
 * Turns each blank required field of a bank account into a validation error. The checks sit in one
 * table of code, label, message and a test. checkBankAccount runs them in table order, so failures
 * come out ordered by code, from 1 to 6.
 */
#include "registry/bank_account_checks.h"

#include <string_view>

#include "runtime/core/text.h"

namespace zev {
namespace {

using Account = CuentasBancariasRecord;

struct Check {
    std::uint16_t code;
    std::string_view label;
    std::string_view message;
    bool (*missing)(const Account&);
};

// A field is blank when clipping its raw text leaves it empty.
template <std::size_t N>
bool blank(const TextField<N>& field) {
    return text::clip(field.raw()).empty();
}

const Check kChecks[] = {
    {1, "Banco", "Falta Banco", [](const Account& a) { return blank(a.BANCO); }},
    {2, "Suc.", "Falta Sucursal", [](const Account& a) { return blank(a.SUCURSAL); }},
    {3, "Tipo", "Falta Tipo de Cuenta", [](const Account& a) { return blank(a.TIPO); }},
    {4, "Moneda", "Falta Moneda", [](const Account& a) { return blank(a.MONEDA); }},
    {5, "Nº", "Falta Numero de Cuenta", [](const Account& a) { return blank(a.NROCUENTA); }},
    {6, "Constancia", "Falta Consancia Estado de Cuenta",
     [](const Account& a) { return blank(a.CONSTANCIAESTCTA); }},
};

}  // namespace

std::vector<ValidationError> checkBankAccount(const Account& account) {
    std::vector<ValidationError> failed;
    for (const Check& check : kChecks) {
        // Every check runs, so one account can fail several checks at once.
        if (check.missing(account)) {
            failed.push_back({check.code, std::string(check.label), std::string(check.message)});
        }
    }
    return failed;
}

}  // namespace zev
