// InputRecorder: writes what the input layer produced in each frame of a run to an input log
// (format in InputLog.h), so that --replay can feed it back frame-exactly. It records the combined
// result of every source (keyboard, gamepad, touch controls, bot, script), the pointers the UI saw,
// focus pauses, the window size and the frame time, and only where they changed.
//
// The file is written as the run goes and flushed each frame that changed something, so a run
// that crashes still leaves a log of every frame up to the crash (without the end line).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Axis.h"
#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"

namespace ry {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or replaces) the file and writes the header; false with a reason when it cannot.
    bool Open(const std::string& path, std::string& error);
    // A key/value pair for the header (the program's seed and scene). Only before the first frame;
    // keys and values are single words.
    bool SetMeta(const std::string& key, const std::string& value);

    struct Frame {
        float frameTime = 0.0f;
        float screenWidth = 0.0f;
        float screenHeight = 0.0f;
        const KeySet* keys = nullptr;
        float axes[kAxisCount] = {0.0f, 0.0f};
        const std::vector<Pointer>* pointers = nullptr;
        bool paused = false;
    };
    // One frame, after the sources were combined.
    void RecordFrame(const Frame& frame);
    // The wall clock jumped to `microseconds` from `frame` on (the current frame, or a later one,
    // written when that frame is recorded).
    void RecordClockJump(int64_t frame, int64_t microseconds);

    // Writes the end line and closes the file; false with a reason when anything failed to write.
    bool Finish(std::string& error);

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }
    int64_t FramesRecorded() const { return m_frame; }

private:
    void Write(const InputScript::Entry& e);
    void WriteHeader();
    void Fail(const char* what);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::vector<std::string> m_pendingMeta;  // "meta k v" lines before the first frame
    bool m_headerWritten = false;
    bool m_failed = false;
    bool m_wroteThisFrame = false;
    std::string m_failure;
    int64_t m_frame = 0;
    std::vector<InputScript::Entry> m_pendingClock;  // jumps for frames not recorded yet
    int64_t m_lastLineFrame = 0;                     // frame of the last line written
    // What the log says so far.
    float m_frameTime = 0.0f;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
    KeySet m_keys;
    float m_axes[kAxisCount] = {0.0f, 0.0f};
    bool m_paused = false;
};

}  // namespace ry
