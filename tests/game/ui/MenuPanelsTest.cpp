// The hero panel (spending the hero's own coins on a level-up and six skills) and the settings
// panel (volumes by tenths, saved and heard at once; fullscreen and vsync switches; closing in the
// menu), built from their templates.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/GameSettings.h"
#include "game/ui/PlayerPanelCtrl.h"
#include "game/ui/SettingsPanelCtrl.h"
#include "game/ui/UIUtils.h"
#include "tests/game/player/PlayerTestScene.h"

namespace {

// Works the hero panel and the settings panel through button clicks and direct controller calls,
// then compares labels, stored values and the audio mix. The helpers look controls up by a path
// below the controller's own object. Within a test the coins and volumes carry on from step to
// step, so the expected numbers depend on the order of the calls. The settings tests share the
// stored preferences and clear their keys at both ends.
constexpr float kFrame = 1.0f / 60.0f;

ry::Transform* Find(ry::Component* c, const char* path) {
    return game::UIUtils::findChild(&c->GetTransform(), path);
}
// Gives null both when the path leads nowhere and when the object there has no button.
ry::Button* ButtonAt(ry::Component* c, const char* path) {
    ry::Transform* t = Find(c, path);
    return t ? t->GetGameObject().GetComponent<ry::Button>() : nullptr;
}
// A missing object or text component gives an empty string, so the comparison with an expected
// label fails instead of reading through null.
std::string TextAt(ry::Component* c, const char* path) {
    ry::Transform* t = Find(c, path);
    const ry::Text* text = t ? t->GetGameObject().GetComponent<ry::Text>() : nullptr;
    return text ? text->GetText() : "";
}

}  // namespace

