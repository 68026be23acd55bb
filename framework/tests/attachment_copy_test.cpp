#include "framework/attachment_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "framework/attachment_settings.h"
#include "framework/window_controller.h"
#include "runtime/core/current_folder.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/scripted_message_boxes.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"
#include "testsupport/unprivileged.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

// Text fields of the ADJ test record: a 20-character RUT, a 40-character logo field that the
// too-long case overflows, and a 150-character attachment field.
#define ZEV_ADJUNTO_FIELDS(F) \
    F(RUT, Text, 20)          \
    F(LOGO, Text, 40)         \
    F(ANEXO, Text, 150)
ZEV_DECLARE_RECORD(AdjuntoRecord, "ADJ", ZEV_ADJUNTO_FIELDS, ZEV_NO_MEMOS)

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    // A missing folder sets the error code and yields an empty list instead of throwing; sorting
    // makes comparisons independent of directory order.
    for (fs::directory_iterator entry(folder, missing), end; !missing && entry != end; ++entry) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AttachmentNameTest, TheRutTheTagAndTheChosenFilesExtension) {
    struct Case {
        const char* rut;
        const char* tag;
        const char* chosen;
        const char* name;
    };
    // The RUT loses its trailing blanks while blanks inside the tag stay. The extension is taken
    // after the last dot that follows the last slash or backslash, and its case is kept. A name
    // with no extension, like LEEME after the backslash, takes the extension's place whole.
    // Extensions are cut to 20 characters, counting ñ as one character, so 23 ñ keep 20. A
    // trailing dot gives an empty extension.
    const Case cases[] = {
        {"21", "-bps.", "C:\\docs\\cert.final.PDF", "21-bps.PDF"},
        {"21      ", "-ifanbal-79000.", "/home/ana/balance.xlsx", "21-ifanbal-79000.xlsx"},
        {"R", "-RTBIM-    3.", "C:\\planos/obra\\plano.final.pdf", "R-RTBIM-    3.pdf"},
        {"R", "-ATBIM-    1.", "/tmp/v1.2\\LEEME", "R-ATBIM-    1.LEEME"},  // no extension
        {"R", "-CN.", "acta.abcdefghijklmnopqrstuvwxy", "R-CN.abcdefghijklmnopqrst"},
        {"R", "-CP.", "/x/carta.ñññññññññññññññññññññññ", "R-CP.ññññññññññññññññññññ"},
        {"R", "-mtop.", "/x/archivo.", "R-mtop."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attachmentName(c.rut, c.tag, c.chosen), c.name) << c.chosen;
    }
}

class AttachmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        installMessageBoxes(boxes);
    }  // after the desktop: it puts back its own
    void TearDown() override {
        // Waits up to 30 seconds for every procedure thread to end before the desktop is taken
        // down.
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        desktop->uninstall();
    }

    // The company form's logo button, on the test thread: the logo field (40 characters) gets
    // the file chosen with `answer`.
    AttachedFile attachLogo(std::optional<std::string> answer, const fs::path& into) {
        // The ADJ record stays bound only for this scope; attachFile reaches the field through the
        // name ADJ:LOGO.
        const BindingScope scope;
        Bindings::ofThisThread().bindRecord(record.ref());
        FileSelector selector;
        selector.Init();
        selector.windowTitle = "Logo";
        selector.clearOnCancel = true;  // as the company form sets it
        // The desktop answers the next file dialog with this path, and nullopt stands for a
        // cancelled dialog.
        desktop->answerNextFile(std::move(answer));
        // The target names the field to fill, the RUT and the tag, so a jpg chosen for RUT 21 is
        // copied as 21-logo.jpg.
        return attachFile(errors, selector, {"ADJ:LOGO", record->RUT.str(), "-logo."}, into);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        // Each box becomes title, colon, text, so the tests can match a prefix.
        for (const auto& shown : boxes->shown()) {
            texts.push_back(shown.title + ": " + shown.text);
        }
        return texts;
    }

    testing::TestFolder folder;
    const fs::path attachments = folder.path() / "ZEV" / "Adjuntos";
    RecordBuffer<AdjuntoRecord> record;
    ErrorManager errors{folder.path()};
    // Members are built in order before SetUp runs, so the desktop exists before the scripted
    // boxes are installed.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
};

