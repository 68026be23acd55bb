#pragma once
// The desktop's setting that drags whole windows instead of their outlines. Only some desktops
// have it; where none is installed, it reads as off and writing it changes nothing.

#include <memory>

namespace zev {

class DragSetting {
public:
    virtual ~DragSetting() = default;
    virtual bool fullWindows() const = 0;
    // Changes the setting for the user and tells every program of the change.
    virtual void setFullWindows(bool on) = 0;
};

std::shared_ptr<DragSetting> installDragSetting(std::shared_ptr<DragSetting> setting);
bool dragFullWindows();
void setDragFullWindows(bool on);

}  // namespace zev
