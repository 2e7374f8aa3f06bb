// The kept layout: the pointer finds what a change put under it right after the change, and queries
// with nothing changed do not lay the UI out again.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiLayout.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// On a 1920x1080 screen (canvas scale 1): A covers x 910..1010 around the centre with a child Dot
// at 915..925 x 575..585, B (a later sibling) 960..1060, so B is on top where they overlap; Hidden sits
// inactive below them, and the canvas Front, drawn under the main one, has a box F over A.
class KeptLayout : public UiFixture {
   protected:
    void SetUp() override {
        UiFixture::SetUp();
        state.AtExit([] { Canvas::SetUserScale(1.0f); });
        canvas = MakeCanvas("Canvas");
        a = MakeWidget<Image>(canvas, "A")->gameObject();
        a->AddComponent<CanvasGroup>();
        MakeWidget<Image>(a, "Dot", {{-40.0f, 40.0f}, {10.0f, 10.0f}});
        b = MakeWidget<Image>(canvas, "B", {{50.0f, 0.0f}})->gameObject();
        hidden = MakeWidget<Image>(canvas, "Hidden", {{0.0f, -300.0f}})->gameObject();
        hidden->SetActive(false);
        front = MakeCanvas("Front", -1);
        MakeWidget<Image>(front, "F", {{0.0f, 0.0f}, {20.0f, 20.0f}});
    }

   public:
    using UiFixture::Frame;
    using UiFixture::MakeWidget;

    std::string At(Vector2 p) {
        GameObject* go = Events().ObjectAt(p);
        return go ? go->name() : "";
    }
    std::uint64_t Layouts() { return UiLayout::Shared().layoutCount(); }
    std::uint64_t Places() { return UiLayout::Shared().placeCount(); }

    GameObject* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* hidden = nullptr;
    GameObject* front = nullptr;
};

TEST_F(KeptLayout, QueriesAndPointerMovesWithNothingChangedDoNotLayOutAgain) {
    EXPECT_EQ(At({1000.0f, 540.0f}), "B");
    const std::uint64_t after = Layouts();
    const std::uint64_t placed = Places();
    for (int i = 0; i < 20; ++i) {
        Events().PointerMove(EventSystem::kMousePointerId, {900.0f + static_cast<float>(i) * 10.0f, 540.0f});
        Frame();
    }
    EXPECT_EQ(At({930.0f, 540.0f}), "A");
    std::vector<std::string> under;
    for (const RaycastResult& r : Events().RaycastAll({960.0f, 540.0f}))
        under.push_back(r.gameObject->name());
    EXPECT_EQ(under, (std::vector<std::string>{"B", "A", "F"}));
    EXPECT_EQ(Layouts(), after);
    EXPECT_EQ(Places(), placed);
    // One change, one layout; then quiet again.
    b->SetActive(false);
    EXPECT_EQ(At({1000.0f, 540.0f}), "A");
    EXPECT_EQ(At({1000.0f, 540.0f}), "A");
    EXPECT_EQ(Layouts(), after + 1);
}

// What a change costs the next query: a new layout, placing the kept order's boxes again, or
// nothing (the pointer search reads it live).
enum class Redo { Layout, Place, Nothing };

