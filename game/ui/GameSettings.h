// GameSettings: the player's settings, kept in the preferences store and applied to the sound mix
// and the window: music and effects volumes (0 .. 1, steps of a tenth on the settings panel),
// fullscreen and vsync. The program applies the saved ones at start-up; every change is saved and
// applied at once.
#pragma once

namespace game {

class GameSettings {
public:
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    static constexpr const char* kFullscreenKey = "Fullscreen";
    static constexpr const char* kVsyncKey = "Vsync";
    static constexpr float kDefaultMusicVolume = 0.8f;
    static constexpr float kDefaultEffectsVolume = 1.0f;

    static float MusicVolume();
    static float EffectsVolume();
    static bool Fullscreen();
    static bool Vsync();

    static void SetMusicVolume(float volume);  // clamped to 0 .. 1
    static void SetEffectsVolume(float volume);
    static void SetFullscreen(bool on);
    static void SetVsync(bool on);

    // The saved settings to the sound mix and (when there is one) the window.
    static void ApplySaved();

private:
    static float ReadVolume(const char* key, float fallback);
};

}  // namespace game
