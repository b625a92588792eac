#include "app/ProgramRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputLog.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/ClockRecording.h"
#include "engine/services/FixedClock.h"
#include "engine/services/LocalClock.h"
#include "engine/services/SandboxAdsService.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/services/ScriptedAdsService.h"
#include "engine/services/ScriptedPurchaseService.h"
#include "game/Game.h"

namespace app {
namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

int Fail(const std::string& reason) {
    std::cerr << "ryvane: " << reason << "\n";
    return 2;
}

// The console log holds its lines while the program starts, so that a failure is printed once: the
// reason goes to stderr, and the log lines that said the same are not echoed (the log file has
// them all).
class StartupLog {
public:
    ~StartupLog() { Release(""); }
    void Release(const std::string& failure) {
        if (!m_capture)
            return;
        const std::vector<ry::LogCapture::Line> lines = m_capture->Lines();
        m_capture.reset();
        for (const ry::LogCapture::Line& line : lines)
            if (failure.empty() || line.level != ry::LogLevel::Error ||
                failure.find(Message(line.text)) == std::string::npos)
                ry::Log::Echo(line.level, line.text);
    }

private:
    // A line without its subsystem ("CONTENT: "), as a failure reason quotes it.
    static std::string Message(const std::string& line) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos || colon == 0)
            return line;
        for (size_t i = 0; i < colon; ++i)
            if (line[i] < 'A' || line[i] > 'Z')
                return line;
        return line.substr(colon + 2);
    }

    std::unique_ptr<ry::LogCapture> m_capture = std::make_unique<ry::LogCapture>(true);
};

