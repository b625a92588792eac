// TriggerObject: an object the hero uses by walking into its sphere trigger volume (a lever, a
// lift). The hero steps onto its entry point and plays the use clip while the object plays its
// own clip (ObjectAnim), whose length also bounds how long the hero's lever use lasts.
//
// The hero (tag "Player") walking in fires it once: the camera plays CameraAnimation, the
// interaction object plays ObjectAnim, each sound plays on its delay and stops after its life, and
// with ChangePlayerPos the hero rides on `root` until ObjectAnim ends. The hero gets its input back
// when the use is over: when a sound stops, and at the latest when ObjectAnim (and every sound) has
// ended, so an object without sounds never leaves the hero frozen.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/agent/UsableObject.h"

namespace ry {
class AnimationClip;
class AudioSource;
class Collider;
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class TriggerObject : public UsableObject {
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

    TriggerObject();

    // Where the hero stands to use the object, or null when none is set.
    ry::Transform* GetEntryTransform() const override { return entryTransform.Get(); }
    // Length of ObjectAnim in seconds; 0 without one.
    float ObjectAnimLength() const override;
    // How long a use lasts for the object: ObjectAnim and every sound over.
    float UseLength() const;

    // Camera clip, object clip and sounds of a use.
    void OnInteractionStart();
    // Bound to scene events: with DisableAfterUse, the object switches itself off.
    void OnInteractionEnd();

    void OnEnable() override;   // joins Registry<TriggerObject> (the bot looks at the level through it)
    void OnDisable() override;  // leaves it
    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "TriggerObject"; }

private:
    ry::Routine PlaySoundRoutine(ry::Ref<ry::AudioSource> music, float delay);
    ry::Routine StopSoundRoutine(ry::Ref<ry::AudioSource> music, float delay);
    void CancelParent();
    // Gives the hero its input back `after` seconds on, once its own lever use is over too.
    ry::Routine GiveControlBack(float after);

    bool m_ControlPending = false;  // a use is running whose end gives the input back
};

}  // namespace game
