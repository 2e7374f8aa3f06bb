// Opens a real window, draws a small scene built in code and checks the screenshot. Runs in this
// process when a display is there; without one it runs itself again under xvfb-run, and skips when
// that is missing too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/FrameLoop.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kBackground{0.1f, 0.15f, 0.3f, 1.0f};

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs the current test again in a child process on a virtual display. Returns false to skip.
bool RunUnderXvfb(std::string* skipReason) {
    if (std::getenv("VELKOR_UNDER_XVFB")) {
        ADD_FAILURE() << "started under xvfb-run but DISPLAY is not set";
        return true;
    }
    if (!OnPath("xvfb-run")) {
        *skipReason = "no DISPLAY and no xvfb-run: install xvfb (./test.sh does) to run the window test";
        return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string log =
        (fs::temp_directory_path() / ("velkor-xvfb-" + std::to_string(::getpid()) + ".log")).string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // No leak check in the windowed child: LeakSanitizer's exit scan can crash on the GL driver's
    // threads after the test has passed (see windowed_asan_options in tools/screenshot_common.sh).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    const std::string command =
        "ASAN_OPTIONS='" + asanOptions + "' VELKOR_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
        self + "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + " > '" + log + "' 2>&1";
    const int rc = std::system(command.c_str());
    EXPECT_EQ(rc, 0) << "the window test failed under xvfb-run; its output is in " << log;
    if (rc == 0) fs::remove(log);
    return true;
}

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const ImagePixels& img, int x, int y) {
    return {img.At(x, y, 0), img.At(x, y, 1), img.At(x, y, 2)};
}

// A fixed-size window of the size the pixel checks expect.
std::unique_ptr<Window> OpenTestWindow(const char* title, std::string* error) {
    WindowSettings settings;
    settings.title = title;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.resizable = false;
    settings.highDpi = false;
    return Window::Open(settings, error);
}

class WindowedFrame : public ::testing::Test {
   protected:
    void SetUp() override {
        Debug::SetEcho(false);
        (void)Debug::TakeLines();
        RegisterUiTypes();
        RegisterRenderTypes();
        QualitySettings::Reset();
        RenderSettings::Reset();
    }
    void TearDown() override {
        QualitySettings::Reset();
        RenderSettings::Reset();
        Screen::Reset();
        Debug::SetEcho(true);
    }

    // A floor, a red cube in front of the camera, a directional light and a line of white text in
    // the top-left corner on a dark panel.
    static void BuildScene() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        camera->clearFlags = CameraClearFlags::SolidColor;
        cam->transform()->set_position({0.0f, 2.0f, -5.0f});
        cam->transform()->LookAt(Vector3{0.0f, 0.5f, 0.0f});

        GameObject* sun = GameObject::Create("Sun");
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = 1.0f;
        sun->transform()->set_eulerAngles({50.0f, -30.0f, 0.0f});

        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<MeshFilter>()->mesh = "plane";
        floor->AddComponent<MeshRenderer>()->material().color = {0.45f, 0.45f, 0.42f, 1.0f};

        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<MeshFilter>()->mesh = "cube";
        cube->AddComponent<MeshRenderer>()->material().color = {0.9f, 0.08f, 0.08f, 1.0f};
        cube->transform()->set_position({0.0f, 0.5f, 0.0f});

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(canvas->transform(), false);
        auto* rt = label->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
        rt->anchoredPosition = {20.0f, -20.0f};
        rt->sizeDelta = {600.0f, 120.0f};
        auto* text = label->AddComponent<Text>();
        text->set_text("VELKOR 123");
        text->fontSize = 80;
        text->color = Color::white();
    }
};

