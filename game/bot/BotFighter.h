// BotFighter: the fighting sense of the --bot pilot. Each frame the pilot shows it what a player
// sees near the hero (the enemies it watches, the arrows in the air, the hazards on the ground) and
// asks whether to get out of the way: it answers with a direction to turn to and whether to roll
// now. It rolls out of a two-sword fighter's whirl (and keeps running from it while the spin
// lasts), out of the line of an arrow, and away from an enemy that starts a strike while the hero
// is not striking itself; it keeps the hero from walking or rolling into a hazard.
//
// It also keeps the fight's tally for the summary: the hero's lowest health, the strikes enemies
// began (per kind) and the arrows shot and landed.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/E_CurrentStatus.h"
#include "game/agent/E_EnemyType.h"

namespace ry {
class GameObject;
class Runtime;
}  // namespace ry

namespace game {

class Agent;
class AnimComponent;
class Arrow;
class ArrowManager;

class BotFighter {
public:
    // What to do this frame instead of fighting on.
    struct Dodge {
        bool active = false;                    // false: fight on
        ry::Vector3 heading{0.0f, 0.0f, 0.0f};  // where to face (flat, unit)
        bool roll = false;                      // press roll now
        bool run = false;                       // walk along the heading (fleeing)
    };

    BotFighter();

    // Looks for arrows and hazards (call every few frames; they are scene objects like any other).
    void Scan(ry::Runtime& rt);
    // Forgets the scene (after a reload); the tally goes on.
    void Rearm();

    // The hero at `position` facing `forward`, striking or not, among `enemies`.
    Dodge Decide(const Agent& hero, bool heroStriking, const std::vector<ry::Ref<Agent>>& enemies);
    // `dir` bent aside so that walking from `position` does not step into a hazard.
    ry::Vector3 AvoidHazards(const ry::Vector3& position, const ry::Vector3& dir) const;

    // ---- the tally ----
    void Watch(const Agent& hero, const std::vector<ry::Ref<Agent>>& enemies);
    float LowestHealth() const { return m_LowestHealth; }
    std::vector<std::pair<std::string, int>> EnemyStrikes() const;
    int ArrowsShot() const { return m_ArrowsShot; }
    int ArrowsHit() const { return m_ArrowsHit; }

private:
    struct Hazard {
        ry::Vector3 center{0.0f, 0.0f, 0.0f};
        ry::Vector3 half{0.0f, 0.0f, 0.0f};  // half extents on the ground, with a margin
    };
    struct Seen {
        ry::Ref<Agent> enemy;
        const Agent* agent = nullptr;  // the same, for a quick comparison
        E_CurrentStatus status = E_CurrentStatus::E_Idle;
        int strikeFrames = 0;  // frames since its strike began (0: not striking)
    };

    void AddHazard(const ry::GameObject& o);
    bool InHazard(const ry::Vector3& p) const;
    Seen& SeenOf(const Agent& enemy, size_t hint);
    // `hint`: the enemy's place in the list being walked (where its entry usually is).
    bool Whirling(const Agent& enemy, size_t hint);
    const AnimComponent* AnimComponentOf(const Agent& enemy, size_t hint);

    std::vector<ry::Ref<Arrow>> m_Arrows;
    std::vector<Hazard> m_Hazards;
    std::vector<Seen> m_Seen;
    // Each enemy's animation component, found once: finding a component by its type is a chain of
    // casts, and the whirl check asks for it every frame for every enemy near the hero.
    struct AnimOf {
        const Agent* agent = nullptr;
        ry::Ref<AnimComponent> anim;
    };
    std::vector<AnimOf> m_AnimOf;
    int m_RollCooldown = 0;  // frames before the next roll may be pressed
    int m_TurnFrames = 0;    // frames spent turning to the current dodge
    ry::Vector3 m_DodgeHeading{0.0f, 0.0f, 0.0f};
    int m_DodgeFrames = 0;  // frames left of the current dodge
    bool m_Rolled = false;  // the current dodge's roll has started

    float m_LowestHealth = -1.0f;
    std::array<int, 12> m_StrikesByType{};  // by E_EnemyType value 0..11
    ry::Ref<ArrowManager> m_Arrows0;        // the manager whose counts are taken
    int m_ShotBase = 0, m_HitBase = 0;
    int m_ArrowsShot = 0, m_ArrowsHit = 0;
};

}  // namespace game
