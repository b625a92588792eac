// Tutorials: a step-by-step tutorial screen. One object per step; the first shows at the start and
// Next shows the step asked for (buttons bind "Next1" ... "Next9", or "NextStep" for the one after
// the current). Finish fades into `loadscene`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class Tutorials : public ry::Component {
public:
    static constexpr int kNamedSteps = 10;  // "Next0" .. "Next9"

    std::vector<ry::Ref<ry::GameObject>> step;
    std::string loadscene = "Level Name";
    float duration = 1.0f;
    ry::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    template <class F>
    void Fields(F& f) {
        f("step", step);
        f("loadscene", loadscene);
        f("duration", duration);
        f("color", color);
    }

    // Switches every step off and step `stepp` on; a step that does not exist is reported.
    void Next(int stepp);
    void NextStep();
    void Finish();

    int CurrentStep() const { return m_Current; }

    void OnCreate() override;
    void OnStart() override;
    const char* TypeName() const override { return "Tutorials"; }

private:
    template <int N>
    void NextTo() {
        Next(N);
    }

    int m_Current = 0;
};

}  // namespace game
