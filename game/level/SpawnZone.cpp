/*
 * Runs a fight area from loading to clearing. Figures are built ahead at creation; the hero's
 * entry starts one of two release routines, which take figures from that reserve and append them
 * to EnemiesAlive. State ties those routines to the physics step: during E_SPAWNING_ENEMIES an
 * empty list does not end the fight, and once a routine sets E_IN_PROGRESS, the next step that
 * finds the list empty calls Finish. Points and enemies are held by reference and looked up again
 * after a wait, as they can be destroyed in between.
 */
#include "game/level/SpawnZone.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/agent/Registry.h"
#include "game/effects/CombatEffectsManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/PadLock.h"
#include "game/level/SpawnPointEnemy.h"
#include "game/player/Player.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

constexpr float kPointGap = 0.2f;           // single release: before each point
constexpr float kEffectLead = 0.1f;         // single release: the effect comes this long first
constexpr float kSettleTime = 4.0f;         // single release: the zone may finish this long after
constexpr float kRoundWaitStep = 0.5f;      // rounds: how often the thinning out is looked at
constexpr float kRetryDelay = 0.2f;         // rounds: a template that gave nothing is tried again
constexpr float kAfterSpawn = 0.1f;         // rounds: after each enemy
constexpr float kMusicBackAfter = 2.5f;     // the hero's music after the zone is cleared
constexpr float kMenuAfter = 1.0f;          // the fade to the menu after the level is won
constexpr float kPreferredDistance = 7.0f;  // spawn points about this far from the hero score best
constexpr float kSpawnAnimationFade = 0.02f;
constexpr int kDeveloperClearKey = '1';

Agent* Hero() {
    Player* player = Player::Instance();
    return player ? player->Agent() : nullptr;
}

ry::AudioSource* HeroAudio() {
    Player* player = Player::Instance();
    return player ? player->GetComponent<ry::AudioSource>() : nullptr;
}

void PlaySpawnEffect(const ry::Transform& at) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->PlaySpawnEffect(at.Position(), at.Forward());
}

}  // namespace

SpawnZone::SpawnZone() {
    // offered to level scripting (scene events)
    Invocable("Enable", &SpawnZone::Enable);
    Invocable("Restart", &SpawnZone::Restart);
}

SpawnZone::~SpawnZone() = default;

void SpawnZone::OnEnable() {
    Registry<SpawnZone>::Add(*this);
}

void SpawnZone::OnDisable() {
    Registry<SpawnZone>::Remove(*this);
}

void SpawnZone::OnCreate() {
    m_SceneObject = &GetGameObject();
    // RootEnemy has to be found before ReserveEnemies, which makes room among its children.
    RootEnemy = ry::Ref<ry::GameObject>(ry::Runtime::Current().FindObject("Enemy"));
    ReserveEnemies();
}

// Destroys only the figures still waiting. Released ones have left m_Reserve in TakeReserved, so
// they are not touched here.
void SpawnZone::OnDestroy() {
    for (const ReservedEnemy& r : m_Reserve)
        if (ry::GameObject* o = r.object.Get())
            ry::Destroy(o);
    m_Reserve.clear();
}

// ---- enemies built ahead ----

void SpawnZone::ReserveEnemies() {
    if (!SpawnRounds.empty()) {
        // Rounds pass no clip, because SpawnEnemiesInRounds does not play a spawn animation; only
        // the single release does.
        for (const RoundInfo& round : SpawnRounds)
            for (const RoundInfo::SpawnInfo& spawn : round.Spawns)
                ReserveEnemy(spawn.EnemyType, nullptr);
    } else {
        for (const ry::Ref<SpawnPointEnemy>& point : SpawnPoints)
            if (const SpawnPointEnemy* p = point.Get())
                ReserveEnemy(p->EnemyType, p->SpawnAnimation);
    }
    // Enough for one full run, so AddEnemy does not make the list reallocate in the middle of the
    // fight.
    EnemiesAlive.reserve(m_Reserve.size());
    // The released enemies join the "Enemy" object (every zone's): room for them among its children now.
    if (ry::GameObject* root = RootEnemy.Get()) {
        ry::Transform& t = root->GetTransform();
        // Adds to the capacity already asked for, not just to the child count, so zones do not eat
        // each other's share: with capacity 10, 2 children and 5 figures here, it asks for 15.
        t.ReserveChildren(std::max(t.ChildCapacity(), t.ChildCount()) + static_cast<int>(m_Reserve.size()));
    }
}

