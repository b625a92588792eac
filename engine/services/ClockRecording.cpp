/*
 * Carries a clock's start and jumps into an input recording, and builds the clock that plays them
 * back. Record writes the start as metadata and installs a JumpListener; ReplayClock reads the
 * same metadata and turns each clock entry into a scheduled jump.
 */
#include "engine/services/ClockRecording.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"

namespace ry {

void ClockRecording::Record(Clock& clock, InputSystem& input) {
    // This read comes before the listener is set, so a jump it causes becomes part of the recorded
    // start and does not reach the new listener.
    if (InputRecorder* recorder = input.Recorder())
        recorder->SetMeta("clock", std::to_string(clock.Now().microseconds));
    // Looked up at each jump: the recorder may be finished (and gone) before the clock.
    clock.JumpListener = [](int64_t frame, DateTime reading) {
        if (InputSystem* active = InputSystem::Active())
            if (InputRecorder* recorder = active->Recorder())
                recorder->RecordClockJump(frame, reading.microseconds);
    };
}

std::unique_ptr<FixedClock> ClockRecording::ReplayClock(const InputScript& recording) {
    DateTime origin = FixedClock::kDefaultOrigin;
    const std::string recorded = recording.MetaValue("clock");
    if (!recorded.empty()) {
        int64_t value = 0;
        const char* end = recorded.data() + recorded.size();
        auto [p, ec] = std::from_chars(recorded.data(), end, value);
        // The whole text must be a number: "12ab" stops at the 'a', leaves p short of end and
        // falls back to the default origin.
        if (ec == std::errc() && p == end)
            origin = DateTime{value};
        else
            Log::Error("INPUT: the recording's clock '" + recorded +
                       "' is not a number; the replay's clock starts at " + Clock::ToText(origin));
    }
    auto clock = std::make_unique<FixedClock>(origin);
    for (const InputScript::Entry& e : recording.Entries())
        if (e.kind == InputScript::Kind::Clock)
            clock->ScheduleJump(e.frame, DateTime{e.time});
    return clock;
}

}  // namespace ry
