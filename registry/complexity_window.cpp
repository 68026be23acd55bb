/*
 * Builds a work's complexity code from the window's choices and runs the window that gathers them.
 * ComplexityWindow binds a local record to the window's L: fields. On OK it passes the chosen
 * program and the three ticks to complexityCode, which looks the program up in kPrograms and
 * appends one digit per tick. The code is stored in the thread's ComplexityResult and the window
 * ends as completed. Init enters the procedure that Release leaves, unless the controller is dead.
 */
#include "registry/complexity_window.h"

#include "dictionary/globals.h"
#include "registry/window_layouts.h"
#include "runtime/core/bindings.h"
#include "runtime/ui/window_layout.h"

// The L: record's fields: the program radio's text, up to 40 characters, and one byte per
// requirement that is nonzero when ticked.
#define ZEV_COMPLEXITY_CHOICE_FIELDS(F) \
    F(PROGRAMA, Text, 40)               \
    F(CALEFACCION, Byte, 1)             \
    F(ELECTRICA, Byte, 1)               \
    F(ACUSTICA, Byte, 1)

namespace zev {
namespace {

// What the person chooses on the window, bound as its local values (L:PROGRAMA, ...).
ZEV_DECLARE_RECORD(ComplexityChoiceRecord, "L", ZEV_COMPLEXITY_CHOICE_FIELDS, ZEV_NO_MEMOS)

constexpr const char* kProcedure = "Complejidades";
constexpr const char* kNoProgram = "Debe seleccionar un programa";

struct BuildingProgram {
    std::string_view radio;  // its text on the window, the value L:PROGRAMA takes
    char letter;
};

// Several programs share a letter: VIVIENDA, CENTRODEENSEÑANZA, CLUBDEPORTIVO and HOTEL all give
// 'A'. The lookup compares text exactly, so each radio's text on the layout must match its entry
// here.
constexpr BuildingProgram kPrograms[] = {
    {"VIVIENDA", 'A'},
    {"INDUSTRIA/GRANDESSUPERFICIES", 'D'},
    {"CENTRODEENSEÑANZA", 'A'},
    {"CENTRODESALUD", 'B'},
    {"CENTRODEESPECTACULOS", 'C'},
    {"CLUBDEPORTIVO", 'A'},
    {"HOTEL", 'A'},
    {"LABORATORIOS", 'B'},
    {"INFRAESTRUCTURAS", 'D'},
};

char digit(bool ticked) {
    return ticked ? '1' : '0';
}

class ComplexityWindow : public WindowController {
public:
    explicit ComplexityWindow(ErrorManager& errors) : WindowController(errors) {}

    Level Init() override {
        WindowController::Init();
        errors.EnterProcedure(kProcedure);
        Bindings::ofThisThread().bindRecord(choice_.ref());
        Open(windowFromLayout(layouts::Complejidades));
        resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
        AttachResizer(resizer_);
        AddCancelButton(window().control("?Cancelar"));
        okControl_ = window().control("?Aceptar");
        firstField = window().control("?L:PROGRAMA");
        return Level::Done;
    }

    Level Release() override {
        if (!dead) {
            errors.LeaveProcedure(kProcedure);
        }
        return WindowController::Release();
    }

    Level OnAccepted(const Event& event) override {
        // Only the OK button computes a code; every other accepted control, Cancel included, goes
        // to the base controller.
        if (event.control != okControl_) {
            return WindowController::OnAccepted(event);
        }
        const std::optional<std::string> code =
            complexityCode(choice_->PROGRAMA.str(), choice_->CALEFACCION != 0,
                           choice_->ELECTRICA != 0, choice_->ACUSTICA != 0);
        // Covers both no program chosen and a text kPrograms does not list: the message shows, the
        // focus returns to the program radios, the window stays open and nothing is stored.
        if (!code) {
            errors.MessageBox(kNoProgram, "", MessageIcon::None, kButtonOk, kButtonOk, 0);
            window().select(firstField);
            return kHandled;
        }
        ComplexityResult::ofThisThread().RESULTADOCOMPLEJIDAD = *code;
        SetOutcome(Response::Completed);
        return kHandled;
    }

private:
    RecordBuffer<ComplexityChoiceRecord> choice_;
    WindowResizer resizer_;
    int okControl_ = 0;
};

}  // namespace

std::optional<std::string> complexityCode(std::string_view program, bool heating, bool electrical,
                                          bool acoustic) {
    for (const BuildingProgram& offered : kPrograms) {
        // For example, CENTRODESALUD with only electrical ticked gives 'B', '0', '1', '0', that is
        // "B010".
        if (offered.radio == program) {
            return std::string{offered.letter, digit(heating), digit(electrical), digit(acoustic)};
        }
    }
    return std::nullopt;
}

Response runComplexityWindow(ErrorManager& errors) {
    return ComplexityWindow(errors).Execute();
}

}  // namespace zev