struct Change {
    const char* name;
    std::function<void(KeptLayout&)> apply;
    std::vector<std::pair<Vector2, std::string>> expect;  // what is found where, right after
    Redo redo = Redo::Layout;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class KeptLayoutChanges : public KeptLayout, public ::testing::WithParamInterface<Change> {};

RectTransform* RectOf(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

const Change kChanges[] = {
    {"Moved",
     [](KeptLayout& t) {
         RectOf(t.a)->anchoredPosition = {-300.0f, 0.0f};
     },
     {{{660.0f, 540.0f}, "A"}, {{930.0f, 540.0f}, ""}},
     Redo::Place},
    {"Resized",
     [](KeptLayout& t) {
         RectOf(t.a)->sizeDelta = {100.0f, 400.0f};
     },
     {{{930.0f, 700.0f}, "A"}},
     Redo::Place},
    {"Reanchored",
     [](KeptLayout& t) {
         RectOf(t.a)->anchorMin = RectOf(t.a)->anchorMax = {0.0f, 0.5f};
     },
     {{{10.0f, 540.0f}, "A"}, {{930.0f, 540.0f}, ""}},
     Redo::Place},
    {"PivotMoved",
     [](KeptLayout& t) {
         RectOf(t.a)->pivot = {1.0f, 0.5f};
     },
     {{{870.0f, 540.0f}, "A"}},
     Redo::Place},
    {"Scaled",
     [](KeptLayout& t) {
         t.a->transform()->set_localScale({1.0f, 3.0f, 1.0f});
     },
     {{{930.0f, 680.0f}, "A"}},
     Redo::Place},
    {"Deactivated", [](KeptLayout& t) { t.a->SetActive(false); }, {{{930.0f, 540.0f}, ""}}},
    {"Activated", [](KeptLayout& t) { t.hidden->SetActive(true); }, {{{960.0f, 240.0f}, "Hidden"}}},
    {"CanvasDisabled",
     [](KeptLayout& t) { t.canvas->GetComponent<Canvas>()->set_enabled(false); },
     {{{930.0f, 540.0f}, ""}, {{960.0f, 540.0f}, "F"}}},
    {"LayersResorted",
     [](KeptLayout& t) { t.front->GetComponent<Canvas>()->sortingOrder = 1; },
     {{{960.0f, 540.0f}, "F"}, {{940.0f, 540.0f}, "A"}}},
    {"GroupLetsThePointerThrough",
     [](KeptLayout& t) { t.a->GetComponent<CanvasGroup>()->blocksRaycasts = false; },
     {{{930.0f, 540.0f}, ""}}},
    {"SiblingOrder",
     [](KeptLayout& t) { t.b->transform()->SetAsFirstSibling(); },
     {{{1000.0f, 540.0f}, "A"}}},
    {"ScreenSize", [](KeptLayout&) { Screen::SetResolution(960, 540); }, {{{470.0f, 270.0f}, "A"}}},
    {"UiScale", [](KeptLayout&) { Canvas::SetUserScale(1.5f); }, {{{890.0f, 540.0f}, "A"}}},
    {"ReparentedUnderTheInactiveBox",
     [](KeptLayout& t) { t.a->transform()->SetParent(t.hidden->transform(), false); },
     {{{930.0f, 540.0f}, ""}}},
    {"Destroyed",
     [](KeptLayout& t) {
         Destroy(t.a);
         t.Frame();
     },
     {{{930.0f, 540.0f}, ""}}},
    {"NewElement",
     [](KeptLayout& t) {
         t.MakeWidget<Image>(t.canvas, "New", {{0.0f, 300.0f}});
     },
     {{{960.0f, 840.0f}, "New"}}},
    {"ImageSwitchedOff",
     [](KeptLayout& t) { t.a->GetComponent<Image>()->set_enabled(false); },
     {{{930.0f, 540.0f}, ""}},
     Redo::Nothing},
    {"ParentMoved",
     [](KeptLayout& t) {
         RectOf(t.a)->anchoredPosition = {-300.0f, 0.0f};
     },
     {{{620.0f, 580.0f}, "Dot"}, {{920.0f, 580.0f}, ""}},
     Redo::Place},
};

TEST_P(KeptLayoutChanges, TheElementIsFoundWhereItIsRightAfterTheChange) {
    const Change& c = GetParam();
    // Looked at everywhere first, so each answer below comes after the change.
    for (const auto& [p, name] : c.expect) (void)At(p);
    const std::uint64_t layouts = Layouts();
    const std::uint64_t places = Places();
    c.apply(*this);
    for (const auto& [p, name] : c.expect) EXPECT_EQ(At(p), name) << "at " << p.x << "," << p.y;
    EXPECT_EQ(Layouts(), layouts + (c.redo == Redo::Layout ? 1 : 0));
    EXPECT_EQ(Places(), places + (c.redo == Redo::Place ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptLayoutChanges, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
