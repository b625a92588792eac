/*
 * Runs each machine from one shared OnUpdate, which asks the derived class for its key, texts,
 * hero turn and animation. A press starts the camera clip, the machine and the hero's lever pose,
 * then the delayed sound; missing pieces are skipped one by one. The Info overrides at the end
 * hold all that differs in the data of the three machines.
 */
#include "game/level/TriggerMachine.h"
#include "game/level/TriggerLift.h"
#include "game/level/TriggerTocna.h"
#include "game/level/TriggerVrata.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/camera/CameraBehaviour.h"
#include "game/player/playerController.h"

namespace game {

namespace {

constexpr float kLeverSoundDelay = 1.0f;  // 44100 samples at 44.1 kHz
constexpr float kUseLeverFade = 0.3f;

}  // namespace

void TriggerMachine::OnUpdate() {
    const MachineInfo info = Info();
    ry::Animation* machine = MachineAnimation();
    playerController* hero = playerController::Instance();
    if (ry::Input::GetKeyDown(info.key)) {
        ry::Log::Info(info.logText);
        if (CameraBehaviour* camera = CameraBehaviour::Instance())
            camera->PlayCameraAnim(info.cameraClip, false, false);
        if (machine)
            machine->Play();
        if (hero) {
            ry::Transform& t = hero->GetTransform();
            t.SetPosition(GetTransform().Position());
            // The turns are absolute, not added to the hero's heading: Quarter sets 90 about y
            // whatever it was before, and Unchanged matches neither branch.
            if (info.turn == HeroTurn::Identity)
                t.SetRotation(ry::Math::Euler(0.0f, 0.0f, 0.0f));
            else if (info.turn == HeroTurn::Quarter)
                t.SetRotation(ry::Math::Euler(0.0f, 90.0f, 0.0f));
            hero->status = playerController::Player_Status::PS_UseLever;
            if (ry::Animation* anim = hero->GetComponent<ry::Animation>())
                if (anim->HasClip("useLever"))
                    anim->CrossFade("useLever", kUseLeverFade);
        }
        if (ry::AudioSource* sound = leverClip.Get())
            sound->PlayDelayed(kLeverSoundDelay);
    }
    // This has to follow the key block, since the animation started there is what keeps
    // PS_UseLever from being reset. Without an animation the hero goes back to idle in the same
    // frame.
    if (hero && !(machine && machine->IsPlaying()))
        hero->status = playerController::Player_Status::PS_Idle;
}

TriggerMachine::MachineInfo TriggerLift::Info() const {
    return {'7', "播放电梯上升动画", "acamlift", HeroTurn::Unchanged};
}

TriggerMachine::MachineInfo TriggerTocna::Info() const {
    return {'9', "播放移动门动画", "acamtocna", HeroTurn::Identity};
}

TriggerMachine::MachineInfo TriggerVrata::Info() const {
    return {'8', "播放阀门动画", "acamvrata1", HeroTurn::Quarter};
}

}  // namespace game
