// Agent: the body services — collisions off and on, teleport, and the agent's own spawn, despawn
// and fades.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/agent/Agent.h"

namespace game {
namespace {

// A switched-off body keeps its capsule this far below the agent, out of everyone's way.
constexpr float kDisabledCenterDepth = -20.0f;
// Spawn points are projected onto the ground of physics layer 10 only.
constexpr int kGroundLayerMask = 1 << 10;
// The probe starts 1 unit above the spawn point and is 5 long, so it finds ground from 1 above to
// 4 below.
constexpr float kGroundProbeLift = 1.0f;
constexpr float kGroundProbeLength = 5.0f;
// Alpha per second of the spawn and despawn fades (a full fade takes 0.25 s).
constexpr float kFadeSpeed = 4.0f;

}  // namespace

void Agent::DisableCollisions() {
    ry::CharacterController* controller = Controller.Get();
    if (!controller)
        return;
    controller->SetDetectCollisions(false);
    // Replaces the whole centre with (0, -20, 0); the original offset survives only in
    // CollisionCenter, from which EnableCollisions restores it.
    controller->SetCenter(ry::Math::Up() * kDisabledCenterDepth);
}

void Agent::EnableCollisions() {
    ry::CharacterController* controller = Controller.Get();
    if (!controller)
        return;
    controller->SetDetectCollisions(true);
    controller->SetCenter(CollisionCenter);
}

void Agent::Teleport(const ry::Transform& destination) {
    GetTransform().SetPositionAndRotation(destination.Position(), destination.Rotation());
}

// ---- renderer and fades ----

void Agent::FindRenderer() {
    if (!Renderer)
        Renderer = ry::Ref<ry::SkinnedMeshRenderer>(GetComponentInChildren<ry::SkinnedMeshRenderer>(true));
}

// Colours whatever material the renderer holds now, so callers put TransparentMaterial on first.
// White leaves the colour channels at full and varies only alpha.
void Agent::ApplyFadeColor(float alpha) {
    ry::SkinnedMeshRenderer* renderer = Renderer.Get();
    if (!renderer)
        return;
    if (ry::Material* material = renderer->GetMaterial())
        material->SetColorById(ry::Material::kColorId, ry::Color(1.0f, 1.0f, 1.0f, alpha));
}

// Without a TransparentMaterial there is no fade, and the renderer keeps the material it has.
void Agent::FadeIn() {
    if (!TransparentMaterial)
        return;
    StartRoutine(FadeInRoutine());
}

void Agent::Fadeout(float delay) {
    if (!TransparentMaterial)
        return;
    StartRoutine(FadeoutRoutine(delay));
}

// Swaps in the transparent material, raises alpha from 0 to 1, then puts DiffuseMaterial back.
// With frames of 0.05 s each step adds 0.05 * 4 = 0.2, so the fade takes about five frames.
ry::Routine Agent::FadeInRoutine() {
    co_await ry::WaitEndOfFrame();
    FindRenderer();
    if (ry::SkinnedMeshRenderer* renderer = Renderer.Get())
        renderer->SetMaterial(TransparentMaterial);
    float alpha = 0.0f;
    ApplyFadeColor(alpha);
    while (alpha < 1.0f) {
        // The clamp keeps a long frame from pushing alpha past 1, and lets the loop end.
        alpha = std::min(1.0f, alpha + ry::Time::DeltaTime() * kFadeSpeed);
        ApplyFadeColor(alpha);
        co_await ry::WaitEndOfFrame();
    }
    ApplyFadeColor(1.0f);
    if (ry::SkinnedMeshRenderer* renderer = Renderer.Get())
        renderer->SetMaterial(DiffuseMaterial);
}

// Stopping the agent's routines during the delay cancels both the signal and the fade. A finished
// fade leaves the transparent material on at alpha 0, the same look Reset gives.
ry::Routine Agent::FadeoutRoutine(float delay) {
    co_await ry::WaitSeconds(delay);
    FadingOut.Emit(*this);  // the disappear effect plays where the body was
    FindRenderer();
    if (ry::SkinnedMeshRenderer* renderer = Renderer.Get())
        renderer->SetMaterial(TransparentMaterial);
    float alpha = 1.0f;
    ApplyFadeColor(alpha);
    while (alpha > 0.0f) {
        alpha = std::max(0.0f, alpha - ry::Time::DeltaTime() * kFadeSpeed);
        ApplyFadeColor(alpha);
        co_await ry::WaitEndOfFrame();
    }
}

// ---- own spawn and despawn ----

void Agent::Reset() {
    if (TransparentMaterial) {
        FindRenderer();
        if (ry::SkinnedMeshRenderer* renderer = Renderer.Get())
            renderer->SetMaterial(TransparentMaterial);
        ApplyFadeColor(0.0f);
    }
    ResetAgent();
    EnableCollisions();
}

// The order matters: Reset stops all routines and resets WorldState, so the starting facts and the
// fade-in must come after it.
void Agent::Activate(const ry::Transform& spawnTransform) {
    Reset();

    const ry::Vector3 spawnPosition = spawnTransform.Position();
    ry::Vector3 position = spawnPosition;
    ry::RaycastHit hit;
    // With a spawn point at height 2 the ray runs from 3 down to -2; ground at 0 puts the agent at
    // height 0. If nothing is hit, the agent stands at the spawn point itself.
    if (ry::Physics::Raycast(spawnPosition + ry::Math::Up() * kGroundProbeLift, ry::Math::Down(), kGroundProbeLength,
                             kGroundLayerMask, hit))
        position = hit.point;
    GetTransform().SetPositionAndRotation(position, spawnTransform.Rotation());

    InitWorldState(WorldStateInit::Spawn);
    FadeIn();
    SoundPlaySpawn();
}

// Stops fades and sounds in progress but leaves WorldState, the material and collisions alone; the
// next Activate resets those.
void Agent::Deactivate() {
    StopAllRoutines();
    BlackBoard.Reset();
}

}  // namespace game