// A profile of its own for a run that must not touch the player's saves (--bot, --record and
// --replay without --profile): made empty in the temporary folder, removed at the end, so such a
// run starts from the same saved state on any machine.
class ThrowawayProfile {
public:
    bool Make(std::string& error) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "ryvane-profile-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a throwaway profile in " + pattern + " (give one with --profile DIR)";
            return false;
        }
        m_path = pattern;
        return true;
    }
    ~ThrowawayProfile() {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// What the --bot pilot saw: how the run ended, kills, coins, the hero, ground walked, strikes.
void AddBotSummary(nlohmann::json& s, const game::BotSummary& b, const std::string& outcome) {
    if (outcome != "error")
        s["outcome"] = b.outcome;
    s["kills"] = b.kills;
    s["zones_cleared"] = b.zonesCleared;
    s["coins"] = b.coins;
    if (b.heroFound)
        s["hero"] = {{"position", {b.heroPosition.x, b.heroPosition.y, b.heroPosition.z}},
                     {"health", b.heroHealth},
                     {"max_health", b.heroMaxHealth}};
    else
        s["hero"] = nullptr;
    s["distance_walked"] = b.distanceWalked;
    nlohmann::json strikes = nlohmann::json::object();
    for (const auto& [clip, count] : b.strikes)
        strikes[clip] = count;
    s["strikes"] = strikes;
    nlohmann::json combos = nlohmann::json::object();
    for (const auto& [inputs, count] : b.fullCombos)
        combos[inputs] = count;
    s["full_combos"] = combos;
    s["rolls"] = b.rolls;
    s["lowest_health"] = b.lowestHealth;
    nlohmann::json enemyStrikes = nlohmann::json::object();
    for (const auto& [kind, count] : b.enemyStrikes)
        enemyStrikes[kind] = count;
    s["enemy_strikes"] = enemyStrikes;
    s["arrows"] = {{"shot", b.arrowsShot}, {"hit", b.arrowsHit}};
    if (b.campaign)
        s["campaign"] = {{"levels_won", b.levelsWon},
                         {"levels_lost", b.levelsLost},
                         {"coins_earned", b.coinsEarned},
                         {"coins_spent", b.coinsSpent},
                         {"gems", b.gems},
                         {"gems_earned", b.gemsEarned},
                         {"gems_spent", b.gemsSpent},
                         {"upgrades_bought", b.upgradesBought},
                         {"rewards_claimed", b.rewardsClaimed},
                         {"lives_left", b.livesLeft}};
}

// Where the hero ended and the coin balance, read after the last frame (the bot's own view is a
// frame older), so a run and its replay compare equal.
void AddHeroSummary(nlohmann::json& s, const game::RunSummary& run) {
    if (run.heroFound) {
        const ry::Vector3 p = run.heroPosition;
        s["hero"] = {{"position", {p.x, p.y, p.z}}, {"health", run.heroHealth}, {"max_health", run.heroMaxHealth}};
    } else {
        s["hero"] = nullptr;
    }
    if (run.hasCoins)
        s["coins"] = run.coins;
}

nlohmann::json MakeSummary(const ProgramOptions& options, ry::Runtime& rt, const std::string& outcome,
                           game::RunSummary& run) {
    nlohmann::json s;
    s["frames"] = rt.GetClock().frameCount;
    s["scene"] = rt.ActiveScene().Name();
    s["elapsed"] = ry::Time::TimeSinceLevelLoad();
    s["log_errors"] = ry::Log::ErrorCount();
    s["outcome"] = outcome;
    run = game::Game::Summarize(rt, options.bot);
    if (run.botRan)
        AddBotSummary(s, run.bot, outcome);
    AddHeroSummary(s, run);  // the end state, after the last frame
    return s;
}

bool WriteSummary(const ProgramOptions& options, ry::Runtime& rt, const std::string& outcome) {
    game::RunSummary run;
    const nlohmann::json s = MakeSummary(options, rt, outcome, run);
    std::ofstream out(options.summary);
    if (!out)
        return false;
    out << s.dump(2) << "\n";
    return static_cast<bool>(out);
}

// The wall clock: the computer's in a window; a fixed one headless, and in a replay the one its
// recording saw (its start and every jump), so a replay reads the very same times.
void ProvideClock(const ProgramOptions& options, ry::Runtime& rt, const ry::InputScript& replay) {
    if (!options.replay.empty())
        rt.ProvideService<ry::Clock>(ry::ClockRecording::ReplayClock(replay));
    else if (options.headless)
        rt.ProvideService<ry::Clock>(std::make_unique<ry::FixedClock>());
    else
        rt.ProvideService<ry::Clock>(std::make_unique<ry::LocalClock>());
}

// Ads and purchases: the sandbox card and confirm dialog in a window, scripted providers that
// answer at once headless; a replay uses the kind its recording used (meta "services"), so the
// recorded taps land on the same cards and dialogs. The store's ledger lives beside the saved
// progress.
bool UsesSandboxServices(const ProgramOptions& options, const ry::InputScript& replay) {
    if (!options.replay.empty())
        return replay.MetaValue("services") == "sandbox";
    return !options.headless;
}

void ProvideAdsAndStore(const ProgramOptions& options, ry::Runtime& rt, const ry::InputScript& replay) {
    const bool scripted = !UsesSandboxServices(options, replay);
    ry::LocalAdsService::Settings ads;
    ads.failing = options.servicesFail;
    std::unique_ptr<ry::LocalAdsService> adsProvider;
    if (scripted)
        adsProvider = std::make_unique<ry::ScriptedAdsService>(ads);
    else
        adsProvider = std::make_unique<ry::SandboxAdsService>(ads);
    rt.ProvideService<ry::AdsService>(std::move(adsProvider));

    std::string ledgerDirectory;
    if (ry::Prefs::IsPersistent()) {
        const std::string store = ry::Prefs::StorePath();
        ledgerDirectory = store.substr(0, store.find_last_of('/'));
    }
    std::unique_ptr<ry::LocalPurchaseService> store;
    if (scripted)
        store = std::make_unique<ry::ScriptedPurchaseService>(ry::StoreCatalogue::FromContent(), ledgerDirectory);
    else
        store = std::make_unique<ry::SandboxPurchaseService>(ry::StoreCatalogue::FromContent(), ledgerDirectory);
    store->failing = options.servicesFail;
    rt.ProvideService<ry::PurchaseService>(std::move(store));
}

bool StartInput(const ProgramOptions& options, ry::Runtime& rt, const std::string& scene, ry::InputScript replay,
                std::string& error) {
    ry::InputSystem& input = ry::Input::System();
    if (!options.replay.empty())
        input.StartReplay(std::move(replay));
    if (!options.record.empty()) {
        if (!input.StartRecording(options.record, error)) {
            error = "cannot record to '" + options.record + "': " + error;
            return false;
        }
        input.Recorder()->SetMeta("seed", std::to_string(options.seed));  // record and replay never go together
        if (ry::InputLog::IsValidMetaWord(scene))
            input.Recorder()->SetMeta("scene", scene);
        if (ry::Clock* clock = rt.GetService<ry::Clock>())
            ry::ClockRecording::Record(*clock, input);
        input.Recorder()->SetMeta("services", UsesSandboxServices(options, ry::InputScript()) ? "sandbox" : "scripted");
    }
    return true;
}

// One run of the program, from its first frame to its last. It lives on the heap: in the browser
// the frames run from the page after RunProgram has returned.
struct ProgramSession {
    explicit ProgramSession(const ProgramOptions& o) : options(o) {}
    ProgramOptions options;
    ry::Runtime rt;
    std::unique_ptr<ry::Window> window;  // declared after the runtime: it goes first
    std::string failure;
    int exitCode = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

int g_finishedExitCode = 0;                  // the exit code of the last session that finished
ProgramSession* g_runningSession = nullptr;  // between the first frame and the last

// One frame; false once the run is over.
bool StepSession(void* context) {
    ProgramSession& s = *static_cast<ProgramSession*>(context);
    const ProgramOptions& options = s.options;
    ry::Runtime& rt = s.rt;
    if (rt.QuitRequested())
        return false;
    if (options.frames > 0 && rt.GetClock().frameCount >= options.frames)
        return false;
    ry::InputSystem& input = ry::Input::System();
    const bool replaying = !options.replay.empty();
    // A replay ends with its recording, and steps each frame with the recorded frame time.
    if (replaying && input.IsScriptFinished())
        return false;
    // A run that is told how many frames to play, or that the bot plays, steps fixed 1/60 s frames
    // in a window too: what it shows after N frames is the same on a busy machine as on an idle one.
    // With a frame count it runs as fast as the machine draws; otherwise, without vsync (which the
    // settings may switch), the loop paces itself at about 60 frames a second so that a person can
    // watch.
    const bool fixedStep = options.headless || options.frames > 0 || options.bot;
    const auto frameBudget = std::chrono::microseconds(16667);
    const auto start = std::chrono::steady_clock::now();
    float dt = kHeadlessFrameTime;
    if (replaying)
        dt = input.NextFrameTime(kHeadlessFrameTime);
    else if (!fixedStep)
        dt = std::chrono::duration<float>(start - s.last).count();
    s.last = start;
    rt.Step(dt);
    if (s.window && !s.window->HasVsync() && options.frames == 0) {
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < frameBudget)
            std::this_thread::sleep_for(frameBudget - spent);
    }
    return true;
}

// What follows the last frame: screenshot, recording, summary; then the runtime goes (its objects'
// last writes included) before the store closes.
void FinishSession(void* context) {
    std::unique_ptr<ProgramSession> session(static_cast<ProgramSession*>(context));
    g_runningSession = nullptr;
    ProgramSession& s = *session;
    const ProgramOptions& options = s.options;
    if (s.failure.empty()) {
        if (!options.screenshot.empty() && !ry::Renderer::SaveScreenshot(options.screenshot))
            s.failure = "cannot write the screenshot '" + options.screenshot + "'";
        std::string error;
        if (!options.record.empty() && !ry::Input::System().StopRecording(error))
            s.failure = "cannot finish the recording: " + error;
        s.exitCode = s.rt.ExitCode();
        if (!options.summary.empty() && !WriteSummary(options, s.rt, s.exitCode == 0 ? "stopped" : "error"))
            s.failure = "cannot write the summary '" + options.summary + "'";
        else if (s.exitCode == 2 && !s.rt.LastSceneLoadError().empty())
            s.failure = s.rt.LastSceneLoadError();
    }
    const std::string failure = s.failure;
    const int exitCode = s.exitCode;
    session.reset();
    ry::Prefs::Close();
    ry::Log::Flush();
    g_finishedExitCode = failure.empty() ? exitCode : Fail(failure);
}

}  // namespace

