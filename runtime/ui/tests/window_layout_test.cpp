/*
 * Tests the reader of the text window layout. A layout starts with a window line, followed by one
 * line per control, menu item or tool button. Each control line has columns for kind, name or
 * field, text, picture and position, then bare words and key=value settings. Indentation nests
 * tabs in sheets, radios in options, controls in tabs and groups, and items in menus. The file
 * also checks the reader's error messages and their line numbers, the copying of a layout read
 * once in windowFromLayout, and repeatRow's copying or removing of a row of controls.
 */
#include "runtime/ui/window_layout.h"

#include <gtest/gtest.h>

#include "runtime/ui/repeated_rows.h"

namespace zev {
namespace {

// Finds a control by name. On a miss, it records a failure and returns the first control so the
// test can go on with a valid reference; the window must therefore have at least one control.
const ControlDescription& named(const WindowDescription& window, std::string_view name) {
    for (const auto& control : window.controls) {
        if (control.name == name) {
            return control;
        }
    }
    ADD_FAILURE() << "no control " << name;
    return window.controls.front();
}

TEST(WindowLayoutTest, ReadsEachColumnNestingFlagsAndSettings) {
    // The doubled quotes in the title read as one quote, a "-" leaves its column empty, and
    // "fixed" makes the window not resizable. The button line has no picture column and is still
    // read.
    const auto window = readWindowLayout(R"(
window  "Datos de ""prueba"""  procedure=Prueba  at=0,0,200,150  icon=azul-24.ico  fixed
# kind   name or field  text             picture           position
prompt   -              "RUT/Cédula:"    -                 4,4,50,10
entry    EMP:RUT        -                @P############P   60,4,60,10   required  tip="El RUT"
entry    ?Clave         -                @s20              130,4,60,10  password
entry    EMP:RUTREPRESENTANTE  "@"  "@P## ###### ####P"   4,140,60,10
sheet    ?Hoja          -                -                 4,20,190,100
  tab    ?TabUno        "Uno"
    option  EMP:CIPASRL "Documento"      -                 10,40,100,30
      radio ?Cedula     "Cedula"         -                 12,50,40,10  value=C
      radio ?Pasaporte  "Pasaporte"      -                 60,50,40,10
    list    ?Lista      -                -                 10,72,150,40 columns="Id:20:right|Texto:0"
  tab    ?TabDos        "Dos"
    check   EMP:OTROS   "BIM"            -                 10,40,40,10  true=S false=N disabled
button   ?Aceptar       "&Aceptar"                         4,130,50,14  id=7 bold background=199,199,199
)");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Datos de \"prueba\"");
    EXPECT_EQ(window->procedure, "Prueba");
    EXPECT_EQ(window->at, (Rect{0, 0, 200, 150}));
    EXPECT_FALSE(window->resizable);
    // Thirteen controls: the sheet, both tabs and the option count as controls alongside the
    // fields, radios, list, check and button.
    ASSERT_EQ(window->controls.size(), 13u);

    const auto& prompt = window->controls[0];
    EXPECT_EQ(prompt.kind, ControlKind::Prompt);
    EXPECT_EQ(prompt.name, "");
    EXPECT_EQ(prompt.text, "RUT/Cédula:");

    // An entry given the field EMP:RUT is named ?EMP:RUT and keeps the field in use.
    const auto& rut = named(*window, "?EMP:RUT");
    EXPECT_EQ(rut.use, "EMP:RUT");
    EXPECT_EQ(rut.picture, "@P############P");
    EXPECT_TRUE(rut.required);
    EXPECT_EQ(rut.tip, "El RUT");
    EXPECT_FALSE(rut.password);
    EXPECT_TRUE(named(*window, "?Clave").password);
    // A picture with blanks is quoted after the text column.
    EXPECT_EQ(named(*window, "?EMP:RUTREPRESENTANTE").text, "@");
    EXPECT_EQ(named(*window, "?EMP:RUTREPRESENTANTE").picture, "@P## ###### ####P");

    const auto& tab = named(*window, "?TabUno");
    EXPECT_EQ(tab.parent, "?Hoja");
    // The tab line has no position, so the tab gets its sheet's rectangle.
    EXPECT_EQ(tab.at, (Rect{4, 20, 190, 100})) << "a tab takes its sheet's place";
    EXPECT_EQ(named(*window, "?EMP:CIPASRL").parent, "?TabUno");
    // A radio's parent is the option control, which is named after its field.
    EXPECT_EQ(named(*window, "?Cedula").parent, "?EMP:CIPASRL");
    EXPECT_EQ(named(*window, "?Cedula").value, "C");
    EXPECT_EQ(named(*window, "?Lista").parent, "?TabUno");
    // Each column is name:width, with an optional third part; "right" sets the flag, and leaving
    // it out gives false.
    EXPECT_EQ(named(*window, "?Lista").columns,
              (std::vector<ListColumn>{{"Id", 20, true}, {"Texto", 0, false}}));
    // The check is indented one step less than the list, so it leaves the first tab and belongs to
    // ?TabDos.
    EXPECT_EQ(named(*window, "?EMP:OTROS").parent, "?TabDos");
    EXPECT_EQ(named(*window, "?EMP:OTROS").trueValue, "S");
    EXPECT_EQ(named(*window, "?EMP:OTROS").falseValue, "N");
    EXPECT_TRUE(named(*window, "?EMP:OTROS").disabled);

