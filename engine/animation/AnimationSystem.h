// AnimationSystem: the animation step of the frame (step 5). Every animation player registers
// itself when it is created; each frame every active and enabled player advances by the scaled
// frame time and writes its pose.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"

namespace ry {

class Animation;

class AnimationSystem : public Subsystem {
public:
    AnimationSystem() { m_players.reserve(512); }  // a fight's players switched on mid-fight add none

    void OnAnimate() override;

    void Register(Animation& player);
    void Unregister(Animation& player);
    int PlayerCount() const;

private:
    std::vector<Animation*> m_players;
    bool m_iterating = false;
    bool m_hasHoles = false;  // players unregistered during the step leave empty slots
};

}  // namespace ry
