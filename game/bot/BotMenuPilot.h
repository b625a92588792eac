// BotMenuPilot: the bot's hands outside a level. In a scene without the hero it looks at the buttons
// on screen, as a player would (a button counts only while it is shown, can be pressed and has a
// rectangle of its own), reads the texts a player reads (balances, prices, quest progress, lives)
// and taps one button at a time through the pointer of the input layer: a press, then the release
// two frames later, then a pause while the menu answers (panels switch behind a cover).
//
// What it does, in order of preference:
//   first-run dialog    accept it ("Yes")
//   title screen        enter the menu
//   main menu           once per visit: claim every quest reward that is ready; buy every hero
//                       upgrade the coin balance covers; then start the newest open level from the
//                       world map (the level button whose level is open and not yet done). With no
//                       life left it refills lives when the balance covers it, else it waits.
// When every level of the map is done it says the campaign is over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ry {
class Button;
class Runtime;
}  // namespace ry

namespace game {

class BotMenuPilot {
public:
    // One look and at most one tap; call once per frame while no hero is in the scene.
    void Poll(ry::Runtime& rt);

    // The menu was left (a level is loading): the next visit starts its list from the top.
    void NewVisit();

    bool CampaignOver() const { return m_CampaignOver; }
    int UpgradesBought() const { return m_UpgradesBought; }
    int RewardsClaimed() const { return m_RewardsClaimed; }
    int LevelsStarted() const { return m_LevelsStarted; }
    int LastLevelStarted() const { return m_LastLevel; }

private:
    enum class Step { Quests, Upgrades, Play };

    bool Tap(ry::Button& button);
    void Release();
    ry::Button* Find(const char* name, const char* parent = nullptr) const;
    bool Visible(const ry::Button& button) const;
    static int ReadInt(const std::string& text, int fallback);

    bool MainMenu(ry::Runtime& rt);
    bool QuestPanel();
    bool HeroPanel();
    bool PressLevel();

    std::vector<ry::Button*> m_Buttons;  // the scene's buttons at this look
    int64_t m_Frame = 0;
    int64_t m_ReleaseAt = -1;  // frame of the pending release
    int64_t m_NextLookAt = 0;  // no tap before this frame
    float m_PointerX = 0.0f;
    float m_PointerY = 0.0f;
    int64_t m_PointerId = 100;

    Step m_Step = Step::Quests;
    bool m_InPanel = false;  // a sub-panel was opened by this visit's current step
    bool m_CampaignOver = false;
    int m_UpgradesBought = 0;
    int m_RewardsClaimed = 0;
    int m_LevelsStarted = 0;
    int m_LastLevel = 0;
    int m_WaitLooks = 0;  // looks spent waiting for a life
};

}  // namespace game