// Builds one figure, prepares it and parks it switched off. A figure without an Agent is destroyed
// and not stored, so each stored entry had an Agent when it was built.
void SpawnZone::ReserveEnemy(E_EnemyType type, const ry::AnimationClip* spawnAnimation) {
    // A template that cannot be built is said at the release, as without the reserve.
    if (!ry::Resources::Exists(TemplatePath(type)))
        return;
    const ry::Prefab* prefab = ry::Resources::Load(TemplatePath(type));
    if (!prefab)
        return;
    const ry::Transform& t = GetTransform();
    ry::GameObject* object = ry::Instantiate(prefab, t.Position(), t.Rotation());
    if (!object)
        return;
    if (!object->GetComponent<Agent>()) {
        ry::Destroy(object);
        return;
    }
    // Clips bound and state copies made now, not at the figure's first step in the fight.
    if (ry::Animation* player = object->GetComponent<ry::Animation>())
        if (spawnAnimation && !player->HasClip(spawnAnimation->Name()))
            player->AddClip(spawnAnimation);
    // The scratch list is emptied before and after use, so no pointers to this figure's animations
    // stay behind in the member.
    m_Prepared.clear();
    object->GetComponentsInChildren<ry::Animation>(m_Prepared, true);
    for (ry::Animation* player : m_Prepared)
        player->Prepare();
    m_Prepared.clear();
    object->SetActive(false);
    m_Reserve.push_back({type, ry::Ref<ry::GameObject>(object)});
}

// Hands out the first waiting figure of the type and removes it from the reserve, so a figure is
// released only once. Null tells GenerateEnemyOnType to build a new one.
Agent* SpawnZone::TakeReserved(E_EnemyType type, const ry::Transform& t) {
    size_t i = 0;
    while (i < m_Reserve.size()) {
        if (m_Reserve[i].type != type) {
            ++i;
            continue;
        }
        ry::GameObject* object = m_Reserve[i].object.Get();
        // Erasing moves the next entry into slot i, so i is not advanced when the figure turns out
        // to be gone and the search goes on.
        m_Reserve.erase(m_Reserve.begin() + static_cast<std::ptrdiff_t>(i));
        if (!object || object->IsDestroyed())
            continue;
        // Placed while still switched off, so the figure does not show up at the zone's position,
        // where it was built.
        object->GetTransform().SetPositionAndRotation(t.Position(), t.Rotation());
        object->SetActive(true);
        return object->GetComponent<Agent>();
    }
    return nullptr;
}

// An index in range can still give null: a destroyed enemy stays in the list until the next
// physics step drops it.
Agent* SpawnZone::GetEnemy(int index) const {
    if (index < 0 || index >= GetEnemyCount()) {
        ry::Log::Error(GetGameObject().Name() + ": SpawnZone.GetEnemy(" + std::to_string(index) + ") out of range (" +
                       std::to_string(GetEnemyCount()) + " alive)");
        return nullptr;
    }
    return EnemiesAlive[static_cast<size_t>(index)].Get();
}

// Opens the barriers only; State and the enemies are left as they are.
void SpawnZone::Enable() {
    if (PadLock* lock = LockIn.Get())
        lock->Unlock();
    if (PadLock* lock = LockOut.Get())
        lock->Unlock();
}

void SpawnZone::Restart() {
    // Also cancels a release under way and a pending NextLevel, which would otherwise go on and
    // change State or load the menu after the reset.
    StopAllRoutines();
    State = E_State::E_WAITING_FOR_START;
    if (PadLock* lock = LockIn.Get())
        lock->Reset();
    if (PadLock* lock = LockOut.Get())
        lock->Reset();
}

// ---- start of combat ----

