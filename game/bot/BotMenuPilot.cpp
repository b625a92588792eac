/*
 * Walks the menus by looking at the buttons on screen and injecting pointer events, at most one
 * press per look. Poll is the clock: it sends a due release, waits out pauses and fades, gathers
 * the buttons, and handles the first dialogs before MainMenu. MainMenu then works through quests,
 * upgrades and play over many looks, keeping its place in m_Step and m_InPanel. The panel helpers
 * return true when they tapped and false when nothing was left to tap, which is what moves the
 * steps on.
 */
#include "game/bot/BotMenuPilot.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/MainMenu_Level.h"
#include "game/progress/CoinManager.h"
#include "game/progress/InitScript.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

constexpr int kReleaseFrames = 2;             // a tap: press, hold two frames, release
// At 60 frames a second the two half-second covers take 60 frames; the other 15 are slack.
constexpr int kSettleFrames = 75;             // after a tap: the panels switch behind a cover (0.5 s + 0.5 s)
constexpr int kLifeWaitLooks = 60 * 60 * 12;  // frames to wait for a life before giving up (12 min)

ry::Text* ChildText(ry::GameObject& object, const char* name) {
    if (ry::Transform* child = object.GetTransform().Find(name))
        return child->GetGameObject().GetComponent<ry::Text>();
    return nullptr;
}

// A root object gives an empty string, not null, so Find can hand the result straight to strcmp.
const char* ParentName(const ry::GameObject& object) {
    const ry::Transform* parent = object.GetTransform().Parent();
    return parent ? parent->GetGameObject().Name().c_str() : "";
}

}  // namespace

// Resets only the place in the list and the wait for a life. The tallies, the campaign flag and a
// pending release stay, so a press made just before leaving is still released by a later Poll.
void BotMenuPilot::NewVisit() {
    m_Step = Step::Quests;
    m_InPanel = false;
    m_WaitLooks = 0;
}

// Ends the press at the same point and under the same id it began with, so the two events belong
// to one pointer. The id moves on only afterwards, which makes the next tap a new pointer.
void BotMenuPilot::Release() {
    ry::PointerEvent e;
    e.id = m_PointerId;
    e.phase = ry::PointerPhase::Ended;
    e.x = m_PointerX;
    e.y = m_PointerY;
    ry::Input::InjectPointer(e);
    m_ReleaseAt = -1;
    ++m_PointerId;
}

bool BotMenuPilot::Tap(ry::Button& button) {
    auto* rect = button.GetGameObject().GetComponent<ry::RectTransform>();
    if (!rect)
        return false;
    const ry::Vector2 c = rect->ScreenRect().Center();
    m_PointerX = c.x;
    m_PointerY = c.y;
    ry::PointerEvent e;
    e.id = m_PointerId;
    e.phase = ry::PointerPhase::Began;
    e.x = c.x;
    e.y = c.y;
    ry::Input::InjectPointer(e);
    // A press on frame 100 is released on frame 102, and the next look comes on frame 175.
    m_ReleaseAt = m_Frame + kReleaseFrames;
    m_NextLookAt = m_Frame + kSettleFrames;
    return true;
}

bool BotMenuPilot::Visible(const ry::Button& button) const {
    const ry::GameObject& object = button.GetGameObject();
    if (!object.ActiveInHierarchy() || !button.CanBePressed())
        return false;
    const auto* rect = object.GetComponent<ry::RectTransform>();
    if (!rect)
        return false;
    const ry::UiRect r = rect->ScreenRect();
    return r.Width() > 1.0f && r.Height() > 1.0f;
}

// Searches the list gathered at this look, so the result is good only within the same Poll. A null
// parent accepts a button under any object; of several matches the first gathered wins.
ry::Button* BotMenuPilot::Find(const char* name, const char* parent) const {
    for (ry::Button* b : m_Buttons) {
        const ry::GameObject& object = b->GetGameObject();
        if (object.Name() != name || !Visible(*b))
            continue;
        if (parent && std::strcmp(ParentName(object), parent) != 0)
            continue;
        return b;
    }
    return nullptr;
}

