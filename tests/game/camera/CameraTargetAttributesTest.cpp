// The hero's camera heights (eased towards the height of the current type, at its speed) and the
// listener that turns with the main camera.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/camera/AudioListenerBehaviour.h"
#include "game/camera/CameraTargetAttributes.h"

using game::CameraTargetAttributes;
using HeightType = CameraTargetAttributes::E_HeightType;

namespace {
// Runs the two components in small runtimes of their own and compares their state after a known
// number of fixed frames. The height tests let one frame set the calm height, then switch
// HeightType and multiply speed by time to get the expected height. The listener test turns the
// camera before each frame and expects the listener to match once that same frame is done.
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(CameraTargetAttributes, HeightMovesTowardsItsTypeAtItsSpeedWithoutOvershooting) {
    struct Case {
        HeightType type;
        float speed;
        int frames;
        float want;
    };
    // With no table set, the heights used are 11, 9 and 7. At 2 units a second, 60 frames go from
    // 11 to 9; 240 frames would cover 8 units, but the height stops at 7.
    const Case cases[] = {
        {HeightType::E_CALM, 1.0f, 60, 11.0f},
        {HeightType::E_ENEMIES_ARE_FAR, 1.0f, 60, 10.0f},  // 1 unit a second: half-way to 9
        {HeightType::E_ENEMIES_ARE_FAR, 1.0f, 180, 9.0f},  // and it stays there
        {HeightType::E_ENEMIES_ARE_NEAR, 2.0f, 60, 9.0f},  // 2 a second towards 7
        {HeightType::E_ENEMIES_ARE_NEAR, 2.0f, 240, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " for " << c.frames << " frames");
        ry::Runtime rt;
        auto* attributes = rt.CreateGameObject("Hero")->AddComponent<CameraTargetAttributes>();
        // The speed is set before the first frame, and each case has a fresh runtime, so no height
        // carries over.
        attributes->HieghtSpeed = c.speed;
        rt.Step(kFrame);  // first frame: the calm height
        EXPECT_FLOAT_EQ(11.0f, attributes->CurrentHeightOffset);
        attributes->HeightType = c.type;
        rt.StepFrames(c.frames, kFrame);
        EXPECT_NEAR(c.want, attributes->CurrentHeightOffset, 1e-3f);
        // No frame runs after ReSpawn, so the return to 11 is a jump and not the eased movement.
        attributes->ReSpawn(attributes->GetTransform());
        EXPECT_EQ(HeightType::E_CALM, attributes->HeightType);
        EXPECT_FLOAT_EQ(11.0f, attributes->CurrentHeightOffset);
    }
}

TEST(CameraTargetAttributes, AShortHeightTableIsReportedOnceAndHoldsTheHeight) {
    // One and two heights: the near type (2) is past the end of both, just past it for two.
    const std::vector<float> tables[] = {{11.0f}, {11.0f, 9.0f}};
    for (const std::vector<float>& table : tables) {
        SCOPED_TRACE(testing::Message() << table.size() << " heights");
        ry::Runtime rt;
        ry::LogCapture log;
        auto* attributes = rt.CreateGameObject("Hero")->AddComponent<CameraTargetAttributes>();
        attributes->HeightOffset = table;
        rt.Step(kFrame);
        attributes->HeightType = HeightType::E_ENEMIES_ARE_NEAR;
        rt.StepFrames(30, kFrame);
        EXPECT_FLOAT_EQ(11.0f, attributes->CurrentHeightOffset);
        // The type stays out of range for 30 frames, yet one message is expected, so the report
        // must not repeat on each frame.
        EXPECT_EQ(1, log.Count("HeightOffset has no height for type 2"));
    }
}

TEST(AudioListenerBehaviour, TurnsLikeTheMainCameraAfterEveryFrame) {
    ry::Runtime rt;
    ry::GameObject* cameraObject = rt.CreateGameObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<ry::Camera>();
    // The listener is not a child of the camera, so it can't inherit the turn; its component has
    // to copy it.
    ry::GameObject* listener = rt.CreateGameObject("Listener");
    listener->GetTransform().SetPosition(ry::Vector3(3.0f, 1.0f, 0.0f));
    listener->AddComponent<game::AudioListenerBehaviour>();
    const float yaws[] = {0.0f, 90.0f, 200.0f};
    for (float yaw : yaws) {
        // The fixed pitch of 30 makes the check cover the whole rotation, not just the yaw.
        cameraObject->GetTransform().SetRotation(ry::Math::Euler(30.0f, yaw, 0.0f));
        rt.Step(kFrame);
        EXPECT_LT(ry::Math::Angle(cameraObject->GetTransform().Rotation(), listener->GetTransform().Rotation()), 0.01f)
            << yaw;
        EXPECT_EQ(ry::Vector3(3.0f, 1.0f, 0.0f), listener->GetTransform().Position()) << "it only turns";
    }
}