void SpawnZone::OnTriggerEnter(ry::Collider& other) {
    // Walking in again during or after the fight does nothing until Restart sets the waiting state
    // back.
    if (State != E_State::E_WAITING_FOR_START)
        return;
    Player* player = Player::Instance();
    Agent* hero = player ? player->Agent() : nullptr;
    if (!hero || hero->Controller.Get() != &other)
        return;
    State = E_State::E_IN_PROGRESS;
    if (ry::AudioSource* music = HeroAudio())
        music->Stop();
    player->currentSpawnZone = ry::Ref<SpawnZone>(this);
    player->comboHitNum = 0;
    if (!SpawnRounds.empty())
        StartRoutine(SpawnEnemiesInRounds());
    else
        StartRoutine(SpawnEnemies());
    if (PadLock* lock = LockIn.Get())
        lock->Lock();
    if (PadLock* lock = LockOut.Get())
        lock->Lock();
}

// ---- release ----

ry::Routine SpawnZone::SpawnEnemies() {
    // Keeps OnPhysicsStep from finishing the zone while nobody has been released yet.
    State = E_State::E_SPAWNING_ENEMIES;
    co_await ry::WaitEndOfFrame();
    for (size_t i = 0; i < SpawnPoints.size(); ++i) {
        // Together with the random pause below, the points start about 0.3 to 0.6 s apart.
        co_await ry::WaitSeconds(kPointGap);
        StartRoutine(SpawnEnemy(SpawnPoints[i]));
        co_await ry::WaitSeconds(ry::Random::Range(0.1f, 0.4f));
    }
    // SpawnEnemy runs as its own routine and adds its enemy 0.1 s after it starts. This wait lets
    // the last one join the list before an empty list can count as a win.
    co_await ry::WaitSeconds(kSettleTime);
    State = E_State::E_IN_PROGRESS;
}

// Takes the reference by value, so the routine owns its copy across the wait. The point is looked
// up a second time afterwards, as it may be gone by then.
ry::Routine SpawnZone::SpawnEnemy(ry::Ref<SpawnPointEnemy> point) {
    if (SpawnPointEnemy* p = point.Get())
        PlaySpawnEffect(p->GetTransform());
    co_await ry::WaitSeconds(kEffectLead);
    SpawnPointEnemy* p = point.Get();
    if (!p)
        co_return;
    Agent* enemy = GenerateEnemyOnType(p->EnemyType, p->GetTransform());
    if (!enemy)
        co_return;
    AddEnemy(*enemy);
    if (p->SpawnAnimation)
        if (ry::Animation* player = enemy->GetComponent<ry::Animation>()) {
            // The reserve is matched by type alone, so this figure may have been prepared with
            // another point's clip, or built just now with none.
            if (!player->HasClip(p->SpawnAnimation->Name()))
                player->AddClip(p->SpawnAnimation);
            player->CrossFade(p->SpawnAnimation->Name(), kSpawnAnimationFade);
        }
}

