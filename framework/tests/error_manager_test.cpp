/*
 * Tests ErrorManager, which holds a table of numbered messages loaded from a packed default block.
 * Messages are selected by id, filled in from facts noted beforehand on the calling thread (file,
 * field, key, text, procedure, runtime error), and shown through the installed message boxes
 * according to each message's level. SetUp installs scripted boxes that record every request and
 * replay queued answers. It also swaps in a program-end handler that throws ProgramEnded, so fatal
 * levels can be observed, and clears the runtime error. TearDown restores both and releases any
 * fixed clock. Each test has its own temporary folder, which the manager uses for its log.
 */
#include "framework/error_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/default_messages.h"
#include "runtime/core/date_time.h"
#include "runtime/core/runtime_error.h"
#include "runtime/ui/program_end.h"
#include "runtime/ui/scripted_message_boxes.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// Thrown by the test's program-end handler, carrying the text that would have ended the program.
struct ProgramEnded {
    std::string message;
};

class ErrorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous boxes and handler are kept so TearDown can put them back and no test's
        // setup leaks into the next.
        previousBoxes_ = installMessageBoxes(boxes_);
        previousEnd_ = setProgramEndHandler(
            [](std::string_view message) { throw ProgramEnded{std::string(message)}; });
        clearRuntimeError();
    }
    void TearDown() override {
        installMessageBoxes(previousBoxes_);
        setProgramEndHandler(previousEnd_);
        Clock::release();
    }

    // Returns an empty request when nothing was shown, so checks on it fail rather than reading
    // from an empty list.
    MessageRequest lastShown() const {
        const auto shown = boxes_->shown();
        return shown.empty() ? MessageRequest{} : shown.back();
    }

    testing::TestFolder folder_;
    std::shared_ptr<ScriptedMessageBoxes> boxes_ = std::make_shared<ScriptedMessageBoxes>();
    // Declared after folder_, so the folder already exists when the manager is constructed with
    // its path.
    ErrorManager errors_{folder_.path()};

private:
    std::shared_ptr<MessageBoxes> previousBoxes_;
    ProgramEndHandler previousEnd_;
};

TEST_F(ErrorManagerTest, DefaultTableIsThePackedBlockOfFiftyTwoRows) {
    const auto& block = defaultMessageBlock();
    EXPECT_EQ(block.size(), 4545u);
    // The first two bytes, read little-endian, hold the row count, and it matches MessageCount
    // after construction.
    EXPECT_EQ(block[0] | (block[1] << 8), 52);
    EXPECT_EQ(errors_.MessageCount(), 52u);

    struct Row {
        std::uint16_t id;
        std::uint8_t level;
        const char* title;
        const char* text;
    };
    // Sampled rows from the default table; titles and texts are compared exactly, spacing
    // included.
    const Row rows[] = {
        {30, 5, "Clave Inválida", "%File : Clave inválida. Clave debe ser reconstruida."},
        {26, 3, "Error de Acceso", "Archivo (%File) no pudo ser abierto.  Error: %ErrorText."},
        {3, 1, "Registro Agregado", "Refistro agregado al archivo. ¿ Desea agregar otro ?"},
        {47, 5, "Error Winsock ", "%Message "},
        {42, 2, "Error de Uso", "Se ha intentado utilizar la tabla (%File) antes de estar ABIERTA"},
        {52, 5, "Report Writer Error",
         "Poorly Formed Comment String \"%Message\" at Position %Field."},
        {9, 5, "Error al traer el Regisro",
         "Este registro fue modificado por otra estación. Los cambios serán mostrados "
         "ahora.|Error: (%ErrorText) "},
    };
    for (const auto& row : rows) {
        errors_.SelectMessage(row.id);
        const MessageEntry& selected = errors_.Status().errorBuffer;
        EXPECT_EQ(selected.title, row.title) << row.id;
        EXPECT_EQ(selected.message, row.text) << row.id;
        EXPECT_EQ(selected.fatality, row.level) << row.id;
    }
}

