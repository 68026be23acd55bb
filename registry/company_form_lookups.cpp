// The company form's look-ups: the line of business, the locality with its department, and the
// three countries, each chosen from its table when what was typed is not there. Nothing is looked
// up while OK accepts every field in turn: a value was looked up when it was typed, and a blank
// one is missing data, which never keeps the company from being saved.

#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "registry/company_form.h"
#include "registry/company_lookups.h"
#include "registry/company_types.h"
#include "registry/mandatory_marking.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr int kLinesOfBusiness = 1;
constexpr int kPlaces = 2;
constexpr std::uint16_t kNotInTable = 16;
constexpr std::string_view kPlacesCountry = "URUGUAY";

// Reads the table's record whose key `key` equals the values in its buffer.
bool fetched(std::string_view table, std::string_view key) {
    FileManager& file = ThreadTables::current().file(table);
    return file.Fetch(*file.Definition().keyIndex(key)) == Level::Done;
}

bool blank(std::string_view value) {
    return text::clip(value).empty();
}

}  // namespace

const CountryLookup* countryLookup(std::string_view control) {
    for (const CountryLookup& country : kCountryLookups) {
        if (control == country.control || control == country.button) {
            return &country;
        }
    }
    return nullptr;
}

// The code of the line of business EMP:GIRO names; blank when it names none.
void CompanyForm::showGiroCode() {
    auto& giro = ThreadTables::current().record<GiroRecord>("Giro");
    giro.GIRO = company().GIRO.str();
    fetched("Giro", "GIR:CLAVEGIRO");
}

Level CompanyForm::lookUpGiro(bool fromButton) {
    auto& giro = ThreadTables::current().record<GiroRecord>("Giro");
    EmpresasRecord& record = company();
    const int field = controlNamed("?EMP:GIRO");
    if (fromButton) {
        if (RunChild(kLinesOfBusiness, Request::Select) == Response::Completed) {
            record.GIRO = giro.GIRO.str();
        }
        Reset();
        return Level::Done;
    }
    if (!window().validating()) {
        giro.GIRO = record.GIRO.str();
        if (!fetched("Giro", "GIR:CLAVEGIRO")) {
            if (RunChild(kLinesOfBusiness, Request::Select) != Response::Completed) {
                Reset();  // the code of what the list showed last is not the field's
                window().select(field);
                return kHandled;
            }
            record.GIRO = giro.GIRO.str();
        }
        Reset();
    }
    // The line of business is one of the table's, when there is one.
    giro.GIRO = record.GIRO.str();
    if (!blank(record.GIRO.raw()) && !fetched("Giro", "GIR:CLAVEGIRO")) {
        errors.NoteField("Giro");
        errors.RaiseWithText(kNotInTable, "Giro");
        window().select(field);  // and OK, when it was accepting every field, stops here
        return kHandled;
    }
    return Level::Done;
}

// The locality is looked up with the company's own department; the places' list opens when the
// pair is not in the table.
Level CompanyForm::lookUpLocality(bool fromButton) {
    auto& place = ThreadTables::current().record<GeograficaRecord>("Geografica");
    EmpresasRecord& record = company();
    if (!fromButton) {
        if (window().validating() || (blank(record.LOCALIDAD.raw()) &&
                                      !isMandatory("?EMP:LOCALIDAD", companyTypes(record)))) {
            return Level::Done;
        }
        place.DEPARTAMENTO = record.DEPARTAMENTO.str();
        place.LOCALIDAD = record.LOCALIDAD.str();
        if (fetched("Geografica", "GEO:CLAVEBICACIONLOCALIZACION")) {
            record.DEPARTAMENTO = place.DEPARTAMENTO.str();
            record.PAIS = kPlacesCountry;
            Reset();
            return Level::Done;
        }
    }
    if (RunChild(kPlaces, Request::Select) == Response::Completed) {
        record.LOCALIDAD = place.LOCALIDAD.str();
        record.DEPARTAMENTO = place.DEPARTAMENTO.str();
        record.PAIS = kPlacesCountry;
        Reset();
        return Level::Done;
    }
    if (fromButton) {
        return Level::Done;
    }
    record.DEPARTAMENTO = "";
    record.PAIS = "";
    Reset();
    window().select(controlNamed("?EMP:LOCALIDAD"));
    return kHandled;
}

Level CompanyForm::lookUpCountry(const CountryLookup& country, bool fromButton) {
    auto& known = ThreadTables::current().record<PaisRecord>("Pais");
    const BoundField field = *Bindings::ofThisThread().find(country.field);
    if (!fromButton) {
        const std::string typed = field.read().asText();
        if (window().validating() ||
            (blank(typed) && !isMandatory(country.control, companyTypes(company())))) {
            return Level::Done;
        }
        known.PAIS = typed;
        if (fetched("Pais", "PAS:CLAVEPAIS")) {
            Reset();
            return Level::Done;
        }
    }
    if (RunChild(country.child, Request::Select) == Response::Completed) {
        field.write(Value::text(known.PAIS.str()));
        Reset();
        return Level::Done;
    }
    if (fromButton) {
        return Level::Done;
    }
    window().select(controlNamed(country.control));
    return kHandled;
}

}  // namespace zev