TEST_F(WindowedFrame, ScreenshotShowsFloorCubeAndText) {
    if (!HasDisplay()) {
        std::string reason;
        if (!RunUnderXvfb(&reason)) GTEST_SKIP() << reason;
        return;
    }
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow("velkor render test", &error);
    ASSERT_TRUE(window) << error;
    {
        Runtime rt;
        RenderSystem* renderer = RenderSystem::Install(rt, *window, &error);
        ASSERT_TRUE(renderer) << error;
        EXPECT_EQ(RenderSystem::Current(), renderer);
        BuildScene();

        // The full view, then the 3D view at half resolution under a sharp UI.
        for (const float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE("resolution scale " + std::to_string(scale));
            QualitySettings::set_resolutionScale(scale);
            window->PumpEvents();
            rt.StepHeadless();
            window->SwapBuffers();
            rt.StepHeadless();

            // VELKOR_KEEP_SCREENSHOTS=DIR keeps the pictures there to look at.
            const char* keep = std::getenv("VELKOR_KEEP_SCREENSHOTS");
            const fs::path dir = keep && *keep ? fs::path(keep) : fs::temp_directory_path();
            const fs::path file = dir / ("velkor-render-" + std::to_string(::getpid()) + "-scale" +
                                         std::to_string(static_cast<int>(scale * 100)) + ".png");
            ASSERT_TRUE(Screenshot(file.string(), &error)) << error;
            ImagePixels img;
            ASSERT_TRUE(ImageFile::Read(file.string(), 3, img, &error)) << error;
            if (!(keep && *keep)) fs::remove(file);
            ASSERT_EQ(img.width, Screen::width);
            ASSERT_EQ(img.height, Screen::height);
            ASSERT_EQ(img.width, window->drawableWidth());

            // The cube covers the centre, red and lit.
            const Rgb centre = PixelAt(img, img.width / 2, img.height / 2);
            EXPECT_GT(centre.r, 110) << centre.r << "," << centre.g << "," << centre.b;
            EXPECT_GT(centre.r, 2 * centre.g + 20);
            EXPECT_GT(centre.r, 2 * centre.b + 20);

            // The background above the horizon, right of the text.
            const Rgb sky = PixelAt(img, img.width - 5, 3);
            EXPECT_NEAR(sky.r, static_cast<int>(kBackground.r * 255.0f), 3);
            EXPECT_NEAR(sky.g, static_cast<int>(kBackground.g * 255.0f), 3);
            EXPECT_NEAR(sky.b, static_cast<int>(kBackground.b * 255.0f), 3);

            // The floor in the lower middle: greyish, unlike the background and the cube.
            const Rgb floor = PixelAt(img, img.width / 2, img.height - 6);
            EXPECT_LT(std::abs(floor.r - floor.b), 40) << floor.r << "," << floor.g << "," << floor.b;
            EXPECT_GT(floor.r + floor.g + floor.b, 60);
            EXPECT_GT(std::abs(floor.b - sky.b) + std::abs(floor.r - sky.r), 30);

            // Text: white glyph pixels and background between them in the label's box (at the
            // 1920x1080 reference it spans 20..620 x 20..140; here scaled by the canvas).
            const float k = static_cast<float>(img.height) / 1080.0f;
            int white = 0, other = 0;
            for (int y = static_cast<int>(20 * k); y < static_cast<int>(140 * k); ++y)
                for (int x = static_cast<int>(20 * k); x < static_cast<int>(620 * k); ++x) {
                    const Rgb p = PixelAt(img, x, y);
                    if (p.r > 200 && p.g > 200 && p.b > 200)
                        ++white;
                    else
                        ++other;
                }
            EXPECT_GT(white, 40);
            EXPECT_GT(other, white);
            // Nothing white outside the label's rows.
            int strayWhite = 0;
            for (int y = static_cast<int>(160 * k); y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Rgb p = PixelAt(img, x, y);
                    if (p.r > 240 && p.g > 240 && p.b > 240) ++strayWhite;
                }
            EXPECT_EQ(strayWhite, 0);
        }
        EXPECT_GT(renderer->stats().meshInstances, 1);
        EXPECT_GT(renderer->stats().uiVertices, 0);
    }
    EXPECT_FALSE(Screenshot("/tmp/never.png", &error))
        << "no renderer should be left once the runtime is gone";
}

