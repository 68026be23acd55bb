// The financial statement form as a person uses it, run by name as the company form runs it:
// its fields marked for the company's kinds of supplier and checked for works suppliers, the
// amounts shown with negatives in parentheses, the attachments named by the RUT and the balance
// day, a statement without a date refusing to attach, a row of its error list leading to its
// field, each request's title, and a statement looked at.

#include "registry/financial_statement_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "dictionary/globals.h"
#include "registry/tests/child_form_fixture.h"

namespace zev {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kErrorList = "ErrorInfFinanciera";

const Texts kMarked = {"?INF:FECHABALANCE",        "?INF:ACTIVO",     "?INF:PATRIMONIO",
                       "?INF:INGOPERAT",           "?INF:RESULTADO",  "?INF:TIPOINFORME",
                       "?INF:CONTADORFIRMANTE",    "?INF:FORMULARIO", "?INF:ANEXOBALANCE",
                       "?INF:ANEXOINFORMECONTADOR"};

// A date as the form's date entry takes it: dd/mm/yyyy.
std::string typed(DayNumber day) {
    const CivilDate date = *civilDateOf(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

class FinancialStatementFormTest : public testing::ChildFormTest {
protected:
    static InformacionFinancieraRecord& statement() {
        return tables().record<InformacionFinancieraRecord>("InformacionFinanciera");
    }

    // A new statement of the company, as the company form's list primes it.
    static void primeNew() {
        clearRecord(tables().buffer("InformacionFinanciera"));
        statement().RUT = testing::kRut;
    }

    // The company's statement of `balanceDate`, read as the list reads the row it runs the form
    // for; on the calling thread.
    static void primeStored(DayNumber balanceDate) {
        FileManager& file = tables().file("InformacionFinanciera");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        statement().RUT = testing::kRut;
        statement().FECHABALANCE = balanceDate;
        EXPECT_EQ(file.Fetch(*file.Definition().keyIndex("INF:CLAVERUTFECHA")), Level::Done);
        file.Close();
    }

    // Writes a statement of the company dated `balanceDate` with only its activo.
    static void writeStatement(DayNumber balanceDate) {
        testing::RegistryTest::addStatement(testing::kRut, balanceDate);
    }

    // The company's statement of `balanceDate` as the table holds it, or nothing.
    static std::optional<InformacionFinancieraRecord> stored(DayNumber balanceDate) {
        FileManager& file = tables().file("InformacionFinanciera");
        EXPECT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        statement().RUT = testing::kRut;
        statement().FECHABALANCE = balanceDate;
        std::optional<InformacionFinancieraRecord> found;
        if (file.Fetch(*file.Definition().keyIndex("INF:CLAVERUTFECHA")) == Level::Done) {
            found = statement();
        }
        file.Close();
        return found;
    }

    static std::size_t statementCount() {
        FileManager& file = tables().file("InformacionFinanciera");
        EXPECT_EQ(file.Open(true), Level::Done);
        std::size_t count = 0;
        EXPECT_EQ(file.Driver().setToStart(0), 0);
        while (file.NextQuiet() == Level::Done) {
            ++count;
        }
        file.Close();
        return count;
    }

    HeadlessWindow openNew(unsigned kinds) {
        return openForm(kFinancialStatementForm, Request::Insert, kinds, [] { primeNew(); });
    }
    HeadlessWindow openStored(Request request, unsigned kinds, DayNumber balanceDate) {
        return openForm(kFinancialStatementForm, request, kinds,
                        [balanceDate] { primeStored(balanceDate); });
    }
};

// The checks run for works suppliers only; the fields are marked for works, services and
// equipment suppliers; the statement is saved in every case, and AuxErrores holds only what this
// statement lacks.
TEST_F(FinancialStatementFormTest, MarksItsFieldsForSuppliersAndChecksThemForWorksSuppliers) {
    using testing::kBim, testing::kDirector, testing::kEquipamiento, testing::kObra,
        testing::kResponsable, testing::kServicio;
    const struct {
        const char* name;
        unsigned kinds;
        bool marked;
        bool checked;
    } cases[] = {
        {"no kind ticked", 0, false, false},
        {"Proveedor de Obra", kObra, true, true},
        {"Proveedor de Servicio", kServicio, true, false},
        {"Equipamiento", kEquipamiento, true, false},
        {"Director de Obra", kDirector, false, false},
        {"Responsable Técnico", kResponsable, false, false},
        {"BIM", kBim, false, false},
        {"Proveedor de Servicio and Proveedor de Obra", kServicio | kObra, true, true},
    };
    int year = 2010;
    for (const auto& c : cases) {
        leaveEarlierErrors();
        const DayNumber balanceDate = testing::day(++year, 12, 31);
        auto form = openNew(c.kinds);
        form.set("?INF:FECHABALANCE", typed(balanceDate));
        form.set("?INF:RESULTADO", "0");  // exactly zero: missing
        form.focus("?Cancelar");          // no marked field shows the focus highlight
        for (const std::string& field : kMarked) {
            EXPECT_EQ(form.state(field).background, c.marked ? testing::kGrey : testing::kWhite)
                << c.name << ": " << field;
        }
        EXPECT_EQ(form.state("?INF:OBSERVACIONES").background, std::nullopt) << c.name;
        form.press("?Aceptar");
        const Texts missing = {
            "Falta Activo",          "Falta Patrimonio",      "Falta Ing. Operat",
            "Falta Resultado",       "Falta Tipo de Informe", "Falta Contador Firmante",
            "Falta Formulario 6351", "Falta Anexo Balance",   "Falta Informe Contador"};
        if (c.checked) {
            auto list = desktop->window(kErrorList);
            EXPECT_EQ(list.listColumn("?Browse:1", 1), missing) << c.name;
            list.press("?Close");
        }
        EXPECT_FALSE(desktop->isOpen(kErrorList)) << c.name;
        EXPECT_EQ(response(), Response::Completed) << c.name;
        EXPECT_TRUE(stored(balanceDate)) << c.name << ": saved whatever it lacks";
        EXPECT_EQ(storedErrors().size(), c.checked ? missing.size() : 0u) << c.name;
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// A person types a whole statement: the amounts show through their picture (negatives in
// parentheses), the report kind is chosen, the three documents attached; OK finds nothing
// missing, opens no list, and the statement is stored as it was shown.
TEST_F(FinancialStatementFormTest, AStatementTypedInFullIsStoredAsShown) {
    leaveEarlierErrors();
    const DayNumber balanceDate = testing::day(2024, 6, 30);
    auto form = openNew(testing::kObra);
    EXPECT_EQ(form.title(), "Agregar");
    EXPECT_EQ(form.focused(), "?INF:FECHABALANCE");
    form.set("?INF:FECHABALANCE", "30/06/2024");
    form.set("?INF:ACTIVO", "4550000");
    form.set("?INF:PATRIMONIO", "1234567.5");
    form.set("?INF:INGOPERAT", "(250)");
    form.set("?INF:RESULTADO", "-1234.5");
    EXPECT_EQ(form.shown("?INF:ACTIVO"), "       4,550,000.00 ");
    EXPECT_EQ(form.shown("?INF:PATRIMONIO"), "       1,234,567.50 ");
    EXPECT_EQ(form.shown("?INF:INGOPERAT"), "            (250.00)");
    EXPECT_EQ(form.shown("?INF:RESULTADO"), "          (1,234.50)");
    form.set("?INF:TIPOINFORME", "Revision Limitada");
    form.set("?INF:CONTADORFIRMANTE", "Cra. Marta Silva");
    desktop->answerNextFile(document("formulario.pdf"));
    form.press("?BotonFormulario");
    desktop->answerNextFile(document("balance.xlsx"));
    form.press("?BotonBalance");
    desktop->answerNextFile(document("informe.docx"));
    form.press("?BotonInformeContador");
    form.set("?INF:OBSERVACIONES", "Ejercicio con pérdida por la obra de Salto.");
    form.press("?Aceptar");
    EXPECT_FALSE(desktop->isOpen(kErrorList));
    EXPECT_EQ(response(), Response::Completed);

    const auto saved = stored(balanceDate);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ACTIVO, 4550000.0);
    EXPECT_EQ(saved->PATRIMONIO, 1234567.5);
    EXPECT_EQ(saved->INGOPERAT, -250.0);
    EXPECT_EQ(saved->RESULTADO, -1234.5);
    EXPECT_EQ(saved->TIPOINFORME.str(), "Revision Limitada");
    EXPECT_EQ(saved->CONTADORFIRMANTE.str(), "Cra. Marta Silva");
    const std::string day = std::to_string(balanceDate);
    EXPECT_EQ(saved->FORMULARIO.str(), "C:\\ZEV\\Adjuntos\\211234560018-ifform-" + day + ".pdf");
    EXPECT_EQ(saved->ANEXOBALANCE.str(),
              "C:\\ZEV\\Adjuntos\\211234560018-ifanbal-" + day + ".xlsx");
    EXPECT_EQ(saved->ANEXOINFORMECONTADOR.str(),
              "C:\\ZEV\\Adjuntos\\211234560018-ifInCon-" + day + ".docx");
    EXPECT_EQ(saved->VALIDADO, 0) << "the form stores no outcome";
    EXPECT_TRUE(storedErrors().empty()) << "the earlier validation's rows are gone";
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Each file button offers its own dialog and names the copy by the RUT, its tag and the balance
// date's day number in five digits at least.
TEST_F(FinancialStatementFormTest, EachAttachmentIsNamedByTheRutItsTagAndTheBalanceDay) {
    using Filters = std::vector<std::pair<std::string, std::string>>;
    const Filters formFilters = {{"Imagenes", "*.jpg"},
                                 {"Excel", "*.xls;*.xlsx"},
                                 {"Adjuntos", "*.pdf"},
                                 {"Word", "*.doc;*.docx"}};
    const Filters annexFilters = {{"Imagenes", "*.jpg"},
                                  {"Adjuntos", "*.pdf"},
                                  {"Excel", "*.xls;*.xlsx"},
                                  {"Word", "*.doc;*.docx"}};
    using Statement = InformacionFinancieraRecord;
    const struct {
        const char* button;
        const char* field;
        std::string (*kept)(const Statement&);
        DayNumber balanceDate;
        const char* chosen;
        const char* title;
        const Filters& filters;
        const char* name;
    } cases[] = {
        {"?BotonBalance", "?INF:ANEXOBALANCE",
         [](const Statement& s) { return s.ANEXOBALANCE.str(); }, 79000, "balance.xlsx", "Balance",
         annexFilters, "211234560018-ifanbal-79000.xlsx"},
        {"?BotonFormulario", "?INF:FORMULARIO",
         [](const Statement& s) { return s.FORMULARIO.str(); }, 9500, "form.6351.PDF",
         "Formulario 6351", formFilters, "211234560018-ifform-09500.PDF"},
        {"?BotonInformeContador", "?INF:ANEXOINFORMECONTADOR",
         [](const Statement& s) { return s.ANEXOINFORMECONTADOR.str(); }, 81234, "informe",
         "Informe Contador", annexFilters, "211234560018-ifInCon-81234.informe"},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string("C:\\ZEV\\Adjuntos\\") + c.name;
        auto form = openNew(testing::kServicio);
        form.set("?INF:FECHABALANCE", typed(c.balanceDate));
        desktop->answerNextFile(document(c.chosen, c.name));
        form.press(c.button);
        EXPECT_EQ(form.shown(c.field), expected) << c.button;
        EXPECT_EQ(folder.read("adjuntos/" + std::string(c.name)), c.name) << c.button;
        const FileDialogRequest dialog = desktop->fileDialogs().back();
        EXPECT_EQ(dialog.title, c.title) << c.button;
        Filters offered;
        for (const FileFilter& filter : dialog.filters) {
            offered.emplace_back(filter.description, filter.pattern);
        }
        EXPECT_EQ(offered, c.filters) << c.button;
        form.press("?Aceptar");
        EXPECT_EQ(response(), Response::Completed) << c.button;
        const auto saved = stored(c.balanceDate);
        ASSERT_TRUE(saved) << c.button;
        EXPECT_EQ(c.kept(*saved), expected) << c.button;
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Without its balance date a statement has no name for its copies yet: every undated statement
// of the company would share one. The button says so and takes the person to the date.
TEST_F(FinancialStatementFormTest, AnUndatedStatementAsksForTheDateBeforeAttaching) {
    for (const char* button : {"?BotonFormulario", "?BotonBalance", "?BotonInformeContador"}) {
        auto form = openNew(testing::kObra);
        form.set("?INF:CONTADORFIRMANTE", "Cra. Marta Silva");
        desktop->answerNext(kButtonOk);
        form.press(button);
        ASSERT_FALSE(desktop->shownMessages().empty()) << button;
        EXPECT_EQ(desktop->shownMessages().back().text,
                  "Escriba la Fecha Balance antes de adjuntar: la copia se guarda con la fecha "
                  "del balance en su nombre.")
            << button;
        EXPECT_EQ(form.focused(), "?INF:FECHABALANCE") << button;
        EXPECT_TRUE(desktop->fileDialogs().empty()) << button;
        for (const char* field :
             {"?INF:FORMULARIO", "?INF:ANEXOBALANCE", "?INF:ANEXOINFORMECONTADOR"}) {
            EXPECT_EQ(form.shown(field), "") << button;
        }
        EXPECT_FALSE(std::filesystem::exists(attachments())) << button;
        desktop->answerNext(kButtonYes);  // the changes are given up
        form.press("?Cancelar");
        EXPECT_EQ(response(), Response::Cancelled) << button;
    }
    EXPECT_EQ(statementCount(), 0u);
}

// A row chosen in the error list takes the person to its field; nothing is saved until OK
// completes.
TEST_F(FinancialStatementFormTest, ARowChosenInTheErrorListLeadsToItsField) {
    const DayNumber balanceDate = testing::day(2023, 12, 31);
    auto form = openNew(testing::kObra);
    form.set("?INF:FECHABALANCE", typed(balanceDate));
    form.set("?INF:ACTIVO", "100");
    form.set("?INF:PATRIMONIO", "50");
    form.set("?INF:INGOPERAT", "80");
    form.set("?INF:RESULTADO", "-5");
    for (const auto& [row, field] : {std::pair{1, "?INF:TIPOINFORME"},
                                     {2, "?INF:CONTADORFIRMANTE"},
                                     {4, "?INF:ANEXOBALANCE"}}) {
        form.press("?Aceptar");
        auto list = desktop->window(kErrorList);
        list.choose("?Browse:1", row);
        list.press("?Browse:1");
        ASSERT_TRUE(form.isOpen()) << field;
        EXPECT_EQ(form.focused(), field);
        EXPECT_FALSE(stored(balanceDate)) << field;
    }
    form.press("?Aceptar");
    desktop->window(kErrorList).press("?Close");
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_TRUE(stored(balanceDate));
}

// The title tells what the form does; a delete asks, removes the statement and never shows the
// form.
TEST_F(FinancialStatementFormTest, EachRequestHasItsTitleAndADeleteNeverShowsTheForm) {
    const DayNumber balanceDate = testing::day(2022, 12, 31);
    writeStatement(balanceDate);
    for (const auto& [request, title] : {std::pair{Request::Insert, "Agregar"},
                                         {Request::Change, "Cambiar"},
                                         {Request::View, "Ver"}}) {
        auto form = request == Request::Insert ? openNew(testing::kObra)
                                               : openStored(request, testing::kObra, balanceDate);
        EXPECT_EQ(form.title(), title);
        form.press("?Cancelar");
        EXPECT_EQ(response(), Response::Cancelled) << title;
    }
    desktop->answerNext(kButtonYes);
    startForm(kFinancialStatementForm, Request::Delete, testing::kObra,
              [balanceDate] { primeStored(balanceDate); });
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_FALSE(desktop->isOpen(kFinancialStatementForm));
    EXPECT_FALSE(stored(balanceDate));
    EXPECT_EQ(desktop->shownMessages().size(), 1u) << "the delete's question only";
}

// A statement looked at: nothing can be typed or chosen, no file button nor the help acts, and
// OK validates it, shows what it lacks and closes without writing.
TEST_F(FinancialStatementFormTest, AStatementLookedAtIsReadOnlyAndOkWritesNothing) {
    leaveEarlierErrors();
    const DayNumber balanceDate = testing::day(2021, 12, 31);
    writeStatement(balanceDate);
    auto form = openStored(Request::View, testing::kObra, balanceDate);
    EXPECT_EQ(form.shown("?INF:ACTIVO"), "           1,000.00 ");
    for (const char* entry : {"?INF:FECHABALANCE", "?INF:ACTIVO", "?INF:CONTADORFIRMANTE",
                              "?INF:FORMULARIO", "?INF:OBSERVACIONES"}) {
        EXPECT_TRUE(form.state(entry).readOnly) << entry;
        EXPECT_THROW(form.set(entry, "1"), std::logic_error) << entry;
    }
    EXPECT_TRUE(form.state("?INF:TIPOINFORME").disabled);
    for (const char* button :
         {"?BotonFormulario", "?BotonBalance", "?BotonInformeContador", "?Ayuda"}) {
        EXPECT_TRUE(form.state(button).disabled) << button;
    }
    form.press("?Aceptar");
    auto list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1", 1).size(), 8u);
    list.press("?Close");
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(storedErrors().size(), 8u) << "the validation ran";
    const auto saved = stored(balanceDate);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ACTIVO, 1000.0);
    EXPECT_EQ(saved->TIPOINFORME.str(), "");
}

// The help button shows the statement's own help topic.
TEST_F(FinancialStatementFormTest, TheHelpButtonShowsTheStatementsTopic) {
    auto form = openNew(0);
    form.press("?Ayuda");
    EXPECT_TRUE(desktop->isOpen("MostrarAyuda"));
    {
        const std::lock_guard lock(GlobalValues::lock());
        EXPECT_EQ(GlobalValues::values().CLAVEAYUDA.str(), "Contable");
    }
    desktop->window("MostrarAyuda").close();
    form.press("?Cancelar");
    EXPECT_EQ(response(), Response::Cancelled);
}

}  // namespace
}  // namespace zev
