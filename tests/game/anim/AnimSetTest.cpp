// The five animation sets: their clip answers, first attacks, use clips, random choices, attack
// moves and the set-up of the character's animation player. Each set sits on its real figure.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSetEnemyArcher.h"
#include "game/anim/AnimSetEnemyDoubleSwordsman.h"
#include "game/anim/AnimSetEnemyPeasant.h"
#include "game/anim/AnimSetEnemySwordsMan.h"
#include "game/anim/AnimSetPlayer.h"

using namespace game;

namespace {

// Serves as the key of the fixture's two maps and picks both the figure and the set. TwoSword has
// no case of its own in the switches and is handled by their default branches, so a further kind
// would silently be treated as TwoSword.
enum class Kind { Hero, Swordsman, Peasant, Archer, TwoSword };

const char* FigureOf(Kind k) {
    switch (k) {
        case Kind::Hero:
            return "Prefabs/Figures/Hero";
        case Kind::Swordsman:
            return "Prefabs/Figures/Swordsman";
        case Kind::Peasant:
            return "Prefabs/Figures/Peasant";
        case Kind::Archer:
            return "Prefabs/Figures/Archer";
        default:
            return "Prefabs/Figures/DoubleSwordsman";
    }
}

class AnimSetTest : public testing::Test {
protected:
    // The figure comes first and the set is added to it afterwards, because a set looks for the
    // Animation on its own object when it is added. A set without one is covered by the last test.
    AnimSet* Make(Kind k) {
        ry::GameObject* figure = ry::Instantiate(ry::Resources::Load(FigureOf(k)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. The early return below takes its place.
        EXPECT_NE(figure, nullptr) << FigureOf(k);
        if (!figure)
            return nullptr;
        // Kept beside the set so that tests can reach the Animation of the figure or destroy the
        // whole object.
        objects[k] = figure;
        switch (k) {
            case Kind::Hero:
                return figure->AddComponent<AnimSetPlayer>();
            case Kind::Swordsman:
                return figure->AddComponent<AnimSetEnemySwordsMan>();
            case Kind::Peasant:
                return figure->AddComponent<AnimSetEnemyPeasant>();
            case Kind::Archer:
                return figure->AddComponent<AnimSetEnemyArcher>();
            default:
                return figure->AddComponent<AnimSetEnemyDoubleSwordsman>();
        }
    }
    // Makes each set on first use and returns the same one afterwards, so a table with many rows
    // for one kind loads its figure once. A new key starts as a null pointer in the map, which is
    // what the check relies on. The objects own the sets; the map only points to them.
    AnimSet& Set(Kind k) {
        if (!sets[k])
            sets[k] = Make(k);
        return *sets[k];
    }

    ry::Runtime rt;
    std::map<Kind, AnimSet*> sets;
    std::map<Kind, ry::GameObject*> objects;
};

using W = E_WeaponType;
using WS = E_WeaponState;
using M = E_MotionType;
using MT = E_MoveType;

// One question to a set and the clip name it must answer. The label is printed on failure, since
// the lambda itself cannot be. An empty clip name stands for a set that has no clip for the
// question.
struct QueryCase {
    Kind kind;
    const char* what;
    std::function<std::string_view(AnimSet&)> ask;
    const char* clip;
};

// The rows pin down the branches that are easy to break. For the swordsman with his weapon ready,
// walking with no direction gives the left step "combatMoveL", while running sideways gives
// "idle". The archer ignores the motion and gives "combatMoveB" for a backward run, and the
// two-sword fighter with his weapons away walks even when told to run.
TEST_F(AnimSetTest, ClipAnswersFollowTheTable) {
    const QueryCase cases[] = {
        {Kind::Hero, "idle, sword away", [](AnimSet& s) { return s.GetIdleAnim(W::Katana, WS::NotInHands); }, "idle"},
        {Kind::Hero, "idle, sword ready", [](AnimSet& s) { return s.GetIdleAnim(W::Katana, WS::Ready); }, "idleSword"},
        {Kind::Hero, "idle action", [](AnimSet& s) { return s.GetIdleActionAnim(W::Katana, WS::Ready); }, "idle"},
        {Kind::Hero, "walk away",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::Forward, W::Katana, WS::NotInHands); }, "walk"},
        {Kind::Hero, "sprint away",
         [](AnimSet& s) { return s.GetMoveAnim(M::Sprint, MT::Forward, W::Katana, WS::NotInHands); }, "run"},
        {Kind::Hero, "walk ready",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::Backward, W::Katana, WS::Ready); }, "walkSword"},
        {Kind::Hero, "run ready",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Katana, WS::Attacking); }, "runSword"},
        {Kind::Hero, "roll", [](AnimSet& s) { return s.GetRollAnim(W::Katana, WS::Ready); }, "evadeSword"},
        {Kind::Hero, "rotate", [](AnimSet& s) { return s.GetRotateAnim(M::Walk, E_RotationType::Left); }, ""},
        {Kind::Hero, "show", [](AnimSet& s) { return s.GetShowWeaponAnim(W::Katana); }, "showSwordRun"},
        {Kind::Hero, "hide", [](AnimSet& s) { return s.GetHideWeaponAnim(W::Katana); }, "hidSwordRun"},
        {Kind::Hero, "injury back", [](AnimSet& s) { return s.GetInjuryAnim(W::Katana, E_DamageType::Back); },
         "injuryBackSword"},
        {Kind::Hero, "injury front", [](AnimSet& s) { return s.GetInjuryAnim(W::Katana, E_DamageType::Enviroment); },
         "injuryFrontSword"},
        {Kind::Hero, "death back", [](AnimSet& s) { return s.GetDeathAnim(W::Katana, E_DamageType::Back); },
         "deathBack"},
        {Kind::Hero, "death front", [](AnimSet& s) { return s.GetDeathAnim(W::Katana, E_DamageType::Front); },
         "deathFront"},
        {Kind::Swordsman, "idle action katana", [](AnimSet& s) { return s.GetIdleActionAnim(W::Katana, WS::Ready); },
         "idleTount"},
        {Kind::Swordsman, "idle action body", [](AnimSet& s) { return s.GetIdleActionAnim(W::Body, WS::Ready); },
         "idle"},
        {Kind::Swordsman, "walk away",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::Forward, W::Katana, WS::NotInHands); }, "walk"},
        {Kind::Swordsman, "run away",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Katana, WS::NotInHands); }, "run"},
        {Kind::Swordsman, "combat forward",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::Forward, W::Katana, WS::Ready); }, "combatMoveF"},
        {Kind::Swordsman, "combat back",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::Backward, W::Katana, WS::Ready); }, "combatMoveB"},
        {Kind::Swordsman, "combat right",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::StrafeRight, W::Katana, WS::Ready); }, "combatMoveR"},
        {Kind::Swordsman, "combat none",
         [](AnimSet& s) { return s.GetMoveAnim(M::Walk, MT::None, W::Katana, WS::Ready); }, "combatMoveL"},
        {Kind::Swordsman, "run forward",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Katana, WS::Ready); }, "runSword"},
        {Kind::Swordsman, "run backward",
         [](AnimSet& s) { return s.GetMoveAnim(M::Sprint, MT::Backward, W::Katana, WS::Ready); }, "runSwordBackward"},
        {Kind::Swordsman, "run sideways",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::StrafeLeft, W::Katana, WS::Ready); }, "idle"},
        {Kind::Swordsman, "block step right",
         [](AnimSet& s) { return s.GetRotateAnim(M::Block, E_RotationType::Right); }, "blockStepRight"},
        {Kind::Swordsman, "rotation left", [](AnimSet& s) { return s.GetRotateAnim(M::None, E_RotationType::Left); },
         "rotationLeft"},
        {Kind::Swordsman, "block start", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::Start, W::Katana); },
         "blockStart"},
        {Kind::Swordsman, "block hit", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::HitBlocked, W::Katana); },
         "blockHit"},
        {Kind::Swordsman, "block failed", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::Failed, W::Katana); },
         "blockFailed"},
        {Kind::Swordsman, "block none", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::None, W::Katana); },
         "blockEnd"},
        {Kind::Swordsman, "knockdown up", [](AnimSet& s) { return s.GetKnockdowAnim(E_KnockdownState::Up, W::Katana); },
         "knockdownUp"},
        {Kind::Swordsman, "knockdown fatality",
         [](AnimSet& s) { return s.GetKnockdowAnim(E_KnockdownState::Fatality, W::Katana); }, "knockdownDeath"},
        {Kind::Swordsman, "knockdown none",
         [](AnimSet& s) { return s.GetKnockdowAnim(E_KnockdownState::None, W::Katana); }, ""},
        {Kind::Swordsman, "show", [](AnimSet& s) { return s.GetShowWeaponAnim(W::Katana); }, "showSword"},
        {Kind::Swordsman, "roll", [](AnimSet& s) { return s.GetRollAnim(W::Katana, WS::Ready); }, ""},
        {Kind::Peasant, "block", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::Loop, W::Katana); }, "idle"},
        {Kind::Peasant, "idle action", [](AnimSet& s) { return s.GetIdleActionAnim(W::Katana, WS::Ready); },
         "idleTount"},
        {Kind::Peasant, "hide", [](AnimSet& s) { return s.GetHideWeaponAnim(W::Katana); }, "hideSword"},
        {Kind::Archer, "idle ready", [](AnimSet& s) { return s.GetIdleAnim(W::Bow, WS::Ready); }, "idleBow"},
        {Kind::Archer, "move away, any motion",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Bow, WS::NotInHands); }, "walk"},
        {Kind::Archer, "move ready, running",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Backward, W::Bow, WS::Ready); }, "combatMoveB"},
        {Kind::Archer, "rotate right", [](AnimSet& s) { return s.GetRotateAnim(M::Block, E_RotationType::Right); },
         "rotateRight"},
        {Kind::Archer, "show", [](AnimSet& s) { return s.GetShowWeaponAnim(W::Bow); }, "idleBow"},
        {Kind::Archer, "hide", [](AnimSet& s) { return s.GetHideWeaponAnim(W::Bow); }, "idle"},
        {Kind::Archer, "injury back", [](AnimSet& s) { return s.GetInjuryAnim(W::Katana, E_DamageType::Back); },
         "injuryBack"},
        {Kind::Archer, "injury front", [](AnimSet& s) { return s.GetInjuryAnim(W::Katana, E_DamageType::Front); },
         "injuryFront"},
        {Kind::TwoSword, "idle action katana", [](AnimSet& s) { return s.GetIdleActionAnim(W::Katana, WS::Ready); },
         "idleTaunt"},
        {Kind::TwoSword, "move away running",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Katana, WS::NotInHands); }, "walk"},
        {Kind::TwoSword, "run forward",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Forward, W::Katana, WS::Ready); }, "combatRunF"},
        {Kind::TwoSword, "run backward",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::Backward, W::Katana, WS::Ready); }, "combatRunB"},
        {Kind::TwoSword, "run sideways",
         [](AnimSet& s) { return s.GetMoveAnim(M::Run, MT::StrafeRight, W::Katana, WS::Ready); }, "idle"},
        {Kind::TwoSword, "block step left", [](AnimSet& s) { return s.GetRotateAnim(M::Block, E_RotationType::Left); },
         "blockStepL"},
        {Kind::TwoSword, "rotation right", [](AnimSet& s) { return s.GetRotateAnim(M::Walk, E_RotationType::Right); },
         "rotationR"},
        {Kind::TwoSword, "injury back", [](AnimSet& s) { return s.GetInjuryAnim(W::Katana, E_DamageType::Back); },
         "injuryBack"},
        {Kind::TwoSword, "block", [](AnimSet& s) { return s.GetBlockAnim(E_BlockState::Start, W::Katana); }, ""},
    };
    ry::LogCapture capture;
    // The answer is a string view, so comparing it with the table's clip compares the characters
    // and not the addresses.
    for (const QueryCase& c : cases)
        EXPECT_EQ(c.ask(Set(c.kind)), c.clip) << c.what;
}

