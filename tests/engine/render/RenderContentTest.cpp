/*
 * Builds an object tree from JSON text and checks a selection of the loaded fields on the live
 * components, then feeds in a text that must be refused. Both texts go through
 * ContentLoader::InstantiateText, which hands back the root object, or null with the reasons in
 * the error list. The components are then looked up by type, on the root and on its child.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace ry;

TEST(RenderContent, RenderComponentsLoadWithTheirFields) {
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* o = ContentLoader::InstantiateText(
        R"({ "name": "Rig", "components": [
               { "type": "SkinnedMeshRenderer", "color": [1, 1, 1, 0.5] },
               { "type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 200,
                 "backgroundColor": [0, 0, 0, 1], "enabled": false },
               { "type": "Light", "intensity": 0.8, "ambientColor": [0.2, 0.2, 0.2, 1] },
               { "type": "ParticleSystem", "looping": false, "duration": 0.5, "startLifetime": [0.2, 0.4],
                 "simulationSpace": "World", "shape": "Sphere", "maxParticles": 64, "playOnAwake": false,
                 "bursts": [ { "time": 0, "count": 12 } ],
                 "colorOverLifetime": [ { "time": 0, "color": [1, 0, 0, 1] }, { "time": 1, "color": [1, 0, 0, 0] } ] } ],
             "children": [ { "name": "Arm", "components": [
               { "type": "MeshRenderer", "mesh": "Capsule", "size": [0.2, 0.8, 0.2], "offset": [0, -0.4, 0],
                 "rotation": [0, 0, 10], "figurePart": true } ] } ] })",
        "test", errors);
    // front() on an empty vector is undefined, so the message asks for the first error only when
    // there is one.
    ASSERT_NE(nullptr, o) << (errors.empty() ? "" : errors.front().Text());
    SkinnedMeshRenderer* skin = o->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(nullptr, skin);
    // The tree holds a single MeshRenderer, on the child Arm, and it is marked figurePart, hence a
    // count of 1.
    EXPECT_EQ(1, skin->PartCount());
    EXPECT_FLOAT_EQ(0.5f, skin->color.a);
    const Camera* cam = o->GetComponent<Camera>();
    ASSERT_NE(nullptr, cam);
    EXPECT_FLOAT_EQ(45.0f, cam->fieldOfView);
    EXPECT_FALSE(cam->IsEnabled());
    EXPECT_EQ(nullptr, Camera::Main());  // switched off in the file
    const ParticleSystem* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(nullptr, ps);
    EXPECT_EQ(ParticleSpace::World, ps->simulationSpace);
    EXPECT_EQ(ParticleShape::Sphere, ps->shape);
    // A wrong size stops the test here, since the next check indexes element 0.
    ASSERT_EQ(1u, ps->bursts.size());
    EXPECT_EQ(12, ps->bursts[0].count);
    EXPECT_EQ(2u, ps->colorOverLifetime.size());
    EXPECT_FALSE(ps->IsPlaying());
    const MeshRenderer* arm = o->GetTransform().Find("Arm")->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, arm);
    EXPECT_EQ(MeshKind::Capsule, arm->mesh);
    EXPECT_TRUE(arm->figurePart);

    LogCapture log;
    // The second load must be judged by its own errors, so whatever the first one left is dropped
    // before front() is read again.
    errors.clear();
    EXPECT_EQ(nullptr, ContentLoader::InstantiateText(
                           R"({ "name": "Bad", "components": [ { "type": "MeshRenderer", "mesh": "Teapot" } ] })",
                           "test", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.front().Text().find("mesh"));
}