// A cube on a floor under a sun from behind the camera: the floor beyond the cube falls in its
// shadow at the quality levels that draw shadows, and only for renderers that cast and receive.
TEST_F(WindowedFrame, TheSunsShadowFallsBehindACube) {
    if (!HasDisplay()) {
        std::string reason;
        if (!RunUnderXvfb(&reason)) GTEST_SKIP() << reason;
        return;
    }
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow("velkor shadow test", &error);
    ASSERT_TRUE(window) << error;
    Runtime rt;
    RenderSystem* renderer = RenderSystem::Install(rt, *window, &error);
    ASSERT_TRUE(renderer) << error;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    // Steep enough to see the floor just behind the cube over its top.
    cam->transform()->set_position({0.0f, 9.0f, -2.0f});
    cam->transform()->LookAt(Vector3{0.0f, 0.0f, 0.5f});
    GameObject* sunObject = GameObject::Create("Sun");
    auto* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = true;
    sunObject->transform()->set_eulerAngles({45.0f, 0.0f, 0.0f});  // down and away from the camera
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->mesh = "plane";
    auto* floorRenderer = floor->AddComponent<MeshRenderer>();
    floorRenderer->material().color = {0.6f, 0.6f, 0.6f, 1.0f};
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshFilter>()->mesh = "cube";
    auto* cubeRenderer = cube->AddComponent<MeshRenderer>();
    cubeRenderer->material().color = {0.2f, 0.3f, 0.9f, 1.0f};
    cube->transform()->set_position({0.0f, 0.5f, 0.0f});

    struct Case {
        const char* name;
        int level;
        bool casts, receives, shadowed;
    };
    for (const Case c : {Case{"high", 2, true, true, true}, Case{"medium", 1, true, true, true},
                         Case{"low", 0, true, true, false}, Case{"cube casts none", 2, false, true, false},
                         Case{"floor receives none", 2, true, false, false}}) {
        SCOPED_TRACE(c.name);
        QualitySettings::SetQualityLevel(c.level);
        QualitySettings::set_resolutionScale(1.0f);
        cubeRenderer->castShadows = c.casts;
        floorRenderer->receiveShadows = c.receives;
        window->PumpEvents();
        rt.StepHeadless();
        ImagePixels img;
        ASSERT_TRUE(renderer->Capture(img));
        // Floor points: just beyond the cube (inside its shadow, which reaches 1 unit past its far
        // face) and beside the cube at the same depth (lit).
        auto luminance = [&](Vector3 world) {
            const Vector3 sp = camera->WorldToScreenPoint(world);
            const int x = static_cast<int>(sp.x), y = img.height - 1 - static_cast<int>(sp.y);
            EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << x << "," << y;
            const Rgb p = PixelAt(img, std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
            return p.r + p.g + p.b;
        };
        const int behind = luminance({0.0f, 0.0f, 0.95f});
        const int beside = luminance({1.8f, 0.0f, 0.95f});
        if (c.shadowed) {
            EXPECT_LT(behind * 10, beside * 7) << "behind " << behind << ", beside " << beside;
            EXPECT_GT(renderer->stats().shadowCasters, 0);
        } else {
            EXPECT_NEAR(behind, beside, beside / 10 + 6) << "behind " << behind << ", beside " << beside;
        }
        // The cube's own sunlit top is never darkened by its own shadow (no acne).
        const int top = luminance({0.0f, 1.0f, 0.0f});
        EXPECT_GT(top, 90) << "top of the cube " << top;
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

// What the camera does not see may still reach the picture: a roof above the view shades the
// floor, a lamp below the view's edge lights it; the sky fills only what no mesh covers and shows
// through glass in front of it; and each fog mode fogs by its own formula.
TEST_F(WindowedFrame, WhatIsLeftOutOfTheViewLeavesThePictureAlone) {
    if (!HasDisplay()) {
        std::string reason;
        if (!RunUnderXvfb(&reason)) GTEST_SKIP() << reason;
        return;
    }
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow("velkor culling test", &error);
    ASSERT_TRUE(window) << error;
    Runtime rt;
    RenderSystem* renderer = RenderSystem::Install(rt, *window, &error);
    ASSERT_TRUE(renderer) << error;
    QualitySettings::SetQualityLevel(2);

    // Looking down at 45 degrees: the view's top edge runs 15 degrees below the horizon.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    camera->clearFlags = CameraClearFlags::Skybox;
    cam->transform()->set_position({0.0f, 6.0f, -6.0f});
    cam->transform()->set_eulerAngles({45.0f, 0.0f, 0.0f});
    GameObject* sunObject = GameObject::Create("Sun");
    auto* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = true;
    sunObject->transform()->set_eulerAngles({90.0f, 0.0f, 0.0f});  // straight down
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->mesh = "plane";
    floor->AddComponent<MeshRenderer>()->material().color = {0.6f, 0.6f, 0.6f, 1.0f};
    // A roof over the middle of the floor, above the camera and so out of its view.
    GameObject* roof = GameObject::Create("Roof");
    roof->AddComponent<MeshFilter>()->mesh = "cube";
    roof->AddComponent<MeshRenderer>();
    roof->transform()->set_position({0.0f, 12.0f, 0.0f});
    roof->transform()->set_localScale({4.0f, 1.0f, 4.0f});
    // A lamp under the view's bottom edge whose reach takes in the nearest floor in the picture.
    GameObject* lampObject = GameObject::Create("Lamp");
    auto* lamp = lampObject->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = {1.0f, 0.6f, 0.2f, 1.0f};
    lamp->intensity = 4.0f;
    lamp->range = 8.0f;
    lampObject->transform()->set_position({0.0f, 1.0f, -9.0f});

    auto render = [&] {
        window->PumpEvents();
        rt.StepHeadless();
        ImagePixels img;
        EXPECT_TRUE(renderer->Capture(img));
        return img;
    };
    // The pixel a world point lands on.
    auto at = [&](const ImagePixels& img, Vector3 world) {
        const Vector3 sp = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(sp.x), y = img.height - 1 - static_cast<int>(sp.y);
        EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << x << "," << y;
        return PixelAt(img, std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    };
    auto sum = [](Rgb p) { return p.r + p.g + p.b; };
    ASSERT_LT(camera->WorldToViewportPoint(lampObject->transform()->position()).y, 0.0f);
    // The floor's nearest edge in the picture, within the lamp's reach.
    const Vector3 nearFloor{0.0f, 0.0f, -4.0f};
    ASSERT_GT(camera->WorldToViewportPoint(nearFloor).y, 0.0f);

    // The roof casts while the camera leaves it out; the lamp lights the bottom of the picture.
    ImagePixels img = render();
    EXPECT_GE(renderer->stats().meshesCulled, 1);
    EXPECT_EQ(renderer->stats().meshInstances, 1);
    EXPECT_GE(renderer->stats().shadowCasters, 1);
    const Rgb roofed = at(img, Vector3{}), lampLit = at(img, nearFloor);
    roof->SetActive(false);
    lamp->set_enabled(false);
    img = render();
    const Rgb open = at(img, Vector3{}), lampOff = at(img, nearFloor);
    EXPECT_LT(sum(roofed) * 10, sum(open) * 7) << "roofed " << sum(roofed) << ", open " << sum(open);
    EXPECT_GT(lampLit.r, lampOff.r + 20) << lampLit.r << " with the lamp, " << lampOff.r << " without";

    // The top rows see no mesh: the sky's lower half there, the horizon colour darkened.
    const Color horizon = Color::Lerp(kBackground, Color::white(), 0.35f) * 0.6f;
    const Rgb sky = PixelAt(img, kWidth / 2, 2);
    EXPECT_NEAR(sky.r, static_cast<int>(horizon.r * 255.0f), 3);
    EXPECT_NEAR(sky.g, static_cast<int>(horizon.g * 255.0f), 3);
    EXPECT_NEAR(sky.b, static_cast<int>(horizon.b * 255.0f), 3);
    // Red glass up there, with nothing behind it but the sky, tints it rather than hiding it.
    GameObject* glass = GameObject::Create("Glass");
    glass->AddComponent<MeshFilter>()->mesh = "sphere";
    glass->AddComponent<MeshRenderer>()->material().color = {1.0f, 0.0f, 0.0f, 0.5f};
    const Vector3 ahead = camera->ViewportToWorldPoint({0.5f, 0.95f, 4.0f});
    glass->transform()->set_position(ahead);
    const Rgb tinted = at(render(), ahead);
    EXPECT_GT(tinted.r, sky.r + 30);
    EXPECT_GT(tinted.b, sky.b / 3) << "the sky shows through";
    glass->SetActive(false);

    // Fog: the floor under the origin fogged by each mode's own amount (a quarter, a half, three
    // quarters of its colour left).
    const Rgb clear = at(render(), Vector3{});
    const float distance = Vector3::Distance(cam->transform()->position(), Vector3{});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.0f, 0.0f, 1.0f, 1.0f};
    struct FogCase {
        FogMode mode;
        float density, end;
    };
    for (const FogCase& f :
         {FogCase{FogMode::Linear, 0.0f, distance / 0.75f},
          FogCase{FogMode::Exponential, std::log(2.0f) / distance, 300.0f},
          FogCase{FogMode::ExponentialSquared, std::sqrt(-std::log(0.75f)) / distance, 300.0f}}) {
        SCOPED_TRACE(static_cast<int>(f.mode));
        RenderSettings::fogMode = f.mode;
        RenderSettings::fogDensity = f.density;
        RenderSettings::fogStartDistance = 0.0f;
        RenderSettings::fogEndDistance = f.end;
        const float left = RenderSettings::FogFactor(distance);
        const Rgb fogged = at(render(), Vector3{});
        EXPECT_NEAR(fogged.r, static_cast<float>(clear.r) * left, 5.0f);
        EXPECT_NEAR(fogged.b, static_cast<float>(clear.b) * left + 255.0f * (1.0f - left), 5.0f);
    }
}

// F11 fills the display (the virtual one is 1280x720) and the picture follows: the screen size the
// canvases and cameras read, the canvas scale, the camera's aspect. Alt+Enter brings the window back
// at the size and place it had, and that is what it would remember.
TEST_F(WindowedFrame, FullscreenKeysFillTheDisplayAndComeBack) {
    if (!HasDisplay()) {
        std::string reason;
        if (!RunUnderXvfb(&reason)) GTEST_SKIP() << reason;
        return;
    }
    Keyboard::Reset();
    WindowSettings settings;
    settings.title = "velkor fullscreen test";
    settings.width = 640;
    settings.height = 360;
    settings.highDpi = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, &error);
    ASSERT_TRUE(window) << error;
    {
        Runtime rt;
        ASSERT_TRUE(RenderSystem::Install(rt, *window, &error)) << error;
        BuildScene();
        Camera* camera = Camera::main();
        Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
        FrameLoop loop(*window, [&rt](float dt) { rt.Step(dt); });
        // A size change reaches the window as an event a little later: a few frames for it.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) ASSERT_TRUE(loop.RunFrame());
        };
        frames(3);
        ASSERT_EQ(Screen::width, 640);
        const WindowPlacement windowed = window->placement();
        EXPECT_FALSE(windowed.fullscreen);
        EXPECT_EQ(windowed.width, 640);

        Keyboard::Press("f11");
        Keyboard::Release("f11");
        frames(30);
        EXPECT_TRUE(window->fullscreen());
        EXPECT_EQ(Screen::width, 1280);
        EXPECT_EQ(Screen::height, 720);
        EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-4f);
        EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-4f);
        const WindowPlacement full = window->placement();
        EXPECT_TRUE(full.fullscreen);
        EXPECT_EQ(full.width, 640) << "the remembered size is the windowed one";

        // Alt held while Enter goes down and up.
        Keyboard::Press("left alt");
        Keyboard::Press("return");
        Keyboard::Release("return");
        frames(30);
        Keyboard::Release("left alt");
        EXPECT_FALSE(window->fullscreen());
        EXPECT_EQ(Screen::width, 640);
        EXPECT_EQ(Screen::height, 360);
        EXPECT_NEAR(canvas->scaleFactor(), 640.0f / 1920.0f, 1e-4f);
        EXPECT_EQ(window->placement(), windowed);
    }
    Keyboard::Reset();
}

}  // namespace
