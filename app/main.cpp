// velkor: the game in a window, or headless for automation scripts and the autoplay bot.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/GameTypes.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/autoplay/TowerAutoplaySession.h"
#include "game/progression/SaveTransfer.h"
#include "game/progression/UpgradeLevels.h"
#include "game/run/RunSummary.h"
#include "game/ui/UiScaleSetting.h"
#include "game/ui/WindowPrefs.h"
#include "platform/ads/AdsSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixer.h"
#include "platform/automation/InputCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptValue.h"
#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "platform/core/InputTap.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/FrameLoop.h"
#include "platform/input/Keyboard.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayPlayer.h"
#include "platform/input/ReplayRecorder.h"
#include "platform/input/Window.h"
#include "platform/physics/Physics.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"

namespace fs = std::filesystem;
using namespace velkor;

namespace {

// Parse prints this text whole for --help, while its error messages only point to it. The bounds
// quoted here are plain text: the checks use kMaxAutoplaySeconds, UpgradeLevels::kTop and the
// seed's own range, so a changed limit needs a changed line here too.
const char* kUsage =
    "usage: velkor [options]\n"
    "  (no mode)                the game in a window, starting at build index 0\n"
    "  --headless --script FILE run an automation script without window or sound ('-' = stdin)\n"
    "  --script FILE            the same script with the window and renderer, each frame a fixed 1/rate\n"
    "  --real-time              with a windowed --script: frames as long as the window measures them\n"
    "  --headless --autoplay S  a bot plays the main map for S seconds of game time (0 < S <= 1e6)\n"
    "  --upgrades N             with --autoplay: the bow and abilities start at level N (1..6)\n"
    "  --record FILE            write the run's replay (any mode; docs/replays.md)\n"
    "  --replay FILE            play a replay back, in a window or --headless, and print its summary\n"
    "  --scene N|NAME           start at this scene instead of build index 0\n"
    "  --data-dir DIR           where the save store lives (not empty)\n"
    "  --fresh-data             start from an empty save store (moves nothing aside: deletes save.db)\n"
    "  --assets DIR             where the content is\n"
    "  --dev                    development build (higher start balances for absent keys)\n"
    "  --seed N                 seed the random generator, 0 to 4294967295 (headless runs repeat exactly)\n"
    "  --export-save FILE       write every saved value of --data-dir's save into FILE (JSON), then exit\n"
    "  --import-save FILE       check FILE whole, keep the save aside as a backup, replace it, then exit\n"
    "  --help, --version\n";

// Parse fills this once from the command line. For a replay, main then writes the header's seed,
// dev flag, scene and bot settings over it, so the later start-up code reads one set of values
// however the run was asked for. An empty optional means the flag was not given, which is not the
// same as an empty text.
struct Options {
    bool headless = false;
    std::optional<std::string> script;
    bool realTime = false;
    std::optional<double> autoplay;
    std::optional<std::string> scene;
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;
    bool freshData = false;
    bool dev = false;
    // Without a value main draws a seed from std::random_device.
    std::optional<std::uint32_t> seed;
    // Zero means not given: Parse accepts no level below 1, so the tests for "> 0" are enough and
    // no optional is needed.
    int upgrades = 0;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    // Portable saves: one of them, and nothing is played.
    std::optional<std::string> exportSave;
    std::optional<std::string> importSave;
};

// Ends the process through std::exit, so the destructors of main's locals (store, window, runtime)
// do not run. The default code is 2; a replay that leaves its recording passes 1, the same code
// main returns when the end summaries differ. Being noreturn, it lets functions such as
// ParseNumber and FindAssets end without a return value.
[[noreturn]] void Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "velkor: %s\n", message.c_str());
    std::exit(code);
}

// The longest autoplay run, in seconds of game time (about eleven and a half days).
constexpr double kMaxAutoplaySeconds = 1e6;

// Turns the ValueError of ScriptValue::Number into a message that names the flag, then exits.
double ParseNumber(const std::string& flag, const std::string& text) {
    try {
        return ScriptValue::Number(text, "a number");
    } catch (const ValueError&) {
        Fail(flag + " expects a finite number, got \"" + text + "\"");
    }
}

