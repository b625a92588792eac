/*
 * Sets a character up, drives its blackboard each step and answers simple state queries about it.
 * OnCreate caches the parts on the object, lets an AgentAttachment join, then resets the state and
 * writes the starting world-state facts; OnStart looks up the renderer. After that, one of two
 * engine callbacks, chosen by BlackBoard.IsPlayer, reaches UpdateAgent. BlackBoard and WorldState
 * are the shared state: the queries read the blackboard, and the services write wishes into both.
 */
#include "game/agent/Agent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/agent/AgentAttachment.h"
#include "game/agent/Registry.h"

namespace game {

// Each string is the key by which an operation is called, so a renamed method must keep its string
// or the clips and delayed calls that use it no longer find it.
Agent::Agent() {
    // Operations that animation clips and delayed calls name.
    Invocable("SoundPlaySpawn", &Agent::SoundPlaySpawn);
    Invocable("SoundPlayStep", &Agent::SoundPlayStep);
    Invocable("SoundPlayRoll", &Agent::SoundPlayRoll);
    Invocable("SoundPlayKnockdown", &Agent::SoundPlayKnockdown);
    Invocable("SoundPlayBerserk", &Agent::SoundPlayBerserk);
    Invocable("SoundPlayHit", &Agent::SoundPlayHit);
    Invocable("SoundPlayMiss", &Agent::SoundPlayMiss);
    Invocable("SoundPlayBlockHit", &Agent::SoundPlayBlockHit);
    Invocable("SoundPlayPrepareAttack", &Agent::SoundPlayPrepareAttack);
    Invocable("SoundPlayWeaponOff", &Agent::SoundPlayWeaponOff);
    Invocable("SpawnBlood", &Agent::SpawnBlood);
}

Agent::~Agent() = default;

// ---- creation ----

void Agent::OnCreate() {
    Placement = &GetTransform();
    // Room among the figure's children for the effects it carries (whirl blades, the roll's dust),
    // so carrying them mid-fight does not grow the list.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + 2);
    SceneObject = &GetGameObject();
    Audio = ry::Ref<ry::AudioSource>(GetComponent<ry::AudioSource>());
    Controller = ry::Ref<ry::CharacterController>(GetComponent<ry::CharacterController>());
    AnimSet = ry::Ref<game::AnimSet>();
    // Runs after AnimSet is emptied, so a reference set by the attachment survives.
    if (AgentAttachment* set = GetComponent<AgentAttachment>())
        set->AttachTo(*this);
    // Taken before anything can move the capsule; EnableCollisions later restores this value.
    if (const ry::CharacterController* controller = Controller.Get())
        CollisionCenter = controller->Center();
    BlackBoard.Owner = ry::Ref<Agent>(this);
    BlackBoard.myOwnerObject = ry::Ref<ry::GameObject>(SceneObject);
    // The reset comes first because it also resets WorldState, which would undo the facts
    // InitWorldState writes.
    ResetAgent();
    InitWorldState();
}

void Agent::OnEnable() {
    Registry<Agent>::Add(*this);
}

void Agent::OnDisable() {
    Registry<Agent>::Remove(*this);
}

void Agent::OnStart() {
    FindRenderer();
}

// The Spawn kind skips two keys; the rest are written for both kinds. Callers reset WorldState
// beforehand.
void Agent::InitWorldState(WorldStateInit kind) {
    WorldState.SetWSProperty(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_NONE);
    WorldState.SetWSProperty(E_PropKey::E_IDLING, true);
    WorldState.SetWSProperty(E_PropKey::E_AT_TARGET_POS, true);
    WorldState.SetWSProperty(E_PropKey::E_ATTACK_TARGET, false);
    if (kind == WorldStateInit::Creation) {
        WorldState.SetWSProperty(E_PropKey::E_LOOKING_AT_TARGET, false);
        WorldState.SetWSProperty(E_PropKey::E_USE_WORLD_OBJECT, false);
    }
    for (E_PropKey key :
         {E_PropKey::E_PLAY_ANIM, E_PropKey::E_IN_DODGE, E_PropKey::E_IN_WEAPONS_RANGE, E_PropKey::E_WEAPON_IN_HANDS,
          E_PropKey::E_IN_BLOCK, E_PropKey::E_ALERTED, E_PropKey::E_IN_COMBAT_RANGE, E_PropKey::E_AHEAD_OF_ENEMY,
          E_PropKey::E_BEHIND_ENEMY, E_PropKey::MoveToRight, E_PropKey::MoveToLeft, E_PropKey::E_TELEPORT})
        WorldState.SetWSProperty(key, false);
    WorldState.SetWSProperty(E_PropKey::E_EVENT, E_EventTypes::None);
}

// Stops the agent's routines too, so a running fade or looping sound ends here; start new ones
// after this call, as Activate does.
void Agent::ResetAgent() {
    WorldState.SetWSProperty(E_PropKey::E_EVENT, E_EventTypes::None);
    StopAllRoutines();
    BlackBoard.Reset();
    WorldState.Reset();
}

// ---- per-step update ----

void Agent::OnAfterUpdate() {
    // This test and the one in OnPhysicsStep are opposites, so an agent is updated from one
    // callback and not from both.
    if (BlackBoard.IsPlayer)
        UpdateAgent();
}

void Agent::OnPhysicsStep() {
    if (!BlackBoard.IsPlayer)
        UpdateAgent();
}

void Agent::UpdateAgent() {
    if (!BlackBoard.DontUpdate)
        BlackBoard.Update();
}

// ---- queries ----

bool Agent::IsAlive() const {
    // Health of exactly 0 counts as dead, and an inactive object is not alive whatever its health.
    return BlackBoard.Health > 0.0f && GetGameObject().ActiveInHierarchy();
}

// False as well while no renderer has been found.
bool Agent::IsVisible() const {
    const ry::SkinnedMeshRenderer* renderer = Renderer.Get();
    return renderer && renderer->IsVisible();
}

bool Agent::IsBlocking() const {
    return BlackBoard.MotionType == E_MotionType::Block || BlackBoard.MotionType == E_MotionType::BlockingAttack;
}

// Needs both the knockdown motion and the deadly flag; a knockdown without the flag gives false.
bool Agent::IsKnockedDown() const {
    return BlackBoard.MotionType == E_MotionType::Knockdown && BlackBoard.KnockDownDamageDeadly;
}

ry::Vector3 Agent::Position() const {
    return GetTransform().Position();
}
ry::Vector3 Agent::Forward() const {
    return GetTransform().Forward();
}
ry::Vector3 Agent::Right() const {
    return GetTransform().Right();
}
// Measured along the agent's own up axis, so the point tilts with the body.
ry::Vector3 Agent::ChestPosition() const {
    return GetTransform().Position() + GetTransform().Up() * 1.5f;
}

const ry::AudioClip* Agent::PickSound(const std::vector<const ry::AudioClip*>& pool) const {
    if (pool.empty())
        return nullptr;
    // Relies on Range leaving out its upper bound: a pool of 3 clips gives index 0, 1 or 2.
    return pool[static_cast<size_t>(ry::Random::Range(0, static_cast<int>(pool.size())))];
}

// ---- small services ----

void Agent::PlayAnim(const std::string& animName) {
    if (animName.empty())
        return;
    BlackBoard.DesiredAnimation = animName;
    WorldState.SetWSProperty(E_PropKey::E_PLAY_ANIM, true);
}

// Resets the blackboard alone; unlike ResetAgent, it leaves WorldState and running routines as
// they are.
void Agent::PrepareForStart() {
    BlackBoard.Reset();
}

}  // namespace game
