/*
 * Plays the start sounds and logs at once, then leaves the loading to a routine started on the
 * calling component.
 */
#include "game/ui/GameStart.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/audio/UISoundManager.h"
#include "game/ui/GameDate.h"

namespace game {

void GameStart::Begin(ry::Component& owner, const std::string& logText, GameType type, std::string scene,
                      std::string instead) {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    UISoundManager::Play(MusicType::MT_SubmenuIn);
    ry::Log::Info(logText);
    owner.StartRoutine(AfterDelay(type, std::move(scene), std::move(instead)));
}

// The strings are taken by value because the routine resumes after Begin has returned; references
// to Begin's arguments would dangle by then.
ry::Routine GameStart::AfterDelay(GameType type, std::string scene, std::string instead) {
    co_await ry::WaitSeconds(kDelay);
    GameDate::LoadGamePropsOnXML(type);
    if (scene.empty())
        ry::Log::Info(instead);
    else
        ry::SceneManager::LoadScene(scene);
}

}  // namespace game
