// Every shipped screen at the extremes of the interface scale (75 % and 150 %), in a 1280x720 and a
// 1920x1080 window: nothing goes off the screen and no two elements come to overlap. Checked from
// the computed layout, not from pictures.
//
// What is checked: the visible elements of a screen, meaning objects with a Graphic that draws
// (some colour, some text; an invisible touch area does not count). A screen is a full-screen child
// of a root canvas when the canvas swaps between such children (the main map's Home, Play, Shop,
// ...), else the whole canvas. A full-screen panel that opens over its screen (the settings, the
// Controls sub-panel) is checked on its own, as the player sees it.
//
// The rule, against the same screen at 100 % in a 1920x1080 window (the layout as authored):
//   - an element that was wholly on the screen stays wholly on it (an element authored off the
//     screen, waiting to slide in, is not held to it);
//   - two buttons (anything pressed: buttons, toggles, sliders) never overlap, at any setting;
//   - two elements that did not overlap do not overlap. So every overlap the layout means stays
//     allowed and needs no list: a label on its button and any child inside its parent (an element
//     is never compared with its ancestors), a full-screen background behind everything, a badge
//     drawn over its icon. Edges that touch are not an overlap.
// Text is checked by its box: the glyphs are the renderer's.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/controls/PlayControlsLayout.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawOrder.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

struct Element {
    GameObject* object;
    Rect rect;  // screen pixels
};

struct Setting {
    int width, height;
    float scale;
};

constexpr Setting kReference{1920, 1080, 1.0f};
constexpr Setting kExtremes[] = {
    {1280, 720, 0.75f}, {1280, 720, 1.5f}, {1920, 1080, 0.75f}, {1920, 1080, 1.5f}};

std::string PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

