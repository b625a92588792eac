/*
 * Turns the player's buttons and stick into orders for the hero's Agent and matching actions for
 * its AnimComponent. OnCreate finds the components and hooks up events, then OnStart builds the
 * combo table and applies stored upgrades before input starts. Each frame OnUpdate reads the
 * controls, and attack presses pass through ProcessCombo, which picks the move from the inputs
 * typed so far. comboProgress, the buffered order and the weapon timer are shared by these steps,
 * so a roll, an injury or a stop has to reset them. Healing and the return to the menu run as
 * timed routines beside the frame loop.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionDeath.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionIdle.h"
#include "game/agent/ActionMove.h"
#include "game/agent/ActionRoll.h"
#include "game/agent/ActionUseLever.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrderFactory.h"
#include "game/agent/TeleportPoint.h"
#include "game/agent/UsableObject.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimSetPlayer.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/EnemyZone.h"
#include "game/player/MainPanelCtrl.h"
#include "game/progress/SavedProgress.h"

namespace game {

namespace {

using OrderType = AgentOrder::E_OrderType;
using Button = PlayerControl::E_ButtonName;

// BuildComboTable and CountStrike index AttackData by move number, so the two sizes must agree or
// they would read past the array or miss moves.
static_assert(Player::kMoveCount == AnimSetPlayer::kAttackCount);

// One cell of the combo table: input, combo level needed, index of the move in AttackData.
struct StepDef {
    E_AttackType input;
    E_ComboLevel level;
    int move;
};
// A row can be used once the hero's sword level reaches swordLevel. ProcessCombo takes the first
// row that matches, so rows with the same opening inputs must name the same moves there: XX is
// moves 0 and 1 in both XXXXX and XXOXX.
struct ComboDef {
    E_SwordLevel swordLevel;
    StepDef steps[Player::kComboSteps];
};

constexpr E_AttackType X = E_AttackType::X;
constexpr E_AttackType O = E_AttackType::O;
constexpr E_ComboLevel L1 = E_ComboLevel::One;
constexpr E_ComboLevel L2 = E_ComboLevel::Two;
constexpr E_ComboLevel L3 = E_ComboLevel::Three;

// XXXXX, OOOXX, OOXOO, XOOXX, XXOXX, OXOXO.
constexpr ComboDef kComboTable[Player::kComboCount] = {
    {E_SwordLevel::One, {{X, L1, 0}, {X, L1, 1}, {X, L1, 2}, {X, L2, 3}, {X, L3, 4}}},
    {E_SwordLevel::One, {{O, L1, 5}, {O, L1, 6}, {O, L1, 7}, {X, L2, 8}, {X, L3, 9}}},
    {E_SwordLevel::Two, {{O, L1, 5}, {O, L1, 6}, {X, L1, 17}, {O, L2, 18}, {O, L3, 19}}},
    {E_SwordLevel::Three, {{X, L1, 0}, {O, L1, 10}, {O, L1, 11}, {X, L2, 12}, {X, L3, 13}}},
    {E_SwordLevel::Four, {{X, L1, 0}, {X, L1, 1}, {O, L1, 14}, {X, L2, 15}, {X, L3, 16}}},
    {E_SwordLevel::Five, {{O, L1, 5}, {X, L1, 20}, {O, L1, 21}, {X, L2, 22}, {O, L3, 23}}},
};

constexpr float kTargetRange = 5.0f;     // enemies further away are never aimed at
constexpr float kTurnRate = 10.0f;       // share of the remaining turn per second (clamped to 1)
// MovePlayer scales the result back to at most 1 per axis, so a slight tilt of 0.1 turns the hero
// just as a full one does; only the direction counts.
constexpr float kStickScale = 100.0f;    // the stick's axes are blown up before turning
constexpr float kHealPerSecond = 33.0f;  // health the healing routine adds per second
constexpr float kHealDelay = 1.5f;       // seconds before healing starts
constexpr float kMenuDelay = 4.0f;       // seconds from death to the menu
constexpr const char* kMenuScene = "MainMenu";

// Walking directions of the Up, Down, Left and Right buttons.
const ry::Vector3 kButtonDirections[4] = {
    {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

bool IsComboInput(E_AttackType type) {
    return type == E_AttackType::X || type == E_AttackType::O;
}

// An upgrade level read from the store, kept inside its table (a store edited by hand or a table
// shorter than the menu's levels must not read past the table's end).
int ReadLevel(IntKey key, size_t tableSize, const std::string& owner) {
    // With an empty table there is no range to clamp to, so the stored value comes back as it is,
    // and the caller must test for an empty table before indexing with it.
    const int stored = SavedProgress::GetInt(key);
    if (tableSize == 0)
        return stored;
    // For a table of 5 entries the last index is 4, so a stored 7 is logged and becomes 4, and a
    // stored -1 becomes 0.
    const int last = static_cast<int>(tableSize) - 1;
    if (stored < 0 || stored > last) {
        const int used = std::clamp(stored, 0, last);
        ry::Log::Error(owner + ": upgrade level " + std::to_string(stored) + " of \"" + key.name +
                       "\" is outside the hero's table (0.." + std::to_string(last) + "); using " +
                       std::to_string(used));
        return used;
    }
    return stored;
}

}  // namespace

Player::Player() {
    // ProcessCombo lets the sequence grow to six entries at most, five that match and the press
    // that breaks it, so this room spares allocations while fighting.
    comboProgress.reserve(16);
}

Player::~Player() = default;

// ---- creation and first frame ----

void Player::OnCreate() {
    MonoSingleton<Player>::OnCreate();
    // CreateOrderMove blends each new direction with lastDir, so the first walk bends away from
    // where the hero faces at creation.
    lastDir = GetTransform().Forward();
    useMode = true;
    Owner = ry::Ref<game::Agent>(GetComponent<game::Agent>());
    AnimSet = ry::Ref<AnimSetPlayer>(GetComponent<AnimSetPlayer>());
    m_Anim = ry::Ref<AnimComponent>(GetComponent<AnimComponent>());
    m_Animation = ry::Ref<ry::Animation>(GetComponent<ry::Animation>());
    // A missing component is only reported here; the methods below test their references and do
    // less without it.
    if (!Owner)
        ry::Log::Error(GetGameObject().Name() + ": Player needs an Agent on its object");
    if (!AnimSet)
        ry::Log::Error(GetGameObject().Name() + ": Player needs an AnimSetPlayer on its object");
    if (!m_Anim)
        ry::Log::Error(GetGameObject().Name() + ": Player needs an AnimComponent on its object");
    // The blackboard's Stop reaches the hero through this hook.
    BlackBoard::SetPlayerStopMoveHook(&Player::StopMoveHook);
    // OnDestroy withdraws this again, so the two calls must stay paired.
    StrikeSet::Provide(*this, *this);
    CombatEvents::Struck.Connect<&Player::OnStruck>(*this);
    CombatEvents::HeroHurt.Connect<&Player::OnHeroHurt>(*this);
}

// ---- what the hero can strike, and its hit counter ----

Agent* Player::HeroAgent() const {
    return Owner.Get();
}

// Entries of enemies already destroyed are counted until the zone prunes its list, so EnemyAt can
// return null even for an index below this count.
size_t Player::EnemyCount() const {
    const EnemyZone* zone = currentSpawnZone.Get();
    return zone ? zone->EnemiesAlive.size() : 0;
}

// Null comes back without a current zone, for an index past the list and for an enemy that is
// gone, so callers must test the result.
Agent* Player::EnemyAt(size_t index) const {
    const EnemyZone* zone = currentSpawnZone.Get();
    return zone && index < zone->EnemiesAlive.size() ? zone->EnemiesAlive[index].Get() : nullptr;
}

ry::GameObject* Player::BreakableArea() const {
    return currentGameZone.Get();
}

void Player::OnStruck(const StruckEvent& e) {
    // One hero counts: a replaced instance (a second hero loaded over the first) stays quiet.
    if (Instance() != this || !e.Attacker || !e.Attacker->IsPlayer())
        return;
    // Each Struck event from the hero adds one, so a swing that raises three such events raises
    // the counter by three.
    ++comboHitNum;
    CombatEvents::HitCounterChanged.Emit(HitCounterChangedEvent{comboHitNum});
}

// Taking damage ends the run of hits: the count restarts at 0 and listeners are told so at once.
void Player::OnHeroHurt(const HeroHurtEvent&) {
    if (Instance() != this)
        return;
    comboHitNum = 0;
    CombatEvents::HitCounterChanged.Emit(HitCounterChangedEvent{0});
}

void Player::OnStart() {
    // Read before ApplyUpgrades, which adds this value to the attack taken from the damage table.
    checkUpgradeSkill = SavedProgress::GetInt(SavedProgress::CheckUpgradeSkill);
    // Copies as many levels as both lists hold; a shorter designer list leaves the remaining
    // combos at the level they already had.
    for (size_t i = 0; i < m_ComboLevelsField.size() && i < comboLevels.size(); ++i)
        comboLevels[i] = m_ComboLevelsField[i];
    BuildComboTable();
    ApplyUpgrades();
    // From here on the blackboard's actions reach HandleAction, which CouldBufferNewOrder relies
    // on to know of a running attack. OnDestroy removes the handler.
    if (game::Agent* owner = Owner.Get())
        owner->BlackBoard.ActionHandlerAdd(this);
    control.Start();
}

// Fills playerComboAttacks from kComboTable, replacing move numbers by references to the hero's
// attack data. Without an AnimSetPlayer each step's Data is null, and ProcessCombo then returns
// null for a matching press.
void Player::BuildComboTable() {
    AnimSetPlayer* set = AnimSet.Get();
    for (int i = 0; i < kComboCount; ++i) {
        const ComboDef& def = kComboTable[i];
        Combo& combo = playerComboAttacks[static_cast<size_t>(i)];
        combo.SwordLevel = def.swordLevel;
        for (int k = 0; k < kComboSteps; ++k) {
            ComboStep& step = combo.ComboSteps[static_cast<size_t>(k)];
            step.AttackType = def.steps[k].input;
            step.ComboLevel = def.steps[k].level;
            step.Data =
                ry::Ref<AnimAttackData>(set ? set->AttackData[static_cast<size_t>(def.steps[k].move)].get() : nullptr);
        }
    }
}

// Writes the stored upgrade levels into the blackboard and agent. Each of the three tables is
// handled alone: an empty one is logged and leaves its value as the scene set it, while the other
// two still apply.
void Player::ApplyUpgrades() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    BlackBoard& bb = owner->BlackBoard;
    const std::string& name = GetGameObject().Name();
    bb.Dodge = 0.0f;
    bb.Rage = 0.0f;
    bb.Fear = 0.0f;
    bb.IsPlayer = true;

    bb.countHealthLevel = ReadLevel(SavedProgress::RyvaneHeathLevel, bb.HealthLevelValue.size(), name);
    if (bb.HealthLevelValue.empty()) {
        ry::Log::Error(name + ": the blackboard has no HealthLevelValue table; health stays " +
                       std::to_string(bb.MaxHealth));
    } else {
        bb.MaxHealth = bb.HealthLevelValue[static_cast<size_t>(bb.countHealthLevel)];
        // Health is filled to the new maximum, so the hero starts with a full bar at whatever
        // level was bought.
        bb.Health = static_cast<float>(bb.MaxHealth);
    }

    bb.countDamageLevel = ReadLevel(SavedProgress::RyvaneDamageLevel, bb.DamageLevelValue.size(), name);
    if (bb.DamageLevelValue.empty())
        ry::Log::Error(name + ": the blackboard has no DamageLevelValue table; attack stays " +
                       std::to_string(owner->Attack));
    else
        owner->Attack = bb.DamageLevelValue[static_cast<size_t>(bb.countDamageLevel)] + checkUpgradeSkill;

    bb.countCriticalLevel = ReadLevel(SavedProgress::RyvaneCriticalLevel, bb.CriticalLevelValue.size(), name);
    if (bb.CriticalLevelValue.empty())
        ry::Log::Error(name + ": the blackboard has no CriticalLevelValue table; weapon range stays " +
                       std::to_string(bb.WeaponRange));
    else
        bb.WeaponRange = bb.CriticalLevelValue[static_cast<size_t>(bb.countCriticalLevel)];
}

// ---- every frame ----

void Player::OnUpdate() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    if (!owner->IsAlive())
        UpdateDead();

    // A frozen game (the pause panel is up) takes no input, so no press is kept to burst out when
    // it runs again.
    if (ry::Time::TimeScale() <= 0.0f)
        return;

    BlackBoard& bb = owner->BlackBoard;
    // While the blackboard is stopped, the typed combo and the buffered order are dropped each
    // frame, so nothing entered before the stop carries on after it. The idle order is renewed and
    // no button is acted on.
    if (bb.Stop()) {
        lastAttacketTarget = ry::Ref<game::Agent>();
        comboProgress.clear();
        ClearBufferedOrder();
        CreateOrderStop();
        control.Update();
        return;
    }

    control.Update();
    // When no new action may start, the sequence is forgotten and the buttons below are not looked
    // at, so the next accepted press opens a new combo.
    if (!CanAddNewAction()) {
        comboProgress.clear();
        return;
    }

    // Button values 0 to 3 index kButtonDirections, so the enum and that table must keep the same
    // order: Up, Down, Left, Right.
    for (int i = 0; i < 4; ++i)
        if (control.IsDown(static_cast<Button>(i)))
            CreateOrderMove(kButtonDirections[i]);

    const float h = ry::Input::GetAxis(ry::Axis::Horizontal);
    const float v = ry::Input::GetAxis(ry::Axis::Vertical);
    // The stick only turns the hero here; MovePlayer issues no walking order.
    if (h != 0.0f || v != 0.0f)
        MovePlayer(ry::Vector2(kStickScale * h, kStickScale * v));

    if (control.IsDown(Button::Roll))
        CreateOrderDodge();
    if (control.IsDown(Button::AttackX))
        CreateOrderAttack(E_AttackType::X);
    if (control.IsDown(Button::AttackO))
        CreateOrderAttack(E_AttackType::O);

    // A frame with a button down is not idle: it must not advance the weapon timer, and a stop
    // order now would work against the order just given.
    if (control.AnyDown())
        return;

    ApplyWeaponAwayTimer();
    CreateOrderStop();
}

void Player::UpdateDead() {
    // Every dead frame hands the death state another death action (it keeps the first); the log
    // line and the way back to the menu happen once per death.
    if (!m_ReportedGameOver) {
        m_ReportedGameOver = true;
        ry::Log::Info("Game Over");
    }
    HandToAnim(ActionFactory::Create(ActionFactory::E_Type::E_DEATH));
    if (!m_BackToMenuStarted) {
        m_BackToMenuStarted = true;
        StartRoutine(BackToMainMenu());
    }
}

// Adds up the time of idle frames. Once it passes weaponTime, the half-typed combo is dropped, the
// HUD row is emptied and a drawn sword is put away. CreateOrderAttack sets the time back to zero,
// so it measures idling since the last attack.
void Player::ApplyWeaponAwayTimer() {
    weaponStartTime += ry::Time::DeltaTime();
    if (weaponStartTime <= weaponTime)
        return;
    weaponStartTime = 0.0f;
    ClearBufferedOrder();
    comboProgress.clear();
    TellHudComboProgress();
    game::Agent* owner = Owner.Get();
    // The timer keeps running and restarting while the hero idles; this test keeps the sheathing
    // clip and sound from repeating until an attack draws the weapon again.
    if (!owner || owner->BlackBoard.WeaponState == E_WeaponState::NotInHands)
        return;
    if (ry::Animation* anim = m_Animation.Get()) {
        anim->CrossFade("hideSword", 0.1f);
        anim->CrossFadeQueued("idle", 0.1f);
    }
    owner->SoundPlayWeaponOff();
    owner->BlackBoard.WeaponState = E_WeaponState::NotInHands;
}

void Player::OnAfterUpdate() {
    // Footsteps follow the motion the animation states wrote this frame.
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    const float now = ry::Time::TimeSinceLevelLoad();
    // stepTime is the moment on the level clock before which no further step sounds. Activate sets
    // it to 0 so that a value left from earlier cannot mute the steps.
    if (stepTime >= now)
        return;
    switch (owner->BlackBoard.MotionType) {
        case E_MotionType::Walk:
            owner->SoundPlayStep();
            // Walking gives about 2.4 steps a second and running about 3.8; the random spread
            // keeps the rhythm from sounding mechanical.
            stepTime = now + ry::Random::Range(0.40f, 0.43f);
            break;
        case E_MotionType::Run:
            owner->SoundPlayStep();
            stepTime = now + ry::Random::Range(0.25f, 0.28f);
            break;
        default:
            break;
    }
}

// ---- turning and walking ----

void Player::MovePlayer(ry::Vector2 move) {
    // Both axes are scaled by the same factor, which shortens the vector but keeps its angle: (50,
    // 100) becomes (1, 2), then (0.5, 1). The heading is about 27 degrees either way.
    if (std::fabs(move.x) > 1.0f)
        move *= std::fabs(1.0f / move.x);
    if (std::fabs(move.y) > 1.0f)
        move *= std::fabs(1.0f / move.y);
    const float target = std::atan2(move.x, move.y) * ry::Math::Rad2Deg;
    ry::Transform& t = GetTransform();
    const float current = t.EulerAngles().y;
    // Takes the shorter way round. From 350 to 10 degrees, Repeat(-340, 360) gives 20, a turn of
    // +20; from 10 to 350 it gives 340, which becomes -20.
    float delta = ry::Math::Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    // At 60 frames a second each frame covers a sixth of the remaining turn, so the hero turns
    // fast at first and then eases in. A frame of 0.1 s or longer finishes the turn without
    // overshooting.
    const float yaw = current + ry::Math::Clamp01(kTurnRate * ry::Time::DeltaTime()) * delta;
    t.SetRotation(ry::Math::Euler(0.0f, yaw, 0.0f));
}

void Player::CreateOrderMove(const ry::Vector3& direction) {
    if (!CouldAddnewOrder())
        return;
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    // The sum of two unit vectors is their bisector: a held button turns the walk gradually.
    const ry::Vector3 d = ry::Math::Normalized(direction + lastDir);
    // Kept for the next frame, so each frame halves the angle left: facing forward with Right
    // held, the walk is 45 degrees off, then 22.5, then 11.25.
    lastDir = d;

    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_GOTO);
    order->Direction = d;
    order->MoveSpeedModifier = moveSpeed;
    order->Position = owner->Position();  // a recycled order keeps its last use's position
    owner->BlackBoard.OrderAdd(order);
    owner->BlackBoard.DesiredDirection = d;

    HandToAnim(ActionFactory::Create(ActionFactory::E_Type::E_MOVE));
}

void Player::CreateOrderStop() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    // The order and the action go together, as in the other CreateOrder methods: the blackboard
    // learns what the hero should do and the animation component plays it.
    owner->BlackBoard.OrderAdd(AgentOrderFactory::Create(OrderType::E_STOPMOVE));
    HandToAnim(ActionFactory::Create(ActionFactory::E_Type::E_IDLE));
}

void Player::CreateOrderDodge() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    BlackBoard& bb = owner->BlackBoard;
    // The blackboard decides here, not CouldAddnewOrder, so a roll follows its own rules and may
    // be allowed when a walk or an attack is not.
    if (!bb.IsOrderAddPossible(OrderType::E_DODGE))
        return;
    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_DODGE);
    order->Direction = owner->Forward();
    bb.OrderAdd(order);

    HandToAnim(ActionFactory::Create(ActionFactory::E_Type::E_ROLL));

    // A roll breaks the combo, and an attack still waiting in the buffer must not fire after it;
    // the HUD is told last so that it draws the emptied row.
    comboProgress.clear();
    ClearBufferedOrder();
    TellHudComboProgress();
}

void Player::CreateOrderAttack(E_AttackType type) {
    // A press is dropped before ProcessCombo sees it when the order can neither start nor wait, so
    // comboProgress holds accepted inputs only.
    if (!CouldBufferNewOrder() && !CouldAddnewOrder())
        return;
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    // Taken once and used for both the order and the action, so the two strike in the same
    // direction.
    const ry::Vector3 forward = owner->Forward();
    AnimAttackData* data = ProcessCombo(type);
    game::Agent* target = GetBestTarget(false);

    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_ATTACK);
    order->Direction = forward;
    order->AnimAttackData = ry::Ref<AnimAttackData>(data);
    order->Target = ry::Ref<game::Agent>(target);
    order->AttackType = type;  // a recycled order would carry its last use's attack type
    // When the slot is taken, the test at the top has already shown that the buffer is free, so
    // the order can wait there.
    if (CouldAddnewOrder())
        owner->BlackBoard.OrderAdd(order);
    else
        bufferedOrders.push_back(order);

    ActionHandle<ActionAttack> attack = ActionFactory::Create<ActionAttack>();
    if (attack) {
        attack->Data = ry::Ref<AnimAttackData>(data);
        attack->AttackDir = forward;
        attack->Target = ry::Ref<game::Agent>(target);
    }
    owner->BlackBoard.WeaponState = E_WeaponState::Ready;
    // Restarts the idle count, so the sword stays out for the full weaponTime after each attack.
    weaponStartTime = 0.0f;
    // Counts strikes as they are issued, buffered ones included, whether or not they hit anything.
    CountStrike(data);
    HandToAnim(std::move(attack));
}

void Player::HandToAnim(ActionRef action) {
    // An empty action is dropped here, so callers may pass on whatever the factory gave them.
    if (AnimComponent* anim = m_Anim.Get(); anim && action)
        anim->HandleAction(std::move(action));
}

void Player::CountStrike(const AnimAttackData* data) {
    const AnimSetPlayer* set = AnimSet.Get();
    if (!data || !set)
        return;
    // The move number is found by comparing addresses, which works because BuildComboTable hands
    // out pointers to these same AttackData entries.
    for (int i = 0; i < kMoveCount; ++i)
        if (set->AttackData[static_cast<size_t>(i)].get() == data) {
            ++m_StrikesIssued[static_cast<size_t>(i)];
            break;
        }
    if (data->FullCombo)
        ++m_FullCombosIssued;
}

// ---- the order slot ----

bool Player::CouldAddnewOrder() const {
    // Checks two things in turn. The order in the world state must not be an attack, dodge or use,
    // and no action on the blackboard may still hold the hero: an attack before its
    // AttackPhaseDone, a roll, a lever use or a sprinting go-to. Without an agent the answer is
    // no.
    const game::Agent* owner = Owner.Get();
    if (!owner)
        return false;
    if (const WorldStateProp* prop = owner->WorldState.GetWSProperty(E_PropKey::E_ORDER)) {
        const OrderType current = prop->GetOrder();
        if (current == OrderType::E_ATTACK || current == OrderType::E_DODGE || current == OrderType::E_USE)
            return false;
    }
    const BlackBoard& bb = owner->BlackBoard;
    for (int i = 0; i < bb.ActionCount(); ++i) {
        const ActionRef a = bb.ActionGet(i);
        if (!a)
            continue;
        if (auto attack = a.As<ActionAttack>()) {
            // Once AttackPhaseDone is set, the rest of the attack no longer blocks, so the next
            // strike or a walk can cut in.
            if (!attack->AttackPhaseDone)
                return false;
        } else if (a.Is<ActionRoll>() || a.Is<ActionUseLever>()) {
            return false;
        } else if (auto goTo = a.As<ActionGoTo>()) {
            if (goTo->Motion == E_MotionType::Sprint)
                return false;
        }
    }
    return true;
}

bool Player::CouldBufferNewOrder() const {
    // Only one order may wait, and only after HandleAction has seen an attack; further presses are
    // refused until the buffer is empty.
    return bufferedOrders.empty() && !currentAttackAction.IsEmpty();
}

void Player::ClearBufferedOrder() {
    // Waiting orders come from AgentOrderFactory and must go back to it; merely emptying the queue
    // would lose them for reuse.
    while (!bufferedOrders.empty()) {
        AgentOrder* order = bufferedOrders.front();
        bufferedOrders.pop_front();
        AgentOrderFactory::Return(order);
    }
}

// ---- combos ----

bool Player::ComboMatches(int comboIndex, const std::vector<E_AttackType>& sequence) const {
    const Combo& combo = playerComboAttacks[static_cast<size_t>(comboIndex)];
    // A sixth input matches no combo. This also keeps the step index n - 1 in ProcessCombo inside
    // the row.
    if (sequence.size() > static_cast<size_t>(kComboSteps))
        return false;
    for (size_t k = 0; k < sequence.size(); ++k) {
        const ComboStep& step = combo.ComboSteps[k];
        // Steps are locked by the level of their own combo: with combo 0 at level One, XXX matches
        // but XXXX does not, because the fourth step needs Two.
        if (step.AttackType != sequence[k] || step.ComboLevel > comboLevels[static_cast<size_t>(comboIndex)])
            return false;
    }
    return true;
}

AnimAttackData* Player::ProcessCombo(E_AttackType type) {
    // Any other attack type leaves the sequence as it is and yields no move.
    if (!IsComboInput(type))
        return nullptr;
    // The input is added first because the matching below and NextAttackIsAvailable both work on
    // the sequence including this press.
    comboProgress.push_back(type);
    const int n = static_cast<int>(comboProgress.size());

    for (int i = 0; i < kComboCount; ++i) {
        if (playerComboAttacks[static_cast<size_t>(i)].SwordLevel > swordLevel)
            continue;
        if (!ComboMatches(i, comboProgress))
            continue;
        AnimAttackData* data =
            playerComboAttacks[static_cast<size_t>(i)].ComboSteps[static_cast<size_t>(n - 1)].Data.Get();
        if (data) {
            // The move is last when neither X nor O could extend the sequence at the present
            // levels. After XXX with combo 0 at level One this is true, although the table has two
            // more steps.
            data->LastAttackInCombo =
                !NextAttackIsAvailable(E_AttackType::X) && !NextAttackIsAvailable(E_AttackType::O);
            data->FirstAttackInCombo = false;
            data->ComboIndex = i;
            data->FullCombo = n == kComboSteps;
            data->ComboStep = n;
        }
        TellHudComboProgress();
        return data;
    }

    // The press breaks the sequence: it starts a new combo with this input alone.
    comboProgress.clear();
    // For example, XXXX with the fourth step still locked leaves just X in the sequence and
    // returns move 0, so a wrong or locked press still strikes.
    comboProgress.push_back(type);
    for (int i = 0; i < kComboCount; ++i) {
        const ComboStep& first = playerComboAttacks[static_cast<size_t>(i)].ComboSteps[0];
        if (first.AttackType != type)
            continue;
        AnimAttackData* data = first.Data.Get();
        if (data) {
            data->ComboIndex = i;
            data->FullCombo = false;
            data->FirstAttackInCombo = true;
            data->LastAttackInCombo = false;
            data->ComboStep = 0;
        }
        TellHudComboProgress();
        return data;
    }
    ry::Log::Error("Could not find any combo attack !!! Some shit happens");
    return nullptr;
}

bool Player::NextAttackIsAvailable(E_AttackType type) const {
    // At most four inputs get past this test, so the added one lands at index 4 at the latest, the
    // last place in the buffer.
    if (!IsComboInput(type) || comboProgress.size() >= static_cast<size_t>(kComboSteps))
        return false;
    // The progress plus one more input, without touching the progress itself.
    E_AttackType buffer[kComboSteps] = {};
    std::copy(comboProgress.begin(), comboProgress.end(), buffer);
    buffer[comboProgress.size()] = type;
    const size_t length = comboProgress.size() + 1;
    for (int i = 0; i < kComboCount; ++i) {
        const Combo& combo = playerComboAttacks[static_cast<size_t>(i)];
        if (combo.SwordLevel > swordLevel)
            continue;
        bool matches = true;
        for (size_t k = 0; k < length && matches; ++k)
            matches = combo.ComboSteps[k].AttackType == buffer[k] &&
                      combo.ComboSteps[k].ComboLevel <= comboLevels[static_cast<size_t>(i)];
        if (matches)
            return true;
    }
    return false;
}

// ---- targets ----

game::Agent* Player::GetBestTarget(bool hasToBeKnockdown) const {
    // Scores each living enemy of the current zone within kTargetRange and returns the best, or
    // null when there is none. Invulnerable enemies are skipped, and hasToBeKnockdown leaves only
    // those lying down.
    const EnemyZone* zone = currentSpawnZone.Get();
    const game::Agent* owner = Owner.Get();
    if (!zone || !owner || zone->EnemiesAlive.empty())
        return nullptr;
    const ry::Vector3 position = owner->Position();
    const ry::Vector3 forward = owner->Forward();
    game::Agent* best = nullptr;
    float bestScore = 0.0f;
    for (const ry::Ref<game::Agent>& ref : zone->EnemiesAlive) {
        game::Agent* e = ref.Get();
        if (!e)
            continue;  // destroyed since the zone last pruned its list
        const BlackBoard& bb = e->BlackBoard;
        if (hasToBeKnockdown && bb.MotionType != E_MotionType::Knockdown)
            continue;
        if (bb.Invulnerable)
            continue;
        const ry::Vector3 toEnemy = e->Position() - position;
        const float dist = ry::Math::Magnitude(toEnemy);
        if (dist > kTargetRange)
            continue;
        const float angle = ry::Math::Angle(forward, ry::Math::Normalized(toEnemy));
        // Facing and nearness weigh the same, up to 0.2 each. An enemy 90 degrees to the side at
        // 2.5 units scores 0.1 + 0.1 = 0.2, as much as one straight ahead at the full 5 units.
        float score = 0.2f * (1.0f - angle / 180.0f) + 0.2f * (1.0f - dist / kTargetRange);
        if (lastAttacketTarget == e)
            score += 0.1f;
        // The comparison is strict, so on a tie the enemy earlier in the zone's list wins, and one
        // directly behind at full range scores 0 and is not picked.
        if (score > bestScore) {
            bestScore = score;
            best = e;
        }
    }
    return best;
}

// ---- operations called by others ----

void Player::StopMove(bool stop) {
    if (stop)
        control.enableInput = false;
}

void Player::StopMoveHook(game::Agent* owner, bool stop) {
    if (!owner)
        return;
    // The hook is told of an agent, and only one that has a Player component on its object is
    // affected; a stop on another agent leaves the controls alone.
    if (Player* player = owner->GetComponent<Player>())
        player->StopMove(stop);
}

void Player::Teleport(TeleportPoint* teleport) {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    // Does not move the hero itself. It stops the hero, leaves the destination on the blackboard
    // and raises E_TELEPORT for the agent to act on; with the stop set, OnUpdate takes no input
    // meanwhile.
    owner->BlackBoard.SetStop(true);
    owner->BlackBoard.TeleportDestination = ry::Ref<TeleportPoint>(teleport);
    owner->WorldState.SetWSProperty(E_PropKey::E_TELEPORT, true);
    control.Reset();
}

void Player::HealToFullHealth() {
    StartRoutine(HealingUp());
}

void Player::HandleAction(ActionRef a) {
    if (!a)
        return;
    if (a.Is<ActionAttack>()) {
        // Remembered so that CouldBufferNewOrder can accept one press ahead while this attack
        // lasts.
        currentAttackAction = a;
        if (game::Agent* owner = Owner.Get())
            owner->WorldState.SetWSProperty(E_PropKey::E_ALERTED, true);
        return;
    }
    if (a->Type == ActionFactory::E_Type::E_INJURY || a->Type == ActionFactory::E_Type::E_DEATH) {
        // The blow cuts the current order short. Left as an attack or dodge, it would keep
        // CouldAddnewOrder refusing every later order.
        if (game::Agent* owner = Owner.Get())
            owner->WorldState.SetWSProperty(E_PropKey::E_ORDER, OrderType::E_NONE);
        comboProgress.clear();
        ClearBufferedOrder();
    }
}

void Player::OnTriggerEnter(ry::Collider& other) {
    UsableObject* lever = other.GetGameObject().GetComponent<UsableObject>();
    ry::Transform* entry = lever ? lever->GetEntryTransform() : nullptr;
    game::Agent* owner = Owner.Get();
    // Triggers without a UsableObject, or whose object has no entry transform, are ignored.
    if (!entry || !owner)
        return;
    // The hero is put on the entry point first, so that the use begins from the spot the order's
    // Position names.
    owner->Teleport(*entry);
    useMode = false;  // the lever object gives the controls back when its use ends

    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_USE);
    order->InteractionObject = ry::Ref<UsableObject>(lever);
    order->Position = entry->Position();
    order->Interaction = E_InteractionType::On;
    owner->BlackBoard.OrderAdd(order);

    ActionHandle<ActionUseLever> use = ActionFactory::Create<ActionUseLever>();
    if (use) {
        use->InterObj = ry::Ref<UsableObject>(lever);
        use->Interaction = E_InteractionType::On;
    }
    HandToAnim(std::move(use));
}

// ---- resets ----

void Player::Activate(const ry::Transform& /*transform*/) {
    // Brings the hero back to a fresh state: no last target, a reset blackboard, an empty order
    // slot, and world state flags as for an idle agent out of combat. The transform passed in is
    // not used, so the hero is not moved here.
    lastAttacketTarget = ry::Ref<game::Agent>();
    stepTime = 0.0f;
    if (game::Agent* owner = Owner.Get()) {
        owner->BlackBoard.Reset();
        WorldState& ws = owner->WorldState;
        ws.SetWSProperty(E_PropKey::E_ORDER, OrderType::E_NONE);
        ws.SetWSProperty(E_PropKey::E_IDLING, true);
        ws.SetWSProperty(E_PropKey::E_AT_TARGET_POS, true);
        for (E_PropKey key :
             {E_PropKey::E_ATTACK_TARGET, E_PropKey::E_LOOKING_AT_TARGET, E_PropKey::E_USE_WORLD_OBJECT,
              E_PropKey::E_PLAY_ANIM, E_PropKey::E_IN_DODGE, E_PropKey::E_IN_WEAPONS_RANGE,
              E_PropKey::E_WEAPON_IN_HANDS, E_PropKey::E_IN_BLOCK, E_PropKey::E_ALERTED, E_PropKey::E_IN_COMBAT_RANGE,
              E_PropKey::E_AHEAD_OF_ENEMY, E_PropKey::E_BEHIND_ENEMY, E_PropKey::MoveToRight, E_PropKey::MoveToLeft})
            ws.SetWSProperty(key, false);
        ws.SetWSProperty(E_PropKey::E_EVENT, E_EventTypes::None);
    }
    comboProgress.clear();
    ClearBufferedOrder();
}

