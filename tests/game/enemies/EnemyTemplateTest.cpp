// Every enemy template of the spawn table: it loads without a content error and without " unkown
// type of FSM", is an Agent of its type with its brain, animation set, a running machine, sounds
// and a collider, and the mini-boss and the boss are bigger and tougher than the kinds they are
// built on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimSet.h"
#include "game/enemies/ComponentEnemyArcher.h"
#include "game/enemies/ComponentEnemyDoubleSowrdman.h"
#include "game/enemies/ComponentEnemyPeasant.h"
#include "game/enemies/ComponentEnemySowrdman.h"

using game::Agent;
using game::E_EnemyType;

namespace {

// Loads enemy prefabs by path, instantiates them in a ry::Runtime and reads back the Agent and its
// sibling components. Spawn is the common entry: both tests create a fresh Runtime, call Spawn,
// step frames, and only then look at fields, so what the components log or set up in those frames
// is part of the result. The first test walks kTemplates row by row. The second spawns a boss and
// its base kind side by side in one Runtime and compares their numbers, so it holds ratios rather
// than fixed values.
struct TemplateCase {
    const char* path;
    E_EnemyType type;
    const char* brain;
};

// The first test covers just the templates listed here, so a new one needs its own row. The brain
// is compared as text with TypeName(), so its spelling must match the registered name letter for
// letter.
constexpr TemplateCase kTemplates[] = {
    {"Prefabs/Enemy/EnemySwordsman", E_EnemyType::SwordsMan, "ComponentEnemySowrdman"},
    {"Prefabs/Enemy/EnemyPeasant", E_EnemyType::Peasant, "ComponentEnemyPeasant"},
    {"Prefabs/Enemy/EnemyDoubleSwordsman", E_EnemyType::TwoSwordsMan, "ComponentEnemyDoubleSowrdman"},
    {"Prefabs/Enemy/EnemyBowman", E_EnemyType::Bowman, "ComponentEnemyArcher"},
    {"Prefabs/Enemy/EnemyMiniBoss", E_EnemyType::MiniBoss01, "ComponentEnemySowrdman"},
    {"Prefabs/Enemy/EnemySwordsmanEasy", E_EnemyType::SwordsManLow, "ComponentEnemySowrdman"},
    {"Prefabs/Enemy/EnemyBossOrochi", E_EnemyType::BossOrochi, "ComponentEnemyDoubleSowrdman"},
    {"Prefabs/Enemy/EnemyPeasantEasy", E_EnemyType::PeasantLow, "ComponentEnemyPeasant"},
};

// A missing prefab is reported with EXPECT_NE because gtest's ASSERT macros can't be used in a
// function that returns a value. The null result lets the caller stop with its own ASSERT.
Agent* Spawn(const char* path) {
    const ry::Prefab* prefab = ry::Resources::Load(path);
    EXPECT_NE(prefab, nullptr) << path;
    if (!prefab)
        return nullptr;
    ry::GameObject* o = ry::Instantiate(prefab, ry::Vector3(0.0f), ry::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // A failed instantiation and an object without an Agent both come back as null, so callers
    // need a single check.
    return o ? o->GetComponent<Agent>() : nullptr;
}

TEST(EnemyTemplates, EveryKindLoadsWholeWithItsBrainAndAMachine) {
    for (const TemplateCase& c : kTemplates) {
        ry::Runtime rt;
        // The capture starts before Spawn so that errors logged while loading count too, and it is
        // made anew for each template so that one template's errors aren't charged to the next.
        ry::LogCapture log;
        Agent* agent = Spawn(c.path);
        // A failed ASSERT leaves the whole test, so the templates after this one go unchecked; the
        // EXPECT lines below let the loop go on.
        ASSERT_NE(agent, nullptr) << c.path;
        rt.StepFrames(2);
        EXPECT_EQ(log.ErrorCount(), 0) << c.path << ": " << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_EQ(log.Count("unkown type of FSM"), 0) << c.path;
        EXPECT_EQ(agent->EnemyType, c.type) << c.path;
        EXPECT_FALSE(agent->IsPlayer()) << c.path;
        EXPECT_TRUE(agent->IsAlive()) << c.path;
        // The lookup goes by the base class, which finds whichever brain is attached; TypeName()
        // then tells which one it is.
        const game::EnemyBrain* brain = agent->GetComponent<game::EnemyBrain>();
        ASSERT_NE(brain, nullptr) << c.path;
        EXPECT_STREQ(brain->TypeName(), c.brain) << c.path;
        EXPECT_GT(brain->EyeRange, 0.0f) << c.path;
        EXPECT_GT(brain->FieldOfView, 0.0f) << c.path;
        EXPECT_GT(brain->alertTime, 0.0f) << c.path;
        EXPECT_NE(agent->AnimSet.Get(), nullptr) << c.path;
        const game::AnimComponent* anim = agent->GetComponent<game::AnimComponent>();
        ASSERT_NE(anim, nullptr) << c.path;
        EXPECT_NE(anim->FSM.get(), nullptr) << c.path;
        EXPECT_NE(agent->Controller.Get(), nullptr) << c.path;
        EXPECT_FALSE(agent->StepSounds.empty()) << c.path;
        EXPECT_FALSE(agent->AttackHitSounds.empty()) << c.path;
        EXPECT_GT(agent->Experience, 0) << c.path;
        // An enemy strike lands only inside WeaponRange - 0.5 and two bodies stand 0.7 apart at
        // the closest: a shorter reach would never hurt the hero.
        EXPECT_GT(agent->BlackBoard.WeaponRange - 0.5f, 0.7f) << c.path;
    }
}

TEST(EnemyTemplates, TheBossesAreBiggerAndTougherThanTheKindsTheyAreBuiltOn) {
    struct Pair {
        const char* boss;
        const char* base;
    };
    const Pair pairs[] = {{"Prefabs/Enemy/EnemyMiniBoss", "Prefabs/Enemy/EnemySwordsman"},
                          {"Prefabs/Enemy/EnemyBossOrochi", "Prefabs/Enemy/EnemyDoubleSwordsman"}};
    for (const Pair& p : pairs) {
        ry::Runtime rt;
        Agent* boss = Spawn(p.boss);
        Agent* base = Spawn(p.base);
        ASSERT_TRUE(boss && base) << p.boss;
        rt.StepFrames(1);
        EXPECT_GT(boss->GetTransform().LossyScale().y, 1.2f * base->GetTransform().LossyScale().y) << p.boss;
        // At least double: a base kind with 50 health needs a boss with 100 or more.
        EXPECT_GE(boss->BlackBoard.MaxHealth, 2 * base->BlackBoard.MaxHealth) << p.boss;
        EXPECT_GT(boss->Attack, base->Attack) << p.boss;
        EXPECT_GT(boss->BlackBoard.WeaponRange, base->BlackBoard.WeaponRange) << p.boss;
        EXPECT_GT(boss->Experience, base->Experience) << p.boss;
        EXPECT_STREQ(boss->GetComponent<game::EnemyBrain>()->TypeName(),
                     base->GetComponent<game::EnemyBrain>()->TypeName());
    }
}

}  // namespace
