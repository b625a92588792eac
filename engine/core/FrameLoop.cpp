#include "engine/core/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ry {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    FrameLoop::StepFunction step = nullptr;
    FrameLoop::FinishFunction finish = nullptr;
    void* context = nullptr;
    bool shownFirstFrame = false;
};
BrowserLoop g_loop;

void BrowserFrame(void* arg) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
    if (loop.step(loop.context)) {
        if (!loop.shownFirstFrame) {
            loop.shownFirstFrame = true;
            // The page measures its start time to here and takes its loading screen away.
            EM_ASM({
                if (Module.ryvaneFirstFrame)
                    Module.ryvaneFirstFrame();
            });
        }
        return;
    }
    emscripten_cancel_main_loop();
    loop.finish(loop.context);
}

}  // namespace

bool FrameLoop::Run(StepFunction step, FinishFunction finish, void* context) {
    g_loop = {step, finish, context, false};
    // 0 frames a second: one frame per requestAnimationFrame. No simulated infinite loop: the
    // caller returns normally, so nothing may live on its stack; the context is the caller's heap.
    emscripten_set_main_loop_arg(&BrowserFrame, &g_loop, 0, 0);
    return false;
}

bool FrameLoop::DrivenByBrowser() {
    return true;
}
#else
bool FrameLoop::Run(StepFunction step, FinishFunction finish, void* context) {
    while (step(context)) {
    }
    finish(context);
    return true;
}

bool FrameLoop::DrivenByBrowser() {
    return false;
}
#endif

}  // namespace ry
