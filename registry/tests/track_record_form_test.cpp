// The track-record form as a person uses it from the company form: a new work's number, a saved
// work refused for change and deleted after its question, the options that show the extensions
// tab, the technician's position and the main contractor, the mandatory fields of each supplier
// type, OK's extension amount, checks and error list, a work only looked at, and the help.

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/browse_manager.h"
#include "registry/tests/track_record_fixture.h"
#include "registry/validation_run.h"
#include "runtime/ui/event.h"

namespace zev {
namespace {

using testing::fillWork;
using testing::kObraOnly;
using testing::kRut;
using Numbers = std::vector<std::string>;
using Work = AntecedentesTecnicosRecord;

constexpr Rgb kGrey{199, 199, 199};
constexpr Rgb kWhite{255, 255, 255};
constexpr std::string_view kOtherRut = "217654320011";
constexpr const char* kErrorList = "ErroresAntTecnicos";

// What a control shows, without the blanks a number is right-aligned with.
std::string shownValue(const HeadlessWindow& window, std::string_view control) {
    const std::string shown = window.shown(control);
    return shown.substr(std::min(shown.find_first_not_of(' '), shown.size()));
}

class TrackRecordFormTest : public testing::TrackRecordFormTest {
protected:
    // Types the few data of a work the checks of a Proveedor de Obra ask for, but `leftOut`.
    static void fillIn(HeadlessWindow& form, const std::string& leftOut = {}) {
        const std::pair<const char*, const char*> typed[] = {
            {"?ANT:OBRANUEVA", "1"},
            {"?ANT:DENOMINACION", "Liceo de Solymar"},
            {"?ANT:CONTRATANTE", "ANEP"},
            {"?ANT:PROPIETARIO", "ANEP"},
            {"?ANT:VALORCONTRATO", "2500000"},
            {"?ANT:MONTOIMPONIBLE", "600000"},
            {"?ANT:AREAINVOLUCRADA", "1200"},
            {"?ANT:PLAZOCONTRACTUAL", "300"},
            {"?ANT:FECHACONTRATO", "01/04/2023"},
            {"?ANT:ESTADO", "En ejecucion"},
            {"?ANT:AMPLIACION", "NO"},
            {"?ANT:ROL", "Contratista Principal"},
            {"?ANT:CARACTECNICAS", "Hormigon Visto"},
        };
        for (const auto& [control, text] : typed) {
            if (leftOut != control) {
                form.set(control, text);
            }
        }
    }

