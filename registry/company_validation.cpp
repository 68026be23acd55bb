#include "registry/company_validation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dictionary/tables/bim.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/thread_tables.h"
#include "framework/usage_tracker.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

using Company = EmpresasRecord;

constexpr std::uint16_t kRetrievalError = 1;

// The supplier types a company ticks, as bits of a set.
enum SupplierType : unsigned {
    kObra = 1,
    kServicio = 2,
    kEquipamiento = 4,
    kDirector = 8,
    kResponsable = 16,
    kBim = 32,
};

// A label or a message: the text most types use, and the one the types in `except` use instead.
struct Wording {
    std::string_view usual;
    unsigned except = 0;
    std::string_view exceptional = {};

    constexpr std::string_view forType(SupplierType type) const {
        return (except & type) != 0 ? exceptional : usual;
    }
};

// Reads a run of rows with one query for several, for as long as it lives.
class ReadAhead {
public:
    explicit ReadAhead(FileManager& file) : driver_(file.Driver()) { driver_.send("QUICKSCAN=on"); }
    ~ReadAhead() { driver_.send("QUICKSCAN=off"); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    TableDriver& driver_;
};

// A table of the company's rows (Record, its RUT the first component of the key `key`), opened
// for as long as a check reads it. Made in a usage scope of its own, so a caller that has the
// table open gets its record and position back when it closes. A read that fails otherwise than
// by finding nothing is told to the user, and finds nothing.
template <class Record>
class CompanyRows {
public:
    CompanyRows(std::string_view label, std::string_view key)
        : file_(ThreadTables::current().file(label)),
          row_(ThreadTables::current().record<Record>(label)),
          key_(*file_.Definition().keyIndex(key)),
          opened_(file_.Open() == Level::Done) {}
    ~CompanyRows() {
        if (opened_) {
            file_.Close();
        }
    }
    CompanyRows(const CompanyRows&) = delete;
    CompanyRows& operator=(const CompanyRows&) = delete;

    // The company's first row by the key, or null.
    const Record* first(const Company& company) {
        if (!usable()) {
            return nullptr;
        }
        clearRecord(file_.Buffer());
        row_.RUT = company.RUT;
        if (file_.FetchQuiet(key_) != Level::Done) {
            if (lastRuntimeError().code != kErrorNoRecord) {
                file_.Raise(kRetrievalError);
            }
            return nullptr;
        }
        return &row_;
    }

    // Whether one of the company's rows, read along the key while they are the company's,
    // satisfies `wanted`.
    template <class Wanted>
    bool any(const Company& company, Wanted wanted) {
        if (!usable()) {
            return false;
        }
        const ReadAhead readAhead(file_);
        clearRecord(file_.Buffer());
        row_.RUT = company.RUT;
        if (file_.Driver().setToKeyValue(file_.KeyAt(key_).driverKey) != kErrorNone) {
            file_.Raise(kRetrievalError);
            return false;
        }
        while (file_.Next() == Level::Done) {
            if (text::compareNoCase(row_.RUT.raw(), company.RUT.raw()) != 0) {
                return false;
            }
            if (wanted(row_)) {
                return true;
            }
        }
        return false;  // the end, or a failed read told by Next
    }

private:
    // Ready to read, the caller's record kept aside; a failure is told by the open.
    bool usable() { return opened_ && file_.EnsureOpen(UseKind::Read) == Level::Done; }

    const UsageScope scope_;
    FileManager& file_;
    Record& row_;
    const std::size_t key_;
    const bool opened_;
};

// What the checks read: the record, and the company's rows in other tables, each read once and
// only when a check asks.
class CompanyData {
public:
    explicit CompanyData(const Company& record) : record_(record) {}

    const Company& record() const { return record_; }

    bool hasBrouAccountInPesos() {
        if (!brouInPesos_) {
            CompanyRows<CuentasBancariasRecord> accounts("CuentasBancarias", "CUE:CLAVERUT");
            brouInPesos_ = accounts.any(record_, [](const auto& account) {
                // Exactly these words: trailing blanks aside, case counts.
                return text::equal(account.BANCO.raw(), "BROU") &&
                       text::equal(account.MONEDA.raw(), "Pesos");
            });
        }
        return *brouInPesos_;
    }

