/*
 * Runs the countdown that gives lives back and shows it as text. After being switched on or
 * resumed, OnUpdate first has CheckPassedTime account for the time away, then feeds each frame's
 * time to TimeCount; startTimer tells these two phases apart. The lives, countdown and exit time
 * are InitScript's class-wide values, so they must be loaded before the first update.
 */
#include "game/progress/LIFESAddCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/progress/InitScript.h"

namespace game {
namespace {

std::string NowText() {
    return ry::Clock::ToText(ry::Services::WallClock().Now());
}

}  // namespace

void LIFESAddCounter::OnEnable() {
    // Switched on: the next frame catches up from DateOfExit again.
    startTimer = false;
}

void LIFESAddCounter::OnDisable() {
    InitScript::DateOfExit = NowText();
}

void LIFESAddCounter::OnPause(bool paused) {
    if (paused)
        InitScript::DateOfExit = NowText();
    else
        startTimer = false;
}

void LIFESAddCounter::OnUpdate() {
    if (!startTimer) {
        InitScript::DateOfRestLife = ry::Services::WallClock().Now();
        // The lives are compared first, so at the cap no catch-up is made. CheckPassedTime returns
        // false when it has refilled all lives, which leaves the countdown stopped.
        if (InitScript::Lifes < InitScript::CapOfLife && CheckPassedTime())
            startTimer = true;
    }
    if (startTimer)
        TimeCount(ry::Time::DeltaTime());
    if (GetGameObject().ActiveInHierarchy())
        Show();
}

void LIFESAddCounter::Show() {
    ry::Text* label = text.Get();
    if (InitScript::Lifes < InitScript::CapOfLife) {
        // Both parts round down: 125.7 seconds give 2 minutes and 5 seconds, shown as "02:05".
        const int minutes = static_cast<int>(std::floor(InitScript::RestLifeTimer / 60.0f));
        const int seconds =
            static_cast<int>(std::floor(InitScript::RestLifeTimer - static_cast<float>(minutes) * 60.0f));
        if (label)
            label->GetGameObject().SetActive(true);
        // The text changes once a second; only then is it written.
        if (minutes != m_ShownMinutes || seconds != m_ShownSeconds) {
            m_ShownMinutes = minutes;
            m_ShownSeconds = seconds;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
            if (label)
                label->SetText(buffer);
            InitScript::timeForReps = buffer;
        }
    } else if (m_ShownMinutes != -2) {
        // No running countdown yields -2, so "FULL" is written once and the next countdown is sure
        // to differ and write its text.
        m_ShownMinutes = -2;
        m_ShownSeconds = -2;
        if (label)
            label->SetText("FULL");
    }
}

bool LIFESAddCounter::CheckPassedTime() {
    ry::Log::Info(InitScript::DateOfExit);
    const ry::DateTime now = ry::Services::WallClock().Now();
    // With no exit time, or only the text of a default date, the absence starts now and earns
    // nothing.
    if (InitScript::DateOfExit.empty() || InitScript::DateOfExit == ry::Clock::ToText(ry::DateTime{}))
        InitScript::DateOfExit = ry::Clock::ToText(now);
    ry::DateTime exit = now;
    if (!ry::Clock::Parse(InitScript::DateOfExit, exit)) {
        // A damaged or foreign text: the time away is unknown, so none is counted.
        ry::Log::Error("LIFESAddCounter: the saved exit time \"" + InitScript::DateOfExit +
                       "\" is not a date; counting from now");
        InitScript::DateOfExit = ry::Clock::ToText(now);
        exit = now;
    }
    // A clock set back makes no time pass (the countdown never grows past a life's time).
    const double elapsed = std::max(0.0, ry::Clock::SecondsBetween(exit, now));
    // With 3 of 5 lives left, an absence longer than two whole periods refills everything. The
    // countdown is set to 0 so that the next TimeCount begins a full period.
    if (elapsed > static_cast<double>(TotalTimeForRestLife) * (InitScript::CapOfLife - InitScript::Lifes)) {
        InitScript::RestoreLifes();
        InitScript::RestLifeTimer = 0.0f;
        return false;
    }
    TimeCount(static_cast<float>(elapsed));
    return true;
}

void LIFESAddCounter::TimeCount(float tick) {
    // Zero or less means that no period is running, so a full one starts before the tick is taken
    // off.
    if (InitScript::RestLifeTimer <= 0.0f)
        InitScript::RestLifeTimer = TotalTimeForRestLife;
    InitScript::RestLifeTimer -= tick;
    // The life comes when one second or less remains: 1.01 less a tick of 0.02 leaves 0.99, which
    // adds a life and restarts the period, so the label does not reach "00:00". At the cap the
    // timer still runs but gives nothing.
    if (InitScript::RestLifeTimer <= 1.0f && InitScript::Lifes < InitScript::CapOfLife) {
        InitScript::AddLife(1);
        InitScript::RestLifeTimer = TotalTimeForRestLife;
    }
}

}  // namespace game
