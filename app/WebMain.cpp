// velkor in the browser: the windowed game as the page plays it (built by ./web.sh; see docs/web.md).
//
// The page (web/shell.html with web/pre.js) has mounted the browser's persistent storage at /data and
// read it back before main() runs; the content is packed at /assets. Frames come from the browser's
// animation frames, never from a loop of our own. After each frame a change of the save file is
// written back to the browser's storage, and the page's status (window.velkor: scene, kills, frame
// time) is brought up to date for the player's tools and the browser test.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/UiScaleSetting.h"
#include "platform/ads/AdsSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixer.h"
#include "platform/automation/ElementLocator.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/FrameLoop.h"
#include "platform/input/Window.h"
#include "platform/physics/Physics.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"

using namespace velkor;

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "velkor: %s\n", message.c_str());
    EM_ASM(
        {
            if (Module.velkorFailed) Module.velkorFailed(UTF8ToString($0));
        },
        message.c_str());
    emscripten_force_exit(2);
    __builtin_unreachable();
}

struct WebGame {
    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Window> window;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<FrameLoop> loop;
    SdlMixer* device = nullptr;
    double workSum = 0.0;  // seconds of frame work over the frames of the current report
    int workFrames = 0;
    double lastFrameMs = 0.0;
    double intervalStart = -1.0;  // when the frames of the current report began (seconds)
    double lastIntervalMs = 0.0;  // the browser's time from one animation frame to the next

    // Writes the save file back to the browser's storage when it changed since the last time
    // (web/pre.js compares the files' times of change, to the millisecond, and sizes), or at once.
    static void SyncSave(bool evenUnchanged = false) {
        EM_ASM(
            {
                if (Module.velkorSyncSave) Module.velkorSyncSave(!!$0);
            },
            evenUnchanged ? 1 : 0);
    }

    void Report() {
        const Scene* scene = SceneManager::GetActiveScene();
        const std::string name = scene ? scene->name : std::string();
        const double now = Window::Now();
        if (intervalStart < 0.0) intervalStart = now;
        workSum += loop->lastWorkSeconds();
        ++workFrames;
        // The averages over a second of frames; the status shows the last full second.
        if (now - intervalStart >= 1.0) {
            lastFrameMs = 1000.0 * workSum / workFrames;
            lastIntervalMs = 1000.0 * (now - intervalStart) / workFrames;
            workSum = 0.0;
            workFrames = 0;
            intervalStart = now;
        }
        EM_ASM(
            {
                if (Module.velkorStatus)
                    Module.velkorStatus({
                        scene : UTF8ToString($0),
                        kills : $1,
                        frames : $2,
                        frameMs : $3,
                        intervalMs : $8,
                        paused : !!$9,
                        width : $4,
                        height : $5,
                        quality : $6,
                        focused : !!$7
                    });
            },
            name.c_str(), VelkorProject::GameManager::enemyDeathCount, static_cast<double>(loop->frames()),
            lastFrameMs, window->drawableWidth(), window->drawableHeight(),
            QualitySettings::GetQualityLevel(), Application::isFocused ? 1 : 0, lastIntervalMs,
            Time::timeScale == 0.0f ? 1 : 0);
    }
};

WebGame* theGame = nullptr;

void Frame(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    if (!game->loop->RunFrame()) {
        emscripten_cancel_main_loop();
        return;
    }
    WebGame::SyncSave();
    game->Report();
}

}  // namespace

// The page's read-only look at the saved progress: every key and its value as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velkor_saved_json() {
    static std::string text;
    Json out = Json::object();
    for (const std::string& key : PlayerPrefs::Current().Keys())
        if (const auto value = PlayerPrefs::Current().Get(key))
            std::visit([&](const auto& v) { out[key] = v; }, *value);
    // Text that is not UTF-8 is shown with replacement characters rather than refused.
    text = out.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.c_str();
}

