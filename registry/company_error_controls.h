#pragma once
// Where the company form takes the person for a row chosen in its error list: the control of the
// datum each code of the company's checks names (company_validation.h), or the list of the table
// a check of the company's rows reads, so that list's tab comes into view.

#include "registry/error_controls.h"

namespace zev {

inline constexpr ErrorControl kCompanyErrorControls[] = {
    {99, "?EMP:PROVEEDOROBRA"},
    {2, "?EMP:RUT"},
    {3, "?EMP:BPS"},
    {4, "?EMP:BSE"},
    {5, "?EMP:RAZONSOCIAL"},
    {6, "?EMP:NOMBRECOMERCIAL"},
    {7, "?EMP:GIRO"},
    {8, "?EMP:DOMICILIO"},
    {9, "?EMP:LOCALIDAD"},
    {10, "?EMP:DEPARTAMENTO"},
    {11, "?EMP:PAIS"},
    {12, "?EMP:TELEFONO"},
    {13, "?EMP:EMAIL"},
    {14, "?EMP:REPRESENTANTELEGAL"},
    {15, "?EMP:CEDULAIDENTIDADRL"},
    {16, "?EMP:PASAPORTERL"},
    {17, "?EMP:TELEFONORL"},
    {42, "?EMP:PAISRL"},
    {19, "?EMP:REPRESENTANTETECNICO"},
    {20, "?EMP:CEDULAIDENTIDADRT"},
    {21, "?EMP:PASAPORTERT"},
    {22, "?EMP:TELEFONORT"},
    {23, "?EMP:DOMICILIORT"},
    {40, "?EMP:NROCJPPU"},
    {41, "?EMP:RUTREPRESENTANTE"},
    {43, "?EMP:PAISRT"},
    {124, "?EMP:EMAILRT"},
    {125, "?EMP:LOCALIDADRT"},
    {126, "?EMP:DEPARTAMENTORT"},
    {127, "?EMP:TITULORT"},
    {128, "?EMP:ADJUNTOTITULORT"},
    {24, "?EMP:VIGENCIACERTBPS"},
    {25, "?EMP:ANEXOCERTIFICADOBPS"},
    {26, "?EMP:VIGENCIACERTDGI"},
    {27, "?EMP:ANEXOCERTIFICADODGI"},
    {28, "?EMP:VIGENCIACERTBSE"},
    {29, "?EMP:ANEXOCERTIFICADOBSE"},
    {31, "?EMP:VIGENCIACERTNOTARIAL"},
    {32, "?EMP:ANEXOCERTIFICADONOTARIAL"},
    {33, "?EMP:FECHAEMISIONRNAP"},
    {34, "?EMP:ANEXORNAP"},
    {35, "?EMP:MTOP"},
    {36, "?EMP:VIGENCIAMTOP"},
    {37, "?EMP:ANEXOMTOP"},
    {38, "?EMP:REGISTRAINCUMPLIMIENTOS"},
    {30, "?ListaCuentas"},
    {39, "?ListaFinanciera"},
    {46, "?ListaBim"},
};

}  // namespace zev
