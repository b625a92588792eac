// LIFESAddCounter: the lives countdown of the menu. Every frame it catches up with the time spent
// away (from InitScript::DateOfExit on the wall clock) when the countdown is not running, counts
// the frame time while it is, gives a life back every TotalTimeForRestLife seconds and shows the
// time to the next life as "mm:ss", or "FULL".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class LIFESAddCounter : public ry::Component {
public:
    ry::Ref<ry::Text> text;               // shows "mm:ss" or "FULL"
    float TotalTimeForRestLife = 300.0f;  // seconds per life
    bool startTimer = false;              // the countdown is running

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("TotalTimeForRestLife", TotalTimeForRestLife);
        f("startTimer", startTimer);
    }

    // Catches up with the time since InitScript::DateOfExit: all missing lives back (false) when
    // it covers them, else counts it down (true: the countdown runs on).
    bool CheckPassedTime();
    // Counts `tick` seconds off the time to the next life; a life back when it runs out.
    void TimeCount(float tick);

    void OnEnable() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDisable() override;
    const char* TypeName() const override { return "LIFESAddCounter"; }

private:
    void Show();

    int m_ShownMinutes = -1;  // what the text shows now (-1: nothing yet, -2: "FULL")
    int m_ShownSeconds = -1;
};

}  // namespace game
