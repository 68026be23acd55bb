// The query window: one row per column of the list (its title, an operator and a value), and
// Aceptar, Limpiar and Cancelar.

#include <string>

#include "framework/query_by_example.h"
#include "framework/window_layouts.h"
#include "runtime/ui/repeated_rows.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

constexpr int kRowStep = 16;

// Controls are numbered from 1: column 0's value control is "?Valor1".
std::string numbered(const char* name, std::size_t column) {
    return name + std::to_string(column + 1);
}

WindowDescription queryWindow(const std::vector<QueryColumn>& columns) {
    WindowDescription window = windowFromLayout(layouts::Consulta);
    // The first column's row of three controls is repeated to give one row per column, stepped by
    // kRowStep.
    repeatRow(window, {"?Columna1", "?Operador1", "?Valor1"}, static_cast<int>(columns.size()), 0,
              kRowStep);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (auto& control : window.controls) {
            // Each row's title label gets its column's title, found by searching every control for
            // each column.
            if (control.name == numbered("?Columna", i)) {
                control.text = columns[i].title;
            }
        }
    }
    return window;
}

struct QueryControls {
    // Control ids are looked up once by name, and index i of each list belongs to column i.
    explicit QueryControls(const Window& window, std::size_t columns) {
        for (std::size_t i = 0; i < columns; ++i) {
            operators.push_back(window.control(numbered("?Operador", i)));
            values.push_back(window.control(numbered("?Valor", i)));
        }
        accept = window.control("?Aceptar");
        clear = window.control("?Limpiar");
        cancel = window.control("?Cancelar");
    }
    std::vector<int> operators;
    std::vector<int> values;
    int accept = 0;
    int clear = 0;
    int cancel = 0;
};

}  // namespace

std::optional<std::vector<QueryValue>> askQuery(const std::vector<QueryColumn>& columns,
                                                const std::vector<QueryValue>& previous) {
    Window window(queryWindow(columns));
    const QueryControls controls(window, columns.size());
    // Earlier values are restored pairwise, and any extra on either side is ignored.
    for (std::size_t i = 0; i < columns.size() && i < previous.size(); ++i) {
        window.setValue(controls.operators[i], previous[i].op);
        window.setValue(controls.values[i], previous[i].value);
    }
    // Runs until accept returns kEventNone, which also ends in nullopt.
    for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
        if (e.code == kEventAccepted && e.control == controls.accept) {
            std::vector<QueryValue> values;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // One value is returned per column, even when blank.
                values.push_back({window.state(controls.operators[i]).value,
                                  window.state(controls.values[i]).value});
            }
            return values;
        }
        // Clearing keeps the window open: the cancel test below is false for this control.
        if (e.code == kEventAccepted && e.control == controls.clear) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                window.setValue(controls.operators[i], "");
                window.setValue(controls.values[i], "");
            }
        }
        const bool cancelled = e.code == kEventAccepted && e.control == controls.cancel;
        // Cancelar, closing the window and a close-down all return nullopt.
        if (cancelled || e.code == kEventCloseWindow || e.code == kEventCloseDown) {
            break;
        }
    }
    return std::nullopt;
}

}  // namespace zev
