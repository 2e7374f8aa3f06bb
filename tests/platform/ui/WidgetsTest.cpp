/*
 * Drives buttons, toggles, sliders, images, texts and canvas groups in a headless runtime and
 * checks what they call, log, tint and measure. Trees come either from scene text passed to the
 * loader, which exercises bindings and field parsing, or from the fixture's MakeCanvas, MakeBox
 * and MakeWidget. Input enters as pointer events or direct setter calls. It comes out as strings
 * on a recording component, as captured counters and vectors, or as log lines. Pointer tests rely
 * on a 1920x1080 screen at canvas scale 1, so expected positions are plain pixel sums.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// The receiving end of bindings, with the methods a scene file names.
class Receiver : public Component {
   public:
    // One entry per call, in call order. Tests compare the whole vector, so a missing, extra or
    // reordered call fails.
    std::vector<std::string> calls;
    void StartGame() { calls.push_back("StartGame"); }
    void Buy(int price, const std::string& item) {
        calls.push_back("Buy " + std::to_string(price) + " " + item);
    }
    void SetBoost(bool on) { calls.push_back(std::string("SetBoost ") + (on ? "true" : "false")); }
    // std::to_string prints six decimals, so 2.5f is recorded as "2.500000". Expected values
    // should be built with the same call, not typed by hand.
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    // Bindings find methods by these strings, so a renamed entry must be renamed in the scene
    // texts below as well.
    static void Reflect(TypeBuilder<Receiver>& t) {
        t.Method("StartGame", &Receiver::StartGame)
            .Method("Buy", &Receiver::Buy)
            .Method("SetBoost", &Receiver::SetBoost)
            .Method("Volume", &Receiver::Volume);
    }
};

// Adds to the UI fixture what scene-text tests need: the Receiver type, a loader shortcut and a
// log filter.
class Widgets : public UiFixture {
   protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Has to be registered before a test calls Load, since the scene texts name "Receiver" as
        // a component type.
        TypeRegistry::Register<Receiver>("Receiver");
    }
    // Loads into the scene that is already active, so GameObject::Find and the fixture's Click
    // work on the result straight away.
    void Load(const std::string& text) { SceneLoader::LoadTextInto(text, "ui-test.json", rt.ActiveScene()); }
    // Counts lines that are errors and also contain the text. A warning with the same words does
    // not count, and the match is case-sensitive.
    static size_t ErrorsContaining(const std::vector<LogLine>& lines, const std::string& what) {
        size_t n = 0;
        for (const auto& l : lines)
            n += (l.level == LogLevel::Error && l.text.find(what) != std::string::npos) ? 1 : 0;
        return n;
    }
    // Middle of the 1920x1080 screen. A default Box has centred anchors and pivot and no offset,
    // so it covers 910..1010 by 490..590 and a click here hits it.
    const Vector2 centre{960, 540};
};

// The bindings differ on purpose: one target names the component ("/GameManager:Receiver"),
// another just the object ("/GameManager"), and some leave out "args". The slider's value of 12
// lies above its maxValue of 10 to test clamping on load. Volume comes after Play among the
// siblings but has no Image, so a click at the centre still reaches Play.
const char* kMenu = R"({ "objects": [
  { "name": "GameManager", "components": [ { "type": "Receiver" } ] },
  { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Play", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 80] },
          { "type": "Image", "color": [0.2, 0.6, 1, 1] },
          { "type": "Button", "onClick": [
              { "target": "/GameManager:Receiver", "method": "StartGame", "args": [] },
              { "target": "/GameManager", "method": "Buy", "args": [250, "bow"] } ] } ] },
      { "name": "Boost", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 300] },
          { "type": "Image" },
          { "type": "Toggle", "isOn": false, "onValueChanged": [
              { "target": "/GameManager:Receiver", "method": "SetBoost" },
              { "target": "/GameManager:Receiver", "method": "StartGame" } ] } ] },
      { "name": "Volume", "components": [
          { "type": "RectTransform" },
          { "type": "Slider", "maxValue": 10, "value": 12, "onValueChanged": [
              { "target": "/GameManager:Receiver", "method": "Volume" } ] } ] }
    ] } ] })";

TEST_F(Widgets, SceneBindingsCallTheNamedMethodsWithTheirArguments) {
    Load(kMenu);
    auto* receiver = GameObject::Find("/GameManager")->GetComponent<Receiver>();
    auto* play = GameObject::Find("/Canvas/Play")->GetComponent<Button>();
    // Only the two bindings from the file exist at this point. ASSERT ends the test here if they
    // did not load, as the later checks would then mean nothing.
    ASSERT_EQ(play->onClick.GetPersistentEventCount(), 2u);
    std::vector<std::string> order;
    play->onClick.AddListener([&] { order.push_back("listener"); });
    Click(centre);
    // Bindings run in file order, and the JSON array [250, "bow"] is converted to the int and
    // string parameters of Buy.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"StartGame", "Buy 250 bow"}));
    EXPECT_EQ(order.size(), 1u);

    // Without "args" a binding gets the event's own value, or nothing when its method takes none.
    receiver->calls.clear();
    // The file loads this toggle as off, so the write is a real change and raises the event.
    // SetBoost receives the new value, while StartGame takes no parameters and is called without
    // it.
    GameObject::Find("/Canvas/Boost")->GetComponent<Toggle>()->set_isOn(true);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"SetBoost true", "StartGame"}));
    // The slider was loaded clamped into its range.
    auto* volume = GameObject::Find("/Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 10.0f);
    receiver->calls.clear();
    volume->set_value(2.5f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Volume " + std::to_string(2.5f)}));
    // Covers everything since the start of the test: neither the load, the click nor the value
    // changes may have logged a line.
    EXPECT_TRUE(Debug::TakeLines().empty());

    // Clearing listeners from code keeps the file's bindings.
    play->onClick.RemoveAllListeners();
    receiver->calls.clear();
    play->onClick.Invoke();
    // Both file bindings ran again, while the count of 1 on the next line shows that the code
    // listener ran for the first click only.
    EXPECT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(order.size(), 1u);
}

// Covers two points at which a binding can fail. A missing target or a missing "method" key stops
// the load with a LoadError, while an unknown method or unfitting arguments show up only when the
// event fires.
TEST_F(Widgets, BadBindingsFailTheLoadOrLogOnceAtTheClick) {
    // A dangling target is a load error with the file position.
    try {
        Load(R"({ "objects": [ { "name": "B", "components": [ { "type": "RectTransform" },
              { "type": "Button", "onClick": [
                { "target": "/Nobody:Receiver", "method": "StartGame" } ] } ] } ] })");
        // Reached only if Load did not throw. FAIL also returns from the test, so the remaining
        // cases are then skipped.
        FAIL() << "loaded a dangling binding";
    } catch (const LoadError& e) {
        EXPECT_NE(e.reason.find("dangling reference \"/Nobody:Receiver\""), std::string::npos) << e.what();
        EXPECT_EQ(e.line, 2);
    }
    try {
        // The target is the button's own object, which does exist, so the missing "method" is what
        // the error has to be about.
        Load(R"({ "objects": [ { "name": "B", "components": [ { "type": "Button", "onClick": [
                { "target": "/B" } ] } ] } ] })");
        FAIL() << "loaded a binding without a method";
    } catch (const LoadError& e) {
        EXPECT_NE(e.reason.find("needs a \"method\""), std::string::npos) << e.what();
    }
    // A method the target does not have: one error however often it is clicked; the good binding
    // after it still runs.
    Load(R"({ "objects": [
      { "name": "GameManager", "components": [ { "type": "Receiver" } ] },
      { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Go", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button", "onClick": [
          { "target": "/GameManager:Receiver", "method": "StartGmae" },
          { "target": "/GameManager:Receiver", "method": "Buy", "args": ["cheap"] },
          { "target": "/GameManager:Receiver", "method": "StartGame" } ] } ] } ] } ] })");
    (void)Debug::TakeLines();
    auto* receiver = GameObject::Find("/GameManager")->GetComponent<Receiver>();
    for (int i = 0; i < 3; ++i) Click(centre);
    // The log was emptied after the load, so these lines come from the three clicks. They are kept
    // in a variable because both counts below search the same set.
    const auto lines = Debug::TakeLines();
    EXPECT_EQ(ErrorsContaining(lines, "StartGmae"), 1u);
    // Buy wants an int and a string but gets the single string "cheap".
    EXPECT_EQ(ErrorsContaining(lines, "Buy"), 1u);  // the arguments do not fit
    // One StartGame for each of the three clicks: the two failing bindings ahead of it neither
    // stop the event nor reach the receiver.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>(3, "StartGame")));
}

// The binding's target, Row's Receiver, lies inside the subtree being copied. The copied button
// must therefore call the copy's Receiver, not the one named by the path in the file.
TEST_F(Widgets, InstantiatedButtonsKeepBindingsRemappedIntoTheCopy) {
    Load(
        R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
      { "name": "Row", "components": [ { "type": "RectTransform" }, { "type": "Receiver" } ], "children": [
        { "name": "Collect", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button",
          "onClick": [ { "target": "/Canvas/Row:Receiver", "method": "StartGame" } ] } ] } ] } ] } ] })");
    GameObject* row = GameObject::Find("/Canvas/Row");
    // Listeners added from code must not travel with the copy. This one fails the test if the
    // Invoke on the copy runs it.
    row->transform()->Find("Collect")->GetComponent<Button>()->onClick.AddListener(
        [] { FAIL() << "listener copied"; });
    // The copy goes under the same parent as the original, so it is reached through the returned
    // pointer rather than by a path.
    GameObject* copy = Instantiate(row, row->transform()->parent());
    copy->transform()->Find("Collect")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<Receiver>()->calls, (std::vector<std::string>{"StartGame"}));
    EXPECT_TRUE(row->GetComponent<Receiver>()->calls.empty());
}

TEST_F(Widgets, DisabledButtonsSwallowClicksWithoutActing) {
    GameObject* canvas = MakeCanvas();
    auto* under = MakeWidget<Button>(canvas, "Under", {{0, 0}, {400, 400}});
    // Added after Under, so it is drawn over it. Both cover the centre, and the click goes to Top
    // first.
    auto* top = MakeWidget<Button>(canvas, "Top");
    int underClicks = 0, topClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    top->onClick.AddListener([&] { ++topClicks; });

    top->interactable = false;
    Click(centre);
    EXPECT_EQ(topClicks, 0);
    // A disabled button still takes the hit, so the click does not fall through to the larger
    // button behind it.
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(top->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(top->GetComponent<Image>()->tintColor, top->colors.disabledColor);

    top->interactable = true;
    Click(centre);
    EXPECT_EQ(topClicks, 1);

    // A group that is not interactable disables every selectable below it; a group that does not
    // block raycasts lets the click through to what is underneath.
    auto* group = MakeBox(canvas, "Group", {{0, 0}, {400, 400}})->AddComponent<CanvasGroup>();
    // The group is centred and the second argument, false, keeps Top's local placement, so Top
    // stays under the click point. As the canvas's last child, the group is also still in front of
    // Under.
    top->transform()->SetParent(group->transform(), false);
    group->interactable = false;
    Click(centre);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 0);
    // Top's own interactable flag is still true here, so the answer comes from the group above it.
    EXPECT_FALSE(top->IsInteractable());
    group->interactable = true;
    group->blocksRaycasts = false;
    Click(centre);
    // Top is interactable again but its group lets rays pass, so its count stays at 1 and Under
    // gets its first click.
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 1);
}

// Presses and releases by hand, because Click does both before it runs a frame and the pressed
// state could not be seen in between.
TEST_F(Widgets, PressedStateLastsWhileThePointerIsDown) {
    GameObject* canvas = MakeCanvas();
    // Built in code with the graphic added after the button.
    GameObject* go = MakeBox(canvas, "B");
    // MakeWidget would add the Image first. In this order the button has no graphic when it is
    // added, yet must still tint the one that arrives later.
    auto* b = go->AddComponent<Button>();
    go->AddComponent<Image>();
    Events().PointerDown(1, centre);
    Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(b->GetComponent<Image>()->tintColor, b->colors.pressedColor);
    Events().PointerUp(1, centre);
    Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(b->GetComponent<Image>()->tintColor, b->colors.normalColor);
}

TEST_F(Widgets, CanvasGroupsNest) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeBox(canvas, "Outer");
    GameObject* inner = MakeBox(outer, "Inner");
    auto* image = MakeWidget<Image>(inner, "Image");
    image->color.a = 0.8f;
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    // Nested groups multiply: 0.5 * 0.5 = 0.25. The image's own alpha then comes on top for
    // drawing: 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    // Inner now cuts off Outer, which leaves just its own 0.5.
    g2->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.5f);
    // Has to be reset first, since the next check needs Outer's interactable flag to reach the
    // image through Inner.
    g2->ignoreParentGroups = false;
    g1->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(image->gameObject()));
    g1->set_enabled(false);  // a disabled group has no effect
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(image->gameObject()));
    // Outer's 0.5 has dropped out with the component disabled, so Inner's 0.5 is what remains.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.5f);
}

TEST_F(Widgets, ToggleNotifiesOnChangesOnlyAndClicksFlipIt) {
    GameObject* canvas = MakeCanvas();
    auto* t = MakeWidget<Toggle>(canvas, "T");
    auto* check = MakeWidget<Image>(t->gameObject(), "Check", {{0, 0}, {10, 10}});
    // The check mark lies over the centre, where the test clicks. Without this it would be the
    // topmost raycast target there instead of the toggle.
    check->raycastTarget = false;
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    t->set_isOn(true);  // already on: no event
    EXPECT_TRUE(seen.empty());
    Click(centre);
    EXPECT_FALSE(t->isOn());
    // The graphic shows the state by being enabled or disabled along with the toggle.
    EXPECT_FALSE(check->enabled());
    t->set_isOn(false);
    // Changes the state and the check mark but raises no event, which is why the final list has no
    // true in it.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    t->interactable = false;
    Click(centre);
    EXPECT_TRUE(t->isOn());
    // The single entry comes from the first click. The repeated write of false, the silent write
    // and the click while not interactable add nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    GameObject* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        // The boxes are centred at x 660, 960 and 1260, so an offset of 300 from the centre clicks
        // T2.
        auto* t = MakeWidget<Toggle>(canvas, "T" + std::to_string(i),
                                     {{-300.0f + 300.0f * static_cast<float>(i), 0}, {100, 100}});
        // A new toggle starts on, so T1 and T2 are switched off before they join the group.
        // Otherwise several would be on in a group meant to hold one. Doing it before the listener
        // is added also keeps the set-up out of the events.
        t->SetIsOnWithoutNotify(i == 0);
        t->group = group;
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        t->onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Click(centre + Vector2{300, 0});
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
    // The last one on stays on when switching off is not allowed.
    events.clear();
    Click(centre + Vector2{300, 0});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(events.empty());
    group->allowSwitchOff = true;
    Click(centre + Vector2{300, 0});
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    GameObject* canvas = MakeCanvas();
    auto* s = MakeWidget<Slider>(canvas, "S", {{0, 0}, {400, 40}});
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Step {
        float write;
        float reads;
    };
    // Each write is clamped to 0..10 first and then compared with the current value. So -5 gives 0
    // and an event, the following -1 also gives 0 but no event, and 10 after 25 is no change
    // either.
    const Step steps[] = {{3.0f, 3.0f},   {3.0f, 3.0f},   {-5.0f, 0.0f}, {-1.0f, 0.0f},
                          {25.0f, 10.0f}, {10.0f, 10.0f}, {4.25f, 4.25f}};
    for (const Step& st : steps) {
        s->set_value(st.write);
        EXPECT_FLOAT_EQ(s->value(), st.reads) << "after writing " << st.write;
    }
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 0.0f, 10.0f, 4.25f}));
    // Whole numbers round on every read and write, halves away from zero.
    seen.clear();
    s->wholeNumbers = true;
    // The 4.25 left by the last step reads as 4 with no new write.
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    s->set_value(4.4f);  // rounds to the value it already has
    // 6.5 becomes 7, where rounding halves to even would give 6. The 6.7 after it also rounds to 7
    // and so raises no second event.
    s->set_value(6.5f);
    s->set_value(6.7f);
    EXPECT_EQ(seen, (std::vector<float>{7.0f}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    // Narrowing the range pulls the value in.
    s->maxValue = 5;
    // The value was 7 and nothing wrote it again: the new maximum already applies when it is read.
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
}

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    GameObject* canvas = MakeCanvas();
    auto* s = MakeWidget<Slider>(canvas, "S", {{0, 0}, {400, 40}});
    // Anchors from 0,0 to 1,1 with no extra size make this area match the slider's rectangle, so
    // fill and handle are placed over its full 400 units.
    GameObject* fillArea = MakeBox(s->gameObject(), "FillArea", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    s->fillRect = MakeBox(fillArea, "Fill", {{0, 0}, {0, 0}, {0, 0}, {0, 1}})->GetComponent<RectTransform>();
    s->handleRect = MakeBox(fillArea, "Handle", {{0, 0}, {20, 0}})->GetComponent<RectTransform>();
    s->maxValue = 100;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The slider spans x 760..1160 on the screen.
    Events().PointerDown(1, {860, 540});
    Frame();
    // (860 - 760) / 400 = 0.25 of the range 0..100. The fill is then 0.25 * 400 = 100 wide, and
    // the handle's pivot sits at 760 + 100 = 860, right under the pointer.
    EXPECT_NEAR(s->value(), 25.0f, 1e-3f);
    EXPECT_NEAR(s->fillRect->GetScreenRect().width, 100.0f, 1e-3f);
    EXPECT_NEAR(s->handleRect->GetScreenPivot().x, 860.0f, 1e-3f);
    Events().PointerMove(1, {1300, 540});  // past the end
    Events().PointerUp(1, {1300, 540});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 100.0f);
    // One event for 25 and one for 100. The release at the same point as the move changes nothing.
    EXPECT_EQ(seen.size(), 2u);
    // A Filled image as the fill takes the value as its fill amount instead.
    auto* fillImage = s->fillRect->gameObject()->AddComponent<Image>();
    fillImage->type = ImageType::Filled;
    s->set_value(40);
    EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.4f);
    // 0.4 * 400 = 160: the fill amount is applied once, to a rectangle spanning the whole slider,
    // not to one already shortened to the value.
    EXPECT_NEAR(fillImage->FilledScreenRect().width, 160.0f, 1e-3f);
}

TEST_F(Widgets, FillAmountStaysWithinZeroAndOne) {
    GameObject* canvas = MakeCanvas();
    auto* image = MakeWidget<Image>(canvas, "Bar", {{0, 0}, {200, 20}});
    for (auto [write, reads] : {std::pair{0.3f, 0.3f}, std::pair{1.7f, 1.0f}, std::pair{-0.2f, 0.0f}}) {
        image->set_fillAmount(write);
        EXPECT_FLOAT_EQ(image->fillAmount(), reads);
    }
    // Scripts and files writing the field get the same clamp.
    const TypeInfo* type = TypeRegistry::Of(image);
    ImmediateValueContext ctx;
    // Goes through the reflected member, the way a loaded field is written, and 3.5 must come back
    // as 1.
    type->FindMember("fillAmount")->set(*image, Json(3.5), ctx);
    EXPECT_EQ(type->FindMember("fillAmount")->get(*image), Json(1.0f));
    // A Filled image draws its share from the chosen edge.
    image->type = ImageType::Filled;
    image->set_fillAmount(0.25f);
    image->fillOrigin = static_cast<int>(OriginHorizontal::Right);
    const Rect r = image->FilledScreenRect();
    // The bar covers x 860..1060. A quarter of its 200 is 50, and measured from the right edge it
    // starts at 1060 - 50 = 1010.
    EXPECT_NEAR(r.x, 1010.0f, 1e-3f);
    EXPECT_NEAR(r.width, 50.0f, 1e-3f);
}

TEST_F(Widgets, TextAndImageFieldsLoadFromFiles) {
    Load(
        R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 3 } ], "children": [
      { "name": "Kills", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1] },
        { "type": "Text", "text": "0", "fontSize": 48, "alignment": "MiddleRight", "color": [1, 0.9, 0, 1] } ] },
      { "name": "Mana", "components": [ { "type": "RectTransform" },
        { "type": "Image", "sprite": "bar", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 2 } ] } ] } ] })");
    auto* text = GameObject::Find("/Canvas/Kills")->GetComponent<Text>();
    EXPECT_EQ(text->text(), "0");
    EXPECT_EQ(text->fontSize, 48);
    // Enumerations are written by name in the file and compared here as the parsed constant.
    EXPECT_EQ(text->alignment, TextAnchor::MiddleRight);
    EXPECT_FLOAT_EQ(text->color.g, 0.9f);
    auto* mana = GameObject::Find("/Canvas/Mana")->GetComponent<Image>();
    // The file key is "imageType" because "type" already names the component.
    EXPECT_EQ(mana->type, ImageType::Filled);
    EXPECT_EQ(mana->fillMethod, FillMethod::Radial360);
    // The file says 2, so loading applies the same clamp as the setter.
    EXPECT_FLOAT_EQ(mana->fillAmount(), 1.0f);
}

}  // namespace