// Releases the rounds in order, one enemy at a time. Each round first waits for the earlier
// enemies to thin out, and the death of the important enemy during such a wait ends the release.
// The zone then finishes once the enemies already out are dead.
ry::Routine SpawnZone::SpawnEnemiesInRounds() {
    State = E_State::E_SPAWNING_ENEMIES;
    ry::Ref<Agent> important;  // a destroyed important enemy reads as empty and counts as dead
    bool hasImportant = false;
    for (size_t r = 0; r < SpawnRounds.size(); ++r) {
        float delay = SpawnRounds[r].SpawnDelay;
        // The delay is used up in whole steps of 0.5 s, so it rounds up: 1.2 goes to 0.7, 0.2 and
        // -0.3, which makes 1.5 s at the longest.
        while (delay > 0.0f) {
            if (hasImportant && (!important.Get() || !important->IsAlive())) {
                State = E_State::E_IN_PROGRESS;
                co_return;
            }
            // The first round of a fresh run finds the list empty and starts without its delay.
            if (EnemiesAlive.empty() || GetEnemyCount() <= SpawnRounds[r].MinEnemiesFomLastRound)
                break;
            co_await ry::WaitSeconds(kRoundWaitStep);
            delay -= kRoundWaitStep;
        }
        for (size_t s = 0; s < SpawnRounds[r].Spawns.size(); ++s) {
            co_await ry::WaitSeconds(SpawnRounds[r].Spawns[s].SpawnDelay);
            // Bound after the wait, and the values needed later are copied below, so this
            // reference is not used across another suspension.
            const RoundInfo::SpawnInfo& spawn = SpawnRounds[r].Spawns[s];
            SpawnPointEnemy* point = GetAvailableSpawnPoint(spawn.SpawnPoint.empty() ? SpawnPoints : spawn.SpawnPoint);
            if (!point) {
                if (!m_ReportedNoPoints)
                    ry::Log::Error(GetGameObject().Name() + ": SpawnZone round " + std::to_string(r) + " spawn " +
                                   std::to_string(s) + " has no spawn point to appear at; skipped");
                m_ReportedNoPoints = true;
                continue;
            }
            ry::Ref<SpawnPointEnemy> at(point);
            // Turns the point itself, so it keeps this facing for later spawns; the enemy takes
            // its rotation from the point.
            if (spawn.RotateToPlayer)
                if (const Agent* hero = Hero()) {
                    const ry::Vector3 dir = ry::Math::Normalized(hero->Position() - point->GetTransform().Position());
                    // A point exactly at the hero's position gives no direction and keeps its
                    // rotation.
                    if (ry::Math::SqrMagnitude(dir) > 0.0f)
                        point->GetTransform().SetRotation(ry::Math::LookRotation(dir));
                }
            const E_EnemyType type = spawn.EnemyType;
            const bool isImportant = spawn.WhenKilledStopSpawn;
            Agent* enemy = nullptr;
            // Ends with an enemy or when the point is gone; until then the rest of the release
            // waits.
            while (true) {
                SpawnPointEnemy* p = at.Get();
                if (!p)
                    break;
                enemy = GenerateEnemyOnType(type, p->GetTransform());
                if (enemy)
                    break;
                co_await ry::WaitSeconds(kRetryDelay);
            }
            if (!enemy)
                continue;
            // The point is still there: the loop looked it up in the same pass that gave the
            // enemy, with no wait since.
            PlaySpawnEffect(at->GetTransform());
            AddEnemy(*enemy);
            // The flag is needed beside the reference, because an empty reference could mean
            // either that no important enemy has appeared or that it was destroyed. A later
            // important enemy replaces the earlier one.
            if (isImportant) {
                important = ry::Ref<Agent>(enemy);
                hasImportant = true;
            }
            co_await ry::WaitSeconds(kAfterSpawn);
        }
    }
    State = E_State::E_IN_PROGRESS;
}

const char* SpawnZone::TemplatePath(E_EnemyType type) {
    switch (type) {
        case E_EnemyType::SwordsMan:
            return "Prefabs/Enemy/EnemySwordsman";
        case E_EnemyType::Peasant:
            return "Prefabs/Enemy/EnemyPeasant";
        case E_EnemyType::TwoSwordsMan:
            return "Prefabs/Enemy/EnemyDoubleSwordsman";
        case E_EnemyType::Bowman:
            return "Prefabs/Enemy/EnemyBowman";
        case E_EnemyType::MiniBoss01:
            return "Prefabs/Enemy/EnemyMiniBoss";
        case E_EnemyType::SwordsManLow:
            return "Prefabs/Enemy/EnemySwordsmanEasy";
        case E_EnemyType::BossOrochi:
            return "Prefabs/Enemy/EnemyBossOrochi";
        // None and types without a case of their own get the easy peasant, so the path is never
        // null.
        default:
            return "Prefabs/Enemy/EnemyPeasantEasy";
    }
}

// Takes from the reserve first and builds a figure only when no waiting one of that type is left.
// Null means the template gave no usable enemy; the single release then skips the point, while the
// rounds try again.
Agent* SpawnZone::GenerateEnemyOnType(E_EnemyType type, const ry::Transform& t) {
    if (Agent* reserved = TakeReserved(type, t))
        return reserved;
    const char* path = TemplatePath(type);
    if (!m_ReportedReserveUsedUp) {
        m_ReportedReserveUsedUp = true;
        ry::Log::Info(GetGameObject().Name() + ": SpawnZone releases more enemies than it built ahead; '" + path +
                      "' is built now");
    }
    const ry::Prefab* prefab = ry::Resources::Load(path);
    if (!prefab)
        return nullptr;
    ry::GameObject* object = ry::Instantiate(prefab, t.Position(), t.Rotation());
    if (!object)
        return nullptr;
    Agent* agent = object->GetComponent<Agent>();
    if (!agent) {
        ry::Log::Error(std::string("the enemy template '") + path + "' has no Agent");
        ry::Destroy(object);
    }
    return agent;
}