    // Presses "Generar" and chooses on the complexity window, then presses its `button`.
    void generate(HeadlessWindow& form, const char* program, bool heating, bool electrical,
                  bool acoustic, const char* button = "?Aceptar") {
        form.press("?Generar");
        auto window = desktop->window("Complejidades");
        if (program[0] != '\0') {
            window.set("?L:PROGRAMA", program);
        }
        window.set("?L:CALEFACCION", heating ? "1" : "0");
        window.set("?L:ELECTRICA", electrical ? "1" : "0");
        window.set("?L:ACUSTICA", acoustic ? "1" : "0");
        window.press(button);
    }
};

// The first work of a company takes 2; later ones one more than the company's highest, whatever
// order the numbers' text sorts in and whatever other companies have; a deleted work's number is
// taken again only when it was the highest.
TEST_F(TrackRecordFormTest, ANewWorkTakesOneMoreThanTheHighestNumberOfItsCompany) {
    const struct {
        const char* name;
        Numbers before;  // the company's works
        const char* next;
    } cases[] = {
        {"the first work", {}, "2"},
        {"after a work numbered 1", {"1"}, "2"},
        {"after works 2, 10 and 9", {"2", "10", "9"}, "11"},
        {"after a number that is no number", {"s/n"}, "2"},
    };
    addWork(kOtherRut, "40");  // another company's works never count
    addWork(std::string(kRut) + "9", "30");
    for (const auto& c : cases) {
        for (const std::string& number : c.before) {
            addWork(kRut, number);
        }
        auto form = open(Request::Insert, kObraOnly);
        EXPECT_EQ(form.title(), "Agregar") << c.name;
        EXPECT_EQ(shownValue(form, "?ANT:NUMEROOBRA"), c.next) << c.name;
        EXPECT_TRUE(form.state("?ANT:NUMEROOBRA").readOnly) << c.name;
        form.press("?Cancelar");
        EXPECT_FALSE(form.isOpen()) << c.name;
        for (const std::string& number : c.before) {
            desktop->answerNext(kButtonYes);
            run(Request::Delete, kObraOnly, number);
        }
        EXPECT_EQ(storedNumbers(), Numbers{}) << c.name;
    }

    auto first = open(Request::Insert, kObraOnly);  // saved under the number it shows
    fillIn(first);
    generate(first, "VIVIENDA", true, false, true);
    first.press("?Aceptar");
    EXPECT_FALSE(first.isOpen());
    EXPECT_FALSE(desktop->isOpen(kErrorList));
    EXPECT_EQ(storedNumbers(), Numbers{"2"});
    addWork(kRut, "3");
    addWork(kRut, "4");
    desktop->answerNext(kButtonYes);
    run(Request::Delete, kObraOnly, "3");
    EXPECT_EQ(shownValue(open(Request::Insert, kObraOnly), "?ANT:NUMEROOBRA"), "5");
    desktop->window(testing::kTrackRecordForm).press("?Cancelar");
    desktop->answerNext(kButtonYes);
    run(Request::Delete, kObraOnly, "4");
    EXPECT_EQ(shownValue(open(Request::Insert, kObraOnly), "?ANT:NUMEROOBRA"), "3");
    desktop->window(testing::kTrackRecordForm).press("?Cancelar");
    EXPECT_EQ(storedNumbers(), Numbers{"2"});
    EXPECT_EQ(desktop->shownMessages().size(), 7u);  // the deletes' questions only
}

// A work another form saved meanwhile under the number this one shows: OK saves this one under
// the next number instead of refusing it as a duplicate.
TEST_F(TrackRecordFormTest, ANumberTakenWhileTheFormWasOpenGivesTheNewWorkTheNext) {
    addWork(kRut, "2");
    auto form = open(Request::Insert, {});
    EXPECT_EQ(shownValue(form, "?ANT:NUMEROOBRA"), "3");
    addWork(kRut, "3", [](Work& work) { work.DENOMINACION = "Puente sobre el Arroyo Pando"; });
    form.set("?ANT:DENOMINACION", "Liceo de Solymar");
    form.press("?Aceptar");
    EXPECT_FALSE(form.isOpen());
    const auto works = storedWorks();
    ASSERT_EQ(works.size(), 3u);
    EXPECT_EQ(works[2].NUMEROOBRA.str(), "4");
    EXPECT_EQ(works[2].DENOMINACION.str(), "Liceo de Solymar");
    EXPECT_EQ(works[1].DENOMINACION.str(), "Puente sobre el Arroyo Pando");
    EXPECT_EQ(responses(), std::vector<Response>{Response::Completed});
    EXPECT_EQ(numbersInTheCallersBuffer(), Numbers{"4"});
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// A saved work is never changed here: the form says why and closes before it shows; a delete
// asks first and keeps the work when the answer is no.
TEST_F(TrackRecordFormTest, ASavedWorkIsRefusedForChangeAndDeletedAfterItsQuestion) {
    addWork(kRut, "2");
    desktop->answerNext(kButtonOk);
    run(Request::Change, kObraOnly, "2");
    EXPECT_FALSE(desktop->isOpen(testing::kTrackRecordForm));
    EXPECT_EQ(shownTexts(), Numbers{"No se aceptan modificaciones en los antecedentes técnicos, "
                                    "consulte personalmente en ZEV para validar los datos"});
    desktop->answerNext(kButtonNo);
    run(Request::Delete, kObraOnly, "2");
    EXPECT_FALSE(desktop->isOpen(testing::kTrackRecordForm));
    EXPECT_EQ(storedNumbers(), Numbers{"2"});
    desktop->answerNext(kButtonYes);
    run(Request::Delete, kObraOnly, "2");
    EXPECT_EQ(storedNumbers(), Numbers{});
    EXPECT_EQ(desktop->shownMessages().size(), 3u);
    EXPECT_EQ(responses(), (std::vector<Response>{Response::Cancelled, Response::Cancelled,
                                                  Response::Completed}));
}

// Each option shows what belongs to it, from the opening on: the extensions' tab while there
// were extensions, the main contractor for a subcontract, the position for a technician.
TEST_F(TrackRecordFormTest, TheOptionsShowTheExtensionsTheMainContractorAndThePosition) {
    const auto shows = [](const HeadlessWindow& form) {
        std::vector<bool> shown;
        for (const char* control : {"?TabAmpliacion", "?ANT:CONTRATISTAPRINCIPAL",
                                    "?PromptContratistaPrincipal", "?ANT:TECNICO"}) {
            shown.push_back(!form.state(control).hidden);
        }
        return shown;
    };
    using Shown = std::vector<bool>;
    auto form = open(Request::Insert, kObraOnly);  // nothing chosen yet: none of them
    EXPECT_EQ(shows(form), (Shown{false, false, false, false}));
    const struct {
        const char* option;
        const char* value;
        Shown shown;  // the tab, the contractor and its prompt, the position
    } steps[] = {
        {"?ANT:AMPLIACION", "SI", {true, false, false, false}},
        {"?ANT:ROL", "Sub Contrato", {true, true, true, false}},
        {"?ANT:ROL", "Tecnico", {true, false, false, true}},
        {"?ANT:AMPLIACION", "NO", {false, false, false, true}},
        {"?ANT:ROL", "Contratista Principal", {false, false, false, false}},
        {"?ANT:AMPLIACION", "SI", {true, false, false, false}},
    };
    for (const auto& step : steps) {
        form.set(step.option, step.value);
        EXPECT_EQ(shows(form), step.shown) << step.option << " " << step.value;
    }
    form.chooseTab("?TabAmpliacion");
    form.set("?ANT:PLAZOADICIONALA1", "60");
    EXPECT_EQ(shownValue(form, "?ANT:PLAZOADICIONALA1"), "60");
    desktop->answerNext(kButtonYes);  // the changes are given up
    form.press("?Cancelar");

    addWork(kRut, "2", [](Work& work) {
        work.AMPLIACION = "SI";
        work.MONTOAMPLIACION = 300000.0;
        work.ROL = "Tecnico";
        work.TECNICO = "Asesor Tecnico";
    });
    auto viewed = open(Request::View, kObraOnly, "2");
    EXPECT_EQ(shows(viewed), (Shown{true, false, false, true}));
    EXPECT_EQ(viewed.shown("?ANT:TECNICO"), "Asesor Tecnico");
    viewed.press("?Cancelar");
    EXPECT_FALSE(viewed.isOpen());
}

// The company's supplier types mark their mandatory fields grey when the form opens, every other
// field white; the reception date is mandatory while the work is finished or closed.
TEST_F(TrackRecordFormTest, TheSupplierTypesMarkTheirMandatoryFields) {
    const std::vector<std::string> anyType = {"?ANT:DENOMINACION",     "?ANT:CONTRATANTE",
                                              "?ANT:PLAZOCONTRACTUAL", "?ANT:FECHACONTRATO",
                                              "?ANT:VALORCONTRATO",    "?ANT:ESTADO"};
    const std::vector<std::string> works = {
        "?ANT:PROPIETARIO",          "?ANT:MONTOIMPONIBLE", "?ANT:AREAINVOLUCRADA",
        "?ANT:CARACTECNICAS",        "?ANT:COMPLEJIDAD",    "?ANT:ROL",
        "?ANT:CONTRATISTAPRINCIPAL", "?ANT:TECNICO",        "?ANT:AMPLIACION"};
    const std::vector<std::string> never = {"?ANT:NUMEROOBRA", "?ANT:MONTOAMPLIACION",
                                            "?ANT:PLAZOADICIONALA1"};
    const struct {
        const char* name;
        SupplierTypeFlags types;
        bool anyTypeGrey;
        bool worksGrey;
    } cases[] = {
        {"no type", {}, false, false},
        {"BIM", {.bim = true}, false, false},
        {"Proveedor de Obra", {.obra = true}, true, true},
        {"Proveedor de Servicio", {.servicio = true}, true, false},
        {"Equipamiento", {.equipamiento = true}, true, false},
        {"Director de Obra", {.director = true}, true, true},
        {"Responsable Técnico", {.responsable = true}, true, true},
        {"Equipamiento and BIM", {.equipamiento = true, .bim = true}, true, false},
    };
    for (const auto& c : cases) {
        auto form = open(Request::Insert, c.types);
        for (const auto& field : anyType) {
            EXPECT_EQ(form.state(field).background, c.anyTypeGrey ? kGrey : kWhite)
                << c.name << " " << field;
        }
        for (const auto& field : works) {
            EXPECT_EQ(form.state(field).background, c.worksGrey ? kGrey : kWhite)
                << c.name << " " << field;
        }
        for (const auto& field : never) {
            EXPECT_EQ(form.state(field).background, std::nullopt) << c.name << " " << field;
        }
        EXPECT_EQ(form.state("?ANT:FECHARECEPCION").background, kWhite) << c.name;
        form.set("?ANT:ESTADO", "Finalizada");
        form.focus("?ANT:OBRANUEVA");  // the reception date, next, had the focus's colour
        EXPECT_EQ(form.state("?ANT:FECHARECEPCION").background, c.anyTypeGrey ? kGrey : kWhite)
            << c.name;
        form.set("?ANT:ESTADO", "Detenida");
        form.focus("?ANT:OBRANUEVA");
        EXPECT_EQ(form.state("?ANT:FECHARECEPCION").background, kWhite) << c.name;
        desktop->answerNext(kButtonYes);  // the changes are given up
        form.press("?Cancelar");
        EXPECT_FALSE(form.isOpen()) << c.name;
    }
    EXPECT_EQ(open(Request::Insert, kObraOnly).state("?MuestraObligatorio").background, kGrey);
    addWork(kRut, "2", [](Work& work) { work.ESTADO = "Cerrada"; });
    auto viewed = open(Request::View, {.servicio = true}, "2");
    EXPECT_EQ(viewed.state("?ANT:FECHARECEPCION").background, kGrey);
    EXPECT_EQ(viewed.state("?ANT:PROPIETARIO").background, kWhite);
}

// "Generar" writes the program's letter and a digit for each requirement ticked; OK without a
// program says so and keeps the window open.
TEST_F(TrackRecordFormTest, GenerarGivesTheCodeOfTheProgramAndTheRequirementsTicked) {
    auto form = open(Request::Insert, kObraOnly);
    form.press("?Generar");
    auto window = desktop->window("Complejidades");
    EXPECT_TRUE(form.isInert());
    window.set("?L:ACUSTICA", "1");
    desktop->answerNext(kButtonOk);
    window.press("?Aceptar");
    EXPECT_EQ(shownTexts(), Numbers{"Debe seleccionar un programa"});
    EXPECT_TRUE(window.isOpen());
    window.set("?L:PROGRAMA", "HOTEL");
    window.press("?Aceptar");
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(form.shown("?ANT:COMPLEJIDAD"), "A001");

    const struct {
        const char* program;
        bool heating;
        bool electrical;
        bool acoustic;
        const char* code;
    } cases[] = {
        {"VIVIENDA", true, false, true, "A101"},
        {"LABORATORIOS", false, true, false, "B010"},
        {"INDUSTRIA/GRANDESSUPERFICIES", false, false, false, "D000"},
        {"CENTRODEENSEÑANZA", true, true, true, "A111"},
        {"CENTRODESALUD", true, true, false, "B110"},
        {"CENTRODEESPECTACULOS", false, true, true, "C011"},
        {"CLUBDEPORTIVO", true, false, false, "A100"},
        {"INFRAESTRUCTURAS", false, false, true, "D001"},
    };
    for (const auto& c : cases) {
        generate(form, c.program, c.heating, c.electrical, c.acoustic);
        EXPECT_FALSE(desktop->isOpen("Complejidades")) << c.program;
        EXPECT_EQ(form.shown("?ANT:COMPLEJIDAD"), c.code) << c.program;
    }
    EXPECT_TRUE(form.state("?ANT:COMPLEJIDAD").readOnly);
    fillIn(form);
    form.press("?Aceptar");
    ASSERT_EQ(storedWorks().size(), 1u);
    EXPECT_EQ(storedWorks()[0].COMPLEJIDAD.str(), "D001");
    EXPECT_EQ(desktop->shownMessages().size(), 1u);
}

// Cancelled, the complexity window leaves the work's code as it was: neither the code it gave
// the work the company form added before on the same thread, nor one another thread's window
// produced meanwhile.
TEST_F(TrackRecordFormTest, CancellingTheComplexityWindowLeavesTheWorksCode) {
    ASSERT_TRUE(
        startProcedure("OtraFicha", 50000, [this] { callProcedure(errors, "Complejidades"); }));
    desktop->settle();
    auto other = desktop->window("Complejidades");
    other.set("?L:PROGRAMA", "INFRAESTRUCTURAS");
    other.set("?L:CALEFACCION", "1");
    other.press("?Aceptar");  // another company's work takes D100 on its own thread

    // The company form adds two works, one after the other.
    run(Request::Insert, kObraOnly, {}, std::string(kRut), 2);
    auto first = desktop->window(testing::kTrackRecordForm);
    generate(first, "VIVIENDA", true, true, true, "?Cancelar");
    EXPECT_EQ(first.shown("?ANT:COMPLEJIDAD"), "");
    generate(first, "CENTRODESALUD", false, false, true);
    EXPECT_EQ(first.shown("?ANT:COMPLEJIDAD"), "B001");
    fillIn(first);
    first.press("?Aceptar");
    EXPECT_FALSE(first.isOpen());

    auto second = desktop->window(testing::kTrackRecordForm);
    EXPECT_EQ(shownValue(second, "?ANT:NUMEROOBRA"), "3");
    generate(second, "HOTEL", false, false, false, "?Cancelar");
    EXPECT_EQ(second.shown("?ANT:COMPLEJIDAD"), "");
    generate(second, "CLUBDEPORTIVO", true, true, false);
    EXPECT_EQ(second.shown("?ANT:COMPLEJIDAD"), "A110");
    second.press("?Generar");
    auto window = desktop->window("Complejidades");
    window.set("?L:PROGRAMA", "HOTEL");
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(second.shown("?ANT:COMPLEJIDAD"), "A110");
    desktop->answerNext(kButtonYes);  // the changes are given up
    second.press("?Cancelar");
    const auto works = storedWorks();
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].COMPLEJIDAD.str(), "B001");
    EXPECT_EQ(responses(), (std::vector<Response>{Response::Completed, Response::Cancelled}));
    EXPECT_EQ(desktop->shownMessages().size(), 1u);
}

// With extensions, OK asks for their amount before anything is checked or saved; without them,
// any amount typed is dropped.
TEST_F(TrackRecordFormTest, OkAsksForTheExtensionsAmountBeforeCheckingOrSaving) {
    {
        ValidationRun earlier(errors);  // another form's rows, which the message leaves alone
        ASSERT_EQ(earlier.Store({{30, "BROU", "Falta Cuenta Bancaria BROU"}}), Level::Done);
    }
    auto form = open(Request::Insert, kObraOnly);
    fillIn(form, "?ANT:DENOMINACION");
    form.set("?ANT:AMPLIACION", "SI");
    desktop->answerNext(kButtonOk);
    form.press("?Aceptar");
    EXPECT_EQ(shownTexts(), Numbers{"No especifico monto de ampliacion"});
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(form.focused(), "?ANT:MONTOAMPLIACION");
    EXPECT_FALSE(desktop->isOpen(kErrorList));
    EXPECT_EQ(storedErrors(),
              (std::vector<ValidationError>{{30, "BROU", "Falta Cuenta Bancaria BROU"}}));
    EXPECT_TRUE(storedWorks().empty());

    form.set("?ANT:MONTOAMPLIACION", "350000");
    form.press("?Aceptar");
    auto list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1", 1),
              (Numbers{"Falta Denominacion", "Falta Complejidad"}));
    list.press("?Close");
    EXPECT_FALSE(form.isOpen());
    ASSERT_EQ(storedWorks().size(), 1u);
    EXPECT_EQ(static_cast<double>(storedWorks()[0].MONTOAMPLIACION), 350000.0);
    EXPECT_EQ(storedWorks()[0].AMPLIACION.str(), "SI");

