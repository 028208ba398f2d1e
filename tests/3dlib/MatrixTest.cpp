/*
 * Checks Matrix against hand-worked results and against its own operations. Points are row
 * vectors: rows 0 to 2 hold the linear part and row 3 the translation. Small builders return
 * finished matrices, which the tests combine through Product and compare with ExpectNear, at
 * tolerance 0 where the result must be exact and at a looser one where rounding builds up. Some
 * tests lean on operations that others pin down, so a break in Multiply or IsIdentity also shows
 * up in the append and inverse tests. The tests share no mutable state.
 */
#include "3dlib/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "3dlib/MathExpect.h"

namespace {

// Rounded to float, so the cosine of this angle is tiny rather than 0; results of quarter turns
// need a tolerance.
constexpr float kHalfPi = 1.5707963f;

Matrix XRotation(float a) {
    Matrix m;
    m.MakeXRotation(a);
    return m;
}
Matrix YRotation(float a) {
    Matrix m;
    m.MakeYRotation(a);
    return m;
}
Matrix ZRotation(float a) {
    Matrix m;
    m.MakeZRotation(a);
    return m;
}
// The result is a fresh matrix, so neither operand is overwritten while it is read. Aliased calls
// have their own test below.
Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix m;
    m.Multiply(a, b);
    return m;
}

// A general affine matrix: scale, three rotations, translation.
Matrix General() {
    // The unequal scale comes first, so rows 0 to 2 stay perpendicular but have lengths 2, 0.5 and
    // 3. A mixed-up row, column or order of factors then changes the result, which it might not
    // with a plain rotation.
    Matrix m = Scale(2.0f, 0.5f, 3.0f);
    m.AppendXRotation(0.3f);
    m.AppendYRotation(-1.1f);
    m.AppendZRotation(2.0f);
    m.AppendTranslation({4.0f, -5.0f, 6.0f});
    return m;
}

TEST(Matrix, IdentityConstantAndWorldUp) {
    ExpectNear(kIdentityMatrix, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0.0f);
    EXPECT_TRUE(kIdentityMatrix.IsIdentity());
    EXPECT_EQ(kWorldUp, (Vector3{0, 1, 0}));
    // Twelve floats of 4 bytes: no fourth column is stored and nothing else may be added to the
    // type.
    EXPECT_EQ(sizeof(Matrix), 48u);
}