    const auto& ok = named(*window, "?Aceptar");
    EXPECT_EQ(ok.parent, "") << "back at the window's level";
    EXPECT_EQ(ok.id, 7);
    // The bare word "bold" sets the weight to 700.
    EXPECT_EQ(ok.fontWeight, 700);
    EXPECT_EQ(ok.background, (Rgb{199, 199, 199}));
}

TEST(WindowLayoutTest, ReadsTheFramesMenuAndToolbar) {
    const auto window = readWindowLayout(R"(
window "Marco" procedure=Main at=0,0,640,400 kind=frame font=Tahoma size=9
menu  ?ArchivoMenu  "&File"
  item  ?Exit  "E&xit"  tip="Exit this application"
  separator
  menu  ?Mas  "&Más"
    item  ?Cut  "Cu&t"  action=cut  disabled  icon=cortar.svg
item  ?Usuario  "Usuario"  id=40
toolbutton  ?TbInsertar  id=3001  icon=insertar.svg  tip="Agregar un registro"  disabled
)");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->kind, WindowKind::Frame);
    EXPECT_EQ(window->fontFamily, "Tahoma");
    EXPECT_EQ(window->fontSize, 9);
    // The menu has two top-level entries: the ?ArchivoMenu menu, and the bare ?Usuario item next
    // to it.
    ASSERT_EQ(window->menu.size(), 2u);
    const MenuItem& file = window->menu[0];
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].tip, "Exit this application");
    EXPECT_TRUE(file.items[1].separator);
    // The nested ?Mas menu holds only ?Cut. The separator counts as an entry of ?ArchivoMenu,
    // between ?Exit and ?Mas.
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].action, StandardAction::Cut);
    EXPECT_TRUE(file.items[2].items[0].disabled);
    EXPECT_EQ(file.items[2].items[0].icon, "cortar.svg");
    EXPECT_EQ(window->menu[1].name, "?Usuario");
    EXPECT_EQ(window->menu[1].id, 40);
    // A toolbutton goes into the toolbar list, not into the controls, and needs only an id, not a
    // position.
    ASSERT_EQ(window->toolbar.size(), 1u);
    EXPECT_EQ(window->toolbar[0].id, 3001);
    EXPECT_EQ(window->toolbar[0].icon, "insertar.svg");
    EXPECT_TRUE(window->toolbar[0].disabled);
}

// Each mistake names its line and what is wrong with it.
TEST(WindowLayoutTest, RefusesWhatIsWrongAndSaysWhere) {
    const struct {
        const char* layout;
        const char* error;
    } cases[] = {
        {"entry ?A - - 0,0,1,1", "line 1: a layout starts with its window line"},
        {"window Sin comillas procedure=P at=0,0,9,9", "title in quotes"},
        {"window \"T\" at=0,0,9,9", "needs procedure= and at="},
        {"window \"T\" procedure=P at=0,0,9", "at= takes x,y,width,height"},
        {"window \"T\" procedure=P at=0,0,9,9 kind=dialog", "kind= is child, frame or tool"},
        {"window \"T\" procedure=P at=0,0,90,90\nboton ?A - - 0,0,1,1", "line 2: unknown kind"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A \"x", "line 2: unclosed quote"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry RUT - - 0,0,1,1", "neither ?Name nor"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - @x9 0,0,1,1", "picture @x9"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A", "gives its position"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - - 80,0,20,10", "lies outside"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - - 0,0,9,9 grande", "unknown word"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - - 0,0,9,9 color=1", "unknown setting"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - - 0,0,9,9\nentry ?a - - 0,9,9,9",
         "line 3: a second control named ?a"},
        {"window \"T\" procedure=P at=0,0,90,90\ntab ?A \"x\"", "only tabs, go inside a sheet"},
        {"window \"T\" procedure=P at=0,0,90,90\nradio ?A \"x\" - 0,0,9,9", "go inside an option"},
        {"window \"T\" procedure=P at=0,0,90,90\nentry ?A - - 0,0,9,9\n  entry ?B - - 0,9,9,9",
         "line 3: indented under a control that holds none"},
        {"window \"T\" procedure=P at=0,0,90,90\ngroup - \"G\" - 0,0,50,50\n  entry ?B - - 1,1,9,9",
         "needs a name"},
        {"window \"T\" procedure=P at=0,0,90,90\ngroup ?G \"G\" - 0,0,50,50\n  entry ?B - - "
         "45,1,9,9",
         "lies outside"},
        {"window \"T\" procedure=P at=0,0,90,90\nlist ?L - - 0,0,9,9 columns=Id", "columns= takes"},
        {"window \"T\" procedure=P at=0,0,90,90\nseparator", "a separator goes inside a menu"},
        {"window \"T\" procedure=P at=0,0,90,90\nitem ?A", "gives its ?Name and its \"text\""},
        {"window \"T\" procedure=P at=0,0,90,90\nitem ?A \"a\" action=undo", "action= is"},
        {"window \"T\" procedure=P at=0,0,90,90\ntoolbutton ?Tb tip=x", "gives its id="},
    };
    // Each layout must be refused, and its message must contain the expected fragment. A group's
    // child is measured against the group: 45 + 9 exceeds the group's width of 50. The names ?A
    // and ?a clash, so names are compared ignoring case.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readWindowLayout(c.layout, &error)) << c.layout;
        EXPECT_NE(error.find(c.error), std::string::npos)
            << c.layout << "\n  gave: " << error << "\n  wanted: " << c.error;
    }
}