// A form with one attachment field and its file button, as the program's forms use the helper.
class AttachmentForm : public WindowController {
public:
    enum Control : int { kAnexo = 1, kBuscar, kCerrar };

    AttachmentForm(ErrorManager& errors, const RecordRef& record, fs::path folder)
        : WindowController(errors), record_(record), folder_(std::move(folder)) {}

    // Opens a window with an entry for ADJ:ANEXO, a file button and Cerrar. Cerrar is made the
    // cancel button, so pressing it ends Execute.
    Level Init() override {
        WindowController::Init();
        Bindings::ofThisThread().bindRecord(record_);
        WindowDescription w;
        w.title = "Ficha con Adjunto";
        w.at = {0, 0, 300, 60};
        ControlDescription entry;
        entry.id = kAnexo;
        entry.name = "?ADJ:ANEXO";
        entry.use = "ADJ:ANEXO";
        entry.picture = "@s150";
        entry.at = {10, 10, 200, 12};
        ControlDescription button;
        button.id = kBuscar;
        button.name = "?Buscar";
        button.kind = ControlKind::Button;
        button.text = "...";
        button.at = {220, 10, 20, 12};
        // The close button starts as a copy of the file button and changes its id, name, text and
        // place.
        ControlDescription close = button;
        close.id = kCerrar;
        close.name = "?Cerrar";
        close.text = "&Cerrar";
        close.at = {220, 40, 60, 12};
        w.controls = {entry, button, close};
        Open(w);
        AddCancelButton(kCerrar);
        return Level::Done;
    }
    Level OnAccepted(const Event& event) override {
        if (event.control == kBuscar) {
            FileSelector selector;
            selector.Init();
            selector.windowTitle = "Certificado BPS";
            selector.AddMask("Imagenes", "*.jpg");
            selector.AddMask("Adjuntos", "*.pdf");
            // Reads the RUT through this thread's bindings, so the copy is named after the
            // record's current RUT.
            const auto rut = Bindings::ofThisThread().find("ADJ:RUT")->read().asText();
            last = attachFile(errors, selector, {"ADJ:ANEXO", rut, "-bps."}, folder_);
            // Redraws the entry so the window shows the text attachFile stored in the field.
            window().display(kAnexo);
            return kHandled;
        }
        return WindowController::OnAccepted(event);
    }

    // Holds the last result; the test reads it once Execute has returned on the procedure thread.
    AttachedFile last;

private:
    RecordRef record_;
    fs::path folder_;
};

