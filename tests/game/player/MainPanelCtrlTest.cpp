// The fighting HUD, built from its content: the first-frame wiring, the hit counter's digits, the
// combo-progress row, the health bar and coins, the skill picture and the blood overlay that fades
// and hides itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/agent/Agent.h"
#include "game/agent/E_AttackType.h"
#include "game/effects/BloodFadeOut.h"
#include "game/player/MainPanelCtrl.h"
#include "game/player/Player.h"
#include "game/progress/CoinManager.h"

using game::E_AttackType;
using game::MainPanelCtrl;

namespace {

// At 60 frames a second the frame counts below turn straight into seconds: 60 frames are 1 s and
// 120 frames are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// The tests compare sprite pointers, not names, so they rely on Load giving the same object for
// the same name. Digit(7) asks for "digit_7".
const ry::Sprite* Digit(int d) {
    return ry::Sprite::Load("digit_" + std::to_string(d));
}

// A hero (agent and brain, nothing else) and the HUD canvas of the levels.
class HudScene : public testing::Test {
protected:
    void SetUp() override {
        // Hero, player and HUD are all made before the fixture's single Step, so the HUD's first
        // frame runs in a complete scene.
        ry::GameObject* heroObject = rt.CreateGameObject("Hero");
        hero = heroObject->AddComponent<game::Agent>();
        {
            ry::LogCapture quiet;  // a bare hero has no animation component
            player = heroObject->AddComponent<game::Player>();
        }
        ry::GameObject* hudObject = ry::Instantiate(ry::Resources::Load("Prefabs/UI/HUD"));
        // This has to come before GetComponent, which would go through the null pointer. A fatal
        // failure in SetUp also makes gtest skip the test body.
        ASSERT_NE(hudObject, nullptr);
        hud = hudObject->GetComponent<MainPanelCtrl>();
        ASSERT_EQ(hud, MainPanelCtrl::Instance());
        ry::LogCapture quiet;
        // The tests start after one frame, because the HUD finds its digits, row and texts during
        // that frame and not when it is instantiated. The capture above lasts to the end of SetUp,
        // so it covers this step too.
        rt.Step(kFrame);
    }

    // A null image counts as hidden. A check for "hidden" would therefore pass on a missing piece,
    // which is why the first test asserts the pointers before it asks whether they are shown.
    bool Shown(const ry::Image* image) const { return image && image->GetGameObject().ActiveSelf(); }

    // gtest builds a new fixture for each test, so no scene state held by the runtime carries
    // over. The pointers below are plain references to objects made in this runtime, and nothing
    // here deletes them.
    ry::Runtime rt;
    game::Agent* hero = nullptr;
    game::Player* player = nullptr;
    MainPanelCtrl* hud = nullptr;
};

}  // namespace

TEST_F(HudScene, FirstFrameFindsThePiecesByChildIndexAndHidesTheCounter) {
    // These are fatal checks because the lines below go straight through the pointers.
    ASSERT_NE(hud->HundredsDigit(), nullptr);
    ASSERT_NE(hud->TensDigit(), nullptr);
    ASSERT_NE(hud->UnitsDigit(), nullptr);
    ASSERT_NE(hud->HitLabel(), nullptr);
    ASSERT_NE(hud->SkillImage(), nullptr);
    ASSERT_NE(hud->CoinText(), nullptr);
    ASSERT_NE(hud->HealthBar(), nullptr);
    ASSERT_NE(hud->ProgressRow(), nullptr);
    EXPECT_EQ("Hundreds", hud->HundredsDigit()->GetGameObject().Name());
    EXPECT_EQ("Units", hud->UnitsDigit()->GetGameObject().Name());
    EXPECT_EQ("ComboProgressPanel", hud->ProgressRow()->GetGameObject().Name());
    // A digit starts with the picture of zero already in place but switched off, so both the
    // sprite and the active flag are checked.
    for (const ry::Image* image : {hud->HundredsDigit(), hud->TensDigit(), hud->UnitsDigit()}) {
        EXPECT_EQ(Digit(0), image->GetSprite());
        EXPECT_FALSE(Shown(image));
    }
    EXPECT_FALSE(Shown(hud->HitLabel()));
    // The three panels in their order: blood below, then the skill panels, then the hero's panel.
    const ry::Transform& root = hud->GetTransform();
    // The count is asserted first so that GetChild(0) to GetChild(2) are in range.
    ASSERT_EQ(3, root.ChildCount());
    EXPECT_EQ(hud->BloodPanel.Get(), root.GetChild(0));
    EXPECT_EQ(hud->SkillPanel.Get(), root.GetChild(1));
    EXPECT_EQ(hud->PlayerBgPanel.Get(), root.GetChild(2));
}

