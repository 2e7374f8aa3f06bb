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
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/autoplay/TowerAutoplaySession.h"
#include "game/ui/WindowPrefs.h"
#include "platform/ads/AdsSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixer.h"
#include "platform/automation/InputCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptValue.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/FrameLoop.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Window.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"

namespace fs = std::filesystem;
using namespace velkor;

namespace {

const char* kUsage =
    "usage: velkor [options]\n"
    "  (no mode)                the game in a window, starting at build index 0\n"
    "  --headless --script FILE run an automation script without window or sound ('-' = stdin)\n"
    "  --script FILE            the same script with the window and renderer\n"
    "  --headless --autoplay S  a bot plays the main map for S seconds of game time (0 < S <= 1e6);\n"
    "                           with --scene IndraTower (or a tower level): the tower mode\n"
    "  --scene N|NAME           start at this scene instead of build index 0\n"
    "  --data-dir DIR           where the save store lives (not empty)\n"
    "  --fresh-data             start from an empty save store (moves nothing aside: deletes save.db)\n"
    "  --assets DIR             where the content is\n"
    "  --dev                    development build (higher start balances for absent keys)\n"
    "  --seed N                 seed the random generator, 0 to 4294967295 (headless runs repeat exactly)\n"
    "  --help, --version\n";

struct Options {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<double> autoplay;
    std::optional<std::string> scene;
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;
    bool freshData = false;
    bool dev = false;
    std::optional<std::uint32_t> seed;
};

[[noreturn]] void Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "velkor: %s\n", message.c_str());
    std::exit(code);
}

// The longest autoplay run, in seconds of game time (about eleven and a half days).
constexpr double kMaxAutoplaySeconds = 1e6;

double ParseNumber(const std::string& flag, const std::string& text) {
    try {
        return ScriptValue::Number(text, "a number");
    } catch (const ValueError&) {
        Fail(flag + " expects a finite number, got \"" + text + "\"");
    }
}

Options Parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--autoplay") {
            double s = ParseNumber(a, value());
            if (s <= 0 || s > kMaxAutoplaySeconds)
                Fail("--autoplay expects a number of seconds above 0 and at most 1e6");
            o.autoplay = s;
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
                o.seed = static_cast<std::uint32_t>(ScriptValue::Integer(value(), "--seed", 0, 4294967295LL));
            } catch (const ValueError& e) {
                Fail(e.what());
            }
        } else {
            Fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    if (o.script && o.autoplay) Fail("--script and --autoplay cannot be combined");
    if (o.autoplay && !o.headless) Fail("--autoplay runs headless: add --headless");
    return o;
}

std::string FindAssets(const Options& o, const char* argv0) {
    std::vector<fs::path> candidates;
    if (o.assets) {
        candidates.push_back(*o.assets);
    } else {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) exe = fs::absolute(argv0);
        fs::path dir = exe.parent_path();
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            candidates.push_back(dir / "assets");
            dir = dir.parent_path();
        }
        candidates.push_back(fs::path(VELKOR_SOURCE_DIR) / "assets");
    }
    for (const auto& c : candidates)
        if (fs::exists(c / "build.json")) return fs::absolute(c).string();
    if (o.assets) Fail("no content at " + *o.assets + " (its build.json is missing)");
    Fail("cannot find the assets directory; pass --assets DIR");
}

std::string DataDir(const Options& o) {
    if (o.dataDir) return *o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velkor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/velkor";
    return ".velkor";
}

const BuildEntry& StartEntry(const Options& o) {
    if (!o.scene) {
        if (const BuildEntry* e = SceneManager::FindBuildEntry(0)) return *e;
        Fail("the build list is empty");
    }
    const std::string& s = *o.scene;
    const BuildEntry* e = nullptr;
    // Digits beyond nine name no build index (it is never cut to a smaller one); then only a scene
    // of that name can match.
    if (s.size() <= 9 && ScriptValue::IsDigits(s)) e = SceneManager::FindBuildEntry(std::stoi(s));
    if (!e) e = SceneManager::FindBuildEntry(s);
    if (!e) Fail("no scene \"" + s + "\" in the build list");
    return *e;
}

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
        for (const std::string& arg : args) {
            std::string clip = arg;
            if (!clip.empty() && clip.front() == '"') clip = ScriptValue::ParseString(clip, "CLIP");
            bool heard = false;
            for (const Json& s : j["sounds"]) heard = heard || s.value("clip", "") == clip;
            if (!heard) missing.push_back(clip);
        }
        const bool ok = missing.empty();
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
            const bool done = args[0] == "complete" ? ads.Complete() : ads.CloseNow();
            if (!done) throw ValueError("no advert is on screen");
            return {{"cmd", "ads"}, {args[0], true}};
        }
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

