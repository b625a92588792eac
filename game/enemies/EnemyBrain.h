// EnemyBrain: what the four enemy brains share. A brain sits on an enemy's object beside its Agent
// and AnimComponent and runs a small status machine over the agent's Status: it notices the hero,
// turns towards it for an alert period, chases it, strikes when the hero is within weapon reach,
// rests after a strike or a hit, and removes the body four seconds after death. It gives no
// orders: every frame it takes actions from ActionFactory and hands them straight to the animation
// component.
//
// The four kinds (ComponentEnemySowrdman, ComponentEnemyPeasant, ComponentEnemyDoubleSowrdman,
// ComponentEnemyArcher) differ only in the few points of Traits and in the strike they issue.
//
// Every frame, in this order: death (start the removal once, then nothing more), keep the body on
// the ground, alert (turn to a hero within EyeRange, else stand idle), start the chase once alerted
// for more than alertTime, chase while the hero is in the view cone, strike when it is also within
// WeaponRange + 0.2, end of strike (E_IDLING set by the attack state), rest. Every physics step
// the blackboard's emotions drift; after all updates the footsteps play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/agent/E_CurrentStatus.h"
#include "game/agent/IActionHandler.h"

namespace ry {
class Transform;
}

namespace game {

class Agent;
class AnimComponent;

class EnemyBrain : public ry::Component, public IActionHandler {
public:
    // ---- designer fields ----
    float EyeRange = 0.0f;     // sight distance, scene units
    float FieldOfView = 0.0f;  // full view cone, degrees
    float alertTime = 0.0f;    // seconds turned towards the hero before the chase starts
    float injuryTime = 0.0f;   // rest after a strike, a block or an injury, seconds

    template <class F>
    void Fields(F& f) {
        f("EyeRange", EyeRange);
        f("FieldOfView", FieldOfView);
        f("alertTime", alertTime);
        f("injuryTime", injuryTime);
    }

    game::Agent* Agent() const { return Owner.Get(); }
    float sqrEyeRange() const { return EyeRange * EyeRange; }

    // IActionHandler: the emotion changes an action brings (injury, own attack, backing away).
    void HandleAction(ActionRef a) override;

    // ---- read-only views for tests and the bot's summary ----
    float AlertStartTime() const { return alertStartTime; }
    float InjuryStartTime() const { return injuryStartTime; }
    bool IsDeath() const { return isDeath; }
    int StrikesIssued() const { return m_StrikesIssued; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnAfterUpdate() override;

protected:
    // How a kind differs from the swordsman.
    struct Traits {
        enum class Block { Set, Clear, AsDesigned };
        Block canBlock = Block::Set;       // Owner.canBlock when the brain is created
        bool fullHealthOnCreate = false;   // Health := MaxHealth when created (bowman)
        bool randomChase = false;          // weapon state and gait drawn anew every chasing frame
        bool strikesWhileResting = false;  // strikes unless watching or striking (bowman)
        bool strikeResetsAlert = false;    // alertStartTime := 0 on a strike (bowman)
        E_CurrentStatus afterStrike = E_CurrentStatus::E_Injury;  // status once a strike has ended
        bool restsInBlock = true;                                 // the rest timer runs in E_Block too
    };

    explicit EnemyBrain(const Traits& traits) : m_Traits(traits) {}

    // Hands the strike to the animation component; the swordsman's, peasant's and bowman's is an
    // attack action with no move data, the two-sword fighter draws between its moves.
    virtual void IssueStrike(game::Agent& hero);
    void IssueAttack(game::Agent& hero, class AnimAttackData* data);

    ry::Ref<game::Agent> Owner;
    ry::Ref<AnimComponent> animComponent;

private:
    bool Alert(const ry::Vector3& heroPosition);
    bool InView(const ry::Vector3& heroPosition);
    bool InAttackView(const ry::Vector3& heroPosition);
    void Activate(const ry::Transform& transform);
    void Hand(ActionRef action);
    ry::Routine PlayTeleport();

    Traits m_Traits;
    float alertStartTime = 0.0f;
    float injuryStartTime = 0.0f;
    ry::Vector3 targetDir{0.0f, 0.0f, 0.0f};  // enemy to hero at the last successful sight test
    ry::Vector3 targetPos{0.0f, 0.0f, 0.0f};  // the hero's position at the last successful view test
    float stepTime = 0.0f;                    // level time at which the next footstep may play
    bool isDeath = false;                     // the removal routine has been started
    int m_StrikesIssued = 0;                  // strikes handed to the animation component so far
};

}  // namespace game
