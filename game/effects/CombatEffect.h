// CombatEffect: the pool of one kind of combat effect (blood, sparks, dust...). It holds copies of
// one effect template, made in advance and switched off; playing takes the first free copy, and an
// empty pool makes two more copies first.
//
// Copies handed out by Play come back by themselves: every frame the manager calls Recycle, which
// returns a played copy once all of its particle systems have finished (no live particles and not
// playing), or at the latest MaxLifetime seconds after it was played (templates that loop, or that
// have no particles). A returned copy is switched off, so the next play starts its particles afresh.
// A pool therefore holds as many copies as were ever playing at once, however long the level runs.
// Copies taken with Get (whirl, roll) belong to the caller until it gives them back with Return.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/math/Math.h"
#include "game/combat/CacheData.h"

namespace ry {
class Transform;
}  // namespace ry

namespace game {

class CombatEffect {
public:
    // ---- designer fields ----
    const ry::Prefab* Template = nullptr;  // the effect; no template: the pool stays empty
    float MaxLifetime = 5.0f;              // seconds a played copy may stay out at most

    template <class F>
    void Fields(F& f) {
        f("Template", Template);
        f("MaxLifetime", MaxLifetime);
    }

    // ---- state ----
    std::vector<CacheData> Cache;  // free copies, first out first
    std::vector<CacheData> InUse;  // copies handed out by Play, oldest first

    // Makes `count` copies (stops at once when there is no template); each is switched off and
    // queued at the end of Cache. Copies are children of `holder` (the manager's object) when given.
    void Init(int count);
    // Takes the first free copy (making two more when none is free). The copy is not entered into
    // InUse; the caller gives it back with Return. Empty when the pool has no template.
    CacheData Get();
    // Takes the first free copy, enters it into InUse, places it at `pos` turned to face `dir`
    // (kept as it is for a zero direction), switches it on and starts its particles.
    // Returns the copy played (empty when the pool has no template).
    CacheData Play(const ry::Vector3& pos, const ry::Vector3& dir);
    // Puts a copy back at the end of Cache: out of InUse, switched off, under the holder again.
    // A copy that is already free or was destroyed is left alone.
    void Return(const CacheData& c);
    // Gives back the copies from Play whose particles have finished (see above); drops copies that
    // were destroyed. Called once a frame by the manager.
    void Recycle(float levelTime);

    // Copies this pool has made so far (free, out, or since destroyed with what they were parented to).
    int MadeCount() const { return m_Made; }
    int FreeCount() const { return static_cast<int>(Cache.size()); }
    int InUseCount() const { return static_cast<int>(InUse.size()); }

    // The manager's object (parent of the free copies) and the pool's name for log lines.
    void SetHolder(ry::Transform* holder, std::string name);
    const std::string& Name() const { return m_Name; }

private:
    bool TakeFree(CacheData& out);
    bool IsFinished(const CacheData& c, float levelTime) const;
    void SwitchOff(const CacheData& c);

    ry::Ref<ry::Transform> m_Holder;
    std::string m_Name;
    int m_Made = 0;                // copies instantiated
    bool m_MissingLogged = false;  // "no template" is logged once per pool
};

}  // namespace game
