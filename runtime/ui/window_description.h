#pragma once
// A window described as data: its title, look, controls and, for the main frame, its menu and
// toolbar.

#include <string>
#include <vector>

#include "runtime/ui/control_description.h"

namespace zev {

// What a menu item does without its procedure: the toolkit's standard actions.
enum class StandardAction {
    None,  // the item is an event of the frame's procedure (accepted on the item's id)
    Cut,
    Copy,
    Paste,
    Tile,
    Cascade,
    ArrangeIcons,
};

struct MenuItem {
    std::string name;  // "?ArchivoSalir": how the procedure finds the item
    std::string text;  // "E&xit" ("&" marks the mnemonic)
    std::string tip;
    std::string icon;  // an image beside the text, named as image controls name theirs
    StandardAction action = StandardAction::None;
    bool disabled = false;
    bool separator = false;
    std::vector<MenuItem> items;  // a submenu when not empty
    int id = 0;                   // numbered by the window when 0
};

enum class WindowKind {
    Child,  // inside the main frame
    Frame,  // the main frame: the other windows open inside it
    Tool,   // a small window floating above the frame (toolboxes)
};

struct WindowDescription {
    std::string title;      // UTF-8
    std::string procedure;  // the procedure that opens it, for finding it again
    WindowKind kind = WindowKind::Child;
    Rect at;
    std::string icon;        // a file of the program's images; empty takes the program's icon
    std::string background;  // an image file drawn behind the controls (the frame's wallpaper)
    std::string fontFamily;  // empty takes the program's font
    int fontSize = 8;
    bool resizable = true;
    std::vector<ControlDescription> controls;
    std::vector<MenuItem> menu;
    // The frame's toolbar under the menu: buttons with fixed ids (3001 to 3013). Their presses go
    // to the active window inside the frame as accepted events on the same ids.
    std::vector<ControlDescription> toolbar;
};

}  // namespace zev
