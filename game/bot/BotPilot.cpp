#include "game/bot/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/agent/Agent.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/Registry.h"
#include "game/anim/AnimSetPlayer.h"
#include "game/player/HeroButtons.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/InitScript.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

enum KeyIndex { kW = 0, kS = 1, kA = 2, kD = 3, kJ = 4, kK = 5, kRoll = 6, kKeyCount = 7 };
constexpr int kKeyCodes[kKeyCount] = {HeroButtons::Up,      HeroButtons::Down,    HeroButtons::Left, HeroButtons::Right,
                                      HeroButtons::AttackX, HeroButtons::AttackO, HeroButtons::Roll};

// The input sequences of the combo table, in its order.
constexpr const char* kComboInputs[BotPilot::kComboKinds] = {"XXXXX", "OOOXX", "OOXOO", "XOOXX", "XXOXX", "OXOXO"};

constexpr float kEngageDistance = 3.5f;     // close enough to start striking (the strike closes in)
constexpr float kDisengageDistance = 4.5f;  // far enough to walk again (targets are chosen within 5)
constexpr float kFacingTolerance = 25.0f;   // degrees off the target at which a combo may start
constexpr int kRescanFrames = 30;           // how often new enemies are looked for
constexpr int kFighterScanFrames = 4;       // how often arrows in the air are looked for
constexpr int kStuckCheckFrames = 60;       // walking this long without getting 0.3 closer: sidestep
constexpr float kStuckProgress = 0.3f;
constexpr int kSidestepFrames = 30;
constexpr int kFinishFrames = 60;      // the last deaths play out before the run ends
constexpr float kTeleportStep = 3.0f;  // a jump this long in one frame is not walking

// The walking directions two direction buttons settle at (the second button of a pair wins over
// the first: W then D settles at 60 degrees), and the buttons for each.
struct Heading {
    float yaw;
    bool w, s, a, d;
};
constexpr Heading kHeadings[] = {
    {0.0f, true, false, false, false},   {60.0f, true, false, false, true},   {90.0f, false, false, false, true},
    {120.0f, false, true, false, true},  {180.0f, false, true, false, false}, {-120.0f, false, true, true, false},
    {-90.0f, false, false, true, false}, {-60.0f, true, false, true, false},
};

ry::Vector3 Flat(const ry::Vector3& v) {
    return ry::Vector3(v.x, 0.0f, v.z);
}

bool IsPrefix(const std::vector<E_AttackType>& progress, const char* sequence) {
    if (progress.size() > std::strlen(sequence))
        return false;
    for (size_t i = 0; i < progress.size(); ++i)
        if ((progress[i] == E_AttackType::X ? 'X' : 'O') != sequence[i])
            return false;
    return true;
}

}  // namespace

BotPilot& BotPilot::Install(ry::Runtime& rt) {
    rt.GetSubsystem<ry::InputSystem>();
    return rt.GetSubsystem<BotPilot>();
}

BotSummary BotPilot::Summary(ry::Runtime& rt) {
    if (const BotPilot* pilot = rt.FindSubsystem<BotPilot>())
        return pilot->Report();
    BotSummary none;
    none.outcome = "no_bot";
    return none;
}

BotSummary BotPilot::Report() const {
    BotSummary s = m_Summary;
    for (int i = 0; i < Player::kMoveCount; ++i)
        if (m_Strikes[static_cast<size_t>(i)] > 0)
            s.strikes.emplace_back(std::string(AnimSetPlayer::AttackClipName(i)), m_Strikes[static_cast<size_t>(i)]);
    for (int k = 0; k < kComboKinds; ++k)
        s.fullCombos.emplace_back(kComboInputs[k], m_Completed[static_cast<size_t>(k)]);
    s.lowestHealth = m_Fighter.LowestHealth();
    s.enemyStrikes = m_Fighter.EnemyStrikes();
    s.arrowsShot = m_Fighter.ArrowsShot();
    s.arrowsHit = m_Fighter.ArrowsHit();
    if (const CoinManager* coins = CoinManager::Instance())
        s.coins = coins->Coins();
    else
        s.coins = SavedProgress::GetInt(SavedProgress::Coins(0));
    return s;
}

void BotPilot::Rearm() {
    m_Mode = Mode::Fight;
    m_Frame = 0;  // the next frame looks for enemies at once
    m_FinishFrames = 0;
    m_Engaged = false;
    m_LastHealth = -1.0f;
    m_StuckDistance = 0.0f;
    m_StuckFrames = 0;
    m_SidestepFrames = 0;
    m_LastProgress = 0;
    m_Enemies.clear();
    m_Player = ry::Ref<Player>();
    m_StrikeBase = {};
    m_HasLastPosition = false;
    m_Navigator.Reset();
    m_SceneChanged = false;
    m_Summary.outcome = BotSummary{}.outcome;
    m_Fighter.Rearm();
}

