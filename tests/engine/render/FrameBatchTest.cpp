/*
 * Checks how a scene is turned into draw batches by reading the frame data the renderer builds,
 * not pixels. BatchScene sets up a camera, materials and objects, Build returns the frame by
 * reference, and the tests compare its batches, instances and particle vertices with counts worked
 * out from the scene. Later builds reuse the frame's arrays, so a test finishes reading one frame
 * before it builds the next. Objects have to be in view, because culled ones do not reach the
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace ry;

namespace {

// A small scene: a camera 20 units behind the origin looking along +Z.
struct BatchScene {
    Runtime rt;
    Material stone{"Stone", ShaderKind::Lit};
    Material wood{"Wood", ShaderKind::Lit};
    Material body{"Body", ShaderKind::Lit};
    Material ghost{"Ghost", ShaderKind::Transparent};

    BatchScene() {
        GameObject* cam = rt.CreateGameObject("camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        cam->AddComponent<Camera>();
    }
    // The position is in world space even under a parent. The renderer is returned so that a test
    // can switch it off or change its material afterwards.
    MeshRenderer* Box(const Vector3& at, const Material* m, MeshKind kind = MeshKind::Box,
                      Transform* parent = nullptr) {
        GameObject* o = rt.CreateGameObject("box", parent);
        o->GetTransform().SetPosition(at);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->SetMaterial(m);
        return r;
    }
    // A figure: model root with a SkinnedMeshRenderer and `parts` bones, each a box part.
    SkinnedMeshRenderer* Figure(const Vector3& at, int parts) {
        GameObject* root = rt.CreateGameObject("figure");
        root->GetTransform().SetPosition(at);
        SkinnedMeshRenderer* skin = root->AddComponent<SkinnedMeshRenderer>();
        // The material is set on the skin alone; the parts below get none and take this one
        // through figurePart.
        skin->SetMaterial(&body);
        Transform* parent = &root->GetTransform();
        for (int i = 0; i < parts; ++i) {
            GameObject* bone = rt.CreateGameObject("bone" + std::to_string(i), parent);
            // Each bone is a child of the one before, so the offsets add up: bone i sits 0.2 * (i
            // + 1) above the root, and the fifth at 1.0.
            bone->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
            MeshRenderer* part = bone->AddComponent<MeshRenderer>();
            part->figurePart = true;
            // Red tells the parts apart: part 3 has 0.1 * 3 = 0.3, the value the tint test looks
            // for.
            part->color = Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f);
            parent = &bone->GetTransform();
        }
        return skin;
    }
    const RenderFrame& Build() { return rt.GetSubsystem<Renderer>().BuildFrame(16.0f / 9.0f); }
};

// Adds up the objects drawn as meshes. Particle batches are left out because their count is in
// quads.
int Instances(const RenderFrame& f) {
    int n = 0;
    for (const DrawBatch& b : f.batches)
        if (b.type == DrawBatch::Type::Meshes)
            n += static_cast<int>(b.count);
    return n;
}

}  // namespace

TEST(RenderBatches, OneDrawCallPerMaterialAndMesh) {
    struct Case {
        const char* what;
        int stoneBoxes;
        int woodBoxes;
        int stoneSpheres;
        int expectedCalls;
    };
    // A call is shared only when both material and mesh match. Three stone boxes, three wood boxes
    // and three stone spheres therefore need three calls, although there are just two materials.
    const Case cases[] = {
        {"ten boxes of one material", 10, 0, 0, 1},
        {"two materials", 5, 5, 0, 2},
        {"two materials and two meshes", 3, 3, 3, 3},
        {"nothing", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchScene s;
        for (int i = 0; i < c.stoneBoxes; ++i)
            s.Box({static_cast<float>(i % 5), 0, static_cast<float>(i)}, &s.stone);
        for (int i = 0; i < c.woodBoxes; ++i)
            s.Box({-static_cast<float>(i % 5), 0, static_cast<float>(i)}, &s.wood);
        for (int i = 0; i < c.stoneSpheres; ++i)
            s.Box({0, 1, static_cast<float>(i)}, &s.stone, MeshKind::Sphere);
        const RenderFrame& f = s.Build();
        EXPECT_EQ(c.expectedCalls, f.DrawCalls());
        // Without this total, a low call count could also come from objects being dropped instead
        // of merged.
        EXPECT_EQ(c.stoneBoxes + c.woodBoxes + c.stoneSpheres, Instances(f));
        for (const DrawBatch& b : f.batches)
            EXPECT_FALSE(b.transparent);
    }
}

TEST(RenderBatches, FigurePartsDrawWithTheFiguresMaterialTintedByTheirOwnColour) {
    BatchScene s;
    SkinnedMeshRenderer* a = s.Figure({-2, 0, 0}, 5);
    s.Figure({2, 0, 0}, 5);
    EXPECT_EQ(5, a->PartCount());
    const RenderFrame& f = s.Build();
    ASSERT_EQ(1, f.DrawCalls());  // ten parts of one material and mesh: one call
    EXPECT_EQ(&s.body, f.batches[0].material);
    EXPECT_EQ(10u, f.batches[0].count);
    bool sawTint = false;
    // The body material keeps its white colours, so a part's own colour reaches the instance
    // unchanged. Finding part 3's (0.3, 0.5) shows that sharing a call does not flatten the tints.
    for (const DrawInstance& i : f.instances)
        if (std::abs(i.color.x - 0.3f) < 1e-5f && std::abs(i.color.y - 0.5f) < 1e-5f)
            sawTint = true;
    EXPECT_TRUE(sawTint);
}

TEST(RenderBatches, AFadingFigureMovesToTheTransparentPassAsAWhole) {
    BatchScene s;
    SkinnedMeshRenderer* fading = s.Figure({-2, 0, 0}, 4);
    s.Figure({2, 0, 0}, 4);
    s.Box({0, 0, 5}, &s.stone);
    fading->SetMaterial(&s.ghost);
    // GetMaterial gives the figure its own copy, so the alpha of 0.5 does not touch ghost, and the
    // batch is expected to name that copy.
    fading->GetMaterial()->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.5f));
    const RenderFrame& f = s.Build();
    // The calls are the stone box, the other figure's four parts and the fading figure's four
    // parts. The order of the two opaque ones is left open.
    ASSERT_EQ(3, f.DrawCalls());
    EXPECT_FALSE(f.batches[0].transparent);
    EXPECT_FALSE(f.batches[1].transparent);
    EXPECT_TRUE(f.batches[2].transparent);  // transparent after every opaque batch
    EXPECT_EQ(fading->GetMaterial(), f.batches[2].material);
    EXPECT_EQ(4u, f.batches[2].count);

    // Back to the diffuse material: one opaque batch for both figures again.
    fading->SetMaterial(&s.body);
    // SetMaterial dropped the copy, so all eight parts share the body material again; the stone
    // box is the second call.
    EXPECT_EQ(2, s.Build().DrawCalls());
}

TEST(RenderBatches, TransparentThingsDrawFarToNear) {
    BatchScene s;
    Material glassA("A", ShaderKind::Transparent), glassB("B", ShaderKind::Transparent);
    // With the camera at z = -20 the boxes are 22, 25 and 28 units away, created near to far so
    // that the expected order cannot come from creation order.
    s.Box({0, 0, 2}, &glassA);
    s.Box({0, 0, 5}, &glassB);
    s.Box({0, 0, 8}, &glassA);
    const RenderFrame& f = s.Build();
    ASSERT_EQ(3, f.DrawCalls());  // A, B, A can't merge without breaking the order
    for (size_t i = 1; i < f.batches.size(); ++i)
        EXPECT_GT(f.batches[i - 1].depth, f.batches[i].depth);
    EXPECT_EQ(&glassA, f.batches[0].material);
    EXPECT_EQ(&glassB, f.batches[1].material);

    s.Box({0, 0, 9}, &glassA);  // next to the farthest A: they share its call
    // Sorted far to near the boxes are A at 9, A at 8, B at 5 and A at 2. The first two are
    // neighbours and merge, which leaves three calls for four boxes.
    EXPECT_EQ(3, s.Build().DrawCalls());
}

TEST(RenderBatches, HiddenFadedAndOutOfViewThingsAreNotDrawn) {
    BatchScene s;
    s.Box({0, 0, 0}, &s.stone);                     // drawn
    // The camera stands at z = -20 and looks along +Z, so this box is 20 units behind it.
    s.Box({0, 0, -40}, &s.stone);                   // behind the camera
    s.Box({500, 0, 10}, &s.stone);                  // far off to the side
    s.Box({0, 1, 0}, &s.stone)->SetEnabled(false);  // switched off
    s.Box({0, 2, 0}, &s.stone)->GetGameObject().SetActive(false);
    MeshRenderer* faded = s.Box({0, 3, 0}, &s.ghost);
    // Zero alpha on a transparent material leaves the object out of the frame altogether, so it
    // costs no draw call.
    faded->GetMaterial()->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.0f));
    SkinnedMeshRenderer* hidden = s.Figure({3, 0, 0}, 3);
    // The part renderers themselves stay enabled; the skin's switch alone has to hide them.
    hidden->SetEnabled(false);  // hides every part
    const RenderFrame& f = s.Build();
    EXPECT_EQ(1, Instances(f));
    // Checked as well as the instances, so that a skipped object does not leave an empty batch
    // behind.
    EXPECT_EQ(1, f.DrawCalls());
}

TEST(RenderBatches, NoCameraDrawsOnlyTheClearColour) {
    Runtime rt;
    Material m("M");
    MeshRenderer* r = rt.CreateGameObject("box")->AddComponent<MeshRenderer>();
    r->SetMaterial(&m);
    // The box is enabled and has a material, so the missing camera is what keeps the frame empty.
    const RenderFrame& f = rt.GetSubsystem<Renderer>().BuildFrame(1.0f);
    EXPECT_FALSE(f.hasCamera);
    EXPECT_EQ(0, f.DrawCalls());
}

TEST(RenderBatches, EachParticleSystemIsOneCallOfCameraFacingQuads) {
    BatchScene s;
    s.Box({0, 0, 0}, &s.stone);
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* ps = s.rt.CreateGameObject("sparks")->AddComponent<ParticleSystem>();
        // Without this the system could start by itself and add particles to the ones emitted
        // below.
        ps->playOnAwake = false;
        // No speed, a fixed size and a point shape keep the particles at the system's position, so
        // the quad corners can be worked out.
        ps->startSpeed = {0.0f, 0.0f};
        ps->startSize = {2.0f, 2.0f};
        ps->shape = ParticleShape::Point;
        ps->GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(i)});
        // The system at z = 0 emits three particles and the one at z = 1 emits four. The second is
        // farther from the camera, so its batch of four comes first.
        ps->Emit(3 + i);
    }
    const RenderFrame& f = s.Build();
    ASSERT_EQ(3, f.DrawCalls());
    EXPECT_EQ(DrawBatch::Type::Particles, f.batches[1].type);
    EXPECT_EQ(DrawBatch::Type::Particles, f.batches[2].type);
    EXPECT_EQ(4u, f.batches[1].count);  // the farther one first
    EXPECT_EQ(3u, f.batches[2].count);
    // A batch counts particles, while the vertex array holds four corners for each: 7 * 4 = 28.
    ASSERT_EQ(7u * 4u, f.particleVertices.size());
    // Quads face the camera: corners spread along x and y only, two units across.
    const ParticleVertex* q = &f.particleVertices[0];
    // Corner 0 to 1 runs along x and corner 1 to 2 up along y. Corners 0 and 2 are diagonal, so
    // their equal z shows the quad is not tilted along that diagonal.
    EXPECT_NEAR(2.0f, q[1].position.x - q[0].position.x, 1e-4f);
    EXPECT_NEAR(2.0f, q[2].position.y - q[1].position.y, 1e-4f);
    EXPECT_NEAR(q[0].position.z, q[2].position.z, 1e-4f);
}

TEST(RenderBatches, MeshMatrixAppliesOffsetRotationAndSize) {
    BatchScene s;
    GameObject* bone = s.rt.CreateGameObject("bone");
    bone->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    bone->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    MeshRenderer* r = bone->AddComponent<MeshRenderer>();
    r->size = {2.0f, 1.0f, 1.0f};
    r->offset = {0.0f, 0.0f, 1.0f};  // one unit along the bone's forward, which is world +X
    const RenderFrame& f = s.Build();
    ASSERT_EQ(1u, f.instances.size());
    const Matrix4& m = f.instances[0].model;
    // The mesh's own origin through the model matrix: the yaw of 90 degrees turns the offset (0,
    // 0, 1) into (1, 0, 0), and the bone's (1, 2, 3) becomes (2, 2, 3).
    const Vector3 centre(m * Vector4(0, 0, 0, 1));
    EXPECT_NEAR(0.0f, Math::Distance(Vector3(2.0f, 2.0f, 3.0f), centre), 1e-4f);
    // m[0] is the first column, the mesh's x axis in the world. Its length is the size along x
    // whatever the rotation.
    EXPECT_NEAR(2.0f, glm::length(Vector3(m[0])), 1e-4f);  // size x
}

TEST(RenderBatches, CapsulesKeepRoundEndsAtAnySize) {
    Vector3 scale;
    // The proportions live in the mesh and the size in the scale, so ends stay round. For 0.5 by 2
    // the scale is 0.5, so the mesh is 4 high, its top at 2, and 2 * 2 * 0.5 gives the height of
    // 2.
    const Mesh& tall = MeshLibrary::ForSize(MeshKind::Capsule, {0.5f, 2.0f, 0.5f}, scale);
    EXPECT_EQ(Vector3(0.5f, 0.5f, 0.5f), scale);  // scaled evenly by the diameter
    float top = 0.0f;
    for (const MeshVertex& v : tall.Vertices())
        top = std::max(top, v.position.y);
    EXPECT_NEAR(2.0f, top * 2.0f * scale.y, 1e-4f);                                         // total height 2
    EXPECT_EQ(&tall, &MeshLibrary::ForSize(MeshKind::Capsule, {1.0f, 4.0f, 1.0f}, scale));  // same proportions
    // 1 by 3 has another ratio than 4 to 1, so it cannot share the mesh by scaling evenly.
    EXPECT_NE(&tall, &MeshLibrary::ForSize(MeshKind::Capsule, {1.0f, 3.0f, 1.0f}, scale));
}

TEST(RenderBatches, ASteadySceneReusesItsArraysFrameAfterFrame) {
    BatchScene s;
    for (int i = 0; i < 50; ++i)
        s.Box({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}, &s.stone);
    for (int i = 0; i < 5; ++i)
        s.Figure({static_cast<float>(i), 0, 3}, 15);
    // The first build lets the arrays grow to the scene's size; addresses and capacity are taken
    // from the second.
    s.Build();
    const RenderFrame& first = s.Build();
    const DrawInstance* instances = first.instances.data();
    const DrawBatch* batches = first.batches.data();
    const size_t capacity = first.instances.capacity();
    for (int frame = 0; frame < 10; ++frame) {
        s.rt.Step(1.0f / 60.0f);
        const RenderFrame& f = s.Build();
        EXPECT_EQ(instances, f.instances.data());
        EXPECT_EQ(batches, f.batches.data());
        EXPECT_EQ(capacity, f.instances.capacity());
        // 50 boxes and 5 figures of 15 parts: 50 + 75 = 125.
        EXPECT_EQ(125, Instances(f));
    }
}
