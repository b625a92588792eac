#include "game/anim/AnimStateAttackWhirl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimStateMath.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/StrikeSet.h"

namespace game {

namespace {

constexpr float kClipFade = 0.2f;
constexpr float kStateEnds = 0.9f;               // of the clip
constexpr float kMovesFrom = 0.1f;               // of the clip
constexpr float kSpinSoundEvery = 0.75f;         // seconds
constexpr float kEffectMargin = 1.0f;            // seconds after the start and before the clip's end
constexpr float kHitDamage = 10.0f;              // health per 1/60 s of game time in range
constexpr float kHitDamageFrame = 1.0f / 60.0f;  // the frame time kHitDamage is given for
constexpr float kStepFactor = 2.0f;              // the spin covers twice its speed

Agent* HeroAgent() {
    const StrikeSet* set = StrikeSet::Current();
    return set ? set->HeroAgent() : nullptr;
}

}  // namespace

void AnimStateAttackWhirl::Initialize(const ActionRef& action) {
    MoveOk = true;
    Action = action.As<ActionAttackWhirl>();
    const AnimAttackData* data = Action ? Action->Data.Get() : nullptr;
    if (!data) {
        if (Action) {
            ry::Log::Error(Owner->GetGameObject().Name() +
                           ": AnimStateAttackWhirl got an ActionAttackWhirl without "
                           "AnimAttackData");
            Action->SetFailed();
            Action = nullptr;
        }
        Release();
        return;
    }
    m_Clip = data->AnimName;
    if (!m_Clip.empty())
        CrossFade(m_Clip, kClipFade);
    AimAtHero();
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::Walk;
    RotationProgress = 0.0f;

    const float now = AnimStateMath::Now();
    m_StartTime = now;
    m_ClipLength = AnimStateMath::ClipLength(*AnimEngine, m_Clip);
    m_ClipSpeed = AnimStateMath::ClipSpeed(*AnimEngine, m_Clip);
    TimeToEndState = now + kStateEnds * m_ClipLength;
    NoHitTimer = now + kSpinSoundEvery;
    // A fighter without berserk sounds whirls silently (the loop would have no clip to play).
    if (const ry::AudioClip* berserk = Owner->BerserkSound())
        Owner->PlayLoopSound(berserk, 1.0f, m_ClipLength - 1.0f, 0.5f, 0.9f);
    TimeToStartEffect = now + kEffectMargin;
    TimeToEndEffect = now + m_ClipLength - kEffectMargin;
    MaxSpeed = 2.0f;
}

void AnimStateAttackWhirl::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    // The blades of an earlier whirl were given back when it ended.
    Effect = CacheData();
}

void AnimStateAttackWhirl::AimAtHero() {
    const Agent* hero = HeroAgent();
    if (!hero)
        return;
    const ry::Quaternion current = Placement->Rotation();
    FinalRotation = AnimStateMath::LookOr(hero->Position() - Owner->Position(), FinalRotation);
    StartRotation = current;
    if (!AnimStateMath::SameRotation(current, FinalRotation))
        RotationProgress = 0.0f;
}

void AnimStateAttackWhirl::Update() {
    if (!Action)
        return;
    BlackBoard& bb = Owner->BlackBoard;
    const float dt = ry::Time::DeltaTime();
    const float now = AnimStateMath::Now();

    AimAtHero();
    RotationProgress = std::min(RotationProgress + dt * bb.RotationSmoothInMove, 1.0f);
    Placement->SetRotation(ry::Math::Slerp(StartRotation, FinalRotation, RotationProgress));

    // The clip's own time, at the speed it plays.
    const float clipTime = (now - m_StartTime) * m_ClipSpeed;
    if (MoveOk && clipTime > kMovesFrom * m_ClipLength) {
        bb.Speed = Mathfx::Hermite(bb.Speed, MaxSpeed, bb.SpeedSmooth * dt);
        bb.MoveDir = Owner->Forward();
        MoveOk = Move(bb.MoveDir * bb.Speed * kStepFactor * dt, true);
        if (NoHitTimer < now) {
            Owner->SoundPlayRoll();
            NoHitTimer = now + kSpinSoundEvery;
        }
        if (Agent* hero = HeroAgent()) {
            const ry::Vector3 toHero = hero->Position() - Owner->Position();
            if (ry::Math::Magnitude(toHero) < bb.WeaponRange) {
                ActionHandle<ActionInjury> injury = ActionFactory::Create<ActionInjury>();
                if (injury) {
                    injury->Attacker = ry::Ref<Agent>();
                    injury->FromWeapon = E_WeaponType::Katana;
                    injury->DamageType = E_DamageType::Front;
                    injury->Impuls = ry::Math::Normalized(toHero);
                    if (AnimComponent* anim = hero->GetComponent<AnimComponent>())
                        anim->HandleAction(injury);
                }
                // 10 every update at 60 updates a second, as the spin was tuned; scaled by the
                // frame time so that a faster display does not make it deadlier (1,440 a second at
                // 144 Hz) nor a slower one gentler: 600 a second of game time in reach, always.
                const float damage = kHitDamage * (dt / kHitDamageFrame);
                hero->BlackBoard.Health -= damage;
                CombatEvents::HeroHurt.Emit(HeroHurtEvent{Owner, hero, damage});
                CombatEvents::Struck.Emit(StruckEvent{Owner, hero, damage});
            }
        }
    }

    if (Effect.IsEmpty()) {
        if (now > TimeToStartEffect && now < TimeToEndEffect) {
            WhirlBladesEvent blades{Owner, Placement, CacheData()};
            CombatEvents::WhirlBlades.Emit(blades);
            Effect = blades.Blades;
        }
    } else if (now > TimeToEndEffect) {
        CombatEvents::WhirlBladesDone.Emit(WhirlBladesDoneEvent{Effect});
        Effect = CacheData();
    }

    if (TimeToEndState < now) {
        Owner->WorldState.SetWSProperty(E_PropKey::E_IDLING, true);
        Release();
    }
}

void AnimStateAttackWhirl::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    Owner->BlackBoard.Speed = 0.0f;
    if (!Effect.IsEmpty()) {
        // The effects may have gone before the whirl ends (the level is being unloaded): then
        // nobody listens and the copy goes with them.
        CombatEvents::WhirlBladesDone.Emit(WhirlBladesDoneEvent{Effect});
        Effect = CacheData();
    }
}

}  // namespace game
