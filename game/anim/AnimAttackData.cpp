/*
 * Builds the record of one attack move and finds the scene objects its strike effects need. Both
 * constructors store their numbers and then call ResolveEffects, which goes from the trail object
 * to its parent, its "dust" child and the renderers. Scene objects are held through Ref, but the
 * two materials are raw pointers, each paired with a Ref to the renderer it came from.
 * TrailMaterial and DustMaterial check that pairing, so use them instead of the bare fields
 * wherever the trail may already be gone.
 */
#include "game/anim/AnimAttackData.h"

#include <utility>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

namespace {

constexpr float kShortFormLungeEnd = 0.7f;  // short-form moves lunge until 0.7 x their attack end

// Looks one level deep only and takes the first child whose name matches exactly.
ry::GameObject* FindDirectChild(ry::GameObject& parent, std::string_view name) {
    for (ry::Transform* child : parent.GetTransform().Children())
        if (child->GetGameObject().Name() == name)
            return &child->GetGameObject();
    return nullptr;
}

// The first renderer of type R on an object below `root` (not `root` itself), depth first, switched
// off or not (trail templates start switched off).
template <class R>
R* FindInDescendants(ry::GameObject& root) {
    for (ry::Transform* child : root.GetTransform().Children())
        if (R* r = child->GetGameObject().GetComponentInChildren<R>(true))
            return r;
    return nullptr;
}

}  // namespace

// An attackEndTime of 0.5 gives a lunge from 0 to 0.35. The product uses the parameter, because
// the AttackEndTime member is declared after AttackMoveEndTime and is not yet set at that point.
// Members missing from the list keep their defaults from the class.
AnimAttackData::AnimAttackData(std::string animName, ry::GameObject* trail, float moveDistance, float hitTime,
                               float attackEndTime, float hitDamage, float hitAngle, float hitMomentum,
                               E_CriticalHitType criticalType, bool areaKnockDown)
    : AnimName(std::move(animName)),
      MoveDistance(moveDistance),
      AttackMoveStartTime(0.0f),
      AttackMoveEndTime(kShortFormLungeEnd * attackEndTime),
      AttackEndTime(attackEndTime),
      HitTime(hitTime),
      HitDamage(hitDamage),
      HitAngle(hitAngle),
      HitMomentum(hitMomentum),
      HitCriticalType(criticalType),
      HitAreaKnockdown(areaKnockDown) {
    // With false, a renderer on the trail object itself is passed over and only those below it
    // count.
    ResolveEffects(trail, false);
}

AnimAttackData::AnimAttackData(std::string animName, ry::GameObject* trail, float moveDistance, float hitTime,
                               float moveStartTime, float moveEndTime, float attackEndTime, float hitDamage,
                               float hitAngle, float hitMomentum, E_CriticalHitType criticalType, float criticalMod,
                               bool areaKnockDown, bool breakBlock, bool useImpuls, bool sloMotion)
    : AnimName(std::move(animName)),
      MoveDistance(moveDistance),
      AttackMoveStartTime(moveStartTime),
      AttackMoveEndTime(moveEndTime),
      AttackEndTime(attackEndTime),
      HitTime(hitTime),
      HitDamage(hitDamage),
      HitAngle(hitAngle),
      HitMomentum(hitMomentum),
      HitCriticalType(criticalType),
      HitAreaKnockdown(areaKnockDown),
      BreakBlock(breakBlock),
      UseImpuls(useImpuls),
      CriticalModificator(criticalMod),
      SloMotion(sloMotion) {
    // With true, a renderer on the trail object itself is preferred to any below it.
    ResolveEffects(trail, true);
}

// Each part is stored as soon as it is found, so a trail without a usable renderer still keeps its
// parent, dust and animation player; only Material stays null.
void AnimAttackData::ResolveEffects(ry::GameObject* trail, bool lookOnTrailFirst) {
    Trail = ry::Ref<ry::GameObject>(trail);
    // A move without a trail is valid: its references stay empty, its materials null, and nothing
    // is logged.
    if (!trail)
        return;

    ry::Transform* parent = trail->GetTransform().Parent();
    Parent = ry::Ref<ry::Transform>(parent);

    if (ry::GameObject* dust = FindDirectChild(*trail, "dust")) {
        Dust = ry::Ref<ry::GameObject>(dust);
        AnimationDust = ry::Ref<ry::Animation>(dust->GetComponent<ry::Animation>());
        // The dust starts switched off and first shows mid-fight: its player is made ready now.
        if (ry::Animation* player = AnimationDust.Get())
            player->Prepare();
        // Passing true includes switched-off objects, which matters because the dust starts
        // switched off.
        if (ry::RenderComponent* r = dust->GetComponentInChildren<ry::RenderComponent>(true)) {
            m_MaterialDustOwner = ry::Ref<ry::RenderComponent>(r);
            MaterialDust = r->GetMaterial();
        }
    }

    if (parent)
        Animation = ry::Ref<ry::Animation>(parent->GetGameObject().GetComponent<ry::Animation>());

    // The order of the searches decides which renderer wins. A MeshRenderer at any depth comes
    // before every SkinnedMeshRenderer, even one on an earlier child.
    ry::RenderComponent* renderer = nullptr;
    if (lookOnTrailFirst)
        renderer = trail->GetComponent<ry::RenderComponent>();
    if (!renderer)
        renderer = FindInDescendants<ry::MeshRenderer>(*trail);
    if (!renderer)
        renderer = FindInDescendants<ry::SkinnedMeshRenderer>(*trail);
    if (!renderer) {
        ry::Log::Error("Trail - no Material");
        return;
    }
    // Stored together with the material, since the raw pointer alone cannot show that its renderer
    // is gone.
    m_MaterialOwner = ry::Ref<ry::RenderComponent>(renderer);
    Material = renderer->GetMaterial();
}

// The owner reference turns empty when the renderer is destroyed, so the stale pointer is never
// handed out. DustMaterial works the same way.
ry::Material* AnimAttackData::TrailMaterial() const {
    return m_MaterialOwner ? Material : nullptr;
}

ry::Material* AnimAttackData::DustMaterial() const {
    return m_MaterialDustOwner ? MaterialDust : nullptr;
}

std::string AnimAttackData::ToString() const {
    return "AnimAttackData: " + AnimName;
}

}  // namespace game
