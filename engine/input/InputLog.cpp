/*
 * Converts between an InputScript and the line-based text log, in both directions. Reading goes
 * from ReadText through Parse, which checks each line and builds a local script that reaches the
 * caller only on success; ReadRecording adds the checks that the recording is complete. Writing
 * builds each entry line with FormatEntry, which the live recorder shares with Write, so both
 * produce the same format. The small helpers for words, numbers and phase names define the syntax,
 * and a change to one direction needs its counterpart in the other.
 */
#include "engine/input/InputLog.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <unordered_set>

#include "engine/core/CharConv.h"
#include "engine/core/RegularFile.h"
#include "engine/input/Key.h"

namespace ry {
namespace {

// Upper bounds Parse puts on screen sides (pixels) and frame times (seconds). The dt error text
// spells out the 10, so change both together.
constexpr float kMaxScreen = 16384.0f;
constexpr float kMaxFrameTime = 10.0f;

// The words written here are the ones PhaseOf reads back. Stationary has no word of its own and
// comes out as "moved", which still parses for a pointer that is down.
const char* PhaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Began:
            return "began";
        case PointerPhase::Moved:
            return "moved";
        case PointerPhase::Ended:
            return "ended";
        case PointerPhase::Canceled:
            return "canceled";
        case PointerPhase::Stationary:
            break;
    }
    return "moved";
}

// Reverse of PhaseName, matching whole lower-case words only. On an unknown word it returns false
// and leaves `out` as it was.
bool PhaseOf(std::string_view s, PointerPhase& out) {
    if (s == "began")
        out = PointerPhase::Began;
    else if (s == "moved")
        out = PointerPhase::Moved;
    else if (s == "ended")
        out = PointerPhase::Ended;
    else if (s == "canceled")
        out = PointerPhase::Canceled;
    else
        return false;
    return true;
}

const char* AxisName(int axis) {
    return axis == static_cast<int>(Axis::Vertical) ? "Vertical" : "Horizontal";
}

// Splits a line into whitespace-separated words.
struct Words {
    // Views into the line that was split, so they are valid only as long as that text is. Ten
    // slots leave room beyond the longest record, a pointer line with six words.
    std::string_view items[10];
    int count = 0;
    bool tooMany = false;
};

// Cuts at runs of spaces and tabs, so indentation and repeated blanks make no empty words. A blank
// line gives a count of 0.
Words Split(std::string_view line) {
    Words w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // An eleventh word sets the flag and stops the scan; the first ten stay usable, which lets
        // Parse recognise a long comment by its first word.
        if (w.count == 10) {
            w.tooMany = true;
            break;
        }
        w.items[w.count++] = line.substr(start, i - start);
    }
    return w;
}

