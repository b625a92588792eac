/*
 * Turns the input state of each frame into log lines, writing only what differs from the state
 * last recorded. Open starts the file, SetMeta queues header lines, and the first RecordFrame or
 * RecordClockJump that writes puts them out and closes the header. Finish adds the end line and
 * closes the file. The first write failure sets m_failed; from then on the record calls do
 * nothing, and Finish returns the stored message.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/InputLog.h"

namespace ry {

// Closes a recording that nobody finished. There is no caller to hand the error to, so it goes to
// the log.
InputRecorder::~InputRecorder() {
    if (m_file) {
        std::string error;
        if (!Finish(error))
            Log::Error("INPUT: " + error);
    }
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
    if (m_file) {
        error = "already recording to '" + m_path + "'";
        return false;
    }
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write the input log '" + path + "': " + std::strerror(errno);
        return false;
    }
    m_path = path;
    m_failed = false;
    m_failure.clear();
    m_headerWritten = false;
    m_frame = 0;
    m_pendingClock.clear();
    m_keys.reset();
    // Keys up, axes at 0 and not paused are the starting point that a replay also assumes from the
    // absence of lines, so the first frame records only departures from it.
    m_axes[0] = m_axes[1] = 0.0f;
    m_paused = false;
    // Zero is no valid frame time or screen size in the log, so the first frame with real values
    // writes both lines.
    m_frameTime = m_screenWidth = m_screenHeight = 0.0f;
    std::fprintf(m_file, "%s %d\n", InputLog::kMagic, InputLog::kVersion);
    return true;
}

bool InputRecorder::SetMeta(const std::string& key, const std::string& value) {
    if (!m_file || m_headerWritten) {
        Log::Error("INPUT: meta '" + key + "' comes too late: the input log has started its frames");
        return false;
    }
    if (!InputLog::IsValidMetaWord(key) || !InputLog::IsValidMetaWord(value)) {
        Log::Error("INPUT: meta '" + key + "' = '" + value + "' not recorded: keys and values must be single words");
        return false;
    }
    // Held back until WriteHeader, because Parse refuses a meta line that follows a frame line.
    m_pendingMeta.push_back("meta " + key + " " + value + "\n");
    return true;
}

// Keeps and logs only the first failure; later ones tend to be its consequences.
void InputRecorder::Fail(const char* what) {
    if (m_failed)
        return;
    m_failed = true;
    m_failure = std::string("cannot write the input log '") + m_path + "': " + what;
    Log::Error("INPUT: " + m_failure);
}

void InputRecorder::Write(const InputScript::Entry& e) {
    char line[160];
    const size_t n = InputLog::FormatEntry(e, line, sizeof line);
    if (n == 0 || std::fwrite(line, 1, n, m_file) != n)
        Fail(std::strerror(errno));
    // These two fields let RecordFrame decide whether to flush and when a quiet stretch needs a
    // line.
    m_wroteThisFrame = true;
    m_lastLineFrame = e.frame;
}

void InputRecorder::WriteHeader() {
    if (m_headerWritten)
        return;
    for (const std::string& line : m_pendingMeta)
        std::fputs(line.c_str(), m_file);
    m_pendingMeta.clear();
    m_headerWritten = true;
}

// A jump for a frame still to come waits in m_pendingClock; one for the current or an earlier
// frame is written at once. With m_frame at 5, a jump for frame 6 waits, while one for frame 4 is
// written as frame 5, since the log may not go back.
void InputRecorder::RecordClockJump(int64_t frame, int64_t microseconds) {
    if (!m_file || m_failed)
        return;
    InputScript::Entry e;
    e.kind = InputScript::Kind::Clock;
    e.time = microseconds;
    if (frame > m_frame) {
        e.frame = frame;
        m_pendingClock.push_back(e);
        return;
    }
    WriteHeader();
    // Before the first frame m_frame is 0, but frames in the log count from 1.
    e.frame = m_frame < 1 ? 1 : m_frame;
    Write(e);
    if (std::fflush(m_file) != 0)
        Fail(std::strerror(errno));
}

// Frames are numbered by the recorder's own count, starting at 1. One entry is reused for all
// lines, and each block sets the fields its kind needs.
void InputRecorder::RecordFrame(const Frame& f) {
    if (!m_file || m_failed)
        return;
    WriteHeader();
    ++m_frame;
    m_wroteThisFrame = false;
    InputScript::Entry e;
    e.frame = m_frame;

    // Due jumps are written first, in the order they arrived. Erasing moves the next one into slot
    // `i`, so the index advances only past entries that stay.
    for (size_t i = 0; i < m_pendingClock.size();) {
        if (m_pendingClock[i].frame <= m_frame) {
            InputScript::Entry jump = m_pendingClock[i];
            jump.frame = m_frame;
            Write(jump);
            m_pendingClock.erase(m_pendingClock.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }

    if (f.frameTime != m_frameTime) {
        e.kind = InputScript::Kind::FrameTime;
        e.value = f.frameTime;
        Write(e);
        m_frameTime = f.frameTime;
    }
    if (f.screenWidth != m_screenWidth || f.screenHeight != m_screenHeight) {
        e.kind = InputScript::Kind::Screen;
        e.width = f.screenWidth;
        e.height = f.screenHeight;
        Write(e);
        m_screenWidth = f.screenWidth;
        m_screenHeight = f.screenHeight;
    }
    if (f.paused != m_paused) {
        e.kind = InputScript::Kind::Pause;
        e.down = f.paused;
        Write(e);
        m_paused = f.paused;
    }
    if (f.keys && *f.keys != m_keys) {
        // XOR leaves a bit set for each key that changed. If 'j' (106) was released and 'w' (119)
        // pressed, the lines are "106 up" and then "119 down", in order of code.
        const KeySet changed = *f.keys ^ m_keys;
        e.kind = InputScript::Kind::Key;
        for (int code = 0; code < Key::kCount; ++code) {
            if (!changed.test(static_cast<size_t>(code)))
                continue;
            e.code = code;
            e.down = f.keys->test(static_cast<size_t>(code));
            Write(e);
        }
        m_keys = *f.keys;
    }
    for (int a = 0; a < kAxisCount; ++a) {
        if (f.axes[a] == m_axes[a])
            continue;
        e.kind = InputScript::Kind::Axis;
        e.code = a;
        e.value = f.axes[a];
        Write(e);
        m_axes[a] = f.axes[a];
    }
    if (f.pointers) {
        e.kind = InputScript::Kind::Pointer;
        for (const Pointer& p : *f.pointers) {
            // A resting pointer has not changed, and the log has no word for that phase.
            if (p.phase == PointerPhase::Stationary)
                continue;
            e.pointer.id = p.id;
            e.pointer.phase = p.phase;
            e.pointer.x = p.x;
            e.pointer.y = p.y;
            Write(e);
        }
    }
    // A quiet stretch still gets a line now and then (the frame time again), so a replay can tell
    // a long calm recording from a damaged one.
    if (!m_wroteThisFrame && m_frame - m_lastLineFrame >= InputLog::kMaxQuietFrames) {
        // After a line at frame 100 the repeat comes at frame 3700, a gap of 3600 that
        // ReadRecording still accepts.
        e.kind = InputScript::Kind::FrameTime;
        e.value = m_frameTime;
        Write(e);
    }
    // Flushing after each frame that wrote something keeps those lines on file if the program
    // crashes later; quiet frames cost no flush.
    if (m_wroteThisFrame && std::fflush(m_file) != 0)
        Fail(std::strerror(errno));
}

// Without an open file it repeats the outcome of the last recording, so a second call does no
// harm.
bool InputRecorder::Finish(std::string& error) {
    if (!m_file) {
        error = m_failure;
        return !m_failed;
    }
    if (!m_headerWritten) {
        for (const std::string& line : m_pendingMeta)
            std::fputs(line.c_str(), m_file);
        m_pendingMeta.clear();
        m_headerWritten = true;
    }
    // After a failure no end line is written, so ReadRecording refuses the file as cut short. A
    // recording without frames gets none either, because frame 0 is not valid in the log.
    if (!m_failed) {
        char line[64];
        const size_t n = InputLog::FormatEnd(m_frame, line, sizeof line);
        if (m_frame > 0 && std::fwrite(line, 1, n, m_file) != n)
            Fail(std::strerror(errno));
    }
    if (std::fflush(m_file) != 0)
        Fail(std::strerror(errno));
    // Closing can still report a failed write, so its result counts. The handle is dropped either
    // way, which keeps the destructor from closing it again.
    if (std::fclose(m_file) != 0)
        Fail(std::strerror(errno));
    m_file = nullptr;
    error = m_failure;
    return !m_failed;
}

}  // namespace ry