// Where on the page a UI element is, for a finger to find it (ElementLocator's answer with its
// points in the page's CSS pixels, origin top-left). Reads only.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velkor_locate(const char* target, float h, float v) {
    static std::string text;
    Json out = ElementLocator::Locate(target, h, v);
    const Window& w = *theGame->window;
    const double sx = static_cast<double>(w.width()) / std::max(1, w.drawableWidth());
    const double sy = static_cast<double>(w.height()) / std::max(1, w.drawableHeight());
    for (const char* key : {"centre", "press", "hold"}) {
        if (!out.contains(key)) continue;
        const double x = out[key][0].get<double>(), y = out[key][1].get<double>();
        out[key] = Json::array({x * sx, (w.drawableHeight() - y) * sy});
    }
    text = out.dump();
    return text.c_str();
}

// The page is being hidden (a tab switch, the phone's home button, the tab closing): the browser
// runs no more animation frames, so the game is given one frame now to see the window hidden
// (which pauses a run and writes the save file through to the browser's storage).
extern "C" EMSCRIPTEN_KEEPALIVE void velkor_page_hidden() {
    if (!theGame || !theGame->loop) return;
    Frame(theGame);
    theGame->store->Checkpoint();
    WebGame::SyncSave(true);
}

int main() {
    Application::isHeadless = false;
    Application::assetsPath = kAssetsDir;
    Application::persistentDataPath = kDataDir;
    AssetDatabase::SetRoot(Application::assetsPath);
    Random::InitState(std::random_device{}());

    auto* game = new WebGame();  // lives as long as the page
    theGame = game;
    SaveStore::SetMessageSink([](const std::string& line) { Debug::LogWarning(line); });
    game->store = std::make_unique<SaveStore>(kDataDir);
    PlayerPrefs::Install(game->store.get());
    // Every canvas is laid out at the interface scale the player chose, from the first frame on.
    VelkorProject::UiScaleSetting::ApplySaved();
    // Phones start at the Low preset; a level the player chose is kept.
    if (!PlayerPrefs::HasKey("QualityLevel")) PlayerPrefs::SetInt("QualityLevel", 0);
    QualitySettings::SetQualityLevel(PlayerPrefs::GetInt("QualityLevel", 0));
    EM_ASM({
        if (Module.velkorMarkSaved) Module.velkorMarkSaved();
    });

    // The canvas fills the page; the window opens at the size the page gives it.
    WindowSettings settings;
    settings.width = EM_ASM_INT({ return Math.max(1, Math.round(window.innerWidth)); });
    settings.height = EM_ASM_INT({ return Math.max(1, Math.round(window.innerHeight)); });
    std::string error;
    game->window = Window::Open(settings, &error);
    if (!game->window) Fail("cannot open the window: " + error);
    // Links (the store page) open in a new tab (ExternalLink::Open asks the page).
    ExternalLink::spawnEnabled = true;

    game->runtime = std::make_unique<Runtime>();
    Runtime& rt = *game->runtime;
    VelkorProject::RegisterGameTypes();
    if (!LayerMask::LoadNames(&error)) Fail(error);
    if (!SceneManager::LoadBuildList(&error)) Fail(error);
    if (!Physics::LoadSettings(&error)) Fail(error);
    if (!RenderSystem::Install(rt, *game->window, &error)) Fail("renderer: " + error);
    if (auto mixer = SdlMixer::Open(&error)) {
        game->device = mixer.get();
        AudioSystem::Current().SetMixer(std::move(mixer));
    } else {
        Debug::LogWarning("no sound device (" + error + "): the game plays silent");
    }
    // Leaving the tab (or the browser) saves the progress into the browser's storage at once and
    // silences the game until it comes back.
    game->window->onFocusChanged = [game](bool focused) {
        if (!focused) {
            game->store->Checkpoint();
            WebGame::SyncSave(true);
        }
        if (game->device) game->device->SetDeviceMuted(!focused);
    };

    const BuildEntry* start = SceneManager::FindBuildEntry(0);
    if (!start) Fail("the build list is empty");
    try {
        SceneManager::LoadSceneNow(*start);
    } catch (const LoadError& e) {
        Fail(e.what());
    }
    game->loop = std::make_unique<FrameLoop>(*game->window, [&rt](float dt) { rt.Step(dt); });
    // The browser calls Frame before each repaint; main() returns to it here and never comes back.
    emscripten_set_main_loop_arg(Frame, game, 0, 1);
    return 0;
}
