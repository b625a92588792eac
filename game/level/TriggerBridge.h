// TriggerBridge: a bridge started by key 7: its camera clip, the bridge's clip and its sounds, as
// a TriggerObject's use plays them (the sounds stop after their life and give nothing back).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level/TriggerObject.h"

namespace ry {
class AnimationClip;
class AudioSource;
class GameObject;
}  // namespace ry

namespace game {

class TriggerBridge : public ry::Component {
public:
    std::vector<TriggerObject::InteractionParticle> Emitters;  // carried as data
    std::vector<TriggerObject::InteractionSound> Sounds;
    ry::Ref<ry::GameObject> InteractionObject;
    const ry::AnimationClip* CameraAnimation = nullptr;
    const ry::AnimationClip* ObjectAnim = nullptr;
    bool DisableAfterUse = true;

    TriggerBridge();

    template <class F>
    void Fields(F& f) {
        f("Emitters", Emitters);
        f("Sounds", Sounds);
        f("InteractionObject", InteractionObject);
        f("CameraAnimation", CameraAnimation);
        f("ObjectAnim", ObjectAnim);
        f("DisableAfterUse", DisableAfterUse);
    }

    void OnInteractionStart();
    void OnUpdate() override;
    const char* TypeName() const override { return "TriggerBridge"; }

private:
    ry::Routine PlaySoundRoutine(ry::Ref<ry::AudioSource> music, float delay);
    ry::Routine StopSoundRoutine(ry::Ref<ry::AudioSource> music, float delay);
};

}  // namespace game