int RunProgram(const ProgramOptions& options) {
    StartupLog startupLog;
    // A refusal before the first frame: the store closes and the reason is printed once.
    auto refuse = [&startupLog](const std::string& reason) {
        ry::Prefs::Close();
        startupLog.Release(reason);
        return Fail(reason);
    };
    if (!options.logFile.empty() && !ry::Log::SetFile(options.logFile))
        return refuse("cannot write the log file '" + options.logFile + "'");
    if (!options.content.empty())
        ry::Resources::SetContentRoot(options.content);
    ry::RegisterEngineComponents();
    game::Game::Register();
    ry::Random::Seed(options.seed);

    // Saved progress: the chosen profile, else the default one. A profile that cannot be used
    // leaves the game playing with an in-memory store (the reason is logged).
    static ThrowawayProfile throwaway;  // removed when the program ends (in the browser the frames outlive this call)
    const bool scripted = options.bot || !options.replay.empty() || !options.record.empty();
    if (options.profile.empty() && scripted) {
        std::string error;
        if (!throwaway.Make(error))
            return refuse(error);
        ry::Log::Info(
            "PREFS: a throwaway profile for this run (--bot, --record and --replay leave the saved "
            "progress alone unless --profile is given)");
    }
    const std::string profile = !options.profile.empty() ? options.profile
                                : scripted               ? throwaway.Path()
                                                         : ry::Prefs::DefaultDirectory();
    if (!profile.empty() && !ry::Prefs::Open(profile) && ry::Prefs::ProfileInUse())
        return refuse("the profile '" + profile +
                      "' is in use by another copy of Ryvane (close it first, or choose another --profile)");

    // A replay starts where its recording started: the same scene and seed unless told otherwise.
    ry::InputScript replay;
    std::string sceneName = options.scene;
    if (!options.replay.empty()) {
        std::string error;
        if (!ry::InputLog::ReadRecording(options.replay, replay, error))
            return refuse("cannot replay: " + error);
        if (sceneName.empty())
            sceneName = replay.MetaValue("scene");
        const std::string recordedSeed = replay.MetaValue("seed");
        if (!options.seedGiven && !recordedSeed.empty()) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(recordedSeed.c_str(), &end, 10);
            if (!end || *end != '\0')
                return refuse("cannot replay: the recording's seed '" + recordedSeed + "' is not a number");
            ry::Random::Seed(value);
        }
    }
    const std::string scene = sceneName.empty() ? ry::SceneManager::NameOfBuildIndex(0) : sceneName;
    if (scene.empty())
        return refuse("the build list " + ry::Resources::PathInContent("scenes/index.json") + " names no scene");
    if (!ry::SceneManager::SceneExists(scene))
        return refuse(ry::SceneManager::NoSuchSceneMessage(scene));
    auto session = std::make_unique<ProgramSession>(options);
    ry::Runtime& rt = session->rt;
    ProvideClock(options, rt, replay);
    ProvideAdsAndStore(options, rt, replay);
    std::string error;
    if (!options.headless) {
        ry::WindowConfig config;
        config.width = options.width;
        config.height = options.height;
        session->window = ry::Window::Open(config, error);
        if (!session->window) {
            session.reset();
            return refuse("cannot open the window: " + error +
                          "; run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen to draw "
                          "without a display");
        }
        ry::Renderer::Current();
        ry::AudioSystem::Get().OpenDevice();
    }
    game::Game::ApplySettings();  // volumes, and fullscreen and vsync of the window
    bool ready = false;
    if (!rt.LoadSceneNow(scene, error)) {
        session->failure = "cannot start scene '" + scene + "': " + error;
    } else if (!StartInput(options, rt, scene, std::move(replay), error)) {
        session->failure = error;
    } else {
        if (options.bot)
            game::Game::InstallBot(rt);
        ready = true;
    }
    startupLog.Release(session->failure);
    if (!ready) {
        FinishSession(session.release());
        return g_finishedExitCode;
    }
    // On the desktop this returns after the last frame; in the browser the page runs the frames.
    session->last = std::chrono::steady_clock::now();
    g_runningSession = session.get();
    if (ry::FrameLoop::Run(&StepSession, &FinishSession, session.release()))
        return g_finishedExitCode;
    return 0;
}

}  // namespace app

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page reads the running game's summary (the --summary fields, and the strikes the hero has
// started) as JSON; "null" before the first frame and after the last.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ryvane_summary() {
    static std::string text;
    if (!app::g_runningSession) {
        text = "null";
        return text.c_str();
    }
    game::RunSummary run;
    nlohmann::json s = app::MakeSummary(app::g_runningSession->options, app::g_runningSession->rt, "running", run);
    s["hero_strikes"] = run.heroStrikes;
    // Where the on-screen controls are, in window (CSS) pixels, so the page can be driven by touch.
    const ry::TouchControls& controls = ry::Input::System().Controls();
    auto circle = [](const ry::TouchControls::PixelCircle& c) {
        return nlohmann::json{{"x", c.centre.x}, {"y", c.centre.y}, {"r", c.radius}};
    };
    s["screen"] = {controls.ScreenWidth(), controls.ScreenHeight()};
    s["touch_controls"] = {{"visible", controls.IsVisible()},
                           {"stick", circle(controls.StickPixels())},
                           {"x", circle(controls.ButtonPixels(ry::TouchButton::X))},
                           {"o", circle(controls.ButtonPixels(ry::TouchButton::O))},
                           {"roll", circle(controls.ButtonPixels(ry::TouchButton::Roll))}};
    text = s.dump();
    return text.c_str();
}
#endif
