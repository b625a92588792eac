/*
 * Installs handlers that turn the libraries' own messages into engine log lines, prefixed "SDL: "
 * or "AUDIO: ALSA ". RouteLibraryLogs registers them once per process, and from then on the
 * libraries call them directly.
 */
#include "engine/core/LibraryLogs.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#ifdef RYVANE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/core/Log.h"

namespace ry {
namespace {

void SdlLogLine(void*, int /*category*/, SDL_LogPriority priority, const char* message) {
    const std::string line = std::string("SDL: ") + (message ? message : "");
    // SDL priorities rise with severity, so a critical message counts in Log::ErrorCount, while
    // SDL's ordinary errors and warnings stay at debug level.
    if (priority >= SDL_LOG_PRIORITY_CRITICAL)
        Log::Error(line);
    else
        Log::Debug(line);
}

#ifdef RYVANE_HAVE_ALSA
// ALSA prints its configuration errors (no card '0', ...) to stderr unless given a handler.
void AlsaLogLine(const char* file, int line, const char* /*function*/, int /*err*/, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Debug(std::string("AUDIO: ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + ": " + text);
}
#endif

}  // namespace

void RouteLibraryLogs() {
    static bool routed = false;
    if (routed)
        return;
    routed = true;
    SDL_LogSetOutputFunction(&SdlLogLine, nullptr);
#ifdef RYVANE_HAVE_ALSA
    snd_lib_error_set_handler(&AlsaLogLine);
#endif
}

}  // namespace ry
