#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace ry;
using test::PhysicsFixture;

namespace {

// Records every trigger contact its object hears of, and may act on it.
class ContactRecorder : public Component {
public:
    std::vector<std::string> others;  // "name/tag/layer" of each other collider
    std::function<void(Collider& other)> onEnter;
    std::vector<std::string>* journal = nullptr;  // "listener<-other", outlives the listener
    void OnTriggerEnter(Collider& other) override {
        others.push_back(other.GetGameObject().Name() + "/" + other.Tag() + "/" + std::to_string(other.Layer()));
        if (journal)
            journal->push_back(GetGameObject().Name() + "<-" + other.GetGameObject().Name());
        if (onEnter)
            onEnter(other);
    }
    int Count() const { return static_cast<int>(others.size()); }
    // Contacts with the named object only (volumes resting on the ground may touch it too).
    int CountFrom(const std::string& name) const {
        int n = 0;
        for (const std::string& o : others)
            if (o.rfind(name + "/", 0) == 0)
                ++n;
        return n;
    }
};

class Triggers : public PhysicsFixture {
public:
    ContactRecorder* Listen(Collider* c) { return c->GetGameObject().AddComponent<ContactRecorder>(); }
    // Walks a character along +Z at `speed` for `seconds` (the game's way: a move per frame).
    // Stops when the character is destroyed.
    void WalkZ(CharacterController* character, float speed, float seconds, float frame = kFrame) {
        const Ref<CharacterController> cc(character);
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames && cc; ++i) {
            cc->Move(Vector3(0.0f, -9.0f * frame, speed * frame));
            rt.Step(frame);
        }
    }
};

}  // namespace

TEST_F(Triggers, ControllerEntersOnceWhileInsideAndAgainAfterLeaving) {
    Ground();
    // z 3..7, clear of the ground
    BoxCollider* zone = Trigger("Zone", Vector3(0.0f, 1.25f, 5.0f), Vector3(4.0f, 2.0f, 4.0f));
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    hero->GetGameObject().SetTag("Player");
    ContactRecorder* zoneHears = Listen(zone);
    ContactRecorder* heroHears = Listen(hero);

    WalkZ(hero, 3.0f, 1.0f);  // to z = 3: the capsule's front is inside
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 1);
    EXPECT_TRUE(zoneHears->others.back() == "Hero/Player/0");
    EXPECT_EQ(heroHears->others, (std::vector<std::string>{"Zone/Untagged/0"}));
    WalkZ(hero, 1.0f, 2.0f);  // on through the middle
    rt.StepFrames(30);        // and standing inside
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 1);
    EXPECT_EQ(heroHears->Count(), 1);
    EXPECT_FALSE(HasFlag(hero->Flags(), CollisionFlags::Sides));  // a trigger blocks nothing

    WalkZ(hero, 3.0f, 1.5f);  // out of the far side: z = 9.5
    EXPECT_EQ(World().OverlapCount(), 0);
    WalkZ(hero, -3.0f, 1.5f);  // and back in
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 2);
    EXPECT_EQ(heroHears->Count(), 2);
}

TEST_F(Triggers, EveryComponentOfBothObjectsHearsOfTheContact) {
    BoxCollider* zone = Trigger("Zone", Vector3(0.0f), Vector3(2.0f));
    ContactRecorder* first = Listen(zone);
    ContactRecorder* second = Listen(zone);
    GameObject* ball = rt.CreateGameObject("Ball");
    ball->GetTransform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    ball->AddComponent<SphereCollider>();
    ContactRecorder* ballHears = ball->AddComponent<ContactRecorder>();
    rt.StepFrames(3);
    EXPECT_EQ(first->Count() + second->Count() + ballHears->Count(), 0);
    ball->GetTransform().SetPosition(Vector3(1.2f, 0.0f, 0.0f));
    rt.StepFrames(3);
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(second->Count(), 1);
    EXPECT_EQ(ballHears->others, (std::vector<std::string>{"Zone/Untagged/0"}));
}

// ---- which pairs count ----------------------------------------------------------------------

