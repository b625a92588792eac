// BotNavigator: where the --bot pilot walks when nothing is left to fight, from what a player
// sees of the level: the spawn zone still waiting ahead, and whether the way to it is open. A way
// shut by a closed barrier is waited out (it opens when its zone is cleared); a way shut by
// anything else is opened by the lever still to be pulled, or gone round through a teleport that
// lands nearer the zone. Hazards on the way are walked round. It also counts the zones cleared and
// notices when the level's last zone is won.
//
// The level is looked at every kRescanFrames frames (levers, teleports, hazards and zones are few
// and stand still); between looks the pilot walks to the last goal.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class GameObject;
}

namespace game {

class SpawnZone;
class Teleport;

class BotNavigator {
public:
    enum class Move { Walk, Wait, Done };

    // Looks at the level again; call before Goal when the pilot rescans.
    void Look(const ry::Vector3& hero);
    // What to do with nothing to fight: walk to `goal`, wait where the hero stands, or nothing
    // is left (every zone done).
    Move Goal(const ry::Vector3& hero, ry::Vector3& goal) const;

    int ZonesCleared() const { return m_ZonesCleared; }
    bool LevelWon() const { return m_Won; }
    // Forgets the level (a reloaded scene).
    void Reset();

private:
    struct Hazard {
        ry::Vector3 center;
        float radius;
    };
    ry::Vector3 AroundHazards(const ry::Vector3& hero, const ry::Vector3& goal) const;
    void AddHazard(const ry::GameObject& o);

    Move m_Move = Move::Done;
    ry::Vector3 m_Goal{0.0f, 0.0f, 0.0f};
    std::vector<Hazard> m_Hazards;
    std::vector<const Teleport*> m_Teleports;    // scratch of Look
    std::vector<ry::Ref<SpawnZone>> m_Finished;  // zones seen cleared
    int m_ZonesCleared = 0;
    bool m_Won = false;
};

}  // namespace game
