/*
 * Turns combat events and direct calls into plays on ten effect pools. OnCreate subscribes to the
 * events, gives each pool its holder and then fills it; OnUpdate lets the pools take back finished
 * copies. Effects at a place are played and forgotten, while whirl and roll copies are lent to a
 * character and must be handed back. The disappear pool starts small and is enlarged once the
 * scene's agents can be counted.
 */
#include "game/effects/CombatEffectsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/combat/CombatEvents.h"

namespace game {

void CombatEffectsManager::OnCreate() {
    CombatEffectsManager* previous = Instance();
    if (previous && previous != this)
        ry::Log::Error(GetGameObject().Name() + " is singleton, somebody is creating another instance !!");
    MonoSingleton<CombatEffectsManager>::OnCreate();
    // A dead body's fade-out starts with the disappear effect where it lies.
    Agent::FadingOut.Connect(this, [this](const Agent& body) {
        // More than one manager may be subscribed, so each handler checks that its own is the one
        // in force; otherwise one event could play twice.
        if (Instance() == this)
            PlayDisappearEffect(body.Position(), body.Forward());
    });
    // A whirl's blades show around the whirler until it hands them back.
    CombatEvents::WhirlBlades.Connect(this, [this](WhirlBladesEvent& e) {
        // The copy goes back to the sender through the event itself, and WhirlBladesDone must
        // later bring the same copy for the pool to reuse it.
        if (Instance() == this && e.Parent)
            e.Blades = PlayWhirlEffect(*e.Parent);
    });
    CombatEvents::WhirlBladesDone.Connect(this, [this](const WhirlBladesDoneEvent& e) {
        if (Instance() == this)
            ReturnWhirlEffect(e.Blades);
    });
    // Blood, sparks and the critical flash where the fight's blows fall.
    CombatEvents::Blocked.Connect(this, [this](const BlockedEvent& e) {
        if (Instance() == this)
            PlayBlockHitEffect(e.Position, e.Direction);
    });
    CombatEvents::Injured.Connect(this, [this](const InjuredEvent& e) {
        if (Instance() == this)
            PlayBloodEffect(e.Position, e.Direction);
    });
    CombatEvents::Killed.Connect(this, [this](const KilledEvent& e) {
        if (Instance() != this)
            return;
        if (e.FromBehind)
            PlayCriticalEffect(e.Position, e.Direction);
        else
            PlayBloodBigEffect(e.Position, e.Direction);
    });

    // Holders come before the Init calls below, which parent each new copy to the holder and use
    // the pool's name in errors.
    ry::Transform* holder = &GetTransform();
    Blood.SetHolder(holder, "Blood");
    BloodBig.SetHolder(holder, "BloodBig");
    BlockHit.SetHolder(holder, "BlockHit");
    BlockBreak.SetHolder(holder, "BlockBreak");
    Critical.SetHolder(holder, "Critical");
    Knockdown.SetHolder(holder, "Knockdown");
    Spawn.SetHolder(holder, "Spawn");
    Disappear.SetHolder(holder, "Disappear");
    Whirl.SetHolder(holder, "Whirl");
    Roll.SetHolder(holder, "Roll");

    // Creation order: the carried effects come before spawn and disappear.
    Blood.Init(kBloodCount);
    BloodBig.Init(kBloodBigCount);
    BlockHit.Init(kBlockHitCount);
    BlockBreak.Init(kBlockBreakCount);
    Critical.Init(kCriticalCount);
    Knockdown.Init(kKnockdownCount);
    Whirl.Init(kWhirlCount);
    Roll.Init(kRollCount);
    Spawn.Init(kSpawnCount);
    Disappear.Init(kDisappearCount);
}

void CombatEffectsManager::OnSceneLoaded() {
    GrowDisappearPool();
}

void CombatEffectsManager::OnStart() {
    GrowDisappearPool();  // already done when the manager came with a scene load
}

void CombatEffectsManager::GrowDisappearPool() {
    int enemies = 0;
    for (const ry::GameObject* o : ry::Runtime::Current().Objects())
        if (!o->IsDestroyed() && o->Tag() != kHeroTag && o->GetComponent<Agent>())
            ++enemies;
    // With 4 enemies and 1 copy made, 3 more are added; with 9 the cap of 6 applies and 5 are
    // added. Since MadeCount is compared, a second call adds nothing unless the number of enemies
    // has grown.
    const int wanted = std::min(enemies, kDisappearAhead);
    if (wanted > Disappear.MadeCount())
        Disappear.Init(wanted - Disappear.MadeCount());
}

void CombatEffectsManager::OnUpdate() {
    const float now = ry::Time::TimeSinceLevelLoad();
    Blood.Recycle(now);
    BloodBig.Recycle(now);
    BlockHit.Recycle(now);
    BlockBreak.Recycle(now);
    Critical.Recycle(now);
    Knockdown.Recycle(now);
    Spawn.Recycle(now);
    Disappear.Recycle(now);
    // Whirl and roll copies come from Get and are not in InUse, so these calls do not take back
    // one that is still carried.
    Whirl.Recycle(now);
    Roll.Recycle(now);
}

void CombatEffectsManager::OnDestroy() {
    MonoSingleton<CombatEffectsManager>::OnDestroy();
}

CombatEffectsManager::CacheData CombatEffectsManager::PlayWhirlEffect(ry::Transform& parent) {
    CacheData c = Whirl.Get();
    ry::Transform* t = c.Placement.Get();
    // No live copy could be had, so the caller receives an empty one, which Return ignores.
    if (!t)
        return c;
    t->SetParent(&parent, true);
    const ry::Vector3 forward = parent.Forward();
    t->SetPositionAndRotation(parent.Position() + ry::Vector3(0.0f, kWhirlHeight, 0.0f),
                              ry::Math::LookRotation(forward));
    // Switched on last, so the particles start with the copy already placed; a parent at height 2
    // puts it at 3.6.
    c.SceneObject->SetActive(true);
    return c;
}

void CombatEffectsManager::ReturnWhirlEffect(const CacheData& c) {
    Whirl.Return(c);
}

CombatEffectsManager::CacheData CombatEffectsManager::PlayRollEffect(ry::Transform& parent) {
    CacheData c = Roll.Get();
    ry::Transform* t = c.Placement.Get();
    if (!t)
        return c;
    t->SetParent(&parent, false);
    t->SetLocalPosition(ry::Vector3(0.0f, 0.0f, 0.0f));
    // The dust trails behind the roller: a parent facing (0, 0, 1) gets an effect facing (0, 0,
    // -1).
    t->SetRotation(ry::Math::LookRotation(-parent.Forward()));
    c.SceneObject->SetActive(true);
    return c;
}

void CombatEffectsManager::ReturnRolllEffect(const CacheData& c) {
    Roll.Return(c);
}

}  // namespace game
