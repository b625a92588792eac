// Agent: the component that makes a scene object a character, the hero as well as every enemy.
// It owns the character's BlackBoard and WorldState, refers to its animation set, character
// controller, audio source and skinned renderer, carries the designer-set sounds and fade
// materials, answers the questions every other system asks of a character (alive, player,
// blocking, knocked down, position, chest height) and offers the small services they use (sounds,
// collisions off and on, teleport, looping sound with fades, spawn fades). It drives the
// blackboard's update: after all frame updates for the hero, every physics step for the others.
//
// The brain (the hero's Player or an enemy brain) and the animation component are separate
// components on the same object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/agent/BlackBoard.h"
#include "game/agent/E_CurrentStatus.h"
#include "game/agent/E_EnemyType.h"
#include "game/agent/WorldState.h"

namespace ry {
class AudioClip;
class AudioSource;
class CharacterController;
class Material;
class SkinnedMeshRenderer;
}  // namespace ry

namespace game {

class AnimSet;

class Agent : public ry::Component {
public:
    Agent();
    ~Agent() override;

    // ---- designer fields ----
    E_CurrentStatus status = E_CurrentStatus::E_Idle;   // unused; Status() has its own storage
    bool canBlock = false;                              // may the melee attack state turn a frontal hit into a block
    int Experience = 0;                                 // coins the hero earns when this character dies
    int Attack = 30;                                    // damage of this character's hits
    const ry::Material* TransparentMaterial = nullptr;  // used while fading ("_Color" alpha)
    const ry::Material* DiffuseMaterial = nullptr;      // restored at the end of a fade-in
    std::vector<const ry::AudioClip*> KnockDownSounds;  // pools: one clip picked at random per use
    std::vector<const ry::AudioClip*> SpawnSounds;
    std::vector<const ry::AudioClip*> PrepareAttackSounds;
    std::vector<const ry::AudioClip*> BerserkSounds;
    std::vector<const ry::AudioClip*> StepSounds;
    std::vector<const ry::AudioClip*> RollSounds;
    std::vector<const ry::AudioClip*> AttackMissSounds;
    std::vector<const ry::AudioClip*> AttackHitSounds;
    std::vector<const ry::AudioClip*> AttackBlockSounds;
    const ry::AudioClip* WeaponOn = nullptr;
    const ry::AudioClip* WeaponOff = nullptr;

    // ---- parts of the character ----
    ry::Ref<game::AnimSet> AnimSet;               // found on the same object when created
    game::BlackBoard BlackBoard;                  // owned
    game::WorldState WorldState;                  // owned
    ry::Ref<ry::CharacterController> Controller;  // found on the agent's object
    ry::Transform* Placement = nullptr;           // the agent's own transform
    ry::GameObject* SceneObject = nullptr;        // the agent's own object
    ry::Ref<ry::AudioSource> Audio;               // plays all of the agent's sounds
    ry::Ref<ry::SkinnedMeshRenderer> Renderer;    // first one among the children, found on the first frame
    E_EnemyType EnemyType = E_EnemyType::None;
    ry::Vector3 CollisionCenter{0.0f, 0.0f, 0.0f};  // the controller's centre when the agent was created

    template <class F>
    void Fields(F& f) {
        f("status", status);
        f("canBlock", canBlock);
        f("Experience", Experience);
        f("Attack", Attack);
        f("TransparentMaterial", TransparentMaterial);
        f("DiffuseMaterial", DiffuseMaterial);
        f("KnockDownSounds", KnockDownSounds);
        f("SpawnSounds", SpawnSounds);
        f("PrepareAttackSounds", PrepareAttackSounds);
        f("BerserkSounds", BerserkSounds);
        f("StepSounds", StepSounds);
        f("RollSounds", RollSounds);
        f("AttackMissSounds", AttackMissSounds);
        f("AttackHitSounds", AttackHitSounds);
        f("AttackBlockSounds", AttackBlockSounds);
        f("WeaponOn", WeaponOn);
        f("WeaponOff", WeaponOff);
        f("BlackBoard", BlackBoard);
        f("EnemyType", EnemyType);
    }

    // ---- queries ----
    E_CurrentStatus Status() const { return m_Status; }
    void SetStatus(E_CurrentStatus value) { m_Status = value; }
    bool IsAlive() const;  // health above 0 and the object active
    bool IsPlayer() const { return BlackBoard.IsPlayer; }
    bool IsVisible() const;
    bool IsAttacking() const { return false; }
    bool IsInvulnerable() const { return BlackBoard.Invulnerable; }
    bool IsBlocking() const;
    bool IsKnockedDown() const;
    ry::Vector3 Position() const;
    ry::Vector3 Forward() const;
    ry::Vector3 Right() const;
    ry::Vector3 ChestPosition() const;  // 1.5 units up from the position

