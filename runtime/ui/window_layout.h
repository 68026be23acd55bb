#pragma once
// Windows written as tables: a layout text, one control per line, read into a
// WindowDescription. The program's layouts are files (`<folder>/windows/<Name>.layout`)
// compiled into the program (see cmake/ZevTargets.cmake, zev_window_layouts) and read by a test
// that checks every one of them, so a layout never fails to read in the running program.
//
//   window  "Browse the Version File"  procedure=Version  at=0,0,160,150
//   # kind  name or field    text             picture   position
//   sheet   ?CurrentTab      -                -         4,4,152,120
//     tab   ?Tab:1           "ClaveVersion"
//       list  ?Browse:1      -                -         10,20,140,100   columns="Version:40"
//   button  ?Close           "&Salir"         -         104,130,50,14   tip="Salir"
//
// The first line describes the window: its title, then procedure=, at=x,y,width,height (dialog
// units), and optionally icon=, background=, font=, size=, kind=frame|tool and the word fixed
// (the user cannot resize it).
//
// A control line is: its kind (prompt, entry, check, option, radio, droplist, combo,
// spin, text, image, list, button, sheet, tab, group, progress), then
//   - the name or the bound field: "?OK" names a control bound to nothing; "EMP:RUT" (a name
//     with a prefix) binds the control to that field and names it "?EMP:RUT"; "-" for none;
//   - the text (caption, prompt, tab title, image file), quoted, or "-";
//   - the picture ("@s20", "@n_14", "@P############P"), or "-"; one that holds blanks is
//     quoted ("@P## ###### ####P"), which it may only be after the text column;
//   - the position x,y,width,height in dialog units from the window's corner, or "-" (a tab
//     takes its sheet's);
// then flags: hidden, disabled, readonly, required, skip, bold, password (an entry that hides
// what is typed); and key=value settings: tip=,
// icon=, id= (the control's number), use= (a bound field for a control named otherwise),
// value= (a radio's stored value), true= and false= (a check box's values), choices="a|b|c",
// columns="Header:width|Header:width:right" and background=r,g,b.
// Trailing columns may be left out; a column left out is empty, as "-" is.
//
// Indentation shows what holds what: the lines under a sheet, tab, group or option, written
// further to the right, are inside it. Tabs are inside a sheet and radios inside an option.
// Every control lies inside the window and inside the control that holds it (tabs aside).
//
// The main frame adds its menu and toolbar:
//   menu    ?FileMenu   "&File"
//     item  ?Exit       "E&xit"      tip="Exit this application"
//     separator
//   item    ?Usuario    "Usuario"                          (a command on the menu bar itself)
//   toolbutton ?TbInsertar  id=3001 icon=insertar.svg tip="Agregar un registro" disabled
// Menu items take tip=, icon=, id=, disabled and action=cut|copy|paste|tile|cascade|arrange.
//
// A # starts a comment. Words and keys ignore case; names, texts and values are kept as written.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ui/window_description.h"

namespace zev {

// The window a layout describes; nullopt, with the line and the reason in *error, when it
// does not read.
std::optional<WindowDescription> readWindowLayout(std::string_view layout,
                                                  std::string* error = nullptr);

// A layout compiled into the program: read the first time, then copied. One that does not read is a
// program error: the program ends with the reason (the tests read every layout, so this does not
// happen in use). Any thread.
WindowDescription windowFromLayout(std::string_view layout);

}  // namespace zev
