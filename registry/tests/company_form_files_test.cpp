// The company form's files: each file button copies the file chosen into the attachment folder
// under the company's RUT and its own tag, and the field keeps the copy's path as the agency
// receives it; a cancelled dialog changes nothing. The logo shows in its box, shrunk to fit it,
// from real image files.

#include "registry/tests/company_form_fixture.h"
#include "testsupport/image_files.h"

namespace zev::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "C:\\ZEV\\Adjuntos\\";

TEST_F(CompanyFormTest, EachFileButtonCopiesTheFileUnderTheRutAndItsTag) {
    struct Case {
        const char* tab;
        const char* button;
        const char* field;
        const char* title;
        bool anyFile;
        const char* copy;  // the copy's name for the file "cert.final.PDF"
    };
    const Case cases[] = {
        {"?TabGeneral", "?BotonLogo", "?EMP:LOGO", "Logo", false, "21-logo.PDF"},
        {"?TabRepresentantes", "?BotonTituloRT", "?EMP:ADJUNTOTITULORT", "Título", true,
         "21-TitRT.PDF"},
        {"?TabFiscales", "?BotonBPS", "?EMP:ANEXOCERTIFICADOBPS", "Certificado BPS", false,
         "21-bps.PDF"},
        {"?TabFiscales", "?BotonDGI", "?EMP:ANEXOCERTIFICADODGI", "Certificado DGI", false,
         "21-dgi.PDF"},
        {"?TabFiscales", "?BotonBSE", "?EMP:ANEXOCERTIFICADOBSE", "Certificado BSE", false,
         "21-bse.PDF"},
        {"?TabCertificados1", "?BotonNotarial", "?EMP:ANEXOCERTIFICADONOTARIAL",
         "Certificado Notarial", false, "21-CN.PDF"},
        {"?TabCertificados1", "?BotonCartaPoder", "?EMP:ANEXOCARTAPODER", "Carta poder", false,
         "21-CP.PDF"},
        {"?TabCertificados1", "?BotonRNAP", "?EMP:ANEXORNAP",
         "Registro Nacional de Actos Personales", false, "21-RNAP.PDF"},
        {"?TabCertificados2", "?BotonMTOP", "?EMP:ANEXOMTOP", "MTOP", false, "21-mtop.PDF"},
        {"?TabCertificados2", "?BotonISO9001", "?EMP:ANEXOISO9001", "ISO 9001", false,
         "21-9001.PDF"},
        {"?TabCertificados2", "?BotonISO14001", "?EMP:ANEXOISO14001", "ISO 14001", false,
         "21-14001.PDF"},
    };
    folder.write("cert.final.PDF", "%PDF-1.4 certificado");
    auto form = open(Request::Insert);
    form.set("?EMP:RUT", "21");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        form.chooseTab(c.tab);
        desktop->answerNextFile(folder.file("cert.final.PDF"));
        form.press(c.button);
        EXPECT_EQ(form.shown(c.field), std::string(kPrefix) + c.copy);
        const fs::path copy = attachments() / c.copy;
        ASSERT_TRUE(fs::exists(copy));
        const auto dialog = desktop->fileDialogs().back();
        EXPECT_EQ(dialog.title, c.title);
        ASSERT_EQ(dialog.filters.size(), c.anyFile ? 1u : 2u);
        if (c.anyFile) {
            EXPECT_EQ(dialog.filters[0].pattern, "*.*");
        } else {
            EXPECT_EQ(dialog.filters[0].description, "Imagenes");
            EXPECT_EQ(dialog.filters[0].pattern, "*.jpg");
            EXPECT_EQ(dialog.filters[1].description, "Adjuntos");
            EXPECT_EQ(dialog.filters[1].pattern, "*.pdf");
        }
    }
    EXPECT_EQ(folder.read("Adjuntos/21-bps.PDF"), "%PDF-1.4 certificado");

    // A cancelled dialog leaves the field as it was and copies nothing.
    const auto copies = std::distance(fs::directory_iterator(attachments()), {});
    form.chooseTab("?TabFiscales");
    desktop->answerNextFile(std::nullopt);
    form.press("?BotonDGI");
    EXPECT_EQ(form.shown("?EMP:ANEXOCERTIFICADODGI"), std::string(kPrefix) + "21-dgi.PDF");
    EXPECT_EQ(std::distance(fs::directory_iterator(attachments()), {}), copies);

    pressOk(form);
    ASSERT_FALSE(form.isOpen());
    // The RUT's entry puts its twelve digits' places before a short RUT, and the copies go
    // without them.
    const auto stored = storedCompany(std::string(10, ' ') + "21");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->ANEXOISO14001.str(), std::string(kPrefix) + "21-14001.PDF");
}

// The logo shows at its own size when that fits a box of 100 x 100, shrunk with its proportions
// into it otherwise; the form shows the copy the field names in the attachment folder, from the
// start when the company has one, and nothing when the field is blank.
TEST_F(CompanyFormTest, TheLogoFitsItsBoxAndIsNeverEnlarged) {
    folder.write("ancho.png", pngImage(300, 150));
    folder.write("chico.png", pngImage(80, 60));
    auto form = open(Request::Insert);
    EXPECT_TRUE(form.state("?ImagenLogo").hidden);
    form.set("?EMP:RUT", kRut);
    struct Case {
        const char* file;
        Size shown;
    };
    const Case cases[] = {{"ancho.png", {100, 50}}, {"chico.png", {80, 60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        desktop->answerNextFile(folder.file(c.file));
        form.press("?BotonLogo");
        const ControlState image = form.state("?ImagenLogo");
        EXPECT_FALSE(image.hidden);
        EXPECT_EQ((Size{image.at.width, image.at.height}), c.shown);
        EXPECT_EQ(image.value, (attachments() / (std::string(kRut) + "-logo.png")).string());
    }
    pressOk(form);
    ASSERT_FALSE(form.isOpen());

    auto again = open(Request::Change, kRut);
    const ControlState image = again.state("?ImagenLogo");
    EXPECT_FALSE(image.hidden);
    EXPECT_EQ((Size{image.at.width, image.at.height}), (Size{80, 60}));
    again.set("?EMP:LOGO", "");
    EXPECT_TRUE(again.state("?ImagenLogo").hidden);
}

}  // namespace
}  // namespace zev::testing
