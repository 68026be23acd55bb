/*
 * Runs a fixed table of ten presence checks over one financial statement. Each Check pairs a code,
 * a label and a message with a predicate that tells whether its field is missing.
 * checkFinancialStatement walks the table in order and copies the label and message of each check
 * that fires into a ValidationError.
 */
#include "registry/financial_statement_checks.h"

#include <string_view>

#include "runtime/core/text.h"

namespace zev {
namespace {

using Statement = InformacionFinancieraRecord;

struct Check {
    std::uint16_t code;
    std::string_view label;
    std::string_view message;
    bool (*missing)(const Statement&);
};

// A text field counts as blank when nothing is left of it after text::clip.
template <std::size_t N>
bool blank(const TextField<N>& field) {
    return text::clip(field.raw()).empty();
}

// Checks 7 and 10 both carry the label "Contador", so only the code tells which field a row names.
// The amounts are compared with exactly 0.0 and the date with 0.
const Check kChecks[] = {
    {1, "Fecha", "Falta Fecha de Balance", [](const Statement& s) { return s.FECHABALANCE == 0; }},
    {2, "Activo", "Falta Activo", [](const Statement& s) { return s.ACTIVO == 0.0; }},
    {3, "Patrimonio", "Falta Patrimonio", [](const Statement& s) { return s.PATRIMONIO == 0.0; }},
    {4, "Ing.", "Falta Ing. Operat", [](const Statement& s) { return s.INGOPERAT == 0.0; }},
    {5, "Resultado", "Falta Resultado", [](const Statement& s) { return s.RESULTADO == 0.0; }},
    {6, "Informe", "Falta Tipo de Informe",
     [](const Statement& s) { return blank(s.TIPOINFORME); }},
    {7, "Contador", "Falta Contador Firmante",
     [](const Statement& s) { return blank(s.CONTADORFIRMANTE); }},
    {8, "Formulario", "Falta Formulario 6351",
     [](const Statement& s) { return blank(s.FORMULARIO); }},
    {9, "Balance", "Falta Anexo Balance", [](const Statement& s) { return blank(s.ANEXOBALANCE); }},
    {10, "Contador", "Falta Informe Contador",
     [](const Statement& s) { return blank(s.ANEXOINFORMECONTADOR); }},
};

}  // namespace

std::vector<ValidationError> checkFinancialStatement(const Statement& statement) {
    std::vector<ValidationError> failed;
    for (const Check& check : kChecks) {
        if (check.missing(statement)) {
            failed.push_back({check.code, std::string(check.label), std::string(check.message)});
        }
    }
    return failed;
}

}  // namespace zev