TEST_F(ErrorManagerTest, SubstitutesEveryPlaceholderOnceInItsOrder) {
    // The trailing spaces are dropped, as the %File expectations below show.
    errors_.NoteFile("Empresas   ");
    errors_.NoteField("EMP:RUT");
    errors_.NoteKey("EMP:CLAVERUT");
    errors_.NoteText("mensaje con %Field dentro");
    // Selecting 900 and then 901 makes 900's text the previous message, which %Previous yields.
    errors_.AddMessage(900, "Anterior", "texto anterior", 5);
    errors_.SelectMessage(900);
    // Message 901 carries category CAT, which %Category yields while it is selected.
    errors_.AddMessage(901, "Actual", "", 5, "CAT");
    errors_.SelectMessage(901);
    errors_.EnterProcedure("FichaEmpresas");

    struct Case {
        int code;
        const char* text;
        const char* expected;
    };
    // %ErrorText joins the runtime error's text with its code in parentheses: E77 for the driver
    // error, 2 for file not found. Inserted text is not scanned again, so %Field inside the noted
    // message stays literal, and unknown names and lone percent signs pass through unchanged.
    const Case cases[] = {
        {kErrorDriver, "%FileErrorCode|%FileError|%File", "E77|disco lleno|Empresas"},
        {kErrorDriver, "(%ErrorText)", "(disco lleno (E77))"},
        {kErrorFileNotFound, "(%ErrorText) %ErrorCode %Error",
         "(Archivo no encontrado (2)) 2 Archivo no encontrado"},
        {kErrorFileNotFound, "%Key en %File", "EMP:CLAVERUT en Empresas"},
        {kErrorFileNotFound, "%Message.", "mensaje con %Field dentro."},
        {kErrorFileNotFound, "%Procedure/%Category/%Previous", "FichaEmpresas/CAT/texto anterior"},
        {kErrorFileNotFound, "100% %Nada %", "100% %Nada %"},
    };
    for (const auto& c : cases) {
        setRuntimeError(c.code, "E77", "disco lleno");
        // NoteRuntimeError copies the current runtime error into the manager, so it has to follow
        // setRuntimeError for the substitution to see it.
        errors_.NoteRuntimeError();
        EXPECT_EQ(errors_.SubstituteText(c.text), c.expected) << c.text;
    }
    errors_.LeaveProcedure("FichaEmpresas");
    // Once the procedure is left, %Procedure yields nothing.
    EXPECT_EQ(errors_.SubstituteText("[%Procedure]"), "[]");
}

TEST_F(ErrorManagerTest, FactsAreClippedToTheirBuffersAndKeptPerThread) {
    // 300 characters plus trailing spaces: trimmed, then clipped to kFactChars, which the later
    // comparison shows is 254.
    errors_.NoteFile(std::string(300, 'x') + "   ");
    EXPECT_EQ(errors_.Status().fileName.size(), ErrorManager::kFactChars);
    errors_.NoteText("   texto   ");
    // Only trailing spaces are trimmed; leading ones stay.
    EXPECT_EQ(errors_.Status().messageText, "   texto");

    errors_.EnterProcedure("Principal");
    std::string seenFile = "unset";
    std::string seenProcedure = "unset";
    // Facts are per thread: the new thread sees neither this thread's file nor its procedure, and
    // its own NoteFile does not reach this thread.
    std::thread other([&] {
        seenFile = errors_.Status().fileName;
        seenProcedure = errors_.SubstituteText("%Procedure");
        errors_.NoteFile("OtraTabla");
    });
    other.join();
    EXPECT_EQ(seenFile, "");
    EXPECT_EQ(seenProcedure, "");
    EXPECT_EQ(errors_.Status().fileName, std::string(300, 'x').substr(0, 254));
    EXPECT_EQ(errors_.SubstituteText("%Procedure"), "Principal");
}