    bool hasFinancialStatement() {
        if (!statement_) {
            CompanyRows<InformacionFinancieraRecord> statements("InformacionFinanciera",
                                                                "INF:CLAVERUT");
            statement_ = statements.first(record_) != nullptr;
        }
        return *statement_;
    }

    bool bimDataComplete() {
        if (!bimComplete_) {
            CompanyRows<EmpresasBIMRecord> bimData("EmpresasBIM", "EBM:CLAVERUT");
            const EmpresasBIMRecord* bim = bimData.first(record_);
            bimComplete_ =
                bim != nullptr &&
                (bim->TRABAJABIM != 0 || bim->SERVICIOBIM != 0 || bim->CONSULTORBIM != 0) &&
                bim->CANTPROFESIONALES != 0 && bim->CANTCERTIFICACIONES != 0 &&
                !text::clip(bim->SOFTWARES.raw()).empty();
        }
        return *bimComplete_;
    }

private:
    const Company& record_;
    std::optional<bool> brouInPesos_;
    std::optional<bool> statement_;
    std::optional<bool> bimComplete_;
};

using Condition = bool (*)(CompanyData&);

// Blank: empty or spaces only. Missing: a date of 0.
template <auto Field>
bool blank(CompanyData& company) {
    return text::clip((company.record().*Field).raw()).empty();
}
template <auto Field>
bool missing(CompanyData& company) {
    return static_cast<std::int32_t>(company.record().*Field) == 0;
}
// The identity document chosen (the Cedula/Pasaporte option) left blank.
template <auto Option, auto Cedula>
bool cedulaBlank(CompanyData& company) {
    return text::equal((company.record().*Option).raw(), "Cedula") && blank<Cedula>(company);
}
template <auto Option, auto Pasaporte>
bool pasaporteBlank(CompanyData& company) {
    return !text::equal((company.record().*Option).raw(), "Cedula") && blank<Pasaporte>(company);
}
bool noBrouAccountInPesos(CompanyData& company) {
    return !company.hasBrouAccountInPesos();
}
bool noFinancialStatement(CompanyData& company) {
    return !company.hasFinancialStatement();
}
bool bimDataIncomplete(CompanyData& company) {
    return !company.bimDataComplete();
}
bool noTypeTicked(CompanyData& company);

struct Check {
    std::uint16_t code;
    Condition fails;
    Wording label;    // AER:CAMPO
    Wording message;  // AER:DESCRIPCION
};

constexpr std::uint16_t kNoTypeTicked = 99;

// The catalogue. The check of the types runs first, and alone when it fails; the others run per
// type ticked, each type's in its own order (below).
constexpr Check kCatalogue[] = {
    // {code, fails when, label (AER:CAMPO), message (AER:DESCRIPCION)}
    {kNoTypeTicked, noTypeTicked, {"Tipo de Proveedor"}, {"Debe indicar un Tipo de Proveedor"}},
    {2, blank<&Company::RUT>, {"RUT"}, {"Falta RUT"}},
    {3, blank<&Company::BPS>, {"BPS"}, {"Falta BPS"}},
    {4, blank<&Company::BSE>, {"BSE"}, {"Falta BSE"}},
    {5, blank<&Company::RAZONSOCIAL>, {"Razon Social"}, {"Falta Razon Social"}},
    {6, blank<&Company::NOMBRECOMERCIAL>, {"Nombre Comercial"}, {"Falta Nombre Comercial"}},
    {7, blank<&Company::GIRO>, {"Giro"}, {"Falta Giro"}},
    {8, blank<&Company::DOMICILIO>, {"Domicilio"}, {"Falta Domicilio"}},
    {9, blank<&Company::LOCALIDAD>, {"Localidad", kServicio, "Localida"}, {"Falta Localidad"}},
    {10, blank<&Company::DEPARTAMENTO>, {"Departamento"}, {"Falta Departamento"}},
    {11,
     blank<&Company::PAIS>,
     {"País"},
     {"Falta País", kServicio, "Falta País Prov de Servicios"}},
    {12, blank<&Company::TELEFONO>, {"Telefono"}, {"Falta Telefono"}},
    {13, blank<&Company::EMAIL>, {"EMail"}, {"Falta EMail"}},
    {14,
     blank<&Company::REPRESENTANTELEGAL>,
     {"Rep. Legal", kObra, "Representante Legal"},
     {"Falta Representante Legal"}},
    {15,
     cedulaBlank<&Company::CIPASRL, &Company::CEDULAIDENTIDADRL>,
     {"Cedula", kObra, "Cedula de Identidad"},
     {"Falta Cedula Identidad Representante Legal", kObra,
      "Falta Cedula de Identidad Representante Legal"}},
    {16,
     pasaporteBlank<&Company::CIPASRL, &Company::PASAPORTERL>,
     {"Pasaporte"},
     {"Falta Pasaporte Representante Legal"}},
    {17,
     blank<&Company::TELEFONORL>,
     {"Telefono"},
     {"Falta Telefono Representante Legal", kObra, "Falta Telefono de Representante Legal"}},
    {19, blank<&Company::REPRESENTANTETECNICO>, {"Rep. Tecnico"}, {"Falta Representante Tecnico"}},
    {20,
     cedulaBlank<&Company::CIPASRT, &Company::CEDULAIDENTIDADRT>,
     {"Cedula"},
     {"Falta Cedula Representante Tecnico"}},
    {21,
     pasaporteBlank<&Company::CIPASRT, &Company::PASAPORTERT>,
     {"Pasaporte"},
     {"Falta Pasaporte Representante Tecnico"}},
    {22, blank<&Company::TELEFONORT>, {"Telefono"}, {"Falta Telefono de Representante Tecnico"}},
    {23, blank<&Company::DOMICILIORT>, {"DomRT"}, {"Falta domicilio de Representante Tecnico"}},
    {24,
     missing<&Company::VIGENCIACERTBPS>,
     {"Certificado", kObra | kBim, "BPS"},
     {"Falta Vigencia Certificado BPS"}},
    {25,
     blank<&Company::ANEXOCERTIFICADOBPS>,
     {"Certificado", kObra | kBim, "BPS"},
     {"Falta Certificado BPS"}},
    {26,
     missing<&Company::VIGENCIACERTDGI>,
     {"Certificado", kObra | kBim, "DGI"},
     {"Falta Vigencia Certificado DGI"}},
    {27,
     blank<&Company::ANEXOCERTIFICADODGI>,
     {"Certificado", kObra | kBim, "DGI"},
     {"Falta Certificado DGI"}},
    {28,
     missing<&Company::VIGENCIACERTBSE>,
     {"Certificado", kObra, "BSE"},
     {"Falta Vigencia Certificado BSE"}},
    {29,
     blank<&Company::ANEXOCERTIFICADOBSE>,
     {"Certificado", kObra, "BSE"},
     {"Falta Certificado BSE"}},
    // The technical representative's data, beside the certificates' codes 24 to 28.
    {124, blank<&Company::EMAILRT>, {"emailRT"}, {"Falta email de Representante Tecnico"}},
    {125,
     blank<&Company::LOCALIDADRT>,
     {"LocalidadRT"},
     {"Falta localidad de Representante Tecnico"}},
    {126,
     blank<&Company::DEPARTAMENTORT>,
     {"DeptoRT"},
     {"Falta Departamento de Representante Tecnico"}},
    {127, blank<&Company::TITULORT>, {"Titulo"}, {"Falta titulo de Representante Tecnico"}},
    {128,
     blank<&Company::ADJUNTOTITULORT>,
     {"Adjtit"},
     {"Falta Adjunto Titulo de Representante Tecnico"}},
    {30, noBrouAccountInPesos, {"BROU"}, {"Falta Cuenta Bancaria BROU en Pesos Uruguayos"}},
    {31,
     missing<&Company::VIGENCIACERTNOTARIAL>,
     {"Certificado"},
     {"Falta Vigencia Certificado Notarial"}},
    {32,
     blank<&Company::ANEXOCERTIFICADONOTARIAL>,
     {"Certificado"},
     {"Falta Certificado Notarial"}},
    {33, missing<&Company::FECHAEMISIONRNAP>, {"Certificado"}, {"Falta Vigencia Certificado RNAP"}},
    {34,
     blank<&Company::ANEXORNAP>,
     {"Certificado", kObra, "Registro"},
     {"Falta Certificado Registro Nacional Actos Personales", kServicio,
      "Falta Certificado Nacional Actos Personales"}},
    {35, blank<&Company::MTOP>, {"MTOP"}, {"Falta MTOP"}},
    {36, missing<&Company::VIGENCIAMTOP>, {"MTOP"}, {"Falta Vigencia Certificado MTOP"}},
    {37, blank<&Company::ANEXOMTOP>, {"MTOP"}, {"Falta Certificado MTOP"}},
    {38,
     blank<&Company::REGISTRAINCUMPLIMIENTOS>,
     {"Registro"},
     {"Falta seleccion de Registro de Incumplimientos"}},
    {39, noFinancialStatement, {"Informacion"}, {"Falta Informacion Financiera/Contable"}},
    {40, blank<&Company::NROCJPPU>, {"Nº"}, {"Falta Numero CJPPU"}},
    {41, blank<&Company::RUTREPRESENTANTE>, {"Nº"}, {"Falta RUT Representante"}},
    {42, blank<&Company::PAISRL>, {"País"}, {"Falta País Representante Legal"}},
    {43, blank<&Company::PAISRT>, {"País"}, {"Falta País Representante Tecnico"}},
    {46, bimDataIncomplete, {"BIM"}, {"Falta completar datos BIM"}},
};

// Each type's checks, in the order they run. 15 and 16 (and 20 and 21) exclude each other: the
// Cedula/Pasaporte option decides which of the two can fail.
constexpr std::uint16_t kObraChecks[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                         33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
constexpr std::uint16_t kServicioAndEquipamientoChecks[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12,
                                                            13, 14, 15, 16, 17, 24, 25, 26, 27, 28,
                                                            29, 30, 39, 31, 32, 33, 34, 42};
constexpr std::uint16_t kDirectorAndResponsableChecks[] = {2,  3,  5,  24,  25,  26,  27,  19, 20,
                                                           21, 22, 23, 124, 125, 126, 127, 128};
constexpr std::uint16_t kBimChecks[] = {2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 24, 25, 26, 27, 46};

struct TypeChecks {
    SupplierType type;
    ByteField Company::*box;
    std::span<const std::uint16_t> codes;
};

// In the order the types run.
constexpr TypeChecks kTypeChecks[] = {
    {kObra, &Company::PROVEEDOROBRA, kObraChecks},
    {kServicio, &Company::PROVEEDORSERVICIO, kServicioAndEquipamientoChecks},
    {kEquipamiento, &Company::EQUIPAMIENTO, kServicioAndEquipamientoChecks},
    {kDirector, &Company::CONSULTOR, kDirectorAndResponsableChecks},
    {kResponsable, &Company::RESPONSABLETECNICO, kDirectorAndResponsableChecks},
    {kBim, &Company::OTROS, kBimChecks},
};

bool noTypeTicked(CompanyData& company) {
    for (const TypeChecks& type : kTypeChecks) {
        if (company.record().*type.box != 0) {
            return false;
        }
    }
    return true;
}

constexpr const Check* findCheck(std::uint16_t code) {
    for (const Check& check : kCatalogue) {
        if (check.code == code) {
            return &check;
        }
    }
    return nullptr;
}

constexpr bool everyTypesCheckIsCatalogued() {
    for (const TypeChecks& type : kTypeChecks) {
        for (const std::uint16_t code : type.codes) {
            if (findCheck(code) == nullptr) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyTypesCheckIsCatalogued());

ValidationError errorOf(const Check& check, SupplierType type) {
    return {check.code, std::string(check.label.forType(type)),
            std::string(check.message.forType(type))};
}

}  // namespace

std::vector<ValidationError> validateCompany(const EmpresasRecord& company) {
    CompanyData data(company);
    if (const Check& types = *findCheck(kNoTypeTicked); types.fails(data)) {
        return {errorOf(types, SupplierType{})};
    }
    std::vector<ValidationError> failed;
    for (const TypeChecks& type : kTypeChecks) {
        if (company.*type.box == 0) {
            continue;
        }
        for (const std::uint16_t code : type.codes) {
            const Check& check = *findCheck(code);
            if (check.fails(data)) {
                failed.push_back(errorOf(check, type.type));
            }
        }
    }
    return failed;
}

}  // namespace zev
