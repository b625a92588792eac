// Routing tables of the five animation state machines: which state index each action class switches
// to, and which state class sits at each index.
#include <gtest/gtest.h>

#include "game/anim/AnimFSM.h"
#include "game/anim/AnimFSMEnemyArcher.h"
#include "game/anim/AnimFSMEnemyDoubleSwordsman.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"

using game::ActionFactory;
using game::E_AnimStateKind;

namespace {

// A short name keeps the columns of the routing table aligned.
constexpr int N = game::AnimFSM::kNotRouted;
using T = ActionFactory::E_Type;

struct RouteRow {
    T type;
    // Rows are filled by position, so changing the order of these fields would silently hand one
    // machine's numbers to another. Death and knockdown show how columns can differ: the peasant
    // has 8 and 7, the two-sword machine 7 and 8.
    int player, swordsman, peasant, archer, twoSword;
};

// Action class x machine -> state index (N: not routed, the action is dropped unless the current
// state takes it).
constexpr RouteRow kRoutes[] = {
    {T::E_IDLE, N, N, N, N, N},
    {T::E_MOVE, 2, N, N, N, N},
    {T::E_GOTO, 1, 1, 1, 1, 1},
    {T::E_COMBAT_MOVE, N, 2, 2, 2, 2},
    {T::E_ATTACK, 3, 4, 4, 4, 4},
    {T::E_ATTACK_ROLL, N, N, N, N, N},
    {T::E_ATTACK_JUMP, N, N, N, N, N},
    {T::E_ATTACK_WHIRL, N, N, N, N, 9},
    {T::E_INJURY, 7, 6, 6, 6, 6},
    {T::E_DAMAGE_BLOCKED, N, N, N, N, N},
    {T::E_BLOCK, N, 9, N, N, N},
    {T::E_ROLL, 4, N, N, N, N},
    {T::E_INCOMMING_ATTACK, N, N, N, N, N},
    {T::E_WEAPON_SHOW, 0, 0, 0, 0, 0},
    {T::E_Rotate, N, 3, 3, 3, 3},
    {T::E_USE_LEVER, 5, N, N, N, N},
    {T::E_PLAY_ANIM, N, 5, 5, 5, 5},
    {T::E_PLAY_IDLE_ANIM, N, 5, 5, 5, 5},
    {T::E_DEATH, 8, 8, 8, 8, 7},
    {T::E_KNOCKDOWN, N, 7, 7, 7, 8},
    {T::E_Teleport, 6, N, N, N, N},
};

class AnimFSMRouting : public testing::TestWithParam<RouteRow> {};

// StateIndexFor is static, so the routing is checked without building a machine, a character or a
// runtime.
TEST_P(AnimFSMRouting, EachMachineRoutesTheActionClassToItsState) {
    const RouteRow& row = GetParam();
    EXPECT_EQ(game::AnimFSMPlayer::StateIndexFor(row.type), row.player);
    EXPECT_EQ(game::AnimFSMEnemySwordsman::StateIndexFor(row.type), row.swordsman);
    EXPECT_EQ(game::AnimFSMEnemyPeasant::StateIndexFor(row.type), row.peasant);
    EXPECT_EQ(game::AnimFSMEnemyArcher::StateIndexFor(row.type), row.archer);
    EXPECT_EQ(game::AnimFSMEnemyDoubleSwordsman::StateIndexFor(row.type), row.twoSword);
}

INSTANTIATE_TEST_SUITE_P(AllActionClasses, AnimFSMRouting, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<RouteRow>& info) {
                             // The enumerator's name becomes part of the test name, so a failure
                             // tells which action class is routed wrongly.
                             return std::string(ry::EnumName(info.param.type));
                         });

TEST(AnimFSMRouting, EveryActionTypeHasARow) {
    // The size alone would let a duplicate hide a missing type. Together with the loop, which
    // requires row i to hold type i, it proves that each type appears exactly once and in enum
    // order.
    EXPECT_EQ(std::size(kRoutes), static_cast<size_t>(ActionFactory::E_Type::E_COUNT));
    for (size_t i = 0; i < std::size(kRoutes); ++i)
        EXPECT_EQ(static_cast<size_t>(kRoutes[i].type), i);
}

using K = E_AnimStateKind;

struct StateTable {
    const char* machine;
    // A plain pointer to a static function lets one loop walk all five machines, whatever their
    // classes.
    E_AnimStateKind (*kindAt)(int);
    std::vector<E_AnimStateKind> kinds;
};

