// Teleport: a box trigger volume that moves the hero to another place of the same scene. The hero
// is told to stop and its teleport state waits TeleportDelay, plays Sound and moves it to
// Destination.
// Only an object carrying the hero's Player component sets it off; the point then hands the hero's
// animation component its teleport action and lets go of the hero's stop once it has arrived.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/agent/TeleportPoint.h"

namespace ry {
class Collider;
}

namespace game {

class Agent;

class Teleport : public TeleportPoint {
public:
    template <class F>
    void Fields(F& f) {
        f("Destination", Destination);
        f("TeleportDelay", TeleportDelay);
        f("FadeOUtTime", FadeOUtTime);
        f("FadeInTime", FadeInTime);
        f("Sound", Sound);
    }

    void OnEnable() override;   // joins Registry<Teleport> (the bot looks at the level through it)
    void OnDisable() override;  // leaves it
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "Teleport"; }

private:
    ry::Routine LetTheHeroGo(ry::Ref<Agent> hero);
};

}  // namespace game