TEST(Matrix, MakeOperationsMovePointsAsRowVectors) {
    struct Case {
        const char* name;
        Matrix m;
        Vector3 in, out;
    };
    // A basis vector picks out one row of the matrix, so these cases fix the direction of positive
    // turns: x to y about z, y to z about x, z to x about y. A transposed rotation would flip the
    // sign of the results.
    const Case cases[] = {
        {"translation", Translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scale", Scale(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"x rotation y->z", XRotation(kHalfPi), {0, 1, 0}, {0, 0, 1}},
        {"x rotation z->-y", XRotation(kHalfPi), {0, 0, 1}, {0, -1, 0}},
        {"y rotation z->x", YRotation(kHalfPi), {0, 0, 1}, {1, 0, 0}},
        {"y rotation x->-z", YRotation(kHalfPi), {1, 0, 0}, {0, 0, -1}},
        {"z rotation x->y", ZRotation(kHalfPi), {1, 0, 0}, {0, 1, 0}},
        {"z rotation y->-x", ZRotation(kHalfPi), {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.m.TransformPoint(c.in), c.out);
    }
}

TEST(Matrix, RotationRowsAsWritten) {
    // An angle away from the quarter turns keeps sine (about 0.39) and cosine (about 0.92)
    // distinct and non-zero, so swapped or wrongly signed entries show.
    float a = 0.4f, c = std::cos(a), s = std::sin(a);
    ExpectNear(XRotation(a), Rows({1, 0, 0}, {0, c, s}, {0, -s, c}));
    ExpectNear(YRotation(a), Rows({c, 0, -s}, {0, 1, 0}, {s, 0, c}));
    ExpectNear(ZRotation(a), Rows({c, s, 0}, {-s, c, 0}, {0, 0, 1}));
}

TEST(Matrix, AppendIsMultiplyOnTheRight) {
    struct Case {
        const char* name;
        // Wrapping the call lets operations with different parameter lists share one table;
        // operand is the matrix that the same step would multiply by.
        std::function<void(Matrix&)> append;
        Matrix operand;
    };
    const std::vector<Case> cases = {
        {"x rotation", [](Matrix& m) { m.AppendXRotation(0.7f); }, XRotation(0.7f)},
        {"y rotation", [](Matrix& m) { m.AppendYRotation(-0.9f); }, YRotation(-0.9f)},
        {"z rotation", [](Matrix& m) { m.AppendZRotation(2.5f); }, ZRotation(2.5f)},
        {"scale", [](Matrix& m) { m.AppendScale(2, -3, 0.5f); }, Scale(2, -3, 0.5f)},
        {"translation", [](Matrix& m) { m.AppendTranslation({7, 8, -9}); }, Translation(7, 8, -9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = General();
        c.append(m);
        // Looser than the default because entries grow: the scale case takes the translation's -5
        // to 15, and the two sides may round differently.
        ExpectNear(m, Product(General(), c.operand), 1e-4f);
    }
}

TEST(Matrix, PrependIsMultiplyOnTheLeft) {
    Matrix m = General();
    // A prepended scale acts before General, so it changes rows 0 to 2 and leaves the translation
    // alone. The prepended translation below does the reverse: it runs through General's scale and
    // turns before it reaches row 3.
    m.PrependScale(2, -3, 0.5f);
    ExpectNear(m, Product(Scale(2, -3, 0.5f), General()), 1e-4f);

    m = General();
    m.PrependTranslation({7, 8, -9});
    ExpectNear(m, Product(Translation(7, 8, -9), General()), 1e-4f);
}

TEST(Matrix, ComposesInApplicationOrder) {
    // Translate, then turn about Z: the translation is turned too.
    Matrix m = Translation(1, 2, 3);
    // A quarter turn about z takes (x, y) to (-y, x), so the offset (1, 2) becomes (-2, 1) and z
    // stays 3.
    m.AppendZRotation(kHalfPi);
    ExpectNear(m.TransformPoint({0, 0, 0}), {-2, 1, 3});
    // Turn, then translate: the translation is not.
    Matrix n = ZRotation(kHalfPi);
    n.AppendTranslation({1, 2, 3});
    ExpectNear(n.TransformPoint({0, 0, 0}), {1, 2, 3});
    ExpectNear(n.TransformPoint({1, 0, 0}), {1, 3, 3});
    // Scale applies to the translation only when appended.
    Matrix s = Translation(1, 1, 1);
    s.AppendScale(2, 3, 4);
    // This is the member that reads row 3 back, not the free function that builds a translation
    // matrix.
    ExpectNear(s.Translation(), {2, 3, 4}, 0.0f);
    Matrix p = Translation(1, 1, 1);
    p.PrependScale(2, 3, 4);
    ExpectNear(p.Translation(), {1, 1, 1}, 0.0f);
    // Multiply(a, b) applies a first.
    ExpectNear(Product(Translation(1, 0, 0), Scale(2, 2, 2)).TransformPoint({0, 0, 0}), {2, 0, 0});
    ExpectNear(Product(Scale(2, 2, 2), Translation(1, 0, 0)).TransformPoint({0, 0, 0}), {1, 0, 0});
}

TEST(Matrix, MultiplyKnownProductAndAliasing) {
    Matrix a = Rows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    Matrix b = Rows({1, 0, 2}, {0, 1, 0}, {3, 0, 1}, {1, 1, 1});
    // Row 3 takes b's translation on top of the product: 10*1 + 11*0 + 12*3 = 46, plus 1 gives 47.
    // Small whole numbers are exact in float, which allows tolerance 0.
    Matrix expected = Rows({10, 2, 5}, {22, 5, 14}, {34, 8, 23}, {47, 12, 33});
    ExpectNear(Product(a, b), expected, 0.0f);
    Matrix c = a;
    // The destination is also an operand. Written straight into place, entry (0, 0) would already
    // be 10 when entry (0, 2) needs the old 1, giving 23 instead of 5.
    c.Multiply(c, b);
    ExpectNear(c, expected, 0.0f);
    Matrix d = b;
    d.Multiply(a, d);
    ExpectNear(d, expected, 0.0f);
}

TEST(Matrix, InvertRoundTrips) {
    const Matrix cases[] = {
        kIdentityMatrix, Translation(1, 2, 3), Scale(2, 4, 0.5f), XRotation(1.0f), General(),
        Rows({1, 2, 0}, {0, 1, 3}, {4, 0, 1}, {5, 6, 7}),  // not orthogonal
    };
    for (const Matrix& m : cases) {
        Matrix inverse;
        inverse.Invert(m);
        // Both orders are tried, since a wrong translation row or a transposed result need not
        // show the same way in each.
        EXPECT_TRUE(Product(m, inverse).IsIdentity());
        EXPECT_TRUE(Product(inverse, m).IsIdentity());
        Matrix inPlace = m;
        inPlace.Invert(inPlace);
        // Inverting in place must give the same values as inverting into another matrix, hence
        // tolerance 0.
        ExpectNear(inPlace, inverse, 0.0f);
    }
}

TEST(Matrix, InvertKnownValues) {
    Matrix t;
    t.Invert(Translation(1, 2, 3));
    ExpectNear(t, Translation(-1, -2, -3), 0.0f);

    Matrix s;
    s.Invert(Scale(2, 4, 0.5f));
    ExpectNear(s, Scale(0.5f, 0.25f, 2.0f), 0.0f);

    Matrix singular;
    singular.Invert(Scale(1, 0, 1));
    EXPECT_FALSE(std::isfinite(singular.m[1][1]));
}

TEST(Matrix, InvertOrthogonalMatchesInvert) {
    // The scale must come before the turns: rows 0 to 2 then stay perpendicular with lengths 2, 3
    // and 0.5, and the inverse is the transpose with each row's share divided by its squared
    // length (4 for row 0). An unequal scale appended after a turn would generally break this.
    Matrix m = Scale(2, 3, 0.5f);
    m.AppendYRotation(0.8f);
    m.AppendXRotation(-0.3f);
    m.AppendTranslation({3, -4, 5});
    Matrix general, orthogonal;
    general.Invert(m);
    orthogonal.InvertOrthogonal(m);
    ExpectNear(orthogonal, general, 1e-5f);
    EXPECT_TRUE(Product(m, orthogonal).IsIdentity());
    Matrix inPlace = m;
    inPlace.InvertOrthogonal(inPlace);
    ExpectNear(inPlace, orthogonal, 0.0f);
}

TEST(Matrix, NormalizeAxesDividesColumnsByRowLengths) {
    Matrix src = Rows({2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {2, 3, 4});
    Matrix m;
    // Row 3 is divided as well: (2, 3, 4) by the lengths 2, 3 and 4 gives (1, 1, 1).
    m.NormalizeAxes(src);
    ExpectNear(m, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}), 0.0f);

    // Row 0 has length 5: column 0 is divided by 5 in every row.
    Matrix t;
    t.NormalizeAxes(Rows({3, 4, 0}, {0, 0, 1}, {0, 1, 0}, {10, 10, 10}));
    // The 4 in row 0 sits in column 1 and is divided by row 1's length, 1. Row 0 therefore does
    // not come out with unit length; that happens for the diagonal matrix above.
    ExpectNear(t, Rows({0.6f, 4, 0}, {0, 0, 1}, {0, 1, 0}, {2, 10, 10}));
}

TEST(Matrix, IsIdentityTolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "m" << r << c);
            for (float sign : {1.0f, -1.0f}) {
                Matrix m = kIdentityMatrix;
                // The two offsets bracket a limit of about 0.00001 for each entry, in both
                // directions. The matrix is reset in between so that the second offset does not
                // add to the first.
                m.m[r][c] += sign * 0.000009f;
                EXPECT_TRUE(m.IsIdentity());
                m = kIdentityMatrix;
                m.m[r][c] += sign * 0.000011f;
                EXPECT_FALSE(m.IsIdentity());
            }
        }
    }
    Matrix nan = kIdentityMatrix;
    // Comparisons with NaN are false, so a check that merely looks for differences above the limit
    // would accept this matrix.
    nan.m[0][0] = std::nanf("");
    EXPECT_FALSE(nan.IsIdentity());
}

