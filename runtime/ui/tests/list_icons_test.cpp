// Icons in the cells of a list and beside the items of a popup menu, as the export column chooser
// uses them: each selected column shows whether it is totalled, and the list's popup offers
// "Totalizar" and "Omitir" with their icons.

#include "runtime/ui/tests/headless_procedure.h"

namespace zev::testing {
namespace {

constexpr const char* kNotTotalled = "~no.ico";
constexpr const char* kTotalled = "~total.ico";

MenuItem popupItem(std::string name, std::string text, std::string icon, int id) {
    MenuItem item;
    item.name = std::move(name);
    item.text = std::move(text);
    item.icon = std::move(icon);
    item.id = id;
    return item;
}

// The chooser's list of selected columns; the popup's "Totalizar" toggles the icon of the
// selected row.
class ColumnChooser {
public:
    void onEvent(Window& window, const Event& e) {
        const int list = window.control("?SELECTED");
        if (e.code == kEventOpenWindow) {
            window.addAlertKey(kKeyContextMenu);
            show(window, 1);
        } else if (e.code == kEventAlertKey && e.key == kKeyContextMenu && e.control == list) {
            const int chosen =
                currentDesktop()->askPopup({popupItem("?Totalizar", "Totalizar", "total.ico", 1),
                                            popupItem("?Omitir", "Omitir", "back2.ico", 2)});
            const auto row = static_cast<std::size_t>(window.selectedRow(list) - 1);
            if (chosen == 1 && row < totalled_.size()) {
                totalled_[row] = !totalled_[row];
                show(window, window.selectedRow(list));
            }
        }
    }

private:
    void show(Window& window, int selected) {
        ListPage page;
        for (std::size_t i = 0; i < headers_.size(); ++i) {
            page.rows.push_back(ListRow{{"", headers_[i]},
                                        std::nullopt,
                                        std::nullopt,
                                        {totalled_[i] ? kTotalled : kNotTotalled, ""}});
        }
        page.selected = selected;
        window.showList(window.control("?SELECTED"), std::move(page));
    }

    std::vector<std::string> headers_ = {"RUT", "Razon Social", "Monto"};
    std::vector<bool> totalled_ = {false, false, false};
};

using ListIconsTest = HeadlessTest;

TEST_F(ListIconsTest, ThePopupsIconItemTogglesTheIconOfTheSelectedRow) {
    WindowDescription window;
    window.title = "Exportar";
    window.procedure = "$Export001";
    ControlDescription list = described("?SELECTED", ControlKind::List, "Columnas &Seleccionadas");
    list.columns = {{"", 10, false}, {"Columna", 0, false}};
    list.at = {4, 4, 120, 60};
    window.controls = {list};
    ColumnChooser chooser;
    auto& procedure = newProcedure();
    procedure.onEvent = [&chooser](Window& w, const Event& e) { chooser.onEvent(w, e); };
    auto shown = open(procedure, window);
    const auto icons = [&] {
        std::vector<std::string> first;
        for (const ListRow& row : shown.list("?SELECTED").rows) {
            first.push_back(row.icons.at(0));
        }
        return first;
    };
    EXPECT_EQ(icons(), (std::vector<std::string>{kNotTotalled, kNotTotalled, kNotTotalled}));

    shown.choose("?SELECTED", 3);
    desktop->answerNextPopup("?Totalizar");
    shown.pressKey(kKeyContextMenu);
    EXPECT_EQ(icons(), (std::vector<std::string>{kNotTotalled, kNotTotalled, kTotalled}));
    const auto popups = desktop->popupsShown();
    ASSERT_EQ(popups.size(), 1u);
    const auto& items = popups.front();
    EXPECT_EQ(items.at(0).icon, "total.ico");
    EXPECT_EQ(items.at(1).icon, "back2.ico");

    desktop->answerNextPopup("?Omitir");  // not this chooser's business here: nothing changes
    shown.pressKey(kKeyContextMenu);
    desktop->answerNextPopup("?Totalizar");  // twice back to where it was
    shown.pressKey(kKeyContextMenu);
    EXPECT_EQ(icons(), (std::vector<std::string>{kNotTotalled, kNotTotalled, kNotTotalled}));
    EXPECT_EQ(shown.list("?SELECTED").selected, 3);
}

}  // namespace
}  // namespace zev::testing
