/*
 * Holds the common list definitions as function-local statics, built on the first call and
 * returned by reference. Because they live as long as the program, the procedure entries can keep
 * references to them. Each definition gives the procedure name, the layout, the table label, and
 * the columns as field, picture and header. It also gives the orders with their tabs and whether
 * odd rows are coloured. The lists that leave out the last item keep it false, as the banks, the
 * company chooser and the complexity table do.
 */
#include "common/lookup_lists.h"

#include "common/window_layouts.h"

namespace zev {

const ListWindowDefinition& companyChooser() {
    // There are three orders, one per tab: by RUT, by legal name and by trade name.
    static const ListWindowDefinition list{
        "Empresas:Elegir",
        layouts::EmpresasElegir,
        "Empresas",
        {{"EMP:RUT", "@P## ###### ####P", "RUT"},
         {"EMP:BPS", "@s20", "BPS"},
         {"EMP:BSE", "@s20", "BSE"},
         {"EMP:RAZONSOCIAL", "@s40", "Razon Social"},
         {"EMP:NOMBRECOMERCIAL", "@s40", "Nombre Comercial"}},
        {{"EMP:CLAVERUT", "?Tab:1"},
         {"EMP:CLAVERAZONSOCIAL", "?Tab:2"},
         {"EMP:CLAVENOMBRECOMERCIAL", "?Tab:3"}},
    };
    return list;
}

const ListWindowDefinition& linesOfBusinessList() {
    static const ListWindowDefinition list{
        "Giros",
        layouts::Giros,
        "Giro",
        {{"GIR:CODIGO", "@s5", "Codigo"}, {"GIR:GIRO", "@s100", "Giro"}},
        {{"GIR:CLAVEGIRO", "?Tab:1"}},
        true,
    };
    return list;
}

const ListWindowDefinition& placesList() {
    // Tab 1 uses the key labelled CLAVEBICACIONLOCALIZACION and tab 2 the locality key, so the
    // same data opens at different first rows: Artigas on the first tab, Rocha on the second.
    static const ListWindowDefinition list{
        "Geografica",
        layouts::Geografica,
        "Geografica",
        {{"GEO:DEPARTAMENTO", "@s30", "Departamento"}, {"GEO:LOCALIDAD", "@s30", "Localidad"}},
        {{"GEO:CLAVEBICACIONLOCALIZACION", "?Tab:1"}, {"GEO:CLAVELOCALIDAD", "?Tab:2"}},
        true,
    };
    return list;
}

const ListWindowDefinition& countriesList() {
    static const ListWindowDefinition list{
        "Paises",
        layouts::Paises,
        "Pais",
        {{"PAS:PAIS", "@s20", "Pais"}},
        {{"PAS:CLAVEPAIS", "?Tab:1"}},
        true,
    };
    return list;
}

const ListWindowDefinition& banksList() {
    static const ListWindowDefinition list{
        "Bancos",
        layouts::Bancos,
        "Bancos",
        {{"BAN:BANCO", "@s30", "Banco"}},
        {{"BAN:CLAVEBANCO", "?Tab:1"}},
    };
    return list;
}

const ListWindowDefinition& complexityTable() {
    // The description is the first column and also the only order's key, so typed text locates
    // rows by description.
    static const ListWindowDefinition list{
        "TablaComplejidades",
        layouts::TablaComplejidades,
        "Complejidades",
        {{"COMP:DESCRIPCION", "@s40", "Descripcion"},
         {"COMP:CODIGO", "@s5", "Codigo"},
         {"COMP:CALEFACCION", "@n_5", "Calefaccion"},
         {"COMP:ELECTRICA", "@n_5", "Electrica"},
         {"COMP:ACUSTICA", "@n_5", "Acustica"}},
        {{"COMP:CLAVEDESCRIPCION", "?Tab:1"}},
    };
    return list;
}

}  // namespace zev
