/*
 * Checks ray intersection with triangles and oriented boxes, and the squared distance from a point
 * to a line. The triangle and box queries each come in two forms: one ignores the length stored in
 * the ray, the other also requires the contact to lie within it. Case tables run through edges,
 * parallel rays and starts inside or behind, where the result hangs on a single comparison.
 */
#include "3dlib/Ray.h"

#include <gtest/gtest.h>

#include <cmath>

#include "3dlib/MathExpect.h"

namespace {

// The triangle (0,0,0), (1,0,0), (0,1,0) in the plane z = 0.
const Vector3 kA{0, 0, 0}, kB{1, 0, 0}, kC{0, 1, 0};

// Fills the outputs before the call, so a value left at -77 shows that the function returned
// before writing it.
constexpr float kUnset = -77.0f;

// On a hit, u and v are the weights of the second and third corners and t is the distance in units
// of the direction's length. On a miss they show how far the calculation got.
struct TriangleCase {
    const char* name;
    Vector3 origin, direction;
    int hit;
    float u, v, t;  // kUnset: not written
};

TEST(RayTriangle, HitsAndMisses) {
    const TriangleCase cases[] = {
        {"front", {0.25f, 0.25f, -1}, {0, 0, 1}, 1, 0.25f, 0.25f, 1},
        {"from behind", {0.25f, 0.25f, 1}, {0, 0, -1}, 1, 0.25f, 0.25f, 1},
        {"behind the origin", {0.25f, 0.25f, 1}, {0, 0, 1}, 1, 0.25f, 0.25f, -1},
        {"long direction scales t", {0.5f, 0.25f, -4}, {0, 0, 2}, 1, 0.5f, 0.25f, 2},
        {"slanted", {0, 0, -1}, {0.2f, 0.3f, 1}, 1, 0.2f, 0.3f, 1},
        {"on edge u = 0", {0, 0.5f, -1}, {0, 0, 1}, 1, 0, 0.5f, 1},
        {"on edge v = 0", {0.5f, 0, -1}, {0, 0, 1}, 1, 0.5f, 0, 1},
        {"on hypotenuse", {0.5f, 0.5f, -1}, {0, 0, 1}, 1, 0.5f, 0.5f, 1},
        {"corner b", {1, 0, -1}, {0, 0, 1}, 1, 1, 0, 1},
        {"corner c", {0, 1, -1}, {0, 0, 1}, 1, 0, 1, 1},
        {"u below 0", {-0.1f, 0.5f, -1}, {0, 0, 1}, 0, -0.1f, kUnset, kUnset},
        {"u above 1", {1.5f, -0.2f, -1}, {0, 0, 1}, 0, 1.5f, kUnset, kUnset},
        {"v below 0", {0.5f, -0.1f, -1}, {0, 0, 1}, 0, 0.5f, -0.1f, kUnset},
        {"u + v above 1", {0.6f, 0.6f, -1}, {0, 0, 1}, 0, 0.6f, 0.6f, kUnset},
        {"parallel in plane", {-1, 0.2f, 0}, {1, 0, 0}, 0, kUnset, kUnset, kUnset},
        {"parallel above", {0.2f, 0.2f, 1}, {0, 1, 0}, 0, kUnset, kUnset, kUnset},
        // det is -dz here: a short direction straight at the triangle counts as parallel.
        {"tiny direction", {0.25f, 0.25f, -1}, {0, 0, 0.000009f}, 0, kUnset, kUnset, kUnset},
        {"just above the threshold", {0.25f, 0.25f, -1}, {0, 0, 0.00002f}, 1, 0.25f, 0.25f, 50000},
    };
    // The miss rows fix the order of the checks: u is written and tested first, then v, and t is
    // written just for a hit. A caller therefore cannot rely on all outputs after a miss. A
    // triangle behind the origin still counts, with t = -1.
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray{c.origin, c.direction, 0};
        float u = kUnset, v = kUnset, t = kUnset;
        EXPECT_EQ(RayTriangleIntersect(ray, kA, kB, kC, u, v, t), c.hit);
        EXPECT_NEAR(u, c.u, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        // The tolerance grows with t, because the row just above the threshold divides 1 by
        // 0.00002 and reaches 50000, where a fixed 1e-5 would be finer than float resolution.
        EXPECT_NEAR(t, c.t, std::fabs(c.t) * 1e-5f);
    }
}

TEST(RayTriangle, WindingDoesNotMatter) {
    Ray ray{{0.2f, 0.3f, -1}, {0, 0, 1}, 0};
    float u, v, t;
    // Corners b and c change places, which reverses the winding. The hit stays and just the two
    // weights swap.
    ASSERT_EQ(RayTriangleIntersect(ray, kA, kC, kB, u, v, t), 1);
    EXPECT_NEAR(u, 0.3f, 1e-6f);  // u weighs the second corner, now (0,1,0)
    EXPECT_NEAR(v, 0.2f, 1e-6f);
    EXPECT_NEAR(t, 1.0f, 1e-6f);
}

// Both ends count: t may be 0 or equal to the length. The directions have unit length here, so t
// is a plain distance.
TEST(RayTriangle, SegmentNeedsTWithinTheLength) {
    struct Case {
        const char* name;
        Vector3 origin;
        float length;
        int hit;
    };
    const Case cases[] = {
        {"inside", {0.25f, 0.25f, -1}, 2, 1},
        {"exactly at the end", {0.25f, 0.25f, -1}, 1, 1},
        {"too short", {0.25f, 0.25f, -1}, 0.5f, 0},
        {"behind the origin", {0.25f, 0.25f, 1}, 5, 0},
        {"starting on the triangle", {0.25f, 0.25f, 0}, 0, 1},
        {"missing the triangle", {0.75f, 0.75f, -1}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray{c.origin, {0, 0, 1}, c.length};
        float u, v, t;
        EXPECT_EQ(RayTriangleIntersectSegment(ray, kA, kB, kC, u, v, t), c.hit);
    }
}

// Half extents of 1 make the box run from -1 to 1 on each axis. The centre keeps its default,
// which the cases take to be the origin.
OrientedBox UnitBox() {
    OrientedBox box;
    box.halfExtents[0] = box.halfExtents[1] = box.halfExtents[2] = 1;
    box.axes[0] = {1, 0, 0};
    box.axes[1] = {0, 1, 0};
    box.axes[2] = {0, 0, 1};
    return box;
}

// The unit box turned 45 degrees about Y, with its centre at (0, 0, 0).
OrientedBox DiamondBox() {
    // Only the X and Z axes turn. They stay perpendicular and of unit length, with h the sine and
    // cosine of 45 degrees.
    OrientedBox box = UnitBox();
    const float h = 0.70710678f;
    box.axes[0] = {h, 0, -h};
    box.axes[2] = {h, 0, h};
    return box;
}

TEST(RayBox, SlabTests) {
    struct Case {
        const char* name;
        OrientedBox box;
        Vector3 origin, direction;
        float length;
        int test, hit;  // RayOrientedBoxTest, RayOrientedBoxHit
    };
    // This box covers x from 8 to 12, so a ray from x = 0 enters at exactly 8: a length of 8
    // passes and 7.9 does not.
    OrientedBox offset = UnitBox();
    offset.centre = {10, 0, 0};
    offset.halfExtents[0] = 2;
    // A hit needs one stretch of the ray to lie inside all three slabs. In the diagonal miss, x is
    // inside for t from 4 to 6 but y for 2.5 to 3.75, so they do not overlap. A parallel ray is
    // decided by its origin alone, and lying on the face counts as inside.
    const Case cases[] = {
        {"through the centre", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 100, 1, 1},
        {"entry exactly at the length", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 4, 1, 1},
        {"entry beyond the length", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 3.9f, 0, 1},
        {"pointing away", UnitBox(), {5, 0, 0}, {1, 0, 0}, 100, 0, 0},
        {"passing beside", UnitBox(), {-5, 1.5f, 0}, {1, 0, 0}, 100, 0, 0},
        {"diagonal miss", UnitBox(), {-5, -5, 0}, {1, 1.6f, 0}, 100, 0, 0},
        {"diagonal hit", UnitBox(), {-5, -5, 0}, {1, 1, 0}, 100, 1, 1},
        {"parallel outside below", UnitBox(), {-5, -2, 0}, {1, 0, 0}, 100, 0, 0},
        {"parallel outside above", UnitBox(), {-5, 2, 0}, {1, 0, 0}, 100, 0, 0},
        {"parallel grazing face", UnitBox(), {-5, 1, 0}, {1, 0, 0}, 100, 1, 1},
        {"parallel on all but one axis", UnitBox(), {0.5f, 0.5f, -9}, {0, 0, 1}, 100, 1, 1},
        // From inside tmin is negative, so the exit distance is held against the length.
        {"inside, exit within the length", UnitBox(), {0, 0, 0}, {1, 0, 0}, 1, 1, 1},
        {"inside, exit beyond the length", UnitBox(), {0, 0, 0}, {1, 0, 0}, 0.5f, 0, 1},
        {"zero direction inside", UnitBox(), {0, 0, 0}, {0, 0, 0}, 0, 0, 1},
        {"zero direction outside", UnitBox(), {3, 0, 0}, {0, 0, 0}, 1e9f, 0, 0},
        {"offset box", offset, {0, 0.5f, 0.5f}, {1, 0, 0}, 8, 1, 1},
        {"offset box too far", offset, {0, 0.5f, 0.5f}, {1, 0, 0}, 7.9f, 0, 1},
        // The diamond reaches sqrt(2) along x: z = 1.3 misses the unit box but hits it.
        {"turned box hit", DiamondBox(), {-5, 0, 1.3f}, {1, 0, 0}, 100, 1, 1},
        {"turned box corner miss", DiamondBox(), {-5, 0, 1.5f}, {1, 0, 0}, 100, 0, 0},
        {"unturned box misses", UnitBox(), {-5, 0, 1.3f}, {1, 0, 0}, 100, 0, 0},
        {"turned box entry", DiamondBox(), {-5, 0, 0}, {1, 0, 0}, 5 - 1.4142136f + 1e-4f, 1, 1},
        {"turned box entry short", DiamondBox(), {-5, 0, 0}, {1, 0, 0}, 5 - 1.4142136f - 1e-4f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray{c.origin, c.direction, c.length};
        // Only this call looks at the length, so the rows with 0 and 1 are boxes on the ray's path
        // but out of its reach.
        EXPECT_EQ(RayOrientedBoxTest(ray, c.box), c.test);
        EXPECT_EQ(RayOrientedBoxHit(ray, c.box), c.hit);
    }
}

TEST(RayBox, FarBoundsCapTheDistances) {
    // A direction just above the parallel threshold puts the slabs far out;
    // the exit bound of 999999 then cuts off slabs that lie beyond it.
    OrientedBox box = UnitBox();
    // The near face is 4 units away and the far one 6, and dividing by 0.000011 gives the two slab
    // distances.
    Ray ray{{-5, 0, 0}, {0.000011f, 0, 0}, 1e9f};  // slab at 363636..545454
    EXPECT_EQ(RayOrientedBoxHit(ray, box), 1);
    EXPECT_EQ(RayOrientedBoxTest(ray, box), 1);
    // Now shorter than the entry distance of 363636, so the test with length fails although the
    // box is still on the path.
    ray.length = 300000;
    EXPECT_EQ(RayOrientedBoxTest(ray, box), 0);
    ray.origin = {-20, 0, 0};  // slab at 1727272..1909090, beyond the bound
    EXPECT_EQ(RayOrientedBoxHit(ray, box), 0);
}

TEST(PointRay, DistanceSquared) {
    struct Case {
        Vector3 origin, direction, point;
        float expected;
    };
    // In the last case the point (2, 0, 0) lies sqrt(2) along the diagonal, which leaves a squared
    // distance of 4 - 2 = 2.
    const float h = 0.70710678f;
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {5, 3, 4}, 25},
        {{0, 0, 0}, {1, 0, 0}, {-5, 3, 4}, 25},  // the whole line, behind the origin too
        {{1, 1, 1}, {0, 1, 0}, {1, 7, 1}, 0},
        {{0, 0, 0}, {h, h, 0}, {2, 0, 0}, 2},
    };
    // The ray's length is 0 and has no effect, since the distance is to the endless line. The
    // directions in the table have unit length.
    for (const Case& c : cases) EXPECT_NEAR(PointRayDistanceSquared({c.origin, c.direction, 0}, c.point), c.expected, 1e-5f);
}

}  // namespace
