// Content check of the figures: every clip any animation set can ask for (over every value of its
// questions) exists on that character's animation player; every attack move lies inside its clip
// (HitTime < AttackEndTime <= clip length, and the strike is keyed at HitTime in clip time); loops
// loop and one-shots end; every track of every clip finds its bone; the trail template has every
// trail of the hero's move table with a renderer and a "_TintColor" material, and dust that plays
// "Anim_Dust".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimSetEnemyArcher.h"
#include "game/anim/AnimSetEnemyDoubleSwordsman.h"
#include "game/anim/AnimSetEnemyPeasant.h"
#include "game/anim/AnimSetEnemySwordsMan.h"
#include "game/anim/AnimSetPlayer.h"

using namespace game;

namespace {

// The values come from the enum's reflected member table, so an enumerator added there is asked
// about with no change here. An enum without EnumTraits can't be used.
template <class E>
std::vector<E> AllOf() {
    std::vector<E> out;
    for (const auto& member : ry::EnumTraits<E>::Info().members)
        out.push_back(static_cast<E>(member.first));
    return out;
}

// Every clip name the set answers with, over every combination of its questions' values (the
// random choices asked often enough to see every answer).
std::set<std::string> EveryClipAsked(AnimSet& set) {
    std::set<std::string> names;
    // An empty answer means that the set has no clip for that question, so it isn't collected and
    // isn't looked up on the player later. The set container also folds together the many
    // questions that share one clip.
    auto take = [&](std::string_view n) {
        if (!n.empty())
            names.insert(std::string(n));
    };
    ry::LogCapture quiet;  // the bowman reports its idle action as unsupported
    for (E_WeaponType w : AllOf<E_WeaponType>()) {
        for (E_WeaponState ws : AllOf<E_WeaponState>()) {
            take(set.GetIdleAnim(w, ws));
            take(set.GetIdleActionAnim(w, ws));
            take(set.GetRollAnim(w, ws));
            for (E_MotionType m : AllOf<E_MotionType>())
                for (E_MoveType mt : AllOf<E_MoveType>())
                    take(set.GetMoveAnim(m, mt, w, ws));
        }
        for (E_BlockState b : AllOf<E_BlockState>())
            take(set.GetBlockAnim(b, w));
        for (E_KnockdownState k : AllOf<E_KnockdownState>())
            take(set.GetKnockdowAnim(k, w));
        take(set.GetShowWeaponAnim(w));
        take(set.GetHideWeaponAnim(w));
        // Injury and death clips may be picked at random, so each question is repeated 40 times.
        // With three equally likely answers, a given one is missed with a chance of (2/3)^40,
        // about one in 11 million. A set with many more variants would need more rounds to keep
        // the check dependable.
        for (E_DamageType d : AllOf<E_DamageType>())
            for (int i = 0; i < 40; ++i) {
                take(set.GetInjuryAnim(w, d));
                take(set.GetDeathAnim(w, d));
            }
        // A null move means that the set has no attack of this type with this weapon. Only first
        // moves are reached this way; the rest of the hero's move table is added by EveryMove, and
        // the test looks up those clips there.
        for (E_AttackType a : AllOf<E_AttackType>())
            if (AnimAttackData* move = set.GetFirstAttackAnim(w, a))
                take(move->AnimName);
    }
    for (E_MotionType m : AllOf<E_MotionType>())
        for (E_RotationType r : AllOf<E_RotationType>())
            take(set.GetRotateAnim(m, r));
    for (E_InteractionObjects o : AllOf<E_InteractionObjects>())
        for (E_InteractionType i : AllOf<E_InteractionType>())
            take(set.GetUseAnim(o, i));
    for (int phase = 0; phase < 4; ++phase)
        take(set.GetInjuryPhaseAnim(phase));
    if (AnimAttackData* whirl = set.GetWhirlAttackAnim())
        take(whirl->AnimName);
    if (AnimAttackData* roll = set.GetRollAttackAnim())
        take(roll->AnimName);
    return names;
}

// Collects the moves whose timing is checked. A move may be listed twice, once as a first attack
// and once from the hero's table, which is harmless because the checks only read it. The pointers
// belong to the set, so they must not be used after the figure is gone.
std::vector<AnimAttackData*> EveryMove(AnimSet& set) {
    std::vector<AnimAttackData*> moves;
    for (E_AttackType a : AllOf<E_AttackType>())
        if (AnimAttackData* m = set.GetFirstAttackAnim(E_WeaponType::Katana, a))
            moves.push_back(m);
    if (AnimAttackData* whirl = set.GetWhirlAttackAnim())
        moves.push_back(whirl);
    // Only the hero's set has a move table of its own, so the cast gives null for the enemy sets
    // and the loop is skipped.
    if (auto* hero = dynamic_cast<AnimSetPlayer*>(&set))
        for (auto& m : hero->AttackData)
            moves.push_back(m.get());
    return moves;
}

// Decides from the name alone whether a clip must loop. Single clips are matched whole, so "walk"
// doesn't also take in every name that begins with it, while numbered or directional families are
// matched by prefix. A new looping clip has to fit one of these, or the wrap mode check will
// expect it to play once.
bool IsLoopName(const std::string& n) {
    static const char* const kLoops[] = {"idle",      "idleSword", "idleBow",          "walk",      "run",
                                         "walkSword", "runSword",  "runSwordBackward", "blockLoop", "knockdownLoop"};
    for (const char* l : kLoops)
        if (n == l)
            return true;
    // rfind with position 0 can match only at the start of the string, which makes it a "starts
    // with" test.
    return n.rfind("combatMove", 0) == 0 || n.rfind("combatRun", 0) == 0 || n.rfind("rotat", 0) == 0 ||
           n.rfind("blockStep", 0) == 0;
}

// "knockdownDeath" needs its own comparison because the prefix test looks only at the start of the
// name.
bool IsDeathName(const std::string& n) {
    return n.rfind("death", 0) == 0 || n == "knockdownDeath";
}

struct FigureCase {
    const char* figure;
    // Adds the set component that belongs to this figure and returns it as the base class, so one
    // test body can serve every figure.
    std::function<AnimSet*(ry::GameObject&)> addSet;
    std::vector<std::string> alsoPlayed;  // clips played by name outside the set's questions
};

// GoogleTest finds this function by argument lookup and uses it to print the parameter. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const FigureCase& c, std::ostream* os) {
    *os << c.figure;
}

