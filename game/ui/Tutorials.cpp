/*
 * Keeps one step object on and the rest off, with m_Current as the index of the shown one. The
 * numbered names and NextStep all end in Next, which does the check, the sound and the switch.
 */
#include "game/ui/Tutorials.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/audio/UISoundManager.h"
#include "game/ui/Transition.h"

namespace game {

void Tutorials::OnCreate() {
    Invocable("NextStep", &Tutorials::NextStep);
    Invocable("Finish", &Tutorials::Finish);
    // The pack N runs from 0 to kNamedSteps - 1, so with 10 the fold registers "Next0" for
    // NextTo<0> up to "Next9" for NextTo<9>.
    [this]<int... N>(std::integer_sequence<int, N...>) {
        (Invocable("Next" + std::to_string(N), &Tutorials::NextTo<N>), ...);
    }
    (std::make_integer_sequence<int, kNamedSteps>{});
}

void Tutorials::OnStart() {
    for (const auto& s : step)
        if (ry::GameObject* o = s.Get())
            o->SetActive(false);
    if (!step.empty())
        if (ry::GameObject* first = step[0].Get())
            first->SetActive(true);
    m_Current = 0;
}

void Tutorials::Next(int stepp) {
    // A bad index leaves the shown step alone: with 3 steps, NextStep from step 2 asks for 3 and
    // stops here.
    if (stepp < 0 || stepp >= static_cast<int>(step.size())) {
        ry::Log::Error("UI: the tutorial '" + GetGameObject().Name() + "' has no step " + std::to_string(stepp));
        return;
    }
    UISoundManager::Play(MusicType::MT_MenuBtn);
    for (const auto& s : step)
        if (ry::GameObject* o = s.Get())
            o->SetActive(false);
    if (ry::GameObject* o = step[static_cast<size_t>(stepp)].Get())
        o->SetActive(true);
    m_Current = stepp;
}

void Tutorials::NextStep() {
    Next(m_Current + 1);
}

void Tutorials::Finish() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    Transition::LoadLevel(loadscene, duration, color);
}

}  // namespace game