// Reads the first run of digits and ignores what surrounds it: "x250" gives 250, and a text
// without digits gives the fallback.
int BotMenuPilot::ReadInt(const std::string& text, int fallback) {
    const char* s = text.c_str();
    while (*s && (*s < '0' || *s > '9'))
        ++s;
    if (!*s)
        return fallback;
    return static_cast<int>(std::strtol(s, nullptr, 10));
}

void BotMenuPilot::Poll(ry::Runtime& rt) {
    ++m_Frame;
    // Comes before the checks below, so that a fade or the end of the campaign cannot leave the
    // pointer held down.
    if (m_ReleaseAt >= 0 && m_Frame >= m_ReleaseAt)
        Release();
    if (m_Frame < m_NextLookAt || m_ReleaseAt >= 0 || m_CampaignOver || Transition::IsFading())
        return;
    // The scene's buttons, gathered into the same list every look.
    m_Buttons.clear();
    for (ry::GameObject* o : rt.Objects())
        if (!o->IsDestroyed() && o->ActiveInHierarchy())
            o->GetComponents<ry::Button>(m_Buttons);

    // The first-run dialog, then the title screen.
    if (ry::Button* yes = Find("Yes")) {
        Tap(*yes);
        return;
    }
    if (ry::Button* enter = Find("Start", "PanelMainBg")) {
        Tap(*enter);
        return;
    }
    MainMenu(rt);
}

bool BotMenuPilot::MainMenu(ry::Runtime& /*rt*/) {
    // A panel the menu opened on its own (the shop when a price was not met, the lives dialog):
    // close it and go on.
    if (ry::Button* notNow = Find("Close", "Box")) {
        // With 1500 coins and a visible Buy button the dialog is used to refill; with 1499 it is
        // closed.
        if (ry::Button* refill = Find("Buy", "Box")) {
            CoinManager* coins = CoinManager::Instance();
            if (coins && coins->Coins() >= 1500)
                return Tap(*refill);
        }
        return Tap(*notNow);
    }
    // Nothing of the menu on screen yet (another scene, or the panels still switching).
    if (!Find("Hero", "PanelMenu") && !Find("Back"))
        return false;
    switch (m_Step) {
        case Step::Quests:
            if (!m_InPanel) {
                if (ry::Button* quests = Find("Quests", "PanelMenu")) {
                    // Set before the panel is seen to open; the next look confirms it by the Back
                    // button, or clears the flag and tries again.
                    m_InPanel = true;
                    return Tap(*quests);
                }
                m_Step = Step::Upgrades;
                return false;
            }
            if (!Find("Back")) {  // the quest panel did not open (the menu was still switching)
                m_InPanel = false;
                return false;
            }
            // One reward is claimed per look, and the step stays here until a look finds none
            // ready. The step advances before Back is tapped, so the next look starts on upgrades.
            if (QuestPanel())
                return true;
            m_InPanel = false;
            m_Step = Step::Upgrades;
            if (ry::Button* back = Find("Back"))
                return Tap(*back);
            return false;
        case Step::Upgrades:
            if (!m_InPanel) {
                if (ry::Button* hero = Find("Hero", "PanelMenu")) {
                    m_InPanel = true;
                    return Tap(*hero);
                }
                m_Step = Step::Play;
                return false;
            }
            if (!Find("Back")) {
                m_InPanel = false;
                return false;
            }
            if (HeroPanel())
                return true;
            m_InPanel = false;
            m_Step = Step::Play;
            if (ry::Button* back = Find("Back"))
                return Tap(*back);
            return false;
        case Step::Play:
            if (ry::Button* back = Find("Back"))  // a sub-panel still open
                return Tap(*back);
            return PressLevel();
    }
    return false;
}

