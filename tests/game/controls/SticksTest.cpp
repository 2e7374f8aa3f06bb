// The four sticks of the play screen: handle colours, the release event with the values of the
// moment of release, the dimming of the mana-paid sticks, and their registration under the package's
// stick classes.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/game/controls/SticksFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::controlstest {
namespace {

using velkor::Color;
using velkor::Vector2;

// Colours are compared channel by channel within 1e-5, so rounding in a computed alpha does not
// fail a test. The checks are EXPECT rather than ASSERT, so one call can report several wrong
// channels.
void ExpectColour(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The sticks' events are static and outlive a test, while the listeners added here capture the
// test's locals by reference. They are therefore cleared before the test body and once more at
// exit, so no listener is left pointing at variables that are gone.
class Sticks : public playertest::GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        ResetStickStatics();
        state.AtExit(ResetStickStatics);
    }
    StickBuilder sticks;
};

struct Release {
    float h, v;
};

TEST_F(Sticks, AttackStickReportsTheReleaseValuesAndTintsItsHandle) {
    auto* stick = sticks.Make<AttackJoystick>("Attack", {1300, 0});
    EXPECT_EQ(AttackJoystick::instance, stick);
    // At rest the handle keeps its colour and drops to alpha 0.5; held, it takes the builder's
    // full colour.
    Color atRest{kHandleColour.r, kHandleColour.g, kHandleColour.b, 0.5f};
    ExpectColour(stick->highlightColor, kHandleColour);
    ExpectColour(stick->normalColor, atRest);
    ExpectColour(stick->handleImage->color, atRest);

    std::vector<Release> releases;
    std::vector<Vector2> seenByStick;
    // The listener also reads the stick from inside the call. That is the only moment that can
    // show whether the event goes out before the stick is set back to zero.
    AttackJoystick::attackEvent.Add([&](float h, float v) {
        releases.push_back({h, v});
        seenByStick.push_back(stick->Direction());
    });
    Frames(1);
    Finger f;
    f.Press(stick);
    // This direction has length 1 (0.36 + 0.64), so it lies on the rim of the unit circle and
    // comes through without being shortened.
    f.DragTo(stick, {0.6f, -0.8f});
    Frames(1);
    ExpectColour(stick->handleImage->color, kHandleColour);
    // Pressing and dragging report nothing; the event belongs to the lift.
    EXPECT_TRUE(releases.empty());

    f.Lift();
    Frames(1);
    // A fatal check, because the lines below index element 0 of both vectors.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NEAR(releases[0].h, 0.6f, 1e-4f);
    EXPECT_NEAR(releases[0].v, -0.8f, 1e-4f);
    // Still readable on the stick during the notification, back to 0 after it.
    EXPECT_NEAR(seenByStick[0].x, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    ExpectColour(stick->handleImage->color, atRest);
}

TEST_F(Sticks, MovementStickFollowsTheFingerAndRaisesNothing) {
    auto* stick = sticks.Make<MovementJoystick>("Move", {0, 0});
    EXPECT_EQ(MovementJoystick::instance, stick);
    ExpectColour(stick->handleImage->color, {kHandleColour.r, kHandleColour.g, kHandleColour.b, 0.5f});
    Frames(1);
    Finger f;
    f.Press(stick);
    // Half a radius straight up is inside the circle, so the stick should report 0.5 itself and
    // not a full push.
    f.DragTo(stick, {0.0f, 0.5f});
    Frames(1);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
    ExpectColour(stick->handleImage->color, kHandleColour);
    f.Lift();
    Frames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_FLOAT_EQ(stick->handleImage->color.a, 0.5f);
}

// The triple and power sticks behave alike; each has its own instance and event.
template <typename T>
class ManaSticks : public Sticks {};
using ManaStickTypes = ::testing::Types<TripleAttackJoystick, PowerAttackJoystick>;
// Each TYPED_TEST below runs once per type in the list. The fixture is then a dependent base,
// which is why its members need this-> and its member templates the template keyword.
TYPED_TEST_SUITE(ManaSticks, ManaStickTypes);

TYPED_TEST(ManaSticks, BaseShowsOnlyWhileHeldAndTheReleaseIsReported) {
    auto* stick = this->sticks.template Make<TypeParam>("Stick", {800, 0});
    EXPECT_EQ(TypeParam::instance, stick);
    EXPECT_EQ(stick->backgroundImage.get(), stick->background->template GetComponent<velkor::Image>());
    EXPECT_EQ(stick->canvasGroup.get(), stick->template GetComponent<velkor::CanvasGroup>());
    std::vector<Release> releases;
    TypeParam::attackEvent.Add([&](float h, float v) { releases.push_back({h, v}); });
    int otherReleases = 0;
    // Counts the plain attack stick's event, to catch a mana stick that raises the wrong static
    // event.
    AttackJoystick::attackEvent.Add([&](float, float) { ++otherReleases; });
    this->Frames(1);
    // By default the base is hidden at rest by disabling its image; the visibleAtRest test covers
    // the other setting.
    EXPECT_FALSE(stick->backgroundImage->enabled());

    Finger f;
    f.Press(stick);
    f.DragTo(stick, {1.0f, 0.0f});
    this->Frames(1);
    EXPECT_TRUE(stick->backgroundImage->enabled());
    f.Lift();
    this->Frames(1);
    EXPECT_FALSE(stick->backgroundImage->enabled());
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NEAR(releases[0].h, 1.0f, 1e-4f);
    EXPECT_NEAR(releases[0].v, 0.0f, 1e-4f);
    EXPECT_EQ(otherReleases, 0);
}

TYPED_TEST(ManaSticks, DisabledStickIsDimmedAndIgnoresTouches) {
    auto* stick = this->sticks.template Make<TypeParam>("Stick", {800, 0});
    int releases = 0;
    TypeParam::attackEvent.Add([&](float, float) { ++releases; });
    this->Frames(1);
    EXPECT_FLOAT_EQ(stick->canvasGroup->alpha, 1.0f);

    stick->set_enabled(false);
    // No frame runs between the switch and this check, so the dimming has to happen inside
    // set_enabled and not in a later update.
    EXPECT_FLOAT_EQ(stick->canvasGroup->alpha, 0.5f);
    Finger f;
    f.Press(stick);
    f.DragTo(stick, {0.0f, 1.0f});
    f.Lift();
    this->Frames(1);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(stick->backgroundImage->enabled());

    stick->set_enabled(true);
    EXPECT_FLOAT_EQ(stick->canvasGroup->alpha, 1.0f);
    // A press and lift without a drag still counts as a release. The total of exactly 1 also shows
    // that the gesture made while the stick was off was not kept and reported late.
    f.Press(stick);
    f.Lift();
    this->Frames(1);
    EXPECT_EQ(releases, 1);
}

TYPED_TEST(ManaSticks, SwitchedOffWhileHeldItLetsGoWithoutFiring) {
    auto* stick = this->sticks.template Make<TypeParam>("Stick", {800, 0});
    int releases = 0;
    TypeParam::attackEvent.Add([&](float, float) { ++releases; });
    this->Frames(1);
    Finger f;
    f.Press(stick);
    f.DragTo(stick, {0.0f, 1.0f});
    this->Frames(1);
    EXPECT_TRUE(stick->backgroundImage->enabled());
    // Switching off must let go at once: base hidden and value zero before another frame runs.
    stick->set_enabled(false);
    EXPECT_FALSE(stick->backgroundImage->enabled());
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    // Switched on again while the finger is still down, so the lift reaches an enabled stick. It
    // must not be paired with the press from before, or an attack would fire that the player had
    // lost.
    stick->set_enabled(true);
    f.Lift();
    this->Frames(1);
    EXPECT_EQ(releases, 0);
}

// Shown at rest, the base stays drawn, fainter than while held; switched off, base and knob are
// greyed (and back in their own colours when switched on again).
TYPED_TEST(ManaSticks, ShownAtRestTheBaseIsFainterAndTheOffStickGreyed) {
    auto* stick = this->sticks.template Make<TypeParam>("Stick", {800, 0});
    stick->visibleAtRest = true;
    // Read before the first frame, because from then on the resting stick shows this alpha
    // multiplied by kRestAlpha.
    const Color base = stick->backgroundImage->color;
    this->Frames(1);
    ASSERT_TRUE(stick->backgroundImage->enabled());
    ASSERT_TRUE(stick->background->gameObject()->activeSelf());
    EXPECT_NEAR(stick->backgroundImage->color.a, base.a * TypeParam::kRestAlpha, 1e-5f);

    Finger f;
    f.Press(stick);
    this->Frames(1);
    ExpectColour(stick->backgroundImage->color, base);
    f.Lift();
    this->Frames(1);
    EXPECT_NEAR(stick->backgroundImage->color.a, base.a * TypeParam::kRestAlpha, 1e-5f);

    stick->set_enabled(false);
    // Grey means equal red, green and blue. The knob must also be darker than its normal red while
    // its alpha stays as it was.
    const Color knob = stick->handleImage->color;
    EXPECT_FLOAT_EQ(knob.r, knob.g);
    EXPECT_FLOAT_EQ(knob.g, knob.b);
    EXPECT_LT(knob.r, kHandleColour.r);
    EXPECT_FLOAT_EQ(knob.a, kHandleColour.a);
    EXPECT_TRUE(stick->backgroundImage->enabled()) << "still shown, greyed";
    stick->set_enabled(true);
    ExpectColour(stick->handleImage->color, kHandleColour);
    // Only red is compared, since the stick is at rest and its alpha is the faint one, not base.a.
    EXPECT_NEAR(stick->backgroundImage->color.r, base.r, 1e-5f);
}

TEST_F(Sticks, RegisteredUnderThePackageStickClasses) {
    using velkor::TypeRegistry;
    const velkor::TypeInfo* floating = TypeRegistry::FindByCpp(typeid(velkor::FloatingJoystick));
    const velkor::TypeInfo* dynamic = TypeRegistry::FindByCpp(typeid(velkor::DynamicJoystick));
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(dynamic, nullptr);
    // The lookup goes by name string, as opposed to the C++ type used for the two base classes.
    // SCOPED_TRACE puts the name into a failure message, which would otherwise not tell the three
    // passes apart.
    for (const char* name : {"AttackJoystick", "TripleAttackJoystick", "PowerAttackJoystick"}) {
        SCOPED_TRACE(name);
        const velkor::TypeInfo* t = TypeRegistry::Find(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsA(*floating));
        // The package's fields are reachable through the game's class.
        EXPECT_NE(t->FindMember("deadZone"), nullptr);
        EXPECT_NE(t->FindStatic("instance"), nullptr);
    }
    // The movement stick derives from the dynamic joystick instead, so it is checked for that
    // class's own moveThreshold field.
    const velkor::TypeInfo* move = TypeRegistry::Find("MovementJoystick");
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->IsA(*dynamic));
    EXPECT_NE(move->FindMember("moveThreshold"), nullptr);
}

}  // namespace
}  // namespace VelkorProject::controlstest
