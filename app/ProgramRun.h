// Runs the game with the given options; returns the process exit code (2 for bad input or
// broken content, with a one-line reason on stderr).
#pragma once

#include "app/ProgramOptions.h"

namespace app {

int RunProgram(const ProgramOptions& options);

}  // namespace app