TEST_F(ErrorManagerTest, EachLevelShowsAndAnswersAsItShould) {
    struct Case {
        std::uint8_t level;
        unsigned answer;  // 0: no scripted answer
        Level expected;
        bool shown;
        MessageIcon icon;
        unsigned buttons;
    };
    // Level 0 shows nothing and returns Done. Level 5 is a notice with OK and returns Reported.
    // Levels 1 and 4 ask Yes/No, mapping Yes to Done and No to Cancelled.
    const Case cases[] = {
        {0, 0, Level::Done, false, MessageIcon::None, 0},
        {5, 0, Level::Reported, true, MessageIcon::Information, kButtonOk},
        {1, kButtonYes, Level::Done, true, MessageIcon::Warning, kButtonYes | kButtonNo},
        {1, kButtonNo, Level::Cancelled, true, MessageIcon::Warning, kButtonYes | kButtonNo},
        {4, kButtonYes, Level::Done, true, MessageIcon::Warning, kButtonYes | kButtonNo},
        {4, kButtonNo, Level::Cancelled, true, MessageIcon::Warning, kButtonYes | kButtonNo},
    };
    for (const auto& c : cases) {
        // Re-adding id 800 in each round replaces the earlier row, because later rows win.
        errors_.AddMessage(800, "Título", "Texto de %File", c.level);
        errors_.NoteFile("Bancos");
        if (c.answer != 0) {
            boxes_->answerNext(c.answer);
        }
        const std::size_t before = boxes_->shown().size();
        EXPECT_EQ(errors_.OnError(800), c.expected) << int{c.level};
        ASSERT_EQ(boxes_->shown().size(), before + (c.shown ? 1 : 0)) << int{c.level};
        if (c.shown) {
            EXPECT_EQ(lastShown().title, "Título");
            EXPECT_EQ(lastShown().text, "Texto de Bancos");
            EXPECT_EQ(lastShown().icon, c.icon);
            EXPECT_EQ(lastShown().buttons, c.buttons);
        }
    }
    EXPECT_EQ(errors_.OnError(999), Level::Done);  // no such message: nothing shown
    // Five of the six cases showed a box; level 0 and the unknown id added none.
    EXPECT_EQ(boxes_->shown().size(), 5u);
}

TEST_F(ErrorManagerTest, FatalLevelsShowThenEndTheProgram) {
    // Levels 3, 2 and 7 are all fatal: the text is shown with the end notice appended and a single
    // OK, and then the program-end handler runs.
    for (const std::uint8_t level : {std::uint8_t{3}, std::uint8_t{2}, std::uint8_t{7}}) {
        errors_.AddMessage(801, "Error de Acceso", "Archivo (%File) no pudo ser abierto.", level);
        errors_.NoteFile("Empresas");
        bool ended = false;
        try {
            errors_.OnError(801);
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_TRUE(ended) << int{level};
        EXPECT_EQ(lastShown().text,
                  "Archivo (Empresas) no pudo ser abierto.  Press OK to end this application");
        EXPECT_EQ(lastShown().icon, MessageIcon::Information);
        EXPECT_EQ(lastShown().buttons, kButtonOk);
    }
}

TEST_F(ErrorManagerTest, NotifyShowsAnyMessageAsANoticeAndReturns) {
    errors_.NoteFile("IPDVersion");
    EXPECT_EQ(errors_.Notify(26), Level::Reported);  // level 3 in the table, yet no program end
    EXPECT_EQ(lastShown().title, "Error de Acceso");
    EXPECT_EQ(lastShown().icon, MessageIcon::Information);
    EXPECT_EQ(lastShown().buttons, kButtonOk);
    // Notify leaves out the end notice that fatal levels receive.
    EXPECT_EQ(lastShown().text.find("Press OK"), std::string::npos);
}

TEST_F(ErrorManagerTest, LaterRowsWinAndRemovingOneRevealsTheEarlier) {
    errors_.AddMessage(30, "Nuevo", "otro texto", 5);
    errors_.SelectMessage(30);
    EXPECT_EQ(errors_.Status().errorBuffer.title, "Nuevo");
    // Removing the added row brings back the default row 30, and prevErrorId holds the last
    // selection, also 30.
    errors_.RemoveMessage(30);
    errors_.SelectMessage(30);
    EXPECT_EQ(errors_.Status().errorBuffer.title, "Clave Inválida");
    EXPECT_EQ(errors_.Status().prevErrorId, 30);
}

TEST_F(ErrorManagerTest, SilentShowsNothingAndTakesDefaults) {
    // In silent mode, Message returns the given default button. OnError returns Done for a
    // question (its default is Yes) and Reported for a notice, and nothing is shown in either
    // case.
    errors_.SetSilent(true);
    EXPECT_EQ(errors_.Message(11, kButtonYes | kButtonNo, kButtonNo), kButtonNo);
    EXPECT_EQ(errors_.OnError(11), Level::Done);  // a question takes its default, Yes
    EXPECT_EQ(errors_.OnError(25), Level::Reported);
    EXPECT_TRUE(boxes_->shown().empty());

    errors_.SetSilent(false);
    boxes_->answerNext(kButtonCancel);
    EXPECT_EQ(errors_.Message(38, kButtonYes | kButtonNo | kButtonCancel, kButtonYes),
              kButtonCancel);
    EXPECT_EQ(lastShown().text, "¿ Desea guardar los cambios?");
    EXPECT_EQ(lastShown().icon, MessageIcon::Warning);
    EXPECT_EQ(lastShown().defaultButton, kButtonYes);
}

TEST_F(ErrorManagerTest, HistoryKeepsTheLastEntriesUpToItsThreshold) {
    // Threshold 3: the five raised entries plus the OnError make six, and only the last three are
    // kept, oldest first: Proc3, Proc4, then 25.
    errors_.SetHistoryThreshold(3);
    errors_.SetCategory(25, "VISTA");
    for (int i = 0; i < 5; ++i) {
        errors_.RaiseWithText(27, "Proc" + std::to_string(i));
    }
    errors_.OnError(25);
    const auto history = errors_.History();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].text, "El Procedimiento Proc3 no fue definido.");
    EXPECT_EQ(history[1].text, "El Procedimiento Proc4 no fue definido.");
    // Entries without a set category get the default TVK; message 25 carries VISTA, which was set
    // above.
    EXPECT_EQ(history[0].category, "TVK");
    EXPECT_EQ(history[2].category, "VISTA");
    EXPECT_EQ(history[2].id, 25);
    // With a history, messages show with the history listed under them.
    EXPECT_NE(lastShown().text.find("TVK 27: El Procedimiento Proc4 no fue definido."),
              std::string::npos);

    // With reset-on-view, the history is empty after a message has been shown with it listed;
    // ShowHistory still opens its box with OK and Help.
    errors_.SetHistoryResetOnView(true);
    errors_.OnError(25);
    EXPECT_TRUE(errors_.History().empty());
    errors_.ShowHistory();
    EXPECT_EQ(lastShown().title, "Errors History");
    EXPECT_EQ(lastShown().buttons, kButtonOk | kButtonHelp);
}

