// Player: the hero's brain. It sits on the hero's object beside its Agent, AnimComponent and
// AnimSetPlayer and turns the player's input into orders (to the hero's blackboard) and actions (to
// the hero's animation component): walk, roll, attack X, attack O, stop. Attack presses are matched
// against the six five-step combos of the combo table; the matching step supplies the attack move
// and GetBestTarget the enemy it is aimed at. On its first frame it applies the upgrade levels
// bought in the menu. It also handles lever use on trigger entry, teleports, healing to full
// health, footsteps, sheathing the sword after a pause and the return to the menu after death.
//
// There is one hero: Player::Instance() (MonoSingleton) is how the rest of the game reaches it
// (Owner, currentSpawnZone, currentGameZone, comboHitNum, useMode, coin).
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/agent/ActionHandle.h"
#include "game/agent/E_AttackType.h"
#include "game/agent/E_ComboLevel.h"
#include "game/agent/E_SwordLevel.h"
#include "game/agent/IActionHandler.h"
#include "game/agent/MonoSingleton.h"
#include "game/combat/StrikeSet.h"
#include "game/player/PlayerControl.h"

namespace ry {
class Animation;
class Collider;
class Transform;
}  // namespace ry

namespace game {

class Agent;
class AgentOrder;
class AnimAttackData;
class AnimComponent;
class AnimSetPlayer;
class EnemyZone;
class TeleportPoint;
struct HeroHurtEvent;
struct StruckEvent;

class Player : public MonoSingleton<Player>, public IActionHandler, public StrikeSet {
public:
    static constexpr int kComboCount = 6;
    static constexpr int kComboSteps = 5;
    static constexpr int kMoveCount = 24;  // moves of AnimSetPlayer::AttackData

    // One step of a combo: the input that performs it, the combo level it needs and its move.
    class ComboStep {
    public:
        E_AttackType AttackType = E_AttackType::X;
        E_ComboLevel ComboLevel = E_ComboLevel::One;
        ry::Ref<AnimAttackData> Data;  // one of AnimSetPlayer::AttackData (shared between combos)
    };
    // A five-step combo usable from sword level SwordLevel on.
    class Combo {
    public:
        E_SwordLevel SwordLevel = E_SwordLevel::One;
        std::array<ComboStep, kComboSteps> ComboSteps{};
    };

    Player();
    ~Player() override;

    // ---- public state ----
    std::array<Combo, kComboCount> playerComboAttacks{};  // filled on the first frame, never changed
    ry::Ref<game::Agent> Owner;                           // the hero's agent (same object)
    bool useMode = true;                      // false while a lever is being used; the lever object sets it back
    int comboHitNum = 0;                      // hits landed in a row (melee state adds, anything that hurts resets)
    ry::Ref<EnemyZone> currentSpawnZone;      // set by a zone the hero enters; its EnemiesAlive are targets
    ry::Ref<ry::GameObject> currentGameZone;  // area whose breakables strikes can break (camera triggers)
    int coin = 0;                             // read and decremented by the player panel only
    float moveSpeed = 1.0f;                   // speed modifier put into every walk order (designer-set)
    E_SwordLevel swordLevel = E_SwordLevel::Five;  // combos above this sword level are skipped
    std::array<E_ComboLevel, kComboCount> comboLevels{E_ComboLevel::Three, E_ComboLevel::Three, E_ComboLevel::Three,
                                                      E_ComboLevel::Three, E_ComboLevel::Three, E_ComboLevel::Three};

    template <class F>
    void Fields(F& f) {
        f("coin", coin);
        f("moveSpeed", moveSpeed);
        f("swordLevel", swordLevel);
        f("comboLevels", m_ComboLevelsField);
    }

    // ---- operations ----
    game::Agent* Agent() const { return Owner.Get(); }
    // The enemy of the current spawn zone the next strike should aim at, or null.
    game::Agent* GetBestTarget(bool hasToBeKnockdown) const;
    // May a walk or attack order be issued now? (no attack/dodge/use order holds the slot and no
    // unfinished strike, roll, lever use or sprint is running)
    bool CouldAddnewOrder() const;
    bool CouldBufferNewOrder() const;
    void ClearBufferedOrder();
    // Called through the blackboard's Stop: true switches input off; false does nothing.
    void StopMove(bool stop);
    // A teleport point the hero walked into: stop, remember the destination, raise E_TELEPORT.
    void Teleport(TeleportPoint* teleport);
    // Starts the healing routine (1.5 s wait, then 33 health per second up to MaxHealth).
    void HealToFullHealth();
    // Turns the hero towards the stick direction (x right, y forward); does not move it.
    void MovePlayer(ry::Vector2 move);
    // IActionHandler: remembers announced attacks; an injury or death clears the combo state.
    void HandleAction(ActionRef a) override;