// Both kinds of release end here. Once in the list, the enemy holds the zone open until
// OnPhysicsStep finds it dead or gone.
void SpawnZone::AddEnemy(Agent& enemy) {
    enemy.PrepareForStart();
    enemy.SoundPlaySpawn();
    if (ry::GameObject* root = RootEnemy.Get())
        enemy.GetTransform().SetParent(&root->GetTransform(), true);
    EnemiesAlive.push_back(ry::Ref<Agent>(&enemy));
}

SpawnPointEnemy* SpawnZone::GetAvailableSpawnPoint(const std::vector<ry::Ref<SpawnPointEnemy>>& points) const {
    if (points.empty())
        return nullptr;
    const Agent* hero = Hero();
    // Without a hero, distances are measured from the world origin.
    const ry::Vector3 p = hero ? hero->Position() : ry::Vector3(0.0f, 0.0f, 0.0f);
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const SpawnPointEnemy* point = points[i].Get();
        if (!point)
            continue;
        const float d = ry::Math::Distance(point->GetTransform().Position(), p);
        // Distance is capped at 14, so v runs from 0 at the hero through 1 at 7 units to 2 at 14
        // and beyond.
        const float v = std::min(d, 2.0f * kPreferredDistance) / kPreferredDistance;
        const float score = Mathfx::Hermite(0.0f, kPreferredDistance, v);
        // Starting from 0 with a strict comparison leaves out points that score 0 or less, and on
        // a tie the earlier point stays.
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    // The random pick does not skip empty references, so the result can be null even for a list
    // with entries; the caller checks for that.
    if (best == -1)
        best = ry::Random::Range(0, static_cast<int>(points.size()));
    return points[static_cast<size_t>(best)].Get();
}

// ---- bookkeeping ----

void SpawnZone::OnPhysicsStep() {
    // Going from last to first, an erase only shifts entries already checked, so none is skipped.
    for (size_t i = EnemiesAlive.size(); i-- > 0;) {
        const Agent* enemy = EnemiesAlive[i].Get();
        if (!enemy || !enemy->IsAlive())
            EnemiesAlive.erase(EnemiesAlive.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (State == E_State::E_IN_PROGRESS && EnemiesAlive.empty())
        Finish();
}

// Changing State first makes this run once per fight, as OnPhysicsStep calls it only in
// E_IN_PROGRESS. LockIn stays locked; only the way on opens.
void SpawnZone::Finish() {
    State = E_State::E_FINISHED;
    if (PadLock* lock = LockOut.Get())
        lock->Unlock();
    // The hero's music comes back (a hero without a music clip has nothing to resume).
    if (ry::AudioSource* music = HeroAudio())
        if (music->clip)
            music->PlayDelayed(kMusicBackAfter);
    if (Player* player = Player::Instance())
        player->HealToFullHealth();
    if (!nextLevel)
        return;
    // The win is recorded before the wait in NextLevel, not after the fade.
    LevelProgress::UnlockNextLevel(true);
    LevelProgress::SetMenuOpen();
    StartRoutine(NextLevel());
}

ry::Routine SpawnZone::NextLevel() {
    co_await ry::WaitSeconds(kMenuAfter);
    Transition::LoadLevel("MainMenu", duration, color);
}

// ---- developer shortcut ----

void SpawnZone::OnUpdate() {
    // Works in any state. During a release the routines keep running, so further enemies still
    // appear.
    if (ry::Input::GetKeyDown(kDeveloperClearKey))
        DestroyEnemies();
}

// Does not call Finish itself: if the release is over, the next physics step finds the list empty
// and does so.
void SpawnZone::DestroyEnemies() {
    for (const ry::Ref<Agent>& enemy : EnemiesAlive)
        if (Agent* e = enemy.Get())
            ry::Destroy(&e->GetGameObject());
    // They go at the end of the frame; they leave the list (and the hero's targets) now.
    EnemiesAlive.clear();
    if (PadLock* lock = LockOut.Get())
        lock->Unlock();
}

}  // namespace game