TEST_F(HudScene, HitCounterShowsTheNumberWithoutLeadingZeros) {
    struct Case {
        int hits;
        int hundreds;  // -1: hidden
        int tens;
        int units;
    };
    // A zero is hidden when it leads and shown when a higher digit stands before it: 7 lights the
    // units alone, while 105 lights 1, 0 and 5. The order of the cases matters as well. The last
    // one, 1, follows 123456, so the hundreds and tens that were on must be switched off again.
    const Case cases[] = {
        {7, -1, -1, 7},    {10, -1, 1, 0}, {23, -1, 2, 3}, {20, -1, 2, 0},
        {100, 1, 0, 0},    {105, 1, 0, 5}, {999, 9, 9, 9}, {1000, 9, 9, 9},  // from 1000 on the counter stays at 999
        {123456, 9, 9, 9}, {1, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " hits");
        // No frame is stepped between this call and the checks, so the digits have to change
        // within the call itself.
        hud->ShowComboMessage(c.hits);
        const struct {
            const ry::Image* image;
            int want;
        } digits[] = {{hud->HundredsDigit(), c.hundreds}, {hud->TensDigit(), c.tens}, {hud->UnitsDigit(), c.units}};
        for (const auto& d : digits) {
            // Visibility is checked for all three digits, but the picture just for those that
            // should show. A hidden digit may keep whatever sprite it had.
            EXPECT_EQ(d.want >= 0, Shown(d.image)) << d.image->GetGameObject().Name();
            if (d.want >= 0) {
                EXPECT_EQ(Digit(d.want), d.image->GetSprite()) << d.image->GetGameObject().Name();
            }
        }
        EXPECT_TRUE(Shown(hud->HitLabel()));
    }
}

TEST_F(HudScene, AResetCountLeavesTheLastCountShowing) {
    // 23 puts a 2 in the tens and a 3 in the units. Zero and negative counts must then change
    // nothing: neither hide the digits nor draw a 0.
    hud->ShowComboMessage(23);
    hud->ShowComboMessage(0);
    hud->ShowComboMessage(-4);
    EXPECT_TRUE(Shown(hud->TensDigit()));
    EXPECT_EQ(Digit(2), hud->TensDigit()->GetSprite());
    EXPECT_EQ(Digit(3), hud->UnitsDigit()->GetSprite());
    EXPECT_TRUE(Shown(hud->HitLabel()));
}

TEST_F(HudScene, ComboProgressRowHasAMarkerAtEachEndAndAnIconPerInput) {
    const ry::Sprite* start = ry::Sprite::Load("combo_start");
    const ry::Sprite* end = ry::Sprite::Load("combo_end");
    const ry::Sprite* x = ry::Sprite::Load("combo_x");
    const ry::Sprite* o = ry::Sprite::Load("combo_o");
    struct Case {
        std::vector<E_AttackType> progress;
        std::vector<const ry::Sprite*> icons;
    };
    // A row of n inputs needs n + 2 icons, the extra two being the markers: one input gives 3 and
    // five give 7. Empty progress is the exception and gives 0, not two bare markers.
    const Case cases[] = {
        {{E_AttackType::X}, {start, x, end}},
        {{E_AttackType::X, E_AttackType::O, E_AttackType::O}, {start, x, o, o, end}},
        {{E_AttackType::O, E_AttackType::X, E_AttackType::O, E_AttackType::X, E_AttackType::O},
         {start, o, x, o, x, o, end}},
        {{}, {}},  // cleared progress empties the row
    };
    int mostIcons = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress.size() << " inputs");
        hud->ComboProgressMessage(c.progress);
        // The count must be right as soon as the call returns. The children of the row are looked
        // at after a frame has passed.
        EXPECT_EQ(static_cast<int>(c.icons.size()), hud->ProgressIconCount());
        rt.Step(kFrame);
        const ry::Transform* row = hud->ProgressRow();
        std::vector<const ry::Image*> shown;
        // The row may hold switched-off icons, so just the active children are gathered. They come
        // in child order, which is the order compared with the expected icons.
        for (const ry::Transform* child : row->Children())
            if (child->GetGameObject().ActiveSelf())
                shown.push_back(child->GetGameObject().GetComponent<ry::Image>());
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(c.icons.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            // GetComponent may have put a null in the list if a child carries no image, so this is
            // checked before the sprite is read.
            ASSERT_NE(shown[i], nullptr);
            EXPECT_EQ(c.icons[i], shown[i]->GetSprite()) << "icon " << i;
        }
        mostIcons = std::max(mostIcons, static_cast<int>(c.icons.size()));
        EXPECT_EQ(mostIcons, row->ChildCount()) << "icons are reused, not made again";
    }
}

