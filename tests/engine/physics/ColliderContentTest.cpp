/*
 * Loads small JSON scenes through ContentLoader and checks the colliders that come out, both
 * through their getters and by casting rays at them. Three outcomes are told apart. Valid fields
 * arrive unchanged, a known field with an out-of-range value is logged and the object is still
 * built, and a field the component does not accept makes the load return null with an entry in the
 * error list. Each test makes its own Runtime before loading, so no scene objects are shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace ry;

TEST(PhysicsContent, CollidersReadTheirDesignerFields) {
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* root = ContentLoader::InstantiateText(R"({"name": "Level", "children": [
        {"name": "Zone", "layer": 4, "position": [0, 0, 24], "components": [
            {"type": "BoxCollider", "size": [10, 4, 6], "center": [0, 2, 0], "isTrigger": true}]},
        {"name": "Lever", "components": [{"type": "SphereCollider", "radius": 1.5, "enabled": false}]},
        {"name": "Log", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 4, "direction": "X"}]},
        {"name": "Hero", "tag": "Player", "components": [
            {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 1.8, "stepOffset": 0.25,
             "slopeLimit": 50, "skinWidth": 0.03, "detectCollisions": false}]}]})",
                                                      "test:level", errors);
    ASSERT_NE(root, nullptr);
    // The message calls front() only when the assertion fails, which is when the list has an
    // entry.
    ASSERT_TRUE(errors.empty()) << errors.front().Text();

    const auto* zone = root->GetTransform().Find("Zone")->GetGameObject().GetComponent<BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->Size(), Vector3(10.0f, 4.0f, 6.0f));
    EXPECT_EQ(zone->Center(), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_TRUE(zone->IsTrigger());
    // A trigger still counts as being in the world; it is not left out the way a disabled collider
    // is.
    EXPECT_TRUE(zone->IsInWorld());
    EXPECT_EQ(zone->Layer(), 4);

    // Disabling a collider keeps the component and its radius readable but takes it out of the
    // world.
    const auto* lever = root->GetTransform().Find("Lever")->GetGameObject().GetComponent<SphereCollider>();
    ASSERT_NE(lever, nullptr);
    EXPECT_FLOAT_EQ(lever->Radius(), 1.5f);
    EXPECT_FALSE(lever->IsEnabled());
    EXPECT_FALSE(lever->IsInWorld());

    const auto* log = root->GetTransform().Find("Log")->GetGameObject().GetComponent<CapsuleCollider>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Direction(), CapsuleDirection::X);
    EXPECT_FLOAT_EQ(log->Height(), 4.0f);

    const auto* hero = root->GetTransform().Find("Hero")->GetGameObject().GetComponent<CharacterController>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Center(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(hero->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(hero->Height(), 1.8f);
    EXPECT_FLOAT_EQ(hero->StepOffset(), 0.25f);
    EXPECT_FLOAT_EQ(hero->SlopeLimit(), 50.0f);
    EXPECT_FLOAT_EQ(hero->SkinWidth(), 0.03f);
    EXPECT_FALSE(hero->GetDetectCollisions());

    // The shapes are where the fields put them: the zone's box from z 21 to 27 at height 0..4,
    // the log's capsule along X out to 2.
    RaycastHit hit;
    // The zone is a trigger, so the query has to ask for triggers explicitly. At height 1 the ray
    // passes over the log, whose radius is 0.3, and it must also ignore the disabled lever and the
    // hero with detectCollisions off, both of which surround its start.
    ASSERT_TRUE(
        Physics::Raycast(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 100.0f, -1, hit, TriggerQuery::Collide));
    EXPECT_NEAR(hit.distance, 21.0f, 1e-3f);
    // Height includes the round caps: 4 / 2 puts the tip at x = 2, whereas caps added on top would
    // give 2.3.
    ASSERT_TRUE(Physics::Raycast(Vector3(5.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), 10.0f, -1, hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
}

struct BadField {
    // Becomes the test's name suffix, so it must be unique and hold only characters gtest accepts.
    const char* name;
    const char* component;  // a component entry
    // Includes the JSON quotes, so it matches the quoted field name in the message.
    const char* logged;     // fragment of the logged error
};

class PhysicsContentBadFields : public ::testing::TestWithParam<BadField> {};

TEST_P(PhysicsContentBadFields, OutOfRangeValuesAreNamedAndRepaired) {
    Runtime rt;
    // Created before the load so that it is there for what the load logs.
    LogCapture log;
    std::vector<ContentError> errors;
    const std::string text = std::string(R"({"name": "Thing", "components": [)") + GetParam().component + "]}";
    GameObject* o = ContentLoader::InstantiateText(text, "test:bad", errors);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(log.Contains("'Thing'"));
    // Asking for the base class lets one body serve boxes, spheres, capsules and controllers
    // alike.
    const Collider* c = o->GetComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsInWorld());
    RaycastHit hit;  // a usable shape came out of it
    // The ray covers z from -10 to 10 at height 0.25. It only requires something solid on that
    // line, so the repaired values themselves are not pinned here.
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 0.25f, -10.0f), Vector3(0.0f, 0.0f, 1.0f), 20.0f, -1, hit));
}

// Most rows break a limit on their own; the step offset of 2 is wrong relative to the height of 1
// given beside it.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsContentBadFields,
    ::testing::Values(BadField{"NegativeBox", R"({"type": "BoxCollider", "size": [1, -2, 1]})", "\"size\""},
                      BadField{"NegativeSphere", R"({"type": "SphereCollider", "radius": -1})", "\"radius\""},
                      BadField{"NegativeCapsule", R"({"type": "CapsuleCollider", "height": -3})", "\"height\""},
                      BadField{"StepTallerThanCharacter",
                               R"({"type": "CharacterController", "height": 1, "stepOffset": 2})", "\"stepOffset\""},
                      BadField{"SlopeBeyondVertical", R"({"type": "CharacterController", "slopeLimit": 120})",
                               "\"slopeLimit\""},
                      BadField{"NoSkin", R"({"type": "CharacterController", "skinWidth": 0})", "\"skinWidth\""}),
    [](const ::testing::TestParamInfo<BadField>& info) { return std::string(info.param.name); });

// The same isTrigger field that BoxCollider accepts above is refused here, and one refused field
// fails the whole object rather than being skipped.
TEST(PhysicsContent, ACharacterControllerHasNoTriggerField) {
    Runtime rt;
    LogCapture log;
    std::vector<ContentError> errors;
    GameObject* o = ContentLoader::InstantiateText(
        R"({"name": "Hero", "components": [{"type": "CharacterController", "isTrigger": true}]})", "test:hero", errors);
    EXPECT_EQ(o, nullptr);
    // Must be an ASSERT, since the next line reads front(), which is undefined on an empty vector.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().Text().find("isTrigger"), std::string::npos);
}