// The whole word must be a number: "12x" stops before the end and fails, as do an empty word and a
// value beyond 64 bits.
bool ToInt(std::string_view s, int64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Like ToInt, the whole word must be used up. Infinities and NaN are refused here, so the callers'
// range checks only ever compare finite numbers.
bool ToFloat(std::string_view s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = FloatFromChars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Appends text to a fixed buffer; remembers overflow.
struct Out {
    // `at` is the next free byte and `end` is one past the buffer. A piece that does not fit is
    // left out whole, but a shorter one after it may still be added, so the text counts only if
    // `overflow` is false at the end. No terminating zero is written.
    char* at = nullptr;
    char* end = nullptr;
    bool overflow = false;
    void Text(const char* s) {
        const size_t n = std::strlen(s);
        if (static_cast<size_t>(end - at) < n) {
            overflow = true;
            return;
        }
        std::memcpy(at, s, n);
        at += n;
    }
    template <class N>
    void Number(N v) {
        std::to_chars_result r;
        if constexpr (std::is_floating_point_v<N>)
            r = FloatToChars(at, end, v);
        else
            r = std::to_chars(at, end, v);
        auto [p, ec] = r;
        if (ec != std::errc()) {
            overflow = true;
            return;
        }
        at = p;
    }
};

}  // namespace

// Parse splits on blanks, so a word holding a space or tab would come back as two. The 200 limit
// also keeps the line readable: "meta ", two full words and the space between them make 5 + 200 +
// 1 + 200 = 406 characters, under Parse's limit of 512.
bool InputLog::IsValidMetaWord(std::string_view word) {
    if (word.empty() || word.size() > 200)
        return false;
    for (char c : word)
        if (c <= ' ' || c == 127)
            return false;
    return true;
}

// Builds the line piece by piece and checks for overflow once, at the end. Key 106 going down in
// frame 12 becomes "12 key 106 down" plus the newline, and the result is 16. Which fields of the
// entry are read depends on its kind; the others may hold leftovers.
size_t InputLog::FormatEntry(const InputScript::Entry& e, char* buffer, size_t size) {
    Out o{buffer, buffer + size};
    o.Number(e.frame);
    switch (e.kind) {
        case InputScript::Kind::Key:
            o.Text(" key ");
            o.Number(e.code);
            o.Text(e.down ? " down" : " up");
            break;
        case InputScript::Kind::Axis:
            o.Text(" axis ");
            o.Text(AxisName(e.code));
            o.Text(" ");
            o.Number(e.value);
            break;
        case InputScript::Kind::Pointer:
            o.Text(" pointer ");
            o.Number(e.pointer.id);
            o.Text(" ");
            o.Text(PhaseName(e.pointer.phase));
            o.Text(" ");
            o.Number(e.pointer.x);
            o.Text(" ");
            o.Number(e.pointer.y);
            break;
        case InputScript::Kind::Pause:
            o.Text(e.down ? " pause on" : " pause off");
            break;
        case InputScript::Kind::Screen:
            o.Text(" screen ");
            o.Number(e.width);
            o.Text(" ");
            o.Number(e.height);
            break;
        case InputScript::Kind::FrameTime:
            o.Text(" dt ");
            o.Number(e.value);
            break;
        case InputScript::Kind::Clock:
            o.Text(" clock ");
            o.Number(e.time);
            break;
    }
    o.Text("\n");
    // A line that overflowed counts as length 0, so no caller writes half a record.
    return o.overflow ? 0 : static_cast<size_t>(o.at - buffer);
}

size_t InputLog::FormatEnd(int64_t frame, char* buffer, size_t size) {
    Out o{buffer, buffer + size};
    o.Number(frame);
    o.Text(" end\n");
    return o.overflow ? 0 : static_cast<size_t>(o.at - buffer);
}

namespace {
// Reads the whole file and turns each failure status into a message for the user. `reason`
// completes the sentence begun with "it", so it has to read as a verb phrase.
bool ReadText(const std::string& path, std::string& text, std::string& error) {
    std::string reason;
    switch (RegularFile::Read(path, InputLog::kMaxFileBytes, text, reason)) {
        case RegularFile::Status::Ok:
            return true;
        case RegularFile::Status::Missing:
        case RegularFile::Status::Unreadable:
            error = "cannot open input log '" + path + "': it " + reason;
            return false;
        case RegularFile::Status::NotRegular:
            error = "cannot open input log '" + path + "': it " + reason + " (give the recording's file)";
            return false;
        case RegularFile::Status::TooLarge:
            // The byte limit is shown in MiB: 256 * 1024 * 1024 divided by 1024 * 1024 gives 256.
            error = path + ": too large for an input log (more than " +
                    std::to_string(InputLog::kMaxFileBytes / (1024 * 1024)) + " MiB)";
            return false;
    }
    // Reached only if the status is none of the cases above; it counts as a failure.
    return false;
}
}  // namespace

bool InputLog::Read(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error))
        return false;
    return Parse(text, path, out, error);
}

// Parses into a local script and hands it over only after the checks for completeness pass, so a
// refused recording leaves `out` unchanged.
bool InputLog::ReadRecording(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error))
        return false;
    InputScript script;
    if (!Parse(text, path, script, error))
        return false;
    // A cut can fall inside a number and still leave a valid line: "1 dt 0.0166" may be the start
    // of a longer value. Parse accepts a last line without a newline, so the raw text is checked
    // here.
    if (!text.empty() && text.back() != '\n') {
        error = path + ": the recording is cut short (its last line is incomplete); it cannot be replayed";
        return false;
    }
    if (!script.HasEnd()) {
        error = path + ": the recording is cut short (it has no end line: the recorded run did not finish, " +
                std::to_string(script.LastFrame()) + " frames are there); it cannot be replayed";
        return false;
    }
    int64_t previous = 0;
    // Returns true, with the error set, when the gap since the previous line is too long;
    // otherwise it moves `previous` on. After a line at frame 100, one at 3700 passes (a gap of
    // 3600) and one at 3701 fails. Starting from 0, the first line may come no later than frame
    // 3600.
    auto quiet = [&](int64_t frame) {
        if (frame - previous <= kMaxQuietFrames) {
            previous = frame;
            return false;
        }
        error = path + ": frame " + std::to_string(frame) + " comes " + std::to_string(frame - previous) +
                " frames after the line before it; a recording has a line at least every " +
                std::to_string(kMaxQuietFrames) + " frames (the file is damaged or was not written by the game)";
        return true;
    };
    for (const InputScript::Entry& e : script.Entries())
        if (quiet(e.frame))
            return false;
    // The stretch up to the last frame is measured too; otherwise an end line far beyond the last
    // entry would pass.
    if (quiet(script.LastFrame()))
        return false;
    out = std::move(script);
    return true;
}

