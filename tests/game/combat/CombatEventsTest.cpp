// Combat events: what a strike raises, in what order, and that the hit counter and the coins follow
// from the events alone (the hero's hit counter listens to Struck and HeroHurt and raises
// HitCounterChanged; the coin manager listens to Killed and BreakableBroken).
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/ActionAttack.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimStateAttackMelee.h"
#include "game/anim/AnimStateScene.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/StrikeSet.h"
#include "game/progress/CoinManager.h"

using namespace anim_state_test;
using game::Agent;
using game::CombatEvents;

namespace {

// Whole strikes run through the attack states here, and the events they raise are compared with
// one expected line of text, so kind, order, count and payload are checked together. A test places
// the agents, creates a Journal that connects to the events, hands the attacker an attack action
// and steps frames until the attack state reports its hit. The hit counter and the coins are read
// after that. The hero has to exist before the Journal, because the expected order rests on its
// handlers having connected first.
constexpr int kHeroAttack = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_ATTACK_MELEE);
constexpr unsigned kBlockingSeed = 2;
constexpr int kPeasantAttack = static_cast<int>(game::AnimFSMEnemyPeasant::E_MyAnimState::attackMelee);

// Writes down every combat event while it lives. It connects after the hero, so what the hero
// raises from inside a dispatch (the counter, from Struck and HeroHurt) is written before the
// event that caused it.
class Journal : public ry::Object {
public:
    Journal() {
        // Damage is cut to an int, so the expected texts carry no fractions: 30.0f is written as
        // 30.
        CombatEvents::Struck.Connect(this, [this](const game::StruckEvent& e) {
            Add("Struck(" + Name(e.Attacker) + ">" + Name(e.Victim) + "," + std::to_string(int(e.Damage)) + ")");
        });
        CombatEvents::Blocked.Connect(this,
                                      [this](const game::BlockedEvent& e) { Add("Blocked(" + Name(e.Victim) + ")"); });
        CombatEvents::Injured.Connect(this,
                                      [this](const game::InjuredEvent& e) { Add("Injured(" + Name(e.Victim) + ")"); });
        CombatEvents::Killed.Connect(this, [this](const game::KilledEvent& e) {
            Add("Killed(" + Name(e.Victim) + "," + std::to_string(e.Coins) + (e.FromBehind ? ",behind)" : ")"));
        });
        CombatEvents::HeroHurt.Connect(
            this, [this](const game::HeroHurtEvent& e) { Add("HeroHurt(" + std::to_string(int(e.Damage)) + ")"); });
        CombatEvents::BreakableBroken.Connect(
            this, [this](const game::BreakableBrokenEvent& e) { Add("Broken(" + std::to_string(e.Coins) + ")"); });
        CombatEvents::HitCounterChanged.Connect(
            this, [this](const game::HitCounterChangedEvent& e) { Add("Counter(" + std::to_string(e.Count) + ")"); });
    }
    std::string text;

private:
    static std::string Name(const Agent* a) { return a ? a->GetGameObject().Name() : "none"; }
    // The blank goes in front of each entry but the first, so the text can be compared whole, with
    // no stray space at either end.
    void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
};

// Gives the order and returns; the hit comes in a later frame, so the caller has to step the scene
// itself. The direction is the attacker's facing at this moment. The move data is passed by
// address, and the callers keep it in a local until the hit.
void Strike(Agent& attacker, Agent* target, game::AnimAttackData& data) {
    game::ActionHandle<game::ActionAttack> attack = game::ActionFactory::Create<game::ActionAttack>();
    attack->Target = ry::Ref<Agent>(target);
    attack->Data = ry::Ref<game::AnimAttackData>(&data);
    attack->AttackType = game::E_AttackType::X;
    attack->AttackDir = attacker.Forward();
    StateScene::Give(attacker, attack);
}

class CombatEventsTest : public testing::Test {
protected:
    void SetUp() override {
        // Deleted before the manager is made and again in TearDown, so no coin count stored under
        // this key passes from one test to the next.
        ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS);
        coins = s.rt.CreateGameObject("Coins")->AddComponent<game::CoinManager>();
    }
    void TearDown() override { ry::Prefs::DeleteKey(game::CoinManager::PPK_COINS); }

    // The hero at the origin facing +Z in a zone with one peasant one unit ahead facing `yaw`; the
    // hero strikes it and the frames run until the hit.
    std::string HeroStrikes(float yaw, float health, bool canBlock = false, unsigned seed = 0) {
        s.MakeZone();
        Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
        // At yaw 0 the peasant faces +Z like the hero and so shows its back; at 180 it looks at
        // the hero. Its Experience of 7 is what a kill later reports as coins.
        Agent* enemy = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f, 0.0f, 1.0f), yaw,
                              std::string(R"("Experience": 7, "canBlock": )") + (canBlock ? "true" : "false"));
        s.AddToZone(enemy);
        // Set after Make, so it replaces whatever health the agent was created with.
        enemy->BlackBoard.Health = health;
        auto data = Move(0.1f, 0.3f);
        Journal journal;
        // Zero leaves the generator as it is. Seeding waits until the agents exist, so numbers
        // drawn while making them cannot shift the ones the strike draws.
        if (seed != 0)
            ry::Random::Seed(seed);
        Strike(*hero, enemy, *data);
        auto& strike = StateScene::State<game::AnimStateAttackMelee>(*hero, kHeroAttack);
        // Action is tested first because it can still be null before the state has taken the
        // order. The limit of 60 frames ends the loop if no hit comes, and the text comparison
        // then fails instead of the test hanging.
        for (int i = 0; i < 60 && !(strike.Action && strike.Action->Hit); ++i)
            s.Frames(1);
        return journal.text;
    }

    StateScene s;
    game::CoinManager* coins = nullptr;
};