struct PairCase {
    const char* name;
    bool aTrigger;
    bool bTrigger;
    int aLayer;
    int bLayer;
    float gap;       // distance between the two boxes' facing sides once b has moved (negative: overlap)
    bool disableA;   // a's collider switched off
    bool inactiveB;  // b's object switched off
    bool enters;
};

class TriggerPairs : public Triggers, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, APairEntersWhenShapesTouchAndOneIsATrigger) {
    const PairCase& c = GetParam();
    Physics::IgnoreLayerCollision(8, 9);
    // a: a box 2 wide at the origin, turned 45° so that its bounding box is wider than the box.
    BoxCollider* a = Box("A", Vector3(0.0f), Vector3(2.0f), c.aLayer, Vector3(0.0f, 45.0f, 0.0f));
    a->SetIsTrigger(c.aTrigger);
    BoxCollider* b = Box("B", Vector3(10.0f, 0.0f, 0.0f), Vector3(1.0f), c.bLayer);
    b->SetIsTrigger(c.bTrigger);
    ContactRecorder* aHears = Listen(a);
    ContactRecorder* bHears = Listen(b);
    if (c.disableA)
        a->SetEnabled(false);
    if (c.inactiveB)
        b->GetGameObject().SetActive(false);
    rt.StepFrames(2);
    // b moves in along +X towards a's corner, which reaches out to sqrt(2) = 1.414.
    b->GetTransform().SetPosition(Vector3(1.41421356f + 0.5f + c.gap, 0.0f, 0.0f));
    rt.StepFrames(3);
    EXPECT_EQ(aHears->Count(), c.enters ? 1 : 0);
    EXPECT_EQ(bHears->Count(), c.enters && !c.inactiveB ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerPairs,
                         ::testing::Values(PairCase{"TriggerAndSolid", true, false, 0, 0, -0.05f, false, false, true},
                                           PairCase{"SolidAndTrigger", false, true, 0, 0, -0.05f, false, false, true},
                                           PairCase{"TwoTriggers", true, true, 0, 0, -0.05f, false, false, true},
                                           PairCase{"TwoSolids", false, false, 0, 0, -0.05f, false, false, false},
                                           PairCase{"BoundingBoxesOnly", true, false, 0, 0, 0.1f, false, false, false},
                                           PairCase{"IgnoredLayers", true, false, 8, 9, -0.05f, false, false, false},
                                           PairCase{"IgnoredLayerAndAnother", true, false, 8, 10, -0.05f, false, false,
                                                    true},
                                           PairCase{"DisabledTrigger", true, false, 0, 0, -0.05f, true, false, false},
                                           PairCase{"InactiveOther", true, false, 0, 0, -0.05f, false, true, false}),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(Triggers, CollidersOfOneObjectDoNotTriggerEachOther) {
    BoxCollider* body = Box("Body", Vector3(0.0f), Vector3(2.0f));
    GameObject& o = body->GetGameObject();
    o.AddComponent<SphereCollider>()->SetIsTrigger(true);
    ContactRecorder* hears = Listen(body);
    rt.StepFrames(3);
    EXPECT_EQ(hears->Count(), 0);
}

TEST_F(Triggers, ADisabledColliderNeitherBlocksNorTriggersUntilEnabledAgain) {
    Ground();
    BoxCollider* wall = Box("Wall", Vector3(0.0f, 1.5f, 3.0f), Vector3(4.0f, 3.0f, 1.0f));
    BoxCollider* zone = Trigger("Zone", Vector3(0.0f, 1.0f, 5.0f), Vector3(4.0f, 2.0f, 2.0f));
    wall->SetEnabled(false);
    zone->SetEnabled(false);
    ContactRecorder* zoneHears = Listen(zone);
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    WalkZ(hero, 5.0f, 1.0f);  // through where the wall would be, into the zone
    EXPECT_NEAR(Feet(hero).z, 5.0f, 0.05f);
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 0);

    zone->SetEnabled(true);  // switched on with the hero inside: that is an entry
    rt.StepFrames(3);
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 1);
    zone->GetGameObject().SetActive(false);
    rt.StepFrames(3);
    zone->GetGameObject().SetActive(true);
    rt.StepFrames(3);
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 2);

    wall->SetEnabled(true);
    WalkZ(hero, -5.0f, 1.0f);  // back: now the wall is in the way
    EXPECT_NEAR(Feet(hero).z, 4.0f, 0.05f);
}

