/*
 * Fixes the conventions of the maths types that other code builds on: rotation order and
 * handedness, angle wrapping, tolerant equality, clamping, clip-space layout and rectangle edges.
 * Most tests run a table of cases through one function and compare it with hand-worked values or
 * with a second route to the same answer, such as an inverse or a round trip. Iterative functions
 * are stepped to the end and checked at each step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace quill {

// Readable failure messages.
void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// These overloads sit in quill itself because gtest finds PrintTo through the namespace of the
// argument's type; inside the unnamed namespace below they could be missed.
void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

// Looser than operator== where float error accumulates.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Used in failure messages; std::to_string gives six decimals, so a smaller error prints as zero.
std::string Str(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// --- Quaternion rotations ------------------------------------------------------------------

TEST(Quaternion, EulerRotatesAxesInZThenXThenYOrder) {
    const Vector3 f = Vector3::forward(), u = Vector3::up(), r = Vector3::right();
    struct Case {
        Vector3 euler, in, out;
    };
    // The mixed rows only come out right if Z is applied first, then X, then Y.
    const std::vector<Case> cases = {
        {{0, 90, 0}, f, r},   {{0, 90, 0}, r, -f}, {{0, -90, 0}, f, -r}, {{0, 180, 0}, f, -f},
        {{90, 0, 0}, f, -u},  {{90, 0, 0}, u, f},  {{0, 0, 90}, u, -r},  {{0, 0, 90}, r, u},
        {{90, 90, 0}, f, -u}, {{0, 90, 90}, u, f}, {{90, 0, 90}, r, f},  {{0, 0, 0}, f, f},
    };
    // Take {90, 90, 0} on forward: X turns it down and Y leaves it there, giving -up. With Y first
    // it would become right, and X would leave it at right.
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out, 1e-5f,
                   "Euler" + Str(c.euler) + " * " + Str(c.in));
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
        bool canonical;  // pitch within (-90, 90): angles come back as given, wrapped to 0..360
    };
    // At a pitch of 90 or -90, yaw and roll turn about the same axis, so the original pair cannot
    // be recovered. A pitch of 120 is also reached by another set of angles with pitch 60. Such
    // rows check the orientation alone.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true},       {{10, 20, 30}, true},     {{-30, 45, 170}, true},
        {{45, 200, 300}, true},  {{0, 359.5f, 0}, true},   {{-89.5f, 10, 20}, true},
        {{89.9f, 10, 20}, true}, {{300, 12, 350}, true},   {{90, 30, 0}, false},
        {{-90, 0, 45}, false},   {{90, 0, 90}, false},     {{120, 0, 0}, false},
        {{180, 90, 180}, false}, {{400, -400, 720}, true},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 e = q.eulerAngles();
        const std::string what = "Euler" + Str(c.euler) + " -> " + Str(e);
        for (int i = 0; i < 3; ++i) {
            // The range is half-open: a full turn has to come back as 0, not 360.
            EXPECT_GE(e[i], 0.0f) << what;
            EXPECT_LT(e[i], 360.0f) << what;
        }
        // Same orientation whatever the angles (0.05 deg slack for the straight up/down cases).
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(e)), 0.05f) << what;
        // Compared as a wrapped difference, so -30 returned as 330 matches, as does 400 returned
        // as 40.
        if (c.canonical) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.euler[i]), 0.0f, 2e-3f)
                    << what << " axis " << i;
        }
    }
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{-3, 2, 5}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}},
        {{1, -1, 0}, {0, 1, 0}},
        {{0.2f, 0.1f, -4}, {0.3f, 1, 0.1f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const std::string what = "LookRotation" + Str(c.forward) + Str(c.up);
        const Vector3 f = c.forward.normalized();
        // Builds the expected axes independently: right is up x forward, and the final up is
        // forward x right. The given up is a hint, so for {-3, 2, 5} the resulting up leans away
        // from {0, 1, 0} to stay perpendicular.
        const Vector3 r = Vector3::Cross(c.up, f).normalized();
        ExpectNear(q * Vector3::forward(), f, 1e-5f, what + " forward");
        ExpectNear(q * Vector3::right(), r, 1e-5f, what + " right");
        ExpectNear(q * Vector3::up(), Vector3::Cross(f, r), 1e-5f, what + " up");
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << what;
    }
    // Uses the default up. Facing +x is a yaw of +90, which ties this function to Euler's sign.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
              Quaternion::Euler(0, 0, -90));
    // Degenerate: zero direction, and up parallel to forward.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // With up parallel to forward the roll is undefined, so the forward direction is all that is
    // checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up(), 1e-5f,
               "straight up");
    ExpectNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down(),
               1e-5f, "straight down");
}

TEST(Quaternion, FromToAngleAxisAndInverse) {
    // Includes opposite vectors, whose cross product is zero and gives no axis, and pairs of
    // unequal length, since direction alone should matter.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {{1, 0, 0}, {0, 1, 0}},     {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -2, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}}, {{1, 1, 0}, {1, 1, 0}},  {{3, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& [a, b] : cases) {
        const std::string what = Str(a) + " -> " + Str(b);
        const Quaternion q = Quaternion::FromToRotation(a, b);
        ExpectNear(q * a.normalized(), b.normalized(), 1e-5f, what);
        // The turn must be the shortest one: its angle equals the angle between the vectors. The
        // tolerance is in degrees.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(a, b), 1e-2f)
            << what;
        EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity()) << what;
        ExpectNear(Quaternion::Inverse(q) * (q * a), a, 1e-5f, what + " inverse");
        // Both results come back through reference parameters. For equal directions the angle is
        // zero, and whatever axis is returned must still rebuild the identity.
        float angle = 0;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        EXPECT_EQ(Quaternion::AngleAxis(angle, axis), q) << what << " angle-axis";
    }
    // AngleAxis follows the same left-hand sign as Euler.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::AngleAxis(-30, Vector3::right()), Quaternion::Euler(-30, 0, 0));
    // A zero axis names no rotation, so it must yield the identity and not NaN.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
    // q and -q are one rotation.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // Equality is tolerant, but not so much that it swallows a single degree of roll.
    EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
}

TEST(Quaternion, SlerpAndRotateTowards) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 130, 0);
    // The two are 120 degrees apart in yaw: a quarter of the way adds 30 to 10, and 1.5 times the
    // way adds 180.
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 40, 0));
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 190, 0));
    // Halfway is where a normalised lerp and a slerp agree, so this does not show that they match
    // elsewhere.
    EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 70, 0)), 0.05f);
    // Shortest way: from 350 to 10 passes 0, not 180.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
              Quaternion::identity());

    Quaternion q = a;
    float last = Quaternion::Angle(q, b);
    int steps = 0;
    // The count stops the loop if a step ever fails to make progress.
    while (q != b && steps < 100) {
        q = Quaternion::RotateTowards(q, b, 7.0f);
        const float now = Quaternion::Angle(q, b);
        EXPECT_LE(now, last) << "step " << steps;
        // Angles recovered from float quaternions are slightly noisy, hence the hundredth of a
        // degree of slack.
        EXPECT_LE(last - now, 7.0f + 1e-2f) << "step " << steps;
        last = now;
        ++steps;
    }
    // 120 / 7 is about 17.1: seventeen full steps cover 119 degrees and the eighteenth closes the
    // last one.
    EXPECT_EQ(steps, Mathf::CeilToInt(120.0f / 7.0f));
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 1000.0f), b);
}

// --- Vectors --------------------------------------------------------------------------------

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to, axis;
        float angle;
    };
    // The axis decides the sign: forward to right is +90 about up and -90 about down. A zero
    // vector has no direction and counts as angle 0.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::right(), Vector3::up(), Vector3::forward(), 90},
        {Vector3::forward(), {1, 0, 1}, Vector3::up(), 45},
        {Vector3::forward(), {-1, 0, -1}, Vector3::up(), -135},
        {Vector3::forward(), Vector3::forward(), Vector3::up(), 0},
        {Vector3::zero(), Vector3::forward(), Vector3::up(), 0},
    };
    for (const Case& c : cases) {
        const std::string what = Str(c.from) + " -> " + Str(c.to) + " about " + Str(c.axis);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-3f) << what;
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), Mathf::Abs(c.angle), 1e-3f) << what;
        // Turning by the signed angle about the axis lands on to's direction.
        if (c.from != Vector3::zero())
            ExpectNear(Quaternion::AngleAxis(c.angle, c.axis) * c.from.normalized(),
                       c.to.normalized(), 1e-5f, what);
    }
    // Opposite vectors have no meaningful sign, so the unsigned angle is tested alone.
    EXPECT_NEAR(Vector3::Angle(Vector3::up(), Vector3::down()), 180.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    struct Case {
        Vector3 from, to;
        float step;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3},
        {{1, 2, 3}, {-4, 5, 0.5f}, 0.7f},
        {{5, 5, 5}, {5, 5, 5}, 1},
        {{0, 0, 0}, {0, 0, 1e-3f}, 100},
    };
    for (const Case& c : cases) {
        Vector3 p = c.from;
        float left = Vector3::Distance(p, c.to);
        int steps = 0;
        // Compares components exactly because != tolerates small differences and would end the
        // loop early; the last step has to land on the target itself.
        while (p.x != c.to.x || p.y != c.to.y || p.z != c.to.z) {
            // Stops a step that never arrives from hanging the test.
            ASSERT_LT(steps++, 1000) << Str(c.from);
            Vector3 next = Vector3::MoveTowards(p, c.to, c.step);
            EXPECT_LE(Vector3::Distance(p, next), c.step * (1 + 1e-5f));
            const float now = Vector3::Distance(next, c.to);
            EXPECT_LT(now, left);
            // Stays on the segment: never passes the target.
            EXPECT_GE(Vector3::Dot(c.to - next, c.to - c.from), 0.0f);
            left = now;
            p = next;
        }
        // 10 units by 3 takes 4 steps, a start already on the target takes none, and a step far
        // longer than the distance takes one.
        EXPECT_EQ(steps, Mathf::CeilToInt(Vector3::Distance(c.from, c.to) / c.step));
    }
    // A negative step moves away.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, -2), (Vector3{-2, 0, 0}));
    // {3, 4} has length 5, so a step of 2.5 goes exactly halfway.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), (Vector2{1.5f, 2}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 6), (Vector2{3, 4}));
}

TEST(Vector3, ProjectionsClampAndBasics) {
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {{1, 2, 3}, {0, 1, 0}}, {{-4, 0.5f, 2}, {1, 1, 0}}, {{3, 3, 3}, {0, 0, 0}}};
    // The two parts must add up to v, one along n and one across it. n need not be unit length:
    // {-4, 0.5, 2} on {1, 1, 0} splits into {-1.75, -1.75, 0} and {-2.25, 2.25, 2}. For a zero n
    // the sum is the one check that says anything.
    for (const auto& [v, n] : cases) {
        const Vector3 on = Vector3::Project(v, n), off = Vector3::ProjectOnPlane(v, n);
        ExpectNear(on + off, v, 1e-5f, Str(v) + " on " + Str(n));
        EXPECT_NEAR(Vector3::Dot(off, n), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Cross(on, n).magnitude(), 0.0f, 1e-5f);
    }
    EXPECT_NEAR(Vector3::ClampMagnitude({3, 4, 0}, 2.5f).magnitude(), 2.5f, 1e-6f);
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), (Vector3{3, 4, 0}));
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // Too short to give a reliable direction, so it becomes zero and is not scaled up to unit
    // length.
    EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
    EXPECT_EQ((Vector3{0, 0, -7}).normalized(), Vector3::back());
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{3, 6, 9}));
    // == tolerates 1e-5 of difference, not 1e-4.
    EXPECT_EQ((Vector3{1, 2, 3}), (Vector3{1 + 5e-6f, 2, 3}));
    EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1 + 1e-4f, 2, 3}));
    Vector3 v{1, 2, 3};
    v[2] = 9;
    EXPECT_EQ(v.z, 9);
    // Indices 0 to 2 are valid; the next one throws and does not read past the vector.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

// --- Mathf ----------------------------------------------------------------------------------

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed, velocity;
    };
    // Covers a speed limit, a start on the target, a zero smoothTime that must not divide by zero,
    // and starting velocities already aimed at the target. A velocity pointing away would rightly
    // break the check that the gap never grows.
    const std::vector<Case> cases = {
        {0, 10, 0.3f, Mathf::Infinity, 0},
        {5, -3, 1.0f, Mathf::Infinity, 0},
        {0, 100, 0.2f, 20, 0},
        {2, 2, 0.5f, Mathf::Infinity, 0},
        {0, 1, 0.0f, Mathf::Infinity, 0},
        {0, 1, 0.3f, Mathf::Infinity, 50},
        {4, 0, 0.5f, Mathf::Infinity, -30},
    };
    const float dt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        float x = c.from, vel = c.velocity;
        // Moves along x alone, so the vector version must follow the scalar one. It needs its own
        // velocity, because each call updates the velocity it is given.
        Vector3 p{c.from, 0, 0}, pvel{c.velocity, 0, 0};
        const Vector3 target{c.to, 0, 0};
        // Twenty simulated seconds; the limited row needs at least 5 s to cover 100 units at 20
        // per second.
        for (int i = 0; i < 60 * 20; ++i) {
            const float prev = x;
            x = Mathf::SmoothDamp(x, c.to, vel, c.smoothTime, c.maxSpeed, dt);
            p = Vector3::SmoothDamp(p, target, pvel, c.smoothTime, c.maxSpeed, dt);
            // Monotone toward the target, never past it, never faster than allowed.
            EXPECT_LE(Mathf::Abs(c.to - x), Mathf::Abs(c.to - prev) + 1e-6f) << "frame " << i;
            // The product turns negative once x lies beyond the target, whichever side it came
            // from.
            EXPECT_GE((c.to - x) * (c.to - c.from), 0.0f) << "frame " << i;
            if (c.velocity == 0) {
                // The limit of 20 allows about 0.333 per frame; for rows with an infinite limit
                // this holds trivially.
                EXPECT_LE(Mathf::Abs(x - prev), c.maxSpeed * dt * 1.001f) << "frame " << i;
            }
            EXPECT_NEAR(p.x, x, 1e-3f) << "frame " << i;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
        EXPECT_NEAR(vel, 0.0f, 1e-2f);
    }
    // Angle version takes the short way across 360.
    float a = 350, av = 0;
    for (int i = 0; i < 600; ++i) a = Mathf::SmoothDampAngle(a, 10, av, 0.3f, Mathf::Infinity, dt);
    // The result is not wrapped: 350 climbs to 370, the same direction as 10.
    EXPECT_NEAR(a, 370.0f, 1e-2f);
}

TEST(Mathf, MoveTowardsAngleCrossesZero) {
    float a = 350;
    int steps = 0;
    // Compared with exactly zero, so the final short step must hit the target angle.
    while (Mathf::DeltaAngle(a, 10) != 0.0f && steps < 100) {
        const float before = Mathf::Abs(Mathf::DeltaAngle(a, 10));
        a = Mathf::MoveTowardsAngle(a, 10, 6);
        EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(a, 10)), before);
        ++steps;
    }
    // The short way is 20 degrees: three steps of 6 and a last one of 2.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 4), -4.0f);
}

TEST(Mathf, ScalarTable) {
    struct Case {
        const char* name;
        float got, want;
    };
    const std::vector<Case> cases = {
        {"Repeat(7,3)", Mathf::Repeat(7, 3), 1},
        {"Repeat(-1,3)", Mathf::Repeat(-1, 3), 2},
        {"PingPong(4,3)", Mathf::PingPong(4, 3), 2},
        {"PingPong(7,3)", Mathf::PingPong(7, 3), 1},
        {"DeltaAngle(350,10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(10,350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(0,180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0,540)", Mathf::DeltaAngle(0, 540), 180},
        {"LerpAngle(350,10,.5)", Mathf::Repeat(Mathf::LerpAngle(350, 10, 0.5f), 360), 0},
        {"InverseLerp(2,4,3)", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp(2,4,9)", Mathf::InverseLerp(2, 4, 9), 1},
        {"InverseLerp(2,2,9)", Mathf::InverseLerp(2, 2, 9), 0},
        {"Lerp(0,10,-1)", Mathf::Lerp(0, 10, -1), 0},
        {"LerpUnclamped(0,10,-1)", Mathf::LerpUnclamped(0, 10, -1), -10},
        {"Round(2.5)", Mathf::Round(2.5f), 2},
        {"Round(3.5)", Mathf::Round(3.5f), 4},
        {"RoundToInt(-2.5)", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2},
        {"FloorToInt(-0.5)", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"CeilToInt(1.01)", static_cast<float>(Mathf::CeilToInt(1.01f)), 2},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-3)", Mathf::Sign(-3), -1},
        {"Clamp01(1.5)", Mathf::Clamp01(1.5f), 1},
        {"SmoothStep(0,10,.5)", Mathf::SmoothStep(0, 10, 0.5f), 5},
    };
    // The rows to watch are the edges: halves round to the even neighbour (2.5 to 2, 3.5 to 4),
    // Repeat stays positive for negative input, a half turn is reported as +180, Sign(0) is 1, and
    // InverseLerp over an empty range gives 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
}

// --- Matrix4x4 ------------------------------------------------------------------------------

TEST(Matrix4x4, TrsMatchesPartsAndInverts) {
    struct Case {
        Vector3 pos, euler, scale;
    };
    // Includes uneven scale and a mirrored axis, which break an inverse that assumes a pure
    // rotation.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
        {{-5, 0.5f, 8}, {-80, 170, 45}, {2, 0.5f, 3}},
        {{100, -20, 4}, {0, 90, 0}, {-1, 1, 1}},
    };
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-7, 4, 1}};
    for (const Case& c : cases) {
        const Quaternion rot = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        const Matrix4x4 inv = m.inverse();
        const std::string what = "TRS" + Str(c.pos) + Str(c.euler) + Str(c.scale);
        EXPECT_EQ(m * inv, Matrix4x4::identity()) << what;
        EXPECT_EQ(inv * m, Matrix4x4::identity()) << what;
        EXPECT_EQ(m,
                  Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale))
            << what;
        for (Vector3 p : points) {
            // Works the point out by hand: scale, then rotate, then translate. In the mirrored row
            // {1, 0, 0} becomes {-1, 0, 0}, turns to {0, 0, 1} and ends at {100, -20, 5}.
            const Vector3 world = c.pos + rot * Vector3::Scale(c.scale, p);
            ExpectNear(m.MultiplyPoint3x4(p), world, 1e-4f, what + " point " + Str(p));
            ExpectNear(m.MultiplyPoint(p), world, 1e-4f, what + " projective " + Str(p));
            // Vectors are scaled and rotated but take no translation.
            ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p), 1e-4f, what);
            ExpectNear(inv.MultiplyPoint3x4(world), p, 1e-4f, what + " back " + Str(p));
        }
    }
    // Flattening an axis cannot be undone, so the inverse is the zero matrix.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, CameraProjectsWorldToClip) {
    const Vector3 eye{0, 2, -10};
    // LookAt places the camera in the world, so its inverse brings world points into camera space.
    // The z flip is needed because the projection looks down -z while the camera faces +z.
    const Matrix4x4 view =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::LookAt(eye, {0, 2, 0}, Vector3::up()).inverse();
    const float fov = 60, aspect = 2, zn = 0.5f, zf = 100;
    const Matrix4x4 vp = Matrix4x4::Perspective(fov, aspect, zn, zf) * view;
    // Half the visible height at distance 1, about 0.577. At distance 10 the top edge is 5.77 up,
    // and with aspect 2 the right edge is 11.55 across.
    const float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 world, ndc;
    };
    // Depth at distance 10 is not linear: 100.5 / 99.5 - 100 / 995 is about 0.91, close to the far
    // plane although the point is a tenth of the way there.
    const float zMid = (zf + zn) / (zf - zn) - 2 * zf * zn / ((zf - zn) * 10);
    const std::vector<Case> cases = {
        {{0, 2, 0}, {0, 0, zMid}},               // straight ahead
        {{0, 2, -10 + zn}, {0, 0, -1}},          // near plane
        {{0, 2, -10 + zf}, {0, 0, 1}},           // far plane
        {{0, 2 + 10 * halfH, 0}, {0, 1, zMid}},  // top edge: up is +y
        {{20 * halfH, 2, 0}, {1, 0, zMid}},      // right edge: right is +x
        {{-10 * halfH, 2 - 5 * halfH, 0}, {-0.5f, -0.5f, zMid}},
    };
    for (const Case& c : cases)
        ExpectNear(vp.MultiplyPoint(c.world), c.ndc, 1e-4f, "world " + Str(c.world));
    // Behind the camera the clip w is negative, which is how callers cull.
    EXPECT_LT((vp * Vector4::Point({0, 2, -20})).w, 0.0f);

    // Maps the pixel range to -1..1: 400 of 800 is the middle, 0, and 150 of 600 is a quarter of
    // the way, -0.5.
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    ExpectNear(ortho.MultiplyPoint({800, 600, 0}), {1, 1, 0}, 1e-5f, "ortho corner");
    ExpectNear(ortho.MultiplyPoint({400, 150, 0}), {0, -0.5f, 0}, 1e-5f, "ortho inner");
}

// --- Color and Rect -------------------------------------------------------------------------

TEST(Color, HexParseFormatAndReject) {
    struct Case {
        const char* text;
        Color want;
    };
    // Three- and four-digit forms double each digit, so F80 reads as FF8800 and its green is 136.
    // Without alpha digits the colour is opaque.
    const std::vector<Case> good = {
        {"#FF0000", Color::red()},          {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#336699", {0.2f, 0.4f, 0.6f, 1}}, {"#fff", Color::white()},
        {"#0000", Color::clear()},          {"#F80", {1, 136 / 255.0f, 0, 1}},
    };
    for (const Case& c : good) {
        const auto got = Color::FromHex(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
        // Writing the colour out and parsing it again must give the same colour, so ToHex loses
        // nothing for these values.
        EXPECT_EQ(Color::FromHex(got->ToHex()), got) << c.text;
    }
    // Fails on a missing '#', a wrong digit count, a non-hex character or a space, returning empty
    // and not a partial colour.
    for (const char* bad :
         {"", "#", "FF0000", "#GG0000", "#12345", "#1234567", "#FF0000FF00", "#ff 000", "red"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
    }
    EXPECT_EQ(Color::red().ToHex(), "#FF0000FF");
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex; 2 and -1 are clamped to FF and 00.
    EXPECT_EQ((Color{0.5f, 2.0f, -1.0f, 0.0f}).ToHex(), "#80FF0000");  // clamped, rounded
    // Parse accepts colour names as well as the hex form.
    EXPECT_EQ(Color::Parse("Orange"), (Color{1, 165 / 255.0f, 0, 1}));
    EXPECT_EQ(Color::Parse("#00F"), Color::blue());
    EXPECT_FALSE(Color::Parse("notacolour").has_value());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::gray());
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsExcludesTouching) {
    // Given as position and size, so it spans 10 to 40 in x and 20 to 60 in y; MinMaxRect takes
    // those corners instead.
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    const std::vector<std::pair<Vector2, bool>> points = {
        {{10, 20}, true},  {{39.9f, 59.9f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.9f, 30}, false},    {{25, 40}, true}};
    // The low edges belong to the rectangle and the high edges do not, so a point on a border
    // shared by two neighbours falls in one of them.
    for (const auto& [p, in] : points) EXPECT_EQ(r.Contains(p), in) << p.x << "," << p.y;
    // Sharing the edge x = 40 or the corner {10, 20} is no overlap; the one-unit square where {39,
    // 59, 5, 5} crosses the far corner is.
    const std::vector<std::pair<Rect, bool>> others = {{{40, 20, 5, 5}, false},
                                                       {{39, 59, 5, 5}, true},
                                                       {{0, 0, 100, 100}, true},
                                                       {{0, 0, 10, 20}, false},
                                                       {{15, 25, 1, 1}, true}};
    for (const auto& [o, hit] : others) {
        // Asked both ways round, since overlap must not depend on which rectangle is the receiver.
        EXPECT_EQ(r.Overlaps(o), hit) << o.x << "," << o.y;
        EXPECT_EQ(o.Overlaps(r), hit) << o.x << "," << o.y;
    }
}

}  // namespace
}  // namespace quill
