// libFuzzer target over the content loader: the bytes are a scene or a prefab as a file would hold
// them; they are parsed and built with every engine and game component registered, the runtime
// steps two frames and everything is destroyed again. Any crash, hang, leak or sanitizer report
// is a fault of the loader or of a component it builds. Run it with scripts/fuzz-content.sh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/RegisterGameComponents.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
    game::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ry::Runtime rt;
        std::vector<ry::ContentError> errors;
        if (ry::ContentLoader::InstantiateText(text, "fuzz.json", errors))
            rt.StepFrames(2);
    }
    ry::Prefs::DeleteAll();  // what the built components wrote stays out of the next input
    ry::Log::ResetCounts();
    return 0;
}
