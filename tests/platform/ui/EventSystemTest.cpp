/*
 * Feeds synthetic pointer input to the UI event system and checks which elements are told about
 * it, and in what order. Presses, moves and releases wait in a queue until Frame runs; the
 * handlers then append to one static log, which the tests compare and empty step by step. The
 * cases cover stacking order, elements that let the pointer through, the rules for clicks and
 * drags, hovering per pointer, and the destruction of a pressed element.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandlers.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// Writes every pointer event it receives as "name:Kind(pointer)".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
   public:
    // One list shared by the probes and DragOnly, so events of different elements keep their order
    // of delivery. Being static, it outlives a single test.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void OnPointerDown(PointerEventData& e) override { Write("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Write("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Write("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Write("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override {
        Write("Drag", e);
        // Overwritten on each drag event, so a test sees the delta of the last move and can tell
        // it from the distance since the press.
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData& e) override { Write("EndDrag", e); }
    void Write(const char* kind, const PointerEventData& e) {
        // For an object named Child, kind Down and pointer 1, this gives Child:Down(1).
        Log().push_back(gameObject()->name() + ":" + kind + "(" + std::to_string(e.pointerId) + ")");
    }
    Vector2 lastDelta;
};

// Takes drags only, as a scrolling list would.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
   public:
    // Logged under the fixed name List and without a pointer number, in the same list as the
    // probes' events.
    void OnBeginDrag(PointerEventData&) override { Probe::Log().push_back("List:BeginDrag"); }
    void OnDrag(PointerEventData&) override { Probe::Log().push_back("List:Drag"); }
    void OnEndDrag(PointerEventData&) override { Probe::Log().push_back("List:EndDrag"); }
};

class Pointer : public UiFixture {
   protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A test that stopped early may have left entries in the static log, so it is emptied
        // before each test.
        Probe::Log().clear();
    }
    Probe* MakeProbe(GameObject* parent, const std::string& name, const Box& box = {}) {
        return MakeWidget<Probe>(parent, name, box);
    }
    // Copies and then clears, so each comparison covers just what happened since the previous one.
    std::vector<std::string> TakeLog() {
        auto out = Probe::Log();
        Probe::Log().clear();
        return out;
    }
    // The middle of a 1920 by 1080 screen; the tests give positions as offsets from it.
    const Vector2 centre{960, 540};
};

using Log = std::vector<std::string>;

TEST_F(Pointer, ClickGoesToTheTopmostRaycastTargetOnly) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 10);
    // Created before `low`'s children so creation order cannot explain the result.
    MakeProbe(high, "HighBack", {{0, 0}, {50, 50}, {0, 0}, {0, 0}});  // elsewhere on the screen
    Probe* parent = MakeProbe(low, "Parent", {{0, 0}, {400, 400}});
    MakeProbe(parent->gameObject(), "Child", {{0, 0}, {200, 200}});
    MakeProbe(low, "LaterSibling", {{0, 0}, {100, 100}});

    // Click delivers its events before it returns, so no Frame call is needed ahead of the check.
    // LaterSibling, Child and Parent all cover this point; the later sibling wins over the earlier
    // one's whole subtree, and Child gains nothing from being nested deeper.
    Click(centre);
    EXPECT_EQ(TakeLog(), (Log{"LaterSibling:Down(1)", "LaterSibling:Up(1)", "LaterSibling:Click(1)"}));
    // Half widths decide the next two hits: LaterSibling reaches 50 from the centre, Child 100 and
    // Parent 200. An offset of 70 therefore lands on Child, and 150 on Parent alone.
    Click(centre + Vector2{70, 0});  // outside LaterSibling, inside Child
    EXPECT_EQ(TakeLog(), (Log{"Child:Down(1)", "Child:Up(1)", "Child:Click(1)"}));
    Click(centre + Vector2{150, 0});  // only the parent
    EXPECT_EQ(TakeLog(), (Log{"Parent:Down(1)", "Parent:Up(1)", "Parent:Click(1)"}));

    // A higher canvas covers everything of a lower one, whatever the hierarchy depth.
    MakeProbe(high, "Overlay", {{0, 0}, {20, 20}});
    Click(centre);
    EXPECT_EQ(TakeLog(), (Log{"Overlay:Down(1)", "Overlay:Up(1)", "Overlay:Click(1)"}));
    // Raising the lower canvas puts it on top.
    low->GetComponent<Canvas>()->sortingOrder = 20;
    Click(centre);
    EXPECT_EQ(TakeLog(), (Log{"LaterSibling:Down(1)", "LaterSibling:Up(1)", "LaterSibling:Click(1)"}));
}

TEST_F(Pointer, HiddenAndNonTargetElementsLetThePointerThrough) {
    GameObject* canvas = MakeCanvas();
    MakeProbe(canvas, "Back", {{0, 0}, {400, 400}});
    Probe* front = MakeProbe(canvas, "Front", {{0, 0}, {100, 100}});

    // Pairs one way of taking Front out of the hit test with the step that undoes it. The second
    // click in the loop proves the restore worked, so no case depends on the one before.
    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"inactive object", [&] { front->gameObject()->SetActive(false); },
         [&] { front->gameObject()->SetActive(true); }},
        {"not a raycast target", [&] { front->GetComponent<Image>()->raycastTarget = false; },
         [&] { front->GetComponent<Image>()->raycastTarget = true; }},
        {"graphic disabled", [&] { front->GetComponent<Image>()->set_enabled(false); },
         [&] { front->GetComponent<Image>()->set_enabled(true); }},
        {"group without blocksRaycasts",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { Destroy(front->GetComponent<CanvasGroup>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        Click(centre);
        EXPECT_EQ(TakeLog(), (Log{"Back:Down(1)", "Back:Up(1)", "Back:Click(1)"}));
        c.show();
        Frame();
        Click(centre);
        EXPECT_EQ(TakeLog(), (Log{"Front:Down(1)", "Front:Up(1)", "Front:Click(1)"}));
    }
    // A disabled canvas hides all of its elements.
    canvas->GetComponent<Canvas>()->set_enabled(false);
    // Back is on the same canvas, so this time nothing is left underneath to receive the click.
    Click(centre);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Pointer, AClickNeedsDownAndUpOnTheSameElement) {
    GameObject* canvas = MakeCanvas();
    MakeProbe(canvas, "A", {{-200, 0}, {100, 100}});
    MakeProbe(canvas, "B", {{200, 0}, {100, 100}});
    // A spans x 710 to 810 and B 1110 to 1210. The release comes 400 pixels from the press with no
    // move in between, yet the event system treats the jump as a drag and delivers BeginDrag and
    // Drag before Up.
    Events().PointerDown(3, centre + Vector2{-200, 0});
    Events().PointerUp(3, centre + Vector2{200, 0});
    Frame();
    // The release goes to the pressed element (it was dragged there), and there is no click anywhere.
    EXPECT_EQ(TakeLog(), (Log{"A:Down(3)", "A:BeginDrag(3)", "A:Drag(3)", "A:Up(3)", "A:EndDrag(3)"}));
}

TEST_F(Pointer, EventsWaitForTheInputStepAndArriveInOrder) {
    GameObject* canvas = MakeCanvas();
    MakeProbe(canvas, "A");
    Events().PointerDown(1, centre);
    Events().PointerDown(2, centre);
    Events().PointerUp(2, centre);
    EXPECT_TRUE(TakeLog().empty());
    // The queue holds the three events untouched until the frame runs.
    EXPECT_EQ(Events().PendingCount(), 3u);
    Frame();
    // Pointers keep separate presses even on the same element: releasing 2 gives a click for 2,
    // while 1 stays down.
    EXPECT_EQ(TakeLog(), (Log{"A:Down(1)", "A:Down(2)", "A:Up(2)", "A:Click(2)"}));
    EXPECT_TRUE(Events().IsPointerDown(1));
    EXPECT_FALSE(Events().IsPointerDown(2));
}

TEST_F(Pointer, DragStartsBeyondTheThresholdAndEndsAtRelease) {
    GameObject* canvas = MakeCanvas();
    Probe* p = MakeProbe(canvas, "P", {{0, 0}, {400, 400}});
    Events().PointerDown(1, centre);
    Events().PointerMove(1, centre + Vector2{5, 0});  // under the 10 pixel threshold
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"P:Down(1)"}));
    // Now 15 pixels from the press and past the threshold, so this one move yields both BeginDrag
    // and the first Drag.
    Events().PointerMove(1, centre + Vector2{15, 0});
    Events().PointerMove(1, centre + Vector2{25, 5});
    Events().PointerUp(1, centre + Vector2{25, 5});
    Frame();
    // The release is at the last move's position, so it adds no third Drag. The click still comes,
    // because P took both press and drag and the pointer is still over it, and EndDrag follows
    // last.
    EXPECT_EQ(TakeLog(),
              (Log{"P:BeginDrag(1)", "P:Drag(1)", "P:Drag(1)", "P:Up(1)", "P:Click(1)", "P:EndDrag(1)"}));
    // Measured from the previous move: (25, 5) minus (15, 0) is (10, 5).
    EXPECT_EQ(p->lastDelta, (Vector2{10, 5}));
}

TEST_F(Pointer, ADragTakenByAParentEndsTheChildsPressWithoutAClick) {
    GameObject* canvas = MakeCanvas();
    // The list handles drags but no presses, so the press goes to the button inside it and the
    // drag passes up to the list.
    auto* list = MakeWidget<DragOnly>(canvas, "List", {{0, 0}, {400, 400}});
    auto* item = MakeWidget<Button>(list->gameObject(), "Item");
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    Events().PointerDown(1, centre);
    // 40 pixels is beyond the threshold. Unlike the test before, the drag goes to another element
    // than the press, and that costs the button its click.
    Events().PointerMove(1, centre + Vector2{0, 40});
    Frame();
    EXPECT_FALSE(item->isPressed());  // the drag ended the press
    Events().PointerUp(1, centre + Vector2{0, 40});
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"List:BeginDrag", "List:Drag", "List:EndDrag"}));
    EXPECT_EQ(clicks, 0);
    // Without the drag, the item takes the click.
    Click(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, PointerOverUiIsTrackedPerPointer) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeWidget<Image>(canvas, "Panel", {{0, 0}, {200, 200}})->gameObject();
    // The panel covers x 860 to 1060 and y 440 to 640, so this point misses it.
    const Vector2 outside{10, 10};
    Events().PointerDown(0, centre);
    Events().PointerDown(4, outside);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_FALSE(Events().IsPointerOverGameObject(4));
    EXPECT_FALSE(Events().IsPointerOverGameObject(7));  // never seen
    // The answer follows the UI: hiding the panel leaves the pointer over nothing.
    panel->SetActive(false);
    // Asked without a frame in between, so the answer comes from the UI as it is now and not from
    // the last delivered event.
    EXPECT_FALSE(Events().IsPointerOverGameObject(0));
    panel->SetActive(true);
    // A lifted touch is forgotten; the mouse keeps hovering where it was released.
    Events().PointerUp(0, centre);
    // Brings pointer 4 over the panel first; otherwise the false result after its release would
    // prove nothing.
    Events().PointerMove(4, centre);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_TRUE(Events().IsPointerOverGameObject(4));
    Events().PointerUp(4, centre);
    Frame();
    EXPECT_FALSE(Events().IsPointerOverGameObject(4));
}

TEST_F(Pointer, ClickCentrePressesAndReleasesAtTheMiddleOfTheElement) {
    // A resolution other than the one behind centre, with a button tied to a corner, so the click
    // has to use the element's real position.
    Screen::SetResolution(1280, 720);
    GameObject* canvas = MakeCanvas();
    auto* corner = MakeWidget<Button>(canvas, "Corner", {{-20, -20}, {80, 80}, {1, 1}, {1, 1}, {1, 1}});
    int clicks = 0;
    corner->onClick.AddListener([&] { ++clicks; });
    // True means the click was accepted; its effect waits for the next frame.
    ASSERT_TRUE(Events().ClickCentre(corner->gameObject()));
    EXPECT_EQ(clicks, 0);  // queued for the next frame
    Frame();
    EXPECT_EQ(clicks, 1);
    corner->gameObject()->SetActive(false);
    EXPECT_FALSE(Events().ClickCentre(corner->gameObject()));
    // The canvas has no child named Nothing, so the argument is null, and the answer must be false
    // as for the inactive button.
    EXPECT_FALSE(Events().ClickCentre(canvas->transform()->Find("Nothing") ? canvas : nullptr));
}

TEST_F(Pointer, DestroyingThePressedElementMidPressIsSafe) {
    GameObject* canvas = MakeCanvas();
    Probe* p = MakeProbe(canvas, "P");
    Events().PointerDown(1, centre);
    Frame();
    Destroy(p->gameObject());
    Frame();
    // Had P survived, the 50 pixel move would start a drag and the release would deliver Up.
    // Neither may reach the destroyed object, so the log holds the first Down alone.
    Events().PointerMove(1, centre + Vector2{50, 0});
    Events().PointerUp(1, centre);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"P:Down(1)"}));
}

}  // namespace
