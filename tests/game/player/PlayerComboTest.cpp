// The hero's combos: which move each X / O press plays, the bookkeeping written into the move,
// the combo and sword levels, and what empties the combo progress.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

// What one press played: the move and its combo bookkeeping right after the press.
struct Played {
    std::string clip;
    // -1 stands for "no move was played". It must differ from 0, which is a real step value: the
    // one a restarted combo gets.
    int step = -1;
    int comboIndex = -1;
    bool first = false;
    bool last = false;
    bool full = false;
};

class PlayerCombo : public testing::Test {
protected:
    void SetUp() override {
        scene.MakeBareHero();
        scene.Frame();  // the first frame builds the combo table
    }

    // Presses X ('x') or O ('o') once; the strike is over by the next press.
    Played Press(char input) {
        // 'x' presses J, and any other character presses K.
        const int key = input == 'x' ? 'j' : 'k';
        // The key is down for exactly one frame, so the hero sees a single press.
        scene.Hold(key);
        scene.Frame();
        scene.Release(key);
        Played p;
        if (const AnimAttackData* move = scene.LastMove()) {
            // The bookkeeping is stored in the move itself and a later press may write to it
            // again, so it is copied out at once.
            p.clip = move->AnimName;
            p.step = move->ComboStep;
            p.comboIndex = move->ComboIndex;
            p.first = move->FirstAttackInCombo;
            p.last = move->LastAttackInCombo;
            p.full = move->FullCombo;
        }
        // These three steps play the end of the strike: the wanted attack is cleared, the order
        // slot is freed and one frame passes without a key. A press therefore takes two frames,
        // the second of which already counts as time without a button.
        scene.agent->BlackBoard.DesiredAttackPhase = ry::Ref<AnimAttackData>();
        scene.FreeSlot();
        scene.Frame();
        return p;
    }
    std::vector<Played> PressAll(const std::string& inputs) {
        // Nothing is reset between presses, so the combo progress builds up over the whole string.
        std::vector<Played> out;
        for (char c : inputs)
            out.push_back(Press(c));
        return out;
    }
    size_t Progress() const { return scene.player->ComboProgress().size(); }

    HeroScene scene;
};

TEST_F(PlayerCombo, FiveXPlayTheFirstComboAndASixthRestartsIt) {
    const std::vector<Played> played = PressAll("xxxxxx");
    const char* clips[] = {"attackX", "attackXX", "attackXXX", "attackXXXX", "attackXXXXX"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].clip, clips[i]);
        // A press that extends the progress gets its place counted from 1. The very first press
        // does too, because it extends an empty progress, and so it is not marked as first.
        EXPECT_EQ(played[i].step, i + 1);
        EXPECT_EQ(played[i].comboIndex, 0);
        EXPECT_FALSE(played[i].first);
        EXPECT_EQ(played[i].full, i == 4);
        EXPECT_EQ(played[i].last, i == 4);
    }
    EXPECT_EQ(played[5].clip, "attackX");
    // No combo goes on after five X, so the sixth press starts over. A restart is marked by step 0
    // and the first flag, although the progress then holds one input.
    EXPECT_EQ(played[5].step, 0);
    EXPECT_TRUE(played[5].first);
    EXPECT_FALSE(played[5].full);
    EXPECT_FALSE(played[5].last);
    EXPECT_EQ(Progress(), 1u);
}

// The clips hold one entry per press. The index belongs to the combo matched by the last press.
struct SequenceCase {
    const char* inputs;
    std::vector<const char*> clips;
    int lastComboIndex;
};

// PlayerCombo is already a testing::Test, so just the parameter interface is added to it.
class PlayerComboSequence : public PlayerCombo, public testing::WithParamInterface<SequenceCase> {};

TEST_P(PlayerComboSequence, PlaysTheMovesOfTheMatchingCombo) {
    const SequenceCase& c = GetParam();
    const std::vector<Played> played = PressAll(c.inputs);
    // Fatal, because the loop reads both lists with the same index.
    ASSERT_EQ(played.size(), c.clips.size());
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].clip, c.clips[i]);
        EXPECT_EQ(played[i].step, static_cast<int>(i) + 1);
    }
    // Just the last index is checked, since the matched combo can change as the input grows: a
    // lone X is reported under combo 0, while "xo" is reported under combo 3.
    EXPECT_EQ(played.back().comboIndex, c.lastComboIndex);
    EXPECT_EQ(played.back().full, c.clips.size() == 5);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PlayerComboSequence,
    testing::Values(SequenceCase{"xo", {"attackX", "attackXO"}, 3}, SequenceCase{"ox", {"attackO", "attackOX"}, 5},
                    SequenceCase{"oox", {"attackO", "attackOO", "attackOOX"}, 2},
                    SequenceCase{"ooox", {"attackO", "attackOO", "attackOOO", "attackOOOX"}, 1},
                    SequenceCase{"oooxx", {"attackO", "attackOO", "attackOOO", "attackOOOX", "attackOOOXX"}, 1},
                    SequenceCase{"ooxoo", {"attackO", "attackOO", "attackOOX", "attackOOXO", "attackOOXOO"}, 2},
                    SequenceCase{"xooxx", {"attackX", "attackXO", "attackXOO", "attackXOOX", "attackXOOXX"}, 3},
                    SequenceCase{"xxoxx", {"attackX", "attackXX", "attackXXO", "attackXXOX", "attackXXOXX"}, 4},
                    SequenceCase{"oxoxo", {"attackO", "attackOX", "attackOXO", "attackOXOX", "attackOXOXO"}, 5}),
    [](const auto& info) {
        // gtest needs test names that are unique and made of letters, digits or underscores. The
        // presses fit: "xo" becomes "XO".
        std::string presses = info.param.inputs;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& c : presses)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return presses;
    });