// ---- every frame, before the input layer polls ----

void BotPilot::OnPollInput() {
    ++m_Frame;
    ry::Runtime& rt = ry::Runtime::Current();
    if (m_Frame % kRescanFrames == 1)
        TrackEnemies(rt);
    if (m_Frame % kFighterScanFrames == 1)
        m_Fighter.Scan(rt);
    // Enemies seen going down count as kills; those that vanished while up do not.
    for (auto it = m_Enemies.begin(); it != m_Enemies.end();) {
        const Agent* e = it->Get();
        if (!e) {
            it = m_Enemies.erase(it);
        } else if (e->BlackBoard.Health <= 0.0f) {
            ++m_Summary.kills;
            it = m_Enemies.erase(it);
        } else {
            ++it;
        }
    }

    if (m_Frame == 1 && !Player::Instance()) {
        m_Campaign = true;  // the run starts in the menus: play the whole way
        m_Summary.campaign = true;
    }
    if (m_Campaign && CampaignStep(rt)) {
        Apply();
        return;
    }

    if (m_Mode == Mode::Finished && m_Summary.outcome == "won") {
        FinishWonLevel(rt);  // the hero may be gone with its scene by now
        Apply();
        return;
    }

    Player* player = Player::Instance();
    if (player != m_Player.Get()) {
        m_Player = ry::Ref<Player>(player);
        m_StrikeBase = player ? player->StrikesIssued() : std::array<int, Player::kMoveCount>{};
        m_HasLastPosition = false;
        m_LastHealth = -1.0f;
        m_LastProgress = 0;
    }
    Agent* hero = player ? player->Agent() : nullptr;
    std::fill(std::begin(m_Keys), std::end(m_Keys), false);
    m_StickX = m_StickY = 0.0f;
    if (!hero) {
        Apply();
        return;
    }
    CountStrikes(*player);

    const ry::Vector3 position = hero->Position();
    if (m_HasLastPosition) {
        const float step = ry::Math::Magnitude(Flat(position - m_LastPosition));
        if (step < kTeleportStep)
            m_Summary.distanceWalked += step;
    }
    m_LastPosition = position;
    m_HasLastPosition = true;
    m_Summary.heroFound = true;
    m_Summary.heroPosition = position;
    m_Summary.heroHealth = hero->BlackBoard.Health;
    m_Summary.heroMaxHealth = static_cast<float>(hero->BlackBoard.MaxHealth);

    if (m_Frame % kRescanFrames == 1) {
        m_Navigator.Look(position);
        m_Summary.zonesCleared = m_Navigator.ZonesCleared();
    }
    if (m_Mode == Mode::Finished) {
        if (!m_Campaign && m_FinishFrames > 0 && --m_FinishFrames == 0)
            rt.RequestQuit(0);
        Apply();
        return;
    }
    m_Fighter.Watch(*hero, m_Enemies);
    if (!hero->IsAlive()) {
        m_Summary.outcome = "died";
        m_Mode = Mode::Finished;
        m_FinishFrames = 2 * kFinishFrames;
        Apply();
        return;
    }

    // The HUD's combo icons: a row of five is a full combo.
    const std::vector<E_AttackType>& progress = player->ComboProgress();
    if (progress.size() == 5 && m_LastProgress != 5)
        for (int k = 0; k < kComboKinds; ++k)
            if (IsPrefix(progress, kComboInputs[k])) {
                ++m_Completed[static_cast<size_t>(k)];
                break;
            }
    m_LastProgress = progress.size();

    // Out of the way of a whirl, an arrow or a strike about to fall (the fighter's call).
    m_LastHealth = hero->BlackBoard.Health;
    const BotFighter::Dodge dodge =
        m_Fighter.Decide(*hero, hero->BlackBoard.MotionType == E_MotionType::Attack, m_Enemies);
    if (dodge.active) {
        if (dodge.run)
            Steer(position, position + dodge.heading * 3.0f, true);
        m_StickX = dodge.heading.x;
        m_StickY = dodge.heading.z;
        if (dodge.roll) {
            m_Keys[kRoll] = true;
            ++m_Summary.rolls;
        }
        Apply();
        return;
    }

    Agent* target = NearestEnemy(position);
    if (!target) {
        ry::Vector3 goal;
        switch (m_Navigator.Goal(position, goal)) {
            case BotNavigator::Move::Walk:
                Steer(position, goal, true);
                break;
            case BotNavigator::Move::Wait:
                m_StuckFrames = 0;
                break;
            case BotNavigator::Move::Done:
                m_Mode = Mode::Finished;
                if (m_Navigator.LevelWon()) {
                    m_Summary.outcome = "won";  // the run ends with the level's fade to the menu
                    m_FinishFrames = 0;
                } else {
                    m_Summary.outcome = "cleared";
                    m_FinishFrames = kFinishFrames;
                }
                break;
        }
        Apply();
        return;
    }

    const float distance = ry::Math::Magnitude(Flat(target->Position() - position));
    m_Engaged = m_Engaged ? distance <= kDisengageDistance : distance <= kEngageDistance;
    if (!m_Engaged) {
        Steer(position, target->Position(), true);
        Apply();
        return;
    }
    m_StuckFrames = 0;
    Steer(position, target->Position(), false);
    const bool midCombo = !progress.empty() && progress.size() < 5;
    const float off = ry::Math::Angle(Flat(hero->Forward()), Flat(target->Position() - position));
    if (midCombo || off <= kFacingTolerance)
        m_Keys[NextComboInput(*player) == HeroButtons::AttackO ? kK : kJ] = true;
    Apply();
}