    // A clip picked uniformly at random from the matching pool; null when the pool is empty.
    const ry::AudioClip* KnockDownSound() const { return PickSound(KnockDownSounds); }
    const ry::AudioClip* SpawnSound() const { return PickSound(SpawnSounds); }
    const ry::AudioClip* StepSound() const { return PickSound(StepSounds); }
    const ry::AudioClip* RollSound() const { return PickSound(RollSounds); }
    const ry::AudioClip* PrepareAttackSound() const { return PickSound(PrepareAttackSounds); }
    const ry::AudioClip* BerserkSound() const { return PickSound(BerserkSounds); }
    const ry::AudioClip* AttackMissSound() const { return PickSound(AttackMissSounds); }
    const ry::AudioClip* AttackHitSound() const { return PickSound(AttackHitSounds); }
    const ry::AudioClip* AttackBlockSound() const { return PickSound(AttackBlockSounds); }

    // ---- sounds (clips may name these operations) ----
    void SoundPlay(const ry::AudioClip* clip);  // once, overlapping; nothing for null
    void SoundPlaySpawn() { SoundPlay(SpawnSound()); }
    void SoundPlayStep() { SoundPlay(StepSound()); }
    void SoundPlayRoll() { SoundPlay(RollSound()); }
    void SoundPlayKnockdown() { SoundPlay(KnockDownSound()); }
    void SoundPlayBerserk() { SoundPlay(BerserkSound()); }
    void SoundPlayHit() { SoundPlay(AttackHitSound()); }
    void SoundPlayMiss() { SoundPlay(AttackMissSound()); }
    void SoundPlayBlockHit() { SoundPlay(AttackBlockSound()); }
    void SoundPlayPrepareAttack() { SoundPlay(PrepareAttackSound()); }
    void SoundPlayWeaponOff() { SoundPlay(WeaponOff); }
    // Loops `clip` on the agent's source: silent for `delay` seconds, fades in over fadeInTime,
    // holds, fades out over fadeOutTime, so that it ends `delay + time` seconds from now.
    void PlayLoopSound(const ry::AudioClip* clip, float delay, float time, float fadeInTime, float fadeOutTime);

    // ---- body ----
    void DisableCollisions();  // detection off, capsule centre 20 units below the agent
    void EnableCollisions();   // detection on, centre back to CollisionCenter
    void Teleport(const ry::Transform& destination);
    void PlayAnim(const std::string& animName);   // DesiredAnimation and E_PLAY_ANIM; nothing for ""
    void PrepareForStart();                       // blackboard reset before a spawn zone releases it
    int GetCriticalChance() const { return 18; }  // percent
    void SpawnBlood() {}                          // scheduled by name by the death state; no effect

    // ---- own spawn and despawn ----
    void Activate(const ry::Transform& spawnTransform);
    void Deactivate();
    void Reset();
    void FadeIn();
    void Fadeout(float delay);
    // Raised when a dead body begins to fade out, `delay` seconds after Fadeout (the effects play
    // their disappear effect there).
    static inline ry::Signal<const Agent&> FadingOut;

    // Writes the world-state keys every character starts with. At creation all of them; on the
    // agent's own spawn (Activate) E_LOOKING_AT_TARGET and E_USE_WORLD_OBJECT stay as they are.
    enum class WorldStateInit { Creation, Spawn };
    void InitWorldState(WorldStateInit kind = WorldStateInit::Creation);

    void OnCreate() override;
    void OnEnable() override;   // joins Registry<Agent>
    void OnDisable() override;  // leaves it
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnAfterUpdate() override;
    const char* TypeName() const override { return "Agent"; }

private:
    const ry::AudioClip* PickSound(const std::vector<const ry::AudioClip*>& pool) const;
    void ResetAgent();
    void UpdateAgent();
    void FindRenderer();
    void ApplyFadeColor(float alpha);
    ry::Routine LoopSoundRoutine(const ry::AudioClip* clip, float delay, float time, float fadeInTime,
                                 float fadeOutTime);
    ry::Routine FadeInRoutine();
    ry::Routine FadeoutRoutine(float delay);

    E_CurrentStatus m_Status = E_CurrentStatus::E_Idle;
    bool m_ReportedNoAudio = false;  // "no AudioSource" is logged once per agent
};

}  // namespace game