TEST_F(PlayerCombo, ComboLevelOneStopsTheFirstComboAtItsThirdStep) {
    // Set after the first frame has built the combo table, so the level must be looked at when a
    // button is pressed.
    scene.player->comboLevels[0] = E_ComboLevel::One;
    const std::vector<Played> played = PressAll("xxxx");
    EXPECT_EQ(played[0].clip, "attackX");
    EXPECT_EQ(played[1].clip, "attackXX");
    EXPECT_EQ(played[2].clip, "attackXXX");
    EXPECT_TRUE(played[2].last);  // nothing can follow it at this level
    EXPECT_EQ(played[3].clip, "attackX");
    EXPECT_EQ(played[3].step, 0);
    EXPECT_TRUE(played[3].first);
}

TEST_F(PlayerCombo, SwordLevelOneLeavesOnlyTheFirstTwoCombos) {
    scene.player->swordLevel = E_SwordLevel::One;
    const std::vector<Played> played = PressAll("xo");
    EXPECT_EQ(played[0].clip, "attackX");
    EXPECT_FALSE(played[0].last) << "the first combo, of sword level One, goes on with X";
    EXPECT_EQ(played[1].clip, "attackO");  // "attackXO" belongs to a combo of sword level Three
    EXPECT_EQ(played[1].step, 0);
    EXPECT_TRUE(played[1].first);
    // With the higher combos locked, a lone O is reported under combo 1.
    EXPECT_EQ(played[1].comboIndex, 1);
}

TEST_F(PlayerCombo, ADodgeEmptiesTheProgressAndTheNextPressExtendsTheEmptyProgress) {
    PressAll("xx");
    ASSERT_EQ(Progress(), 2u);
    scene.Tap(' ');
    EXPECT_EQ(Progress(), 0u);
    EXPECT_EQ(scene.Order(), AgentOrder::E_OrderType::E_DODGE);
    // The dodge order is still in the slot and has to be cleared before the next press.
    scene.FreeSlot();
    const Played next = Press('x');
    EXPECT_EQ(next.clip, "attackX");
    EXPECT_EQ(next.step, 1);  // found as an extension, not as a restart
    EXPECT_FALSE(next.first);
}

TEST_F(PlayerCombo, TwoAndAHalfSecondsWithoutAButtonEmptyTheProgressAndSheatheTheSword) {
    PressAll("xx");
    EXPECT_EQ(scene.agent->BlackBoard.WeaponState, E_WeaponState::Ready);
    // The last press has already spent one frame without a button, so this makes 143 frames, about
    // 2.38 s. The 12 frames further down make 155, about 2.58 s, and the two checks close in on
    // the 2.5 s limit from both sides.
    scene.Frames(142);  // 2.4 s without a button since the last press
    EXPECT_EQ(Progress(), 2u);
    EXPECT_EQ(scene.agent->BlackBoard.WeaponState, E_WeaponState::Ready);
    scene.Frames(12);  // 2.6 s
    EXPECT_EQ(Progress(), 0u);
    EXPECT_EQ(scene.agent->BlackBoard.WeaponState, E_WeaponState::NotInHands);
    EXPECT_TRUE(scene.player->GetComponent<ry::Animation>()->IsPlaying("hideSword"));
    EXPECT_EQ(Press('x').step, 1);
}

TEST_F(PlayerCombo, SlowMotionStretchesTheTwoAndAHalfSecondsWithoutAButton) {
    PressAll("xx");
    ry::Time::SetTimeScale(0.5f);
    scene.Frames(154);  // 2.57 s of real time, half of it in the level
    // At half speed about 1.3 s of level time has passed here, well under the limit.
    const size_t halfWay = Progress();
    scene.Frames(154);  // 2.57 s of level time since the last press
    // The time scale is set through a static function, so it is put back before the test ends.
    ry::Time::SetTimeScale(1.0f);
    EXPECT_EQ(halfWay, 2u);
    EXPECT_EQ(Progress(), 0u);
}

TEST_F(PlayerCombo, AHeldDirectionButtonKeepsTheWeaponTimerStill) {
    Press('x');
    scene.Hold('w');
    // Three seconds is more than the 2.5 s limit, so the progress survives just because the held
    // key stops the timer.
    scene.Frames(180);  // 3 s walking
    scene.Release('w');
    EXPECT_EQ(Progress(), 1u);
    // 156 frames are 2.6 s, enough to pass the limit even if the timer starts from zero at the
    // release.
    scene.Frames(156);
    EXPECT_EQ(Progress(), 0u);
}

}  // namespace