// Walks the text once, line by line: header first, then meta lines, then frame records, with an
// optional end line. The flags hold the position in that order, and the first fault stops the
// parse. A missing end line is accepted here; only ReadRecording insists on it.
bool InputLog::Parse(std::string_view text, const std::string& label, InputScript& out, std::string& error) {
    InputScript script;
    int lineNo = 0;
    bool sawHeader = false;
    bool sawFrame = false;
    bool sawEnd = false;
    int64_t lastFrame = 0;
    std::unordered_set<int64_t> down;  // pointers down, to check the log is consistent
    auto fail = [&](const std::string& what) {
        error = label + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };

    size_t pos = 0;
    while (pos < text.size()) {
        // The last line may lack its newline; it then runs to the end of the text, and `pos` lands
        // past the end, which stops the loop.
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // Lets a log saved with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > 512)
            return fail("line too long");
        const Words w = Split(line);
        // The header has to be the very first line; comments and blank lines are skipped only
        // after it.
        if (!sawHeader) {
            if (w.count == 2 && w.items[0] == kMagic) {
                int64_t version = 0;
                if (!ToInt(w.items[1], version))
                    return fail("bad version '" + std::string(w.items[1]) + "'");
                if (version != kVersion)
                    return fail("input log version " + std::to_string(version) +
                                " is not supported (this build reads " + std::to_string(kVersion) + ")");
                sawHeader = true;
                continue;
            }
            return fail("not an input log: the first line must be '" + std::string(kMagic) + " " +
                        std::to_string(kVersion) + "'");
        }
        // The count is tested first because a blank line has no first word to look into. Comments
        // are skipped before the word limit and the end-line check, so they may be wordy and may
        // follow the end line.
        if (w.count == 0 || w.items[0][0] == '#')
            continue;
        if (w.tooMany)
            return fail("too many words on one line");
        if (sawEnd)
            return fail("nothing may follow the end line");

        if (w.items[0] == "meta") {
            if (sawFrame)
                return fail("meta lines must come before the first frame line");
            if (w.count != 3)
                return fail("a meta line is 'meta <key> <value>'");
            script.Meta(std::string(w.items[1]), std::string(w.items[2]));
            continue;
        }

        int64_t frame = 0;
        if (!ToInt(w.items[0], frame))
            return fail("expected a frame number or 'meta', found '" + std::string(w.items[0]) + "'");
        // Frames may repeat, since one frame can hold several records, but they may not decrease.
        if (frame < 1)
            return fail("frame " + std::to_string(frame) + ": frames count from 1");
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame) +
                        ": frames must not go back");
        if (w.count < 2)
            return fail("frame " + std::to_string(frame) + " has no record");
        lastFrame = frame;
        sawFrame = true;
        const std::string_view what = w.items[1];
        // Counts every word, the frame number included: "12 key 106 down" is 4. On a mismatch it
        // sets the error through fail(), so the caller only has to return false.
        auto expectWords = [&](int n, const char* form) {
            if (w.count == n)
                return true;
            fail(std::string("a ") + std::string(what) + " line is '<frame> " + form + "'");
            return false;
        };

        if (what == "key") {
            if (!expectWords(4, "key <code> down|up"))
                return false;
            int64_t code = 0;
            // The comparison with the cast value catches codes beyond the int range. On a 32-bit
            // int, 4294967402 is cut down to 106, a valid key, and only the last test refuses it.
            if (!ToInt(w.items[2], code) || !Key::IsValid(static_cast<int>(code)) || code != static_cast<int>(code))
                return fail("bad key code '" + std::string(w.items[2]) + "' (0 .. " + std::to_string(Key::kCount - 1) +
                            ")");
            if (w.items[3] != "down" && w.items[3] != "up")
                return fail("a key is 'down' or 'up', not '" + std::string(w.items[3]) + "'");
            if (w.items[3] == "down")
                script.KeyDown(frame, static_cast<int>(code));
            else
                script.KeyUp(frame, static_cast<int>(code));
        } else if (what == "axis") {
            if (!expectWords(4, "axis Horizontal|Vertical <value>"))
                return false;
            Axis axis;
            if (w.items[2] == "Horizontal")
                axis = Axis::Horizontal;
            else if (w.items[2] == "Vertical")
                axis = Axis::Vertical;
            else
                return fail("unknown axis '" + std::string(w.items[2]) + "' (Horizontal or Vertical)");
            float v = 0.0f;
            if (!ToFloat(w.items[3], v) || v < -1.0f || v > 1.0f)
                return fail("bad axis value '" + std::string(w.items[3]) + "' (a number from -1 to 1)");
            script.SetAxis(frame, axis, v);
        } else if (what == "pointer") {
            if (!expectWords(6, "pointer <id> began|moved|ended|canceled <x> <y>"))
                return false;
            PointerEvent e;
            if (!ToInt(w.items[2], e.id))
                return fail("bad pointer id '" + std::string(w.items[2]) + "'");
            if (!PhaseOf(w.items[3], e.phase))
                return fail("bad pointer phase '" + std::string(w.items[3]) + "' (began, moved, ended or canceled)");
            if (!ToFloat(w.items[4], e.x) || !ToFloat(w.items[5], e.y))
                return fail("bad pointer position '" + std::string(w.items[4]) + " " + std::string(w.items[5]) + "'");
            // A pointer has to begin before it can move, end or be canceled, and may not begin
            // twice in a row. The set carries this state from line to line.
            const bool isDown = down.count(e.id) != 0;
            if (e.phase == PointerPhase::Began) {
                if (isDown)
                    return fail("pointer " + std::to_string(e.id) + " began while already down");
                down.insert(e.id);
            } else {
                if (!isDown)
                    return fail("pointer " + std::to_string(e.id) + " " + std::string(w.items[3]) + " before it began");
                // Ended and Canceled both lift the pointer, after which the same id may begin
                // again.
                if (e.phase != PointerPhase::Moved)
                    down.erase(e.id);
            }
            script.AddPointer(frame, e);
        } else if (what == "pause") {
            if (!expectWords(3, "pause on|off"))
                return false;
            if (w.items[2] != "on" && w.items[2] != "off")
                return fail("pause is 'on' or 'off', not '" + std::string(w.items[2]) + "'");
            script.Pause(frame, w.items[2] == "on");
        } else if (what == "screen") {
            if (!expectWords(4, "screen <width> <height>"))
                return false;
            float width = 0.0f;
            float height = 0.0f;
            if (!ToFloat(w.items[2], width) || !ToFloat(w.items[3], height) || width < 1.0f || height < 1.0f ||
                width > kMaxScreen || height > kMaxScreen)
                return fail("bad screen size '" + std::string(w.items[2]) + " " + std::string(w.items[3]) + "'");
            script.Screen(frame, width, height);
        } else if (what == "dt") {
            if (!expectWords(3, "dt <seconds>"))
                return false;
            float dt = 0.0f;
            if (!ToFloat(w.items[2], dt) || dt <= 0.0f || dt > kMaxFrameTime)
                return fail("bad frame time '" + std::string(w.items[2]) + "' (seconds, above 0, at most 10)");
            script.FrameTime(frame, dt);
        } else if (what == "clock") {
            if (!expectWords(3, "clock <microseconds>"))
                return false;
            int64_t time = 0;
            // Any 64-bit value is accepted, so the clock may jump backwards as well as forwards.
            if (!ToInt(w.items[2], time))
                return fail("bad clock reading '" + std::string(w.items[2]) + "' (whole microseconds since 1970)");
            script.ClockJump(frame, time);
        } else if (what == "end") {
            if (!expectWords(2, "end"))
                return false;
            // The end frame may equal the frame of the last record. From here on only blank lines
            // and comments are accepted.
            script.EndAfter(frame);
            sawEnd = true;
        } else {
            return fail("unknown record '" + std::string(what) +
                        "' (expected dt, screen, key, axis, pointer, pause, clock or end)");
        }
    }
    // Only an empty text gets here, as any first line either is the header or has already failed.
    // The loop never ran, so the line number is set to 1 for the message.
    if (!sawHeader) {
        lineNo = 1;
        return fail("empty file: not an input log");
    }
    out = std::move(script);
    return true;
}