TEST_F(AttachmentTest, AFormsFileButtonCopiesTheFileAndShowsItsCanonicalText) {
    // Although the backslashes are part of the file's name here, the name is still split at them,
    // so the extension comes out as PDF.
    folder.write("docs\\cert.final.PDF", "primer certificado");  // a "\" inside a file name
    fs::create_directory(folder.path() / "otros");
    folder.write("otros/nuevo.pdf", "segundo certificado");
    std::mutex mutex;
    fs::path threadFolder;
    AttachedFile seen;
    // The form runs on its own procedure thread with the test folder as that thread's current
    // folder. What the thread ends with is saved under the mutex.
    ASSERT_TRUE(startProcedure("FichaConAdjunto", 0, [&] {
        setCurrentFolder(folder.path());
        RecordBuffer<AdjuntoRecord> company;
        company->RUT = "21   ";
        AttachmentForm form(errors, company.ref(), attachments);
        form.Execute();
        std::lock_guard lock(mutex);
        threadFolder = currentFolder();
        seen = form.last;
    }));
    // Lets the procedure thread open its window before the test looks it up.
    desktop->settle();
    auto window = desktop->window("Ficha con Adjunto");

    desktop->answerNextFile((folder.path() / "docs\\cert.final.PDF").string());
    window.press("?Buscar");
    // The field shows the canonical C:\ZEV\Adjuntos text rather than the real folder, and the
    // extension keeps its upper case.
    EXPECT_EQ(window.shown("?ADJ:ANEXO"), "C:\\ZEV\\Adjuntos\\21-bps.PDF");
    EXPECT_EQ(namesIn(attachments), std::vector<std::string>{"21-bps.PDF"});  // folder made
    EXPECT_EQ(folder.read("ZEV/Adjuntos/21-bps.PDF"), "primer certificado");
    const FileDialogRequest asked = desktop->fileDialogs().at(0);
    EXPECT_EQ(asked.title, "Certificado BPS");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[1].pattern, "*.pdf");

    // A relative name is in the thread's folder; the copy of the same name is replaced.
    desktop->answerNextFile("otros/nuevo.pdf");
    window.press("?Buscar");
    EXPECT_EQ(window.shown("?ADJ:ANEXO"), "C:\\ZEV\\Adjuntos\\21-bps.pdf");
    // Names that differ only in case are two files here, so the earlier PDF copy stays beside the
    // new pdf one.
    EXPECT_EQ(namesIn(attachments), (std::vector<std::string>{"21-bps.PDF", "21-bps.pdf"}));
    EXPECT_EQ(folder.read("ZEV/Adjuntos/21-bps.pdf"), "segundo certificado");
    // attachmentFile maps the shown canonical text back to the real file in the attachments
    // folder.
    EXPECT_EQ(attachmentFile(window.shown("?ADJ:ANEXO"), attachments), attachments / "21-bps.pdf");
    window.press("?Cerrar");
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));

    std::lock_guard lock(mutex);
    EXPECT_EQ(threadFolder, folder.path());  // the dialog left the thread's folder as it was
    EXPECT_EQ(seen.level, Level::Done);
    EXPECT_EQ(seen.stored, "C:\\ZEV\\Adjuntos\\21-bps.pdf");
    EXPECT_EQ(seen.copy, attachments / "21-bps.pdf");
    // The streamed text is evaluated only when the check fails, so at(0) is reached only when a
    // box was shown.
    EXPECT_TRUE(messages().empty()) << messages().at(0);
}

