/*
 * Judges flag text and option combinations before the run, and words each refusal as one finished
 * sentence. ParseWholeNumber reports through a bool and an error text, while the two path and
 * option checks return the reason itself, empty when nothing was found. CheckOptions stops at the
 * first problem and passes each output path that was given to CheckOutputPath. The file system is
 * only queried, never changed, so an answer describes the moment of the check.
 */
#include "app/ProgramOptionChecks.h"

#include <unistd.h>

#include <filesystem>
#include <limits>

namespace app {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string RangeText(uint64_t min, uint64_t max) {
    return "from " + std::to_string(min) + " to " + std::to_string(max);
}

bool IsFolder(const std::string& path) {
    // With an error_code the query does not throw; a path that cannot be examined counts as not a
    // folder.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

bool ParseWholeNumber(const std::string& flag, const std::string& text, uint64_t min, uint64_t max,
                      const std::string& what, uint64_t& out, std::string& error) {
    const std::string wanted = flag + " wants " + what + " " + RangeText(min, max);
    // Empty text fails here, and so does a sign, a space or a decimal point: "-5" and "1e3" are
    // both refused before any arithmetic.
    bool digits = !text.empty();
    for (char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        error = wanted + ", not " + Quoted(text);
        return false;
    }
    uint64_t value = 0;
    for (char c : text) {
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, because unsigned overflow would wrap silently. After
        // 1844674407370955161 a final 5 still fits (the 64-bit maximum), but for a 6 the limit
        // drops to 1844674407370955160 and the text is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) {
            error = wanted + ", not " + text + " (too large)";
            return false;
        }
        value = value * 10 + d;
    }
    if (value < min || value > max) {
        error = wanted + ", not " + text + (value > max ? " (too large)" : "");
        return false;
    }
    // Written only on success, so after a failure the caller's value is unchanged.
    out = value;
    return true;
}

std::string CheckOutputPath(const std::string& flag, const std::string& path) {
    if (path.empty())
        return flag + " needs a file name";
    if (IsFolder(path))
        return flag + " " + Quoted(path) + " is a folder; give the name of a file in it";
    // A bare "run.json" has an empty parent, which stands for the current folder; "out/run.json"
    // gives "out".
    const fs::path folder = fs::path(path).parent_path();
    const std::string folderText = folder.empty() ? std::string(".") : folder.string();
    if (!Exists(folderText))
        return flag + " " + Quoted(path) + ": the folder " + Quoted(folderText) + " does not exist";
    if (!IsFolder(folderText))
        return flag + " " + Quoted(path) + ": " + Quoted(folderText) + " is not a folder";
    // An existing file needs its own write permission; a new one needs write and search permission
    // on the folder, as creating an entry takes both.
    if (Exists(path) ? ::access(path.c_str(), W_OK) != 0 : ::access(folderText.c_str(), W_OK | X_OK) != 0)
        return flag + " " + Quoted(path) + ": no permission to write there";
    return {};
}

std::string CheckOptions(const ProgramOptions& o) {
    if (!o.record.empty() && !o.replay.empty())
        return "--record and --replay cannot be used together (a replay plays a recording back)";
    if (o.bot && !o.replay.empty())
        return "--bot and --replay cannot be used together (the replay already says what the player does)";
    if (o.headless && !o.screenshot.empty())
        return "--screenshot needs the window: drop --headless (SDL_VIDEODRIVER=offscreen draws without a display)";
    if (!o.content.empty()) {
        if (!Exists(o.content))
            return "--content " + Quoted(o.content) + ": there is no such folder";
        if (!IsFolder(o.content))
            return "--content " + Quoted(o.content) + " is a file, not a content folder";
        if (!Exists((fs::path(o.content) / "scenes" / "index.json").string()))
            return "--content " + Quoted(o.content) + " is not a content folder (it has no scenes/index.json)";
    }
    // A missing profile folder passes; only an existing path that is not a folder is refused.
    if (!o.profile.empty() && Exists(o.profile) && !IsFolder(o.profile))
        return "--profile " + Quoted(o.profile) + " is a file; give a folder (it is made if missing)";
    // What --replay names (a folder, a FIFO, a broken recording) is the recording reader's to judge.
    const std::pair<const char*, const std::string*> outputs[] = {{"--summary", &o.summary},
                                                                  {"--screenshot", &o.screenshot},
                                                                  {"--log-file", &o.logFile},
                                                                  {"--record", &o.record}};
    for (const auto& [flag, path] : outputs) {
        if (path->empty())
            continue;
        const std::string reason = CheckOutputPath(flag, *path);
        if (!reason.empty())
            return reason;
    }
    return {};
}

}  // namespace app