// Windows copy a layout read once; a text that changed where it lies is read again.
TEST(WindowLayoutTest, AWindowCopiesItsLayoutReadOnceUnlessTheTextChanged) {
    std::string layout = "window \"Uno\" procedure=P at=0,0,90,90\nentry ?A - - 0,0,9,9";
    // Replacing three letters with three keeps the string's buffer, as asserted below. A lookup
    // that went by address alone would give back "Uno", so reading "Dos" requires the changed
    // contents to count.
    const char* const place = layout.data();
    EXPECT_EQ(windowFromLayout(layout).title, "Uno");
    EXPECT_EQ(windowFromLayout(layout).controls.size(), 1u);
    layout.replace(layout.find("Uno"), 3, "Dos");
    ASSERT_EQ(layout.data(), place);
    EXPECT_EQ(windowFromLayout(layout).title, "Dos");
}

// Turns each control into "name@x,y", so one comparison checks order, names and positions
// together.
std::vector<std::string> namesAndPlaces(const WindowDescription& window) {
    std::vector<std::string> shown;
    for (const auto& control : window.controls) {
        shown.push_back(control.name + "@" + std::to_string(control.at.x) + "," +
                        std::to_string(control.at.y));
    }
    return shown;
}

// A row written once is repeated downward (what lies below follows) or to the right, or taken
// away; the copies keep their kind and settings but not the control number.
TEST(WindowLayoutTest, RepeatsARowOfTheLayout) {
    const auto layout = readWindowLayout(R"(
window "Consulta" procedure=Consulta at=0,0,100,40
prompt  ?Columna1  "Campo"  -  4,6,30,10
entry   ?Valor1    -        -  40,6,50,10  id=101  required
button  ?Aceptar   "&Aceptar"  4,22,40,14
)");
    ASSERT_TRUE(layout);
    // count is how many rows result, and dx or dy is the step between copies. For example, with
    // count 3 and dy 16, the copies land at y 22 and 38, everything below moves down 32 (?Aceptar
    // from 22 to 54), and the window grows from 40 to 72. A count of 0 removes the row and moves
    // ?Aceptar up to 6, leaving a height of 24.
    const struct {
        int count, dx, dy;
        std::vector<std::string> controls;
        Rect window;
    } cases[] = {
        {3,
         0,
         16,
         {"?Columna1@4,6", "?Valor1@40,6", "?Columna2@4,22", "?Valor2@40,22", "?Columna3@4,38",
          "?Valor3@40,38", "?Aceptar@4,54"},
         {0, 0, 100, 72}},
        {1, 0, 16, {"?Columna1@4,6", "?Valor1@40,6", "?Aceptar@4,22"}, {0, 0, 100, 40}},
        {0, 0, 16, {"?Aceptar@4,6"}, {0, 0, 100, 24}},
        {2,
         90,
         0,
         {"?Columna1@4,6", "?Valor1@40,6", "?Columna2@94,6", "?Valor2@130,6", "?Aceptar@4,22"},
         {0, 0, 184, 40}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the read layout, so repeats do not pile up.
        WindowDescription window = *layout;
        ASSERT_TRUE(repeatRow(window, {"?Columna1", "?Valor1"}, c.count, c.dx, c.dy));
        EXPECT_EQ(namesAndPlaces(window), c.controls) << c.count << " rows";
        EXPECT_EQ(window.at, c.window) << c.count << " rows";
        if (c.count >= 2) {
            // With two or more rows, index 3 is the first copy's entry. Its name ends in 2 instead
            // of 1, and it keeps required but loses id 101.
            const ControlDescription& copy = window.controls[3];
            EXPECT_EQ(copy.name, "?Valor2");
            EXPECT_EQ(copy.id, 0);
            EXPECT_TRUE(copy.required);
        }
    }
    WindowDescription window = *layout;
    // A name not in the window fails, and so does a row whose names do not end in 1. Neither
    // failed call may change the window, which the last check confirms.
    EXPECT_FALSE(repeatRow(window, {"?Columna1", "?Nada1"}, 2, 0, 16));
    EXPECT_FALSE(repeatRow(window, {"?Aceptar"}, 2, 0, 16)) << "a row's names end in 1";
    EXPECT_EQ(namesAndPlaces(window), namesAndPlaces(*layout));
}

}  // namespace
}  // namespace zev