// Whatever stops the copy, the field keeps its text and the earlier copy its contents; only a
// cancelled dialog says nothing.
TEST_F(AttachmentTest, NothingChangesUnlessTheCopyIsMade) {
    // The field's earlier text names a png while the earlier copy on disk is a jpg; each case
    // checks both separately.
    constexpr const char* kEarlier = "C:\\ZEV\\Adjuntos\\21-logo.png";
    folder.write("logo.jpg", "logo nuevo");
    // Its 25-letter extension is cut to 20, and the stored text still overflows the 40-character
    // logo field.
    folder.write("logo.abcdefghijklmnopqrstuvwxy", "extensión larga");
    folder.write("logo.日本", "fuera del juego de caracteres");
    // A plain file where a folder should be, so making no-es-carpeta/Adj fails.
    folder.write("no-es-carpeta", "un archivo donde iría la carpeta");
    struct Case {
        const char* what;
        std::optional<std::string> answer;
        fs::path folder;
        Level level;
        std::string message;  // the start of what the user is told; empty for nothing
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, attachments, Level::Cancelled, ""},
        {"too long for the field", folder.file("logo.abcdefghijklmnopqrstuvwxy"), attachments,
         Level::Reported,
         "Adjuntos: El nombre del adjunto \"C:\\ZEV\\Adjuntos\\21-logo.abcdefghijklmnopqrst\" no "
         "cabe en el campo, que admite 40 caracteres."},
        {"not in the field's characters", folder.file("logo.日本"), attachments, Level::Reported,
         "Adjuntos: El nombre del adjunto \"C:\\ZEV\\Adjuntos\\21-logo.日本\" tiene caracteres"},
        {"missing file", folder.file("borrado.jpg"), attachments, Level::Reported,
         ("Adjuntos: No se pudo copiar " + folder.file("borrado.jpg") + " en " +
          (attachments / "21-logo.jpg").string() +
          ": No such file or directory. El adjunto no "
          "cambió.")
             .c_str()},
        {"folder cannot be made", folder.file("logo.jpg"), folder.path() / "no-es-carpeta" / "Adj",
         Level::Reported, "Adjuntos: No se pudo crear la carpeta de adjuntos "},
    };
    // The earlier copy exists before every case, so each case can check that it survives and that
    // no other file appears.
    fs::create_directories(attachments);
    folder.write("ZEV/Adjuntos/21-logo.jpg", "logo anterior");
    record->RUT = "21";
    for (const auto& c : cases) {
        // Reset each time, so a case that changed the field would not pass its change on to the
        // next case.
        record->LOGO = kEarlier;
        const std::size_t before = boxes->shown().size();
        const AttachedFile attached = attachLogo(c.answer, c.folder);
        EXPECT_EQ(attached.level, c.level) << c.what;
        EXPECT_EQ(record->LOGO.str(), kEarlier) << c.what;
        EXPECT_EQ(folder.read("ZEV/Adjuntos/21-logo.jpg"), "logo anterior") << c.what;
        EXPECT_EQ(namesIn(attachments), std::vector<std::string>{"21-logo.jpg"}) << c.what;
        const auto shown = messages();
        if (c.message.empty()) {
            EXPECT_EQ(shown.size(), before) << c.what;
        } else {
            ASSERT_EQ(shown.size(), before + 1) << c.what;
            // rfind from position 0 matches only at the start, so this is a prefix check.
            EXPECT_EQ(shown.back().rfind(c.message, 0), 0u) << c.what << ": " << shown.back();
        }
    }
    // A file with a short extension goes through, over the copy of the same name.
    EXPECT_EQ(attachLogo(folder.file("logo.jpg"), attachments).level, Level::Done);
    EXPECT_EQ(record->LOGO.str(), "C:\\ZEV\\Adjuntos\\21-logo.jpg");
    EXPECT_EQ(folder.read("ZEV/Adjuntos/21-logo.jpg"), "logo nuevo");
}