// Reads the arguments from left to right, so an option given twice keeps its last value. Rules
// about combinations wait until the loop is done, which makes them independent of the order of the
// flags. --help and --version exit as soon as they are reached, so a mistake before them is
// reported first and one after them is never seen.
Options Parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the flag and moves i past it, so the loop does not read it as
        // an option. The text is taken as it stands: "--script --dev" names a script called
        // "--dev". The reference a still names the flag after the step, because it is bound to the
        // element and args never changes size.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) Fail(a + " needs a value (see --help)");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("velkor %s\n", VELKOR_VERSION);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--autoplay") {
            double s = ParseNumber(a, value());
            // Zero is refused and 1e6 itself is accepted.
            if (s <= 0 || s > kMaxAutoplaySeconds)
                Fail("--autoplay expects a number of seconds above 0 and at most 1e6");
            o.autoplay = s;
        } else if (a == "--upgrades") {
            // A value out of range arrives as a ValueError, and nothing in main would catch it;
            // turning it into Fail here gives the user a message and exit code 2.
            try {
                o.upgrades = static_cast<int>(
                    ScriptValue::Integer(value(), "--upgrades", 1, VelkorProject::UpgradeLevels::kTop));
            } catch (const ValueError& e) {
                Fail(e.what());
            }
        } else if (a == "--record") {
            o.record = value();
            if (o.record->empty()) Fail("--record needs a file name");
        } else if (a == "--replay") {
            o.replay = value();
            if (o.replay->empty()) Fail("--replay needs a file name");
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir->empty()) Fail("--data-dir needs a directory (an empty name saves nothing)");
        } else if (a == "--assets") {
            o.assets = value();
        } else if (a == "--fresh-data") {
            o.freshData = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--seed") {
            try {
                // The upper bound is 2^32 - 1, the largest 32-bit unsigned value, so the cast
                // cannot lose digits. It is written as a long long because it does not fit a
                // 32-bit int.
                o.seed = static_cast<std::uint32_t>(ScriptValue::Integer(value(), "--seed", 0, 4294967295LL));
            } catch (const ValueError& e) {
                Fail(e.what());
            }
        } else if (a == "--export-save" || a == "--import-save") {
            std::string file = value();
            if (file.empty()) Fail(a + " needs a file name");
            (a == "--export-save" ? o.exportSave : o.importSave) = file;
        } else {
            Fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    // Each of these two drives the whole run and picks its own branch in main, so only one can be
    // given.
    if (o.script && o.autoplay) Fail("--script and --autoplay cannot be combined");
    if (o.realTime && (!o.script || o.headless)) Fail("--real-time is for a windowed --script");
    if (o.record && o.replay) Fail("--record and --replay cannot be combined");
    if (o.replay) {
        // The replay says how its run started; only where and how to show it is left to choose.
        const std::pair<bool, const char*> fixed[] = {{o.script.has_value(), "--script"},
                                                      {o.autoplay.has_value(), "--autoplay"},
                                                      {o.scene.has_value(), "--scene"},
                                                      {o.seed.has_value(), "--seed"},
                                                      {o.dev, "--dev"},
                                                      {o.freshData, "--fresh-data"},
                                                      {o.upgrades > 0, "--upgrades"}};
        // The first flag in the table's order is the one named. main writes a replay's own values
        // into these same fields only after Parse has returned, so whatever is set here came from
        // the command line.
        for (const auto& [given, flag] : fixed)
            if (given)
                Fail(std::string("--replay starts the run as it was recorded: it cannot be combined with ") +
                     flag);
    }
    if (o.upgrades > 0 && !o.autoplay) Fail("--upgrades is for the autoplay bot: add --autoplay SECONDS");
    // This holds for a live bot only. A replayed bot run gets its autoplay value from the header
    // after Parse, which is how it can be shown in a window.
    if (o.autoplay && !o.headless) Fail("--autoplay runs headless: add --headless");
    // At least one of the two is set when the inner test runs, so equal has_value() results can
    // only mean that both were given.
    if ((o.exportSave || o.importSave) && (o.exportSave.has_value() == o.importSave.has_value() || o.script ||
                                           o.autoplay || o.scene || o.record || o.replay))
        Fail("--export-save and --import-save each run alone (with --data-dir)");
    return o;
}

