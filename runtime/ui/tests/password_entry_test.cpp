// A password entry: the person's characters reach the variable as typed while the screen shows
// only as many stars.

#include <algorithm>

#include "runtime/core/record_layout.h"
#include "runtime/ui/tests/headless_procedure.h"

#define ZEV_PASSWORD_TEST_FIELDS(F) \
    F(USUARIO, Text, 25)            \
    F(PASSANTES, Text, 20)
ZEV_DECLARE_RECORD(PasswordTestRecord, "NP", ZEV_PASSWORD_TEST_FIELDS, ZEV_NO_MEMOS)

namespace zev::testing {
namespace {

WindowDescription passwordWindow() {
    WindowDescription window;
    window.title = "Window";
    window.procedure = "NuevoPassword";
    window.controls = {
        described("?PromptUsuario", ControlKind::Prompt, "Usuario :"),
        described("?NP:USUARIO", ControlKind::Entry, "", "NP:USUARIO", "@s25"),
        described("?PromptAnterior", ControlKind::Prompt, "Contraseña Anterior:"),
        described("?NP:PASSANTES", ControlKind::Entry, "", "NP:PASSANTES", "@s20"),
    };
    window.controls[3].password = true;
    return window;
}

using PasswordEntryTest = HeadlessTest;

TEST_F(PasswordEntryTest, TheVariableTakesTheTypedTextWhileTheScreenShowsOneStarEachCharacter) {
    RecordBuffer<PasswordTestRecord> record;
    record->PASSANTES = "vieja";
    auto& procedure = newProcedure();
    procedure.beforeOpen = [&] { Bindings::ofThisThread().bindRecord(record.ref()); };
    auto window = open(procedure, passwordWindow());
    EXPECT_EQ(window.shown("?NP:PASSANTES"), "*****");  // what the procedure put there is hidden

    window.set("?NP:USUARIO", "211234560018");
    window.set("?NP:PASSANTES", "Año 2019 ñ");
    EXPECT_EQ(window.shown("?NP:PASSANTES"), "**********");  // characters, not bytes
    EXPECT_EQ(window.shown("?NP:USUARIO"), "211234560018");  // other entries show their text
    window.close();
    EXPECT_EQ(record->PASSANTES.str(), "Año 2019 ñ");
    const auto events = procedure.events();
    EXPECT_NE(std::find(events.begin(), events.end(), "1:?NP:PASSANTES"), events.end());
}

}  // namespace
}  // namespace zev::testing