// ---- fast movers ----------------------------------------------------------------------------

TEST_F(Triggers, AFastControllerEntersAThinVolumeItCrossedBetweenSteps) {
    Ground();
    BoxCollider* line = Trigger("FinishLine", Vector3(0.0f, 1.0f, 5.0f), Vector3(4.0f, 2.0f, 0.2f));
    ContactRecorder* lineHears = Listen(line);
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    ContactRecorder* heroHears = Listen(hero);
    WalkZ(hero, 20.0f, 1.0f, 0.1f);  // 2 units a frame: never overlapping the line at a step
    EXPECT_GT(Feet(hero).z, 15.0f);
    EXPECT_EQ(lineHears->CountFrom("Hero"), 1);
    EXPECT_EQ(heroHears->Count(), 1);
}

TEST_F(Triggers, AFastTriggerMovedByItsTransformHitsWhatItFliesThrough) {
    Ground();
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    hero->GetGameObject().SetTag("Player");
    GameObject* arrow = rt.CreateGameObject("Arrow");
    SphereCollider* tip = arrow->AddComponent<SphereCollider>();
    tip->SetRadius(0.1f);
    tip->SetIsTrigger(true);
    ContactRecorder* arrowHears = arrow->AddComponent<ContactRecorder>();
    // 15 units/s at 10 frames a second: 1.5 units a frame, more than the hero is wide.
    arrow->GetTransform().SetPosition(Vector3(0.0f, 1.5f, -6.0f));
    for (int i = 0; i < 10; ++i) {
        arrow->GetTransform().Translate(Vector3(0.0f, 0.0f, 1.5f));
        rt.Step(0.1f);
    }
    EXPECT_EQ(arrowHears->others, (std::vector<std::string>{"Hero/Player/0"}));
}

TEST_F(Triggers, ATeleportAcrossTheLevelEntersNothingOnTheWay) {
    Ground();
    BoxCollider* zone = Trigger("Zone", Vector3(0.0f, 1.0f, 20.0f), Vector3(4.0f, 2.0f, 4.0f));
    ContactRecorder* zoneHears = Listen(zone);
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    rt.StepFrames(2);
    hero->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 40.0f));
    rt.StepFrames(3);
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 0);
    hero->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));  // a teleport into it is an entry
    rt.StepFrames(3);
    EXPECT_EQ(zoneHears->CountFrom("Hero"), 1);
}

// ---- callbacks that change the world --------------------------------------------------------

TEST_F(Triggers, CallbacksMayDestroyAndSwitchOffWhatTheOtherPairsInvolve) {
    Ground();
    std::vector<std::string> journal;
    CharacterController* hero = Character("Hero", Vector3(0.0f, 0.0f, -10.0f));
    Listen(hero)->journal = &journal;
    // Three volumes around the same spot; the first to hear of the hero removes the other two.
    BoxCollider* first = Trigger("First", Vector3(0.0f, 1.25f, 0.0f), Vector3(2.0f));
    BoxCollider* second = Trigger("Second", Vector3(0.0f, 1.25f, 0.0f), Vector3(2.2f));
    BoxCollider* third = Trigger("Third", Vector3(0.0f, 1.25f, 0.0f), Vector3(2.4f));
    ContactRecorder* firstHears = Listen(first);
    firstHears->journal = &journal;
    Listen(second)->journal = &journal;
    Listen(third)->journal = &journal;
    firstHears->onEnter = [&](Collider& other) {
        if (&other != hero)
            return;
        Destroy(&second->GetGameObject());
        third->GetGameObject().SetActive(false);
        // and something new appears where the hero stands: it is met at the next step
        Listen(Trigger("Late", Vector3(0.0f, 1.25f, 0.0f), Vector3(1.0f)))->journal = &journal;
    };
    rt.StepFrames(3);  // the volumes meet each other first
    journal.clear();
    hero->GetTransform().SetPosition(Vector3(0.0f));
    rt.StepFrames(3);
    // The volume hears first, then the hero; the destroyed and switched-off volumes' pairs are
    // dropped; the new volume meets the hero and the first volume one step later (pairs in the
    // order their colliders were made).
    EXPECT_EQ(journal, (std::vector<std::string>{"First<-Hero", "Hero<-First", "Late<-Hero", "Hero<-Late",
                                                 "First<-Late", "Late<-First"}));
    EXPECT_EQ(rt.FindObject("Second"), nullptr);
    EXPECT_FALSE(third->IsInWorld());
}

