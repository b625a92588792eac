/*
 * Drives a bare hero model from raw axes and keys: every frame it turns, moves along its heading
 * and picks a clip. A strike queues its clips and sets an attack status that suspends the
 * walk/idle choice, and a timer started with it gives control back once the clips have run out.
 * Turning and moving go on during a strike.
 */
#include "game/player/playerController.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/player/HeroButtons.h"

namespace game {

void playerController::OnStart() {
    s_Instance = ry::Ref<playerController>(this);
    direction = GetTransform().Forward();
    m_Controller = ry::Ref<ry::CharacterController>(GetComponent<ry::CharacterController>());
    m_Animation = ry::Ref<ry::Animation>(GetComponent<ry::Animation>());
    if (!m_Animation)
        ry::Log::Error(GetGameObject().Name() + ": playerController needs an Animation on its object");
}

void playerController::OnUpdate() {
    ry::Animation* anim = m_Animation.Get();

    if (isStartCount)
        startCount += ry::Time::DeltaTime();
    // Two conditions end a strike: judgeTime has passed and no clip is left playing. With 0.2 s
    // and clips lasting 1.5 s, the time is reached early and IsPlaying holds the return to idle
    // back.
    if (startCount >= judgeTime && anim && !anim->IsPlaying()) {
        anim->PlayQueued("idle");
        status = Player_Status::PS_Idle;
        isStartCount = false;
        startCount = 0.0f;
    }

    const float horizontal = ry::Input::GetAxis(ry::Axis::Horizontal);
    const float vertical = ry::Input::GetAxis(ry::Axis::Vertical);
    ry::Transform& t = GetTransform();
    // Turn first, so that this frame's move already follows the new heading.
    t.Rotate(ry::Vector3(0.0f, rotateSpeed * horizontal, 0.0f));
    direction = t.Forward();
    if (ry::CharacterController* controller = m_Controller.Get())
        controller->SimpleMove(direction * (moveSpeed * vertical));

    if (!anim)
        return;
    const bool idling = anim->IsPlaying("idle");
    // A strike starts only from the idle clip, not while walking; if both keys go down in one
    // frame, AttackX wins.
    if (ry::Input::GetKeyDown(HeroButtons::AttackX) && idling)
        StartStrike(Player_Status::PS_AttackX, "attackX", "左键攻击");
    else if (ry::Input::GetKeyDown(HeroButtons::AttackO) && idling)
        StartStrike(Player_Status::PS_AttackO, "attackO", "右键攻击");

    // Without this return, Play below would cut off the queued strike clips.
    if (status == Player_Status::PS_UseLever || status == Player_Status::PS_AttackX ||
        status == Player_Status::PS_AttackO)
        return;
    if (vertical != 0.0f) {
        anim->Play("walk");
        status = Player_Status::PS_Walk;
    } else {
        anim->Play("idle");
        status = Player_Status::PS_Idle;
    }
}

// Needs a non-null m_Animation, which OnUpdate has checked before calling.
void playerController::StartStrike(Player_Status strikeStatus, const char* clip, const char* logLine) {
    ry::Animation* anim = m_Animation.Get();
    ry::Log::Info(logLine);
    status = strikeStatus;
    anim->CrossFade("showSword");
    anim->PlayQueued(clip);
    anim->PlayQueued("hideSword");
    isStartCount = true;
}

void playerController::OnDestroy() {
    // A newer instance that has taken over the slot stays registered.
    if (s_Instance.Get() == this)
        s_Instance = ry::Ref<playerController>();
}

}  // namespace game
