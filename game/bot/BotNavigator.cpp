#include "game/bot/BotNavigator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/agent/Registry.h"
#include "game/enemies/DamageObject.h"
#include "game/enemies/JehlyHit.h"
#include "game/level/PadLock.h"
#include "game/level/SpawnZone.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerObject.h"

namespace game {

namespace {

constexpr float kEyeHeight = 1.0f;     // the way is looked along at this height
constexpr float kHazardMargin = 1.0f;  // kept between the hero and a hazard's edge
constexpr float kCloseEnough = 0.75f;  // a teleport or lever this near is being walked into

ry::Vector3 Flat(const ry::Vector3& v) {
    return ry::Vector3(v.x, 0.0f, v.z);
}

// Is the object a closed barrier's blocking part (or the barrier itself)?
bool IsBarrier(const ry::GameObject& o) {
    for (const ry::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<PadLock>())
            return true;
    return false;
}

}  // namespace

void BotNavigator::Reset() {
    m_Move = Move::Done;
    m_Hazards.clear();
    m_Finished.clear();
    m_Finished.reserve(16);  // the zones of a level, seen cleared one by one
    m_ZonesCleared = 0;
    m_Won = false;
}

void BotNavigator::Look(const ry::Vector3& hero) {
    ry::Runtime& rt = ry::Runtime::Current();
    m_Hazards.clear();
    const SpawnZone* next = nullptr;
    float nextDistance = 0.0f;
    bool fighting = false;  // a zone is still releasing or has enemies to come
    const TriggerObject* lever = nullptr;
    float leverDistance = 0.0f;
    // The level's zones, levers, teleports and hazards, each kind from its registry (switched-on
    // components only: what stands in the level now).
    for (const SpawnZone* zone : Registry<SpawnZone>::Items(rt)) {
        if (zone->GetGameObject().IsDestroyed())
            continue;
        if (zone->State == SpawnZone::E_State::E_FINISHED) {
            bool known = false;
            for (const ry::Ref<SpawnZone>& f : m_Finished)
                known = known || f.Get() == zone;
            if (!known) {
                m_Finished.push_back(ry::Ref<SpawnZone>(const_cast<SpawnZone*>(zone)));
                ++m_ZonesCleared;
                m_Won = m_Won || zone->nextLevel;
            }
        } else if (zone->State != SpawnZone::E_State::E_WAITING_FOR_START) {
            fighting = true;
        } else {
            const float d = ry::Math::SqrMagnitude(Flat(zone->GetTransform().Position() - hero));
            if (!next || d < nextDistance) {
                next = zone;
                nextDistance = d;
            }
        }
    }
    for (const TriggerObject* use : Registry<TriggerObject>::Items(rt)) {
        if (use->GetGameObject().IsDestroyed())
            continue;
        const ry::SphereCollider* sphere = use->GetComponent<ry::SphereCollider>();
        if (sphere && sphere->IsEnabled()) {  // not pulled yet
            const float d = ry::Math::SqrMagnitude(Flat(use->GetTransform().Position() - hero));
            if (!lever || d < leverDistance) {
                lever = use;
                leverDistance = d;
            }
        }
    }
    m_Teleports.clear();
    for (const Teleport* teleport : Registry<Teleport>::Items(rt))
        if (!teleport->GetGameObject().IsDestroyed() && teleport->Destination.Get())
            m_Teleports.push_back(teleport);
    // Volumes that hurt the hero (an object that is both kinds is one hazard).
    for (const DamageObject* spikes : Registry<DamageObject>::Items(rt))
        AddHazard(spikes->GetGameObject());
    for (const JehlyHit* nettles : Registry<JehlyHit>::Items(rt)) {
        const DamageObject* spikes = nettles->GetComponent<DamageObject>();
        if (!spikes || !spikes->IsActiveAndEnabled())
            AddHazard(nettles->GetGameObject());
    }

    if (!next) {
        // between two rounds there is nobody to fight, but the zone is not over yet
        m_Move = fighting ? Move::Wait : Move::Done;
        return;
    }
    const ry::Vector3 zone = next->GetTransform().Position();
    m_Move = Move::Walk;
    m_Goal = zone;

    // Is the way to the zone open?
    const ry::Vector3 eye = hero + ry::Vector3(0.0f, kEyeHeight, 0.0f);
    const ry::Vector3 toZone = Flat(zone - hero);
    const float distance = ry::Math::Magnitude(toZone);
    ry::RaycastHit hit;
    if (distance < 0.01f || !ry::Physics::Raycast(eye, toZone, distance, ry::Physics::kAllLayers, hit))
        return;
    const ry::Collider* blocker = hit.collider.Get();
    if (blocker && IsBarrier(blocker->GetGameObject())) {
        m_Move = Move::Wait;  // a closed barrier opens once its zone is cleared
        return;
    }
    if (lever) {
        m_Goal = lever->GetTransform().Position();
        return;
    }
    // A teleport that lands nearer the zone than the hero stands.
    const Teleport* best = nullptr;
    float bestDistance = distance;
    for (const Teleport* t : m_Teleports) {
        const float d = ry::Math::Magnitude(Flat(zone - t->Destination->Position()));
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    if (best)
        m_Goal = best->GetTransform().Position();
}

void BotNavigator::AddHazard(const ry::GameObject& o) {
    if (o.IsDestroyed())
        return;
    if (const ry::BoxCollider* box = o.GetComponent<ry::BoxCollider>()) {
        const ry::Vector3 size = box->Size();
        m_Hazards.push_back({Flat(box->WorldCenter()), 0.5f * std::max(size.x, size.z)});
    }
}

BotNavigator::Move BotNavigator::Goal(const ry::Vector3& hero, ry::Vector3& goal) const {
    if (m_Move == Move::Walk)
        goal = AroundHazards(hero, m_Goal);
    return m_Move;
}

ry::Vector3 BotNavigator::AroundHazards(const ry::Vector3& hero, const ry::Vector3& goal) const {
    const ry::Vector3 from = Flat(hero);
    const ry::Vector3 to = Flat(goal);
    const ry::Vector3 way = to - from;
    const float length = ry::Math::Magnitude(way);
    if (length < kCloseEnough)
        return goal;
    const ry::Vector3 dir = way / length;
    for (const Hazard& h : m_Hazards) {
        const float along = ry::Math::Dot(h.center - from, dir);
        if (along <= 0.0f || along >= length)
            continue;
        const ry::Vector3 nearest = from + dir * along;
        const ry::Vector3 off = nearest - h.center;
        const float clearance = h.radius + kHazardMargin;
        if (ry::Math::Magnitude(off) >= clearance)
            continue;
        // Step round the side the way already passes on (or the left, straight through the middle).
        ry::Vector3 side = ry::Math::Normalized(off);
        if (ry::Math::SqrMagnitude(side) == 0.0f)
            side = ry::Vector3(-dir.z, 0.0f, dir.x);
        return h.center + side * (clearance + 0.3f) + ry::Vector3(0.0f, goal.y, 0.0f);
    }
    return goal;
}

}  // namespace game