std::string FindAssets(const Options& o, const char* argv0) {
    std::vector<fs::path> candidates;
    if (o.assets) {
        candidates.push_back(*o.assets);
    } else {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // /proc/self/exe is Linux's link to the running program. Where it cannot be read, argv[0]
        // is resolved against the current directory instead.
        if (ec) exe = fs::absolute(argv0);
        fs::path dir = exe.parent_path();
        // The parent of the root is the root itself, so an absolute path never becomes empty and
        // it is the count that ends the climb.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            candidates.push_back(dir / "assets");
            dir = dir.parent_path();
        }
        candidates.push_back(fs::path(VELKOR_SOURCE_DIR) / "assets");
    }
    // A directory that is merely called "assets" is passed over unless it has a build.json. The
    // answer is made absolute, so it does not depend on the current directory later.
    for (const auto& c : candidates)
        if (fs::exists(c / "build.json")) return fs::absolute(c).string();
    if (o.assets) Fail("no content at " + *o.assets + " (its build.json is missing)");
    Fail("cannot find the assets directory; pass --assets DIR");
}

// The order is --data-dir, XDG_DATA_HOME, HOME, then .velkor in the current directory. A variable
// that is set but empty counts as unset; otherwise an empty HOME would give a path starting at the
// root.
std::string DataDir(const Options& o) {
    if (o.dataDir) return *o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velkor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/velkor";
    return ".velkor";
}

// Resolves --scene, or build index 0 without it, and never returns without an entry. It looks in
// SceneManager's build list, so LoadBuildList must have succeeded before the first call.
const BuildEntry& StartEntry(const Options& o) {
    if (!o.scene) {
        if (const BuildEntry* e = SceneManager::FindBuildEntry(0)) return *e;
        Fail("the build list is empty");
    }
    const std::string& s = *o.scene;
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot overflow.
    const BuildEntry* e = nullptr;
    // Digits beyond nine name no build index (it is never cut to a smaller one); then only a scene
    // of that name can match.
    if (s.size() <= 9 && ScriptValue::IsDigits(s)) e = SceneManager::FindBuildEntry(std::stoi(s));
    // Also reached when the text was a number that matched no index: "7" without a build index 7
    // is still tried as a scene named "7".
    if (!e) e = SceneManager::FindBuildEntry(s);
    if (!e) Fail("no scene \"" + s + "\" in the build list");
    return *e;
}

// Adds the commands a script needs beyond the runner's own. Both RunScript and the replay branch
// of main call it before their runner reads a line, so a recorded command meets the same handlers
// it had when it was recorded. A handler answers with JSON and reports wrong usage by throwing
// ValueError.
void RegisterLayerCommands() {
    RegisterInputCommands();
    ScriptRunner::RegisterCommand("key", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (args.size() != 2 || (args[0] != "down" && args[0] != "up"))
            throw ValueError("usage: key down|up NAME");
        if (args[0] == "down")
            Keyboard::Press(args[1]);
        else
            Keyboard::Release(args[1]);
        return {{"cmd", "key"}, {"phase", args[0]}, {"key", Keyboard::Normalise(args[1])}};
    });
    // The clips played since the last call; with clip names, also an expectation that each of them
    // is among those.
    ScriptRunner::RegisterCommand("sounds", [](ScriptRunner& runner, const std::vector<std::string>& args) {
        Json j = AudioSystem::SoundsJson();
        if (args.empty()) return j;
        Json missing = Json::array();
        // An argument that starts with a quote is parsed as a script string; others are compared
        // as typed. If only "hit" was played, "sounds hit coin" answers with missing ["coin"] and
        // ok false.
        for (const std::string& arg : args) {
            std::string clip = arg;
            if (!clip.empty() && clip.front() == '"') clip = ScriptValue::ParseString(clip, "CLIP");
            bool heard = false;
            for (const Json& s : j["sounds"]) heard = heard || s.value("clip", "") == clip;
            if (!heard) missing.push_back(clip);
        }
        const bool ok = missing.empty();
        // A clip that was not heard is recorded with the runner instead of thrown, so the script
        // still gets the full answer with the missing names.
        runner.RecordExpectation(ok);
        j["expected"] = args;
        j["missing"] = missing;
        j["ok"] = ok;
        return j;
    });
    // The house advert network: force its next answer, finish or close the advert on screen, or
    // print the slots and the shown advert.
    ScriptRunner::RegisterCommand("ads", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        const char* usage = "usage: ads [next ready|no_fill|show_fail | complete | close]";
        AdsSystem& ads = AdsSystem::Current();
        if (args.empty()) return ads.StateJson();
        if (args[0] == "next" && args.size() == 2) {
            AdAnswer answer = AdAnswer::Ready;
            if (args[1] == "ready")
                answer = AdAnswer::Ready;
            else if (args[1] == "no_fill")
                answer = AdAnswer::NoFill;
            else if (args[1] == "show_fail")
                answer = AdAnswer::FailToShow;
            else
                throw ValueError(usage);
            ads.Force(answer);
            return {{"cmd", "ads"}, {"next", args[1]}};
        }
        if (args.size() == 1 && (args[0] == "complete" || args[0] == "close")) {
            // Both calls report by their result whether there was an advert to act on, and a false
            // becomes the script error below.
            const bool done = args[0] == "complete" ? ads.Complete() : ads.CloseNow();
            if (!done) throw ValueError("no advert is on screen");
            return {{"cmd", "ads"}, {args[0], true}};
        }
        // Every other shape of the command ends here, such as "ads next" without an answer or "ads
        // complete" with a further word.
        throw ValueError(usage);
    });
    // Every link the game asked to open (the store page), oldest first.
    ScriptRunner::RegisterCommand("links", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw ValueError("usage: links");
        return {{"cmd", "links"}, {"links", ExternalLink::opened()}};
    });
    ScriptRunner::RegisterCommand(
        "screenshot", [](ScriptRunner&, const std::vector<std::string>& args) -> Json {
            if (args.size() != 1) throw ValueError("usage: screenshot FILE.png");
            std::string file = args[0];
            if (!file.empty() && file.front() == '"') file = ScriptValue::ParseString(file, "FILE.png");
            std::string error;
            if (!Screenshot(file, &error))
                throw ValueError(error.empty() ? "no renderer runs (headless)" : error);
            return {{"cmd", "screenshot"}, {"file", file}};
        });
}

