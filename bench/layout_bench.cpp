// Reading a window's layout against writing the same description in code, in the same run: a
// form the size of the company form (a sheet of nine tabs holding 200 prompts and entries with
// pictures, and two buttons). Every window reads its layout when it opens, so this is the price
// a layout adds to opening a window: the first time (reading it) and every time after (a copy).

#include <benchmark/benchmark.h>

#include <string>

#include "runtime/ui/window_layout.h"

namespace {

constexpr int kTabs = 9;
constexpr int kPairsPerTab = 11;  // a prompt and an entry each: 198 controls, with the tabs 209

std::string at(int x, int y, int width, int height) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
           std::to_string(height);
}

std::string formLayout() {
    std::string layout = "window \"Empresa\" procedure=Ficha at=0,0,400,300\n";
    layout += "sheet ?Hoja - - 4,4,392,270\n";
    for (int tab = 1; tab <= kTabs; ++tab) {
        layout += "  tab ?Tab" + std::to_string(tab) + " \"Pestaña " + std::to_string(tab) + "\"\n";
        for (int pair = 0; pair < kPairsPerTab; ++pair) {
            const int y = 24 + pair * 20;
            const std::string n = std::to_string(tab) + "_" + std::to_string(pair);
            layout += "    prompt - \"Campo " + n + ":\" - " + at(10, y + 2, 80, 10) + "\n";
            layout += "    entry EMP:C" + n + " - @s40 " + at(94, y, 200, 12) + " required\n";
        }
    }
    layout += "button ?Aceptar \"&Aceptar\" - 4,280,50,14\n";
    layout += "button ?Cancelar \"&Cancelar\" - 60,280,50,14\n";
    return layout;
}

zev::ControlDescription control(zev::ControlKind kind, std::string name, std::string text,
                                zev::Rect place) {
    zev::ControlDescription c;
    c.kind = kind;
    c.name = std::move(name);
    c.text = std::move(text);
    c.at = place;
    return c;
}

// The same window written as code, as windows were written before layouts.
zev::WindowDescription formInCode() {
    zev::WindowDescription w;
    w.title = "Empresa";
    w.procedure = "Ficha";
    w.at = {0, 0, 400, 300};
    w.controls.push_back(control(zev::ControlKind::Sheet, "?Hoja", {}, {4, 4, 392, 270}));
    for (int tab = 1; tab <= kTabs; ++tab) {
        auto page = control(zev::ControlKind::Tab, "?Tab" + std::to_string(tab),
                            "Pestaña " + std::to_string(tab), {4, 4, 392, 270});
        page.parent = "?Hoja";
        w.controls.push_back(page);
        for (int pair = 0; pair < kPairsPerTab; ++pair) {
            const int y = 24 + pair * 20;
            const std::string n = std::to_string(tab) + "_" + std::to_string(pair);
            auto prompt =
                control(zev::ControlKind::Prompt, {}, "Campo " + n + ":", {10, y + 2, 80, 10});
            prompt.parent = page.name;
            w.controls.push_back(prompt);
            auto entry = control(zev::ControlKind::Entry, "?EMP:C" + n, {}, {94, y, 200, 12});
            entry.use = "EMP:C" + n;
            entry.picture = "@s40";
            entry.required = true;
            entry.parent = page.name;
            w.controls.push_back(entry);
        }
    }
    w.controls.push_back(
        control(zev::ControlKind::Button, "?Aceptar", "&Aceptar", {4, 280, 50, 14}));
    w.controls.push_back(
        control(zev::ControlKind::Button, "?Cancelar", "&Cancelar", {60, 280, 50, 14}));
    return w;
}

void BM_ReadLayout(benchmark::State& state) {
    const std::string layout = formLayout();
    const std::size_t controls = formInCode().controls.size();
    for (auto _ : state) {
        auto window = zev::readWindowLayout(layout);
        if (!window || window->controls.size() != controls) {
            state.SkipWithError("the layout does not read as the code writes it");
            break;
        }
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_ReadLayout)->Unit(benchmark::kMicrosecond);

// What opening a window pays: the layout compiled in is read once, then copied.
void BM_WindowFromLayout(benchmark::State& state) {
    static const std::string layout = formLayout();
    for (auto _ : state) {
        auto window = zev::windowFromLayout(layout);
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_WindowFromLayout)->Unit(benchmark::kMicrosecond);

void BM_DescriptionInCode(benchmark::State& state) {
    for (auto _ : state) {
        auto window = formInCode();
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_DescriptionInCode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
