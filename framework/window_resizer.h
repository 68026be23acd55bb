#pragma once
// The window resizer every window procedure attaches: when the user resizes the window, its
// controls move and grow in proportion to the window's first size. Fields of one line keep their
// height and buttons, prompts and boxes keep their size; lists, texts, sheets, groups and images
// grow both ways.

#include <optional>
#include <vector>

#include "framework/window_component.h"
#include "runtime/ui/window.h"

namespace zev {

class WindowResizer : public WindowComponent {
public:
    // Strategies: 0 leaves the controls where they are; 2 applies the defaults above.
    static constexpr int kNoResize = 0;
    static constexpr int kDefaultStrategies = 2;

    // Records the window's size and every control's place; with setMinimum (setMaximum) the user
    // cannot make the window smaller (larger) than it opened.
    void Init(Window& window, int strategy, bool setMinimum, bool setMaximum);
    void Release() override;
    Level OnEvent(const Event& event) override;

    // The control keeps `size` from now on (its procedure gave it one of its own, as an image
    // shown at its own size) and only moves with the window; it takes it at once.
    void KeepSize(int control, Size size);

    // Where the control belongs in a window of that size.
    Rect placeFor(int control, int width, int height) const;

private:
    struct Placement {
        int control;
        Rect original;
        bool growsAcross;
        bool growsDown;
        std::optional<Size> kept;  // the size its procedure gave it
    };

    void resize();

    Window* window_ = nullptr;
    int strategy_ = kNoResize;
    int originalWidth_ = 0;
    int originalHeight_ = 0;
    std::vector<Placement> placements_;
};

}  // namespace zev
