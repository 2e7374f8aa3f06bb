// Content is wired, not only loaded: every scene in the build list and every prefab under assets/
// is walked against one table of what each component needs set to work (a button's click, a
// stick's base and knob, a sound manager's clips, an animator's controller, a character's
// collider and model). A finding names the file, the object's path and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

enum class Need {
    Set,         // the field holds a value: a reference, an asset, a listener, a non-empty list
    Shows,       // the field refers to an object whose graphic shows (a sprite or a visible colour)
    OnObject,    // `field` names a component type the object must also carry
    InChildren,  // `field` names a component type the object or one of its descendants must carry
};
enum class Where {
    Anywhere,  // prefabs and scenes
    Scenes,    // set by the scene that places the prefab (overrides), so only checked in scenes
};

struct Rule {
    const char* type;   // component type; derived types are held to it too
    const char* field;  // a member name; "*Suffix" matches every member ending so
    Need need;
    Where where;
};

// What each component needs to work. A class that finds a reference at creation (on its own
// object) is not listed for it; content fills in the rest. A button's or toggle's listener may be in
// the file or added by the code that owns it (kBoundByCode); the buttons of a prefab are often bound
// by the scene that places it, so those are checked in scenes. A Selectable with no targetGraphic
// takes the graphic on its own object.
const Rule kRules[] = {
    {"Button", "onClick", Need::Set, Where::Scenes},
    {"Button", "targetGraphic", Need::Shows, Where::Scenes},
    {"Toggle", "onValueChanged", Need::Set, Where::Scenes},
    {"Joystick", "background", Need::Shows, Where::Anywhere},
    {"Joystick", "handle", Need::Shows, Where::Anywhere},
    {"Animator", "controller", Need::Set, Where::Anywhere},
    {"SoundManager", "audioSource", Need::Set, Where::Anywhere},
    {"SoundManager", "*AudioClip", Need::Set, Where::Anywhere},
    {"Player", "bow", Need::Set, Where::Anywhere},
    {"Player", "rigidbody", Need::Set, Where::Anywhere},
    {"Player", "hUD", Need::Set, Where::Scenes},
    {"Player", "Collider", Need::OnObject, Where::Anywhere},
    {"Player", "Animator", Need::InChildren, Where::Anywhere},
    {"HUD", "healthSlider", Need::Set, Where::Anywhere},
    {"Enemy", "Collider", Need::OnObject, Where::Anywhere},
    {"Enemy", "Animator", Need::InChildren, Where::Anywhere},
};

// Widgets whose listeners the game adds in code, or that are looks the code drives rather than
// controls: the field of `type` that names them (with foundAt "*": every child of the object it
// names), else where the class finds them at creation ("." its own object, or a child of that name).
struct Binder {
    const char* type;
    const char* field;
    const char* foundAt;
};

const Binder kBoundByCode[] = {
    {"Achievement", "collectButton", "CollectButton"},
    // The medals are looks (interactable once earned), not controls.
    {"Achievement", "medal", nullptr},
    {"CurrentMedal", "medalList", "*"},
    // The tower's end-panel stars, lit by the kills.
    {"ArcheryStars", "starsList", "*"},
    {"BowInfo", "toggle", "."},
    {"BowLevelManager", "buyBtn", nullptr},
    {"BowLevelManager", "powerLvlBtn", nullptr},
    {"BowLevelManager", "attackSpeedBtn", nullptr},
    {"AbilityLevelManager", "speedBoostBtn", nullptr},
    {"AbilityLevelManager", "tripleShotBtn", nullptr},
    {"AbilityLevelManager", "powerShotBtn", nullptr},
    {"QualityController", "toggles", nullptr},
    {"TaskManager", "taskButton", nullptr},
};

bool IsEmpty(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_string()) return v.get<std::string>().empty();
    if (v.is_array() || v.is_object()) return v.empty();
    return false;
}

// A click or change listener added by the code that owns the widget (a list built at start-up)
// binds it as well as one written in the file.
bool HasCodeListener(const Component* c, std::string_view member) {
    if (const auto* button = dynamic_cast<const Button*>(c); button && member == "onClick")
        return button->onClick.ListenerCount() > 0;
    if (const auto* toggle = dynamic_cast<const Toggle*>(c); toggle && member == "onValueChanged")
        return toggle->onValueChanged.ListenerCount() > 0;
    return false;
}