class AnimContent : public testing::TestWithParam<FigureCase> {
protected:
    // As a fixture member the runtime exists before the test body starts and outlives it, so the
    // pointers taken from the figure stay usable throughout the body.
    ry::Runtime rt;
};

TEST_P(AnimContent, EveryClipAskedForExistsAndEveryMoveFitsItsClip) {
    const FigureCase& c = GetParam();
    // Capturing starts before the prefab is loaded, so errors from loading, instantiating, adding
    // the set and the first frame all reach the loop below.
    ry::LogCapture capture;
    const ry::Prefab* prefab = ry::Resources::Load(c.figure);
    ASSERT_NE(prefab, nullptr);
    ry::GameObject* figure = ry::Instantiate(prefab);
    ASSERT_NE(figure, nullptr);
    AnimSet* set = c.addSet(*figure);
    // Runs one frame so that the start-up work of the components is done before their clips and
    // states are examined.
    rt.Step(1.0f / 60.0f);
    for (const auto& line : capture.Lines())
        EXPECT_NE(line.level, ry::LogLevel::Error) << c.figure << ": " << line.text;

    ry::Animation* player = figure->GetComponent<ry::Animation>();
    ASSERT_NE(player, nullptr);
    std::set<std::string> asked = EveryClipAsked(*set);
    for (const std::string& n : c.alsoPlayed)
        asked.insert(n);
    for (const std::string& n : asked)
        EXPECT_TRUE(player->HasClip(n)) << c.figure << " lacks clip " << n;

    // A missing state ends the test, since the lines after it read through the pointer. The timing
    // checks are non-fatal, so one run reports every move that doesn't fit.
    for (AnimAttackData* move : EveryMove(*set)) {
        ry::AnimationState* state = player->GetState(move->AnimName);
        ASSERT_NE(state, nullptr) << move->AnimName;
        const float length = state->Length();
        EXPECT_LT(move->HitTime, move->AttackEndTime) << move->AnimName;
        EXPECT_LE(move->AttackEndTime, length + 1e-4f) << move->AnimName;
        // The strike lands at HitTime on screen: keyed at HitTime x speed in clip time.
        const float strike = move->HitTime * state->Speed();
        // This isn't covered by the check of AttackEndTime when the state plays faster than 1.
        // With a length of 0.7, an end time of 0.6, a hit time of 0.4 and a speed of 2, the end
        // time passes but the strike falls at 0.8, beyond the clip.
        EXPECT_LT(strike, length) << move->AnimName << ": the strike lies beyond the clip";
        // Looks for a rotation key of the right upper arm within 0.002 of the strike. With a hit
        // time of 0.4 and a speed of 1.5 the strike is at 0.6, so a key at 0.601 is accepted and
        // one at 0.61 is not.
        bool keyed = false;
        // Compares the last four characters of the bone path. The match is case-sensitive, so
        // "ArmR" is found but "ForearmR", which ends in "armR", is not. The size test comes first
        // because size() - 4 would wrap around on a shorter path.
        for (const ry::AnimationClip::Track& t : state->Clip().Tracks())
            if (t.path.size() >= 4 && t.path.compare(t.path.size() - 4, 4, "ArmR") == 0)
                for (const auto& key : t.rotation)
                    keyed = keyed || std::fabs(key.time - strike) < 0.002f;
        EXPECT_TRUE(keyed) << move->AnimName << " has no strike key at " << strike;
    }

    // Every clip of the player: loops loop, deaths hold, the rest end; every track finds its bone.
    for (const ry::AnimationClip* clip : player->clips) {
        ASSERT_NE(clip, nullptr);
        ry::AnimationState* state = player->GetState(clip->Name());
        ASSERT_NE(state, nullptr);
        // A name that neither helper knows is expected to play once. A new clip that loops or
        // holds its last pose therefore fails here until its name fits IsLoopName or IsDeathName.
        const ry::WrapMode wrap = state->GetWrapMode();
        if (IsLoopName(clip->Name()))
            EXPECT_EQ(wrap, ry::WrapMode::Loop) << clip->Name();
        else if (IsDeathName(clip->Name()))
            EXPECT_EQ(wrap, ry::WrapMode::ClampForever) << clip->Name();
        else
            EXPECT_EQ(wrap, ry::WrapMode::Once) << clip->Name();
        // Track paths are resolved from the figure's own transform, so renaming or moving a bone
        // breaks every clip that still uses the old path.
        for (const ry::AnimationClip::Track& t : clip->Tracks())
            EXPECT_NE(figure->GetTransform().Find(t.path), nullptr) << clip->Name() << ": no bone " << t.path;
    }

    // The figure's renderer and its parts.
    ry::Transform* root = figure->GetTransform().Find("root");
    // The skinned renderer sits on the child named "root", not on the figure object itself.
    ASSERT_NE(root, nullptr);
    auto* skin = root->GetGameObject().GetComponent<ry::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_GT(skin->PartCount(), 20);
}