TEST_F(AnimSetTest, ArcherIdleActionIsReportedAsUnsupported) {
    AnimSet& archer = Set(Kind::Archer);
    // Started after the set has been made, so whatever is logged while loading the figure cannot
    // satisfy the check.
    ry::LogCapture capture;
    EXPECT_EQ(archer.GetIdleActionAnim(W::Bow, WS::Ready), "idle");
    EXPECT_TRUE(capture.Contains("unssupported !!"));
}

struct FirstAttackCase {
    Kind kind;
    E_AttackType type;
    const char* clip;
};

// Types without a move of their own fall back to a default that differs by set: None and Counter
// give the hero "attackO", None gives the swordsman "attackA", and Berserk gives the two-sword
// fighter "attackAA". The weapon passed is the same for each row, the archer's included.
TEST_F(AnimSetTest, FirstAttackByTypeInEachSet) {
    const FirstAttackCase cases[] = {
        {Kind::Hero, E_AttackType::Fatality, "attackKnockdown"},
        {Kind::Hero, E_AttackType::X, "attackX"},
        {Kind::Hero, E_AttackType::O, "attackO"},
        {Kind::Hero, E_AttackType::None, "attackO"},
        {Kind::Hero, E_AttackType::Counter, "attackO"},
        {Kind::Swordsman, E_AttackType::Counter, "attackCounter"},
        {Kind::Swordsman, E_AttackType::X, "attackA"},
        {Kind::Swordsman, E_AttackType::None, "attackA"},
        {Kind::Peasant, E_AttackType::X, "attackPeasant"},
        {Kind::Peasant, E_AttackType::Counter, "attackPeasant"},
        {Kind::Archer, E_AttackType::O, "bowFire"},
        {Kind::TwoSword, E_AttackType::X, "attackA"},
        {Kind::TwoSword, E_AttackType::O, "attackAA"},
        {Kind::TwoSword, E_AttackType::Berserk, "attackAA"},
    };
    for (const FirstAttackCase& c : cases) {
        AnimAttackData* move = Set(c.kind).GetFirstAttackAnim(W::Katana, c.type);
        // Has to stop the test, because the next line reads through the pointer.
        ASSERT_NE(move, nullptr) << c.clip;
        EXPECT_EQ(move->AnimName, c.clip) << ry::EnumName(c.type);
        // Asking these sets for a follow-up to their first attack gives null, even for the hero,
        // so a caller must be ready for that answer.
        EXPECT_EQ(Set(c.kind).GetChainedAttackAnim(move, c.type), nullptr);
    }
    // The cast holds because Make adds an AnimSetPlayer for Kind::Hero.
    auto& hero = static_cast<AnimSetPlayer&>(Set(Kind::Hero));
    EXPECT_EQ(hero.GetFatalityAttack(), hero.AttackKnockdown.get());
    // Compares addresses, so the set must hand out its own stored entry and not a copy. Entry 0
    // opens with X and entry 5 with O; reordering the hero's list would break these two.
    EXPECT_EQ(hero.GetFirstAttackAnim(W::Katana, E_AttackType::X), hero.AttackData[0].get());
    EXPECT_EQ(hero.GetFirstAttackAnim(W::Katana, E_AttackType::O), hero.AttackData[5].get());
    EXPECT_EQ(Set(Kind::TwoSword).GetWhirlAttackAnim()->AnimName, "attackWhirl");
    // The two-sword fighter is left out because he does have a whirl attack, checked just above.
    for (Kind k : {Kind::Hero, Kind::Swordsman, Kind::Peasant, Kind::Archer}) {
        EXPECT_EQ(Set(k).GetWhirlAttackAnim(), nullptr);
        EXPECT_EQ(Set(k).GetRollAttackAnim(), nullptr);
        EXPECT_EQ(Set(k).GetInjuryPhaseAnim(1), "");
    }
}

