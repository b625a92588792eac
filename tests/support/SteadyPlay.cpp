/*
 * Drives one runtime through a list of scenes and measures the allocations of each frame. WarmUp()
 * must succeed before the first Frame(), since it loads the scenes once and installs the bot.
 * Frame() then starts a new visit when the last is over and counts around a single step. A failed
 * load is remembered, and from then on Frame() returns empty results.
 */
#include "tests/support/SteadyPlay.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/bot/BotPilot.h"

namespace ry::test {

SteadyPlay::SteadyPlay(SteadyPlayOptions options) : m_Options(std::move(options)) {
    Prefs::Close();  // the store stays in memory: nothing of a real profile is read or written
    Prefs::DeleteAll();
    Random::Seed(m_Options.seed);
}

SteadyPlay::~SteadyPlay() = default;

bool SteadyPlay::StartVisit(std::string& error) {
    if (m_Options.scenes.empty()) {
        error = "no scene to play";
        return false;
    }
    m_Current = m_Next;
    // Wraps around: three scenes run 0, 1, 2, 0. After the warm-up's full round the index is back
    // at 0, so counted play begins with the first scene.
    m_Next = (m_Next + 1) % m_Options.scenes.size();
    if (!m_Runtime.LoadSceneNow(m_Options.scenes[m_Current], error))
        return false;
    // The bot is installed once, after the first load, and rearmed for each visit.
    if (!m_Pilot)
        m_Pilot = &game::BotPilot::Install(m_Runtime);
    m_Pilot->Rearm();
    m_VisitFrames = 0;
    return true;
}

bool SteadyPlay::VisitOver() const {
    return m_Pilot->IsFinished() || m_VisitFrames >= m_Options.framesPerVisit || m_Runtime.QuitRequested();
}

bool SteadyPlay::WarmUp(std::string& error) {
    for (size_t i = 0; i < m_Options.scenes.size(); ++i) {
        if (!StartVisit(error)) {
            m_Broken = true;
            m_Error = error;
            return false;
        }
        while (!VisitOver()) {
            m_Runtime.Step(m_Options.frameTime);
            ++m_VisitFrames;
        }
    }
    m_Visits = 0;
    m_VisitFrames = m_Options.framesPerVisit;  // the first counted frame begins a fresh visit
    return true;
}

SteadyPlayFrame SteadyPlay::Frame() {
    SteadyPlayFrame frame;
    if (m_Broken)
        return frame;
    if (VisitOver()) {
        std::string error;
        if (!StartVisit(error)) {
            m_Broken = true;
            m_Error = error;
            return frame;
        }
        ++m_Visits;
    }
    // m_Visits was already raised when this visit began, so the first one after the warm-up is
    // number 0.
    frame.visit = m_Visits - 1;
    frame.scene = &m_Options.scenes[m_Current];
    frame.frameInVisit = m_VisitFrames;
    // Kept to compare addresses after the step: a different active scene means the game loaded one
    // itself.
    const Scene* before = &m_Runtime.ActiveScene();
    const AllocationTally start = AllocationCounter::Total();
    const uint64_t libraryStart = PhysicsWorld::LibraryAllocations();
    AllocationCounter::Start();
    m_Runtime.Step(m_Options.frameTime);
    AllocationCounter::Stop();
    frame.libraryMade = PhysicsWorld::LibraryAllocations() - libraryStart;
    ++m_VisitFrames;
    const AllocationTally end = AllocationCounter::Total();
    frame.made = {end.count - start.count, end.bytes - start.bytes};
    frame.sceneLoaded = &m_Runtime.ActiveScene() != before;
    return frame;
}

}  // namespace ry::test
