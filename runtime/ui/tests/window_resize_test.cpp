// A procedure that resizes its own window, as the export column chooser does when its sort panel
// is shown or hidden: the screen takes the new size, the window knows it, and no sized event
// comes back as if the user had dragged the border.

#include <algorithm>

#include "runtime/ui/tests/headless_procedure.h"

namespace zev::testing {
namespace {

WindowDescription chooserWindow() {
    WindowDescription window;
    window.title = "Exportar";
    window.procedure = "$Export001";
    window.at = {0, 0, 283, 200};
    window.controls = {
        described("?GSELECTED", ControlKind::Group, "Columnas &Seleccionadas"),
        described("?GORDER", ControlKind::Group, "Ordenamiento"),
        described("?L:YES_ORDER", ControlKind::Check, "Selecciona Orden"),
        described("?SALIR", ControlKind::Button, "Salir"),
    };
    window.controls[0].at = {3, 3, 277, 150};
    window.controls[1].at = {286, 3, 130, 150};
    window.controls[1].hidden = true;
    window.controls[2].at = {3, 160, 80, 10};
    window.controls[3].at = {241, 160, 40, 14};
    return window;
}

// Shows or hides the sort panel: the window 420 or 283 units wide, the exit button at x 370 or
// 241, the group of selected columns 416 or 277 wide.
void showSortPanel(Window& window, bool shown) {
    window.setSize(shown ? 420 : 283, window.height());
    const int group = window.control("?GSELECTED");
    Rect groupAt = window.state(group).at;
    groupAt.width = shown ? 416 : 277;
    window.setGeometry(group, groupAt);
    const int exit = window.control("?SALIR");
    Rect exitAt = window.state(exit).at;
    exitAt.x = shown ? 370 : 241;
    window.setGeometry(exit, exitAt);
    window.setHidden(window.control("?GORDER"), !shown);
}

using WindowResizeTest = HeadlessTest;

TEST_F(WindowResizeTest, TheProceduresNewSizeReachesTheScreenWithoutASizedEvent) {
    auto& chooser = newProcedure();
    chooser.onEvent = [&chooser](Window& window, const Event& e) {
        if (e.code == kEventAccepted && e.control == window.control("?L:YES_ORDER")) {
            showSortPanel(window, window.state(e.control).value == "1");
            chooser.note(std::to_string(window.width()) + "x" + std::to_string(window.height()));
        }
    };
    auto shown = open(chooser, chooserWindow());
    EXPECT_EQ(shown.size(), (Size{283, 200}));

    shown.set("?L:YES_ORDER", "1");
    EXPECT_EQ(shown.size(), (Size{420, 200}));
    EXPECT_EQ(shown.state("?GSELECTED").at.width, 416);
    EXPECT_EQ(shown.state("?SALIR").at.x, 370);
    EXPECT_FALSE(shown.state("?GORDER").hidden);

    shown.set("?L:YES_ORDER", "0");
    EXPECT_EQ(shown.size(), (Size{283, 200}));
    EXPECT_EQ(shown.state("?SALIR").at.x, 241);
    EXPECT_TRUE(shown.state("?GORDER").hidden);

    shown.resize(300, 180);  // the user's size is news, and the window knows it too
    shown.set("?L:YES_ORDER", "1");
    EXPECT_EQ(shown.size(), (Size{420, 180}));
    EXPECT_EQ(chooser.notes(), (std::vector<std::string>{"420x200", "283x200", "420x180"}));
    const auto events = chooser.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "562"), 1);
}

}  // namespace
}  // namespace zev::testing
