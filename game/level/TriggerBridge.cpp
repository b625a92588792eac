/*
 * Starts the bridge's camera clip, object clip and sounds together, either from a key press polled
 * in OnUpdate or from a scene event that invokes OnInteractionStart by name. Each sound gets two
 * independent routines, one to play it and one to stop it, so nothing here waits for the sequence
 * to finish.
 */
#include "game/level/TriggerBridge.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/camera/CameraBehaviour.h"

namespace game {

namespace {

constexpr int kStartKey = '7';

}  // namespace

TriggerBridge::TriggerBridge() {
    Invocable("OnInteractionStart", &TriggerBridge::OnInteractionStart);
}

void TriggerBridge::OnUpdate() {
    if (ry::Input::GetKeyDown(kStartKey))
        OnInteractionStart();
}

void TriggerBridge::OnInteractionStart() {
    if (CameraAnimation)
        if (CameraBehaviour* camera = CameraBehaviour::Instance())
            camera->PlayCameraAnim(CameraAnimation->Name(), true, false);
    if (ObjectAnim)
        if (ry::GameObject* object = InteractionObject.Get())
            if (ry::Animation* player = object->GetComponent<ry::Animation>()) {
                // Play looks the clip up by name, so it has to be added first; later uses find it
                // already there.
                if (!player->HasClip(ObjectAnim->Name()))
                    player->AddClip(ObjectAnim);
                player->Play(ObjectAnim->Name());
            }
    for (const TriggerObject::InteractionSound& sound : Sounds) {
        StartRoutine(PlaySoundRoutine(sound.Music, sound.Delay));
        // Both waits count from the start: Delay 0.5 and Life 2 stop the sound at 2.5 seconds.
        StartRoutine(StopSoundRoutine(sound.Music, sound.Delay + sound.Life));
    }
}

ry::Routine TriggerBridge::PlaySoundRoutine(ry::Ref<ry::AudioSource> music, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    // Resolved only after the wait, so a reference that is empty by then is skipped.
    if (ry::AudioSource* source = music.Get())
        source->Play();
}

ry::Routine TriggerBridge::StopSoundRoutine(ry::Ref<ry::AudioSource> music, float delay) {
    if (delay > 0.0f)
        co_await ry::WaitSeconds(delay);
    if (ry::AudioSource* source = music.Get())
        source->Stop();
}

}  // namespace game
