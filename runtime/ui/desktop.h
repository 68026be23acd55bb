#pragma once
// The screen behind the windows: the Qt widgets in the program, the headless desktop in tests.
//
// Windows, dialogs and the frame's commands reach the screen only through the installed Desktop.
// Every call comes from a procedure thread; an implementation that owns widgets on another thread
// posts the work there and, for the calls that return an answer, blocks the calling thread
// (marked as waiting for the user) until the answer comes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/control_state.h"
#include "runtime/ui/font_measure.h"
#include "runtime/ui/user_input.h"
#include "runtime/ui/window_description.h"

namespace zev {

// One open window on the screen.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    // A control's state changed (0 < control); the window sends only changes.
    virtual void update(int control, const ControlState& state) = 0;
    virtual void setFocus(int control) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // An earlier window of a thread is inert while a later one of the same thread is open.
    virtual void setInert(bool inert) = 0;
    virtual void setMenuItemDisabled(int item, bool disabled) = 0;
    // The frame's toolbar buttons as this window wants them while it is the active one.
    virtual void setToolbarButtonDisabled(int button, bool disabled) = 0;
    virtual void arrange(StandardAction action) = 0;  // the frame's Window menu
    virtual void beep() = 0;
    // The rows a list control shows and its selection.
    virtual void showList(int control, const ListPage& page) = 0;
    // The smallest and largest size the user may give the window's inside, in dialog units;
    // 0 leaves a side free.
    virtual void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
    // The measure of the font the window counts its dialog units in. It may wait for the screen.
    virtual FontMeasure measure() = 0;
    // Gives the window's input a tick every `hundredths` of a second (0 stops the ticks).
    virtual void setTimer(int hundredths) = 0;
    // The procedure gives the window's inside this size in dialog units (within its limits, and
    // whether or not the user may resize it). Not reported back as the user's resizing.
    virtual void resize(int width, int height) = 0;
};

struct FileFilter {
    std::string description;  // "Imagenes"
    std::string pattern;      // "*.jpg"
};

struct FileDialogRequest {
    std::string title;
    std::string folder;  // where the dialog starts; empty for the thread's current folder
    std::string file;    // the name it proposes
    std::vector<FileFilter> filters;
    bool save = false;
};

// Pages a report made, one SVG drawing per page, shown for the user to look through.
struct PagePreview {
    std::string title;
    std::vector<std::string> pages;  // the page files, in order
    int zoom = 100;                  // percent of the pages' own size to start at
};

enum class PageOrientation { Portrait, Landscape };

enum class Paper {
    Printers,  // whatever the printer has
    A4,
    Letter,
    Legal,
    A3,
    A5,
};

// Pages to print: the whole set `copies` times over, each page drawn to fill the sheet (keeping
// its proportions), on the printer the printer set-up chose or into a PDF file whose text stays
// searchable.
struct PrintJob {
    std::string name;                // the job's name in the printer's queue
    std::vector<std::string> pages;  // the page files, in order
    int copies = 1;
    PageOrientation orientation = PageOrientation::Portrait;
    Paper paper = Paper::Printers;
    std::string pdfFile;  // not empty: the pages go to this file instead of the printer
};

struct FontChoice {
    std::string family;
    int size = 0;
    int weight = 400;
    bool italic = false;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // Shows a window; what the user does arrives through `input`.
    virtual std::unique_ptr<WindowPeer> open(const WindowDescription& description,
                                             const std::vector<ControlState>& states,
                                             std::shared_ptr<WindowInput> input) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<std::string> askFileName(const FileDialogRequest& request) = 0;
    // The printer set-up dialog; false when cancelled.
    virtual bool askPrinterSetup() = 0;
    virtual std::optional<FontChoice> askFont(const FontChoice& initial) = 0;
    // Opens a document or address in the desktop's own program for it (the manual, a result).
    virtual bool openDocument(const std::string& pathOrUrl) = 0;
    // Shows a popup menu at the mouse and returns the id of the item chosen (items are numbered
    // by the caller), or 0 when the user chose none.
    virtual int askPopup(const std::vector<MenuItem>& items) = 0;
    virtual bool hasDefaultPrinter() = 0;
    // Shows the pages until the user closes the preview (moving through them and zooming
    // meanwhile); true when the user chose to print them. A preview of no pages shows nothing
    // and answers false.
    virtual bool previewPages(const PagePreview& preview) = 0;
    // False when nothing was printed: no printer, a page file that is missing or no drawing
    // (then no page is printed at all), or the PDF file could not be written.
    virtual bool printPages(const PrintJob& job) = 0;
};

// Installs the screen for every thread and returns the previous one.
std::shared_ptr<Desktop> installDesktop(std::shared_ptr<Desktop> desktop);
// The installed screen; a test or a program that uses windows without one is a program error.
std::shared_ptr<Desktop> currentDesktop();

}  // namespace zev
