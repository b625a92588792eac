// GameSettings: the player's settings, kept in the saved progress (SavedProgress) and applied to the sound mix
// and the window: music and effects volumes (0 .. 1, steps of a tenth on the settings panel),
// fullscreen and vsync. The program applies the saved ones at start-up; every change is saved and
// applied at once.
#pragma once

namespace game {

class GameSettings {
public:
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
};

}  // namespace game
