/*
 * Reads a window's layout text into a WindowDescription. layout::splitLines yields numbered,
 * indented lines of tokens. LayoutReader takes the first line as the window line and each later
 * line as a control, menu item, separator or toolbar button, keeping stacks of open holders and
 * open menus so that a line's parent is the nearest earlier line indented less. Reading stops at
 * the first bad line, leaving one message of the form "line N: reason". windowFromLayout keeps
 * each layout it has read, keyed by the text's address under a mutex, and hands out copies.
 */
#include "runtime/ui/window_layout.h"

#include <charconv>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/layout_tokens.h"
#include "runtime/ui/program_end.h"

namespace zev {
namespace {

using layout::Line;
using layout::Token;

// Maps the lower-cased first word of a control line to its kind. readLine lowers the word before
// looking it up, so "Entry" and "ENTRY" both match.
const std::map<std::string, ControlKind>& controlKinds() {
    static const std::map<std::string, ControlKind> kinds = {
        {"prompt", ControlKind::Prompt}, {"entry", ControlKind::Entry},
        {"check", ControlKind::Check},   {"option", ControlKind::Option},
        {"radio", ControlKind::Radio},   {"droplist", ControlKind::DropList},
        {"combo", ControlKind::Combo},   {"spin", ControlKind::Spin},
        {"text", ControlKind::Text},     {"image", ControlKind::Image},
        {"list", ControlKind::List},     {"button", ControlKind::Button},
        {"sheet", ControlKind::Sheet},   {"tab", ControlKind::Tab},
        {"group", ControlKind::Group},   {"progress", ControlKind::Progress},
    };
    return kinds;
}

// The words action= accepts, looked up after lowering; "arrange" gives ArrangeIcons.
const std::map<std::string, StandardAction>& menuActions() {
    static const std::map<std::string, StandardAction> actions = {
        {"cut", StandardAction::Cut},         {"copy", StandardAction::Copy},
        {"paste", StandardAction::Paste},     {"tile", StandardAction::Tile},
        {"cascade", StandardAction::Cascade}, {"arrange", StandardAction::ArrangeIcons},
    };
    return actions;
}

// Lowers only ASCII A to Z. Every other byte, UTF-8 sequences included, passes unchanged, so
// keywords compare without case while names keep their text.
std::string lower(std::string_view word) {
    std::string result(word);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

// The kinds whose line may have indented lines under it. readControl pushes these on holders_, and
// placeInHolder refuses indentation under any other kind; Option holds the radios.
bool holdsControls(ControlKind kind) {
    return kind == ControlKind::Sheet || kind == ControlKind::Tab || kind == ControlKind::Group ||
           kind == ControlKind::Option;
}

// The whole text must be one int. from_chars takes a leading minus but no plus or blank, and it
// fails on overflow; trailing characters are refused, so "12" gives 12 while "12px", " 12" and ""
// give nullopt.
std::optional<int> readInt(std::string_view text) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "a,b,c,..." as exactly `count` whole numbers.
std::optional<std::vector<int>> readInts(std::string_view text, std::size_t count) {
    // Each piece up to the next comma must read as a number. "1,2,3" asked for 4 stops at the end
    // with three values and fails the count check; "1,,2" fails on its empty piece.
    std::vector<int> values;
    while (values.size() < count) {
        const std::size_t comma = text.find(',');
        const auto value = readInt(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

// The four numbers in the order x, y, width, height.
std::optional<Rect> readRect(std::string_view text) {
    const auto values = readInts(text, 4);
    if (!values) {
        return std::nullopt;
    }
    return Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

// Always gives at least one part: "a||b" gives "a", "", "b", and "" gives a single empty part.
std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// Edges may touch: a control at 0,0 whose width equals the area's width still fits.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Builds one WindowDescription line by line. holders_, menus_, names_ and the previous* fields
// carry state from one line to the next, so lines must be fed in order.
class LayoutReader {
public:
    std::optional<WindowDescription> read(const std::vector<Line>& lines) {
        if (lines.empty() || lower(lines.front().tokens.front().text) != "window") {
            return fail(lines.empty() ? 1 : lines.front().number,
                        "a layout starts with its window line");
        }
        if (!readWindow(lines.front())) {
            return std::nullopt;
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (!readLine(lines[i])) {
                return std::nullopt;
            }
        }
        // Moves the description out, so a reader serves one layout.
        return std::move(window_);
    }

    const std::string& error() const { return error_; }

private:
    // An open holder: its line's indent, and its index in window_.controls. An index rather than a
    // pointer, since pushing later controls may move the vector's elements.
    struct Holder {
        int indent;
        std::size_t control;
    };
    // A menu open for items indented under it: its line's indent and the list its items go into.
    struct MenuLevel {
        int indent;
        std::vector<MenuItem>* items;
    };

    // Returns nullopt so that read can return its result directly; failed wraps it for the bool
    // readers.
    std::nullopt_t fail(int line, const std::string& reason) {
        error_ = "line " + std::to_string(line) + ": " + reason;
        return std::nullopt;
    }
    bool failed(int line, const std::string& reason) {
        fail(line, reason);
        return false;
    }

    // Token 1 is the quoted title. Later tokens are key=value settings or the bare word fixed, and
    // procedure= and at= are required.
    bool readWindow(const Line& line) {
        const auto& tokens = line.tokens;
        if (tokens.size() < 2 || !tokens[1].quoted) {
            return failed(line.number, "the window line gives the title in quotes");
        }
        window_.title = tokens[1].text;
        bool placed = false;
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            const std::string key = lower(token.key);
            if (key.empty() && lower(token.text) == "fixed") {
                window_.resizable = false;
            } else if (key == "procedure") {
                window_.procedure = token.text;
            } else if (key == "at") {
                const auto at = readRect(token.text);
                if (!at) {
                    return failed(line.number, "at= takes x,y,width,height");
                }
                window_.at = *at;
                // at= may well give zeros, so its presence is tracked apart from its value.
                placed = true;
            } else if (key == "icon") {
                window_.icon = token.text;
            } else if (key == "background") {
                window_.background = token.text;
            } else if (key == "font") {
                window_.fontFamily = token.text;
            } else if (key == "size") {
                const auto size = readInt(token.text);
                if (!size) {
                    return failed(line.number, "size= takes a whole number");
                }
                window_.fontSize = *size;
            } else if (key == "kind") {
                if (!readWindowKind(line, token.text)) {
                    return false;
                }
            } else {
                return failed(line.number, "unknown window setting '" + token.text + "'");
            }
        }
        if (window_.procedure.empty() || !placed) {
            return failed(line.number, "the window line needs procedure= and at=");
        }
        return true;
    }

    bool readWindowKind(const Line& line, std::string_view text) {
        const std::string kind = lower(text);
        if (kind == "child") {
            window_.kind = WindowKind::Child;
        } else if (kind == "frame") {
            window_.kind = WindowKind::Frame;
        } else if (kind == "tool") {
            window_.kind = WindowKind::Tool;
        } else {
            return failed(line.number, "kind= is child, frame or tool");
        }
        return true;
    }

    // The first word picks the reader. Menu and toolbar lines leave holders_, previousIndent_ and
    // previousHolds_ as they were, so a control line's indentation is judged against the last
    // control line.
    bool readLine(const Line& line) {
        const std::string word = lower(line.tokens.front().text);
        if (word == "menu" || word == "item" || word == "separator") {
            return readMenuItem(line, word);
        }
        if (word == "toolbutton") {
            return readToolButton(line);
        }
        const auto kind = controlKinds().find(word);
        if (kind == controlKinds().end()) {
            return failed(line.number, "unknown kind '" + line.tokens.front().text + "'");
        }
        return readControl(line, kind->second);
    }

    // ---- controls ----------------------------------------------------------------------------

    bool readControl(const Line& line, ControlKind kind) {
        // Columns first, then settings from where the columns stopped. Then the holder, which can
        // give a tab its sheet's position, and last check, which needs placed_ and the holders
        // that placeInHolder left open.
        ControlDescription control;
        control.kind = kind;
        std::size_t next = 1;
        if (!readColumns(line, control, next) || !readSettings(line, control, next) ||
            !placeInHolder(line, control) || !check(line, control)) {
            return false;
        }
        // Names compare upper-cased and share one set with menu items and toolbar buttons, so
        // "?Ok" and "?OK" clash. Unnamed controls skip this test.
        if (!control.name.empty() && !names_.insert(text::upperUtf8(control.name)).second) {
            return failed(line.number, "a second control named " + control.name);
        }
        window_.controls.push_back(std::move(control));
        if (holdsControls(kind)) {
            // Pushed after the control itself is stored, so the lines indented under it find it as
            // their holder.
            holders_.push_back({line.indent, window_.controls.size() - 1});
        }
        // placeInHolder reads these two on the next control line.
        previousIndent_ = line.indent;
        previousHolds_ = holdsControls(kind);
        return true;
    }

    // The name or field, text, picture and position, each while the words fit them.
    bool readColumns(const Line& line, ControlDescription& control, std::size_t& next) {
        const auto& tokens = line.tokens;
        const auto positional = [&] { return next < tokens.size() && tokens[next].key.empty(); };
        // Only called after positional() has made sure tokens[next] exists.
        const auto dash = [&] { return !tokens[next].quoted && tokens[next].text == "-"; };
        if (!positional()) {
            return failed(line.number, "a control line names its control, or writes -");
        }
        if (!readName(line, tokens[next++], control)) {
            return false;
        }
        bool textRead = false;
        // The text column takes only a quoted word or a dash. In ?A "Name" @s20 10,10,60,12 this
        // reads "Name", then the picture, then the position.
        if (positional() && (tokens[next].quoted || dash())) {
            if (tokens[next].quoted) {
                control.text = tokens[next].text;
            }
            ++next;
            textRead = true;
        }
        // A picture that holds blanks is quoted; it follows the text column, then.
        if (positional() && (!tokens[next].quoted || textRead) &&
            (tokens[next].text.starts_with('@') || dash())) {
            control.picture = dash() ? std::string() : tokens[next].text;
            ++next;
        }
        // An unquoted word that does not read as four numbers, such as hidden, is left for
        // readSettings to take as a flag. placed_ then stays false, and check refuses the line
        // unless it is a tab that takes its sheet's place.
        if (positional() && !tokens[next].quoted) {
            if (dash()) {
                ++next;
            } else if (const auto at = readRect(tokens[next].text)) {
                control.at = *at;
                placed_ = true;
                ++next;
                return true;
            }
        }
        placed_ = false;
        return true;
    }

    // A dash leaves the control unnamed; ?Name names it. PREFIX:FIELD binds it to that field and
    // names it with a "?" put before, so "INV:Total" is named "?INV:Total".
    bool readName(const Line& line, const Token& token, ControlDescription& control) {
        if (token.quoted) {
            return failed(line.number, "a control's name is not in quotes");
        }
        if (token.text == "-") {
            return true;
        }
        if (token.text.starts_with('?')) {
            control.name = token.text;
            return true;
        }
        if (token.text.find(':') != std::string::npos) {
            control.use = token.text;
            control.name = "?" + token.text;
            return true;
        }
        return failed(line.number, "'" + token.text + "' is neither ?Name nor a PREFIX:FIELD");
    }

    // next is taken by value; keyed tokens are settings, bare ones flags.
    bool readSettings(const Line& line, ControlDescription& control, std::size_t next) {
        for (; next < line.tokens.size(); ++next) {
            const Token& token = line.tokens[next];
            if (!(token.key.empty() ? readFlag(line, token, control)
                                    : readSetting(line, token, control))) {
                return false;
            }
        }
        return true;
    }

    bool readFlag(const Line& line, const Token& token, ControlDescription& control) {
        const std::string flag = lower(token.text);
        if (token.quoted) {
            return failed(line.number, "unexpected text \"" + token.text + "\"");
        } else if (flag == "hidden") {
            control.hidden = true;
        } else if (flag == "disabled") {
            control.disabled = true;
        } else if (flag == "readonly") {
            control.readOnly = true;
        } else if (flag == "required") {
            control.required = true;
        } else if (flag == "skip") {
            control.skip = true;
        } else if (flag == "password") {
            control.password = true;
        } else if (flag == "bold") {
            control.fontWeight = 700;
        } else {
            return failed(line.number, "unknown word '" + token.text + "'");
        }
        return true;
    }

    // A repeated key overwrites the earlier value, except columns=, whose columns are appended.
    bool readSetting(const Line& line, const Token& token, ControlDescription& control) {
        const std::string key = lower(token.key);
        if (key == "tip") {
            control.tip = token.text;
        } else if (key == "icon") {
            control.icon = token.text;
        } else if (key == "use") {
            control.use = token.text;
        } else if (key == "value") {
            control.value = token.text;
        } else if (key == "true") {
            control.trueValue = token.text;
        } else if (key == "false") {
            control.falseValue = token.text;
        } else if (key == "choices") {
            control.choices = splitAt(token.text, '|');
        } else if (key == "id") {
            const auto id = readInt(token.text);
            if (!id || *id <= 0) {
                return failed(line.number, "id= takes a number above 0");
            }
            control.id = *id;
        } else if (key == "columns") {
            return readColumnsSetting(line, token.text, control);
        } else if (key == "background") {
            const auto rgb = readInts(token.text, 3);
            if (!rgb) {
                return failed(line.number, "background= takes red,green,blue");
            }
            control.background =
                Rgb{static_cast<std::uint8_t>((*rgb)[0]), static_cast<std::uint8_t>((*rgb)[1]),
                    static_cast<std::uint8_t>((*rgb)[2])};
        } else {
            return failed(line.number, "unknown setting " + token.key + "=");
        }
        return true;
    }

    // "Header:width|Header:width:right".
    bool readColumnsSetting(const Line& line, std::string_view text, ControlDescription& control) {
        for (const std::string& column : splitAt(text, '|')) {
            const std::vector<std::string> parts = splitAt(column, ':');
            const auto width = parts.size() >= 2 ? readInt(parts[1]) : std::optional<int>{};
            const bool right = parts.size() == 3 && lower(parts[2]) == "right";
            if (!width || parts.size() > 3 || (parts.size() == 3 && !right)) {
                return failed(line.number, "columns= takes Header:width or Header:width:right");
            }
            control.columns.push_back({parts[0], *width, right});
        }
        return true;
    }

    // ---- what holds what -----------------------------------------------------------------------

    bool placeInHolder(const Line& line, ControlDescription& control) {
        // A line may go deeper only under a control that holds others.
        if (line.indent > previousIndent_ && !previousHolds_) {
            return failed(line.number, "indented under a control that holds none");
        }
        // Pops every holder at the same or a deeper indent, so the top is the nearest shallower
        // holder. With a sheet at 0, a tab at 2 and an entry at 4, the entry's holder is the tab;
        // a second tab at 2 pops the first and finds the sheet.
        while (!holders_.empty() && holders_.back().indent >= line.indent) {
            holders_.pop_back();
        }
        const ControlDescription* holder =
            holders_.empty() ? nullptr : &window_.controls[holders_.back().control];
        const bool tab = control.kind == ControlKind::Tab;
        const bool radio = control.kind == ControlKind::Radio;
        // Both directions: a tab outside a sheet fails, and so does any other kind directly inside
        // one. The same holds for radios and options.
        if (tab != (holder != nullptr && holder->kind == ControlKind::Sheet)) {
            return failed(line.number, "tabs, and only tabs, go inside a sheet");
        }
        if (radio != (holder != nullptr && holder->kind == ControlKind::Option)) {
            return failed(line.number, "radios, and only radios, go inside an option");
        }
        if (holder == nullptr) {
            return true;
        }
        if (holder->name.empty()) {
            return failed(line.number, "a control that holds others needs a name");
        }
        // The parent is recorded by name, which is why a holder must have one.
        control.parent = holder->name;
        if (tab && !placed_) {
            control.at = holder->at;
            placed_ = true;
        }
        return true;
    }

    // The area a control must lie in: its holder's (a tab's is its sheet's), or the window's.
    Rect area() const {
        for (auto it = holders_.rbegin(); it != holders_.rend(); ++it) {
            const ControlDescription& holder = window_.controls[it->control];
            if (holder.kind != ControlKind::Tab) {
                return holder.at;
            }
        }
        return {0, 0, window_.at.width, window_.at.height};
    }

    bool check(const Line& line, const ControlDescription& control) {
        std::string reason;
        // A bad picture is refused while reading, with Picture's own reason.
        if (!control.picture.empty() && !Picture::parse(control.picture, &reason)) {
            return failed(line.number, "picture " + control.picture + ": " + reason);
        }
        if (!placed_) {
            return failed(line.number, "a control gives its position x,y,width,height");
        }
        // Tabs are not tested: they sit on their sheet, usually with its very rectangle.
        if (control.kind != ControlKind::Tab && !inside(control.at, area())) {
            return failed(line.number, "the control lies outside the control or window holding it");
        }
        return true;
    }

    // ---- menu and toolbar
    // ------------------------------------------------------------------------

    bool readMenuItem(const Line& line, const std::string& word) {
        MenuItem item;
        item.separator = word == "separator";
        std::size_t next = 1;
        if (!item.separator) {
            const auto& tokens = line.tokens;
            if (tokens.size() < 3 || !tokens[1].key.empty() || !tokens[1].text.starts_with('?') ||
                !tokens[2].quoted) {
                return failed(line.number, "a menu item gives its ?Name and its \"text\"");
            }
            item.name = tokens[1].text;
            item.text = tokens[2].text;
            next = 3;
            if (!names_.insert(text::upperUtf8(item.name)).second) {
                return failed(line.number, "a second control named " + item.name);
            }
        }
        for (; next < line.tokens.size(); ++next) {
            if (!readMenuSetting(line, line.tokens[next], item)) {
                return false;
            }
        }
        while (!menus_.empty() && menus_.back().indent >= line.indent) {
            menus_.pop_back();
        }
        std::vector<MenuItem>& items = menus_.empty() ? window_.menu : *menus_.back().items;
        // Tested after popping, so indentation decides whether a separator is inside a menu.
        if (menus_.empty() && item.separator) {
            return failed(line.number, "a separator goes inside a menu");
        }
        items.push_back(std::move(item));
        if (word == "menu") {
            // This pointer stays valid: a list is only pushed to once every level opened inside
            // its items has been popped, so no vector a stacked pointer refers to grows while that
            // pointer is in use.
            menus_.push_back({line.indent, &items.back().items});
        }
        return true;
    }

    bool readMenuSetting(const Line& line, const Token& token, MenuItem& item) {
        const std::string key = lower(token.key);
        // disabled is the only bare word a menu line takes.
        if (key.empty() && lower(token.text) == "disabled" && !token.quoted) {
            item.disabled = true;
        } else if (key == "tip") {
            item.tip = token.text;
        } else if (key == "icon") {
            item.icon = token.text;
        } else if (key == "id") {
            const auto id = readInt(token.text);
            if (!id || *id <= 0) {
                return failed(line.number, "id= takes a number above 0");
            }
            item.id = *id;
        } else if (key == "action") {
            const auto action = menuActions().find(lower(token.text));
            if (action == menuActions().end()) {
                return failed(line.number, "action= is cut, copy, paste, tile, cascade or arrange");
            }
            item.action = action->second;
        } else {
            return failed(line.number, "unknown menu setting '" + token.text + "'");
        }
        return true;
    }

    // A toolbar button has no position or holder and skips check; it takes the control settings
    // from token 2 and must give id=.
    bool readToolButton(const Line& line) {
        ControlDescription button;
        button.kind = ControlKind::Button;
        const auto& tokens = line.tokens;
        if (tokens.size() < 2 || !tokens[1].key.empty() || !tokens[1].text.starts_with('?')) {
            return failed(line.number, "a toolbar button gives its ?Name");
        }
        button.name = tokens[1].text;
        if (!names_.insert(text::upperUtf8(button.name)).second) {
            return failed(line.number, "a second control named " + button.name);
        }
        if (!readSettings(line, button, 2)) {
            return false;
        }
        if (button.id == 0) {
            return failed(line.number, "a toolbar button gives its id=");
        }
        window_.toolbar.push_back(std::move(button));
        return true;
    }

    WindowDescription window_;
    std::vector<Holder> holders_;
    std::vector<MenuLevel> menus_;
    // Upper-cased names of controls, menu items and toolbar buttons alike, for the duplicate test.
    std::set<std::string> names_;
    int previousIndent_ = 0;
    bool previousHolds_ = false;
    // Whether the current control line has a position. readColumns sets it, placeInHolder can set
    // it for a tab, and check reads it.
    bool placed_ = false;
    std::string error_;
};

}  // namespace

// error may be null. When the reader fails, it gets "line N: reason".
std::optional<WindowDescription> readWindowLayout(std::string_view layout, std::string* error) {
    const auto lines = layout::splitLines(layout, error);
    if (!lines) {
        return std::nullopt;
    }
    LayoutReader reader;
    auto window = reader.read(*lines);
    if (!window && error != nullptr) {
        *error = reader.error();
    }
    return window;
}

WindowDescription windowFromLayout(std::string_view layout) {
    // A compiled-in layout never changes, so each is read once; every window then copies it.
    // The text is compared too, so a text that came and went at the same place is read anew.
    struct Read {
        std::string text;
        WindowDescription window;
    };
    static std::mutex mutex;
    static std::map<const char*, Read> read;
    // Held while reading too, so threads that first ask for one layout at the same time read it
    // only once.
    const std::lock_guard lock(mutex);
    const auto known = read.find(layout.data());
    if (known != read.end() && known->second.text == layout) {
        // Returns a copy, so a window may change its description without touching the one kept
        // here.
        return known->second.window;
    }
    std::string error;
    auto window = readWindowLayout(layout, &error);
    if (!window) {
        endProgram("A window layout does not read: " + error);
    }
    // A new text at a known address replaces the entry that address held before.
    Read& entry = read[layout.data()];
    entry = {std::string(layout), std::move(*window)};
    return entry.window;
}

}  // namespace zev