bool Matches(std::string_view pattern, std::string_view member) {
    if (!pattern.empty() && pattern.front() == '*') return member.ends_with(pattern.substr(1));
    return member == pattern;
}

std::string PathOf(const GameObject* go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go->transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (path += '/') += (*it)->name();
    return path;
}

void Walk(GameObject* go, const std::function<void(GameObject*)>& fn) {
    fn(go);
    for (int i = 0; i < go->transform()->childCount(); ++i)
        Walk(go->transform()->GetChild(i)->gameObject(), fn);
}

// The object a reference names ("/Root/Child:Type" or "/Root/Child"), found among `roots`.
GameObject* Resolve(const std::vector<GameObject*>& roots, const Json& ref) {
    if (!ref.is_string()) return nullptr;
    std::string path = ref.get<std::string>();
    if (const size_t colon = path.find(':'); colon != std::string::npos) path.resize(colon);
    if (path.empty() || path.front() != '/') return nullptr;
    std::vector<std::string> names;
    for (size_t at = 1; at <= path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        names.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    for (GameObject* root : roots) {
        if (root->name() != names.front()) continue;
        GameObject* go = root;
        for (size_t i = 1; go && i < names.size(); ++i) {
            GameObject* next = nullptr;
            for (int c = 0; c < go->transform()->childCount() && !next; ++c) {
                GameObject* child = go->transform()->GetChild(c)->gameObject();
                if (child->name() == names[i]) next = child;
            }
            go = next;
        }
        if (go) return go;
    }
    return nullptr;
}

const TypeInfo& TypeNamed(const char* name) {
    const TypeInfo* info = TypeRegistry::Find(name);
    EXPECT_NE(info, nullptr) << "the wiring table names an unknown type " << name;
    return *info;
}

bool Carries(const GameObject* go, const TypeInfo& type) {
    return std::any_of(go->components().begin(), go->components().end(),
                       [&](const auto& c) { return type.isInstance(c.get()); });
}

// A graphic shows when it has a sprite or a colour that is not fully transparent.
bool Shows(const GameObject* go) {
    const TypeInfo& graphic = TypeNamed("Graphic");
    for (const auto& c : go->components()) {
        if (!graphic.isInstance(c.get())) continue;
        const TypeInfo* info = TypeRegistry::Of(c.get());
        if (const auto* sprite = info->FindMember("sprite"); sprite && !IsEmpty(sprite->get(*c))) return true;
        if (const auto* colour = info->FindMember("color")) {
            const Json v = colour->get(*c);
            if (v.is_array() && v.size() == 4 && v[3].get<float>() > 0.0f) return true;
        }
    }
    return false;
}

GameObject* ChildNamed(const GameObject* go, std::string_view name) {
    for (int i = 0; i < go->transform()->childCount(); ++i)
        if (GameObject* child = go->transform()->GetChild(i)->gameObject(); child->name() == name)
            return child;
    return nullptr;
}

// The objects whose widgets kBoundByCode's classes bind.
std::set<const GameObject*> BoundByCode(const std::vector<GameObject*>& roots) {
    std::set<const GameObject*> bound;
    for (GameObject* root : roots) {
        Walk(root, [&](GameObject* go) {
            for (const auto& c : go->components()) {
                for (const Binder& b : kBoundByCode) {
                    if (!TypeNamed(b.type).isInstance(c.get())) continue;
                    const Json value = TypeRegistry::Of(c.get())->FindMember(b.field)->get(*c);
                    const bool children = b.foundAt && std::string_view(b.foundAt) == "*";
                    for (const Json& ref : value.is_array() ? value : Json::array({value})) {
                        GameObject* target = Resolve(roots, ref);
                        if (!target) continue;
                        bound.insert(target);
                        for (int i = 0; children && i < target->transform()->childCount(); ++i)
                            bound.insert(target->transform()->GetChild(i)->gameObject());
                    }
                    if (!b.foundAt || children) continue;
                    const std::string_view at = b.foundAt;
                    if (GameObject* target = at == "." ? go : ChildNamed(go, at)) bound.insert(target);
                }
            }
        });
    }
    return bound;
}

bool IsListener(std::string_view member) {
    return member == "onClick" || member == "onValueChanged";
}

// Every way the objects under `roots` fall short of the table, one line each.
std::vector<std::string> Findings(const std::string& file, const std::vector<GameObject*>& roots,
                                  bool scene) {
    std::vector<std::string> out;
    const std::set<const GameObject*> bound = BoundByCode(roots);
    auto report = [&](const GameObject* go, const std::string& what) {
        out.push_back(file + ": " + PathOf(go) + ": " + what);
    };
    for (GameObject* root : roots) {
        Walk(root, [&](GameObject* go) {
            for (const auto& c : go->components()) {
                const TypeInfo* info = TypeRegistry::Of(c.get());
                if (!info) continue;
                for (const Rule& rule : kRules) {
                    if (rule.where == Where::Scenes && !scene) continue;
                    const TypeInfo& type = TypeNamed(rule.type);
                    if (!type.isInstance(c.get())) continue;
                    const std::string where = std::string(info->name) + ".";
                    if (rule.need == Need::OnObject || rule.need == Need::InChildren) {
                        const TypeInfo& needed = TypeNamed(rule.field);
                        bool found = Carries(go, needed);
                        if (rule.need == Need::InChildren && !found)
                            Walk(go, [&](GameObject* d) { found = found || Carries(d, needed); });
                        if (!found)
                            report(go,
                                   std::string(info->name) + " needs a " + rule.field +
                                       (rule.need == Need::OnObject ? " on its object" : " in its model"));
                        continue;
                    }
                    bool matched = false;
                    info->ForEachField([&](const TypeInfo::Member& m) {
                        if (!Matches(rule.field, m.name)) return;
                        matched = true;
                        const Json value = m.get(*c);
                        if (IsListener(m.name) && IsEmpty(value)) {
                            // A button that cannot be pressed is a look (the score's stars), not a
                            // control.
                            const auto* interactable = info->FindMember("interactable");
                            if (bound.contains(go) || HasCodeListener(c.get(), m.name) ||
                                (interactable && interactable->get(*c) == Json(false)))
                                return;
                        }
                        const bool ownGraphic = m.name == "targetGraphic" && IsEmpty(value);
                        if (IsEmpty(value) && !ownGraphic) {
                            report(go, where + m.name + " is empty");
                        } else if (rule.need == Need::Shows) {
                            const GameObject* target = ownGraphic ? go : Resolve(roots, value);
                            if (target && !Shows(target))
                                report(go, where + m.name + " (" + PathOf(target) +
                                               ") shows neither sprite nor colour");
                        }
                    });
                    EXPECT_TRUE(matched)
                        << "the wiring table names no field " << rule.field << " of " << rule.type;
                }
            }
        });
    }
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

class Wiring : public velkor::testing::ShippedScene {
   protected:
    // The findings of a scene given as text (loaded into the active scene).
    std::vector<std::string> FindingsOfText(const std::string& text) {
        Scene* scene = rt.ActiveScene();
        SceneLoader::LoadTextInto(text, "mini.json", scene);
        return Findings("mini.json", scene->GetRootGameObjects(), true);
    }
};

TEST_F(Wiring, EveryBuildSceneIsWired) {
    std::vector<std::string> all;
    for (const BuildEntry& entry : SceneManager::BuildList()) {
        SceneManager::LoadSceneNow(entry);
        // One frame, so what the scene's code wires up at its first step is wired. The objects that
        // outlive loads (the map panel, the advert controller) are part of the picture.
        rt.StepHeadless();
        std::vector<GameObject*> roots;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            const std::vector<GameObject*>& more = SceneManager::GetSceneAt(i)->GetRootGameObjects();
            roots.insert(roots.end(), more.begin(), more.end());
        }
        const std::vector<std::string> found = Findings(entry.file + ".json", roots, true);
        all.insert(all.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(all.empty()) << all.size() << " components are missing what they need:" << Lines(all);
}

TEST_F(Wiring, EveryPrefabIsWired) {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(fs::path(VELKOR_SOURCE_DIR) / "assets" / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        const std::string asset = "prefabs/" + entry.path().stem().string();
        GameObject* root = SceneLoader::LoadPrefab(asset);
        ASSERT_NE(root, nullptr) << asset;
        const std::vector<std::string> found = Findings(asset + ".json", {root}, false);
        all.insert(all.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(all.empty()) << all.size() << " components are missing what they need:" << Lines(all);
}

// Each broken mini-scene is caught with a message naming the file, the object and the field.
struct BrokenCase {
    const char* name;
    const char* scene;
    const char* expected;
};

const BrokenCase kBroken[] = {
    {"button_without_click",
     R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Play",
          "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] } ] })",
     "mini.json: /Canvas/Play: Button.onClick is empty"},
    {"toggle_without_listener",
     R"({ "objects": [ { "name": "Boost", "components": [ { "type": "RectTransform" }, { "type": "Toggle" } ] } ] })",
     "mini.json: /Boost: Toggle.onValueChanged is empty"},
    {"stick_without_knob",
     R"({ "objects": [ { "name": "Stick", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "Joystick", "background": "/Stick/Base:RectTransform" } ],
          "children": [ { "name": "Base", "components": [ { "type": "RectTransform" },
            { "type": "Image", "color": [1, 1, 1, 0.5] } ] } ] } ] })",
     "mini.json: /Stick: Joystick.handle is empty"},
    {"stick_base_that_shows_nothing",
     R"({ "objects": [ { "name": "Stick", "components": [ { "type": "RectTransform" },
          { "type": "Joystick", "background": "/Stick/Base:RectTransform", "handle": "/Stick/Knob:RectTransform" } ],
          "children": [
            { "name": "Base", "components": [ { "type": "RectTransform" }, { "type": "Image", "color": [1, 1, 1, 0] } ] },
            { "name": "Knob", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })",
     "mini.json: /Stick: Joystick.background (/Stick/Base) shows neither sprite nor colour"},
    {"animator_without_controller",
     R"({ "objects": [ { "name": "Torch", "children": [ { "name": "Model", "components": [ { "type": "Animator" } ] } ] } ] })",
     "mini.json: /Torch/Model: Animator.controller is empty"},
    {"sound_manager_without_a_clip",
     R"({ "objects": [ { "name": "SoundManager", "components": [ { "type": "AudioSource" },
          { "type": "SoundManager", "audioSource": "/SoundManager:AudioSource", "buttonClickAudioClip": "audio/ui_click",
            "shieldAudioClip": "audio/shield", "brahmastraAudioClip": "audio/brahmastra" } ] } ] })",
     "mini.json: /SoundManager: SoundManager.healAudioClip is empty"},
    {"enemy_without_collider",
     R"({ "objects": [ { "name": "Ghost", "components": [ { "type": "Enemy_Melee" } ],
          "children": [ { "name": "Model", "components": [ { "type": "Animator", "controller": "animators/enemy_melee" } ] } ] } ] })",
     "mini.json: /Ghost: Enemy_Melee needs a Collider on its object"},
    {"enemy_without_model",
     R"({ "objects": [ { "name": "Ghost", "components": [ { "type": "CapsuleCollider" }, { "type": "Enemy_Melee" } ] } ] })",
     "mini.json: /Ghost: Enemy_Melee needs a Animator in its model"},
};

