/*
 * Runs each play or stop request as a routine of its own that looks up the first entry of the
 * asked type. Callers get control back at once, and the fade times only set waits: the volume is
 * written once, just before the start.
 */
#include "game/audio/UISoundManager.h"

namespace game {

const UISoundManager::Music* UISoundManager::Find(MusicType type) const {
    for (const Music& m : musics)
        if (m.type == type)
            return &m;
    return nullptr;
}

void UISoundManager::MusicOn(MusicType type) {
    StartRoutine(PlayMusic(type));
}

void UISoundManager::MusicOff(MusicType type) {
    StartRoutine(StopMusic(type));
}

void UISoundManager::Play(MusicType type) {
    if (UISoundManager* manager = Instance())
        manager->MusicOn(type);
}

ry::Routine UISoundManager::PlayMusic(MusicType type) {
    const Music* found = Find(type);
    if (!found) {
        co_await ry::WaitNextFrame();
        co_return;
    }
    // The entry is copied: the list is designer data and may be edited while the routine waits.
    const Music entry = *found;
    co_await ry::WaitUnscaledSeconds(entry.soundFadeInTime);
    // Resolved only after the wait, as the source may have gone meanwhile.
    ry::AudioSource* source = entry.sound.Get();
    if (!source)
        co_return;
    source->volume = entry.soundVolume;
    source->loop = entry.isLoop;
    source->Play();
    const float length = source->clip ? source->clip->Length() : 0.0f;
    // A 1.5 s clip with 0.2 s fade-out ends the routine 1.7 s after the start; a looping source
    // plays on.
    co_await ry::WaitUnscaledSeconds(length + entry.soundFadeOutTime);
    co_await ry::WaitNextFrame();
}

ry::Routine UISoundManager::StopMusic(MusicType type) {
    if (const Music* entry = Find(type))
        if (ry::AudioSource* source = entry->sound.Get())
            source->Stop();
    co_await ry::WaitNextFrame();
}

}  // namespace game