TEST_F(AnimSetTest, UseClipsOfTheHero) {
    struct Row {
        E_InteractionObjects object;
        E_InteractionType interaction;
        const char* clip;
    };
    // The lever gives the same clip for On and Off, so the interaction makes no difference there.
    // The last three rows show "idle" as the answer for objects without a clip of their own.
    const Row rows[] = {{E_InteractionObjects::UseLever, E_InteractionType::On, "useLever"},
                        {E_InteractionObjects::UseLever, E_InteractionType::Off, "useLever"},
                        {E_InteractionObjects::UseExperience, E_InteractionType::On, "attackJump"},
                        {E_InteractionObjects::Trigger, E_InteractionType::On, "idle"},
                        {E_InteractionObjects::TriggerAnim, E_InteractionType::None, "idle"},
                        {E_InteractionObjects::None, E_InteractionType::On, "idle"}};
    for (const Row& r : rows)
        EXPECT_EQ(Set(Kind::Hero).GetUseAnim(r.object, r.interaction), r.clip);
    // The enemies answer with an empty name where the hero would fall back to "idle".
    for (Kind k : {Kind::Swordsman, Kind::Peasant, Kind::Archer, Kind::TwoSword})
        EXPECT_EQ(Set(k).GetUseAnim(E_InteractionObjects::UseLever, E_InteractionType::On), "");
}

