// BotPilot: a scripted player for --bot runs. It plays through the touch-input layer only, as a
// player's thumbs would (the virtual W A S D, J, K and space keys and the stick), and looks only at
// what a player sees: where the enemies and the hero stand and whether they are up or striking,
// the arrows in the air, the hazards on the ground, the hero's health bar and the combo icons of
// the HUD. It walks to the nearest enemy (or, with none in sight, to the next spawn zone waiting
// for the hero, by the way BotNavigator finds), faces it with the stick, strikes through full
// combos of every kind of the combo table in turn, rolls out of whirls, arrows and strikes
// (BotFighter), and ends the run when nothing is left to fight or the hero has died. A won level
// ends the run at the fade to the menu when there is no menu scene to go to, else once the menu is
// in.
//
// It is a runtime subsystem polled just before the input layer, so what it decides between two
// frames is what the next frame reads. The program installs it once:
//
//   game::BotPilot::Install(rt);
//   ... frames ...
//   game::BotSummary s = game::BotPilot::Summary(rt);
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"
#include "engine/math/Math.h"
#include "game/bot/BotFighter.h"
#include "game/bot/BotMenuPilot.h"
#include "game/bot/BotNavigator.h"
#include "game/bot/BotSummary.h"
#include "game/player/Player.h"

namespace game {

class Agent;

class BotPilot : public ry::Subsystem {
public:
    static constexpr int kComboKinds = Player::kComboCount;

    // The pilot of this runtime (made on the first call).
    static BotPilot& Install(ry::Runtime& rt);
    // What the pilot of this runtime has seen so far; "no_hero" when none was installed.
    static BotSummary Summary(ry::Runtime& rt);

    void OnPollInput() override;
    int Order() const override { return ry::SubsystemOrder::InputDrivers; }

    BotSummary Report() const;

    // True once the run has ended for the pilot (nothing left to fight, or the hero died).
    bool IsFinished() const { return m_Mode == Mode::Finished; }
    // Fights again from the start, for a caller that has just reloaded the scene (long soak runs
    // and the frame-cost benchmark): the watched enemies and hero are forgotten and a quit not yet
    // asked for is called off, while the counts of the summary go on adding up.
    void Rearm();

private:
    enum class Mode { Fight, Finished };

    void TrackEnemies(ry::Runtime& rt);
    void CountStrikes(const Player& player);
    Agent* NearestEnemy(const ry::Vector3& from) const;
    void Steer(const ry::Vector3& heroPosition, const ry::Vector3& goal, bool walk);
    int NextComboInput(const Player& player);
    void Apply();
    // After a won level: ends the run at the fade to a missing menu scene, or once the menu is in.
    void FinishWonLevel(ry::Runtime& rt);
    // A run that starts outside a level plays the whole way: menus by the menu pilot, levels by
    // the fight. True when this frame belongs to the menus.
    bool CampaignStep(ry::Runtime& rt);
    void BackInMenu(bool won);
    void CountBalances();

    // Wanted input this frame.
    bool m_Keys[7] = {};  // W S A D J K space
    float m_StickX = 0.0f;
    float m_StickY = 0.0f;

    Mode m_Mode = Mode::Fight;
    int64_t m_Frame = 0;
    int m_FinishFrames = 0;        // frames left before the run ends
    bool m_Engaged = false;        // close enough to strike (with some hysteresis)
    float m_LastHealth = -1.0f;    // the health bar at the last look
    float m_StuckDistance = 0.0f;  // distance to the goal when progress was last checked
    int m_StuckFrames = 0;
    int m_SidestepFrames = 0;
    float m_SidestepSign = 1.0f;

    int m_CurrentCombo = 0;                      // the combo kind being played
    std::array<int, kComboKinds> m_Completed{};  // full runs seen per combo kind
    size_t m_LastProgress = 0;

    std::vector<ry::Ref<Agent>> m_Enemies;  // enemies being watched, alive when last seen
    ry::Ref<Player> m_Player;
    std::array<int, Player::kMoveCount> m_StrikeBase{};  // the watched hero's counts already added
    std::array<int, Player::kMoveCount> m_Strikes{};
    bool m_HasLastPosition = false;
    ry::Vector3 m_LastPosition{0.0f, 0.0f, 0.0f};

    BotNavigator m_Navigator;
    bool m_SceneChanged = false;  // the fade after a won level has brought the next scene in

    BotFighter m_Fighter;  // out of the way of whirls, arrows and strikes; the fight's tally
    BotMenuPilot m_Menu;
    bool m_Campaign = false;  // the run started in a scene without the hero
    bool m_InLevel = false;   // the campaign is in a level
    int m_LastCoins = -1;     // balances at the last look (earned and spent follow them)
    int m_LastGems = -1;

    BotSummary m_Summary;
};

}  // namespace game
