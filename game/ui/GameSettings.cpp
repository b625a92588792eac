#include "game/ui/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"

namespace game {
namespace {

float Clamp01(float v, float fallback) {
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

float GameSettings::ReadVolume(const char* key, float fallback) {
    return Clamp01(ry::Prefs::GetFloat(key, fallback), fallback);
}

float GameSettings::MusicVolume() {
    return ReadVolume(kMusicVolumeKey, kDefaultMusicVolume);
}

float GameSettings::EffectsVolume() {
    return ReadVolume(kEffectsVolumeKey, kDefaultEffectsVolume);
}

bool GameSettings::Fullscreen() {
    return ry::Prefs::GetInt(kFullscreenKey, 0) != 0;
}

bool GameSettings::Vsync() {
    return ry::Prefs::GetInt(kVsyncKey, 1) != 0;
}

void GameSettings::SetMusicVolume(float volume) {
    ry::Prefs::SetFloat(kMusicVolumeKey, Clamp01(volume, kDefaultMusicVolume));
    ApplyVolumes();
}

void GameSettings::SetEffectsVolume(float volume) {
    ry::Prefs::SetFloat(kEffectsVolumeKey, Clamp01(volume, kDefaultEffectsVolume));
    ApplyVolumes();
}

void GameSettings::SetFullscreen(bool on) {
    ry::Prefs::SetInt(kFullscreenKey, on ? 1 : 0);
    if (ry::Window* window = ry::Window::Current())
        window->SetFullscreen(on);
}

void GameSettings::SetVsync(bool on) {
    ry::Prefs::SetInt(kVsyncKey, on ? 1 : 0);
    if (ry::Window* window = ry::Window::Current())
        window->SetVsync(on);
}

void GameSettings::ApplySaved() {
    ApplyVolumes();
    if (ry::Window* window = ry::Window::Current()) {
        window->SetFullscreen(Fullscreen());
        window->SetVsync(Vsync());
    }
}

}  // namespace game