TEST(AnimFSMStates, EachMachineHoldsItsStatesInTableOrder) {
    const StateTable tables[] = {
        {"player",
         &game::AnimFSMPlayer::StateKindAt,
         {K::Idle, K::GoTo, K::Move, K::AttackMelee, K::Roll, K::UseLever, K::Teleport, K::Injury, K::Death}},
        {"swordsman",
         &game::AnimFSMEnemySwordsman::StateKindAt,
         {K::Idle, K::GoTo, K::CombatMove, K::Rotate, K::AttackMelee, K::PlayAnim, K::Injury, K::Knockdown, K::Death,
          K::Blocking}},
        {"peasant",
         &game::AnimFSMEnemyPeasant::StateKindAt,
         {K::Idle, K::GoTo, K::CombatMove, K::Rotate, K::AttackMelee, K::PlayAnim, K::Injury, K::Knockdown, K::Death}},
        {"archer",
         &game::AnimFSMEnemyArcher::StateKindAt,
         {K::Idle, K::GoTo, K::CombatMove, K::Rotate, K::AttackBow, K::PlayAnim, K::Injury, K::Knockdown, K::Death}},
        // The two-sword machine keeps death before knockdown.
        {"two-sword",
         &game::AnimFSMEnemyDoubleSwordsman::StateKindAt,
         {K::Idle, K::GoTo, K::CombatMove, K::Rotate, K::AttackMelee, K::PlayAnim, K::Injury, K::Death, K::Knockdown,
          K::AttackWhirl}},
    };
    // The index in the list is the state index the routes refer to, so moving a state in a machine
    // means changing both this table and kRoutes.
    for (const StateTable& t : tables) {
        for (int i = 0; i < static_cast<int>(t.kinds.size()); ++i)
            EXPECT_EQ(t.kindAt(i), t.kinds[static_cast<size_t>(i)]) << t.machine << " index " << i;
        // Asks for one index past the list, where E_COUNT marks the end. The player's list has
        // nine kinds, so index 9 is asked; a tenth state in the machine would answer with its own
        // kind and fail.
        EXPECT_EQ(t.kindAt(static_cast<int>(t.kinds.size())), K::E_COUNT) << t.machine << " has too many states";
    }
    // The declared counts are checked separately from StateKindAt. The two machines with ten
    // states have Blocking and AttackWhirl, respectively, at index 9.
    EXPECT_EQ(game::AnimFSMPlayer::kStateCount, 9);
    EXPECT_EQ(game::AnimFSMEnemySwordsman::kStateCount, 10);
    EXPECT_EQ(game::AnimFSMEnemyPeasant::kStateCount, 9);
    EXPECT_EQ(game::AnimFSMEnemyArcher::kStateCount, 9);
    EXPECT_EQ(game::AnimFSMEnemyDoubleSwordsman::kStateCount, 10);
}

// A routed action always lands on a state of the class that carries that action out.
TEST(AnimFSMStates, RoutedActionsLandOnTheirStateClass) {
    struct Expect {
        T type;
        E_AnimStateKind kind;
    };
    // Holds only action classes that lead to the same kind of state in every machine that routes
    // them. E_ATTACK doesn't qualify: index 4 is AttackBow for the archer but AttackMelee for the
    // other enemies.
    const Expect expects[] = {{T::E_GOTO, K::GoTo},
                              {T::E_COMBAT_MOVE, K::CombatMove},
                              {T::E_Rotate, K::Rotate},
                              {T::E_INJURY, K::Injury},
                              {T::E_DEATH, K::Death},
                              {T::E_KNOCKDOWN, K::Knockdown},
                              {T::E_WEAPON_SHOW, K::Idle},
                              {T::E_PLAY_ANIM, K::PlayAnim},
                              {T::E_PLAY_IDLE_ANIM, K::PlayAnim}};
    // Both pointers of an entry must come from the same machine, since an index has meaning only
    // in the table of the machine that gave it.
    struct Machine {
        int (*route)(T);
        E_AnimStateKind (*kindAt)(int);
    };
    const Machine machines[] = {
        {&game::AnimFSMPlayer::StateIndexFor, &game::AnimFSMPlayer::StateKindAt},
        {&game::AnimFSMEnemySwordsman::StateIndexFor, &game::AnimFSMEnemySwordsman::StateKindAt},
        {&game::AnimFSMEnemyPeasant::StateIndexFor, &game::AnimFSMEnemyPeasant::StateKindAt},
        {&game::AnimFSMEnemyArcher::StateIndexFor, &game::AnimFSMEnemyArcher::StateKindAt},
        {&game::AnimFSMEnemyDoubleSwordsman::StateIndexFor, &game::AnimFSMEnemyDoubleSwordsman::StateKindAt},
    };
    for (const Machine& m : machines)
        for (const Expect& e : expects) {
            // Joins the two tables checked above. E_KNOCKDOWN gives 7 for the swordsman and 8 for
            // the two-sword machine, yet both indices must hold a Knockdown state.
            const int index = m.route(e.type);
            // A machine may leave an action unrouted, as the player does with E_KNOCKDOWN.
            // kNotRouted isn't a state index, so kindAt isn't asked about it.
            if (index != N) {
                EXPECT_EQ(m.kindAt(index), e.kind) << ry::EnumName(e.type);
            }
        }
}

}  // namespace
