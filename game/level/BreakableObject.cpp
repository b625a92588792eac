/*
 * Runs a break as a set of timers started by one call: Break plays the clip, starts two routines
 * for each entry in Sounds and schedules OnDone, which hides the prop and its model. Break and
 * Restart reach the model's player through ModelAnimation, which caches it. Restart resets the
 * pose and the Active flag, while Enable makes the objects visible. OnCreate has to run first,
 * because OnDone, Enable and Disable use m_SceneObject without a check.
 */
#include "game/level/BreakableObject.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float kSwitchOffAfter = 0.1f;  // seconds after the clip and the sounds are over

}  // namespace

BreakableObject::BreakableObject() {
    // Break schedules OnDone by this string, so the two spellings must stay equal.
    Invocable("OnDone", &BreakableObject::OnDone);
}

BreakableObject::~BreakableObject() = default;

void BreakableObject::OnCreate() {
    m_SceneObject = &GetGameObject();
    Root = &GetTransform();
    // The result is dropped: this is an early lookup, and if no model is linked yet, Break or
    // Restart looks again.
    ModelAnimation();
}

ry::Animation* BreakableObject::ModelAnimation() {
    if (ry::Animation* player = m_Animation.Get())
        return player;
    ry::GameObject* model = BreakableModel.Get();
    if (!model)
        return nullptr;
    ry::Animation* player = model->GetComponent<ry::Animation>();
    if (!player) {
        if (!m_ReportedNoAnimation)
            ry::Log::Error(GetGameObject().Name() + ": the BreakableModel '" + model->Name() +
                           "' of a BreakableObject has no Animation");
        // Limits the error to one per prop, since Break and Restart repeat the failed lookup.
        m_ReportedNoAnimation = true;
        return nullptr;
    }
    player->SetWrapMode(ry::WrapMode::Once);
    m_Animation = ry::Ref<ry::Animation>(player);
    return player;
}

ry::Vector3 BreakableObject::Position() const {
    // Root is null until OnCreate has run.
    return Root ? Root->Position() : GetTransform().Position();
}

void BreakableObject::Break() {
    Active = false;
    // Running maximum of the end times. A 1.2 s clip and a sound with Delay 0.5 and Life 1.0 give
    // max(1.2, 1.5) = 1.5, so OnDone comes at 1.6 s.
    float total = 0.0f;
    if (AnimBreak) {
        // The length counts even when the model has no player to show the clip.
        total = AnimBreak->Length();
        if (ry::Animation* player = ModelAnimation()) {
            // The designer names the clip on the prop; the model's player gets it if it lacks it.
            if (!player->HasClip(AnimBreak->Name()))
                player->AddClip(AnimBreak);
            player->Play(AnimBreak->Name());
        }
    }
    for (const InteractionSound& sound : Sounds) {
        StartRoutine(PlaySoundRoutine(sound.Audio, sound.Delay));
        // Both delays run from the break, so the stop time has to include the sound's own Delay.
        StartRoutine(StopSoundRoutine(sound.Audio, sound.Delay + sound.Life));
        if (ry::Transform* parent = sound.Parent.Get())
            if (ry::AudioSource* audio = sound.Audio.Get())
                audio->GetTransform().SetParent(parent);
        total = std::max(total, sound.Delay + sound.Life);
    }
    Invoke("OnDone", total + kSwitchOffAfter);
}

void BreakableObject::OnDone() {
    m_SceneObject->SetActive(false);
    if (ry::GameObject* model = BreakableModel.Get())
        model->SetActive(false);
}

void BreakableObject::Restart() {
    if (ry::Animation* player = ModelAnimation()) {
        player->Stop();
        if (AnimBreak) {
            if (!player->HasClip(AnimBreak->Name()))
                player->AddClip(AnimBreak);
            player->SampleAt(AnimBreak->Name(), 0.0f);
        }
    }
    Active = true;
}

void BreakableObject::Enable() {
    m_SceneObject->SetActive(true);
    if (ry::GameObject* model = BreakableModel.Get())
        model->SetActive(true);
}

void BreakableObject::Disable() {
    m_SceneObject->SetActive(false);
    if (ry::GameObject* model = BreakableModel.Get())
        model->SetActive(false);
}

ry::Routine BreakableObject::PlaySoundRoutine(ry::Ref<ry::AudioSource> audio, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    if (ry::AudioSource* source = audio.Get())
        source->Play();
}

ry::Routine BreakableObject::StopSoundRoutine(ry::Ref<ry::AudioSource> audio, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    // Looked up after the wait, so a source that has gone by then is skipped.
    if (ry::AudioSource* source = audio.Get())
        source->Stop();
}

}  // namespace game
