// ryvane: the game program. Opens the window on the first-run screen, or runs headless for
// tests, bots, replays and benchmarks.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/ProgramOptions.h"
#include "app/ProgramRun.h"

int main(int argc, char** argv) {
    app::ProgramOptions options;
    CLI::App cli{"Ryvane - a third-person sword-fighting game"};
    cli.set_version_flag("--version", std::string("ryvane ") + RYVANE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound device (fixed 1/60 s frames)");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the first one of the build list");
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    CLI::Option* seed = cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--profile", options.profile, "Directory of the saved progress (default: $XDG_DATA_HOME/ryvane)");
    cli.add_option("--summary", options.summary, "Write a JSON summary of the run to this file");
    cli.add_option("--log-file", options.logFile, "Also write the log to this file");
    cli.add_option("--content", options.content, "Content directory (default: the game's content/)");
    cli.add_flag("--bot", options.bot, "A scripted player plays the level");
    cli.add_option("--record", options.record, "Record the run's input to this file");
    cli.add_option("--replay", options.replay, "Play back the input recorded in this file");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
    cli.add_flag("--services-fail", options.servicesFail,
                 "The sandbox ads and store fail every load, show and purchase (to try the failure paths)");
    cli.add_option("--width", options.width, "Window width")->check(CLI::Range(160, 8192));
    cli.add_option("--height", options.height, "Window height")->check(CLI::Range(120, 8192));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "ryvane: " << e.what() << " (see --help)\n";
        return 2;
    }
    options.seedGiven = seed->count() > 0;
    if (!options.record.empty() && !options.replay.empty()) {
        std::cerr << "ryvane: --record and --replay cannot be used together\n";
        return 2;
    }
    if (options.bot && !options.replay.empty()) {
        std::cerr << "ryvane: --bot and --replay cannot be used together\n";
        return 2;
    }
    return app::RunProgram(options);
}
