#pragma once
// The company form's eleven file buttons: for each, the dialog's title and filters, the tag the
// copy's name takes after the RUT, and the field that keeps the copy's path.

#include <array>
#include <string_view>

namespace zev {

struct CompanyAttachment {
    std::string_view button;  // the file button's control
    std::string_view title;   // the file dialog's title
    bool anyFile;             // "All Files"; else pictures ("Imagenes") and documents ("Adjuntos")
    std::string_view tag;     // "-bps.": the copy is <RUT>-bps.<extension>
    std::string_view field;   // the field that keeps the copy's path
};

inline constexpr std::array<CompanyAttachment, 11> kCompanyAttachments = {{
    {"?BotonLogo", "Logo", false, "-logo.", "EMP:LOGO"},
    {"?BotonTituloRT", "Título", true, "-TitRT.", "EMP:ADJUNTOTITULORT"},
    {"?BotonBPS", "Certificado BPS", false, "-bps.", "EMP:ANEXOCERTIFICADOBPS"},
    {"?BotonDGI", "Certificado DGI", false, "-dgi.", "EMP:ANEXOCERTIFICADODGI"},
    {"?BotonBSE", "Certificado BSE", false, "-bse.", "EMP:ANEXOCERTIFICADOBSE"},
    {"?BotonNotarial", "Certificado Notarial", false, "-CN.", "EMP:ANEXOCERTIFICADONOTARIAL"},
    {"?BotonCartaPoder", "Carta poder", false, "-CP.", "EMP:ANEXOCARTAPODER"},
    {"?BotonRNAP", "Registro Nacional de Actos Personales", false, "-RNAP.", "EMP:ANEXORNAP"},
    {"?BotonMTOP", "MTOP", false, "-mtop.", "EMP:ANEXOMTOP"},
    {"?BotonISO9001", "ISO 9001", false, "-9001.", "EMP:ANEXOISO9001"},
    {"?BotonISO14001", "ISO 14001", false, "-14001.", "EMP:ANEXOISO14001"},
}};

}  // namespace zev