// Each case pairs a prefab with the set class that drives it. A clip that code plays directly by
// name is never returned by the set's questions, so it has to be added to the case's last list to
// be checked.
INSTANTIATE_TEST_SUITE_P(
    Figures, AnimContent,
    testing::Values(
        FigureCase{"Prefabs/Figures/Hero",
                   [](ry::GameObject& o) -> AnimSet* { return o.AddComponent<AnimSetPlayer>(); },
                   // played by name by the hero's sheathing and by the clip-trial controller
                   {"hideSword", "idle", "showSword", "attackX", "attackO", "walk", "useLever", "attackJump"}},
        FigureCase{"Prefabs/Figures/Swordsman",
                   [](ry::GameObject& o) -> AnimSet* { return o.AddComponent<AnimSetEnemySwordsMan>(); },
                   {}},
        FigureCase{"Prefabs/Figures/Peasant",
                   [](ry::GameObject& o) -> AnimSet* { return o.AddComponent<AnimSetEnemyPeasant>(); },
                   {}},
        FigureCase{"Prefabs/Figures/Archer",
                   [](ry::GameObject& o) -> AnimSet* { return o.AddComponent<AnimSetEnemyArcher>(); },
                   {}},
        FigureCase{"Prefabs/Figures/DoubleSwordsman",
                   [](ry::GameObject& o) -> AnimSet* { return o.AddComponent<AnimSetEnemyDoubleSwordsman>(); },
                   {}}),
    [](const testing::TestParamInfo<FigureCase>& info) {
        // Test names may not contain slashes, so only the last part of the path is kept:
        // "Prefabs/Figures/Hero" becomes "Hero".
        const std::string path = info.param.figure;
        return path.substr(path.rfind('/') + 1);
    });

