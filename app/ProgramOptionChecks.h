// Checks of the command line, made before anything runs, each failing with one line a person would
// write: what is wrong with which flag, and what would be right.
#pragma once

#include <cstdint>
#include <string>

#include "app/ProgramOptions.h"

namespace app {

// A whole decimal number from min to max for a flag ("--frames", "a number of frames"); on failure
// `error` says what the flag wants and what it got.
bool ParseWholeNumber(const std::string& flag, const std::string& text, uint64_t min, uint64_t max,
                      const std::string& what, uint64_t& out, std::string& error);

// The flags taken together, before the run starts: the content folder, every output file (--summary, --screenshot,
// --log-file, --record) writable where it is asked for, and flags that cannot go together. Returns "" when all is well,
// else the reason.
std::string CheckOptions(const ProgramOptions& options);

// An output file can be written at `path`: not empty, not a folder, its folder exists and is
// writable (the file itself is neither created nor changed). Returns "" or the reason.
std::string CheckOutputPath(const std::string& flag, const std::string& path);

}  // namespace app