struct OutcomeCase {
    const char* what;
    float yaw;
    float health;
    const char* events;
    int comboHits;
    int coins;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutcomeCase; without it a failing case is printed as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.what;
}

class HeroStrikeEvents : public CombatEventsTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(HeroStrikeEvents, TheOutcomeComesFirstThenStruckWhichMovesTheCounter) {
    const OutcomeCase& c = GetParam();
    EXPECT_EQ(HeroStrikes(c.yaw, c.health), c.events) << c.what;
    // The hero is made inside HeroStrikes, so this and the coin check must come after that call.
    EXPECT_EQ(s.player->comboHitNum, c.comboHits) << c.what;
    EXPECT_EQ(coins->Coins(), c.coins) << c.what;
}

// Face to face the strike deals 30: a peasant with 100 health is injured, one with 20 is killed,
// and Struck still reports the full 30. From behind it deals 100, which uses up all 100 health.
INSTANTIATE_TEST_SUITE_P(Outcomes, HeroStrikeEvents,
                         testing::Values(OutcomeCase{"back turned", 0.0f, 100.0f,
                                                     "Killed(Peasant,7,behind) Counter(1) Struck(Hero>Peasant,100)", 1,
                                                     7},
                                         OutcomeCase{"face to face, hurt", 180.0f, 100.0f,
                                                     "Injured(Peasant) Counter(1) Struck(Hero>Peasant,30)", 1, 0},
                                         OutcomeCase{"face to face, killed", 180.0f, 20.0f,
                                                     "Killed(Peasant,7) Counter(1) Struck(Hero>Peasant,30)", 1, 7}),
                         [](const testing::TestParamInfo<OutcomeCase>& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "face to face, hurt" becomes "face_to_face__hurt". The
                             // cast matters because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// With neither Struck nor Killed raised, the counter and the coin manager have nothing to react
// to, so both stay at 0.
TEST_F(CombatEventsTest, ABlockedStrikeRaisesOnlyBlocked) {
    // Face to face, a guard that can block blocks two strikes in three; this seed's does.
    EXPECT_EQ(HeroStrikes(180.0f, 100.0f, true, kBlockingSeed), "Blocked(Peasant)");
    EXPECT_EQ(s.player->comboHitNum, 0);
    EXPECT_EQ(coins->Coins(), 0);
}

TEST_F(CombatEventsTest, AnEnemysBlowRaisesHeroHurtAndResetsTheCounter) {
    Agent* enemy = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f), 0.0f, R"("Attack": 12)");
    s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 1.0f), 180.0f);
    // Starts above zero so that the reset can be seen; a fresh counter would read 0 in any case.
    s.player->comboHitNum = 5;
    auto data = Move(0.3f, 0.5f, 0.0f, 0.0f, 0.0f, "attackPeasant");
    Journal journal;
    Strike(*enemy, s.heroAgent, *data);
    auto& strike = StateScene::State<game::AnimStateAttackMelee>(*enemy, kPeasantAttack);
    for (int i = 0; i < 60 && !(strike.Action && strike.Action->Hit); ++i)
        s.Frames(1);
    // Counter(0) comes first because the hero resets its count while HeroHurt is still being
    // dispatched. No second Counter precedes Struck, so a blow struck by an enemy does not count
    // as a hit by the hero.
    EXPECT_EQ(journal.text, "Counter(0) HeroHurt(12) Struck(Peasant>Hero,12)");
    EXPECT_EQ(s.player->comboHitNum, 0);
}

TEST_F(CombatEventsTest, TheStrikeSetIsTheHerosWhileItLives) {
    EXPECT_EQ(game::StrikeSet::Current(), nullptr);
    s.MakeZone();
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Agent* enemy = s.Make(Kind::Peasant, "Peasant", ry::Vector3(0.0f, 0.0f, 3.0f));
    s.AddToZone(enemy);
    game::StrikeSet* set = game::StrikeSet::Current();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->HeroAgent(), hero);
    ASSERT_EQ(set->EnemyCount(), 1u);
    EXPECT_EQ(set->EnemyAt(0), enemy);
    // An index past the end gives null; with one enemy, 1 is the first such index.
    EXPECT_EQ(set->EnemyAt(1), nullptr);
    EXPECT_EQ(set->BreakableArea(), nullptr);
    // The frame after Destroy lets the removal take effect before Current is read again.
    ry::Destroy(&hero->GetGameObject());
    s.Frames(1);
    EXPECT_EQ(game::StrikeSet::Current(), nullptr);
}

}  // namespace
