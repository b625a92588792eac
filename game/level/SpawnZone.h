// SpawnZone: one combat area of a level. When the hero walks into its trigger volume it releases
// its enemies, all at once or in timed rounds, and keeps the list of those still alive
// (EnemiesAlive): the hero's targeting and sword hits look only at the living enemies of the zone
// the hero is fighting in (Player::currentSpawnZone).
//
// Walking in (the hero's own character controller only) locks LockIn and LockOut and starts the
// release; every physics step drops the enemies that died; the first step with the release over and
// nobody left alive finishes the zone: LockOut opens, the hero's music comes back 2.5 s later and
// the hero heals, and the level's last zone (nextLevel) records the win and fades to "MainMenu" 1 s
// later. Key 1 (a developer shortcut) destroys the zone's enemies at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/agent/E_EnemyType.h"
#include "game/combat/EnemyZone.h"

namespace ry {
class Animation;
class AnimationClip;
class Collider;
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class Agent;
class PadLock;
class SpawnPointEnemy;

class SpawnZone : public EnemyZone {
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
    ry::Ref<PadLock> LockIn;   // closes the way back; may be absent
    ry::Ref<PadLock> LockOut;  // closes the way on; may be absent
    bool nextLevel = false;    // the last zone of the level
    float duration = 1.0f;     // seconds of the fade when the level ends
    ry::Color color = ry::Color::Black();

    // ---- live state ----
    ry::Ref<ry::GameObject> RootEnemy;  // the object named "Enemy", parent of the zone's enemies
    E_State State = E_State::E_WAITING_FOR_START;

    template <class F>
    void Fields(F& f) {
        f("SpawnRounds", SpawnRounds);
        f("SpawnPoints", SpawnPoints);
        f("LockIn", LockIn);
        f("LockOut", LockOut);
        f("nextLevel", nextLevel);
        f("duration", duration);
        f("color", color);
    }

    bool IsActive() const { return !EnemiesAlive.empty(); }
    bool WaitsForHero() const override { return State == E_State::E_WAITING_FOR_START; }
    // The enemy at `index` of EnemiesAlive; null (and an error naming the zone) out of range.
    Agent* GetEnemy(int index) const;
    int GetEnemyCount() const { return static_cast<int>(EnemiesAlive.size()); }

    // Unlocks LockIn, then LockOut.
    void Enable();
    // Stops every routine of the zone, waits for the hero again and resets both barriers; the alive
    // list stays as it is.
    void Restart();

    // The resource path of the enemy template of a type.
    static const char* TemplatePath(E_EnemyType type);
    // The point the next enemy appears at: the one scoring best by distance to the hero (about 7
    // units preferred), a random one when none scores above 0; null for an empty list.
    SpawnPointEnemy* GetAvailableSpawnPoint(const std::vector<ry::Ref<SpawnPointEnemy>>& points) const;

    void OnEnable() override;   // joins Registry<SpawnZone> (the bot looks at the level through it)
    void OnDisable() override;  // leaves it
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    // Drops the enemies that are no longer alive (or were destroyed), last to first, and finishes
    // the zone once the release is over and nobody is left.
    void OnPhysicsStep() override;
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "SpawnZone"; }

private:
    ry::Routine SpawnEnemiesInRounds();
    ry::Routine SpawnEnemies();
    ry::Routine SpawnEnemy(ry::Ref<SpawnPointEnemy> point);
    ry::Routine NextLevel();
    Agent* GenerateEnemyOnType(E_EnemyType type, const ry::Transform& t);
    // The released enemy joins the level: blackboard reset, spawn sound, parent, alive list.
    void AddEnemy(Agent& enemy);
    void Finish();
    void DestroyEnemies();

    // The enemies the release names are built while the level loads (one per spawn of the rounds,
    // or one per spawn point) and wait switched off; a release takes one of its type, places it
    // and switches it on, so building a figure never falls into the fight. A release beyond the
    // reserve (the zone restarted) builds its enemy then, as the reserve was sized for one run.
    struct ReservedEnemy {
        E_EnemyType type = E_EnemyType::None;
        ry::Ref<ry::GameObject> object;
    };
    void ReserveEnemies();
    void ReserveEnemy(E_EnemyType type, const ry::AnimationClip* spawnAnimation);
    Agent* TakeReserved(E_EnemyType type, const ry::Transform& t);

    ry::GameObject* m_SceneObject = nullptr;
    bool m_ReportedNoPoints = false;
    std::vector<ReservedEnemy> m_Reserve;
    std::vector<ry::Animation*> m_Prepared;  // scratch of ReserveEnemy
    bool m_ReportedReserveUsedUp = false;
};

}  // namespace game

RY_ENUM_NAMES(game::SpawnZone::E_State, {game::SpawnZone::E_State::E_WAITING_FOR_START, "E_WAITING_FOR_START"},
              {game::SpawnZone::E_State::E_SPAWNING_ENEMIES, "E_SPAWNING_ENEMIES"},
              {game::SpawnZone::E_State::E_IN_PROGRESS, "E_IN_PROGRESS"},
              {game::SpawnZone::E_State::E_FINISHED, "E_FINISHED"});
