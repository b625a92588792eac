// SteadyPlay: the bot fights through a list of scenes in turn, as a long session would, for the
// benchmark and the test that hold steady play to allocating nothing.
//
// Each visit loads its scene afresh (between two frames, as the program's start-up does), hands
// the hero to the bot and plays fixed 1/60 s frames until the bot has finished (the scene cleared,
// the level won or the hero dead) or the visit's frame budget is spent; then the next scene of the
// list is loaded. WarmUp() makes the first visit of every scene with counting off: the first load
// of each scene and the first use of every pool and scratch list belong to the warm-up. After it,
// Frame() plays one frame with the allocation counter on and says what it made; a frame in which
// the game loaded a scene of its own accord (a won level fading to the menu) is reported as such,
// since loading a scene builds objects by design.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/support/AllocationCounter.h"

namespace game {
class BotPilot;
}

namespace ry::test {

struct SteadyPlayOptions {
    std::vector<std::string> scenes;  // visited in turn, from the first
    int framesPerVisit = 3600;        // a visit ends after this many frames if the bot has not finished
    float frameTime = 1.0f / 60.0f;
    uint32_t seed = 1;
};

struct SteadyPlayFrame {
    AllocationTally made;                // allocations of this frame
    uint64_t libraryMade = 0;            // blocks the collision library took from the system heap
    bool sceneLoaded = false;            // the game loaded a scene during the frame
    int visit = 0;                       // which visit the frame belongs to (0 = the first after warm-up)
    int frameInVisit = 0;                // 0 for the first frame of the reloaded scene
    const std::string* scene = nullptr;  // the scene the frame began in
};

class SteadyPlay {
public:
    explicit SteadyPlay(SteadyPlayOptions options);
    ~SteadyPlay();
    SteadyPlay(const SteadyPlay&) = delete;
    SteadyPlay& operator=(const SteadyPlay&) = delete;

    // Loads the first scene and visits every scene once, counting nothing. False with a reason
    // when a scene cannot be loaded.
    bool WarmUp(std::string& error);
    // One counted frame (the next visit's scene is loaded first, uncounted, when the last is over).
    SteadyPlayFrame Frame();

    Runtime& GetRuntime() { return m_Runtime; }
    int FrameInVisit() const { return m_VisitFrames; }    // during Frame(): the frame being played
    int Visits() const { return m_Visits; }               // visits begun after the warm-up
    const std::string& Error() const { return m_Error; }  // why a load failed, empty if none did

private:
    bool StartVisit(std::string& error);
    bool VisitOver() const;

    SteadyPlayOptions m_Options;
    Runtime m_Runtime;
    game::BotPilot* m_Pilot = nullptr;
    size_t m_Next = 0;      // the scene of the next visit
    size_t m_Current = 0;   // the scene of this visit
    int m_VisitFrames = 0;  // frames played in this visit
    int m_Visits = 0;
    bool m_Broken = false;  // a load failed: frames are no longer played
    std::string m_Error;
};

}  // namespace ry::test
