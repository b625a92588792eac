// playerController: a stand-alone controller for trying the hero's clips on a bare hero model. It
// reads the keyboard keys and axes directly, turns with "Horizontal", walks with "Vertical" and
// plays "attackX" / "attackO" (framed by "showSword" and "hideSword") on J / K while idling.
// Nothing else in the game refers to it.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {
class Animation;
class CharacterController;
}  // namespace ry

namespace game {

class playerController : public ry::Component {
public:
    enum class Player_Status : int32_t {
        PS_None = -1,
        PS_Idle = 0,
        PS_Walk = 1,
        PS_UseLever = 2,
        PS_AttackX = 3,
        PS_AttackO = 4,
        PS_Roll = 5,
    };

    ry::Vector3 direction{0.0f, 0.0f, 1.0f};
    Player_Status status = Player_Status::PS_None;
    float moveSpeed = 3.0f;        // units per second at full "Vertical"
    float rotateSpeed = 5.0f;      // degrees per frame at full "Horizontal"
    float judgeTime = 0.2f;        // seconds after a strike before idling may resume
    float evadeDistance = 200.0f;  // nothing reads it

    static playerController* Instance() { return s_Instance.Get(); }

    template <class F>
    void Fields(F& f) {
        f("moveSpeed", moveSpeed);
        f("rotateSpeed", rotateSpeed);
        f("judgeTime", judgeTime);
        f("evadeDistance", evadeDistance);
    }

    bool IsCounting() const { return isStartCount; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "playerController"; }

private:
    void StartStrike(Player_Status strikeStatus, const char* clip, const char* logLine);

    static inline ry::Ref<playerController> s_Instance;

    bool isStartCount = false;
    float startCount = 0.0f;
    ry::Ref<ry::CharacterController> m_Controller;
    ry::Ref<ry::Animation> m_Animation;
};

}  // namespace game

RY_ENUM_NAMES(game::playerController::Player_Status, {game::playerController::Player_Status::PS_None, "PS_None"},
              {game::playerController::Player_Status::PS_Idle, "PS_Idle"},
              {game::playerController::Player_Status::PS_Walk, "PS_Walk"},
              {game::playerController::Player_Status::PS_UseLever, "PS_UseLever"},
              {game::playerController::Player_Status::PS_AttackX, "PS_AttackX"},
              {game::playerController::Player_Status::PS_AttackO, "PS_AttackO"},
              {game::playerController::Player_Status::PS_Roll, "PS_Roll"});