// Builds the whole log in memory before opening the file, so a bad meta word is reported without
// truncating a log that already exists at `path`.
bool InputLog::Write(const std::string& path, const InputScript& script, std::string& error) {
    std::ostringstream text;
    text << kMagic << ' ' << kVersion << '\n';
    for (const auto& [k, v] : script.MetaData()) {
        if (!IsValidMetaWord(k) || !IsValidMetaWord(v)) {
            error = "meta '" + k + "' cannot be written: keys and values are single words";
            return false;
        }
        text << "meta " << k << ' ' << v << '\n';
    }
    char line[160];
    for (const InputScript::Entry& e : script.Entries()) {
        const size_t n = FormatEntry(e, line, sizeof line);
        text.write(line, static_cast<std::streamsize>(n));
    }
    if (script.HasEnd()) {
        const size_t n = FormatEnd(script.LastFrame(), line, sizeof line);
        text.write(line, static_cast<std::streamsize>(n));
    }
    // Binary mode keeps each newline a single byte on every platform, matching the files the
    // recorder writes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write input log '" + path + "': " + std::strerror(errno);
        return false;
    }
    out << text.str();
    // Pushes the buffered text out before the check; an error that surfaced only when the stream
    // is destroyed would go unreported.
    out.flush();
    if (!out) {
        error = "cannot write input log '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace ry