void Player::Deactivate() {
    // An order still waiting goes back to the factory, so it cannot fire when the hero is
    // activated again.
    ClearBufferedOrder();
}

void Player::OnDestroy() {
    ClearBufferedOrder();
    // The agent may already be gone at this point. If it is not, its blackboard must drop the
    // handler, or it would go on calling a destroyed Player.
    if (game::Agent* owner = Owner.Get())
        owner->BlackBoard.ActionHandlerRemove(this);
    StrikeSet::Withdraw(*this);
    MonoSingleton<Player>::OnDestroy();
}

// ---- timed routines ----

ry::Routine Player::HealingUp() {
    co_await ry::WaitSeconds(kHealDelay);
    // A hero that died meanwhile stays dead: healing it would stand it up under the death clip.
    game::Agent* owner = Owner.Get();
    if (!owner || !owner->IsAlive())
        co_return;
    // The amount is fixed here, one point over what is missing: at 40 of 100 it is 61, healed in
    // about 1.85 s, and the final clamp cuts 101 to 100. Damage taken meanwhile is not made up
    // for.
    float remaining = static_cast<float>(owner->BlackBoard.MaxHealth) - owner->BlackBoard.Health + 1.0f;
    while (remaining > 0.0f) {
        // Fetched anew after each wait, because the agent can be destroyed between two frames.
        owner = Owner.Get();
        if (!owner)
            co_return;
        // The last step is cut to what remains, so a long frame cannot add more than the planned
        // amount.
        const float step = std::min(kHealPerSecond * ry::Time::DeltaTime(), remaining);
        remaining -= step;
        owner->BlackBoard.Health += step;
        co_await ry::WaitEndOfFrame();
    }
    if (game::Agent* healed = Owner.Get();
        healed && healed->BlackBoard.Health > static_cast<float>(healed->BlackBoard.MaxHealth))
        healed->BlackBoard.Health = static_cast<float>(healed->BlackBoard.MaxHealth);
}

ry::Routine Player::BackToMainMenu() {
    co_await ry::WaitSeconds(kMenuDelay);
    // A build without the menu (a test arena played on its own) has nowhere to go back to: the run
    // ends there, cleanly, instead of failing on a scene that is not there.
    if (!ry::SceneManager::SceneExists(kMenuScene)) {
        ry::Log::Error(std::string("no scene '") + kMenuScene + "' to go back to after the hero's death: the run ends");
        ry::Quit(0);
        co_return;
    }
    ry::SceneManager::LoadScene(kMenuScene);
}

// Call it after comboProgress has changed, since the HUD is handed the whole sequence as it stands
// at that moment.
void Player::TellHudComboProgress() {
    // The fighting HUD is absent in scenes without one (the sandbox, tests).
    if (MainPanelCtrl* hud = MainPanelCtrl::Instance())
        hud->ComboProgressMessage(comboProgress);
}

}  // namespace game
