/*
 * Pins the numeric values and the printed names of a sample of the agent model's enumerators. Rows
 * built from the enumerators themselves are compared with literal numbers and strings, so
 * inserting, reordering or renaming a sampled member makes a row fail. The second test covers
 * members that share one value and looks names up in both directions: from value to name with
 * ry::EnumName, and from name to value with ry::EnumTraits.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "game/agent/ActionBase.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/GameEnums.h"

namespace {

struct NamedValue {
    int value;
    std::string_view name;
    std::string_view expectedName;
};

// Drops the enum type by casting to int, which lets members of unrelated enums sit in one table.
// The names are views and copy no text, so what EnumName returns has to outlive the row.
template <class E>
NamedValue Row(E e, std::string_view expected) {
    return {static_cast<int>(e), ry::EnumName(e), expected};
}

}  // namespace

TEST(AgentEnums, MembersHaveTheirExactValuesAndNames) {
    using namespace game;
    // The values are not always small or consecutive: E_WeaponType::None is -1 and
    // E_SwordLevelPrice::Five is 3000, so a position in the enum cannot stand in for the number.
    const struct {
        NamedValue got;
        int expectedValue;
    } cases[] = {
        {Row(E_WeaponType::None, "None"), -1},
        {Row(E_WeaponType::Bow, "Bow"), 2},
        {Row(E_AttackType::Berserk, "Berserk"), 5},
        {Row(E_DamageType::Enviroment, "Enviroment"), 4},
        {Row(E_CriticalHitType::Horizontal, "Horizontal"), 2},
        {Row(E_DeadBodyType::SliceLeftRight, "SliceLeftRight"), 4},
        {Row(E_EnemyType::notUsed05, "notUsed05"), 9},
        {Row(E_EnemyType::BossOrochi, "BossOrochi"), 10},
        {Row(E_AnimFSMTypes::DoubleSwordsman, "DoubleSwordsman"), 4},
        {Row(E_CurrentStatus::E_Death, "E_Death"), 6},
        {Row(E_MotionType::AnimationDrive, "AnimationDrive"), 11},
        {Row(E_MoveType::StrafeRight, "StrafeRight"), 4},
        {Row(E_EventTypes::FriendInjured, "FriendInjured"), 9},
        {Row(E_PropType::E_ORDER, "E_ORDER"), 6},
        {Row(E_PropKey::MoveToRight, "MoveToRight"), 16},
        {Row(E_PropKey::BossIsNear, "BossIsNear"), 18},
        {Row(E_PropKey::E_COUNT, "E_COUNT"), 20},
        {Row(RETURN_TYPES::TRUE_RETURN, "TRUE_RETURN"), 1},
        {Row(GameType::DT_NewGame, "DT_NewGame"), 5},
        {Row(MusicType::MT_SubmenuOut, "MT_SubmenuOut"), 8},
        {Row(E_SwordLevelPrice::Five, "Five"), 3000},
        {Row(E_HealtLevelPrice::Two, "Two"), 1500},
        {Row(E_ComboLevelPrice::Three, "Three"), 2000},
        {Row(AgentOrder::E_OrderType::E_STOPMOVE, "E_STOPMOVE"), 5},
        {Row(AgentOrder::E_Status::E_FAILED, "E_FAILED"), 4},
        {Row(ActionBase::E_State::E_UNUSED, "E_UNUSED"), 3},
        {Row(ActionFactory::E_Type::E_Rotate, "E_Rotate"), 14},
        {Row(ActionFactory::E_Type::E_Teleport, "E_Teleport"), 20},
    };
    for (const auto& c : cases) {
        // The name is streamed because two bare integers would not tell which row failed.
        EXPECT_EQ(c.expectedValue, c.got.value) << c.got.expectedName;
        EXPECT_EQ(c.got.expectedName, c.got.name);
    }
}

TEST(AgentEnums, AliasesShareTheValueAndNamesReadBackByMember) {
    using namespace game;
    EXPECT_EQ(static_cast<int>(E_ComboLevel::Three), static_cast<int>(E_ComboLevel::Max));
    EXPECT_EQ(static_cast<int>(E_SwordLevel::Five), static_cast<int>(E_SwordLevel::Max));
    EXPECT_EQ(static_cast<int>(E_HealthLevel::Three), static_cast<int>(E_HealthLevel::Max));
    // The value prints as the real member; the alias still reads by name (content files).
    EXPECT_EQ("Three", ry::EnumName(E_ComboLevel::Max));
    // ValueOf reports success through its result and writes the number here, so each successful
    // lookup overwrites the last: 5 for Max, then 17 for MoveToLeft.
    int value = 0;
    ASSERT_TRUE(ry::EnumTraits<E_SwordLevel>::Info().ValueOf("Max", value));
    EXPECT_EQ(5, value);
    ASSERT_TRUE(ry::EnumTraits<E_PropKey>::Info().ValueOf("MoveToLeft", value));
    EXPECT_EQ(17, value);
    // Lookup goes by the member's own spelling, so the same words in the E_ style of its
    // neighbours are not found.
    EXPECT_FALSE(ry::EnumTraits<E_PropKey>::Info().ValueOf("E_MOVE_TO_LEFT", value));
}
