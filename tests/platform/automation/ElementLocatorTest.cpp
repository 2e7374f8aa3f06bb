/*
 * Checks that the positions the locator reports work when they are pressed. A small canvas is
 * loaded from scene text, an element is located, and the reported points are fed to the event
 * system as pointer events. The effect is then read back: a click count through a reflected field
 * for the button, and the value and pointer for the stick. Frames are stepped between the events
 * and the reads.
 */
#include <gtest/gtest.h>

#include "platform/automation/ElementLocator.h"
#include "platform/automation/Target.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTypes.h"

using namespace velkor;

namespace {

// Gives the button something to change that a test can observe: its onClick calls Bump, and the
// count is read back through a target string.
class TapCounter : public Component {
   public:
    int clicks = 0;
    // These names are what the scene text and the target strings refer to, so renaming one means
    // changing "method": "Bump" or "@TapCounter.clicks" as well.
    static void Reflect(TypeBuilder<TapCounter>& t) {
        t.Field("clicks", &TapCounter::clicks).Method("Bump", &TapCounter::Bump);
    }
    void Bump() { ++clicks; }
};

Vector2 At(const Json& point) {
    return {point[0].get<float>(), point[1].get<float>()};
}

// A canvas with a button bound to a counter and a floating stick in the lower-left corner: the
// places the locator gives must be the ones a finger presses to reach them.
class ElementLocatorTest : public ::testing::Test {
   protected:
    // The types must be registered before the scene text is loaded, because the text names its
    // components by type.
    void SetUp() override {
        RegisterUiTypes();
        TypeRegistry::Register<TapCounter>("TapCounter");
        Screen::Reset();
        SceneLoader::LoadTextInto(R"({ "objects": [
            { "name": "Counter", "components": [ { "type": "TapCounter" } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
              { "name": "Play", "components": [
                  { "type": "RectTransform", "anchorMin": [0.7, 0.2], "anchorMax": [0.7, 0.2], "sizeDelta": [300, 120] },
                  { "type": "Image" },
                  { "type": "Button", "onClick": [ { "target": "/Counter:TapCounter", "method": "Bump" } ] } ] },
              { "name": "Stick", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 600] },
                  { "type": "Image" },
                  { "type": "FloatingJoystick", "background": "/Canvas/Stick/Base:RectTransform",
                    "handle": "/Canvas/Stick/Base/Knob:RectTransform" } ],
                "children": [ { "name": "Base", "components": [
                    { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ],
                  "children": [ { "name": "Knob", "components": [
                    { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" } ] } ] } ] } ] } ] })",
                                  "locator", rt.ActiveScene());
        rt.StepHeadless();
    }
    static int Clicks() { return Target::Read("@TapCounter.clicks").value.get<int>(); }
    Runtime rt;
};

TEST_F(ElementLocatorTest, TheCentreOfAButtonIsWhereAFingerClicksIt) {
    const Json found = ElementLocator::Locate("/Canvas/Play");
    ASSERT_FALSE(found.contains("error")) << found.dump();
    EXPECT_TRUE(found["shown"].get<bool>());
    EXPECT_FALSE(found.contains("press"));  // no stick
    const Vector2 centre = At(found["centre"]);
    // The button is anchored at a single point with no offset, so its centre is that share of the
    // screen: 1344, 216 at the default 1920 by 1080.
    EXPECT_NEAR(centre.x, 0.7f * 1920.0f, 0.5f);
    EXPECT_NEAR(centre.y, 0.2f * 1080.0f, 0.5f);
    // Press and release use the same pointer id, as one finger would, so the pair makes a click.
    EventSystem::Current().PointerDown(3, centre);
    EventSystem::Current().PointerUp(3, centre);
    rt.StepHeadless();
    EXPECT_EQ(Clicks(), 1);

    // The same element on a smaller screen: the place follows the layout.
    Screen::SetResolution(1280, 720);
    // The new size is followed by a frame before the button is located again; the centre should
    // then be at 896, 144.
    rt.StepHeadless();
    const Vector2 small = At(ElementLocator::Locate("/Canvas/Play")["centre"]);
    EXPECT_NEAR(small.x, 0.7f * 1280.0f, 0.5f);
    EXPECT_NEAR(small.y, 0.2f * 720.0f, 0.5f);
    Screen::Reset();
}

TEST_F(ElementLocatorTest, AStickPressedAndHeldWhereItSaysReadsTheValueAsked) {
    // The two numbers are the stick value wanted. The answer gives a point to press and a second
    // point to hold that should produce it.
    const Json gesture = ElementLocator::Locate("/Canvas/Stick", 0.5f, -0.25f);
    ASSERT_TRUE(gesture.contains("press")) << gesture.dump();
    // -1 means that no pointer holds the stick.
    EXPECT_EQ(gesture["pointer"].get<int>(), -1);
    EXPECT_EQ(gesture["value"], Json::array({0.0f, 0.0f}));
    // The press and the move to the hold point are separate steps with a frame after each, in the
    // order a finger would make them.
    EventSystem::Current().PointerDown(7, At(gesture["press"]));
    rt.StepHeadless();
    EventSystem::Current().PointerMove(7, At(gesture["hold"]));
    rt.StepHeadless();
    // Located without a wanted value, the stick reports who holds it and what it reads now.
    const Json held = ElementLocator::Locate("/Canvas/Stick");
    EXPECT_EQ(held["pointer"].get<int>(), 7);
    EXPECT_NEAR(held["value"][0].get<float>(), 0.5f, 1e-4f);
    EXPECT_NEAR(held["value"][1].get<float>(), -0.25f, 1e-4f);
    // The stick component itself answers as its object does.
    EXPECT_EQ(ElementLocator::Locate("/Canvas/Stick:FloatingJoystick")["pointer"].get<int>(), 7);
    EventSystem::Current().PointerUp(7, At(gesture["hold"]));
    rt.StepHeadless();
    // Letting go frees the stick, so the pointer is back to -1.
    EXPECT_EQ(ElementLocator::Locate("/Canvas/Stick")["pointer"].get<int>(), -1);
}

TEST_F(ElementLocatorTest, HiddenElementsAndNonElementsAreToldApart) {
    // An inactive element is still found and reported with shown false; an error is kept for
    // targets that are no element at all.
    Target::Write("/Canvas/Play.activeSelf", false);
    const Json hidden = ElementLocator::Locate("/Canvas/Play");
    ASSERT_FALSE(hidden.contains("error")) << hidden.dump();
    EXPECT_FALSE(hidden["shown"].get<bool>());
    // In turn: an object that does not exist, an object with no UI on it, a component that is not
    // UI, and text that does not parse as a target.
    for (const char* target : {"/Canvas/Nowhere", "/Counter", "@TapCounter", "not a target ("}) {
        const Json j = ElementLocator::Locate(target);
        ASSERT_TRUE(j.contains("error")) << target << ": " << j.dump();
        EXPECT_FALSE(j["error"].get<std::string>().empty()) << target;
    }
    EXPECT_NE(ElementLocator::Locate("/Counter")["error"].get<std::string>().find("not a UI element"),
              std::string::npos);
}

}  // namespace
