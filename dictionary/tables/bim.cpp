/*
 * Declares the four BIM tables with their keys and the relations that tie them to a company's BIM
 * record and to the company. Each definition and relation list is a function-level static built on
 * first call, so the references the dictionary keeps stay valid.
 */
#include "dictionary/tables/bim.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;
using enum RelationRule;

const TableDefinition& empresasBIMTable() {
    // Only the RUT key is unique, so there is one BIM record per company; the other three orders
    // allow duplicates.
    static const TableDefinition table(
        "EmpresasBIM", "empresasbim.tps", EmpresasBIMRecord::layout(),
        {
            {"EBM:CLAVERUT", {"EBM:RUT"}, kUnique, kPrimary, "Por Codigo"},
            {"EBM:CLAVERAZONSOCIAL",
             {"EBM:RAZONSOCIAL"},
             kDuplicates,
             kSecondary,
             "Por RazonSocial"},
            {"EBM:CLAVENOMBRECOMERCIAL",
             {"EBM:NOMBRECOMERCIAL"},
             kDuplicates,
             kSecondary,
             "Por NombreComercial"},
            {"EBM:CLAVEDEPARTAMENTO",
             {"EBM:LOCALIDAD"},
             kDuplicates,
             kSecondary,
             "Por Departamento"},
        });
    return table;
}

// The children are registered before the relation back to the company. They follow a new RUT
// of the BIM data, as the BIM data follow the company's.
const std::vector<RelationDefinition>& empresasBIMRelations() {
    // As in empresas.cpp, Cascade carries a changed EBM:RUT into each child and None neither
    // blocks nor spreads a deletion; the certifications are found through their three-part key,
    // whose first component is the RUT the pair maps.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("RefTecnicaBIM", Cascade, None, "RTB:CLAVERUT",
                                  {{"EBM:RUT", "RTB:RUT"}}),
        RelationDefinition::child("AnteTecBIM", Cascade, None, "ATB:CLAVERUT",
                                  {{"EBM:RUT", "ATB:RUT"}}),
        RelationDefinition::child("CertificacionBIM", Cascade, None,
                                  "CBM:CLAVERUTREGISTRODOCUMENTO", {{"EBM:RUT", "CBM:RUT"}}),
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

// References and track-record entries are numbered within the company by their second
// component.
const TableDefinition& refTecnicaBIMTable() {
    // The trailing 2 marks ID, the second component, as the one numbered per RUT; (RUT, ID) is
    // unique, so each reference has its own number within the company.
    static const TableDefinition table(
        "RefTecnicaBIM", "reftecbim.tps", RefTecnicaBIMRecord::layout(),
        {
            {"RTB:CLAVERUT", {"RTB:RUT"}, kDuplicates, kSecondary, "Por RUT"},
            {"RTB:CLAVEEMPRESANROCUENTA",
             {"RTB:RUT", "RTB:ID"},
             kUnique,
             kSecondary,
             "RTB:ClaveEmpresaNroCuenta",
             2},
        });
    return table;
}

const TableDefinition& anteTecBIMTable() {
    // Same shape as the references, under "ATB"; the file name keeps its capital letter, so its
    // delivered data would be "Antetecbim.csv".
    static const TableDefinition table(
        "AnteTecBIM", "Antetecbim.tps", AnteTecBIMRecord::layout(),
        {
            {"ATB:CLAVERUT", {"ATB:RUT"}, kDuplicates, kSecondary, "Por RUT"},
            {"ATB:CLAVEEMPRESANROCUENTA",
             {"ATB:RUT", "ATB:ID"},
             kUnique,
             kSecondary,
             "ATB:ClaveEmpresaNroCuenta",
             2},
        });
    return table;
}

// The auto-numbered component is the third, the file name, as the table files have it.
const TableDefinition& certificacionBIMTable() {
    // Unlike the other two details, this key allows duplicates, so two certifications may share
    // RUT, register and file name.
    static const TableDefinition table("CertificacionBIM", "CertBim.tps",
                                       CertificacionBIMRecord::layout(),
                                       {
                                           {"CBM:CLAVERUTREGISTRODOCUMENTO",
                                            {"CBM:RUT", "CBM:REGISTRO", "CBM:ARCHIVO"},
                                            kDuplicates,
                                            kSecondary,
                                            "CBM:ClaveRutRegistroDocumento",
                                            3},
                                           {"CBM:CLAVERUTTIPO",
                                            {"CBM:RUT", "CBM:TIPO"},
                                            kDuplicates,
                                            kSecondary,
                                            "CBM:ClaveRutTipo"},
                                       });
    return table;
}

const std::vector<RelationDefinition>& bimDetailRelations() {
    // Its single parent relation names EmpresasBIM, which in turn names Empresas as its parent.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("EmpresasBIM"),
    };
    return relations;
}

}  // namespace zev