    auto without = open(Request::Insert, kObraOnly);
    fillIn(without);
    generate(without, "HOTEL", false, false, false);
    without.set("?ANT:MONTOAMPLIACION", "1000");
    without.press("?Aceptar");
    EXPECT_FALSE(without.isOpen());
    const auto works = storedWorks();
    ASSERT_EQ(works.size(), 2u);
    EXPECT_EQ(works[1].NUMEROOBRA.str(), "3");
    EXPECT_EQ(static_cast<double>(works[1].MONTOAMPLIACION), 0.0);
    EXPECT_EQ(shownTexts().size(), 1u);
}

// OK lists what the company's types require of the work and saves it all the same; a row chosen
// in the list takes the person to its field instead, with nothing saved.
TEST_F(TrackRecordFormTest, OkListsWhatTheTypesRequireAndSavesTheWorkAllTheSame) {
    auto form = open(Request::Insert, {.servicio = true, .director = true});
    fillIn(form, "?ANT:CONTRATANTE");
    form.set("?ANT:ESTADO", "Finalizada");
    form.set("?ANT:FECHARECEPCION", "15/03/2023");  // before the contract
    form.set("?ANT:MONTOIMPONIBLE", "0");
    form.set("?ANT:VIALIDAD", "1");
    form.set("?ANT:REFORMA", "1");
    form.set("?ANT:OTRO", "1");
    form.press("?Aceptar");
    auto list = desktop->window(kErrorList);
    EXPECT_TRUE(form.isInert());
    EXPECT_EQ(list.title(), "Lista de Errores");
    const std::vector<ListRow> expected = {
        {{"Contratante", "Falta Contratante"}, kOddRowBackground, std::nullopt, {}},
        {{"Complejidad", "Falta Complejidad"}, std::nullopt, std::nullopt, {}},
        {{"Fecha", "La Fecha Contrato no debe ser mayon a Fe"},
         kOddRowBackground,
         std::nullopt,
         {}},
        {{"Obra", "No puede seleccionar mas de 3 tipos de O"}, std::nullopt, std::nullopt, {}},
        {{"Monto Inponible", "No especifico Monto imponible"}, kOddRowBackground, std::nullopt, {}},
    };
    EXPECT_EQ(list.list("?Browse:1").rows, expected);
    EXPECT_EQ(storedErrors().size(), 5u);
    list.choose("?Browse:1", 2);
    list.press("?Browse:1");  // the complexity's row: to the button that computes it
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(form.focused(), "?Generar");
    EXPECT_TRUE(storedWorks().empty());

    generate(form, "VIVIENDA", false, false, false);
    form.set("?ANT:CONTRATANTE", "MTOP");
    form.press("?Aceptar");
    list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1"), (Numbers{"Fecha", "Obra", "Monto Inponible"}));
    list.press("?Close");
    EXPECT_FALSE(form.isOpen());
    const auto works = storedWorks();
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].CONTRATANTE.str(), "MTOP");
    EXPECT_EQ(works[0].COMPLEJIDAD.str(), "A000");
    EXPECT_EQ(static_cast<int>(works[0].FECHARECEPCION), testing::day(2023, 3, 15));
    EXPECT_EQ(static_cast<int>(works[0].VIALIDAD), 1);
    EXPECT_EQ(responses(), std::vector<Response>{Response::Completed});

    auto complete = open(Request::Insert, kObraOnly);  // nothing missing: no list
    fillIn(complete);
    generate(complete, "HOTEL", true, false, false);
    complete.press("?Aceptar");
    EXPECT_FALSE(complete.isOpen());
    EXPECT_FALSE(desktop->isOpen(kErrorList));
    EXPECT_TRUE(storedErrors().empty());
    EXPECT_EQ(storedNumbers(), (Numbers{"2", "3"}));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// A work looked at: nothing can be typed, ticked, chosen or generated; OK checks it, lists what
