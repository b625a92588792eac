// TriggerObject: an object the hero uses by walking into its sphere trigger volume (a lever, a
// lift). The hero steps onto its entry point and plays the use clip while the object plays its
// own clip (ObjectAnim), whose length also bounds how long the hero's lever use lasts.
//
// What is here: the designer data and the entry point the hero's lever use reads. The reaction to
// the hero's touch, the camera clip, the sounds and carrying the hero on `root` come with the level
// flow.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class AnimationClip;
class AudioSource;
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class TriggerObject : public ry::Component {
public:
    // A particle emitter of the use (carried as data; nothing plays it).
    struct InteractionParticle {
        float Delay = 0.0f;
        float Life = 0.0f;

        template <class F>
        void Fields(F& f) {
            f("Delay", Delay);
            f("Life", Life);
        }
    };

    // A sound of the use: Music plays Delay seconds after the touch and stops Life seconds later.
    struct InteractionSound {
        ry::Ref<ry::AudioSource> Music;
        float Delay = 0.0f;
        float Life = 0.0f;

        template <class F>
        void Fields(F& f) {
            f("Music", Music);
            f("Delay", Delay);
            f("Life", Life);
        }
    };

    std::vector<InteractionParticle> Emitters;
    std::vector<InteractionSound> Sounds;
    ry::Ref<ry::GameObject> InteractionObject;           // its animation player plays ObjectAnim; may be absent
    const ry::AnimationClip* CameraAnimation = nullptr;  // played through the game camera; may be absent
    const ry::AnimationClip* ObjectAnim = nullptr;       // the object's own clip
    ry::Ref<ry::Transform> entryTransform;               // where the hero stands to use it; may be absent
    ry::Ref<ry::Transform> root;                         // what the hero rides on while ObjectAnim plays
    bool DisableAfterUse = true;
    bool ChangePlayerPos = false;  // carry the hero on `root`

    template <class F>
    void Fields(F& f) {
        f("Emitters", Emitters);
        f("Sounds", Sounds);
        f("InteractionObject", InteractionObject);
        f("CameraAnimation", CameraAnimation);
        f("ObjectAnim", ObjectAnim);
        f("entryTransform", entryTransform);
        f("root", root);
        f("DisableAfterUse", DisableAfterUse);
        f("ChangePlayerPos", ChangePlayerPos);
    }

    // Where the hero stands to use the object, or null when none is set.
    ry::Transform* GetEntryTransform() const { return entryTransform.Get(); }
    // Length of ObjectAnim in seconds; 0 without one.
    float ObjectAnimLength() const;

    const char* TypeName() const override { return "TriggerObject"; }
};

}  // namespace game