// ---- what the bot sees ----

void BotPilot::TrackEnemies(ry::Runtime& rt) {
    // The registry lists every switched-on agent in the order they came; the watched enemies are
    // the living ones among them that are not the hero, in that order (enemies that went down
    // between two looks have been counted and dropped already, and are not up again).
    const Player* player = Player::Instance();
    const Agent* hero = player ? player->Agent() : nullptr;
    m_Enemies.clear();
    for (Agent* agent : Registry<Agent>::Items(rt)) {
        if (agent == hero || agent->IsPlayer() || agent->GetGameObject().IsDestroyed() || !agent->IsAlive())
            continue;
        m_Enemies.push_back(ry::Ref<Agent>(agent));
    }
}

void BotPilot::CountStrikes(const Player& player) {
    const std::array<int, Player::kMoveCount>& now = player.StrikesIssued();
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] > m_StrikeBase[i])
            m_Strikes[i] += now[i] - m_StrikeBase[i];
        m_StrikeBase[i] = now[i];
    }
}

Agent* BotPilot::NearestEnemy(const ry::Vector3& from) const {
    Agent* best = nullptr;
    float bestDistance = 0.0f;
    for (const ry::Ref<Agent>& ref : m_Enemies) {
        Agent* e = ref.Get();
        if (!e || !e->IsAlive())
            continue;
        const float d = ry::Math::SqrMagnitude(Flat(e->Position() - from));
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

// ---- what the bot does ----

void BotPilot::Steer(const ry::Vector3& heroPosition, const ry::Vector3& goal, bool walk) {
    const ry::Vector3 toGoal = Flat(goal - heroPosition);
    const ry::Vector3 dir =
        walk ? m_Fighter.AvoidHazards(heroPosition, ry::Math::Normalized(toGoal)) : ry::Math::Normalized(toGoal);
    m_StickX = dir.x;
    m_StickY = dir.z;
    if (!walk)
        return;

    // Walking without getting closer (a wall, a body in the way): step aside for a moment.
    const float distance = ry::Math::Magnitude(toGoal);
    if (m_StuckFrames == 0)
        m_StuckDistance = distance;  // a new stretch of walking starts its check here
    if (m_SidestepFrames == 0 && ++m_StuckFrames >= kStuckCheckFrames) {
        if (m_StuckDistance - distance < kStuckProgress) {
            m_SidestepFrames = kSidestepFrames;
            m_SidestepSign = -m_SidestepSign;
        }
        m_StuckFrames = 1;
        m_StuckDistance = distance;
    }
    float yaw = ry::Math::Yaw(dir);
    if (m_SidestepFrames > 0) {
        --m_SidestepFrames;
        yaw += 90.0f * m_SidestepSign;
        m_StuckDistance = distance;
    }
    const Heading* best = &kHeadings[0];
    for (const Heading& h : kHeadings)
        if (std::fabs(ry::Math::DeltaAngle(yaw, h.yaw)) < std::fabs(ry::Math::DeltaAngle(yaw, best->yaw)))
            best = &h;
    m_Keys[kW] = best->w;
    m_Keys[kS] = best->s;
    m_Keys[kA] = best->a;
    m_Keys[kD] = best->d;
}

int BotPilot::NextComboInput(const Player& player) {
    const std::vector<E_AttackType>& progress = player.ComboProgress();
    const size_t n = progress.size();
    if (n == 0 || n >= 5) {
        // A fresh combo: the kind played least so far, in table order.
        int kind = 0;
        for (int k = 1; k < kComboKinds; ++k)
            if (m_Completed[static_cast<size_t>(k)] < m_Completed[static_cast<size_t>(kind)])
                kind = k;
        m_CurrentCombo = kind;
        return kComboInputs[kind][0] == 'X' ? HeroButtons::AttackX : HeroButtons::AttackO;
    }
    // Mid-combo: go on with the planned kind, or with whichever kind the icons so far belong to.
    if (!IsPrefix(progress, kComboInputs[m_CurrentCombo]))
        for (int k = 0; k < kComboKinds; ++k)
            if (IsPrefix(progress, kComboInputs[k])) {
                m_CurrentCombo = k;
                break;
            }
    return kComboInputs[m_CurrentCombo][n] == 'X' ? HeroButtons::AttackX : HeroButtons::AttackO;
}

// ---- the campaign: menus between levels ----

void BotPilot::CountBalances() {
    if (CoinManager* coins = CoinManager::Instance()) {
        const int now = coins->Coins();
        if (m_LastCoins >= 0) {
            if (now > m_LastCoins)
                m_Summary.coinsEarned += now - m_LastCoins;
            else
                m_Summary.coinsSpent += m_LastCoins - now;
        }
        m_LastCoins = now;
    }
    if (GemManager* gems = GemManager::Instance()) {
        const int now = gems->Gems();
        if (m_LastGems >= 0) {
            if (now > m_LastGems)
                m_Summary.gemsEarned += now - m_LastGems;
            else
                m_Summary.gemsSpent += m_LastGems - now;
        }
        m_LastGems = now;
        m_Summary.gems = now;
    }
}

void BotPilot::BackInMenu(bool won) {
    if (won)
        m_Summary.levelsWon.push_back(m_Menu.LastLevelStarted());
    else
        ++m_Summary.levelsLost;
    const BotSummary kept = m_Summary;
    Rearm();
    m_Summary = kept;
    m_Summary.outcome = BotSummary{}.outcome;
    m_Menu.NewVisit();
    m_InLevel = false;
}

bool BotPilot::CampaignStep(ry::Runtime& rt) {
    CountBalances();
    m_Summary.upgradesBought = m_Menu.UpgradesBought();
    m_Summary.rewardsClaimed = m_Menu.RewardsClaimed();
    m_Summary.livesLeft = InitScript::GetLife();
    const bool heroHere = Player::Instance() != nullptr;
    if (m_InLevel) {
        if (heroHere)
            return false;  // the fight plays the level
        // The level's scene is gone: back in the menus after a win or a death.
        BackInMenu(m_Summary.outcome == "won");
    }
    if (heroHere) {
        // A level has come in: the fight starts afresh there (its zones, its enemies).
        const BotSummary kept = m_Summary;
        Rearm();
        m_Summary = kept;
        m_Summary.outcome = BotSummary{}.outcome;
        m_Frame = 1;
        m_InLevel = true;
        return false;
    }
    std::fill(std::begin(m_Keys), std::end(m_Keys), false);
    m_StickX = m_StickY = 0.0f;
    m_Menu.Poll(rt);
    if (m_Menu.CampaignOver() && m_Mode != Mode::Finished) {
        m_Summary.outcome = m_Summary.levelsWon.empty() ? "campaign_over" : "won";
        m_Mode = Mode::Finished;
        m_FinishFrames = kFinishFrames;
    }
    if (m_Mode == Mode::Finished && m_FinishFrames > 0 && --m_FinishFrames == 0)
        rt.RequestQuit(0);
    return true;
}

void BotPilot::FinishWonLevel(ry::Runtime& rt) {
    if (m_Campaign)
        return;  // the campaign goes on in the menu
    if (m_FinishFrames > 0) {
        if (--m_FinishFrames == 0)
            rt.RequestQuit(0);
        return;
    }
    if (!m_SceneChanged && Transition::IsFading()) {
        // A quit asked for while the screen fades out comes before the load of a missing scene.
        if (!ry::SceneManager::SceneExists(Transition::FadingTo())) {
            rt.RequestQuit(0);  // nowhere to go: the run ends with the screen fading out
            return;
        }
        m_SceneChanged = rt.ActiveScene().Name() == Transition::FadingTo();
        if (m_SceneChanged)
            m_FinishFrames = kFinishFrames;
    }
}

void BotPilot::Apply() {
    for (int i = 0; i < kKeyCount; ++i)
        ry::Input::SetVirtualKey(kKeyCodes[i], m_Keys[i]);
    ry::Input::SetVirtualAxis(ry::Axis::Horizontal, m_StickX);
    ry::Input::SetVirtualAxis(ry::Axis::Vertical, m_StickY);
}

}  // namespace game
