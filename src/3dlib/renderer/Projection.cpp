/*
 * Maps points to screen pixels and reciprocal depth, and pixels back to view rays. SetSize must
 * run first and again whenever the size changes, because the other methods read the centre and
 * scales it derives. The projecting methods multiply a row vector by the caller's matrix and
 * divide by the third column, the view depth; nothing is clipped, so that depth must be positive.
 */
#include "3dlib/renderer/CRenderer.h"

#include <cmath>

float SpriteScaleReference = 0.0f;
float HorizontalSizeFactor = 0.0f;
float VerticalSizeFactor = 0.0f;
float BaseSizeFactor = 0.16f;
float SpriteSizeDivisor = 1.34f;

namespace {

// Half the vertical field of view (7.5 degrees) and its complement, in
// radians; each tangent is rounded to a float before use.
constexpr double kHalfFov = 0.13089966773986816;
constexpr double kHalfFovComplement = 1.4398963451385498;
// 1500 / 1490: the depth mapping of near 10 and far 1,500.
constexpr float kDepthScale = 1.0067114f;

}  // namespace

float RhwToZ(float rhw) {
    // The view depth is a float; the product is rounded once, so the near
    // plane maps to 0 and the far plane to 0.99999994, just inside the depth range.
    const float w = 1.0f / rhw;
    return static_cast<float>((static_cast<double>(w) - 10.0) * kDepthScale * static_cast<double>(rhw));
}

float DepthFractionToRhw(float f) { return (1500.0f - 1490.0f * f) / 15000.0f; }

void CRenderer::SetSize(int screenWidth, int screenHeight) {
    width = screenWidth;
    height = screenHeight;
    centreX = screenWidth / 2;
    centreY = screenHeight / 2;
    aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const auto t = static_cast<float>(std::tan(kHalfFov));
    scaleY = static_cast<float>(centreY) / t;
    // The aspect cancels the width, so both axes get the same pixels per unit: at 640 x 480 both
    // scales are 240 / 0.13165, about 1823.
    scaleX = static_cast<float>(screenWidth / 2) / t * aspect;
    cot = static_cast<float>(std::tan(kHalfFovComplement));
    cotAspect = cot * aspect;
    widthRatio = static_cast<float>(screenWidth) / 640.0f;
    heightRatio = static_cast<float>(screenHeight) / 480.0f;

    SpriteScaleReference = static_cast<float>(screenHeight) * 1.34f / 768.0f;
    // Both factors divide by the height ratio, which keeps them equal at any aspect: 960 lines
    // give 0.16 / 2 = 0.08.
    HorizontalSizeFactor = BaseSizeFactor / heightRatio;
    VerticalSizeFactor = BaseSizeFactor / heightRatio;
}

void CRenderer::ProjectVertex(const float p[3], const Matrix& m, TLVertex* out) const {
    const float w = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
    const float rhw = 1.0f / w;
    out->x = (p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0]) * rhw * scaleX + centreX;
    out->y = (p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1]) * rhw * scaleY + centreY;
    out->z = RhwToZ(rhw);
    out->rhw = rhw;
}

void CRenderer::ProjectPoint(const float p[3], const Matrix& m, float* x, float* y, float* rhw) const {
    const float w = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
    const float r = 1.0f / w;
    *x = (p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0]) * r * scaleX + centreX;
    *y = (p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1]) * r * scaleY + centreY;
    *rhw = r;
}

// Only the centre moves to the viewport; the scales stay those of the full screen, so a smaller
// viewport crops the picture instead of shrinking it.
void CRenderer::ProjectPointInViewport(const float p[3], const Matrix& m, float* x, float* y, float* rhw,
                                       float viewportWidth, float viewportHeight) const {
    const float w = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
    const float r = 1.0f / w;
    *x = (p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0]) * r * scaleX + viewportWidth / 2.0f;
    *y = (p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1]) * r * scaleY + viewportHeight / 2.0f;
    *rhw = r;
}

// Undoes the projection at view depth 1: at 640 x 480, y = 480 gives 240 / 1823 = 0.1317, the
// tangent of 7.5 degrees.
void CRenderer::ScreenToRay(int x, int y, const float origin[3], const Matrix& cameraToWorld, Ray* out) const {
    out->origin = {origin[0], origin[1], origin[2]};
    const Vector3 view{static_cast<float>(x - centreX) / scaleX, static_cast<float>(y - centreY) / scaleY, 1.0f};
    out->direction = Unit(cameraToWorld.TransformDirection(view));
}

void CRenderer::SetCamera(const Vector3&, const Vector3&, const Vector3&) {}
