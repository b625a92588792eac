// What the command line asked for.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct ProgramOptions {
    bool headless = false;
    std::string scene;  // empty: the first scene of the build list
    int frames = 0;     // 0: until the player quits
    uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line
    std::string profile;
    std::string summary;
    std::string logFile;
    std::string content;
    bool bot = false;
    std::string record;
    std::string replay;
    std::string screenshot;
    bool servicesFail = false;  // the ads and store providers fail every load, show and purchase
    int width = 1280;
    int height = 720;
};

}  // namespace app
