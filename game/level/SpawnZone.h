// SpawnZone: one combat area of a level. When the hero walks into its trigger volume it releases
// its enemies, all at once or in timed rounds, and keeps the list of those still alive
// (EnemiesAlive): the hero's targeting and sword hits look only at the living enemies of the zone
// the hero is fighting in (Player::currentSpawnZone).
//
// What is here: the zone's designer data (rounds, spawn points, fade of the level end), its phase
// and its alive list, which drops every enemy that has died or gone at each physics step. Entering,
// releasing, barriers and the end of the level come with the level flow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/E_EnemyType.h"

namespace ry {
class GameObject;
}

namespace game {

class Agent;
class SpawnPointEnemy;

class SpawnZone : public ry::Component {
public:
    enum class E_State : int32_t {
        E_WAITING_FOR_START = 0,
        E_SPAWNING_ENEMIES = 1,
        E_IN_PROGRESS = 2,
        E_FINISHED = 3,
    };

    // One round of a zone's release (designer data).
    struct RoundInfo {
        // One enemy of a round.
        struct SpawnInfo {
            E_EnemyType EnemyType = E_EnemyType::None;
            std::vector<ry::Ref<SpawnPointEnemy>> SpawnPoint;  // candidates; empty: the zone's SpawnPoints
            float SpawnDelay = 0.0f;                           // seconds before this spawn
            bool RotateToPlayer = true;                        // turn the point to the hero first
            bool WhenKilledStopSpawn = false;                  // the zone's important enemy

            template <class F>
            void Fields(F& f) {
                f("EnemyType", EnemyType);
                f("SpawnPoint", SpawnPoint);
                f("SpawnDelay", SpawnDelay);
                f("RotateToPlayer", RotateToPlayer);
                f("WhenKilledStopSpawn", WhenKilledStopSpawn);
            }
        };

        std::vector<SpawnInfo> Spawns;   // released in order
        float SpawnDelay = 0.0f;         // longest wait for the previous enemies to thin out, seconds
        int MinEnemiesFomLastRound = 0;  // the round starts early once at most this many are alive

        template <class F>
        void Fields(F& f) {
            f("Spawns", Spawns);
            f("SpawnDelay", SpawnDelay);
            f("MinEnemiesFomLastRound", MinEnemiesFomLastRound);
        }
    };

    SpawnZone();
    ~SpawnZone() override;

    // ---- designer fields ----
    std::vector<RoundInfo> SpawnRounds;  // empty: one enemy per spawn point
    std::vector<ry::Ref<SpawnPointEnemy>> SpawnPoints;
    bool nextLevel = false;  // the last zone of the level
    float duration = 1.0f;   // seconds of the fade when the level ends
    ry::Color color = ry::Color::Black();

    // ---- live state ----
    ry::Ref<ry::GameObject> RootEnemy;         // the object named "Enemy", parent of the zone's enemies
    std::vector<ry::Ref<Agent>> EnemiesAlive;  // released here and not yet seen dead, in release order
    E_State State = E_State::E_WAITING_FOR_START;

    template <class F>
    void Fields(F& f) {
        f("SpawnRounds", SpawnRounds);
        f("SpawnPoints", SpawnPoints);
        f("nextLevel", nextLevel);
        f("duration", duration);
        f("color", color);
    }

    bool IsActive() const { return !EnemiesAlive.empty(); }
    // The enemy at `index` of EnemiesAlive; null (and an error naming the zone) out of range.
    Agent* GetEnemy(int index) const;
    int GetEnemyCount() const { return static_cast<int>(EnemiesAlive.size()); }

    void OnCreate() override;
    // Drops the enemies that are no longer alive (or were destroyed), last to first.
    void OnPhysicsStep() override;
    const char* TypeName() const override { return "SpawnZone"; }

private:
    ry::GameObject* m_SceneObject = nullptr;
};

}  // namespace game

RY_ENUM_NAMES(game::SpawnZone::E_State, {game::SpawnZone::E_State::E_WAITING_FOR_START, "E_WAITING_FOR_START"},
              {game::SpawnZone::E_State::E_SPAWNING_ENEMIES, "E_SPAWNING_ENEMIES"},
              {game::SpawnZone::E_State::E_IN_PROGRESS, "E_IN_PROGRESS"},
              {game::SpawnZone::E_State::E_FINISHED, "E_FINISHED"});