TEST(HeroPanel, SpendsTheHerosCoinsOnALevelUpAndOnSixSkillsInTurn) {
    player_test::HeroScene scene;
    game::Player* player = scene.MakeBareHero();
    // The amount separates the two prices: a level-up takes 50 and leaves 70, enough for another
    // level-up but short of a skill at 100.
    player->coin = 120;
    ry::GameObject* panel = ry::Instantiate(ry::Resources::Load("Prefabs/UIPanelPrefabs/PlayerPanel"));
    ASSERT_NE(panel, nullptr);
    auto* ctrl = panel->GetComponent<game::PlayerPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    scene.Frames(2);
    EXPECT_EQ(6, ctrl->SkillCount());
    EXPECT_EQ("120", TextAt(ctrl, "Coins/Value"));
    ry::Button* up = ButtonAt(ctrl, "UpLevel");
    ry::Button* learn = ButtonAt(ctrl, "NewSkill");
    EXPECT_TRUE(up->IsInteractable());
    EXPECT_TRUE(learn->IsInteractable());

    {
        ry::LogCapture log;
        up->Click();
        EXPECT_TRUE(log.Contains("玩家等级加一"));
    }
    // The label and both buttons are read again only after a frame has passed since the click.
    scene.Frames(1);
    EXPECT_EQ(70, player->coin);
    EXPECT_EQ("70", TextAt(ctrl, "Coins/Value"));
    EXPECT_TRUE(up->IsInteractable());
    EXPECT_FALSE(learn->IsInteractable()) << "70 coins do not buy a 100-coin skill";

    // Six skills at 100 each take 600 of these coins and leave the 400 checked after the loop.
    player->coin = 1000;
    scene.Frames(1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ry::LogCapture log;
        ctrl->OnNewSkillBtnDown();
        // The skill's index is followed by a fixed 1, so the pass with i = 2 looks for "激活技能21".
        EXPECT_TRUE(log.Contains("激活技能" + std::to_string(i) + "1"));
        EXPECT_TRUE(log.Contains("开启一个新的技能"));
        ry::Transform* entry = Find(ctrl, ("Skills/Skill" + std::to_string(i)).c_str());
        // Learning swaps the entry's two pictures by child index, so the order of the children in
        // the template matters: the first goes off, the second on.
        EXPECT_FALSE(entry->GetChild(0)->GetGameObject().ActiveSelf());
        EXPECT_TRUE(entry->GetChild(1)->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(400, player->coin);
    EXPECT_EQ(6, ctrl->SkillLearned());
    scene.Frames(1);
    // 400 coins would still pay for a skill, so the button can be off here only for want of skills
    // to learn.
    EXPECT_FALSE(learn->IsInteractable()) << "every skill learned";
    ry::LogCapture log;
    // Calling the handler directly goes past the disabled button: the handler itself has to
    // refuse, log it and take no coins.
    ctrl->OnNewSkillBtnDown();
    EXPECT_TRUE(log.Contains("技能已全部激活"));
    EXPECT_EQ(400, player->coin);
    EXPECT_EQ(6, ctrl->SkillLearned());
}

namespace {

// Without these keys the settings read as their defaults. Only stored values go; a volume already
// set on an audio bus is not touched here.
void ClearSettings() {
    for (const char* key : {game::SavedProgress::MusicVolume.name, game::SavedProgress::EffectsVolume.name,
                            game::SavedProgress::Fullscreen.name, game::SavedProgress::Vsync.name})
        ry::Prefs::DeleteKey(key);
}

}  // namespace

TEST(SettingsPanel, VolumesMoveByTenthsAreSavedAndHeardAndTheSwitchesFlip) {
    ClearSettings();
    ry::Runtime rt;
    ry::GameObject* panel = ry::Instantiate(ry::Resources::Load("Prefabs/UIPanelPrefabs/SettingPanel"));
    auto* ctrl = panel->GetComponent<game::SettingsPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    rt.Step(kFrame);
    // With nothing stored the panel shows the defaults, and the steps below count from them.
    EXPECT_EQ("80%", TextAt(ctrl, "Music/Value"));
    EXPECT_EQ("100%", TextAt(ctrl, "Effects/Value"));
    EXPECT_EQ("Off", TextAt(ctrl, "Fullscreen/Toggle/Label"));
    EXPECT_EQ("On", TextAt(ctrl, "Vsync/Toggle/Label"));

    ButtonAt(ctrl, "Music/Down")->Click();
    // The fallback of -1 is outside the volume range, so a value that was never written cannot
    // pass for 0.7.
    EXPECT_FLOAT_EQ(0.7f, ry::Prefs::GetFloat("MusicVolume", -1.0f));
    EXPECT_FLOAT_EQ(0.7f, ry::AudioSystem::Get().BusVolume(ry::AudioBus::Music));
    EXPECT_EQ("70%", TextAt(ctrl, "Music/Value"));
    EXPECT_FLOAT_EQ(0.7f, ctrl->MusicBar->Value());
    // Seven steps take 0.7 down to zero and the other five must leave it there. The check against
    // zero has next to no tolerance, so a tiny remainder from repeated subtraction would fail it.
    for (int i = 0; i < 12; ++i)
        ctrl->MusicDown();
    EXPECT_FLOAT_EQ(0.0f, game::GameSettings::MusicVolume()) << "ten steps reach silence exactly and stay there";
    EXPECT_EQ("0%", TextAt(ctrl, "Music/Value"));
    // Effects start at full volume, so one step up must change nothing; the three steps down then
    // end at 0.7.
    ctrl->EffectsUp();
    EXPECT_FLOAT_EQ(1.0f, game::GameSettings::EffectsVolume());
    for (int i = 0; i < 3; ++i)
        ctrl->EffectsDown();
    EXPECT_FLOAT_EQ(0.7f, ry::AudioSystem::Get().BusVolume(ry::AudioBus::Effects));

    ctrl->ToggleFullscreen();
    ctrl->ToggleVsync();
    EXPECT_EQ(1, ry::Prefs::GetInt("Fullscreen", -1));
    EXPECT_EQ(0, ry::Prefs::GetInt("Vsync", -1));
    EXPECT_EQ("On", TextAt(ctrl, "Fullscreen/Toggle/Label"));
    EXPECT_EQ("Off", TextAt(ctrl, "Vsync/Toggle/Label"));

    // Saved settings reach a new run's mix; a stored value out of range reads clamped.
    ry::Prefs::SetFloat("EffectsVolume", 4.0f);
    // Sets the bus apart from the saved music volume of 0, so that only ApplySaved can bring it
    // back to silence. The effects bus stood at 0.7, so the 1.0 read below shows that it was
    // written too, from the stored 4.0.
    ry::AudioSystem::Get().SetBusVolume(ry::AudioBus::Music, 1.0f);
    game::GameSettings::ApplySaved();
    EXPECT_FLOAT_EQ(0.0f, ry::AudioSystem::Get().BusVolume(ry::AudioBus::Music));
    EXPECT_FLOAT_EQ(1.0f, ry::AudioSystem::Get().BusVolume(ry::AudioBus::Effects));
    ClearSettings();
}

TEST(SettingsPanel, InTheMenuItsBackButtonClosesItAndOpenShowsItAgain) {
    ClearSettings();
    ry::Runtime rt;
    ry::GameObject* panel = ry::Instantiate(ry::Resources::Load("Prefabs/UI/MenuSettings"));
    ASSERT_NE(panel, nullptr);
    auto* ctrl = panel->GetComponent<game::SettingsPanelCtrl>();
    rt.Step(kFrame);
    ButtonAt(ctrl, "BackBtn")->Click();
    EXPECT_FALSE(panel->ActiveSelf());
    // The controller's object is inactive by now, so closing must leave the panel alive and the
    // controller able to answer.
    EXPECT_TRUE(ctrl->CallByName("Open"));
    EXPECT_TRUE(panel->ActiveSelf());
    ClearSettings();
}
