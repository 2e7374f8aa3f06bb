// One windowed frame of IntoTheDark at 1280 x 720 with the OpenGL renderer: a run started (the hero
// and its first enemies on the floor), the whole frame timed on the wall clock from the event pump
// through the game step and drawing to the buffer swap and glFinish, so the GPU's share (llvmpipe
// under Xvfb: the CPU again) is inside. Not paced: the figure is the work, not the frame period.
// Figures: render/IntoTheDark_1280x720/<quality level>, wall milliseconds per frame over 300 frames
// after 60 warm-up frames, with the renderer's own CPU time and what it drew as counters.
//
// `--velkor_picture=DIR` also writes the last measured frame of each level to
// DIR/IntoTheDark_q<level>.png (the run is the same from run to run, so two builds' pictures can be
// compared pixel by pixel).
//
// It needs a display. Without DISPLAY it runs itself again under `xvfb-run` (a 1280x720x24 screen)
// and exits 77 when xvfb-run is not installed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Window.h"
#include "platform/physics/Physics.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PlayerPrefs.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

bool smoke = false;
std::string pictureDir;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((fs::path(dirs.substr(start, end - start)) / program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Replaces this process with itself under xvfb-run. Returns only when that cannot be done, with
// the exit code to end with.
int RerunUnderXvfb(int argc, char** argv) {
    if (std::getenv("VELKOR_UNDER_XVFB")) {
        std::fputs("render_frame: started under xvfb-run but DISPLAY is not set\n", stderr);
        return 1;
    }
    if (!OnPath("xvfb-run")) {
        std::fputs("render_frame: no DISPLAY and no xvfb-run (install xvfb): skipped\n", stderr);
        return 77;
    }
    ::setenv("VELKOR_UNDER_XVFB", "1", 1);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", self};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    raw.reserve(args.size() + 1);
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execvp("xvfb-run", raw.data());
    std::perror("render_frame: xvfb-run");
    return 1;
}

// One window for the whole program (the video layer stays up until exit anyway).
Window* TheWindow(std::string* error) {
    static std::unique_ptr<Window> window = [error] {
        WindowSettings settings;
        settings.title = "velkor render benchmark";
        settings.width = kWidth;
        settings.height = kHeight;
        settings.resizable = false;
        settings.highDpi = false;
        return Window::Open(settings, error);
    }();
    return window.get();
}

void RenderFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int frames = smoke ? 3 : 300;
    const int warmup = smoke ? 2 : 60;
    AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
    PlayerPrefs::ResetMemoryStore();
    std::string error;
    Window* window = TheWindow(&error);
    if (!window) {
        state.SkipWithError(("cannot open the window: " + error).c_str());
        return;
    }
    double cpuMs = 0.0;
    long long drawn = 0, casters = 0, effects = 0;
    for (auto _ : state) {
        Runtime rt;
        VelkorProject::RegisterGameTypes();
        if (!LayerMask::LoadNames(&error) || !SceneManager::LoadBuildList(&error) ||
            !Physics::LoadSettings(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        RenderSystem* renderer = RenderSystem::Install(rt, *window, &error);
        if (!renderer) {
            state.SkipWithError(("renderer: " + error).c_str());
            return;
        }
        QualitySettings::SetQualityLevel(level);
        Application::targetFrameRate = 60;
        const BuildEntry* entry = SceneManager::FindBuildEntry("IntoTheDark");
        if (!entry) {
            state.SkipWithError("no IntoTheDark in the build list");
            return;
        }
        SceneManager::LoadSceneNow(*entry);
        rt.StepHeadless();
        if (!VelkorProject::GameManager::instance) {
            state.SkipWithError("IntoTheDark has no GameManager");
            return;
        }
        VelkorProject::GameManager::instance->StartGame();

        const float dt = 1.0f / 60.0f;
        auto frame = [&] {
            window->PumpEvents();
            rt.Step(dt);
            window->SwapBuffers();
            renderer->Finish();
        };
        for (int i = 0; i < warmup; ++i) frame();
        cpuMs = 0.0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            frame();
            cpuMs += renderer->stats().cpuMilliseconds;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / frames);
        cpuMs /= frames;
        drawn = renderer->stats().meshInstances;
        casters = renderer->stats().shadowCasters;
        effects = renderer->stats().effectBatches;
        if (!pictureDir.empty()) {
            const std::string path = pictureDir + "/IntoTheDark_q" + std::to_string(level) + ".png";
            if (!renderer->Screenshot(path, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        SceneManager::Reset();
        QualitySettings::Reset();
        Application::targetFrameRate = -1;
    }
    state.counters["figure_render_cpu__ms"] = cpuMs;
    state.counters["meshes"] = static_cast<double>(drawn);
    // Counters that are 0 in every repetition would make a NaN spread in the JSON report.
    if (casters > 0) state.counters["shadow_casters"] = static_cast<double>(casters);
    if (effects > 0) state.counters["effect_batches"] = static_cast<double>(effects);
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return RerunUnderXvfb(argc, argv);
    std::vector<char*> args;
    const std::string pictureFlag = "--velkor_picture=";
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]).starts_with(pictureFlag)) {
            pictureDir = std::string(argv[i]).substr(pictureFlag.size());
        } else {
            args.push_back(argv[i]);
        }
    }
    return velkor::bench::Main(static_cast<int>(args.size()), args.data(), [](bool tiny) {
        smoke = tiny;
        auto* b = benchmark::RegisterBenchmark("render/IntoTheDark_1280x720", RenderFrame)
                      ->UseManualTime()
                      ->Unit(benchmark::kMillisecond)
                      ->ArgName("quality")
                      ->Iterations(1);
        if (smoke) {
            b->Arg(2);
        } else {
            for (int level = 0; level < static_cast<int>(QualitySettings::presets().size()); ++level)
                b->Arg(level);
        }
    });
}