// The copy is named after the RUT: without one, two companies' copies would share a name.
TEST_F(AttachmentTest, ARecordWithoutRutIsToldToGiveItBeforeAnyDialog) {
    folder.write("logo.jpg", "logo nuevo");
    // A RUT of blanks only must count as no RUT.
    record->RUT = "   ";
    record->LOGO = "";
    EXPECT_EQ(attachLogo(folder.file("logo.jpg"), attachments).level, Level::Reported);
    // The check comes before the dialog: no file dialog was asked for and the folder was never
    // made.
    EXPECT_TRUE(desktop->fileDialogs().empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Adjuntos: Escriba el RUT antes de adjuntar", 0), 0u);
    EXPECT_EQ(record->LOGO.str(), "");
    EXPECT_FALSE(fs::exists(attachments));
}

// A name another record keeps is passed by, numbered before its extension, and that record's
// copy stays as it was; the names asked about are the canonical texts the records keep.
TEST_F(AttachmentTest, ANameAnotherRecordKeepsTakesTheFirstFreeNumber) {
    constexpr const char* kStem = "C:\\ZEV\\Adjuntos\\R-CERBIM- 1234";
    struct Case {
        const char* chosen;
        std::vector<std::string> kept;  // by the other records
        const char* stored;
        std::size_t asked;  // the names asked about, the free one last
    };
    // Worked case: with kStem.pdf and kStem-2.pdf kept, taken is asked about .pdf, then -2.pdf,
    // then -3.pdf, three names. kStem.doc shares the stem but not the extension, so it never
    // blocks.
    const Case cases[] = {
        {"nuevo.pdf", {}, "R-CERBIM- 1234.pdf", 1},
        {"nuevo.pdf", {std::string(kStem) + ".pdf"}, "R-CERBIM- 1234-2.pdf", 2},
        {"nuevo.pdf",
         {std::string(kStem) + ".pdf", std::string(kStem) + "-2.pdf", std::string(kStem) + ".doc"},
         "R-CERBIM- 1234-3.pdf",
         3},
        {"LEEME", {std::string(kStem) + ".LEEME"}, "R-CERBIM- 1234-2.LEEME", 2},
    };
    folder.write("nuevo.pdf", "certificado nuevo");
    folder.write("LEEME", "sin extensión");
    for (const Case& c : cases) {
        // Rewritten for each case as the other record's copy, which a numbered name must leave
        // untouched.
        folder.write("ZEV/Adjuntos/R-CERBIM- 1234.pdf", "certificado de otro");
        const BindingScope scope;
        Bindings::ofThisThread().bindRecord(record.ref());
        record->ANEXO = "";
        std::vector<std::string> asked;
        // Records each canonical text it is asked about and says whether another record keeps it.
        const auto taken = [&](std::string_view stored) {
            asked.emplace_back(stored);
            return std::find(c.kept.begin(), c.kept.end(), stored) != c.kept.end();
        };
        FileSelector selector;
        selector.Init();
        desktop->answerNextFile(folder.file(c.chosen));
        const AttachedFile attached =
            attachFile(errors, selector, {"ADJ:ANEXO", "R", "-CERBIM- 1234.", taken}, attachments);
        ASSERT_EQ(attached.level, Level::Done) << c.stored;
        EXPECT_EQ(record->ANEXO.str(), std::string("C:\\ZEV\\Adjuntos\\") + c.stored);
        EXPECT_EQ(attached.copy, attachments / c.stored);
        EXPECT_EQ(folder.read("ZEV/Adjuntos/" + std::string(c.stored)),
                  c.chosen == std::string("LEEME") ? "sin extensión" : "certificado nuevo");
        if (!c.kept.empty()) {
            EXPECT_EQ(folder.read("ZEV/Adjuntos/R-CERBIM- 1234.pdf"), "certificado de otro")
                << c.stored;
        }
        EXPECT_EQ(asked.size(), c.asked) << c.stored;
        // The free name is the last one asked about, and it is the one stored.
        EXPECT_EQ(asked.back(), record->ANEXO.str()) << c.stored;
    }
    EXPECT_TRUE(messages().empty()) << messages().at(0);
}

// As root every folder is writable, so the refusal is met by a child that gives up root.
TEST_F(AttachmentTest, AReadOnlyFolderRefusesTheCopyAndKeepsTheFieldAndTheEarlierCopy) {
    fs::create_directories(attachments);
    folder.write("logo.jpg", "logo nuevo");
    folder.write("ZEV/Adjuntos/21-logo.jpg", "logo anterior");
    // Opens the test folder, ZEV and the chosen file to everyone, so the unprivileged child can
    // reach and read them.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder.path() / "ZEV", fs::perms::all);
    fs::permissions(folder.path() / "logo.jpg", fs::perms::all);
    // Group and others may list and enter the attachments folder but not write to it, so a process
    // other than its owner is refused the copy.
    fs::permissions(attachments, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    record->RUT = "21";
    record->LOGO = "C:\\ZEV\\Adjuntos\\21-logo.png";  // a logo attached before
    // The checks run in a child that gives up root, and the child can hand back only an int. Each
    // failed check therefore sets one bit so the parent can tell which part failed.
    const int failures = testing::asUnprivileged([this] {
        const AttachedFile attached = attachLogo(folder.file("logo.jpg"), attachments);
        const auto shown = messages();
        int bits = attached.level == Level::Reported ? 0 : 1;
        bits |= record->LOGO.str() == "C:\\ZEV\\Adjuntos\\21-logo.png" ? 0 : 2;
        bits |=
            shown.size() == 1 && shown[0].find("Permission denied") != std::string::npos ? 0 : 4;
        return bits;
    });
    EXPECT_EQ(failures, 0) << "bit 1 level, 2 field, 4 message";
    // Back in the parent, the earlier copy is unchanged and no new file appeared.
    EXPECT_EQ(folder.read("ZEV/Adjuntos/21-logo.jpg"), "logo anterior");
    EXPECT_EQ(namesIn(attachments), std::vector<std::string>{"21-logo.jpg"});
}

}  // namespace
}  // namespace zev
