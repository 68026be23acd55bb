#pragma once
// Controls described as data: what a window shows and what each control is bound to.
//
// Names are written as the procedures write them ("?EMP:RUT", "?OK"). A control bound to a
// variable (`use`, a name of the thread's bindings such as "EMP:RUT" or "L:CLAVE") shows that
// variable through its picture, and what the user types goes back into it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zev {

enum class ControlKind {
    Prompt,    // a label
    Entry,     // one line of typed text, shown and read through its picture
    Check,     // a check box: the variable holds trueValue or falseValue
    Option,    // a group of radios: the variable holds the chosen radio's value
    Radio,     // one choice of the Option named as its parent
    DropList,  // a closed list of choices
    Combo,     // a list of choices that also takes typed text
    Spin,      // a number with up and down arrows
    Text,      // several lines of text
    Image,     // an image file: a path, or the name of one of the program's images
    List,      // rows of a list (the browses fill it)
    Button,
    Sheet,     // holds Tabs
    Tab,       // one page of the Sheet named as its parent
    Group,     // a frame around other controls
    Progress,  // a progress bar; the variable holds 0 to 100
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// A column of a list control.
struct ListColumn {
    std::string header;
    int width = 0;  // dialog units; 0 shares the room left
    bool rightAligned = false;

    bool operator==(const ListColumn&) const = default;
};

struct ControlDescription {
    std::string name;  // "?EMP:RUT"
    ControlKind kind = ControlKind::Entry;
    std::string text;     // caption, prompt, tab title, radio's caption, image (UTF-8)
    std::string use;      // the bound variable's name, empty for none
    std::string picture;  // "@s20", "@n10.2", "@d6"; empty shows the variable as it is
    std::string tip;
    std::string icon;  // an icon file name, for buttons
    std::string
        parent;  // the Sheet of a Tab, the Tab or Group holding a control, the Option of a Radio
    Rect at;
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool required = false;  // validation refuses the control while it is blank
    bool password = false;  // an entry that hides the characters typed into it
    bool skip = false;      // Tab passes it by
    int fontWeight = 400;   // 700 is bold
    std::optional<Rgb> background;
    std::vector<std::string> choices;  // drop lists and combos
    std::vector<ListColumn> columns;   // lists
    std::string value;                 // the radio's stored value (its text when empty)
    std::string trueValue = "1";       // check boxes
    std::string falseValue = "0";      // check boxes
    int id = 0;  // the control number; 0 lets the window number it by position
};

// Entries, spins, texts, drop lists and combos: the controls that take typed values and get the
// focus highlight.
bool takesTypedValue(ControlKind kind);
// The controls that the validation of a whole window accepts one by one.
bool takesValue(ControlKind kind);
// The rows a list control shows at once: one per 10 dialog units of height, less one for the
// column titles when it has them; at least one.
int visibleRows(const ControlDescription& list);

}  // namespace zev