TEST(Matrix, LookAtKnownViews) {
    Matrix m;
    m.LookAt({0, 0, -10}, {0, 0, 0}, kWorldUp);
    // The view looks along +z from 10 units behind the origin, so the axes stay as they are and
    // the origin lands at depth 10.
    ExpectNear(m, Translation(0, 0, 10));

    // From +x towards the origin: view x is world +z, view z is world -x.
    m.LookAt({10, 0, 0}, {0, 0, 0}, kWorldUp);
    ExpectNear(m, Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 10}));
    ExpectNear(m.TransformPoint({0, 0, 1}), {1, 0, 10});
}

TEST(Matrix, LookAtProperties) {
    struct Case {
        Vector3 eye, target, up;
    };
    // None of the up vectors is parallel to its line of sight, which would leave the side axis
    // undefined. They need not be perpendicular to it either.
    const Case cases[] = {
        {{1, 2, 3}, {-4, 0, 8}, kWorldUp},
        {{100, 50, -20}, {0, 0, 0}, kWorldUp},
        {{0, 5, 0}, {3, 0, 4}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Matrix m;
        m.LookAt(c.eye, c.target, c.up);
        Vector3 d = c.target - c.eye;
        ExpectNear(m.TransformPoint(c.eye), {0, 0, 0}, 1e-4f);
        ExpectNear(m.TransformPoint(c.target), {0, 0, std::sqrt(Dot(d, d))}, 1e-4f);
        // Up may lean towards or away from the viewer but not sideways: positive y and zero x mean
        // the view has no roll.
        EXPECT_GT(m.TransformDirection(c.up).y, 0.0f);
        EXPECT_NEAR(m.TransformDirection(c.up).x, 0.0f, 1e-5f);
        // Rows orthonormal: the inverse is the transpose.
        Matrix inverse, orthogonal;
        inverse.Invert(m);
        orthogonal.InvertOrthogonal(m);
        ExpectNear(orthogonal, inverse, 1e-4f);
        EXPECT_TRUE(Product(m, orthogonal).IsIdentity());
    }
}

TEST(Matrix, LookAtRollUsesWorldUpAndSideAxisWhenVertical) {
    Matrix roll, plain;
    roll.LookAtRoll({1, 2, 3}, {-4, 0, 8}, 0.0f);
    plain.LookAt({1, 2, 3}, {-4, 0, 8}, kWorldUp);
    ExpectNear(roll, plain);

    roll.LookAtRoll({1, 2, 3}, {-4, 0, 8}, 0.6f);
    // Roll is a turn about the view's own z axis, applied after the view itself, so the eye stays
    // at the origin.
    plain.AppendZRotation(0.6f);
    ExpectNear(roll, plain);

    // Looking straight down: x = (1, 0, 0), z = (0, -1, 0), y = z x x = (0, 0, 1).
    Matrix down;
    down.LookAtRoll({0, 10, 0}, {0, 0, 0}, 0.0f);
    Matrix expected;
    // The arguments run eye, z axis, y axis, x axis.
    expected.MakeView({0, 10, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0});
    ExpectNear(down, expected);
    ExpectNear(down.TransformPoint({0, 0, 0}), {0, 0, 10});
}

TEST(Matrix, MakeOrientation) {
    Matrix m;
    m.MakeOrientation({1, 2, 3}, {1, 2, 13}, 0.0f);
    ExpectNear(m, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}));

    m.MakeOrientation({0, 0, 0}, {5, 0, 0}, 0.0f);  // row 0 = unit(dz, 0, -dx)
    // The rows hold the object's axes in world space, the transpose of what LookAt stores: row 2
    // points at the target and row 3 is the position.
    ExpectNear(m, Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}));

    m.MakeOrientation({1, 2, 3}, {1, 7, 3}, 0.0f);  // vertical
    // dx and dz are both 0, so unit(dz, 0, -dx) has no direction; (1, 0, 0) stands in, and row 1
    // is row 2 x row 0 = (0, 0, -1).
    ExpectNear(m, Rows({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 2, 3}));

    // The roll is appended, so it turns the translation row as well.
    m.MakeOrientation({1, 0, 0}, {1, 0, 10}, kHalfPi);
    ExpectNear(m, Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}));
}