// is missing and closes without writing.
TEST_F(TrackRecordFormTest, AWorkLookedAtIsReadOnlyCheckedAndNeverSaved) {
    addWork(kRut, "2", [](Work& work) {
        work.DENOMINACION = "";
        work.AMPLIACION = "SI";  // and no amount: nothing to ask of a work only looked at
    });
    auto form = open(Request::View, kObraOnly, "2");
    EXPECT_EQ(form.title(), "Ver");
    EXPECT_EQ(form.shown("?ANT:CONTRATANTE"), "Intendencia de Canelones");
    EXPECT_EQ(form.shown("?ANT:FECHACONTRATO"), "15/03/2022");
    for (const char* entry : {"?ANT:DENOMINACION", "?ANT:VALORCONTRATO", "?ANT:FECHARECEPCION",
                              "?ANT:MONTOAMPLIACION", "?ANT:PLAZOADICIONALA2"}) {
        EXPECT_TRUE(form.state(entry).readOnly) << entry;
    }
    for (const char* control : {"?ANT:OBRANUEVA", "?ANT:ESTADO", "?ANT:ROL", "?Generar",
                                "?AyudaAntecedentes", "?AyudaAmpliaciones"}) {
        EXPECT_TRUE(form.state(control).disabled) << control;
    }
    EXPECT_THROW(form.set("?ANT:CONTRATANTE", "Otro"), std::logic_error);
    EXPECT_THROW(form.press("?Generar"), std::logic_error);
    EXPECT_FALSE(form.state("?Aceptar").disabled);
    form.press("?Aceptar");
    auto list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1", 1), Numbers{"Falta Denominacion"});
    list.press("?Close");
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(storedErrors(), (std::vector<ValidationError>{{2, "Den.", "Falta Denominacion"}}));
    const auto works = storedWorks();
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(static_cast<double>(works[0].MONTOAMPLIACION), 0.0);
    EXPECT_EQ(works[0].AMPLIACION.str(), "SI");
    EXPECT_EQ(responses(), std::vector<Response>{Response::Cancelled});
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Each tab's help button shows its own topic, on a window of its own thread.
TEST_F(TrackRecordFormTest, EachTabsHelpButtonShowsItsTopic) {
    auto form = open(Request::Insert, kObraOnly);
    form.press("?AyudaAntecedentes");
    auto help = desktop->window("Ayuda");
    EXPECT_EQ(help.shown("?AYU:AYUDA").rfind("ANTECEDENTES TÉCNICOS", 0), 0u);
    EXPECT_FALSE(form.isInert());
    help.close();
    form.set("?ANT:AMPLIACION", "SI");
    form.chooseTab("?TabAmpliacion");
    form.press("?AyudaAmpliaciones");
    EXPECT_EQ(desktop->window("Ayuda").shown("?AYU:AYUDA").rfind("AMPLIACIONES DEL CONTRATO", 0),
              0u);
    EXPECT_TRUE(desktop->shownMessages().empty());
}

}  // namespace
}  // namespace zev
