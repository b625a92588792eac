#include "engine/prefs/PrefsStorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ry {

void SyncCommittedPrefs() {
#ifdef __EMSCRIPTEN__
    // The page (web/pre.js) coalesces: a sync asked for while one runs starts when it ends.
    EM_ASM({
        if (Module.ryvaneSyncSaves)
            Module.ryvaneSyncSaves();
    });
#endif
}

}  // namespace ry
