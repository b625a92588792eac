// BreakableObject: a prop that the hero's sword breaks (a crate, a jar). Break plays the break clip
// on the visible model, plays the prop's sounds on their own delays, and switches the prop off
// once the clip and the sounds are over. The hero's strike sets Breakable once it has broken the
// prop, so a prop breaks, and pays, only once.
// Restart puts a broken prop back (model posed at the start of its break clip); Enable and Disable
// switch the prop and its model on and off.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/combat/StrikeableProp.h"

namespace ry {
class Animation;
class AnimationClip;
class AudioSource;
class GameObject;
class Transform;
}  // namespace ry

namespace game {

class BreakableObject : public StrikeableProp {
public:
    // A particle emitter of the break (carried as data; nothing plays it).
    struct InteractionParticle {
        float Delay = 0.0f;
        float Life = 0.0f;
        bool LinkOnRoot = false;

        template <class F>
        void Fields(F& f) {
            f("Delay", Delay);
            f("Life", Life);
            f("LinkOnRoot", LinkOnRoot);
        }
    };

    // A sound of the break: Audio plays Delay seconds after the break and stops Life seconds later.
    struct InteractionSound {
        ry::Ref<ry::AudioSource> Audio;
        float Delay = 0.0f;
        float Life = 0.0f;
        ry::Ref<ry::Transform> Parent;  // the sound's object moves under it at the break; may be absent

        template <class F>
        void Fields(F& f) {
            f("Audio", Audio);
            f("Delay", Delay);
            f("Life", Life);
            f("Parent", Parent);
        }
    };

    BreakableObject();
    ~BreakableObject() override;

    // ---- designer fields ----
    ry::Ref<ry::GameObject> BreakableModel;  // the visible object; its animation player plays AnimBreak
    const ry::AnimationClip* AnimBreak = nullptr;
    std::vector<InteractionParticle> Emitters;
    std::vector<InteractionSound> Sounds;

    template <class F>
    void Fields(F& f) {
        f("BreakableModel", BreakableModel);
        f("AnimBreak", AnimBreak);
        f("Emitters", Emitters);
        f("Sounds", Sounds);
    }

    // Breaks the prop: plays AnimBreak and the sounds, and switches the prop and its model off 0.1 s
    // after the longer of the clip and the last sound.
    void Break() override;
    void OnStart() override {}
    // Switches the prop and its model off (the end of a break).
    virtual void OnDone();
    // Stops the model's player, poses the model at the start of AnimBreak and makes the prop active.
    virtual void Restart();
    void Enable();
    void Disable();

    bool IsActive() const { return Active; }
    ry::Vector3 Position() const override;

    void OnCreate() override;
    const char* TypeName() const override { return "BreakableObject"; }

protected:
    bool Active = true;
    ry::Transform* Root = nullptr;  // the prop's own transform

private:
    // The model's animation player, set to play once (found when first needed: a model linked after
    // creation counts too).
    ry::Animation* ModelAnimation();
    ry::Routine PlaySoundRoutine(ry::Ref<ry::AudioSource> audio, float delay);
    ry::Routine StopSoundRoutine(ry::Ref<ry::AudioSource> audio, float delay);

    ry::Ref<ry::Animation> m_Animation;  // the model's animation player
    ry::GameObject* m_SceneObject = nullptr;
    bool m_ReportedNoAnimation = false;
};

}  // namespace game
