/*
 * Fans each message out to captures, the console and an optional file, all held in one
 * process-wide LogState. Debug, Info and Error go through Write, while Echo reaches the console
 * alone. A LogCapture enters itself in the same state when built and leaves it when destroyed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace ry {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    int errors = 0;

    LogState() {
        console = spdlog::stdout_color_mt("ryvane");  // stderr is kept for the program's one-line failure reasons
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

// Built at first use, so a line logged during another file's static initialisation still finds a
// ready console logger.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum SpdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Error:
            break;
    }
    return spdlog::level::err;
}

void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Counted before the outputs are chosen, so ErrorCount moves even with the console off and no
    // file set.
    if (level == LogLevel::Error)
        ++s.errors;
    for (LogCapture* c : s.captures)
        c->Append(level, message);
    if (s.consoleEnabled && level != LogLevel::Debug)
        s.console->log(SpdLevel(level), "{}", message);
    if (s.file)
        s.file->log(SpdLevel(level), "{}", message);
}

}  // namespace

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Echo(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.consoleEnabled && level != LogLevel::Debug)
        s.console->log(SpdLevel(level), "{}", message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    try {
        // spdlog registers loggers by name and throws on a duplicate, so the previous file logger
        // must be dropped before its successor is made.
        if (s.file)
            spdlog::drop("ryvane-file");
        s.file = spdlog::basic_logger_mt("ryvane-file", path);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->set_level(spdlog::level::debug);
        // Lines below error level may sit in the buffer until an error arrives or Flush is called.
        s.file->flush_on(spdlog::level::err);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // Cleared before the error is logged, so that line goes to the console and captures and
        // not to the earlier file, which is not taken up again.
        s.file.reset();
        Error(std::string("LOG: cannot open log file '") + path + "': " + e.what());
        return false;
    }
}

void Log::SetConsole(bool enabled) {
    State().consoleEnabled = enabled;
}
int Log::ErrorCount() {
    return State().errors;
}
void Log::ResetCounts() {
    State().errors = 0;
}

void Log::Flush() {
    LogState& s = State();
    s.console->flush();
    if (s.file)
        s.file->flush();
}

LogCapture::LogCapture(bool silenceConsole) {
    LogState& s = State();
    s.captures.push_back(this);
    // Only the capture that found the console on turns it back on. With two nested silencing
    // captures, the inner one leaves m_restoreConsole false and the console returns when the outer
    // one ends.
    if (silenceConsole && s.consoleEnabled) {
        s.consoleEnabled = false;
        m_restoreConsole = true;
    }
}

LogCapture::~LogCapture() {
    LogState& s = State();
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    if (m_restoreConsole)
        s.consoleEnabled = true;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [](const Line& l) { return l.level == LogLevel::Error; }));
}

}  // namespace ry