TEST_F(Triggers, ACallbackMayDestroyTheOtherObjectOrItsOwn) {
    Ground();
    std::vector<std::string> journal;
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    hero->GetGameObject().SetTag("Player");
    Listen(hero)->journal = &journal;
    // An arrow that is destroyed by its own hit, and a trap that destroys whatever walks in.
    BoxCollider* arrow = Trigger("Arrow", Vector3(0.0f, 1.5f, 3.0f), Vector3(0.1f, 0.1f, 0.8f));
    ContactRecorder* arrowHears = Listen(arrow);
    arrowHears->journal = &journal;
    arrowHears->onEnter = [&](Collider& other) {
        if (other.CompareTag("Player"))
            Destroy(&arrow->GetGameObject());
    };
    BoxCollider* trap = Trigger("Trap", Vector3(0.0f, 1.25f, 8.0f), Vector3(2.0f));
    ContactRecorder* trapHears = Listen(trap);
    trapHears->journal = &journal;
    trapHears->onEnter = [](Collider& other) { Destroy(&other.GetGameObject()); };
    WalkZ(hero, 3.0f, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Arrow<-Hero", "Hero<-Arrow"}));
    EXPECT_EQ(rt.FindObject("Arrow"), nullptr);
    journal.clear();
    WalkZ(hero, 3.0f, 2.0f);  // the front of the capsule reaches the trap
    // Destroyed by the trap's callback, the hero hears nothing of it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Trap<-Hero"}));
    EXPECT_EQ(rt.FindObject("Hero"), nullptr);
    rt.StepFrames(5);
    EXPECT_EQ(World().OverlapCount(), 0);
}

TEST_F(Triggers, AVolumeThatSwitchesItselfOffFiresOnce) {
    Ground();
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    GameObject* lever = rt.CreateGameObject("Lever");
    lever->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 3.0f));
    SphereCollider* sphere = lever->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    ContactRecorder* leverHears = lever->AddComponent<ContactRecorder>();
    leverHears->onEnter = [sphere](Collider&) { sphere->SetEnabled(false); };
    WalkZ(hero, 3.0f, 1.0f);
    WalkZ(hero, -3.0f, 1.0f);
    WalkZ(hero, 3.0f, 1.0f);
    EXPECT_EQ(leverHears->Count(), 1);
}

// ---- the collision matrix -------------------------------------------------------------------

TEST_F(Triggers, TheLayerMatrixSeparatesLayersBothWays) {
    Ground();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    Box("GhostWall", Vector3(0.0f, 1.5f, 3.0f), Vector3(4.0f, 3.0f, 1.0f), 9);
    ContactRecorder* zoneHears = Listen(Trigger("GhostZone", Vector3(0.0f, 1.0f, 6.0f), Vector3(2.0f), 9));
    CharacterController* ghost = Character("Ghost", Vector3(0.0f), 8);
    WalkZ(ghost, 6.0f, 1.0f);
    EXPECT_NEAR(Feet(ghost).z, 6.0f, 0.05f);  // through the wall
    EXPECT_EQ(zoneHears->CountFrom("Ghost"), 0);

    Physics::IgnoreLayerCollision(8, 9, false);
    rt.StepFrames(3);
    EXPECT_EQ(zoneHears->CountFrom("Ghost"), 1);  // the matrix changed while inside: now it counts
    WalkZ(ghost, -6.0f, 1.0f);
    EXPECT_NEAR(Feet(ghost).z, 4.0f, 0.05f);  // and the wall blocks again

    LogCapture log;
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(log.Contains("layers are 0..31"));
}