class BrokenWiring : public Wiring, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWiring, IsFoundAndNamed) {
    const std::vector<std::string> found = FindingsOfText(GetParam().scene);
    EXPECT_NE(std::find(found.begin(), found.end(), GetParam().expected), found.end())
        << "expected: " << GetParam().expected << "\nfound:" << Lines(found);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenWiring, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) { return p.param.name; });

// A stick, a button and a model wired the way the shipped content wires them give no finding, so
// the table asks for nothing a working scene lacks.
TEST_F(Wiring, AWiredMiniSceneHasNoFinding) {
    const std::vector<std::string> found = FindingsOfText(R"({ "objects": [
        { "name": "Canvas", "children": [
          { "name": "Play", "components": [ { "type": "RectTransform" }, { "type": "Image", "color": [0.2, 0.3, 0.4, 1] },
              { "type": "Button", "onClick": [ { "target": "/Canvas/Play:Button", "method": "Press" } ] } ] },
          { "name": "Stick", "components": [ { "type": "RectTransform" },
              { "type": "Joystick", "background": "/Canvas/Stick/Base:RectTransform", "handle": "/Canvas/Stick/Base/Knob:RectTransform" } ],
            "children": [ { "name": "Base", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "ring" } ],
              "children": [ { "name": "Knob", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] } ] },
        { "name": "Torch", "children": [ { "name": "Model", "components": [ { "type": "Animator", "controller": "animators/fade" } ] } ] }
      ] })");
    EXPECT_TRUE(found.empty()) << Lines(found);
}

}  // namespace