TEST(Matrix, MakeBasisFromY) {
    Matrix m;
    m.MakeBasisFromY({0, 2, 0});
    // The length 2 is divided out. Here v becomes row 1, while MakeBasisFromZ below puts v in
    // column 2.
    ExpectNear(m, kIdentityMatrix);
    m.MakeBasisFromY({3, 0, 0});  // x = unit((1,0,0) x (0,0,1)) = (0,-1,0)
    ExpectNear(m, Rows({0, -1, 0}, {1, 0, 0}, {0, 0, 1}));
}

TEST(Matrix, MakeBasisFromZ) {
    Matrix m;
    m.MakeBasisFromZ({0, 0, 2});  // column 2 keeps the length of v
    ExpectNear(m, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 2}));
    m.MakeBasisFromZ({0, 3, 0});  // vertical: column 0 = (1, 0, 0), column 1 = unit(v x (1,0,0)) = (0,0,-1)
    ExpectNear(m, Rows({1, 0, 0}, {0, 0, 3}, {0, -1, 0}));
    ExpectNear(m.GetZColumn(), {0, 3, 0}, 0.0f);
}

TEST(Matrix, MakeFromRowsMakeViewAndGetZColumn) {
    Matrix m;
    // The translation comes first and row 0 last, the reverse of Rows.
    m.MakeFromRows({10, 11, 12}, {7, 8, 9}, {4, 5, 6}, {1, 2, 3});
    ExpectNear(m, Rows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}), 0.0f);
    ExpectNear(m.GetZColumn(), {3, 6, 9}, 0.0f);

    m.MakeView({1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    ExpectNear(m, Translation(-1, -2, -3), 0.0f);
    m.MakeView({1, 2, 3}, {7, 8, 9}, {4, 5, 6}, {1, 2, 3});
    // The axes become columns and are used without normalising. Row 3 is minus the eye's dot
    // product with each axis, for x -(1 + 4 + 9) = -14.
    ExpectNear(m, Rows({1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {-14, -32, -50}), 0.0f);
}

TEST(Matrix, RotationAxisMatchesTheAxisRotations) {
    const float angles[] = {0.0f, 0.5f, kHalfPi, -2.0f, 3.0f};
    for (float a : angles) {
        SCOPED_TRACE(a);
        Matrix m;
        m.MakeRotationAxis({1, 0, 0}, a);
        ExpectNear(m, XRotation(a));
        m.MakeRotationAxis({0, 1, 0}, a);
        ExpectNear(m, YRotation(a));
        m.MakeRotationAxis({0, 0, 1}, a);
        ExpectNear(m, ZRotation(a));
        m.MakeRotationAxisTranslation({1, 2, 3}, {0, 0, 1}, a);
        Matrix expected = ZRotation(a);
        // The position is written as given and not turned, unlike the one in MakeOrientation with
        // a roll.
        expected.SetRow(3, {1, 2, 3});
        ExpectNear(m, expected);
    }
    // The axis is not normalised: (2, 0, 0) at 90 degrees gives x = 2 sin 45, w = cos 45.
    Matrix m;
    m.MakeRotationAxis({2, 0, 0}, kHalfPi);
    // With x = 1.414 and w = 0.707, 1 - 2xx = -3 and 2xw = 2, so the axis must have unit length to
    // give a pure rotation.
    ExpectNear(m, Rows({1, 0, 0}, {0, -3, 2}, {0, -2, -3}));
}

TEST(Matrix, QuaternionKeysRoundTripAsConjugate) {
    const RotationKey keys[] = {
        {5, 0.0f, 0.0f, 0.0f, 1.0f},
        {0, 0.5f, 0.5f, 0.5f, 0.5f},
        {0, 0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f},  // (1, 2, 3, 4) normalised
        {0, -0.6f, 0.0f, 0.0f, 0.8f},
    };
    for (const RotationKey& key : keys) {
        Matrix m;
        m.MakeFromQuaternion(key);
        // The filler 9s reveal a field that ToQuaternion leaves unwritten. The frame number does
        // not survive the trip: key 5 comes back as 0.
        RotationKey back{9, 9, 9, 9, 9};
        m.ToQuaternion(back);
        EXPECT_EQ(back.frame, 0);
        EXPECT_NEAR(back.x, -key.x, 1e-5f);
        EXPECT_NEAR(back.y, -key.y, 1e-5f);
        EXPECT_NEAR(back.z, -key.z, 1e-5f);
        EXPECT_NEAR(back.w, key.w, 1e-5f);
    }
    // Rows as written, for (x, y, z, w) = (0.5, 0.5, 0.5, 0.5): a cyclic permutation.
    Matrix m;
    m.MakeFromQuaternion({0, 0.5f, 0.5f, 0.5f, 0.5f});
    ExpectNear(m, Rows({0, 1, 0}, {0, 0, 1}, {1, 0, 0}), 0.0f);
}

TEST(Matrix, TransformDirectionIgnoresTranslation) {
    Matrix m = ZRotation(kHalfPi);
    m.AppendTranslation({5, 5, 5});
    ExpectNear(m.TransformDirection({1, 0, 0}), {0, 1, 0});
    // The point goes to (0, 1, 0) and then gains (5, 5, 5); the direction above stops after the
    // turn.
    ExpectNear(m.TransformPoint({1, 0, 0}), {5, 6, 5});
}

}  // namespace
