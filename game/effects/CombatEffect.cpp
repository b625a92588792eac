/*
 * Keeps effect copies moving between a free queue and a played list, so that a play instantiates
 * only when no free copy is left. Init fills Cache; Play moves its front copy to InUse, and
 * Recycle or Return switches it off and appends it to Cache again. Get bypasses InUse, so Recycle
 * cannot see such a copy and its taker must call Return. SetHolder belongs before Init, because
 * copies are parented to the holder as they are made.
 */
#include "game/effects/CombatEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Drops the entries whose copy was destroyed (parented to a character that went away).
void DropDestroyed(std::vector<CacheData>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const CacheData& c) { return c.IsEmpty(); }), list.end());
}

}  // namespace

void CombatEffect::SetHolder(ry::Transform* holder, std::string name) {
    m_Holder = ry::Ref<ry::Transform>(holder);
    m_Name = std::move(name);
}

void CombatEffect::Init(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Template)
            return;
        ry::GameObject* copy = ry::Instantiate(Template, m_Holder.Get());
        if (!copy) {
            // The template is broken (the loader has said why); do not try again and again.
            ry::Log::Error("EFFECTS: pool '" + m_Name + "' could not make a copy of '" + Template->Path() + "'");
            // Clearing the pointer makes later Init calls stop at once, while copies already made
            // go on circulating.
            Template = nullptr;
            return;
        }
        CacheData c;
        c.SceneObject = ry::Ref<ry::GameObject>(copy);
        c.Placement = ry::Ref<ry::Transform>(&copy->GetTransform());
        std::vector<ry::ParticleSystem*> systems = copy->GetComponentsInChildren<ry::ParticleSystem>(true);
        // Systems beyond the slots in Particles are not recorded, so Play does not start them
        // itself and IsFinished does not wait for them.
        for (size_t k = 0; k < systems.size() && k < c.Particles.size(); ++k)
            c.Particles[k] = ry::Ref<ry::ParticleSystem>(systems[k]);
        ++m_Made;
        // Both lists get room for the copies made so far, so moving copies between them need not
        // allocate; the first copy asks for room for 2.
        if (Cache.capacity() < static_cast<size_t>(m_Made))
            Cache.reserve(static_cast<size_t>(m_Made) * 2);
        if (InUse.capacity() < static_cast<size_t>(m_Made))
            InUse.reserve(static_cast<size_t>(m_Made) * 2);
        copy->SetActive(false);
        Cache.push_back(c);
    }
}

bool CombatEffect::TakeFree(CacheData& out) {
    // The first pass discards destroyed copies until it finds a live one; if none is left, two are
    // made and the second pass takes one of them. When Init makes nothing, the second pass finds
    // the queue empty and the result is false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (!Cache.empty()) {
            CacheData c = Cache.front();
            Cache.erase(Cache.begin());
            if (!c.IsEmpty()) {
                out = c;
                return true;
            }
        }
        if (attempt == 0)
            Init(2);
    }
    if (!Template && !m_MissingLogged) {
        m_MissingLogged = true;
        ry::Log::Error("EFFECTS: pool '" + m_Name + "' has no effect template; nothing is played");
    }
    return false;
}

CacheData CombatEffect::Get() {
    CacheData c;
    TakeFree(c);
    return c;
}

CacheData CombatEffect::Play(const ry::Vector3& pos, const ry::Vector3& dir) {
    CacheData c;
    if (!TakeFree(c))
        return c;
    ry::Transform* t = c.Placement.Get();
    const ry::Vector3 facing = ry::Math::Normalized(ry::Vector3(dir.x, dir.y, dir.z));
    if (ry::Math::SqrMagnitude(facing) > 0.0f)
        t->SetPositionAndRotation(pos, ry::Math::LookRotation(facing));
    else
        t->SetPosition(pos);
    // The deadline is set before the copy enters InUse, since the list stores its own value; with
    // MaxLifetime 5, a play at level time 12 is due back at 17.
    c.ReturnBy = ry::Time::TimeSinceLevelLoad() + MaxLifetime;
    InUse.push_back(c);
    ry::GameObject* o = c.SceneObject.Get();
    o->SetActive(true);  // particle systems that play on awake start here
    for (const ry::Ref<ry::ParticleSystem>& p : c.Particles)
        if (ry::ParticleSystem* ps = p.Get())
            if (!ps->playOnAwake && ps->IsActiveAndEnabled())
                ps->Play();
    return c;
}

void CombatEffect::SwitchOff(const CacheData& c) {
    ry::GameObject* o = c.SceneObject.Get();
    if (!o)
        return;
    ry::Transform* holder = m_Holder.Get();
    if (o->GetTransform().Parent() != holder)
        o->GetTransform().SetParent(holder, true);
    o->SetActive(false);
}

void CombatEffect::Return(const CacheData& c) {
    if (c.IsEmpty())
        return;
    if (std::find(Cache.begin(), Cache.end(), c) != Cache.end()) {
        // Given back twice: a copy queued twice would be handed to two users at once.
        ry::Log::Error("EFFECTS: pool '" + m_Name + "' was given back a copy that is already free");
        return;
    }
    // Copies from Get are not listed in InUse, so not finding one here is normal.
    auto it = std::find(InUse.begin(), InUse.end(), c);
    if (it != InUse.end())
        InUse.erase(it);
    SwitchOff(c);
    Cache.push_back(c);
}

bool CombatEffect::IsFinished(const CacheData& c, float levelTime) const {
    if (levelTime >= c.ReturnBy)
        return true;
    bool any = false;
    for (const ry::Ref<ry::ParticleSystem>& p : c.Particles) {
        const ry::ParticleSystem* ps = p.Get();
        if (!ps)
            continue;
        any = true;
        if (ps->IsActiveAndEnabled() && ps->IsAlive())
            return false;
    }
    // A copy without particles is shown until its time is up.
    return any;
}

void CombatEffect::Recycle(float levelTime) {
    bool destroyedSeen = false;
    for (size_t i = 0; i < InUse.size();) {
        // Taken by value because the erase below shifts the list. After an erase i stays put: with
        // A, B, C and A finished, B moves to index 0 and is looked at next.
        const CacheData c = InUse[i];
        if (c.IsEmpty()) {
            destroyedSeen = true;
            ++i;
            continue;
        }
        if (!IsFinished(c, levelTime)) {
            ++i;
            continue;
        }
        InUse.erase(InUse.begin() + static_cast<std::ptrdiff_t>(i));
        SwitchOff(c);
        Cache.push_back(c);
    }
    if (destroyedSeen)
        DropDestroyed(InUse);
}

}  // namespace game
