#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace ry;
using test::PhysicsFixture;

namespace {

class EntryCounter : public Component {
public:
    std::vector<std::string> others;
    void OnTriggerEnter(Collider& other) override { others.push_back(other.GetGameObject().Name()); }
    int From(const std::string& name) const {
        int n = 0;
        for (const std::string& o : others)
            n += o == name ? 1 : 0;
        return n;
    }
};

// The game switches a body's collisions off the way a dying or knocked-down character does: the
// controller stops detecting collisions and its centre goes 20 units below the character; on
// again, the centre comes back to where it was when the character was made.
class CollisionsOff : public PhysicsFixture {
public:
    void DisableCollisions(CharacterController* cc) {
        cc->SetDetectCollisions(false);
        cc->SetCenter(cc->GetTransform().Up() * -20.0f);
    }
    void EnableCollisions(CharacterController* cc, const Vector3& center) {
        cc->SetDetectCollisions(true);
        cc->SetCenter(center);
    }
    void WalkZ(CharacterController* cc, float speed, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            cc->Move(Vector3(0.0f, -9.0f * kFrame, speed * kFrame));
            rt.Step(kFrame);
        }
    }
};

}  // namespace

TEST_F(CollisionsOff, MovingTheCentreAwayLetsOthersThroughAndBackBlocksAgain) {
    Ground();
    CharacterController* body = Character("Body", Vector3(0.0f));
    const Vector3 collisionCenter = body->Center();
    BoxCollider* zone = Trigger("Zone", Vector3(0.0f, 1.25f, 0.0f), Vector3(3.0f, 2.0f, 1.0f));
    EntryCounter* zoneHears = zone->GetGameObject().AddComponent<EntryCounter>();
    CharacterController* walker = Character("Walker", Vector3(0.0f, 0.0f, -5.0f));
    rt.StepFrames(2);
    ASSERT_EQ(zoneHears->From("Body"), 1);

    // On: the walker is stopped by the body.
    WalkZ(walker, 5.0f, 1.0f);
    EXPECT_NEAR(Feet(walker).z, -1.0f, 0.05f);

    DisableCollisions(body);
    rt.StepFrames(2);
    EXPECT_EQ(Feet(body), Vector3(0.0f));  // only the capsule went
    EXPECT_NEAR(body->WorldCenter().y, -20.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 10.0f, -1, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");  // not the body
    WalkZ(walker, 5.0f, 1.0f);
    EXPECT_NEAR(Feet(walker).z, 4.0f, 0.05f);  // straight through where the body stands
    EXPECT_EQ(zoneHears->From("Body"), 1);     // leaving the zone is no entry

    // On again: the capsule is back; the body is in the zone again, once; it blocks again.
    EnableCollisions(body, collisionCenter);
    rt.StepFrames(3);
    EXPECT_NEAR(body->WorldCenter().y, 1.0f, 1e-4f);
    EXPECT_EQ(zoneHears->From("Body"), 2);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 10.0f, -1, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Body");
    WalkZ(walker, -5.0f, 1.0f);
    EXPECT_NEAR(Feet(walker).z, 1.0f, 0.05f);
}

TEST_F(CollisionsOff, AMoveWithTheCentreBuriedInTheGroundDoesNotThrowTheCharacterOut) {
    // Ground 40 units thick: the lowered capsule sits deep inside it. Pushing it out would throw
    // the character 20 units up; instead the capsule moves as if the rock were not there (the
    // game's move helpers then see no ground and put the character back).
    Box("Bedrock", Vector3(0.0f, -20.0f, 0.0f), Vector3(100.0f, 40.0f, 100.0f), kGroundLayer);
    CharacterController* body = Character("Body", Vector3(0.0f));
    DisableCollisions(body);
    for (int i = 0; i < 30; ++i) {
        const Vector3 before = Feet(body);
        body->Move(Vector3(0.0f, -9.0f * kFrame, 2.0f * kFrame));
        rt.Step(kFrame);
        ASSERT_LE(Feet(body).y, before.y + 1e-4f) << "frame " << i;
        ASSERT_NEAR(Feet(body).z, before.z + 2.0f * kFrame, 1e-4f) << "frame " << i;
    }
}

TEST_F(CollisionsOff, DetectCollisionsOffHidesTheControllerFromOthersButNotFromItsOwnMove) {
    Ground();
    Box("Wall", Vector3(0.0f, 1.5f, 3.0f), Vector3(4.0f, 3.0f, 1.0f));
    CharacterController* ghost = Character("Ghost", Vector3(0.0f));
    ghost->SetDetectCollisions(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 10.0f, -1, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
    WalkZ(ghost, 6.0f, 1.0f);
    EXPECT_NEAR(Feet(ghost).z, 2.0f, 0.05f);  // its own move still stops at the wall
    EXPECT_NEAR(Feet(ghost).y, 0.0f, 0.05f);  // and stands on the ground
}
