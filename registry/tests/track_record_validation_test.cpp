// The track record's checks: which run for each supplier type, in which order, and what each
// finds missing, with its label and message.

#include "registry/track_record_validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "registry/tests/track_record_fixture.h"

namespace zev {
namespace {

using Errors = std::vector<ValidationError>;
using Codes = std::vector<std::uint16_t>;
using testing::day;
using Work = AntecedentesTecnicosRecord;

// Keeps only the codes, in the order the checks raised them and with repeats, so the first test
// checks which checks ran and in what order, whatever their wording.
Codes codesOf(const Errors& errors) {
    Codes codes;
    for (const ValidationError& error : errors) {
        codes.push_back(error.code);
    }
    return codes;
}

// A new work (nothing filled in): each type's checks in its own order, the types in theirs, a
// code raised by two types listed for each.
TEST(TrackRecordValidationTest, EachTypeRunsItsChecksInItsOrder) {
    // The checks a work's supplier runs on a blank record, in order. Codes 7, 14, 15, 18 and 19
    // appear in none of these lists: the second test raises each of them only from a filled state,
    // role, pair of dates or set of kinds of work.
    const Codes obra = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 16, 17};
    // A service supplier skips owner (4), taxable amount (9), area (10), features (11), complexity
    // (12), role (13) and extensions (17); Equipamiento expects this same list.
    const Codes servicio = {1, 2, 3, 5, 6, 8, 16};
    // A director skips 4 and 9 but ends with 20 and 21, its own wording for the taxable amount and
    // the owner.
    const Codes director = {1, 2, 3, 5, 6, 8, 10, 11, 12, 13, 16, 17, 20, 21};
    // Concatenates in argument order and keeps duplicates, so a code shared by two ticked types is
    // expected twice, once in each type's place.
    const auto join = [](std::initializer_list<Codes> parts) {
        Codes all;
        for (const Codes& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const struct {
        const char* name;
        SupplierTypeFlags types;
        Codes expected;
    } cases[] = {
        {"no type", {}, {}},
        {"BIM", {.bim = true}, {}},
        {"Proveedor de Obra", {.obra = true}, obra},
        {"Proveedor de Servicio", {.servicio = true}, servicio},
        {"Equipamiento", {.equipamiento = true}, servicio},
        {"Director de Obra", {.director = true}, director},
        {"Responsable Técnico", {.responsable = true}, director},
        {"Equipamiento and Director de Obra",
         {.equipamiento = true, .director = true},
         join({servicio, director})},
        {"every type",
         {true, true, true, true, true, true},
         join({obra, servicio, servicio, director, director})},
    };
    // Each case validates this same record, left as default-constructed.
    RecordBuffer<Work> blank;
    for (const auto& c : cases) {
        // Whole vectors are compared, so an extra, a missing or a reordered code fails the case.
        EXPECT_EQ(codesOf(validateTrackRecord(*blank, c.types)), c.expected) << c.name;
    }
}

// A complete work with one datum changed: the check of that datum fails alone, with its wording;
// the types that do not require it find nothing.
TEST(TrackRecordValidationTest, EachCheckFindsItsOwnDatumMissingWithItsWording) {
    const SupplierTypeFlags obra{.obra = true};
    const SupplierTypeFlags director{.director = true};
    const SupplierTypeFlags servicio{.servicio = true};
    const struct {
        const char* name;
        SupplierTypeFlags types;
        std::function<void(Work&)> change;
        Errors expected;
    } cases[] = {
        {"complete", obra, [](Work&) {}, {}},
        {"no kind of work",
         obra,
         [](Work& w) { w.OBRANUEVA = 0; },
         {{1, "Obra", "Falta tipo de Obra"}}},
        {"three kinds of work",
         obra,
         [](Work& w) {
             // The filled record's only kind is OBRANUEVA, since clearing it raises code 1; with
             // these two it has three, the most allowed.
             w.VIALIDAD = 1;
             w.OTRO = 1;
         },
         {}},
        {"four kinds of work",
         servicio,
         [](Work& w) {
             // One filled kind plus these three makes four, one over the limit, so code 19 alone
             // fires.
             w.REFORMA = 1;
             w.ESPACIOSEXTERIORES = 1;
             w.INFRAESTRUCTURAURBANA = 1;
         },
         {{19, "Obra", "No puede seleccionar mas de 3 tipos de Obra"}}},
        {"no name",
         obra,
         [](Work& w) { w.DENOMINACION = "  "; },
         {{2, "Den.", "Falta Denominacion"}}},
        {"no contracting party",
         servicio,
         [](Work& w) { w.CONTRATANTE = ""; },
         {{3, "Contratante", "Falta Contratante"}}},
        {"no owner, a work",
         obra,
         [](Work& w) { w.PROPIETARIO = ""; },
         {{4, "Prop.", "Falta Propietario"}}},
        {"no owner, a director",
         director,
         [](Work& w) { w.PROPIETARIO = ""; },
         {{21, "Propietario", "No especifico propietario"}}},
        {"no owner, a service", servicio, [](Work& w) { w.PROPIETARIO = ""; }, {}},
        {"no contract date",
         obra,
         [](Work& w) { w.FECHACONTRATO = 0; },
         {{5, "Contrato", "Falta Fecha Contrato"}}},
        {"no term",
         obra,
         [](Work& w) { w.PLAZOCONTRACTUAL = 0; },
         {{6, "Contractual", "Falta Plazo Contractual"}}},
        {"closed without reception date",
         obra,
         [](Work& w) {
             // Only a closed or finished work needs its reception date; the filled state counts as
             // finished, as the director case below shows.
             w.ESTADO = "Cerrada";
             w.FECHARECEPCION = 0;
         },
         {{7, "Recepcion", "Falta Fecha de Recepcion"}}},
        {"finished without reception date",
         director,
         [](Work& w) { w.FECHARECEPCION = 0; },
         {{7, "Recepcion", "Falta Fecha de Recepcion"}}},
        {"under way without reception date",
         obra,
         [](Work& w) {
             // A work under way has no reception yet, so clearing the date raises nothing.
             w.ESTADO = "En ejecucion";
             w.FECHARECEPCION = 0;
         },
         {}},
        {"finished, contracted after its reception",
         servicio,
         [](Work& w) { w.FECHACONTRATO = day(2023, 1, 5); },
         {{18, "Fecha", "La Fecha Contrato no debe ser mayon a Fecha Recepcion"}}},
        {"closed, contracted after its reception",
         obra,
         [](Work& w) {
             // The 2023-01-05 contract date is later than the filled reception date, which fires
             // 18 for a finished work but not for a closed one.
             w.ESTADO = "Cerrada";
             w.FECHACONTRATO = day(2023, 1, 5);
         },
         {}},
        {"no contract value",
         obra,
         [](Work& w) { w.VALORCONTRATO = 0.0; },
         {{8, "Contrato", "Falta Valor de Contrato"}}},
        {"no taxable amount, a work",
         obra,
         [](Work& w) { w.MONTOIMPONIBLE = 0.0; },
         {{9, "Monto", "Falta Monto Imponible"}}},
        {"no taxable amount, a director",
         director,
         [](Work& w) { w.MONTOIMPONIBLE = 0.0; },
         {{20, "Monto Inponible", "No especifico Monto imponible"}}},
        {"no area",
         director,
         [](Work& w) { w.AREAINVOLUCRADA = 0.0; },
         {{10, "Area", "Falta Area Involucrada"}}},
        {"no area, a service", servicio, [](Work& w) { w.AREAINVOLUCRADA = 0.0; }, {}},
        {"no technical features",
         obra,
         [](Work& w) { w.CARACTECNICAS = ""; },
         {{11, "Caracteristicas", "Falta Caracteristicas Tecnicas"}}},
        {"no complexity",
         director,
         [](Work& w) { w.COMPLEJIDAD = ""; },
         {{12, "Complejidad", "Falta Complejidad"}}},
        {"no role", obra, [](Work& w) { w.ROL = ""; }, {{13, "Rol", "Falta Seleccionar un Rol"}}},
        {"a subcontract without its main contractor",
         obra,
         [](Work& w) { w.CONTRATISTAPRINCIPAL = ""; },
         {{14, "Contratista", "Falta Contratista Principal"}}},
        {"the main contractor itself",
         obra,
         [](Work& w) {
             // Clearing CONTRATISTAPRINCIPAL alone raises 14, so the filled role is a subcontract;
             // the main contractor itself needs no main contractor's name.
             w.ROL = "Contratista Principal";
             w.CONTRATISTAPRINCIPAL = "";
         },
         {}},
        {"a technician without position",
         director,
         [](Work& w) {
             // As a technician the missing main contractor's name is no longer asked for, but the
             // technician's position is, because the filled record leaves TECNICO empty.
             w.ROL = "Tecnico";
             w.CONTRATISTAPRINCIPAL = "";
         },
         {{15, "Tecnico", "Falta Seleccionar Tecnico"}}},
        {"a technician with position",
         director,
         [](Work& w) {
             // Once the position is given, the technician role raises nothing.
             w.ROL = "Tecnico";
             w.TECNICO = "Supervisor de Obra";
         },
         {}},
        {"no state",
         servicio,
         [](Work& w) { w.ESTADO = ""; },
         {{16, "Estado", "Falta Seleccionar Estado"}}},
        {"no word on extensions",
         obra,
         [](Work& w) { w.AMPLIACION = ""; },
         {{17, "Ampliacion", "Falta Ampliacion"}}},
        {"no word on extensions, a service", servicio, [](Work& w) { w.AMPLIACION = ""; }, {}},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case keeps one case's change from reaching the next.
        RecordBuffer<Work> work;
        testing::fillWork(*work);
        c.change(*work);
        // ValidationError is compared whole, so code, label and message must all match.
        EXPECT_EQ(validateTrackRecord(*work, c.types), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zev