bool BotMenuPilot::QuestPanel() {
    for (ry::Button* b : m_Buttons) {
        ry::GameObject& object = b->GetGameObject();
        if (object.Name() != "Claim" || !Visible(*b))
            continue;
        ry::Transform* row = object.GetTransform().Parent();
        if (!row)
            continue;
        ry::Transform* bar = row->Find("Bar");
        ry::Text* progress = bar ? ChildText(bar->GetGameObject(), "Progress") : nullptr;
        if (!progress)
            continue;
        // "count/target": ready when the count has reached a target above 0.
        const std::string& t = progress->GetText();
        const size_t slash = t.find('/');
        if (slash == std::string::npos)
            continue;
        const int count = ReadInt(t.substr(0, slash), 0);
        const int target = ReadInt(t.substr(slash + 1), 0);
        // "3/5" is left alone and "5/5" is claimed; "0/0" is not, because the target must be above
        // 0.
        if (target > 0 && count >= target) {
            ++m_RewardsClaimed;
            return Tap(*b);
        }
    }
    return false;
}

bool BotMenuPilot::HeroPanel() {
    CoinManager* coins = CoinManager::Instance();
    // Read anew at each look, since the previous tap may have spent coins. Without a coin manager
    // the balance is 0 and nothing is bought.
    const int balance = coins ? coins->Coins() : 0;
    for (ry::Button* b : m_Buttons) {
        ry::GameObject& object = b->GetGameObject();
        if (object.Name() != "Upgrade" || !Visible(*b))
            continue;
        ry::Text* price = ChildText(object, "Price");
        if (!price)
            continue;
        // Only the hero's rows (their price has a coin beside it, skills a gem).
        if (!object.GetTransform().Find("CoinIcon"))
            continue;
        // A price text without digits becomes -1 and fails the test below, so that row is passed
        // over.
        const int cost = ReadInt(price->GetText(), -1);
        if (cost > 0 && cost <= balance) {
            ++m_UpgradesBought;
            return Tap(*b);
        }
    }
    return false;
}

bool BotMenuPilot::PressLevel() {
    MainMenu_Level* newest = nullptr;
    ry::Button* newestButton = nullptr;
    bool anyButton = false;
    for (ry::Button* b : m_Buttons) {
        auto* level = b->GetGameObject().GetComponent<MainMenu_Level>();
        if (!level || !Visible(*b))
            continue;
        anyButton = true;
        // Locked is read as the mark of an open level: the level counts as open while that object
        // is active. A missing object counts as inactive.
        ry::GameObject* open = level->Locked.Get();
        ry::GameObject* done = level->FinishObj.Get();
        const bool isOpen = open && open->ActiveSelf();
        const bool isDone = done && done->ActiveSelf();
        // With levels 1 and 2 done, 3 open and 4 not open, level 3 is chosen.
        if (isOpen && !isDone && (!newest || level->levelNumber > newest->levelNumber)) {
            newest = level;
            newestButton = b;
        }
    }
    // No level button at all means the map is not showing, which must not be mistaken for a
    // finished campaign.
    if (!anyButton)
        return false;
    if (!newest) {
        m_CampaignOver = true;  // every level on the map is done
        return false;
    }
    InitScript* lives = InitScript::Instance();
    // Without an InitScript the level is started with no check of lives.
    if (lives && lives->GetLife() < 1) {
        if (ry::Button* add = Find("AddLives"))
            if (CoinManager* coins = CoinManager::Instance(); coins && coins->Coins() >= 1500)
                return Tap(*add);
        // Counts one per look without a life and gives up on look 43201. Only NewVisit sets the
        // count back to 0.
        if (++m_WaitLooks > kLifeWaitLooks)
            m_CampaignOver = true;
        return false;  // wait for the counter to bring a life back
    }
    m_LastLevel = newest->levelNumber;
    // The step stays at Play, so if the menu is still there at the next look the level is pressed,
    // and counted, again.
    ++m_LevelsStarted;
    return Tap(*newestButton);
}

}  // namespace game
