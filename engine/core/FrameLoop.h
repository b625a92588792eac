// FrameLoop: who calls the program's frames. On the desktop a plain loop runs them one after the
// other; in the browser the page must get control back between frames, so each frame runs from the
// browser's animation-frame callback (emscripten_set_main_loop_arg, at the display's refresh) and
// Run returns at once, leaving the loop to the page. Everything a frame does is the same code on
// both: only this file knows the difference.
//
//   ry::FrameLoop::Run(&StepOnce, &Finish, &session);  // StepOnce returns false when the run ends
#pragma once

namespace ry {

class FrameLoop {
public:
    using StepFunction = bool (*)(void* context);    // one frame; false when the run is over
    using FinishFunction = void (*)(void* context);  // once, after the last frame

    // Runs `step` until it returns false, then `finish`. Returns true when that already happened
    // (the desktop); false when the browser runs the frames from now on.
    static bool Run(StepFunction step, FinishFunction finish, void* context);
    // True when frames come from the browser.
    static bool DrivenByBrowser();
};

}  // namespace ry