// Feeds the script to a runner and returns its exit code, which becomes the program's. The caller
// decides through step what one frame is: a pass of the window's loop or a bare fixed step. A null
// recorder means the run is not recorded.
int RunScript(const Options& o, const std::function<void()>& step, ReplayRecorder* recorder) {
    std::ifstream file;
    // Both possible targets outlive the runner: std::cin is global, and file belongs to this
    // function rather than to the block that opens it.
    std::istream* in = &std::cin;
    if (*o.script != "-") {
        file.open(*o.script);
        if (!file) Fail("cannot read script " + *o.script);
        in = &file;
    }
    RegisterLayerCommands();
    ScriptRunner runner(std::cout, step);
    // The lines the runner reports here go into the replay, where main's runCommand later runs
    // them again at the same frame.
    if (recorder) runner.onStateCommand = [recorder](const std::string& line) { recorder->Command(line); };
    return runner.Run(*in);
}

// The saved values a replay starts from (RunSummary::SavedValues wrote them).
void SaveFromJson(SaveStore& store, const Json& save) {
    // Each value is an object whose one key tells its type, so {"gold": {"int": 5}} becomes
    // SetInt("gold", 5). Keeping the type matters because the store has a separate setter for
    // each.
    for (const auto& item : save.items()) {
        const Json& v = item.value();
        if (v.contains("int"))
            store.SetInt(item.key(), v["int"].get<int>());
        else if (v.contains("float"))
            store.SetFloat(item.key(), v["float"].get<float>());
        else
            store.SetString(item.key(), v["string"].get<std::string>());
    }
}

// Ends the program for a file that cannot be loaded or that carries another version text. The
// match must be exact, since a replay holds input rather than results and a change in the game's
// rules would lead the same input elsewhere.
Replay LoadReplay(const std::string& path) {
    Replay replay;
    try {
        replay = ReplayFile::Load(path);
    } catch (const ContentError& e) {
        Fail(e.what());
    }
    if (replay.header.version != VELKOR_VERSION)
        Fail(path + " was recorded by velkor " + replay.header.version +
             " and this is velkor " VELKOR_VERSION
             ": a replay plays back only in the version that recorded it");
    return replay;
}

