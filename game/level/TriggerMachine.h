// TriggerMachine: the shared part of the scripted machines started by a keyboard key (TriggerLift,
// TriggerTocna, TriggerVrata). On the key press the machine logs its text, the game camera plays the
// machine's camera clip, the machine's animation plays, the older playerController is moved to the
// machine (and turned, for some), put into PS_UseLever and cross-faded to "useLever", and the lever
// sound plays one second later. Every frame the machine's animation is not playing, that controller
// is set back to PS_Idle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class Animation;
class AudioSource;
}  // namespace ry

namespace game {

class TriggerMachine : public ry::Component {
public:
    ry::Ref<ry::AudioSource> leverClip;

    void OnUpdate() override;

protected:
    enum class HeroTurn { Unchanged, Identity, Quarter };
    struct MachineInfo {
        int key;
        const char* logText;
        const char* cameraClip;
        HeroTurn turn;
    };
    virtual MachineInfo Info() const = 0;
    virtual ry::Animation* MachineAnimation() const = 0;
};

}  // namespace game