TEST(AnimContentTrails, EveryTrailOfTheMoveTableHasARendererAndSomeRaiseDust) {
    ry::Runtime rt;
    ry::LogCapture capture;
    ry::GameObject* trails = ry::Instantiate(ry::Resources::Load("trails_combo01"));
    ASSERT_NE(trails, nullptr);
    int withDust = 0;
    // The names come from the hero's move table, not from the template, so a move added without a
    // matching trail object fails here.
    for (int i = 0; i < AnimSetPlayer::kAttackCount; ++i) {
        const std::string_view name = AnimSetPlayer::AttackTrailName(i);
        // Find has to reach inactive children too, as the trails start switched off.
        ry::Transform* t = trails->GetTransform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        auto* renderer = t->GetGameObject().GetComponent<ry::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        ASSERT_NE(renderer->SharedMaterial(), nullptr) << name;
        EXPECT_TRUE(renderer->SharedMaterial()->HasColor("_TintColor")) << name;
        EXPECT_FALSE(t->GetGameObject().ActiveSelf()) << name << " starts hidden";
        // Dust is optional for a trail, but where the child exists it must have both an animation
        // player with the clip and a renderer.
        if (ry::Transform* dust = t->Find("dust")) {
            ++withDust;
            auto* dustPlayer = dust->GetGameObject().GetComponent<ry::Animation>();
            ASSERT_NE(dustPlayer, nullptr) << name;
            EXPECT_TRUE(dustPlayer->HasClip("Anim_Dust")) << name;
            EXPECT_NE(dust->GetGameObject().GetComponent<ry::MeshRenderer>(), nullptr) << name;
        }
    }
    EXPECT_GE(withDust, 4);
    EXPECT_EQ(capture.ErrorCount(), 0);
}

}  // namespace

namespace {

// A character prefab places the figure at its root and adds its own components beside the
// figure's animation player; the set configures that player and the animation component finds it.
// The hero's set instantiates the trail template while the hero's own tree is being woken.
TEST(AnimContentCharacter, FigureAtTheRootOfACharacterPrefab) {
    // The set and fsmType strings go into the JSON below. The machine string is the type name the
    // finished state machine must report, and layeredClip with layer gives one clip whose layer
    // shows that the set configured the player.
    struct Row {
        const char* figure;
        const char* set;
        const char* fsmType;
        const char* machine;
        const char* layeredClip;
        int layer;
    };
    const Row rows[] = {
        {"Prefabs/Figures/Swordsman", "AnimSetEnemySwordsMan", "Swordsman", "AnimFSMEnemySwordsman", "hideSword", 1},
        {"Prefabs/Figures/Hero", "AnimSetPlayer", "Player", "AnimFSMPlayer", "attackOOX", 1},
        {"Prefabs/Figures/Archer", "AnimSetEnemyArcher", "Archer", "AnimFSMEnemyArcher", "death02", 2},
    };
    for (const Row& r : rows) {
        // A fresh runtime for each row keeps one character's objects out of the next one's world.
        ry::Runtime rt;
        ry::LogCapture capture;
        std::vector<ry::ContentError> errors;
        // The row's three names are spliced between raw strings, and the quotes at the edges of
        // those pieces belong to the JSON. In the first row TypeOfFSM becomes "Swordsman", which
        // must produce the machine "AnimFSMEnemySwordsman".
        const std::string text = std::string(R"({"prefab": ")") + r.figure + R"(", "name": "Character",
            "components": [
                {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
                {"type": "Agent"}, {"type": ")" +
                                 r.set + R"("},
                {"type": "AnimComponent", "TypeOfFSM": ")" +
                                 r.fsmType + R"("}]})";
        ry::GameObject* character = ry::ContentLoader::InstantiateText(text, "character.json", errors);
        // Content errors are added as non-fatal failures, so all of them are shown before a null
        // character ends the test.
        for (const ry::ContentError& e : errors)
            ADD_FAILURE() << r.figure << ": " << e.Text();
        ASSERT_NE(character, nullptr) << r.figure;
        // The name given beside "prefab" replaces the figure's own name.
        EXPECT_EQ(character->Name(), "Character");
        auto* anim = character->GetComponent<game::AnimComponent>();
        ASSERT_NE(anim, nullptr);
        // Both must be the very same object: the player that came with the figure, not a second
        // one.
        EXPECT_EQ(anim->AnimationPlayer, character->GetComponent<ry::Animation>());
        ASSERT_NE(anim->FSM, nullptr) << r.figure;
        EXPECT_STREQ(anim->FSM->TypeName(), r.machine);
        EXPECT_EQ(anim->AnimationPlayer->GetState(r.layeredClip)->Layer(), r.layer) << r.figure;
        EXPECT_NE(character->GetTransform().Find("root/Hips/Spine/Chest/ShoulderR/ArmR/ForearmR/HandR"), nullptr);
        // Only the hero's row gets in here. The material on a move shows that the trail template
        // was found and tied to the move table during waking.
        if (auto* hero = character->GetComponent<game::AnimSetPlayer>()) {
            ASSERT_TRUE(hero->Trails);
            EXPECT_NE(hero->AttackData[3]->Material, nullptr);
        }
        // No check follows; these frames only have to run through with the assembled character.
        rt.StepFrames(3);
    }
}

}  // namespace
