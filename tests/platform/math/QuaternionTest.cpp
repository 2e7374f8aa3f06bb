/*
 * Pins down the rotation conventions of the math types: which way a positive turn goes, in what
 * order Euler angles combine, and how angles wrap. Rotations are mostly judged by what they do to
 * a vector, not by their components, because different angles can describe the same turn. The
 * matrix check at the end builds on the same Euler convention, so a change of turn order shows up
 * first in the axis table.
 */
#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "tests/support/ParamNames.h"

using namespace velkor;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct AxisTurn {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionTurns : public ::testing::TestWithParam<AxisTurn> {};

TEST_P(QuaternionTurns, PositiveTurnsFollowTheWorldConvention) {
    const AxisTurn& c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

// The last two rows are the ones that fix the order. For 90, 90, 0 the x turn sends +z to -y, and
// the y turn then leaves -y alone; with y first, +z would become +x, which the x turn leaves
// alone, and the result would be 1, 0, 0 instead.
INSTANTIATE_TEST_SUITE_P(Axes, QuaternionTurns,
                         ::testing::Values(AxisTurn{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           AxisTurn{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           AxisTurn{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           AxisTurn{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // z first, then x, then y.
                                           AxisTurn{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                                           AxisTurn{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}),
                         velkor::testing::Named([](const AxisTurn& c) {
                             // "Euler 90 90 0 turns 0 0 1" -> "Euler90_90_0Turns0_0_1"
                             auto v = [](Vector3 a) {
                                 // Test names may hold just letters, digits and underscores, so
                                 // the angles are cut to whole numbers. A negative value would put
                                 // a minus sign in the name, and two rows that differ only in
                                 // fractions would get the same name.
                                 return std::to_string(static_cast<int>(a.x)) + "_" +
                                        std::to_string(static_cast<int>(a.y)) + "_" +
                                        std::to_string(static_cast<int>(a.z));
                             };
                             return "Euler" + v(c.euler) + "Turns" + v(c.input);
                         }));

// The angles that come back need not equal those that went in: -30 has to return as a value from 0
// up to but not including 360. So the range is checked per angle and the rotation by its effect on
// a vector.
TEST(Quaternion, EulerAnglesRoundTripInsideZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {-30, 200, 5}, {45, -90, -170}, {0, 359, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        ExpectNear(Quaternion::Euler(back) * Vector3{0.3f, 0.5f, 0.8f}, q * Vector3{0.3f, 0.5f, 0.8f});
    }
}

// The direction is level, so the up axis can stay exactly up. With equal x and z the turn about y
// is 45 degrees.
TEST(Quaternion, LookRotationFacesForwardAndKeepsUp) {
    Vector3 dir = Vector3{1, 0, 1}.normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    ExpectNear(q * Vector3::up(), Vector3::up());
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
}

// The two rotations are 90 degrees apart: a step of 30 stops a third of the way, and a step of 500
// ends on the target without overshooting.
TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 500.0f), b), 0.0f, 1e-2f);
}

// Dividing by a length of zero would give NaN, so the zero vector has to be handled apart. The
// other vector has length 5, hence 0.6 and 0.8.
TEST(Vector3Math, ZeroVectorNormalisesToZero) {
    ExpectNear(Vector3{}.normalized(), Vector3{});
    ExpectNear(Vector3{0, 3, 4}.normalized(), Vector3{0, 0.6f, 0.8f});
}

// From 350 to 10 the short way is +20, so halfway is 360, which LerpAngle does not wrap to 0. From
// 10 towards 350 it is -20, so a step of 5 goes down to 5.
TEST(Mathf, AnglesWrapTheShortWay) {
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
}

}  // namespace

namespace {
TEST(Matrix4x4Math, TrsInverseUndoesThePose) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 70, -20), {2, 1, 0.5f});
    Vector3 p{0.5f, -1.0f, 4.0f};
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f);
    ExpectNear(Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 1, 1}).MultiplyPoint({}), {1, 2, 3});
}
}  // namespace
