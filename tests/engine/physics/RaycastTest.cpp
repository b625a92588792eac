/*
 * Checks the static physics queries, rays and spheres, against small scenes whose distances can be
 * worked out by hand. A test places colliders through the shared fixture, runs a query straight
 * away without stepping the simulation, and compares the returned hit or list with the expected
 * geometry. Layer masks and the trigger choice decide which colliders a query may report. Box
 * sizes are full extents, so a face lies half a size from the centre, and most expected distances
 * follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace ry;
using test::PhysicsFixture;

namespace {

class Raycast : public PhysicsFixture {};

}  // namespace

TEST_F(Raycast, HitReportsPointNormalDistanceAndCollider) {
    BoxCollider* wall = Box("Wall", Vector3(0.0f, 1.0f, 5.0f), Vector3(4.0f, 2.0f, 1.0f));
    RaycastHit hit;
    // The direction has length 2 on purpose. The wall's near face is at 5 - 0.5 = 4.5, and the
    // distance must come back as 4.5 world units, not as 2.25 multiples of the direction.
    ASSERT_TRUE(
        Physics::Raycast(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 2.0f), 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // The normal points out of the struck face, back towards the ray's origin.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), wall);
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
}

struct RayCase {
    const char* name;
    float maxDistance;
    int layerMask;
    TriggerQuery triggers;
    const char* expected;  // nearest object hit, "" for none
};

// WithParamInterface adds only the parameter, since the fixture already supplies the gtest Test
// base that TestWithParam would bring in a second time.
class RaycastCases : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, NearestHitWithinDistanceLayersAndTriggerChoice) {
    // Along +Z from the origin: a trigger at 2, a wall on layer 3 at 4, the ground-layer wall at 6.
    Trigger("Zone", Vector3(0.0f, 0.0f, 2.0f), Vector3(2.0f, 2.0f, 0.5f));
    // Each of the three boxes is 0.5 deep, so the near faces are at 1.75, 3.75 and 5.75. A ray of
    // 3.0 therefore ends before the first wall, and one of 5.7 ends 0.05 short of the ground-layer
    // wall.
    Box("Layer3Wall", Vector3(0.0f, 0.0f, 4.0f), Vector3(2.0f, 2.0f, 0.5f), 3);
    Box("GroundWall", Vector3(0.0f, 0.0f, 6.0f), Vector3(2.0f, 2.0f, 0.5f), kGroundLayer);
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool any =
        Physics::Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), c.maxDistance, c.layerMask, hit, c.triggers);
    // The collider is read only after a hit; a miss becomes an empty string, which matches the ""
    // in the table.
    EXPECT_EQ(any ? hit.collider->GetGameObject().Name() : std::string(), c.expected);
}

// A mask has one bit per layer: -1 sets them all, 1024 is 1 << 10, and 0 selects nothing, even
// when triggers are asked for. The lambda turns each case name into part of the test name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastCases,
    ::testing::Values(RayCase{"TriggersIgnoredByDefault", 100.0f, -1, TriggerQuery::Ignore, "Layer3Wall"},
                      RayCase{"TriggersWhenAsked", 100.0f, -1, TriggerQuery::Collide, "Zone"},
                      RayCase{"GroundMaskOnly", 100.0f, 1024, TriggerQuery::Ignore, "GroundWall"},
                      RayCase{"Layer3MaskOnly", 100.0f, 1 << 3, TriggerQuery::Ignore, "Layer3Wall"},
                      RayCase{"TooShort", 3.0f, -1, TriggerQuery::Ignore, ""},
                      RayCase{"ExactlyShortOfGroundWall", 5.7f, 1024, TriggerQuery::Ignore, ""},
                      RayCase{"NoLayer", 100.0f, 0, TriggerQuery::Collide, ""}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(Raycast, GroundProbeAtMask1024SeesOnlyTheGroundLayer) {
    // The game's ground probe: from 1 unit above a point, 5 units down, layer 10 only.
    Ground(0.0f);
    Box("Crate", Vector3(2.0f, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));  // layer 0, on the ground
    struct Probe {
        Vector3 at;
        bool hits;
        float groundY;
    };
    // Each point is raised by 1 before the cast. The second probe starts at y = 2 and must pass
    // through the crate to reach the ground at 0; the third starts at 5.5 and ends at 0.5.
    const Probe probes[] = {
        {Vector3(0.0f, 0.0f, 0.0f), true, 0.0f},     // plain ground
        {Vector3(2.0f, 1.0f, 0.0f), true, 0.0f},     // on top of the crate: the crate is not ground
        {Vector3(0.0f, 4.5f, 0.0f), false, 0.0f},    // 4.5 above the ground: the ray ends 0.5 short
        {Vector3(300.0f, 0.0f, 0.0f), false, 0.0f},  // off the edge of the level
    };
    for (const Probe& p : probes) {
        RaycastHit hit;
        const bool found =
            Physics::Raycast(p.at + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 5.0f, kGroundMask, hit);
        EXPECT_EQ(found, p.hits) << "probe at x=" << p.at.x << " y=" << p.at.y;
        if (found && p.hits) {
            EXPECT_NEAR(hit.point.y, p.groundY, 1e-3f);
            EXPECT_EQ(hit.collider->Layer(), kGroundLayer);
        }
    }
}

TEST_F(Raycast, FollowsCollidersThatMoveAndIgnoresSwitchedOffOnes) {
    BoxCollider* wall = Box("Wall", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f, 2.0f, 1.0f));
    RaycastHit hit;
    const Vector3 origin(0.0f);
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(Physics::Raycast(origin, forward, 20.0f, -1, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    wall->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));  // moved: no explicit sync
    ASSERT_TRUE(Physics::Raycast(origin, forward, 20.0f, -1, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // The collider and then its object are switched off separately, each restored before the next
    // check, so that either switch alone must hide the wall.
    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(origin, forward, 20.0f, -1, hit));
    wall->SetEnabled(true);
    wall->GetGameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(origin, forward, 20.0f, -1, hit));
    wall->GetGameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(origin, forward, 20.0f, -1, hit));

    // With a depth of 3 around z = 10 the near face is at 10 - 1.5 = 8.5, which also shows that
    // the earlier move survived the switching off and on.
    wall->SetSize(Vector3(2.0f, 2.0f, 3.0f));  // resized: the near face comes 1 unit closer
    ASSERT_TRUE(Physics::Raycast(origin, forward, 20.0f, -1, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(Raycast, BadInputIsLoggedAndHitsNothing) {
    Box("Wall", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f, 2.0f, 1.0f));
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f), 10.0f, -1, hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, NAN, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 10.0f, -1, hit));
    // The zero direction and the NaN origin must add up to two logged errors, besides both
    // returning false.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("zero direction"));
    // An endless ray is fine.
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), INFINITY, -1, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Raycast, OverlapSphereFindsTouchingCollidersOnly) {
    Box("Near", Vector3(1.2f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));  // face at 0.7
    Box("Far", Vector3(3.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));   // face at 2.5
    Trigger("Zone", Vector3(0.0f, 0.0f, 0.0f), Vector3(4.0f, 4.0f, 4.0f));
    GameObject* ball = rt.CreateGameObject("Ball");
    ball->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1.5f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.6f);  // reaches down to z = 0.9

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 1.0f, -1, found), 2);
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->GetGameObject().Name());
    // Sorted so that the test does not depend on the order in which overlaps are reported.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Near"}));
    // The zone surrounds the sphere's centre, so it joins the two solids once triggers count.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 1.0f, -1, found, TriggerQuery::Collide), 3);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 0.5f, -1, found), 0);
    // Radius 0.8 reaches the near box at 0.7 but not the ball at 0.9; radius 0.5 touches neither,
    // so only the zone can answer it.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0.0f), 0.8f, -1));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0.0f), 0.5f, -1));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0.0f), 0.5f, -1, TriggerQuery::Collide));
}

TEST_F(Raycast, ARayFromInsideAColliderSeesOnlyWhatLiesBeyondIt) {
    Box("Crate", Vector3(0.0f), Vector3(2.0f));
    Box("Wall", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f, 2.0f, 1.0f));
    RaycastHit hit;
    // The crate spans -1 to 1 around the origin. Its far side at z = 1 must not be reported, which
    // leaves the wall.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), 20.0f, -1, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    // Backwards there is only the crate's own inner side, so the ray finds nothing.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, -1.0f), 20.0f, -1, hit));
}