int RunScript(const Options& o, const std::function<void()>& step) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (*o.script != "-") {
        file.open(*o.script);
        if (!file) Fail("cannot read script " + *o.script);
        in = &file;
    }
    RegisterLayerCommands();
    ScriptRunner runner(std::cout, step);
    return runner.Run(*in);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    Application::isHeadless = o.headless;
    Application::isDevelopmentBuild = o.dev;
    Application::assetsPath = FindAssets(o, argv[0]);
    Application::persistentDataPath = DataDir(o);
    AssetDatabase::SetRoot(Application::assetsPath);

    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    Random::InitState(seed);

    if (o.freshData) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(fs::path(Application::persistentDataPath) / (std::string("save.db") + suffix), ec);
    }
    SaveStore::SetMessageSink([](const std::string& line) { Debug::LogWarning(line); });
    // The autoplay bot plays on an in-memory store: a soak run never touches the player's progress.
    SaveStore store(o.autoplay ? std::string() : Application::persistentDataPath);
    PlayerPrefs::Install(&store);

    // The window outlives the runtime: the renderer's objects go first.
    std::unique_ptr<Window> window;
    // Only a windowed game opens links (the store page); headless runs record them.
    ExternalLink::spawnEnabled = !o.headless;
    // The game played in a window comes back at the size, place and mode it was left in; windowed
    // scripts (screenshots) always open at the default 1280x720 and leave the remembered one alone.
    const bool remembersWindow = !o.headless && !o.script;
    if (!o.headless) {
        std::string error;
        WindowSettings settings;
        if (remembersWindow)
            if (auto remembered = VelkorProject::WindowPrefs::Load()) settings.set_placement(*remembered);
        window = Window::Open(settings, &error);
        if (!window) Fail("cannot open the window: " + error + " (use --headless without a display)");
    }

    int code = 0;
    {
        Runtime rt;
        VelkorProject::RegisterGameTypes();
        std::string error;
        if (!LayerMask::LoadNames(&error)) Fail(error);
        if (!SceneManager::LoadBuildList(&error)) Fail(error);
        if (!Physics::LoadSettings(&error)) Fail(error);
        if (window && !RenderSystem::Install(rt, *window, &error)) Fail("renderer: " + error);
        SdlMixer* device = nullptr;
        if (window) {
            if (auto mixer = SdlMixer::Open(&error)) {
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

        if (o.autoplay && o.scene && VelkorProject::TowerAutoplaySession::IsTowerScene(StartEntry(o).name)) {
            // The tower mode has its own bot: from its menu through the levels.
            VelkorProject::TowerAutoplaySettings settings{*o.autoplay, seed, StartEntry(o).name};
            std::optional<VelkorProject::TowerAutoplaySummary> summary =
                VelkorProject::TowerAutoplaySession(settings).Run(&error);
            if (!summary) Fail(error);
            std::printf("%s\n", summary->ToJsonLine().c_str());
            std::fflush(stdout);
        } else if (o.autoplay) {
            VelkorProject::AutoplaySettings settings;
            settings.seconds = *o.autoplay;
            settings.seed = seed;
            if (o.scene) settings.scene = StartEntry(o).name;
            std::optional<VelkorProject::AutoplaySummary> summary =
                VelkorProject::AutoplaySession(settings).Run(&error);
            if (!summary) Fail(error);
            std::printf("%s\n", summary->ToJsonLine().c_str());
            std::fflush(stdout);
        } else {
            if (o.scene || !o.script) {
                try {
                    SceneManager::LoadSceneNow(StartEntry(o));
                } catch (const LoadError& e) {
                    Fail(e.what());
                }
            }
            if (o.script) {
                if (window) {
                    FrameLoop loop(*window, [&rt](float dt) { rt.Step(dt); });
                    code = RunScript(o, [&loop] { loop.RunFrame(); });
                } else {
                    code = RunScript(o, [&rt] { rt.StepHeadless(); });
                }
            } else if (window) {
                code = RunWindowed(*window, [&rt](float dt) { rt.Step(dt); });
            } else {
                Fail("--headless needs --script FILE or --autoplay SECONDS");
            }
        }
        SceneManager::Reset();
        if (window) window->onFocusChanged = nullptr;
        if (window && remembersWindow) VelkorProject::WindowPrefs::Save(window->placement());
    }
    PlayerPrefs::Install(nullptr);
    store.Checkpoint();
    return code;
}
