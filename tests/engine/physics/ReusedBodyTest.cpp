// The world keeps the bodies of destroyed colliders and gives them to the next colliders that come
// into play. A collider that takes one must be exactly what it is and where it is made: nothing of
// the last owner's place, shape, kind, trigger contacts or mover record may show.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace ry;
using test::PhysicsFixture;

namespace {

class CountsContacts : public Component {
public:
    int count = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++count; }
};

enum class Kind { Box, TriggerBox, Sphere, Controller };

struct ReuseCase {
    const char* name;
    Kind before;
    Kind after;
};

class ReusedBody : public PhysicsFixture, public ::testing::WithParamInterface<ReuseCase> {
public:
    // A collider of the kind whose top is 2 units above `base`, centred over it.
    Collider* Make(Kind kind, const std::string& name, const Vector3& base) {
        switch (kind) {
            case Kind::Box:
                return Box(name, base + Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f));
            case Kind::TriggerBox:
                return Trigger(name, base + Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f));
            case Kind::Sphere: {
                GameObject* o = rt.CreateGameObject(name);
                o->GetTransform().SetPosition(base + Vector3(0.0f, 1.0f, 0.0f));
                o->AddComponent<SphereCollider>()->SetRadius(1.0f);
                return o->GetComponent<SphereCollider>();
            }
            case Kind::Controller:
                return Character(name, base);
        }
        return nullptr;
    }
    // What a ray straight down from 10 units up over `x` meets, and at what height (-1: nothing).
    float TopAt(float x, Collider** hitCollider = nullptr) {
        RaycastHit hit;
        if (!World().Raycast(Vector3(x, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 20.0f, ~0, hit,
                             TriggerQuery::Collide))
            return -1.0f;
        if (hitCollider)
            *hitCollider = hit.collider.Get();
        return 10.0f - hit.distance;
    }
};

class ReusedVolume : public PhysicsFixture {};

}  // namespace

TEST_P(ReusedBody, TheNextColliderIsWhatAndWhereItIsMade) {
    const ReuseCase& c = GetParam();
    // A thin volume between where the first collider stands and where the second is made: a body
    // that kept its last owner's place would be taken to have passed through it.
    BoxCollider* gate = Trigger("Gate", Vector3(3.0f, 1.0f, 0.0f), Vector3(0.2f, 4.0f, 4.0f));
    CountsContacts* gateHears = gate->GetGameObject().AddComponent<CountsContacts>();
    Collider* first = Make(c.before, "First", Vector3(0.0f));
    rt.StepFrames(3);
    ASSERT_NEAR(TopAt(0.0f), 2.0f, 0.05f);
    const int bodies = World().BodyCount();

    rt.Destroy(&first->GetGameObject());
    rt.Step(kFrame);
    Collider* second = Make(c.after, "Second", Vector3(6.0f, 0.0f, 0.0f));
    CountsContacts* secondHears = second->GetGameObject().AddComponent<CountsContacts>();
    rt.StepFrames(3);

    EXPECT_EQ(World().BodyCount(), bodies);
    EXPECT_EQ(gateHears->count, 0) << "nothing passed through the gate";
    EXPECT_FLOAT_EQ(TopAt(0.0f), -1.0f) << "nothing is left where the first stood";
    Collider* met = nullptr;
    EXPECT_NEAR(TopAt(6.0f, &met), 2.0f, 0.05f);
    EXPECT_EQ(met, second);

    if (c.after == Kind::Controller) {
        // It moves as a character from where it was made, not from where the first one stopped.
        auto* cc = static_cast<CharacterController*>(second);
        cc->Move(Vector3(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(Feet(cc).x, 6.0f, 1e-3f);
        EXPECT_NEAR(Feet(cc).z, 1.0f, 1e-3f);
    }
    // A ball put into it: a volume hears of it, a solid does not.
    GameObject* ball = rt.CreateGameObject("Ball");
    ball->GetTransform().SetPosition(Vector3(6.0f, 5.0f, 0.0f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    rt.StepFrames(2);
    ball->GetTransform().SetPosition(second->WorldCenter());
    rt.StepFrames(2);
    EXPECT_EQ(secondHears->count, c.after == Kind::TriggerBox ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, ReusedBody,
                         ::testing::Values(ReuseCase{"BoxThenBox", Kind::Box, Kind::Box},
                                           ReuseCase{"VolumeThenSolid", Kind::TriggerBox, Kind::Box},
                                           ReuseCase{"SolidThenVolume", Kind::Box, Kind::TriggerBox},
                                           ReuseCase{"SphereThenBox", Kind::Sphere, Kind::Box},
                                           ReuseCase{"BoxThenCharacter", Kind::Box, Kind::Controller},
                                           ReuseCase{"CharacterThenCharacter", Kind::Controller, Kind::Controller},
                                           ReuseCase{"CharacterThenSphere", Kind::Controller, Kind::Sphere}),
                         [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

// A body inside a volume that goes: the volume made in its place, taking its body, is a new
// volume, and what is inside hears of it once.
TEST_F(ReusedVolume, AVolumeMadeWhereADestroyedOneStoodHearsWhatIsInsideAnew) {
    GameObject* ball = rt.CreateGameObject("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    CountsContacts* ballHears = ball->AddComponent<CountsContacts>();
    BoxCollider* old = Trigger("Old", Vector3(0.0f), Vector3(2.0f));
    rt.StepFrames(3);
    ASSERT_EQ(ballHears->count, 1);
    ASSERT_EQ(World().OverlapCount(), 1);

    rt.Destroy(&old->GetGameObject());
    rt.Step(kFrame);
    EXPECT_EQ(World().OverlapCount(), 0);
    BoxCollider* renewed = Trigger("New", Vector3(0.0f), Vector3(2.0f));
    CountsContacts* renewedHears = renewed->GetGameObject().AddComponent<CountsContacts>();
    rt.StepFrames(3);
    EXPECT_EQ(ballHears->count, 2);
    EXPECT_EQ(renewedHears->count, 1);
    EXPECT_EQ(World().OverlapCount(), 1);
}