bool IsUnder(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

bool Pressable(const GameObject* go) {
    const Selectable* s = go->GetComponent<Selectable>();
    return s && s->enabled();
}

bool Stretches(const RectTransform* r) {
    return r && r->anchorMin == Vector2{0, 0} && r->anchorMax == Vector2{1, 1};
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;  // pixels: shared edges and rounding are not an overlap
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kTouch && h > kTouch;
}

bool Inside(const Rect& r, float width, float height) {
    constexpr float kEdge = 0.5f;
    return r.x >= -kEdge && r.y >= -kEdge && r.x + r.width <= width + kEdge &&
           r.y + r.height <= height + kEdge;
}

// One state of the UI as the player sees it: which subtree is checked.
struct View {
    std::string name;
    GameObject* root;  // only elements under it are checked
};

class UiScaleLayout : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        RegisterGameTypes();
        state.AtExit([] {
            Canvas::SetUserScale(1.0f);
            Screen::Reset();
        });
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        ASSERT_TRUE(SceneManager::LoadBuildList(&error)) << error;
    }
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::SetRoot("assets");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    void Apply(const Setting& s) {
        Screen::SetResolution(s.width, s.height);
        Canvas::SetUserScale(s.scale);
        Frames(1);
    }

    static std::vector<Element> Visible(const GameObject* root) {
        std::vector<Element> out;
        UiDrawOrder::ForEach([&](const UiNode& node) {
            if (!node.hasRect || node.alpha <= 0.0f || !IsUnder(node.object, root)) return;
            bool draws = false;
            for (Graphic* g : node.object->GetComponents<Graphic>()) {
                if (!g->enabled() || g->DrawColor().a <= 0.0f) continue;
                if (auto* t = dynamic_cast<Text*>(g); t && t->text().empty()) continue;
                draws = true;
            }
            const Rect r = node.ScreenRect();
            if (draws && r.width > 0.5f && r.height > 0.5f) out.push_back({node.object, r});
        });
        return out;
    }

    // The view's visible elements at the reference, by object.
    std::map<const GameObject*, Rect> Authored(const View& view) {
        Apply(kReference);
        std::map<const GameObject*, Rect> before;
        for (const Element& e : Visible(view.root)) before[e.object] = e.rect;
        return before;
    }

    // Checks one view at every extreme against its authored layout; returns the faults found.
    std::vector<std::string> Check(const View& view) {
        const std::map<const GameObject*, Rect> before = Authored(view);
        std::vector<Setting> settings{kReference};
        settings.insert(settings.end(), std::begin(kExtremes), std::end(kExtremes));
        return Compare(view, before, settings);
    }

    std::vector<std::string> Compare(const View& view, const std::map<const GameObject*, Rect>& before,
                                     const std::vector<Setting>& settings) {
        std::vector<std::string> faults;
        for (const Setting& s : settings) {
            Apply(s);
            const std::vector<Element> now = Visible(view.root);
            std::ostringstream at;
            at << view.name << " at " << s.width << "x" << s.height << " " << static_cast<int>(s.scale * 100)
               << "%: ";
            for (size_t i = 0; i < now.size(); ++i) {
                const Element& a = now[i];
                auto wasA = before.find(a.object);
                if (wasA == before.end()) continue;  // not shown as authored: nothing to compare with
                if (Inside(wasA->second, 1920, 1080) &&
                    !Inside(a.rect, static_cast<float>(s.width), static_cast<float>(s.height)))
                    faults.push_back(at.str() + PathOf(a.object) + " goes off the screen");
                for (size_t j = i + 1; j < now.size(); ++j) {
                    const Element& b = now[j];
                    auto wasB = before.find(b.object);
                    if (wasB == before.end() || IsUnder(a.object, b.object) || IsUnder(b.object, a.object))
                        continue;
                    // Two things to press never overlap, not even as authored.
                    const bool bothPressed = Pressable(a.object) && Pressable(b.object);
                    if (Overlap(a.rect, b.rect) && (bothPressed || !Overlap(wasA->second, wasB->second)))
                        faults.push_back(at.str() + PathOf(a.object) + " overlaps " + PathOf(b.object));
                }
            }
        }
        Apply(kReference);
        return faults;
    }

    // The views of the loaded scene: each screen of each root canvas, and each full-screen panel
    // that opens over a screen.
    std::vector<std::string> CheckScene(const std::string& scene, std::vector<std::string>* views) {
        std::vector<std::string> faults;
        std::vector<GameObject*> roots;
        for (Canvas* c : FindObjectsOfType<Canvas>(true)) {
            const Transform* up = c->transform()->parent();
            while (up && !up->gameObject()->GetComponent<Canvas>()) up = up->parent();
            if (!up && c->gameObject()->activeInHierarchy()) roots.push_back(c->gameObject());
        }
        for (GameObject* canvas : roots) {
            // Screens: the full-screen children, when the canvas shows one at a time.
            std::vector<GameObject*> screens;
            bool swaps = false;
            for (int i = 0; i < canvas->transform()->childCount(); ++i) {
                GameObject* child = canvas->transform()->GetChild(i)->gameObject();
                if (!Stretches(child->GetComponent<RectTransform>()) || child->transform()->childCount() == 0)
                    continue;
                screens.push_back(child);
                swaps = swaps || !child->activeSelf();
            }
            if (!swaps) screens = {canvas};
            std::map<GameObject*, bool> shown;
            for (GameObject* s : screens) shown[s] = s->activeSelf();
            for (GameObject* screen : screens) {
                for (GameObject* s : screens)
                    if (s != canvas) s->SetActive(s == screen);
                Frames(3);
                const std::string name = scene + PathOf(screen);
                views->push_back(name);
                for (std::string& f : Check({name, screen})) faults.push_back(std::move(f));
                // Full-screen panels inside the screen that open over it.
                for (RectTransform* r : screen->GetComponentsInChildren<RectTransform>(true)) {
                    GameObject* panel = r->gameObject();
                    if (panel == screen || panel->activeSelf() || !Stretches(r) ||
                        !panel->GetComponent<Graphic>() || panel->transform()->childCount() == 0)
                        continue;
                    // Only panels whose parents are all shown with the screen.
                    bool reachable = true;
                    for (Transform* t = panel->transform()->parent(); t && t->gameObject() != screen;
                         t = t->parent())
                        reachable = reachable && t->gameObject()->activeSelf();
                    if (!reachable) continue;
                    panel->SetActive(true);
                    Frames(3);
                    views->push_back(scene + PathOf(panel));
                    for (std::string& f : Check({scene + PathOf(panel), panel}))
                        faults.push_back(std::move(f));
                    panel->SetActive(false);
                    Frames(1);
                }
            }
            for (auto& [s, active] : shown) s->SetActive(active);
        }
        return faults;
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

TEST_F(UiScaleLayout, EveryScreenOfEverySceneFitsAtBothExtremes) {
    std::vector<std::string> faults;
    std::vector<std::string> views;
    for (const BuildEntry& entry : SceneManager::BuildList()) {
        SCOPED_TRACE(entry.name);
        Screen::Reset();
        Canvas::SetUserScale(1.0f);
        SceneManager::LoadSceneNow(entry);
        Frames(2);
        for (std::string& f : CheckScene(entry.name, &views)) faults.push_back(std::move(f));
    }
    // The screens were told apart and the panels found, in both modes.
    for (const char* expected :
         {"IntoTheDark/Canvas/Play", "IntoTheDark/Canvas/Shop", "MayaMahal/Canvas/Play",
          "IntoTheDark/Canvas/Home/Settings/Panel", "IntoTheDark/Canvas/Home/Settings/Controls/Panel",
          "IndraTower/Canvas/Character selection", "tutorial/Canvas", "IndraTower1/Canvas/GameInterface",
          "Home/Canvas", "Training/TrainingCanvas/Training"}) {
        EXPECT_NE(std::find(views.begin(), views.end(), expected), views.end()) << expected;
    }
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// The player's layouts of the on-screen controls (left-handed, larger, smaller) on the main map's and
// the palace's play screens, at the reference and at both extremes of the scale: against the play
// screen as authored (right-handed, 100 %), nothing goes off the screen and no element comes to
// overlap another (a mirrored stick over the kill counter, a larger stick over the item buttons).
TEST_F(UiScaleLayout, ThePlayersControlsLayoutsKeepThePlayScreenClear) {
    std::vector<std::string> faults;
    for (const char* scene : {"IntoTheDark", "MayaMahal"}) {
        SCOPED_TRACE(scene);
        const BuildEntry* entry = SceneManager::FindBuildEntry(scene);
        ASSERT_NE(entry, nullptr);
        PlayControlsLayout::Save({});
        SceneManager::LoadSceneNow(*entry);
        Frames(2);
        GameObject* canvas = GameObject::Find("/Canvas");
        ASSERT_NE(canvas, nullptr);
        for (int i = 0; i < canvas->transform()->childCount(); ++i) {
            GameObject* screen = canvas->transform()->GetChild(i)->gameObject();
            screen->SetActive(screen->name() == "Play");
        }
        Frames(3);
        const View play{std::string(scene) + "/Canvas/Play", GameObject::Find("/Canvas/Play")};
        const std::map<const GameObject*, Rect> before = Authored(play);
        ASSERT_GT(before.size(), 10u);
        std::vector<Setting> settings{kReference};
        settings.insert(settings.end(), std::begin(kExtremes), std::end(kExtremes));
        for (const PlayControlsLayout::Settings layout : {PlayControlsLayout::Settings{100, true},
                                                          {PlayControlsLayout::kMaxSize, false},
                                                          {PlayControlsLayout::kMaxSize, true},
                                                          {PlayControlsLayout::kMinSize, true}}) {
            PlayControlsLayout::Save(layout);
            Frames(1);
            View v = play;
            v.name += std::string(layout.leftHanded ? " left-handed " : " right-handed ") +
                      std::to_string(layout.sizePercent) + "% controls";
            for (std::string& f : Compare(v, before, settings)) faults.push_back(std::move(f));
        }
        PlayControlsLayout::Save({});
        Frames(1);
    }
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

}  // namespace
