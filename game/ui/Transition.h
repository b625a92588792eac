// Transition: the smooth scene change. Transition::LoadLevel fades the screen to a solid colour,
// loads the named scene while the screen is covered and fades back; the work runs as a timed
// routine on a "Transition" object under the "TransitionCanvas" overlay, both of which survive the
// load and go once the fade is over. The canvas sorts above every other canvas, so the colour
// covers the HUD and the panels too.
//
// One fade, frame by frame (each wait lasts until the end of the current frame):
//   alpha 0; while elapsed < duration/2: elapsed += frame time, alpha = elapsed / half, wait;
//   alpha 1, wait; load the scene; while elapsed < half: alpha = 1 - elapsed / half, wait;
//   alpha 0, wait; destroy the canvas.
// A fade lasts `duration` seconds plus four frame ends; duration 0 covers the screen, loads after
// one frame end and clears the overlay one frame end later. A second LoadLevel during a fade makes
// a new canvas; the first fade then destroys the newer canvas when it ends.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace ry {
class GameObject;
class Image;
}  // namespace ry

namespace game {

class Transition : public ry::Component {
public:
    // Sorting order of the fade's canvas: above the HUD and every panel.
    static constexpr int kSortingOrder = 30000;

    // Starts a fade to `color`, the load of `level` and the fade back; returns at once.
    static void LoadLevel(const std::string& level, float duration, const ry::Color& color);

    // The current "TransitionCanvas" (empty once its fade has ended).
    static ry::GameObject* Canvas() { return m_canvas.Get(); }
    // The overlay image of the newest fade still running, or null.
    static ry::Image* Overlay();
    // Is a fade running, and to which scene (the newest one).
    static bool IsFading() { return s_Running > 0; }
    static const std::string& FadingTo() { return s_Level; }

    void OnCreate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Transition"; }

    ry::Ref<ry::GameObject> m_overlay;  // the full-screen image of this fade

private:
    ry::Routine Fade(ry::Color color, float duration, std::string level);

    static inline ry::Ref<ry::GameObject> m_canvas;  // every fade lives under it
    static inline ry::Ref<Transition> s_Newest;      // the fade started last
    static inline int s_Running = 0;                 // fades not yet ended
    static inline std::string s_Level;               // scene of the newest fade
    bool m_Running = false;
};

}  // namespace game