// The clip is random, so the test predicts it: it seeds the generator, makes the draw itself, then
// seeds again with the same number so that the set gets the same draw. An even number such as 42
// means "death01", an odd one such as 7 "death02".
TEST_F(AnimSetTest, EnemyDeathFollowsTheParityOfADrawFrom0To99) {
    for (Kind k : {Kind::Swordsman, Kind::Peasant, Kind::Archer, Kind::TwoSword}) {
        AnimSet& set = Set(k);
        std::set<std::string> seen;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            ry::Random::Seed(seed);
            const int draw = ry::Random::Range(0, 100);
            // Without this second seeding the set would get the next number of the sequence and
            // the prediction would not hold. It also means that the set's first draw must be the
            // one that chooses the clip, with the same range.
            ry::Random::Seed(seed);
            const std::string_view clip = set.GetDeathAnim(W::Katana, E_DamageType::Front);
            EXPECT_EQ(clip, draw % 2 == 0 ? "death01" : "death02") << "seed " << seed;
            // Copied into a string, because the answer is only a view of the characters.
            seen.insert(std::string(clip));
        }
        // Guards the test itself: if all 40 seeds gave the same parity, one of the two clips would
        // go untested.
        EXPECT_EQ(seen.size(), 2u);
    }
    // The generator is shared, so it is left with a fixed seed and not with whatever the last
    // round made of it.
    ry::Random::Seed(1);
}

