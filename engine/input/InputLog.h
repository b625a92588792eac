// InputLog: the text form of a run's input, written by --record FILE and read by --replay FILE.
//
//   ryvane-input 1                              first line: format name and version
//   # a comment                                 comments and blank lines are ignored
//   meta seed 42                                key/value pairs before the first frame line
//   <frame> dt <seconds>                        unscaled frame time of this frame and the next ones
//   <frame> screen <width> <height>             window size in pixels from this frame on
//   <frame> key <code> down|up                  a key went down / up (key codes as in Key.h)
//   <frame> axis Horizontal|Vertical <value>    an axis took this value, -1 .. 1
//   <frame> pointer <id> began|moved|ended|canceled <x> <y>   a pointer changed (window pixels)
//   <frame> pause on|off                        the application lost / regained focus
//   <frame> clock <microseconds>                the wall clock jumped to this reading (since 1970, UTC)
//   <frame> end                                 the run ended after this frame (the last line)
//
// Frames count from 1, the first recorded frame, and never go back. The log holds what the input
// layer produced (all sources combined), only where it changed. Numbers are written in their
// shortest exact form, so a replay reads back the very same floats.
//
// The recorder writes a line at least every kMaxQuietFrames frames (a dt line repeating the frame
// time when nothing else changed), so a recording never goes quiet for longer; a replay refuses
// one that does (its end frame far beyond its last entry would replay for hours of nothing).
//
// Reading validates everything and reports the first fault as "file:line: what is wrong".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace ry {

class InputLog {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "ryvane-input";
    static constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;

    static constexpr int64_t kMaxQuietFrames = 3600;

    // Reads a log file (a regular file only: a FIFO or a folder is refused with a reason).
    static bool Read(const std::string& path, InputScript& out, std::string& error);
    // Read, and also requires a whole recording, as --replay does: the end line is there (a run
    // cut short by a crash or a full disk has none, or a last line without its end of line) and no
    // stretch of more than kMaxQuietFrames frames lacks a line.
    static bool ReadRecording(const std::string& path, InputScript& out, std::string& error);
    // `label` names the text in messages (a file name).
    static bool Parse(std::string_view text, const std::string& label, InputScript& out, std::string& error);
    // Writes a whole script as a log (tests, tools, a bot saving what it did).
    static bool Write(const std::string& path, const InputScript& script, std::string& error);

    // One entry as a line, newline included, into `buffer`; returns its length (0 if it does not fit).
    static size_t FormatEntry(const InputScript::Entry& e, char* buffer, size_t size);
    static size_t FormatEnd(int64_t frame, char* buffer, size_t size);
    // Meta keys and values are single words of printable characters.
    static bool IsValidMetaWord(std::string_view word);
};

}  // namespace ry
