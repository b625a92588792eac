// UISoundManager: the menu sounds and music of a scene. Designers list entries (`musics`), each a
// MusicType with the audio source that plays it and how; callers ask by type, and the first entry
// of that type plays after its delay. There is one per scene: UISoundManager::Instance().
//
//   { "type": "UISoundManager", "musics": [
//       { "type": "MT_MenuBtn", "sound": "@Sounds/Click", "soundFadeInTime": 0, "soundVolume": 0.8 },
//       { "type": "MT_MenuBackground", "sound": "@Sounds/Music", "isLoop": true, "soundFadeInTime": 0.5 } ] }
//
// Each request is its own routine, so several sounds (or one twice) can be asked for in quick
// succession. The waits run on unscaled time: the pause panel's buttons sound while the game is
// frozen.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/agent/MonoSingleton.h"
#include "game/agent/MusicType.h"

namespace game {

class UISoundManager : public MonoSingleton<UISoundManager> {
public:
    struct Music {
        MusicType type = MusicType::MT_MenuBackground;
        ry::Ref<ry::AudioSource> sound;
        float soundFadeOutTime = 0.2f;  // extra seconds the play routine lasts after the clip
        float soundFadeInTime = 0.2f;   // seconds from the request to the start
        float soundVolume = 1.0f;
        bool isLoop = false;

        template <class F>
        void Fields(F& f) {
            f("type", type);
            f("sound", sound);
            f("soundFadeOutTime", soundFadeOutTime);
            f("soundFadeInTime", soundFadeInTime);
            f("soundVolume", soundVolume);
            f("isLoop", isLoop);
        }
    };

    std::vector<Music> musics;

    template <class F>
    void Fields(F& f) {
        f("musics", musics);
    }

    // Plays the first entry of `type` after its delay; returns at once. A type without an entry
    // plays nothing and logs nothing.
    void MusicOn(MusicType type);
    // Stops the first entry of `type`; a delayed start asked for earlier still happens.
    void MusicOff(MusicType type);

    // MusicOn on the scene's manager, if there is one (a scene without menu sounds stays quiet).
    static void Play(MusicType type);

    const Music* Find(MusicType type) const;
    const char* TypeName() const override { return "UISoundManager"; }

private:
    ry::Routine PlayMusic(MusicType type);
    ry::Routine StopMusic(MusicType type);
};

}  // namespace game