// Compares the whole set of clips seen with the expected one, so both a clip that does not turn up
// and one that is not listed fail. The swordsman answers a hit from the back with his front clips,
// while the two-sword fighter has a separate clip for the back.
TEST_F(AnimSetTest, InjuryChoicesCoverEveryClipOfTheSet) {
    struct Row {
        Kind kind;
        E_DamageType type;
        std::set<std::string> clips;
    };
    const Row rows[] = {
        {Kind::Swordsman, E_DamageType::Back, {"injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04"}},
        {Kind::Peasant, E_DamageType::Front, {"injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04"}},
        {Kind::TwoSword, E_DamageType::Front, {"injury01", "injury02", "injury03"}},
        {Kind::TwoSword, E_DamageType::Back, {"injuryBack"}},
    };
    for (const Row& r : rows) {
        std::set<std::string> seen;
        // With four equally likely clips, the chance that one is missing after 200 draws is about
        // 4 * 0.75^200, far too small to make the test fail now and then.
        for (int i = 0; i < 200; ++i)
            seen.insert(std::string(Set(r.kind).GetInjuryAnim(W::Katana, r.type)));
        EXPECT_EQ(seen, r.clips);
    }
}

// The rows are filled by position, so the order of the floats in Row has to match the tables. In
// the rows whose lunge starts at 0, its end is 0.7 of the attack end: 0.68 * 0.7 = 0.476, 3.0 *
// 0.7 = 2.1 and 0.5 * 0.7 = 0.35. The two rows with a later start have an end of their own.
TEST_F(AnimSetTest, EnemyMovesCarryTheirTimings) {
    struct Row {
        Kind kind;
        E_AttackType type;
        const char* clip;
        float moveDistance, hitTime, moveStart, moveEnd, attackEnd, damage, critMod;
    };
    const Row rows[] = {
        {Kind::Archer, E_AttackType::X, "bowFire", -1.0f, 2.95f, 0.0f, 2.1f, 3.0f, 10.0f, 1.0f},
        {Kind::Swordsman, E_AttackType::X, "attackA", 0.7f, 0.3f, 0.0f, 0.476f, 0.68f, 7.0f, 1.0f},
        {Kind::Swordsman, E_AttackType::Counter, "attackCounter", 1.0f, 0.65f, 0.4f, 0.68f, 0.7f, 15.0f, 0.0f},
        {Kind::Peasant, E_AttackType::X, "attackPeasant", 0.8f, 0.68f, 0.55f, 0.75f, 0.8f, 5.0f, 0.0f},
        {Kind::TwoSword, E_AttackType::X, "attackA", 1.0f, 0.25f, 0.0f, 0.35f, 0.5f, 7.0f, 1.0f},
        {Kind::TwoSword, E_AttackType::O, "attackAA", 1.0f, 0.25f, 0.0f, 0.35f, 0.5f, 7.0f, 1.0f},
    };
    for (const Row& r : rows) {
        const AnimAttackData* m = Set(r.kind).GetFirstAttackAnim(W::Katana, r.type);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->AnimName, r.clip);
        EXPECT_FLOAT_EQ(m->MoveDistance, r.moveDistance) << r.clip;
        EXPECT_FLOAT_EQ(m->HitTime, r.hitTime) << r.clip;
        EXPECT_FLOAT_EQ(m->AttackMoveStartTime, r.moveStart) << r.clip;
        EXPECT_FLOAT_EQ(m->AttackMoveEndTime, r.moveEnd) << r.clip;
        EXPECT_FLOAT_EQ(m->AttackEndTime, r.attackEnd) << r.clip;
        EXPECT_FLOAT_EQ(m->HitDamage, r.damage) << r.clip;
        EXPECT_FLOAT_EQ(m->CriticalModificator, r.critMod) << r.clip;
        EXPECT_EQ(m->HitCriticalType, E_CriticalHitType::None);
        // None of the four flags may be set. They are joined in one check, so a failure names the
        // clip but not the flag.
        EXPECT_FALSE(m->HitAreaKnockdown || m->BreakBlock || m->UseImpuls || m->SloMotion) << r.clip;
        EXPECT_TRUE(m->Trail.IsEmpty()) << r.clip;
        // Each of these moves is a complete combo by itself, which agrees with the null that
        // GetChainedAttackAnim gives for them.
        EXPECT_TRUE(m->FirstAttackInCombo && m->LastAttackInCombo);
    }
    const AnimAttackData* whirl = Set(Kind::TwoSword).GetWhirlAttackAnim();
    EXPECT_FLOAT_EQ(whirl->AttackMoveEndTime, 0.28f);
    EXPECT_FLOAT_EQ(whirl->HitAngle, 10.0f);
}