TEST_F(ErrorManagerTest, CategoriesFallBackToTheDefault) {
    // Unset ids fall back to the default TVK. kAllCategories replaces that default but leaves
    // explicit settings such as 30's alone.
    EXPECT_EQ(errors_.GetCategory(30), "TVK");
    errors_.SetCategory(30, "CLAVES");
    EXPECT_EQ(errors_.GetCategory(30), "CLAVES");
    errors_.SetCategory(ErrorManager::kAllCategories, "ZEV");
    EXPECT_EQ(errors_.GetCategory(31), "ZEV");
    EXPECT_EQ(errors_.GetCategory(30), "CLAVES");
}

TEST_F(ErrorManagerTest, LogsShownMessagesWithTheLongDateAndTime) {
    // The clock is fixed so the log lines carry a known date and time; TearDown releases it.
    Clock::fix(*dayNumberOf(2026, 12, 12), *timeOf(9, 5, 7));
    errors_.SetLogErrors(true);
    errors_.NoteFile("Bancos");
    // Each message goes to TVKError.Log in the manager's folder, one line each, prefixed by the
    // long date and the time.
    errors_.Raise(2);
    errors_.OnError(25);
    EXPECT_EQ(folder_.read("TVKError.Log"),
              "12 de diciembre de 2026 09:05:07 --> No pudo obtener acceso de escritura en "
              "Tabla Bancos\n"
              "12 de diciembre de 2026 09:05:07 --> No se encontraron registros disponibles "
              "para procesar.\n");

    // A manager whose folder does not exist cannot write its log, yet OnError still returns its
    // usual result.
    ErrorManager nowhere(folder_.path() / "no-such-folder");
    nowhere.SetLogErrors(true);
    EXPECT_EQ(nowhere.OnError(25), Level::Reported);  // the log's failure is silent
}

TEST_F(ErrorManagerTest, PackedBlocksCutShortAddOnlyWholeRows) {
    // The header counts three rows, but the block holds one whole row and one cut short, so
    // AddMessages returns false and adds only the whole row.
    const std::vector<unsigned char> block = {3,  0,                          // three rows
                                              10, 0, 5, 1, 'T', 2, 'a', 'b',  // a whole row
                                              11, 0, 5, 1, 'U', 9, 'c'};      // cut short
    const std::size_t before = errors_.MessageCount();
    EXPECT_FALSE(errors_.AddMessages(block));
    EXPECT_EQ(errors_.MessageCount(), before + 1);
    errors_.SelectMessage(10);
    EXPECT_EQ(errors_.Status().errorBuffer.message, "ab");
}

TEST_F(ErrorManagerTest, ReleaseTwiceIsHarmless) {
    // A second Release leaves the count at zero without failing.
    errors_.Release();
    errors_.Release();
    EXPECT_EQ(errors_.MessageCount(), 0u);
}

}  // namespace
}  // namespace zev
