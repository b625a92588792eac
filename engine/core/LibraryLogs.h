// LibraryLogs: what the libraries underneath say on their own (SDL's log, ALSA's complaints when the
// machine has no sound card) goes to the log at debug level (the log file, never the console), so a
// player's terminal shows only the game's own lines. Call before the first SDL subsystem starts;
// calling again does nothing.
#pragma once

namespace ry {

void RouteLibraryLogs();

}  // namespace ry
