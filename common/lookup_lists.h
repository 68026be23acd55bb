#pragma once
// The lists over the reference tables and the companies, which the forms, the reports and the
// security window run by name to choose a record: the company chooser "Empresas:Elegir", the
// lines of business "Giros", the places "Geografica", the countries "Paises" and the banks
// "Bancos"; and the complexity table "TablaComplejidades" that the Help menu shows.

#include "common/list_window.h"

namespace zev {

const ListWindowDefinition& companyChooser();
const ListWindowDefinition& linesOfBusinessList();
const ListWindowDefinition& placesList();
const ListWindowDefinition& countriesList();
const ListWindowDefinition& banksList();
const ListWindowDefinition& complexityTable();

}  // namespace zev
