// ryvane: the game program. Opens the window on the first-run screen, or runs headless for
// tests, bots, replays and benchmarks.
#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <string>

#include "app/ProgramOptionChecks.h"
#include "app/ProgramOptions.h"
#include "app/ProgramRun.h"

namespace {

// Uses the same exit code, 2, that RunProgram gives for bad input, so a caller sees one code for
// both.
int Refuse(const std::string& reason) {
    std::cerr << "ryvane: " << reason << "\n";
    return 2;
}

// The flag a CLI11 message is about: its text up to the first ':' when that starts with "--".
std::string FlagOf(const std::string& message) {
    const size_t colon = message.find(':');
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (message.rfind("--", 0) == 0 && colon != std::string::npos)
        return message.substr(0, colon);
    return {};
}

// What a flag that takes text needs, for a value that is missing or empty.
struct TextFlag {
    const char* flag;
    const char* needs;
};
// Serves two readers: NeedsValue takes its wording from here, and main walks it to find empty
// values. Each flag listed must also be registered with the parser, since get_option throws for a
// name it does not know.
constexpr TextFlag kTextFlags[] = {
    {"--scene", "the name of a scene"},
    {"--profile", "the path of a folder"},
    {"--summary", "a file name"},
    {"--log-file", "a file name"},
    {"--content", "the path of a content folder"},
    {"--record", "a file name"},
    {"--replay", "the name of a recording"},
    {"--screenshot", "a file name"},
};

std::string NeedsValue(const std::string& flag) {
    for (const TextFlag& t : kTextFlags)
        if (flag == t.flag)
            return flag + " needs " + t.needs;
    // Reached by flags outside the table, such as the numeric ones: "--seed needs a value".
    return flag + " needs a value";
}

// CLI11's own wording, said the way a person would.
std::string ParseErrorText(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::string flag = FlagOf(what);
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const std::string marker = "not expected: ";
        const size_t at = what.find(marker);
        // Keeps what follows the marker: "... not expected: --fast" leaves "--fast", reported as
        // an unknown flag, while a stray word gets the other sentence. Without the marker the
        // whole message is used.
        const std::string extra = at == std::string::npos ? what : what.substr(at + marker.size());
        if (extra.rfind("-", 0) == 0)
            return "there is no flag " + extra + " (see --help)";
        return "unexpected '" + extra + "': each value follows its flag, as in --scene Sandbox";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && !flag.empty()) {
        // The same exception type covers too few and too many values, so the library's wording
        // decides: a text with "missing" means no value came. This depends on CLI11's messages and
        // needs checking when the library changes.
        if (what.find("missing") != std::string::npos)
            return NeedsValue(flag);
        return flag + " was given more than once";
    }
    return what + " (see --help)";
}

}  // namespace

int main(int argc, char** argv) {
    app::ProgramOptions options;
    // Numbers are taken as plain text so that ParseWholeNumber, not the parser, decides what is
    // valid and words the refusal.
    std::string frames, seed, width, height;
    CLI::App cli{"Ryvane - a third-person sword-fighting game"};
    cli.set_version_flag("--version", std::string("ryvane ") + RYVANE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound device (fixed 1/60 s frames)");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the first one of the build list");
    cli.add_option("--frames", frames, "Stop after this many frames (windowed runs then step fixed 1/60 s frames)");
    CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed of the random generator (0 and up)");
    cli.add_option(
        "--profile", options.profile,
        "Directory of the saved progress (default: $XDG_DATA_HOME/ryvane; --bot, --record and --replay use a "
        "throwaway one unless this is given)");
    cli.add_option("--summary", options.summary, "Write a JSON summary of the run to this file");
    cli.add_option("--log-file", options.logFile, "Also write the log to this file");
    cli.add_option("--content", options.content, "Content directory (default: the game's content/)");
    cli.add_flag("--bot", options.bot, "A scripted player plays the level");
    cli.add_option("--record", options.record, "Record the run's input to this file");
    cli.add_option("--replay", options.replay, "Play back the input recorded in this file");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
    cli.add_flag("--services-fail", options.servicesFail,
                 "The sandbox ads and store fail every load, show and purchase (to try the failure paths)");
    cli.add_option("--width", width, "Window width in pixels (160 to 8192)");
    cli.add_option("--height", height, "Window height in pixels (120 to 8192)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help and version exceptions derive from ParseError, so their handlers must come
        // before the general one; otherwise --help would end as a refusal with code 2. Here exit
        // prints the text and returns the success code.
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Refuse(ParseErrorText(e));
    }

    // A flag given with an empty value is a slip, never "use the default".
    for (const TextFlag& t : kTextFlags) {
        const CLI::Option* option = cli.get_option(t.flag);
        // The count tells a flag given as "" from one left out, since both leave the string empty.
        if (option->count() > 0 && option->as<std::string>().empty())
            return Refuse(NeedsValue(t.flag));
    }

    struct Number {
        const char* flag;
        // Refers to the string the parser filled, so the table has to be used while those locals
        // live.
        const std::string& text;
        uint64_t min, max;
        const char* what;
    };
    // The order here is shared with values below and with the indexes read after the loop; a new
    // entry must be placed alike in all three. The smallest --frames is 1, although 0 is the
    // stored value for no limit, so "--frames 0" is refused. Its upper bound is the largest int,
    // which keeps the later cast lossless.
    const Number numbers[] = {
        {"--frames", frames, 1, static_cast<uint64_t>(std::numeric_limits<int>::max()), "a whole number of frames"},
        {"--seed", seed, 0, std::numeric_limits<uint64_t>::max(), "a whole number"},
        {"--width", width, 160, 8192, "a width in whole pixels"},
        {"--height", height, 120, 8192, "a height in whole pixels"},
    };
    // Starts from the defaults, so a flag that was not given writes back what the options already
    // held: 0 frames, seed 1, 1280 by 720.
    uint64_t values[std::size(numbers)] = {0, options.seed, static_cast<uint64_t>(options.width),
                                           static_cast<uint64_t>(options.height)};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const Number& n = numbers[i];
        // Skipping is needed because the text of an absent flag is empty, which ParseWholeNumber
        // would refuse.
        if (cli.get_option(n.flag)->count() == 0)
            continue;
        std::string error;
        if (!app::ParseWholeNumber(n.flag, n.text, n.min, n.max, n.what, values[i], error))
            return Refuse(error);
    }
    options.frames = static_cast<int>(values[0]);
    options.seed = values[1];
    options.width = static_cast<int>(values[2]);
    options.height = static_cast<int>(values[3]);
    // Comes from the count, not the value, because "--seed 1" equals the default. RunProgram lets
    // a recording's seed take over only when this is false.
    options.seedGiven = seedOption->count() > 0;

    // Has to wait until the options are complete, and to precede RunProgram, which starts by
    // opening the log file and setting the content root.
    const std::string reason = app::CheckOptions(options);
    if (!reason.empty())
        return Refuse(reason);
    return app::RunProgram(options);
}
