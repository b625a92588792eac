// GlobalValue: which level is being played, for the whole run of the program. Only the level
// buttons write worldPlaying and levelPlaying; the values survive scene loads and are never reset.
#pragma once

#include <string>

namespace game {

class GlobalValue {
public:
    static inline int worldPlaying = 1;                       // world of the level being played
    static inline int levelPlaying = 1;                       // level number being played
    static inline std::string WorldReached = "WorldReached";  // key of the highest unlocked world
};

}  // namespace game
