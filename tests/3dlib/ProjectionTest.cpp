/*
 * Checks how CRenderer turns points into screen positions and screen positions back into rays.
 * SetSize derives the centre, scales and ratios that the projection calls then use, so the fixture
 * sets 800x600 before each test. Depth is covered from 10 to 1500, the two ends of the mapping.
 */
#include "3dlib/renderer/CRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "3dlib/MathExpect.h"

namespace {

class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.SetSize(800, 600); }
    // Null device and display are enough here, since these tests use just the arithmetic that
    // follows from SetSize.
    CRenderer renderer{nullptr, nullptr};
};

TEST_F(ProjectionTest, ScreenMetricsAt800x600) {
    EXPECT_EQ(renderer.width, 800);
    EXPECT_EQ(renderer.height, 600);
    EXPECT_EQ(renderer.centreX, 400);
    EXPECT_EQ(renderer.centreY, 300);
    EXPECT_EQ(renderer.aspect, 0.75f);
    // Both scales agree because pixels are square: 400 / 0.13165247 * 0.75 equals 300 /
    // 0.13165247.
    EXPECT_FLOAT_EQ(renderer.scaleX, 2278.7266f);
    EXPECT_FLOAT_EQ(renderer.scaleY, 2278.7266f);
    EXPECT_EQ(renderer.cot, 7.5957375f);
    EXPECT_EQ(renderer.cotAspect, 7.5957375f * 0.75f);
    EXPECT_EQ(renderer.widthRatio, 1.25f);
    EXPECT_EQ(renderer.heightRatio, 1.25f);
    EXPECT_EQ(renderer.GetWidthRatio(), 1.25f);
    EXPECT_EQ(renderer.GetHeightRatio(), 1.25f);
    EXPECT_EQ(SpriteScaleReference, 1.046875f);
    EXPECT_EQ(HorizontalSizeFactor, 0.16f / 1.25f);
    EXPECT_EQ(VerticalSizeFactor, 0.16f / 1.25f);
    EXPECT_EQ(renderer.ProjectSize(7.0f), renderer.scaleX);
}

TEST_F(ProjectionTest, OddWidthTruncatesTheCentre) {
    renderer.SetSize(1365, 767);
    EXPECT_EQ(renderer.centreX, 682);
    EXPECT_EQ(renderer.centreY, 383);
    // The scale starts from the truncated centre, 682 rather than 682.5, while the aspect uses the
    // full 767 / 1365.
    EXPECT_FLOAT_EQ(renderer.scaleX, 682.0f / 0.13165247f * (767.0f / 1365.0f));
}

TEST_F(ProjectionTest, DepthMapping) {
    const Matrix identity = kIdentityMatrix;
    const float nearPoint[3] = {0, 0, 10};
    TLVertex v;
    v.diffuse = 0x11223344;
    v.specular = 0x55667788;
    v.tu = 0.5f;
    renderer.ProjectVertex(nearPoint, identity, &v);
    EXPECT_EQ(v.x, 400.0f);
    EXPECT_EQ(v.y, 300.0f);
    EXPECT_EQ(v.rhw, 0.1f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.diffuse, 0x11223344u);  // only the position is written
    EXPECT_EQ(v.specular, 0x55667788u);
    EXPECT_EQ(v.tu, 0.5f);

    const float farPoint[3] = {0, 0, 1500};
    renderer.ProjectVertex(farPoint, identity, &v);
    // This is the nearest float below 1: rounding keeps the far end just short of it.
    EXPECT_EQ(v.z, 0.99999994f);
    // Depth 755 lies midway between 10 and 1500, yet maps to 750 / 755, about 0.993: most of the z
    // range is spent close to the camera.
    EXPECT_NEAR(RhwToZ(1.0f / 755.0f), (745.0f * 1500.0f / 1490.0f) / 755.0f, 1e-6f);
    EXPECT_FLOAT_EQ(DepthFractionToRhw(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(DepthFractionToRhw(1.0f), 1.0f / 1500.0f);
}

TEST_F(ProjectionTest, ProjectionThroughAMatrix) {
    // View space: x to the right, y down the screen, depth along z; the camera 100 units back.
    Matrix view = kIdentityMatrix;
    // Row 3 holds the translation, so the point at z = 0 lands at depth 100 and rhw is 0.01.
    view.m[3][2] = 100.0f;
    const float p[3] = {10, -5, 0};
    TLVertex v;
    renderer.ProjectVertex(p, view, &v);
    EXPECT_FLOAT_EQ(v.x, 10.0f / 100.0f * renderer.scaleX + 400.0f);
    EXPECT_FLOAT_EQ(v.y, -5.0f / 100.0f * renderer.scaleY + 300.0f);
    EXPECT_FLOAT_EQ(v.rhw, 0.01f);
    EXPECT_EQ(v.z, RhwToZ(v.rhw));

    float x, y, rhw;
    // Exact equality: both calls must give the same floats for the same input.
    renderer.ProjectPoint(p, view, &x, &y, &rhw);
    EXPECT_EQ(x, v.x);
    EXPECT_EQ(y, v.y);
    EXPECT_EQ(rhw, v.rhw);

    // Only the centre changes, to half of 256 by 128. The scales remain those of the full screen.
    renderer.ProjectPointInViewport(p, view, &x, &y, &rhw, 256.0f, 128.0f);
    EXPECT_FLOAT_EQ(x, 10.0f / 100.0f * renderer.scaleX + 128.0f);
    EXPECT_FLOAT_EQ(y, -5.0f / 100.0f * renderer.scaleY + 64.0f);
    EXPECT_EQ(rhw, v.rhw);
}

TEST_F(ProjectionTest, ScreenToRay) {
    const Matrix cameraToWorld = Rows({0, 0, -1}, {0, 1, 0}, {2, 0, 0}, {5, 6, 7});
    const float origin[3] = {1, 2, 3};
    Ray ray;
    // The origin comes from the argument, not from the matrix translation (5, 6, 7). The third row
    // has length 2, which shows that the direction is normalised.
    renderer.ScreenToRay(400, 300, origin, cameraToWorld, &ray);
    ExpectNear(ray.origin, {1, 2, 3});
    ExpectNear(ray.direction, {1, 0, 0});  // the third row, normalised

    // One scale to the right of the centre is 45 degrees off the axis.
    const Matrix identity = kIdentityMatrix;
    renderer.ScreenToRay(400 + static_cast<int>(std::lround(renderer.scaleX)), 300, origin, identity, &ray);
    ExpectNear(ray.direction, {0.70710677f, 0, 0.70710677f}, 1e-4f);

    // The ray through a projected point passes through it.
    const float p[3] = {30, -20, 400};
    float x, y, rhw;
    renderer.ProjectPoint(p, identity, &x, &y, &rhw);
    const float zero[3] = {0, 0, 0};
    // Truncation to whole pixels, here 570 and 186, shifts the ray by less than one part in 2000,
    // well inside the tolerance on the dot product.
    renderer.ScreenToRay(static_cast<int>(x), static_cast<int>(y), zero, identity, &ray);
    const Vector3 towards = Unit({30, -20, 400});
    EXPECT_NEAR(Dot(ray.direction, towards), 1.0f, 1e-4f);
}

}  // namespace
