/*
 * Loads small scenes from JSON text and checks the render components that come out: their fields,
 * their materials, and the errors for bad input. The fixture writes material files into a
 * temporary folder and points AssetDatabase at it, so sharedMaterial paths go through real files;
 * the asset root and the log echo are static and are put back afterwards. Line positions, fog and
 * type registration are checked directly on the classes, without a scene file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

class RenderScenes : public ::testing::Test {
   protected:
    void SetUp() override {
        // The loader finds components by type name, so the types have to be registered before any
        // Load. Emptying the log lets a test count just the lines it caused itself.
        RegisterRenderTypes();
        Debug::SetEcho(false);
        (void)Debug::TakeLines();
        // The process id and test name keep parallel runs apart. The name of a parameterised test
        // contains a slash, which makes the folder one level deeper; create_directories makes the
        // missing parents too.
        root = fs::temp_directory_path() / ("velkor-render-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "materials");
        AssetDatabase::SetRoot(root.string());
        Write("materials/stone.json", R"({ "color": [0.2, 0.2, 0.25, 1], "mainTexture": "stone" })");
        Write("materials/bad.json", "{ \"color\": [0.2, 0.2],\n  \"shine\": 1 }");
    }
    void TearDown() override {
        // The asset root is static, so it is pointed away from the folder before that folder is
        // deleted.
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
        Debug::SetEcho(true);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a scene asks for it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // No file is written at this path; the scene comes from the string passed in.
    void Load(const std::string& text) { SceneLoader::LoadTextInto(text, "scenes/t.json", rt.ActiveScene()); }

    fs::path root;
    Runtime rt;
};

TEST_F(RenderScenes, SceneFilesDeclareEveryComponentByItsFields) {
    Load(R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 14, -10], "rotation": [55, 0, 0],
        "components": [ { "type": "Camera", "fieldOfView": 50, "farClipPlane": 200, "clearFlags": "SolidColor" } ] },
      { "name": "Pillar", "components": [ { "type": "MeshFilter", "mesh": "cylinder" },
          { "type": "MeshRenderer", "sharedMaterial": "materials/stone" } ] },
      { "name": "Rune", "components": [ { "type": "MeshFilter", "mesh": "sphere" },
          { "type": "MeshRenderer", "material": { "color": [1, 0, 0, 1], "emissionColor": [1, 0.2, 0.2, 1] },
            "castShadows": false } ] },
      { "name": "Moon", "components": [ { "type": "Light", "lightType": "Directional", "intensity": 0.4, "shadows": true } ] },
      { "name": "Aim", "components": [ { "type": "LineRenderer", "positions": [[0, 0.1, 0], [0, 0.1, 8]],
          "startWidth": 0.05, "endColor": [1, 1, 1, 0] } ] },
      { "name": "Spark", "components": [ { "type": "SpriteRenderer", "sprite": "spark", "flipX": true } ] },
      { "name": "Hit", "components": [ { "type": "ParticleSystem", "playOnAwake": false,
          "main": { "duration": 0.5, "loop": false, "startLifetime": [0.2, 0.4], "startColor": [1, 0.8, 0.2] },
          "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 12 } ] },
          "shape": { "shapeType": "Sphere", "radius": 0.1 } } ] }
    ] })");
    Camera* cam = Camera::main();
    // Stops here instead of reading through a null camera if the scene gave none.
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);

    auto* pillar = GameObject::Find("Pillar")->GetComponent<MeshRenderer>();
    EXPECT_EQ(pillar->meshFilter()->mesh, "cylinder");
    EXPECT_TRUE(pillar->meshFilter()->isPrimitive());
    ASSERT_NE(pillar->sharedMaterial(), nullptr);
    // drawMaterial gives the renderer's own material if it has one and the shared one otherwise.
    // Reading it makes no copy, as the next check shows.
    EXPECT_EQ(pillar->drawMaterial().mainTexture, "stone");
    EXPECT_FALSE(pillar->hasOwnMaterial());

    auto* rune = GameObject::Find("Rune")->GetComponent<MeshRenderer>();
    EXPECT_EQ(rune->drawMaterial().color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(rune->drawMaterial().emissionColor.g, 0.2f);
    EXPECT_FALSE(rune->castShadows);

    auto* moon = GameObject::Find("Moon")->GetComponent<Light>();
    // The scene file calls this field "lightType" because "type" already names the component
    // there; in the class it is plain type.
    EXPECT_EQ(moon->type, LightType::Directional);
    EXPECT_TRUE(moon->shadows);

    auto* aim = GameObject::Find("Aim")->GetComponent<LineRenderer>();
    EXPECT_EQ(aim->positionCount(), 2);
    EXPECT_EQ(aim->GetPosition(1), Vector3(0, 0.1f, 8));
    EXPECT_FLOAT_EQ(aim->endColor.a, 0.0f);

    EXPECT_TRUE(GameObject::Find("Spark")->GetComponent<SpriteRenderer>()->flipX);

    auto* hit = GameObject::Find("Hit")->GetComponent<ParticleSystem>();
    // playOnAwake is false in the file, so the system waits for the Play call below.
    EXPECT_TRUE(hit->isStopped());
    // A pair of numbers in the file is a range, read as min and max.
    EXPECT_FLOAT_EQ(hit->main.startLifetime.min, 0.2f);
    EXPECT_FLOAT_EQ(hit->main.startLifetime.max, 0.4f);
    ASSERT_EQ(hit->emission.bursts.size(), 1u);
    hit->Play();
    rt.StepHeadless();
    // The rate is zero, so these 12 come from the burst at time 0 alone, which fires in the first
    // step. Each one draws its own lifetime from the range.
    EXPECT_EQ(hit->particleCount(), 12);
    for (const Particle& p : hit->particles()) {
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.4f);
    }
}

TEST_F(RenderScenes, OwnMaterialsAreCopiedFromTheSharedOneAndStayPerRenderer) {
    Load(R"({ "objects": [
      { "name": "A", "components": [ { "type": "MeshRenderer", "sharedMaterial": "materials/stone" } ] },
      { "name": "B", "components": [ { "type": "MeshRenderer", "sharedMaterial": "materials/stone" } ] } ] })");
    auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
    // These are pointers, so both renderers share one loaded material, not two equal ones. That is
    // why a change made for one renderer must go into its own copy.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The first call to material() copies the shared material and later calls return that same
    // copy. If the next line made a new one, the red set here would be lost.
    a->material().color = Color::red();
    a->material().mainTextureOffset = {0.5f, 0};
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(a->drawMaterial().color, Color::red());
    EXPECT_EQ(a->drawMaterial().mainTexture, "stone");  // copied from the shared one
    EXPECT_EQ(b->drawMaterial().color, Color(0.2f, 0.2f, 0.25f, 1));
    EXPECT_EQ(a->sharedMaterial()->color, Color(0.2f, 0.2f, 0.25f, 1));
    // A copy keeps its own material, and changing it leaves the original alone.
    GameObject* copy = Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->drawMaterial().color, Color::red());
    // Instantiate copies the own material by value but keeps pointing at the same shared one.
    EXPECT_EQ(c->sharedMaterial(), a->sharedMaterial());
    c->material().color = Color::blue();
    EXPECT_EQ(a->drawMaterial().color, Color::red());
    // Through reflection, the shared material reads as its asset path.
    const TypeInfo* type = TypeRegistry::Find("MeshRenderer");
    EXPECT_EQ(type->FindMember("sharedMaterial")->get(*b), "materials/stone");
    // Writing blue through c's material() shows up in the reflected value, which is the material
    // as JSON with its colour as four numbers.
    EXPECT_EQ(type->FindMember("material")->get(*c)["color"], Json::array({0.0, 0.0, 1.0, 1.0}));
}

struct BadField {
    const char* name;
    const char* component;
    int line;
    // Only a part of the message; the rest may be worded freely.
    const char* reason;
};

class BadRenderFields : public RenderScenes, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadRenderFields, FailTheLoadWithAPosition) {
    const std::string text = std::string("{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  ") +
                             GetParam().component + " ] } ] }";
    try {
        Load(text);
        // Reached only when the load succeeds. FAIL ends the test here, so a scene that loads
        // despite the mistake can't pass unnoticed.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.line, GetParam().line) << e.what();
        EXPECT_NE(e.reason.find(GetParam().reason), std::string::npos) << e.what();
    }
}

// A mistake inside a material file has two positions: e.line is where the scene refers to it,
// while the reason carries the file's own name and line. The case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderFields,
    ::testing::Values(
        BadField{"BrokenSharedMaterial",
                 "{ \"type\": \"MeshRenderer\", \"sharedMaterial\": \"materials/bad\" }", 2,
                 "materials/bad.json:1:"},
        BadField{"MissingSharedMaterial",
                 "{ \"type\": \"MeshRenderer\", \"sharedMaterial\": \"materials/none\" }", 2,
                 "no material \"materials/none\""},
        BadField{"UnknownMaterialField",
                 "{ \"type\": \"MeshRenderer\",\n \"material\": { \"colour\": [1, 1, 1] } }", 3,
                 "unknown field \"colour\""},
        BadField{"UnknownLightType", "{ \"type\": \"Light\",\n \"lightType\": \"Sun\" }", 3,
                 "unknown value \"Sun\""},
        BadField{
            "BadBurst",
            "{ \"type\": \"ParticleSystem\", \"emission\": { \"bursts\": [\n { \"count\": \"many\" } ] } }",
            3, "expected an integer"},
        BadField{"BadLifetimeRange",
                 "{ \"type\": \"ParticleSystem\", \"main\": {\n \"startLifetime\": [1, 2, 3] } }", 3,
                 "a number or [min, max]"}),
    [](const ::testing::TestParamInfo<BadField>& i) { return std::string(i.param.name); });

TEST_F(RenderScenes, LinePositionsAreSetReadAndPlacedInTheWorld) {
    GameObject* go = GameObject::Create("Line");
    // Moved off the origin so that local and world positions differ: the point (0, 0, 5) must
    // become (10, 0, 5) once useWorldSpace is off.
    go->transform()->set_position({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->set_positionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(2, {0, 0, 5});
    // Never set, so it shows that points added by raising the count start at zero.
    EXPECT_EQ(line->GetPosition(1), Vector3::zero());
    EXPECT_EQ(line->GetPosition(2), Vector3(0, 0, 5));
    line->SetPosition(3, {9, 9, 9});  // outside: logged, ignored
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(3), Vector3::zero());
    // One line for two calls outside the range: the write logs, the read just gives back zero.
    EXPECT_EQ(Debug::TakeLines().size(), 1u);

    EXPECT_EQ(line->WorldPositions()[2], Vector3(0, 0, 5));  // world space: as given
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[2], Vector3(10, 0, 5));

    line->set_positionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    // Replaces the whole list and sets the count to match, so the single point left from before
    // does not stay in front.
    line->SetPositions({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    EXPECT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->GetPosition(3), Vector3(4, 4, 4));
    // A negative count is taken as zero and empties the line.
    line->set_positionCount(-2);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(RenderSettingsTest, FogFactorFollowsTheModeAndIsClearWhenOff) {
    // The settings are static, so the test starts from the defaults, with fog off, and puts them
    // back at the end.
    RenderSettings::Reset();
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(100.0f), 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(5), 1.0f);
    // Linear fog is (end - distance) / (end - start): (30 - 20) / 20 = 0.5. Nearer than the start
    // it is held at 1, beyond the end at 0.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(40), 0.0f);
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.1f;
    EXPECT_NEAR(RenderSettings::FogFactor(10), std::exp(-1.0f), 1e-6f);
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(RenderSettings::FogFactor(10), std::exp(-1.0f), 1e-6f);
    // At distance 10 density times distance is 1, and squaring it changes nothing, so both
    // exponential modes agree there. At 20 the square is 4 where the plain mode would use 2, which
    // tells them apart.
    EXPECT_NEAR(RenderSettings::FogFactor(20), std::exp(-4.0f), 1e-6f);
    RenderSettings::Reset();
}

TEST(RenderTypesTest, RegistrationIsIdempotentAndReachesStatics) {
    RegisterRenderTypes();
    // The second call must be harmless, since each fixture registers the types again for every
    // test in the same process.
    RegisterRenderTypes();
    for (const char* name : {"Camera", "Renderer", "MeshFilter", "MeshRenderer", "Light", "LineRenderer",
                             "ParticleSystem", "SpriteRenderer", "RenderSettings", "QualitySettings"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
    EXPECT_FALSE(TypeRegistry::Find("Renderer")->create) << "only its subclasses go on objects";
    EXPECT_TRUE(TypeRegistry::Find("LineRenderer")->IsA(*TypeRegistry::Find("Renderer")));
    const auto* fog = TypeRegistry::Find("RenderSettings")->FindStatic("fogColor");
    ASSERT_NE(fog, nullptr);
    // The static is read as JSON, where a colour is an array of four numbers.
    EXPECT_EQ(fog->get().size(), 4u);
    const auto* budget = TypeRegistry::Find("QualitySettings")->FindStatic("particleBudget");
    ASSERT_NE(budget, nullptr);
    // Other tests may have changed the level, so the defaults are restored first. The getter found
    // above is called only afterwards and reads the value of that moment.
    QualitySettings::Reset();
    EXPECT_EQ(budget->get(), 1000);
}

}  // namespace