TEST_F(HudScene, ComboProgressRowClearsWhateverElseWasPlacedInIt) {
    ry::Transform* row = hud->ProgressRow();
    // The stray is parented to the row directly and does not come from ComboProgressMessage, so
    // the HUD has no record of having made it.
    ry::GameObject* stray = rt.CreateGameObject("Stray", row);
    hud->ComboProgressMessage(std::vector<E_AttackType>{E_AttackType::O});
    rt.Step(kFrame);
    EXPECT_EQ(3, row->ChildCount());
    // The stray is compared by address and never read through, since clearing the row may have
    // destroyed it.
    for (const ry::Transform* child : row->Children())
        EXPECT_NE(stray, &child->GetGameObject());
}

TEST_F(HudScene, HealthBarAndCoinsFollowTheHeroEveryFrame) {
    struct Case {
        float health;
        int maxHealth;
        float bar;
        int coins;
        const char* text;
    };
    // The bar is health divided by maximum, held at 0 from below: 60 of 120 gives 0.5 and -30 of
    // 100 gives 0. A maximum of 0 must give an empty bar instead of a division by zero. Coins are
    // not clamped, so -5 appears as "-5".
    const Case cases[] = {
        {25.0f, 100, 0.25f, 0, "0"}, {100.0f, 100, 1.0f, 1234, "1234"},  {0.0f, 100, 0.0f, 7, "7"},
        {-30.0f, 100, 0.0f, 7, "7"}, {60.0f, 120, 0.5f, 99999, "99999"}, {50.0f, 0, 0.0f, -5, "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " of " << c.maxHealth);
        hero->BlackBoard.Health = c.health;
        hero->BlackBoard.MaxHealth = c.maxHealth;
        player->coin = c.coins;
        // Health and coins are plain fields and nobody tells the HUD that they changed. It reads
        // them during the frame, so the checks need this step.
        rt.Step(kFrame);
        EXPECT_FLOAT_EQ(c.bar, hud->HealthBar()->Value());
        EXPECT_EQ(c.text, hud->CoinText()->GetText());
    }
}

TEST_F(HudScene, SkillPictureNamesTheFinishedCombo) {
    for (int combo = 0; combo < MainPanelCtrl::kSkillCount; ++combo) {
        // Switched off before each call, so the call itself has to switch the picture on and
        // cannot pass on what the previous round left.
        hud->SkillImage()->GetGameObject().SetActive(false);
        hud->SkillShowMessage(combo);
        EXPECT_TRUE(Shown(hud->SkillImage()));
        EXPECT_EQ(ry::Sprite::Load("skill_" + std::to_string(combo)), hud->SkillImage()->GetSprite());
    }
    ry::LogCapture log;
    // Valid numbers run from 0 to 5, so 6 is the first one past the end. Each bad number logs one
    // line and leaves the picture of the loop's last round, "skill_5".
    hud->SkillShowMessage(6);
    hud->SkillShowMessage(-1);
    EXPECT_EQ(2, log.Count("no skill picture for combo"));
    EXPECT_EQ(ry::Sprite::Load("skill_5"), hud->SkillImage()->GetSprite());
}

TEST_F(HudScene, BloodShownFadesOutAndHidesAfterFourSecondsReadyToShowAgain) {
    const ry::Transform* blood = hud->BloodPanel.Get();
    ASSERT_NE(blood, nullptr);
    ASSERT_GT(blood->ChildCount(), 0);
    // Random halves: show until at least one splatter is on.
    std::vector<ry::Image*> shown;
    // The limit of 20 tries lets a panel that never shows anything fail at the assert below
    // instead of looping for ever.
    for (int tries = 0; tries < 20 && shown.empty(); ++tries) {
        hud->ShowBloodPanel();
        for (ry::Transform* child : blood->Children())
            if (child->GetGameObject().ActiveSelf())
                shown.push_back(child->GetGameObject().GetComponent<ry::Image>());
    }
    ASSERT_FALSE(shown.empty());
    ry::Image* image = shown.front();
    // Taken before any frame has run since the showing. The fade notices the showing on its next
    // frame, so its own clock may start slightly after t0.
    const float t0 = ry::Time::TimeSinceLevelLoad();
    rt.StepFrames(120, kFrame);  // 2 s: half-way
    EXPECT_TRUE(image->GetGameObject().ActiveSelf());
    // An even fade from 1 to 0 over 4 s would stand at 0.5 here. The band from 0.3 to 0.7 leaves
    // room for the late start.
    EXPECT_GT(image->Alpha(), 0.3f);
    EXPECT_LT(image->Alpha(), 0.7f);
    // If this call restarted the fade at 2 s, an even fade would still be near 0.5 at 3.9 s, and
    // the check for less than 0.1 would fail.
    image->GetGameObject().SetActive(true);  // shown again while fading: the fade goes on
    while (ry::Time::TimeSinceLevelLoad() - t0 < 3.9f)
        rt.Step(kFrame);
    EXPECT_TRUE(image->GetGameObject().ActiveSelf()) << "still fading at t + 3.9 s";
    EXPECT_GT(image->Alpha(), 0.0f);
    EXPECT_LT(image->Alpha(), 0.1f);
    // Half a frame is taken off so that rounding in the summed time cannot add a step: the loop
    // ends on the frame nearest to 4 s.
    while (ry::Time::TimeSinceLevelLoad() - t0 < 4.0f - 0.5f * kFrame)
        rt.Step(kFrame);
    rt.StepFrames(2, kFrame);  // it noticed the showing on its first frame
    EXPECT_FALSE(image->GetGameObject().ActiveSelf()) << "hidden at t + 4 s";
    EXPECT_FLOAT_EQ(1.0f, image->Alpha()) << "and opaque for its next showing";
    // The next showing fades again.
    image->GetGameObject().SetActive(true);
    // One second into an even fade alpha would be 0.75. A value below 0.9 shows that the second
    // fade has really begun.
    rt.StepFrames(60, kFrame);
    EXPECT_TRUE(image->GetGameObject().ActiveSelf());
    EXPECT_LT(image->Alpha(), 0.9f);
}

TEST(HudWiring, MissingPanelsSkipTheirPartAndNothingBreaks) {
    // This test uses no fixture: its runtime holds neither a hero nor the HUD prefab, just an
    // object with the bare component.
    ry::Runtime rt;
    // Captures from before the first frame to the end, because the message about the missing
    // pictures is looked for last.
    ry::LogCapture log;
    MainPanelCtrl* hud = rt.CreateGameObject("BareHud")->AddComponent<MainPanelCtrl>();
    rt.Step(kFrame);
    // None of these four calls has its panel to work on. Each must return without touching a
    // missing piece, and the frames after them must run as well.
    hud->ShowComboMessage(12);
    hud->ComboProgressMessage(std::vector<E_AttackType>{E_AttackType::X});
    hud->SkillShowMessage(0);
    hud->ShowBloodPanel();
    rt.StepFrames(3, kFrame);
    EXPECT_EQ(nullptr, hud->UnitsDigit());
    // One input would normally make 3 icons. Without a row nothing is counted.
    EXPECT_EQ(0, hud->ProgressIconCount());
    EXPECT_TRUE(log.Contains("field 'comboNum' lacks 10 of its 10 pictures"));
}

TEST_F(HudScene, CoinsShowTheBalanceKillsPayInto) {
    // The balance is kept in the preferences, which outlive the runtime. The key is deleted before
    // the manager is made, so that the balance starts at 0.
    ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
    auto* bank = rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
    player->coin = 3;  // the hero's own count gives way to the balance
    rt.Step(kFrame);
    EXPECT_EQ("0", hud->CoinText()->GetText());
    bank->AddCoins(15);
    rt.Step(kFrame);
    EXPECT_EQ("15", hud->CoinText()->GetText());
    // Deleted again so that the 15 coins do not reach a later test.
    ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
}