// What a replayed autoplay session is compared by: all of its summary but the wall-clock time.
Json AutoplayPart(const VelkorProject::AutoplaySummary& summary) {
    Json j = summary.ToJson();
    // The same frames take a different real time on each run, so with this key left in, the
    // comparison of end summaries in main would fail even for identical play.
    j.erase("wallSeconds");
    return j;
}

}  // namespace

// Start-up goes from what others depend on to what depends on it: options and replay header, paths
// and seed, save store, window, then the runtime with its scenes. One branch then plays the run as
// tower bot, bot, replay, script or windowed game. Teardown runs the other way, with the runtime
// in an inner block so that it ends before the window and the store.
int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    std::optional<Replay> replay;
    if (o.replay) {
        replay = LoadReplay(*o.replay);
        const ReplayHeader& h = replay->header;
        o.seed = h.seed;
        o.dev = h.dev;
        // Modes "script" and "game" share the other branch: for them the header needs to give only
        // the start scene. Setting o.autoplay here is what later leads a replayed bot run into the
        // bot's branch.
        if (h.mode == "autoplay") {
            o.autoplay = h.autoplaySeconds;
            o.scene = h.autoplayScene;
            o.upgrades = h.upgrades;
        } else {
            o.scene = h.scene;
        }
    }
    Application::isHeadless = o.headless;
    // Headless, no sound is heard: each is synthesised only if something reads its samples.
    AudioClip::renderOnLoad = !o.headless;
    Application::isDevelopmentBuild = o.dev;
    Application::assetsPath = FindAssets(o, argv[0]);
    Application::persistentDataPath = DataDir(o);
    AssetDatabase::SetRoot(Application::assetsPath);

    // Kept in a variable because the bot's settings and the replay header need it as well; a run
    // started without --seed can thus still be replayed.
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    Random::InitState(seed);

    // The names with -wal and -shm are the side files SQLite keeps next to a database. They go
    // together with save.db, so that no old log is left beside a new one. This has to happen
    // before the store below opens the file. The error code is ignored, as a file that does not
    // exist is the normal case on a first run.
    if (o.freshData) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(fs::path(Application::persistentDataPath) / (std::string("save.db") + suffix), ec);
    }
    SaveStore::SetMessageSink([](const std::string& line) { Debug::LogWarning(line); });
    // A transfer opens the store by itself and returns before preferences, window or runtime
    // exist. The result's message goes to stdout on success, and to stderr with exit code 1 on
    // failure.
    if (o.exportSave || o.importSave) {
        SaveStore saves(Application::persistentDataPath);
        const VelkorProject::SaveTransferResult r =
            o.exportSave ? VelkorProject::SaveTransfer::Export(saves, *o.exportSave)
                         : VelkorProject::SaveTransfer::Import(saves, *o.importSave);
        std::fprintf(r.ok ? stdout : stderr, "%s%s\n", r.ok ? "" : "velkor: ", r.message.c_str());
        return r.ok ? 0 : 1;
    }
    // The autoplay bot plays on an in-memory store: a soak run never touches the player's progress.
    // A replay too, starting from the saved values its recording started from.
    SaveStore store(o.autoplay || replay ? std::string() : Application::persistentDataPath);
    // Has to come before UiScaleSetting::ApplySaved, so that the interface scale is the recorded
    // one and touches land on the same elements.
    if (replay) SaveFromJson(store, replay->header.save);
    // PlayerPrefs is given a plain pointer, so the store must stay alive until Install(nullptr) at
    // the end of main.
    PlayerPrefs::Install(&store);
    // Every canvas of every scene is laid out at the player's interface scale.
    VelkorProject::UiScaleSetting::ApplySaved();

    // The window outlives the runtime: the renderer's objects go first.
    std::unique_ptr<Window> window;
    // Only a windowed game opens links (the store page); headless runs record them.
    ExternalLink::spawnEnabled = !o.headless && !replay;
    // The game played in a window comes back at the size, place and mode it was left in; windowed
    // scripts (screenshots) and replays always open at a fixed size and leave the remembered one alone.
    const bool remembersWindow = !o.headless && !o.script && !replay;
    // From here on a null window stands for headless: renderer, sound device and frame loop are
    // each chosen by testing the pointer.
    if (!o.headless) {
        std::string error;
        WindowSettings settings;
        if (remembersWindow)
            if (auto remembered = VelkorProject::WindowPrefs::Load()) settings.set_placement(*remembered);
        window = Window::Open(settings, &error);
        if (!window) Fail("cannot open the window: " + error + " (use --headless without a display)");
    }
    // A replay plays the recorded input alone; what is done to its window must not reach the game.
    InputTap::liveInputIgnored = replay && window;

    // Stays 0 unless the script or the windowed game returns something else, or a replay ends
    // differently from its recording.
    int code = 0;
    {
        // The recorder, the player and the step functions below are declared after rt and use it
        // by reference, so they are destroyed before it.
        Runtime rt;
        VelkorProject::RegisterGameTypes();
        std::string error;
        if (!LayerMask::LoadNames(&error)) Fail(error);
        // StartEntry looks scenes up in this list, so it must be loaded before the bot's settings,
        // the replay header or the first scene ask for an entry.
        if (!SceneManager::LoadBuildList(&error)) Fail(error);
        if (!Physics::LoadSettings(&error)) Fail(error);
        if (window && !RenderSystem::Install(rt, *window, &error)) Fail("renderer: " + error);
        SdlMixer* device = nullptr;
        if (window) {
            if (auto mixer = SdlMixer::Open(&error)) {
                // The mixer is moved into the audio system on the next line, so the plain pointer
                // for muting has to be taken first. It stays null without a sound device, which
                // the focus handler checks.
                device = mixer.get();
                AudioSystem::Current().SetMixer(std::move(mixer));
            } else {
                Debug::LogWarning("no sound device (" + error + "): the game plays silent");
            }
            // Leaving the window saves the progress file and silences the game until it returns.
            window->onFocusChanged = [&store, device, &window, remembersWindow](bool focused) {
                if (!focused && remembersWindow) VelkorProject::WindowPrefs::Save(window->placement());
                if (!focused) store.Checkpoint();
                if (device) device->SetDeviceMuted(!focused);
            };
        }

        // The start of a replayed run: the quality and the screen it was recorded with.
        if (replay) {
            QualitySettings::SetQualityLevel(replay->header.quality, false);
            Screen::SetResolution(replay->header.screenWidth, replay->header.screenHeight);
        }

        VelkorProject::AutoplaySettings autoplaySettings;
        if (o.autoplay) {
            autoplaySettings.seconds = *o.autoplay;
            autoplaySettings.seed = seed;
            autoplaySettings.upgrades = o.upgrades;
            // In a replay the bot makes no moves of its own; the input comes from the player, fed
            // before each frame.
            autoplaySettings.botPlays = !replay;
            // StartEntry turns an index into the scene's name. Without --scene the settings keep
            // their default scene.
            if (o.scene) autoplaySettings.scene = StartEntry(o).name;
        }

        std::unique_ptr<ReplayRecorder> recorder;
        if (o.record) {
            // The header holds what a replay needs to start the same way. It is filled before any
            // scene loads, so quality, screen size and saved values are those from before the
            // first frame.
            ReplayHeader h;
            h.version = VELKOR_VERSION;
            h.seed = seed;
            h.mode = o.autoplay ? "autoplay" : o.script ? "script" : "game";
            if (o.autoplay) {
                h.autoplaySeconds = *o.autoplay;
                h.autoplayScene = autoplaySettings.scene;
            } else if (o.scene || !o.script) {
                // A script without --scene leaves this unset, and the replay reads that as a start
                // on no scene (see opensScene).
                h.scene = StartEntry(o).name;
            }
            h.quality = QualitySettings::GetQualityLevel();
            h.screenWidth = Screen::width;
            h.screenHeight = Screen::height;
            h.windowed = window != nullptr;
            h.dev = o.dev;
            h.upgrades = o.upgrades;
            h.frameSeconds = Runtime::HeadlessFrameTime();
            h.save = VelkorProject::RunSummary::SavedValues(store);
            recorder = ReplayRecorder::Open(*o.record, h, &error);
            if (!recorder) Fail(error);
        }
        std::optional<ReplayPlayer> player;
        // The header and entries move into the player, so from here on they are read through
        // player->replay(). The optional named replay still tests as set, but its contents are
        // gone.
        if (replay) player.emplace(std::move(*replay));

        // One frame of a recorded run: its length goes into the replay when it changes, and what
        // the frame received reaches the file when it ends.
        auto recordedStep = [&rt, &recorder](float seconds) {
            // Without a recorder both hooks fall away and this is a plain step. The order matters
            // otherwise: the length must be known before the frame runs, and the frame's input is
            // complete only after it.
            if (recorder) recorder->FrameTime(seconds);
            rt.Step(seconds);
            if (recorder) recorder->EndFrame();
        };

        const bool towerBot =
            o.autoplay && o.scene && VelkorProject::TowerAutoplaySession::IsTowerScene(StartEntry(o).name);
        if (towerBot && (recorder || player))
            Fail(
                "the tower bot's runs cannot be recorded or replayed yet; record the main map's bot instead");
        // Stays null for the tower bot, which can be neither recorded nor replayed, so nothing
        // below prints or compares it.
        Json summary;
        if (towerBot) {
            // The tower mode has its own bot: from its menu through the levels.
            VelkorProject::TowerAutoplaySettings settings{*o.autoplay, seed, StartEntry(o).name};
            std::optional<VelkorProject::TowerAutoplaySummary> result =
                VelkorProject::TowerAutoplaySession(settings).Run(&error);
            if (!result) Fail(error);
            std::printf("%s\n", result->ToJsonLine().c_str());
            std::fflush(stdout);
        } else if (o.autoplay) {
            VelkorProject::AutoplaySession session(autoplaySettings);
            std::optional<FrameLoop> loop;
            // Parse requires --headless for a live bot, so a window here means a replay. The
            // measured frame time is ignored and the step keeps its fixed length, as it had when
            // the run was recorded.
            if (window) loop.emplace(*window, [&rt](float) { rt.StepHeadless(); });
            if (player) {
                // A replayed session ends with its recording: at the session's own end, or for a
                // recording cut short, after its last entry.
                session.step = [&player, &loop, &rt] {
                    // False ends the session, either here when the recording has nothing left or
                    // just below when the frame loop itself asks to stop.
                    if (player->Done(Time::frameCount)) return false;
                    if (loop) return loop->RunFrame();
                    rt.StepHeadless();
                    return true;
                };
            }
            if (recorder) {
                // The session steps its frames itself and not through recordedStep, so the end of
                // each frame has to be reported here.
                session.afterFrame = [&recorder] { recorder->EndFrame(); };
                // The bot letting go of the screen after the last frame is not part of the run.
                session.onEnd = [] { InputTap::SetListener(nullptr); };
            }
            if (player) {
                session.beforeFrame = [&player, &o] {
                    std::string why;
                    // A bot session has no script, so no function for running commands is passed.
                    // Input that cannot be applied ends the program with code 1.
                    if (!player->Feed(Time::frameCount, nullptr, &why)) Fail(*o.replay + ": " + why, 1);
                };
            }
            std::optional<VelkorProject::AutoplaySummary> result = session.Run(&error);
            if (!result) Fail(error);
            std::printf("%s\n", result->ToJsonLine().c_str());
            std::fflush(stdout);
            summary = VelkorProject::RunSummary::Capture(store);
            // Adds the bot's own result, so the comparison at the end covers it along with the
            // saved values.
            summary["autoplay"] = AutoplayPart(*result);
        } else {
            // A script starts on an empty scene unless --scene names one; a replay starts where its
            // recording did.
            const bool opensScene = player ? player->replay().header.scene.has_value() : o.scene || !o.script;
            if (opensScene) {
                try {
                    const InputTap::GameScope opening;
                    SceneManager::LoadSceneNow(StartEntry(o));
                } catch (const LoadError& e) {
                    Fail(e.what());
                }
            }
            if (player) {
                // The recorded script commands (load, set, call...) run through a runner of their
                // own; their output is not part of the replay.
                RegisterLayerCommands();
                // Collects the output of all commands of the replay, so a failure message also
                // shows what the earlier ones printed.
                std::ostringstream commandOutput;
                // Breaks a circle: the runner steps frames through this function, a frame feeds
                // recorded commands, and those go back to the runner. It is assigned below once
                // the kind of run is known, and must be before the first command, since calling an
                // empty std::function throws.
                std::function<void()> stepFrame;
                ScriptRunner runner(commandOutput, [&stepFrame] { stepFrame(); });
                auto runCommand = [&](const std::string& line) {
                    runner.RunLine(line, 0);
                    // Only code 2 ends the replay here; with any other code it plays on.
                    if (runner.ExitCode() == 2)
                        Fail(*o.replay + ": the recorded command \"" + line +
                                 "\" failed, so the run no longer follows the recording: " +
                                 commandOutput.str(),
                             1);
                };
                // One turn of a replay: applies what was recorded for the current frame, then
                // steps it. A recorded command may step frames itself through stepFrame, so this
                // can be entered again from inside Feed.
                auto frame = [&] {
                    const long long n = Time::frameCount;
                    std::string why;
                    if (!player->Feed(n, runCommand, &why)) Fail(*o.replay + ": " + why, 1);
                    // If a command fed at frame 100 has stepped three frames itself, the count now
                    // stands at 103 and another step would run a frame the recording does not
                    // have. The next turn then goes on from 103. No step follows either once the
                    // recording is done.
                    if (Time::frameCount == n && !player->Done(n)) rt.Step(player->frameSeconds());
                };
                if (window) {
                    FrameLoop loop(*window, [&frame](float) { frame(); });
                    // Frames that a command steps also go through the window's loop, so they are
                    // shown like the others. The loop's measured time is dropped in favour of the
                    // recorded length.
                    stepFrame = [&loop] { loop.RunFrame(); };
                    while (!player->Done(Time::frameCount) && loop.RunFrame()) {
                    }
                } else {
                    // Without a window a command that steps frames enters frame directly.
                    stepFrame = frame;
                    while (!player->Done(Time::frameCount)) frame();
                }
            } else if (o.script) {
                if (window) {
                    // A script's frames are a fixed length by default, as headless ones are, so that
                    // what it waits for happens at the same frame however loaded the machine is.
                    FrameLoop loop(*window, [&recordedStep, realTime = o.realTime](float measured) {
                        // The length chosen here is the one handed to the recorder, so a
                        // --real-time run can be replayed with the frame times it really had.
                        recordedStep(realTime ? measured : Runtime::HeadlessFrameTime());
                    });
                    code = RunScript(
                        o, [&loop] { loop.RunFrame(); }, recorder.get());
                } else {
                    code = RunScript(
                        o, [&recordedStep] { recordedStep(Runtime::HeadlessFrameTime()); }, recorder.get());
                }
            } else if (window) {
                // Ordinary play takes the same recorded step as a script, which is all --record
                // needs here.
                code = RunWindowed(*window, recordedStep);
            } else {
                // A headless run with no script, bot or replay has nothing that would step its
                // frames or end it.
                Fail("--headless needs --script FILE, --autoplay SECONDS or --replay FILE");
            }
            // Taken while the scenes still exist, before SceneManager::Reset below.
            summary = VelkorProject::RunSummary::Capture(store);
        }

        if (o.record || o.replay) {
            std::printf("%s\n", Json{{"run_summary", summary}}.dump().c_str());
            std::fflush(stdout);
        }
        if (recorder) {
            // The frame count and summary written here are what a later replay is held against.
            // Trouble with the file is only a warning and leaves the exit code as it is.
            recorder->Finish(Time::frameCount, summary);
            if (!recorder->ok()) Debug::LogWarning(recorder->error());
            if (code != 0)
                std::fprintf(stderr, "velkor: the run's replay is %s; watch it with: velkor --replay %s\n",
                             recorder->path().c_str(), recorder->path().c_str());
        }
        // Without a recorded end there is nothing to compare, and the replay keeps its exit code.
        // A difference is shown with both summaries and turns the code into 1.
        if (player && player->replay().endFrames && player->replay().endSummary != summary) {
            std::fprintf(
                stderr, "velkor: %s ended otherwise than its recording:\n  recorded %s\n  replayed %s\n",
                o.replay->c_str(), player->replay().endSummary.dump().c_str(), summary.dump().c_str());
            code = 1;
        }
        SceneManager::Reset();
        // The window outlives this block, but its handler holds the mixer's plain pointer, so it
        // is taken off before the teardown.
        if (window) window->onFocusChanged = nullptr;
        // The focus handler saves the placement only when the focus is lost; this covers a game
        // that is closed while it still has the focus.
        if (window && remembersWindow) VelkorProject::WindowPrefs::Save(window->placement());
    }
    InputTap::liveInputIgnored = false;
    // The store is destroyed when main returns, so PlayerPrefs must let go of it first.
    PlayerPrefs::Install(nullptr);
    store.Checkpoint();
    return code;
}
