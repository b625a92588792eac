// WindowConfig: how the game window opens.
#pragma once

#include <string>

namespace ry {

struct WindowConfig {
    std::string title = "Ryvane";
    int width = 1280;  // window pixels (the drawable may be larger on HiDPI screens)
    int height = 720;
    bool fullscreen = false;  // desktop-sized fullscreen; F11 toggles it
    bool vsync = true;        // adaptive vsync, else vsync, else none (logged)
    bool hidden = false;      // no visible window (tests, screenshots)
    int msaaSamples = 4;      // 0 for none; lowered when the GPU offers fewer
};

}  // namespace ry
