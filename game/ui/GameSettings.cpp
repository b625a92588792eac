/*
 * Keeps the player's settings in the saved progress and pushes them to the audio buses and the
 * window. Setters store first and apply second, because the volume step reads its values back from
 * the store. Without a runtime or a window the value is still stored, and ApplySaved can apply it
 * later.
 */
#include "game/ui/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"
#include "game/progress/SavedProgress.h"

namespace game {
namespace {

float Clamp01(float v, float fallback) {
    // NaN and infinities take the key's default, since clamping cannot be relied on to stop a NaN.
    // Finite values are clamped, then rounded: 0.25 becomes 2.5, then 3, then 0.3.
    if (!std::isfinite(v))
        return fallback;
    // Kept to tenths, so ten steps down from full reach silence exactly.
    return std::round(std::clamp(v, 0.0f, 1.0f) * 10.0f) / 10.0f;
}

void ApplyVolumes() {
    if (!ry::Runtime::HasCurrent())
        return;
    ry::AudioSystem& audio = ry::AudioSystem::Get();
    audio.SetBusVolume(ry::AudioBus::Music, GameSettings::MusicVolume());
    audio.SetBusVolume(ry::AudioBus::Effects, GameSettings::EffectsVolume());
}

}  // namespace

// Normalises on reading too, so an out-of-range stored volume never reaches the mixer; the stored
// value stays as it is.
static float ReadVolume(FloatKey key) {
    return Clamp01(SavedProgress::GetFloat(key), key.defaultValue);
}

float GameSettings::MusicVolume() {
    return ReadVolume(SavedProgress::MusicVolume);
}

float GameSettings::EffectsVolume() {
    return ReadVolume(SavedProgress::EffectsVolume);
}

bool GameSettings::Fullscreen() {
    return SavedProgress::GetInt(SavedProgress::Fullscreen) != 0;
}

bool GameSettings::Vsync() {
    return SavedProgress::GetInt(SavedProgress::Vsync) != 0;
}

void GameSettings::SetMusicVolume(float volume) {
    SavedProgress::SetFloat(SavedProgress::MusicVolume, Clamp01(volume, SavedProgress::MusicVolume.defaultValue));
    ApplyVolumes();
}

void GameSettings::SetEffectsVolume(float volume) {
    SavedProgress::SetFloat(SavedProgress::EffectsVolume, Clamp01(volume, SavedProgress::EffectsVolume.defaultValue));
    ApplyVolumes();
}

void GameSettings::SetFullscreen(bool on) {
    SavedProgress::SetInt(SavedProgress::Fullscreen, on ? 1 : 0);
    if (ry::Window* window = ry::Window::Current())
        window->SetFullscreen(on);
}

void GameSettings::SetVsync(bool on) {
    SavedProgress::SetInt(SavedProgress::Vsync, on ? 1 : 0);
    if (ry::Window* window = ry::Window::Current())
        window->SetVsync(on);
}

// Writes nothing to the store, so it can be repeated whenever the audio or window has to match the
// saved values again.
void GameSettings::ApplySaved() {
    ApplyVolumes();
    if (ry::Window* window = ry::Window::Current()) {
        window->SetFullscreen(Fullscreen());
        window->SetVsync(Vsync());
    }
}

}  // namespace game
