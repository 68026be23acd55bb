// The lists on the company form's tabs, each limited to the company's RUT: its bank accounts,
// financial statements and track records, its BIM row and the BIM references, track records and
// certifications. Each list's buttons run its own form by number; they stay disabled while the
// program has no such form, and in view mode. "Completar Registro" changes the company's BIM row
// through its form while the list shows the row, which a saved company has.

#include <initializer_list>

#include "common/company_bim_registration.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "registry/company_form.h"

namespace zev {
namespace {

// The icon of a ticked flag in a list.
constexpr const char* kTick = "tilde.svg";
constexpr int kBimDataForm = 9;

struct Column {
    const char* field;
    const char* picture;
};

struct TabListDescription {
    std::string_view list;
    std::string_view table;
    std::string_view key;  // its first component is the RUT
    std::initializer_list<Column> columns;
    std::initializer_list<std::size_t> ticks;  // the columns shown as ticks
    bool oddRowsColoured;
    std::string_view insert;
    std::string_view change;
    std::string_view remove;
    int child;  // the run number of the list's form
};

const TabListDescription kTabLists[] = {
    {"?ListaCuentas",
     "CuentasBancarias",
     "CUE:CLAVEEMPRESANROCUENTA",
     {{"CUE:BANCO", "@s30"},
      {"CUE:SUCURSAL", "@s30"},
      {"CUE:TIPO", "@s20"},
      {"CUE:MONEDA", "@s10"},
      {"CUE:NROCUENTA", "@s20"}},
     {},
     true,
     "?AgregaCuenta",
     "?CambiaCuenta",
     "?BorraCuenta",
     6},
    {"?ListaFinanciera",
     "InformacionFinanciera",
     "INF:CLAVERUTFECHA",
     {{"INF:FECHABALANCE", "@d6"},
      {"INF:ACTIVO", "@n(20.2)"},
      {"INF:PATRIMONIO", "@n(20.2)"},
      {"INF:INGOPERAT", "@n(20.2)"},
      {"INF:RESULTADO", "@n(20.2)"},
      {"INF:TIPOINFORME", "@s40"}},
     {},
     false,
     "?AgregaFinanciera",
     "?CambiaFinanciera",
     "?BorraFinanciera",
     7},
    {"?ListaAntecedentes",
     "AntecedentesTecnicos",
     "ANT:CLAVEEMPRESANUMERO",
     {{"ANT:NUMEROOBRA", "@n_14"},
      {"ANT:DENOMINACION", "@s40"},
      {"ANT:CONTRATANTE", "@s40"},
      {"ANT:PROPIETARIO", "@s40"},
      {"ANT:TIPO", "@s40"}},
     {},
     false,
     "?AgregaAntecedente",
     "?CambiaAntecedente",
     "?BorraAntecedente",
     8},
    {"?ListaBim",
     "EmpresasBIM",
     "EBM:CLAVERUT",
     {{"EBM:RUT", "@s20"},
      {"EBM:TRABAJABIM", ""},
      {"EBM:SERVICIOBIM", ""},
      {"EBM:CONSULTORBIM", ""}},
     {1, 2, 3},
     false,
     "",
     "?CompletarBim",
     "",
     kBimDataForm},
    {"?ListaReferencias",
     "RefTecnicaBIM",
     "RTB:CLAVEEMPRESANROCUENTA",
     {{"RTB:ID", "@n_6"}, {"RTB:TEXTO", "@s100"}, {"RTB:ADJUNTO", "@s150"}},
     {},
     false,
     "?AgregaReferencia",
     "?CambiaReferencia",
     "?BorraReferencia",
     10},
    {"?ListaAntecedentesBim",
     "AnteTecBIM",
     "ATB:CLAVEEMPRESANROCUENTA",
     {{"ATB:ID", "@n_6"}, {"ATB:TEXTO", "@s100"}},
     {},
     false,
     "?AgregaAntecedenteBim",
     "?CambiaAntecedenteBim",
     "?BorraAntecedenteBim",
     11},
    {"?ListaCertificaciones",
     "CertificacionBIM",
     "CBM:CLAVERUTTIPO",
     {{"CBM:TIPO", "@s30"},
      {"CBM:NOMBRE", "@s60"},
      {"CBM:CURSO", "@s100"},
      {"CBM:CEDULA", "@n_10B"}},
     {},
     false,
     "?AgregaCertificacion",
     "?CambiaCertificacion",
     "?BorraCertificacion",
     12},
};

}  // namespace

void CompanyForm::addTabLists() {
    auto& tables = ThreadTables::current();
    const BoundField rut = *Bindings::ofThisThread().find("EMP:RUT");
    for (const TabListDescription& described : kTabLists) {
        BrowseManager& browse = *lists_.emplace_back(std::make_unique<BrowseManager>(errors));
        RelationManager& table = tables.relations(described.table);
        browse.Init(*this, controlNamed(described.list), table);
        browse.AddOrder(*table.Me().Definition().keyIndex(described.key));
        browse.AddRange(rut);
        for (const Column& column : described.columns) {
            browse.AddField(column.field, column.picture);
        }
        for (const std::size_t column : described.ticks) {
            browse.TickColumn(column, kTick);
        }
        if (described.oddRowsColoured) {
            browse.ColourOddRows();
        }
        const bool formExists =
            findProcedure(children_.at(described.child)) != nullptr && request != Request::View;
        const struct {
            std::string_view button;
            int& control;
        } buttons[] = {{described.insert, browse.insertControl},
                       {described.change, browse.changeControl},
                       {described.remove, browse.deleteControl}};
        for (const auto& button : buttons) {
            if (button.button.empty()) {
                continue;
            }
            // Disabled as the layout has them; the list enables each one its form can act on.
            const int control = controlNamed(button.button);
            if (formExists) {
                button.control = control;
            }
        }
        browse.askProcedure = described.child;
        if (described.list == "?ListaBim") {
            bimList_ = &browse;
        }
        if (formExists && !described.insert.empty()) {
            window().setDisabled(browse.insertControl, false);  // a list takes new rows always
        }
    }
}

// The BIM data form on the company's row, read again (or first added) by its RUT and watched.
void CompanyForm::completeBimData() {
    completeBimRegistration(company().RUT.str(),
                            [this](Request request) { return RunChild(kBimDataForm, request); });
    bimList_->ResetFromStart();
    bimList_->RefreshWindow();
}

void CompanyForm::showTabLists() {
    for (const auto& list : lists_) {
        list->ResetFromStart();
        list->RefreshWindow();
    }
}

}  // namespace zev