    // Resets of the hero's state (no caller in the level flow yet; kept for respawning).
    void Activate(const ry::Transform& transform);
    void Deactivate();

    // ---- read-only views for the HUD, the bot and tests ----
    const std::vector<E_AttackType>& ComboProgress() const { return comboProgress; }
    const PlayerControl& Control() const { return control; }
    int BufferedOrderCount() const { return static_cast<int>(bufferedOrders.size()); }
    float WeaponIdleTime() const { return weaponStartTime; }
    const ry::Vector3& LastDir() const { return lastDir; }
    int CheckUpgradeSkill() const { return checkUpgradeSkill; }
    ry::Ref<game::Agent> LastAttackedTarget() const { return lastAttacketTarget; }
    // Strikes handed to the animation component so far, per move of AnimSetPlayer::AttackData,
    // and how many of them were the fifth step of a combo.
    const std::array<int, kMoveCount>& StrikesIssued() const { return m_StrikesIssued; }
    int FullCombosIssued() const { return m_FullCombosIssued; }

    // ---- engine hooks ----
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;
    void OnTriggerEnter(ry::Collider& other) override;
    void OnDestroy() override;

    // ---- StrikeSet: the hero's agent, currentSpawnZone's EnemiesAlive and currentGameZone ----
    game::Agent* HeroAgent() const override;
    size_t EnemyCount() const override;
    game::Agent* EnemyAt(size_t index) const override;
    ry::GameObject* BreakableArea() const override;
    const char* TypeName() const override { return "Player"; }

private:
    // The hit counter: a landed blow of the hero adds one, anything that hurts the hero resets it.
    void OnStruck(const StruckEvent& e);
    void OnHeroHurt(const HeroHurtEvent& e);
    bool CanAddNewAction() const { return useMode; }
    void CreateOrderMove(const ry::Vector3& direction);
    void CreateOrderStop();
    void CreateOrderDodge();
    void CreateOrderAttack(E_AttackType type);
    AnimAttackData* ProcessCombo(E_AttackType type);
    bool NextAttackIsAvailable(E_AttackType type) const;
    bool ComboMatches(int comboIndex, const std::vector<E_AttackType>& sequence) const;
    void BuildComboTable();
    void ApplyUpgrades();
    void ApplyWeaponAwayTimer();
    void UpdateDead();
    void TellHudComboProgress();
    void HandToAnim(ActionRef action);
    void CountStrike(const AnimAttackData* data);
    static void StopMoveHook(game::Agent* owner, bool stop);
    ry::Routine HealingUp();
    ry::Routine BackToMainMenu();

    std::vector<E_AttackType> comboProgress;  // oldest first, X or O only
    std::deque<AgentOrder*> bufferedOrders;   // only ever discarded (returned to the factory)
    ry::Ref<game::Agent> lastAttacketTarget;  // bonus in target choice; only ever cleared
    float stepTime = 0.0f;                    // level time at which the next footstep may play
    float weaponTime = 2.5f;                  // idle seconds after which the sword is sheathed
    float weaponStartTime = 0.0f;             // idle seconds so far
    ry::Vector3 lastDir{0.0f, 0.0f, 1.0f};    // last walking direction (unit or zero)
    PlayerControl control;
    ry::Ref<AnimSetPlayer> AnimSet;
    ActionRef currentAttackAction;  // last attack announced through HandleAction
    int checkUpgradeSkill = 0;      // skill levels bought ("CheckUpgradeSkill"), added to the attack

    ry::Ref<AnimComponent> m_Anim;                  // the hero's animation component (same object)
    ry::Ref<ry::Animation> m_Animation;             // the hero's animation player (same object)
    std::vector<E_ComboLevel> m_ComboLevelsField;   // designer override of comboLevels (up to six)
    bool m_BackToMenuStarted = false;               // the menu routine runs once per death
    bool m_ReportedGameOver = false;                // "Game Over" is logged once per death
    std::array<int, kMoveCount> m_StrikesIssued{};  // per AnimSetPlayer::AttackData index
    int m_FullCombosIssued = 0;
};

}  // namespace game