TEST_F(AnimSetTest, ShortFormLungesUntilSevenTenthsOfTheAttackEnd) {
    // This constructor takes no times for the lunge and works them out: it starts at 0 and ends at
    // 0.5 * 0.7 = 0.35. The null pointer stands where a move with a trail would pass it.
    const AnimAttackData move("attackA", nullptr, 1.0f, 0.25f, 0.5f, 7.0f, 20.0f, 1.0f, E_CriticalHitType::None, false);
    EXPECT_FLOAT_EQ(move.AttackMoveStartTime, 0.0f);
    EXPECT_FLOAT_EQ(move.AttackMoveEndTime, 0.35f);
    EXPECT_FLOAT_EQ(move.CriticalModificator, 1.0f);
}

TEST_F(AnimSetTest, HeroMovesAndTheirTrails) {
    auto& hero = static_cast<AnimSetPlayer&>(Set(Kind::Hero));
    // The loop below reads the parent transform through Trails, so the test cannot go on without
    // it.
    ASSERT_TRUE(hero.Trails);
    // Trails whose names differ from their clips' names.
    const std::pair<int, const char*> renamed[] = {
        {18, "trail_OOXX"}, {19, "trail_OOXXX"}, {22, "trail_OXOO"}, {23, "trail_OXOOO"}};
    // Checked against literal names, because the loop below compares each trail only with what
    // AttackTrailName itself returns and would not notice a wrong entry there.
    for (auto [index, trail] : renamed)
        EXPECT_EQ(AnimSetPlayer::AttackTrailName(index), trail);
    // Goes through the whole list, so each index has to have a clip name, a trail object of the
    // expected name below the hero's trails, and a material.
    for (int i = 0; i < AnimSetPlayer::kAttackCount; ++i) {
        const AnimAttackData& m = *hero.AttackData[static_cast<size_t>(i)];
        EXPECT_EQ(m.AnimName, AnimSetPlayer::AttackClipName(i));
        // Stops the test on an empty trail, since the checks that follow read through it.
        ASSERT_TRUE(m.Trail) << m.AnimName;
        EXPECT_EQ(m.Trail->Name(), AnimSetPlayer::AttackTrailName(i));
        EXPECT_EQ(m.Parent.Get(), &hero.Trails->GetTransform());
        EXPECT_NE(m.Material, nullptr) << m.AnimName;
        EXPECT_FALSE(m.Trail->ActiveSelf()) << "trails start hidden";
        // Dust is optional. A move that has it must also bring the dust material and an animation
        // with the clip "Anim_Dust"; a move without it is not checked further.
        if (m.Dust) {
            EXPECT_NE(m.MaterialDust, nullptr);
            ASSERT_TRUE(m.AnimationDust);
            EXPECT_TRUE(m.AnimationDust->HasClip("Anim_Dust"));
        }
    }
    // Filled by position like the rows above. The whole numbers in the table are allowed in these
    // braces because they are constants that a float holds exactly.
    struct Spot {
        int index;
        float hit, moveStart, moveEnd, attackEnd, damage, angle, momentum, critMod;
        E_CriticalHitType crit;
        bool area, breakBlock, impuls, slow;
    };
    // Samples from the list, chosen so that each flag is seen both set and unset and all three
    // critical types occur. Entry 0, for example, lunges from 0.05 to 0.366, ends at that same
    // moment and hits at 0.23, within the lunge.
    const Spot spots[] = {
        {0, 0.23f, 0.05f, 0.366f, 0.366f, 3, 15, 0.6f, 0.2f, E_CriticalHitType::Vertical, false, false, false, false},
        {5, 0.38f, 0.3f, 0.4f, 0.45f, 6, 45, 0.8f, 0.1f, E_CriticalHitType::Horizontal, false, true, false, false},
        {9, 0.51f, 0.15f, 0.6f, 0.7f, 25, 20, 1.8f, 1.0f, E_CriticalHitType::Vertical, false, true, true, true},
        {14, 0.3f, 0.15f, 0.4f, 0.6f, 15, 90, 1.0f, 0.0f, E_CriticalHitType::None, true, false, true, true},
        {19, 0.45f, 0.05f, 0.65f, 1.03f, 25, 30, 1.5f, 1.6f, E_CriticalHitType::Vertical, false, false, true, true},
        {23, 0.35f, 0.15f, 0.5f, 1.1f, 25, 180, 1.8f, 0.9f, E_CriticalHitType::Horizontal, false, false, true, true},
    };
    for (const Spot& s : spots) {
        const AnimAttackData& m = *hero.AttackData[static_cast<size_t>(s.index)];
        EXPECT_FLOAT_EQ(m.HitTime, s.hit) << m.AnimName;
        EXPECT_FLOAT_EQ(m.AttackMoveStartTime, s.moveStart) << m.AnimName;
        EXPECT_FLOAT_EQ(m.AttackMoveEndTime, s.moveEnd) << m.AnimName;
        EXPECT_FLOAT_EQ(m.AttackEndTime, s.attackEnd) << m.AnimName;
        EXPECT_FLOAT_EQ(m.HitDamage, s.damage) << m.AnimName;
        EXPECT_FLOAT_EQ(m.HitAngle, s.angle) << m.AnimName;
        EXPECT_FLOAT_EQ(m.HitMomentum, s.momentum) << m.AnimName;
        EXPECT_FLOAT_EQ(m.CriticalModificator, s.critMod) << m.AnimName;
        EXPECT_EQ(m.HitCriticalType, s.crit) << m.AnimName;
        EXPECT_EQ(m.HitAreaKnockdown, s.area) << m.AnimName;
        EXPECT_EQ(m.BreakBlock, s.breakBlock) << m.AnimName;
        EXPECT_EQ(m.UseImpuls, s.impuls) << m.AnimName;
        EXPECT_EQ(m.SloMotion, s.slow) << m.AnimName;
    }
    // The finisher is stored apart from AttackData, so the loop above does not reach it. Unlike
    // the listed moves it has no trail, and code that shows trails must allow for that.
    const AnimAttackData& finisher = *hero.AttackKnockdown;
    EXPECT_EQ(finisher.AnimName, "attackKnockdown");
    EXPECT_TRUE(finisher.Trail.IsEmpty());
    EXPECT_TRUE(finisher.SloMotion);
    EXPECT_FLOAT_EQ(finisher.MoveDistance, 1.5f);
    EXPECT_FLOAT_EQ(finisher.AttackMoveStartTime, 0.2f);
}

