/*
 * Feeds broken JSON to ten content loaders and checks the error each gives. Load hides how
 * differently the loaders report failure and returns a single string, which ExpectPlaced then
 * searches for the file, the line and the reason. One test sends the same malformed texts to all
 * of the loaders, a table of cases sends each loader values that parse but make no sense to it,
 * and the last test checks that a refused file leaves the earlier settings in place. Loaders that
 * read from disk get a temporary asset folder made for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/core/ContentReader.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/ColliderMesh.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

// Every content loader, fed text a modder or a damaged download could produce. None may crash,
// and each must answer with the usual "file:line:column: reason".
enum class Loader {
    Scene,
    Prefab,
    BuildList,
    LayerNames,
    PhysicsSettings,
    ColliderMesh,
    Material,
    Animator,
    ClipLibrary,
    SoundRecipe
};

// Kept by hand: a new Loader value must be added here too, or the test that runs over all loaders
// passes it by without a word.
constexpr Loader kAllLoaders[] = {
    Loader::Scene,        Loader::Prefab,   Loader::BuildList, Loader::LayerNames,  Loader::PhysicsSettings,
    Loader::ColliderMesh, Loader::Material, Loader::Animator,  Loader::ClipLibrary, Loader::SoundRecipe};

const char* NameOf(Loader l) {
    switch (l) {
        case Loader::Scene:
            return "scene";
        case Loader::Prefab:
            return "prefab";
        case Loader::BuildList:
            return "build list";
        case Loader::LayerNames:
            return "layer names";
        case Loader::PhysicsSettings:
            return "physics settings";
        case Loader::ColliderMesh:
            return "collider mesh";
        case Loader::Material:
            return "material";
        case Loader::Animator:
            return "animator";
        case Loader::ClipLibrary:
            return "clip library";
        case Loader::SoundRecipe:
            return "sound recipe";
    }
    // Reached only by a value outside the enumerators; leaving the switch without a default lets a
    // compiler warn when a new one has no case.
    return "?";
}

class HostileContent : public ::testing::Test {
   protected:
    void SetUp() override {
        VelkorProject::RegisterGameTypes();
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders. For a parameterised test the name contains a slash, so the folder is
        // nested, and create_directories below makes the levels in between.
        root = fs::temp_directory_path() / ("velkor-hostile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that happened to have the same process id.
        fs::remove_all(root);
        fs::create_directories(root / "materials");
        AssetDatabase::SetRoot(root.string());
        // The physics cases pair a bad layer with 8, so 8 is given a name here and the other entry
        // is the one at fault.
        LayerMask::SetLayerName(8, "Player");
    }
    void TearDown() override {
        LayerMask::ResetNames();
        SceneManager::Reset();
        // The asset root is a process-wide setting, so it is moved off the temporary folder before
        // that folder is deleted.
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
    }

    // Runs `loader` on `text`: the error message, or "loaded".
    std::string Load(Loader loader, const std::string& text) {
        std::string error;
        // The loaders fail in three ways: some throw ContentError, some return a false value and
        // fill `error`, and the animation ones return a result with a Message. All become one
        // string here. Only ContentError is caught, so an exception of another type escapes and
        // fails the test.
        try {
            switch (loader) {
                case Loader::Scene:
                    SceneLoader::LoadTextInto(text, "hostile.json", rt.CreateScene("Hostile"));
                    return "loaded";
                case Loader::Prefab:
                    (void)SceneLoader::LoadPrefabText(text, "hostile.json");
                    return "loaded";
                case Loader::BuildList:
                    return SceneManager::LoadBuildListText(text, "hostile.json", &error) ? "loaded" : error;
                case Loader::LayerNames:
                    return LayerMask::LoadNamesText(text, "hostile.json", &error) ? "loaded" : error;
                case Loader::PhysicsSettings:
                    return Physics::ApplySettings(text, "hostile.json", &error) ? "loaded" : error;
                case Loader::ColliderMesh:
                    return ColliderMesh::Parse(text, "hostile.json", &error) ? "loaded" : error;
                case Loader::Material: {
                    // Shared materials are cached per file: a new file for every text.
                    const std::string asset = "materials/hostile" + std::to_string(++materials);
                    // The stream is a temporary, destroyed at the end of this statement, so the
                    // file is flushed and closed before LoadShared opens it.
                    std::ofstream(root / (asset + ".json")) << text;
                    return Material::LoadShared(asset, &error) ? "loaded" : error;
                }
                case Loader::Animator: {
                    // The result carries its own message, so `error` stays unused for the two
                    // animation loaders.
                    auto r = anim::AnimationLoader::ParseController(text, "hostile.json");
                    return r.ok() ? "loaded" : r.Message();
                }
                case Loader::ClipLibrary: {
                    auto r = anim::AnimationLoader::ParseClipLibrary(text, "hostile.json");
                    return r.ok() ? "loaded" : r.Message();
                }
                case Loader::SoundRecipe:
                    (void)SynthRecipe::Parse(text, "hostile.json");
                    return "loaded";
            }
        } catch (const ContentError& e) {
            return e.what();
        }
        return "loaded";
    }

    fs::path root;
    // Raised before use, so the first file is hostile1; it starts again for each test, as does the
    // folder.
    int materials = 0;
    Runtime rt;
};

// The message names the file, `line` and a column, then gives a reason containing `reason`.
void ExpectPlaced(const std::string& message, int line, const std::string& reason, const std::string& what) {
    const size_t file = message.find(".json:" + std::to_string(line) + ":");
    EXPECT_NE(file, std::string::npos) << what << ": " << message;
    // Looked for apart from the extension because material files carry a number, as in
    // hostile3.json.
    EXPECT_NE(message.find("hostile"), std::string::npos) << what << ": " << message;
    EXPECT_NE(message.find(reason), std::string::npos) << what << ": " << message;
    // The JSON library's raw exception text must not show through; the loader has to put the
    // reason in its own words.
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << what << ": " << message;
}

TEST_F(HostileContent, EveryLoaderReportsNumbersPastADoubleAndDeepNesting) {
    const std::string deep = "{ \"a\":\n" + std::string(3000, '[') + std::string(3000, ']') + " }";
    for (Loader l : kAllLoaders) {
        // The largest double is about 1.8e308, so 1e309 cannot be held. The fault lies in the
        // number itself, so the same answer is expected whatever the loader makes of the key.
        ExpectPlaced(Load(l, "{\n  \"layers\": 1e309 }"), 2, "number overflow", NameOf(l));
        ExpectPlaced(Load(l, "{ \"x\": [ 1,\n -1e400 ] }"), 2, "number overflow", NameOf(l));
        ExpectPlaced(Load(l, deep), 2, "nested deeper than 256 levels", NameOf(l));
        ExpectPlaced(Load(l, "{ \"a\":\n  [1, 2,, 3] }"), 2, "bad JSON", NameOf(l));
    }
}

// One case of the table: `line` is where the fault must be reported and `reason` a piece of the
// message. `name` also ends up in the test's name, so it must be unique and made of letters and
// digits.
struct Hostile {
    const char* name;
    Loader loader;
    const char* text;
    int line;
    const char* reason;
};

// HostileContent is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class HostileValues : public HostileContent, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileValues, AreRefusedWithFileLineAndReason) {
    const Hostile& h = GetParam();
    ExpectPlaced(Load(h.loader, h.text), h.line, h.reason, h.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileValues,
    ::testing::Values(
        // Members of the wrong type, read before their type was looked at.
        Hostile{"SceneTagNumber", Loader::Scene, "{ \"objects\": [\n { \"name\": \"X\", \"tag\": 3 } ] }", 2,
                "tag: expected a string"},
        Hostile{"PrefabNameNull", Loader::Prefab, "{ \"object\":\n { \"name\": null } }", 2,
                "name: expected a string"},
        Hostile{"PrefabVectorWithNull", Loader::Prefab,
                "{ \"object\": { \"name\": \"P\", \"components\": [\n { \"type\": \"BoxCollider\", \"size\": "
                "[1, null, 1] } ] } }",
                2, "size: expected [x, y, z]"},
        Hostile{"BuildListNameNumber", Loader::BuildList,
                "{ \"scenes\": [\n { \"name\": 3, \"file\": \"scenes/a\" } ] }", 2,
                "needs a \"name\" and a \"file\""},
        Hostile{"BuildListNotAList", Loader::BuildList, "{\n \"scenes\": { \"a\": 1 } }", 2,
                "expected { \"scenes\""},
        Hostile{"LayerNameNull", Loader::LayerNames, "{ \"8\": \"Player\",\n \"9\": null }", 2,
                "bad layer entry \"9\""},
        Hostile{"PhysicsLayerNull", Loader::PhysicsSettings, "{ \"ignoreCollisions\": [\n [null, 8] ] }", 2,
                "expected a layer name or number"},
        Hostile{"MeshVertexString", Loader::ColliderMesh,
                "{ \"vertices\": [[0, 0, 0],\n [1, \"0\", 0], [0, 0, 1]], \"triangles\": [0, 1, 2] }", 2,
                "expected a vertex"},
        Hostile{"MaterialTextureNumber", Loader::Material,
                "{ \"color\": [1, 0, 0, 1],\n \"mainTexture\": 7 }", 2, "expected a string"},
        Hostile{"AnimatorParameterNameNumber", Loader::Animator,
                "{ \"parameters\": [\n { \"name\": 5, \"type\": \"int\" } ] }", 2, "expected a string"},
        Hostile{"ClipLibraryDefaultNumber", Loader::ClipLibrary,
                "{ \"clips\": { \"A\": { \"length\": 1 } },\n \"defaultClip\": 3 }", 2, "expected a string"},
        Hostile{"RecipeDurationNull", Loader::SoundRecipe,
                "{ \"layers\": [ { \"wave\": \"sine\" } ],\n \"duration\": null }", 2,
                "duration: expected a number"},

        // Integers out of range: refused, never wrapped or cut to fit.
        Hostile{"SceneLayerFarOut", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\",\n \"layer\": 1e10 } ] }", 2, "out of range (0..31)"},
        Hostile{"SceneIntFieldPastInt", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n { \"type\": \"CapsuleCollider\", "
                "\"direction\": 4294967298 } ] } ] }",
                2, "direction: 4294967298 is out of range"},
        Hostile{"SceneConstraintsThatWouldWrap", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n { \"type\": \"Rigidbody\", "
                "\"constraints\": 4294967298 } ] } ] }",
                2, "constraint flags out of range"},
        Hostile{"SceneEnumPastItsNames", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n { \"type\": \"ParticleSystem\", "
                "\"shape\": { \"shapeType\": 9 } } ] } ] }",
                2, "out of range (0..3)"},
        Hostile{"PhysicsLayerThatWouldWrapToEight", Loader::PhysicsSettings,
                "{ \"ignoreCollisions\": [\n [4294967304, 8] ] }", 2, "out of range (0..31)"},
        Hostile{"MeshIndexHugeNegative", Loader::ColliderMesh,
                "{ \"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],\n \"triangles\": [0, 1, -1e300] }", 2,
                "is not a vertex"},
        Hostile{"AnimatorIntDefaultPastInt", Loader::Animator,
                "{ \"parameters\": [\n { \"name\": \"n\", \"type\": \"int\", \"default\": 1e10 } ] }", 2,
                "out of range"},
        Hostile{"AnimatorEventIntPastInt", Loader::Animator,
                "{ \"layers\": [ { \"name\": \"Base\", \"states\": [ { \"name\": \"S\", \"clip\": { "
                "\"length\": 1, \"events\": [\n"
                " { \"time\": 0.5, \"method\": \"M\", \"int\": 4294967296 } ] } } ] } ] }",
                2, "out of range"},
        Hostile{"RecipeSeedNegative", Loader::SoundRecipe,
                "{ \"duration\": 1, \"layers\": [ { \"wave\": \"noise\" } ],\n \"seed\": -1 }", 2,
                "seed: -1 is out of range (0..4294967295)"},
        Hostile{"RecipeSeedPastUint32", Loader::SoundRecipe,
                "{ \"duration\": 1, \"layers\": [ { \"wave\": \"noise\" } ],\n \"seed\": 1e300 }", 2,
                "seed: "},

        // Numbers a float cannot hold.
        Hostile{"SceneFloatFieldPastFloat", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n { \"type\": \"Rigidbody\", "
                "\"mass\": 1e300 } ] } ] }",
                2, "too large for a float"},
        Hostile{"SceneParticleLifetimePastFloat", Loader::Scene,
                "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n { \"type\": \"ParticleSystem\", "
                "\"main\": { \"startLifetime\": -1e300 } } ] } ] }",
                2, "too large for a float"},
        Hostile{"PhysicsGravityPastFloat", Loader::PhysicsSettings, "{ \"gravity\": [0,\n -1e300, 0] }", 2,
                "too large for a float"},
        Hostile{"MeshVertexPastFloat", Loader::ColliderMesh,
                "{ \"vertices\": [[0, 0, 0], [1, 0, 0],\n [0, 0, 1e39]], \"triangles\": [0, 1, 2] }", 2,
                "too large for a float"},
        Hostile{"MaterialScalePastFloat", Loader::Material, "{\n \"mainTextureScale\": [1e300, 1] }", 2,
                "expected [x, y]"},
        Hostile{"ClipLengthPastFloat", Loader::ClipLibrary,
                "{ \"clips\": {\n \"A\": { \"length\": 1e300 } } }", 2, "too large for a float"}),
    [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

TEST_F(HostileContent, BrokenFilesChangeNothing) {
    // Names and settings are checked in full before any is applied.
    EXPECT_NE(Load(Loader::LayerNames, "{ \"9\": \"Arrow\",\n \"40\": \"Beyond\" }"), "loaded");
    // The entry for 9 is valid and comes before the bad 40, so a loader that applied names as it
    // read them would have set it. -1 is the answer for an unknown name.
    EXPECT_EQ(LayerMask::NameToLayer("Arrow"), -1);
    // Puts a known list in place first, so there is something a broken file could damage.
    SceneManager::SetBuildList({{0, "Home", "scenes/home"}});
    // Again a good entry comes before the bad one, whose name is a number.
    EXPECT_NE(Load(Loader::BuildList,
                   "{ \"scenes\": [ { \"name\": \"A\", \"file\": \"a\" },\n { \"name\": 1 } ] }"),
              "loaded");
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(SceneManager::BuildList().size(), 1u);
    // The size alone proves little: a list holding just the broken file's first scene, A, would
    // also have one entry.
    EXPECT_EQ(SceneManager::BuildList()[0].name, "Home");
}

}  // namespace
