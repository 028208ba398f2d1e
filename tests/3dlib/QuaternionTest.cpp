/*
 * Checks the quaternion functions: products, conversions to and from matrices, axis-angle and
 * Euler angles, and spherical interpolation. Quaternions are written w first, then x, y, z. Tests
 * compare results with hand-worked values, with a round trip through the inverse conversion, or
 * with the same rotation built another way through Matrix. Since q and -q are one rotation,
 * several tests also fix which sign must come back.
 */
#include "3dlib/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "3dlib/MathExpect.h"

namespace {

constexpr float kQuarterTurn = 1.5707963f;
constexpr float kSqrtHalf = 0.70710678f;

// Returns the quaternion by value so that rotations can be written inside case tables. It relies
// on QuaternionFromAxisAngle, which AxisAngleConversions checks separately against sine and
// cosine.
Quaternion AxisAngle(const Vector3& axis, float angle) {
    Quaternion q;
    QuaternionFromAxisAngle(q, axis, angle);
    return q;
}

TEST(Quaternion, DotAndMultiply) {
    EXPECT_EQ(QuaternionDot({1, 2, 3, 4}, {5, 6, 7, 8}), 70.0f);

    struct Case {
        const char* name;
        Quaternion a, b, product;
    };
    // The unit products fix the order of the operands, since i j and j i differ in sign. In the
    // general case w is 1*5 - 2*6 - 3*7 - 4*8 = -60.
    const Case cases[] = {
        {"i j = k", {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
        {"j i = -k", {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, -1}},
        {"j k = i", {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}},
        {"k i = j", {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}},
        {"i i = -1", {0, 1, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}},
        {"identity", {1, 0, 0, 0}, {0.5f, -1, 2, 3}, {0.5f, -1, 2, 3}},
        {"general", {1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion out;
        QuaternionMultiply(out, c.a, c.b);
        // Zero tolerance works because these inputs and their products are exact in float.
        ExpectNear(out, c.product, 0.0f);
    }
}

TEST(Quaternion, ToMatrixIsTheTransposeOfTheKeyConversion) {
    const Quaternion cases[] = {
        {1, 0, 0, 0},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {0.7302967f, 0.1825742f, 0.3651484f, 0.5477226f},
        AxisAngle({0, 0, 1}, 1.0f),
    };
    for (const Quaternion& q : cases) {
        Matrix m, fromKey;
        QuaternionToMatrix(m, q);
        // The key form takes five values, with x, y, z, w after a leading 0, so w moves from first
        // to last. The loop below swaps row and column, because the two conversions give
        // transposed matrices.
        fromKey.MakeFromQuaternion({0, q.x, q.y, q.z, q.w});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], fromKey.m[c][r], 1e-6f);
        ExpectNear(m.Translation(), {}, 0.0f);
    }
    // Rows as written for (w, x, y, z) = (0.5, 0.5, 0.5, 0.5).
    Matrix m;
    QuaternionToMatrix(m, {0.5f, 0.5f, 0.5f, 0.5f});
    // The transpose would pass many symmetric checks, but not this one: entry [0][2] is 2(xz + wy)
    // = 1, while [0][1] is 2(xy - wz) = 0.
    ExpectNear(m, Rows({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 0.0f);
}

TEST(Quaternion, FromMatrixRoundTripsWhicheverCandidateIsLargest) {
    struct Case {
        const char* name;
        Quaternion q;
    };
    const Case cases[] = {
        {"identity (w largest)", {1, 0, 0, 0}},
        {"general (w largest)", {0.7302967f, 0.1825742f, 0.3651484f, 0.5477226f}},
        {"half turn about x", {0, 1, 0, 0}},
        {"half turn about y", {0, 0, 1, 0}},
        {"half turn about z", {0, 0, 0, 1}},
        {"x largest", AxisAngle({1, 0, 0}, 2.8f)},
        {"y largest", AxisAngle({0, 1, 0}, 2.8f)},
        {"z largest", AxisAngle({0, 0, 1}, 2.8f)},
        {"mixed axis", AxisAngle({0.48f, -0.6f, 0.64f}, 2.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        QuaternionToMatrix(m, c.q);
        Quaternion back;
        QuaternionFromMatrix(back, m);
        // A plain comparison is enough, as no input here has a negative w. For half turns w is 0
        // and the sign is open, so these rows also require the leading component to come back
        // positive.
        ExpectNear(back, c.q, 1e-5f);
    }
}

TEST(Quaternion, FromMatrixMakesWNonNegative) {
    // -q is the same rotation: the result is q, whose w is positive.
    Quaternion q = AxisAngle({0, 1, 0}, 0.9f);
    Matrix m;
    // Negating all four components leaves the matrix unchanged, so the conversion cannot tell
    // which sign went in.
    QuaternionToMatrix(m, {-q.w, -q.x, -q.y, -q.z});
    Quaternion back;
    QuaternionFromMatrix(back, m);
    ExpectNear(back, q);

    // A rotation beyond a half turn keeps w >= 0 by flipping all four.
    Quaternion far = AxisAngle({1, 0, 0}, 4.0f);  // w = cos 2 < 0
    ASSERT_LT(far.w, 0.0f);
    QuaternionToMatrix(m, far);
    QuaternionFromMatrix(back, m);
    // The matrix of far is also that of its negation, and w = cos 2, about -0.42, makes the
    // negated form the expected one.
    ExpectNear(back, {-far.w, -far.x, -far.y, -far.z});
}

TEST(Quaternion, FromMatrixTiesTakeTheEarlierCandidate) {
    // A zero rotation part makes all four candidates 1: the x candidate wins.
    Matrix zero;
    Quaternion out;
    QuaternionFromMatrix(out, zero);
    // The component is half the root of its candidate: sqrt(1) / 2 = 0.5. The input is no
    // rotation, so the result does not have unit length.
    ExpectNear(out, {0, 0.5f, 0, 0}, 0.0f);

    // diag(1, 1, -1): the x, y and w candidates tie at 2; x wins.
    QuaternionFromMatrix(out, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
    // A candidate of 2 gives sqrt(2) / 2. The input is a reflection, used just to force the tie.
    ExpectNear(out, {0, kSqrtHalf, 0, 0}, 1e-7f);

    // diag(-1, 1, 1): y, z and w tie at 2; y wins.
    QuaternionFromMatrix(out, Rows({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    ExpectNear(out, {0, 0, kSqrtHalf, 0}, 1e-7f);
}

TEST(Quaternion, SlerpCases) {
    const Quaternion identity{1, 0, 0, 0};
    const Quaternion quarterZ = AxisAngle({0, 0, 1}, kQuarterTurn);
    struct Case {
        const char* name;
        float t;
        Quaternion q1, q2, expected;
    };
    // The ends must return the inputs, and values between must turn at constant speed: t = 0.25
    // gives a quarter of the angle. In the shorter-arc rows the dot is negative, so the end point
    // comes back as quarterZ, not as the negated input.
    const Case cases[] = {
        {"start", 0.0f, identity, quarterZ, identity},
        {"end", 1.0f, identity, quarterZ, quarterZ},
        {"midpoint", 0.5f, identity, quarterZ, AxisAngle({0, 0, 1}, kQuarterTurn / 2)},
        {"quarter", 0.25f, identity, quarterZ, AxisAngle({0, 0, 1}, kQuarterTurn / 4)},
        // A negative dot takes the shorter arc through -q2.
        {"shorter arc", 0.5f, identity, {-quarterZ.w, -quarterZ.x, -quarterZ.y, -quarterZ.z},
         AxisAngle({0, 0, 1}, kQuarterTurn / 2)},
        {"shorter arc end", 1.0f, identity, {-quarterZ.w, -quarterZ.x, -quarterZ.y, -quarterZ.z}, quarterZ},
        {"equal inputs", 0.3f, quarterZ, quarterZ, quarterZ},
        {"opposite of itself", 0.3f, quarterZ, {-quarterZ.w, -quarterZ.x, -quarterZ.y, -quarterZ.z}, quarterZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion out;
        QuaternionSlerp(out, c.t, c.q1, c.q2);
        ExpectNear(out, c.expected, 1e-5f);
    }
}

TEST(Quaternion, SlerpBlendsNearlyEqualInputsLinearly) {
    // 1 - dot below 0.00001: plain weights 1 - t and t, no renormalisation.
    Quaternion a{1, 0, 0, 0};
    Quaternion b{0.999995f, 0.003f, 0, 0};
    // Makes sure the inputs reach the linear branch: 1 - 0.999995 is about 0.000005, half the
    // limit.
    ASSERT_LE(1.0f - QuaternionDot(a, b), 0.00001f);
    Quaternion out;
    QuaternionSlerp(out, 0.5f, a, b);
    ExpectNear(out, {0.9999975f, 0.0015f, 0, 0}, 1e-7f);

    // Non-unit inputs show the weights directly.
    QuaternionSlerp(out, 0.25f, {2, 0, 0, 0}, {4, 0, 0, 0});
    // 0.75 * 2 + 0.25 * 4 = 2.5.
    EXPECT_FLOAT_EQ(out.w, 2.5f);  // dot is 8, far above 1: linear branch
}

TEST(Quaternion, SlerpTreatsComponentsAlike) {
    // The same interpolation with the components stored x, y, z, w.
    Quaternion q1 = AxisAngle({0.6f, 0, 0.8f}, 0.7f);
    Quaternion q2 = AxisAngle({0, 1, 0}, -1.2f);
    Quaternion wxyz, xyzw;
    // Passing x, y, z, w in the slots of w, x, y, z must just reorder the result. Special
    // treatment of w would show up as a difference.
    QuaternionSlerp(wxyz, 0.35f, q1, q2);
    QuaternionSlerp(xyzw, 0.35f, {q1.x, q1.y, q1.z, q1.w}, {q2.x, q2.y, q2.z, q2.w});
    ExpectNear(xyzw, {wxyz.x, wxyz.y, wxyz.z, wxyz.w}, 0.0f);
}

TEST(Quaternion, AxisAngleConversions) {
    struct Case {
        Vector3 axis;
        float angle;
    };
    // The axes have unit length and the angles stay between 0 and pi, so the way back has a single
    // answer and can be compared directly.
    const Case cases[] = {{{1, 0, 0}, 0.5f}, {{0, 1, 0}, kQuarterTurn}, {{0.48f, -0.6f, 0.64f}, 2.5f}, {{0, 0, 1}, 3.0f}};
    for (const Case& c : cases) {
        Quaternion q = AxisAngle(c.axis, c.angle);
        EXPECT_NEAR(q.w, std::cos(c.angle / 2), 1e-6f);
        ExpectNear({q.x, q.y, q.z}, c.axis * std::sin(c.angle / 2), 1e-6f);
        Vector3 axis;
        float angle;
        QuaternionToAxisAngle(axis, angle, q);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
        ExpectNear(axis, c.axis, 1e-5f);
    }

    Quaternion q;
    // The sine of zero removes the axis, so even one that is not of unit length gives the
    // identity.
    QuaternionFromAxisAngle(q, {3, 4, 5}, 0.0f);
    ExpectNear(q, {1, 0, 0, 0}, 0.0f);

    // Starting from 9 proves that the outputs are written. The identity has no axis to recover, so
    // a zero vector comes back with the zero angle.
    Vector3 axis{9, 9, 9};
    float angle = 9;
    QuaternionToAxisAngle(axis, angle, {1, 0, 0, 0});
    EXPECT_EQ(angle, 0.0f);
    ExpectNear(axis, {}, 0.0f);
}

TEST(Quaternion, FromEulerComponents) {
    struct Case {
        float a, b, c;
        Quaternion expected;
    };
    const Case cases[] = {
        {0, 0, 0, {1, 0, 0, 0}},
        {kQuarterTurn, 0, 0, {kSqrtHalf, 0, 0, kSqrtHalf}},  // a turns about Z
        {0, kQuarterTurn, 0, {kSqrtHalf, 0, kSqrtHalf, 0}},  // b about Y
        {0, 0, kQuarterTurn, {kSqrtHalf, kSqrtHalf, 0, 0}},  // c about X
    };
    for (const Case& c : cases) {
        Quaternion out;
        QuaternionFromEuler(out, c.a, c.b, c.c);
        ExpectNear(out, c.expected, 1e-6f);
    }

    // In general the product of the three single-axis rotations, Z Y X.
    const float a = 0.7f, b = -0.4f, c = 1.9f;
    // The single-axis cases above cannot show the order of the turns. Three nonzero angles can,
    // because rotations about different axes do not commute.
    Quaternion zy, zyx, euler;
    QuaternionMultiply(zy, AxisAngle({0, 0, 1}, a), AxisAngle({0, 1, 0}, b));
    QuaternionMultiply(zyx, zy, AxisAngle({1, 0, 0}, c));
    QuaternionFromEuler(euler, a, b, c);
    ExpectNear(euler, zyx, 1e-6f);
    // And the formula as written, component by component.
    float sa = std::sin(a / 2), ca = std::cos(a / 2), sb = std::sin(b / 2), cb = std::cos(b / 2);
    float sc = std::sin(c / 2), cc = std::cos(c / 2);
    ExpectNear(euler, {ca * cb * cc + sa * sb * sc, ca * cb * sc - sa * sb * cc, ca * sb * cc + sa * cb * sc,
                       sa * cb * cc - ca * sb * sc},
               1e-6f);
}

TEST(Quaternion, MultiplyComposesLikeTheMatrices) {
    // The key matrices are row-vector rotations, so the rotation a b (b
    // first, then a) is the product key(b) x key(a).
    Quaternion a = AxisAngle({0, 0, 1}, 0.8f), b = AxisAngle({1, 0, 0}, -0.5f), ab;
    QuaternionMultiply(ab, a, b);
    Matrix ma, mb, mab, product;
    ma.MakeFromQuaternion({0, a.x, a.y, a.z, a.w});
    mb.MakeFromQuaternion({0, b.x, b.y, b.z, b.w});
    mab.MakeFromQuaternion({0, ab.x, ab.y, ab.z, ab.w});
    product.Multiply(mb, ma);
    // Turns about Z and X do not commute, so swapping the operands of either product would fail
    // here.
    ExpectNear(mab, product, 1e-6f);
}

}  // namespace