TEST_F(AnimSetTest, TrailsGoWithTheHero) {
    auto& hero = static_cast<AnimSetPlayer&>(Set(Kind::Hero));
    // Copied out before the hero is destroyed, because the set that holds the original reference
    // goes with him. The copy becomes empty once the trails object is gone.
    ry::Ref<ry::GameObject> trails = hero.Trails;
    ASSERT_TRUE(trails);
    ry::Destroy(objects[Kind::Hero]);
    // The frame is needed for the destruction to be carried out. After it the hero reference above
    // must not be used, so only the copy is checked.
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(trails.IsEmpty());
}

struct SetupCase {
    Kind kind;
    const char* clip;
    int layer;
    float speed;
};

// Adding a set changes the states of the Animation on the same object, and that is what is read
// back here. Deaths lie on layer 2 in all five sets and the injuries listed on layer 1, while
// attacks differ: layer 1 for the hero, layer 0 for the enemies listed.
TEST_F(AnimSetTest, SetsUpLayersSpeedsAndWrap) {
    const SetupCase cases[] = {
        {Kind::Hero, "idle", 0, 1.0f},
        {Kind::Hero, "hidSwordRun", 0, 1.0f},
        {Kind::Hero, "useLever", 0, 1.0f},
        {Kind::Hero, "deathBack", 2, 1.0f},
        {Kind::Hero, "injuryFrontSword", 1, 0.9f},
        {Kind::Hero, "injuryBackSword", 1, 0.9f},
        {Kind::Hero, "evadeSword", 1, 1.0f},
        {Kind::Hero, "attackX", 1, 1.5f},
        {Kind::Hero, "attackXXXX", 1, 1.2f},
        {Kind::Hero, "attackOO", 1, 1.5f},
        {Kind::Hero, "attackOOOX", 1, 1.1f},
        {Kind::Hero, "attackXOOXX", 1, 1.8f},
        {Kind::Hero, "attackXXOXX", 1, 1.9f},
        {Kind::Hero, "attackOX", 1, 1.6f},
        {Kind::Hero, "attackOXOXO", 1, 1.5f},
        {Kind::Swordsman, "blockFailed", 0, 1.0f},
        {Kind::Swordsman, "knockdownDeath", 0, 1.0f},
        {Kind::Swordsman, "injuryFront03", 1, 1.0f},
        {Kind::Swordsman, "hideSword", 1, 1.0f},
        {Kind::Swordsman, "death02", 2, 1.0f},
        {Kind::Peasant, "attackPeasant", 0, 1.1f},
        {Kind::Peasant, "hideSword", 1, 1.0f},
        {Kind::Peasant, "death01", 2, 1.0f},
        {Kind::Archer, "bowFire", 0, 1.0f},
        {Kind::Archer, "injuryBack", 1, 1.0f},
        {Kind::Archer, "death01", 2, 1.0f},
        {Kind::TwoSword, "attackA", 0, 1.2f},
        {Kind::TwoSword, "attackAA", 0, 1.2f},
        {Kind::TwoSword, "attackWhirl", 0, 1.0f},
        {Kind::TwoSword, "idleTaunt", 1, 1.0f},
        {Kind::TwoSword, "injuryBack", 1, 1.0f},
        {Kind::TwoSword, "death02", 2, 1.0f},
    };
    for (const SetupCase& c : cases) {
        // Called only for its effect: it makes the figure and its set if needed and fills in
        // objects for the next line.
        Set(c.kind);
        ry::Animation* player = objects[c.kind]->GetComponent<ry::Animation>();
        ry::AnimationState* state = player->GetState(c.clip);
        // A clip name unknown to the player gives a null state, so a typing error in the table
        // stops the test here and not in a null access.
        ASSERT_NE(state, nullptr) << c.clip;
        EXPECT_EQ(state->Layer(), c.layer) << c.clip;
        EXPECT_FLOAT_EQ(state->Speed(), c.speed) << c.clip;
    }
    ry::Animation* hero = objects[Kind::Hero]->GetComponent<ry::Animation>();
    // The player's own wrap mode and those of its states are separate settings: the player and the
    // attack play once, the run loops, and the death clip holds its last pose.
    EXPECT_EQ(hero->GetWrapMode(), ry::WrapMode::Once);
    EXPECT_EQ(hero->GetState("attackX")->GetWrapMode(), ry::WrapMode::Once);
    EXPECT_EQ(hero->GetState("runSword")->GetWrapMode(), ry::WrapMode::Loop) << "runs keep looping";
    EXPECT_EQ(hero->GetState("deathFront")->GetWrapMode(), ry::WrapMode::ClampForever) << "the body stays down";
}

TEST_F(AnimSetTest, SetWithoutAnimationPlayerLogsAndStillMakesItsMoves) {
    ry::GameObject* bare = rt.CreateGameObject("Bare");
    // Started before the set is added, because the set looks for its Animation and logs the
    // missing one during AddComponent itself.
    ry::LogCapture capture;
    auto* set = bare->AddComponent<AnimSetEnemySwordsMan>();
    EXPECT_TRUE(capture.Contains("Bare: AnimSetEnemySwordsMan finds no Animation on its object"));
    // The attack data does not depend on the Animation, so the set still gives a usable first
    // attack without a player to run it on.
    ASSERT_NE(set->GetFirstAttackAnim(W::Katana, E_AttackType::X), nullptr);
}

}  // namespace
