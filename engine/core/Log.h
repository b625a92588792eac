// Log: the engine's one log, on spdlog (standard output + optional file). Engine messages carry their
// subsystem ("PREFS: ...", "CONTENT: ..."); game messages are the game's own texts.
// Tests can capture lines with LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ry {

enum class LogLevel { Debug, Info, Error };

class Log {
public:
    // Debug lines (what libraries say about the machine) go to the log file and captures only.
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    // Writes a line to the console only: for a line that a capture held back and the file already has.
    static void Echo(LogLevel level, std::string_view message);

    // Sends the log to a file as well as the console (the file is created or appended to).
    static bool SetFile(const std::string& path);
    // Console output off (tests and benches keep it quiet); capture and file still see every line.
    static void SetConsole(bool enabled);
    static int ErrorCount();  // errors logged since start (or since ResetCounts)
    static void ResetCounts();
    static void Flush();
};

// Captures every line logged while it lives; nests (the innermost and outer captures all see lines).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int ErrorCount() const;
    void Clear() { m_lines.clear(); }

    void Append(LogLevel level, std::string_view text) { m_lines.push_back({level, std::string(text)}); }

private:
    std::vector<Line> m_lines;
    bool m_restoreConsole = false;
};

}  // namespace ry
