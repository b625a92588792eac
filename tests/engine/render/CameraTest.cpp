/*
 * Projects hand-picked world points through a camera and compares the results with answers worked
 * out from plain trigonometry. Tests build a Runtime, place a camera in it with MakeCamera, change
 * its public settings and read points back as viewport, screen or clip coordinates. Viewport x and
 * y run from 0 to 1 with the centre at 0.5 and y growing upward, while z is the signed distance in
 * front of the camera. Camera::Main takes no runtime, so its test relies on the Runtime that is
 * alive at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

using namespace ry;

namespace {

// The aspect is fixed at 16:9 because the horizontal expectations depend on it; tests for other
// shapes call SetAspect afterwards. The runtime creates the object, so callers never delete the
// returned pointer.
Camera* MakeCamera(Runtime& rt, const Vector3& position, const Vector3& euler, const char* tag = "MainCamera") {
    GameObject* o = rt.CreateGameObject("camera");
    o->SetTag(tag);
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->SetAspect(16.0f / 9.0f);
    return c;
}

}  // namespace

TEST(RenderCamera, PointsLandWhereTheLeftHandedFrameSays) {
    // Camera 10 units behind the origin looking along +Z; then the same picture turned to face +X.
    struct Case {
        const char* what;
        Vector3 cameraEuler;
        Vector3 point;
        // -1: less than the centre, 0: the centre, 1: more than the centre
        int x;
        // Same scale as x, with 1 meaning higher in the picture, since viewport y grows upward.
        int y;
    };
    const Case cases[] = {
        {"ahead is the centre", {0, 0, 0}, {0, 0, 0}, 0, 0},
        {"+X is to the right", {0, 0, 0}, {1, 0, 0}, 1, 0},
        {"-X is to the left", {0, 0, 0}, {-1, 0, 0}, -1, 0},
        {"+Y is up", {0, 0, 0}, {0, 1, 0}, 0, 1},
        {"facing +X, ahead is the centre", {0, 90, 0}, {0, 0, 10}, 0, 0},
        {"facing +X, -Z is to the right", {0, 90, 0}, {0, 0, 9}, 1, 0},
        {"looking down 90, +Z is up the picture", {90, 0, 0}, {0, -10, 11}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        const bool facingX = c.cameraEuler.y == 90.0f;
        const bool down = c.cameraEuler.x == 90.0f;
        // Each position leaves the camera ten units from the point it faces. Facing +X from (-10,
        // 0, 10) puts (0, 0, 10) in the centre; looking down from (0, 0, 10) puts (0, -10, 10)
        // there, so the case's z of 11 is one unit up the picture.
        const Vector3 position = facingX ? Vector3(-10, 0, 10) : (down ? Vector3(0, 0, 10) : Vector3(0, 0, -10));
        Camera* cam = MakeCamera(rt, position, c.cameraEuler);
        const Vector3 v = cam->WorldToViewportPoint(c.point);
        EXPECT_GT(v.z, 0.0f);  // in front
        // Values within 1e-4 of 0.5 count as the centre, so rounding in the rotations does not
        // turn a centred point into a sided one.
        auto side = [](float value) { return std::fabs(value - 0.5f) < 1e-4f ? 0 : (value > 0.5f ? 1 : -1); };
        EXPECT_EQ(c.x, side(v.x)) << v.x;
        EXPECT_EQ(c.y, side(v.y)) << v.y;
    }
}

TEST(RenderCamera, DistanceInFrontAndBehind) {
    Runtime rt;
    Camera* cam = MakeCamera(rt, {0, 0, -10}, {0, 0, 0});
    EXPECT_NEAR(10.0f, cam->WorldToViewportPoint({0, 0, 0}).z, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0.0f);
}

TEST(RenderCamera, FieldOfViewIsTheVerticalAngleOfThePicture) {
    Runtime rt;
    Camera* cam = MakeCamera(rt, {0, 0, 0}, {0, 0, 0});
    for (float fov : {30.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(fov);
        cam->fieldOfView = fov;
        // Half the height seen ten units away. At 90 degrees it is tan(45) * 10 = 10, so (0, 10,
        // 10) lies on the top edge and (0, -10, 10) on the bottom one.
        const float halfHeight = std::tan(fov * 0.5f * Math::Deg2Rad) * 10.0f;
        EXPECT_NEAR(1.0f, cam->WorldToViewportPoint({0, halfHeight, 10}).y, 1e-4f);
        EXPECT_NEAR(0.0f, cam->WorldToViewportPoint({0, -halfHeight, 10}).y, 1e-4f);
        // Horizontally the picture is aspect times wider.
        EXPECT_NEAR(1.0f, cam->WorldToViewportPoint({halfHeight * 16.0f / 9.0f, 0, 10}).x, 1e-4f);
    }
}

TEST(RenderCamera, ScreensNarrowerThanTheReferenceWidenTheVerticalView) {
    Runtime rt;
    Camera* cam = MakeCamera(rt, {0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 40.0f;
    struct Case {
        const char* what;
        // A reference aspect of 0 turns the widening off, whatever keepWidth says.
        float referenceAspect, keepWidth, aspect, vertical;  // vertical: the expected degrees
    };
    const float tan20 = std::tan(20.0f * Math::Deg2Rad);
    const float portrait = 9.0f / 19.5f, wide = 16.0f / 9.0f;
    // On a narrower screen the tangent of the half angle grows by (reference / aspect) to the
    // power keepWidth. Here the ratio is about 3.85, so 40 degrees becomes about 71 at keepWidth
    // 0.5, about 109 at 1, and stays 40 at 0.
    const Case cases[] = {
        {"off", 0.0f, 0.5f, portrait, 40.0f},
        {"the reference itself", wide, 0.5f, wide, 40.0f},
        {"wider than the reference", wide, 0.5f, 21.0f / 9.0f, 40.0f},
        {"portrait keeping half the width", wide, 0.5f, portrait,
         2.0f * std::atan(tan20 * std::sqrt(wide / portrait)) * Math::Rad2Deg},
        {"portrait keeping the height", wide, 0.0f, portrait, 40.0f},
        {"portrait keeping the width", wide, 1.0f, portrait, 2.0f * std::atan(tan20 * wide / portrait) * Math::Rad2Deg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->referenceAspect = c.referenceAspect;
        cam->keepWidth = c.keepWidth;
        // VerticalFieldOfView answers for the aspect passed in, but the projection uses the
        // camera's own, so SetAspect has to come before the point is projected.
        EXPECT_NEAR(c.vertical, cam->VerticalFieldOfView(c.aspect), 1e-3f);
        // The projection draws what the field of view says: the top of the view at the top.
        cam->SetAspect(c.aspect);
        const float halfHeight = std::tan(c.vertical * 0.5f * Math::Deg2Rad) * 10.0f;
        EXPECT_NEAR(1.0f, cam->WorldToViewportPoint({0, halfHeight, 10}).y, 1e-4f);
    }
    // Keeping the width, a portrait phone shows the reference's horizontal view.
    cam->referenceAspect = wide;
    cam->keepWidth = 1.0f;
    cam->SetAspect(portrait);
    // About 6.47 units, the half width a 16:9 screen shows ten units away at 40 degrees.
    const float halfWidth = tan20 * wide * 10.0f;
    EXPECT_NEAR(1.0f, cam->WorldToViewportPoint({halfWidth, 0, 10}).x, 1e-4f);
}

TEST(RenderCamera, NearAndFarPlanesBoundTheDepthRange) {
    Runtime rt;
    Camera* cam = MakeCamera(rt, {0, 0, 0}, {0, 0, 0});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100.0f;
    // The view matrix applies first, then the projection. With the camera at the origin and
    // unturned, a point's world z is also its distance.
    const Matrix4 vp = cam->ProjectionMatrix(1.0f) * cam->ViewMatrix();
    // Dividing by w gives depth from -1 at the near plane to 1 at the far one. It is not linear:
    // 10 and 20 units come out near 0.91 and 0.96.
    auto ndcDepth = [&vp](float z) {
        const Vector4 c = vp * Vector4(0.0f, 0.0f, z, 1.0f);
        return c.z / c.w;
    };
    EXPECT_NEAR(-1.0f, ndcDepth(0.5f), 1e-4f);
    EXPECT_NEAR(1.0f, ndcDepth(100.0f), 1e-3f);
    EXPECT_LT(ndcDepth(10.0f), ndcDepth(20.0f));  // farther is deeper
}

TEST(RenderCamera, ScreenPointsCountFromTheTopLeft) {
    Runtime rt;
    Camera* cam = MakeCamera(rt, {0, 0, -10}, {0, 0, 0});
    // The viewport centre (0.5, 0.5) times 1280 by 720 gives (640, 360). Screen y runs downward,
    // the opposite of viewport y.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0}, 1280.0f, 720.0f);
    EXPECT_NEAR(640.0f, centre.x, 1e-2f);
    EXPECT_NEAR(360.0f, centre.y, 1e-2f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}, 1280.0f, 720.0f).y, 360.0f);  // up is a smaller y
}

TEST(RenderCamera, MainIsTheTaggedCameraElseTheFirstSwitchedOn) {
    Runtime rt;
    EXPECT_EQ(nullptr, Camera::Main());
    Camera* first = MakeCamera(rt, {0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(first, Camera::Main());
    Camera* tagged = MakeCamera(rt, {0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(tagged, Camera::Main());
    // Disabling the component and deactivating its object both take a camera out of the choice.
    // The tagged one is still disabled at the end, so nothing is left to fall back on.
    tagged->SetEnabled(false);
    EXPECT_EQ(first, Camera::Main());
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, Camera::Main());
}
