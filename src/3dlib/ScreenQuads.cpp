/*
 * Turns rectangles, lines, dashes and a ground grid into four-corner quads and queues them with
 * g_renderer, which draws them later in the frame. The rectangle functions go through QueueRect,
 * while lines and the grid end in DrawScreenQuad4. Both routes borrow a record from the renderer's
 * pool, fill it in and hand it to AddRP; without a renderer they queue nothing. The grid also
 * needs a source installed through tal::SetGroundGridSource, which supplies the camera matrix and
 * the ground heights.
 */
#include "3dlib/ScreenQuads.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Screen quads sit just in front of the near plane.
constexpr float kScreenZ = 0.000001f;
constexpr float kScreenRhw = 0.999999f;
constexpr uint32_t kScreenFlags = RP_BLEND | RP_NOZTEST;                  // 0x201
constexpr uint32_t kBlendedFlags = RP_BLEND | RP_STAGEMODE | RP_NOZTEST;  // 0x205

// Not owned, and nothing here deletes it. An installed source must stay alive until it is replaced
// or cleared with null; while this is null DrawGroundGrid draws nothing.
tal::GroundGridSource* g_groundGridSource = nullptr;

void SetCorner(TLVertex& v, float x, float y, float z, float rhw, uint32_t colour, float u, float tv) {
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = rhw;
    v.diffuse = colour;
    v.tu = u;
    v.tv = tv;
}

// A rectangle in strip order with one texture-coordinate box.
void QueueRect(float x, float y, float w, float h, float z, float rhw, uint32_t colour, CTexture* texture,
               float u0, float v0, float u1, float v1, uint32_t flags, bool blended) {
    if (!g_renderer) return;
    // The pool does not reset its records, so the texture and all four corners are written on each
    // borrow. The blend factors keep the record's earlier values unless blended is set.
    RPQuad* quad = g_renderer->BorrowQuadRP();
    quad->texture = texture;
    TLVertex* v = quad->quadVertices;
    SetCorner(v[0], x, y, z, rhw, colour, u0, v0);
    SetCorner(v[1], x + w, y, z, rhw, colour, u1, v0);
    SetCorner(v[2], x, y + h, z, rhw, colour, u0, v1);
    SetCorner(v[3], x + w, y + h, z, rhw, colour, u1, v1);
    if (blended) {
        quad->srcBlend = 5;
        quad->destBlend = 6;
    }
    g_renderer->AddRP(quad, flags);
}

// Alpha is the top byte, so this holds exactly when alpha is 0: 0x00FFFFFF is skipped, 0x01000000
// is drawn.
bool Invisible(uint32_t colour) { return colour < 0x01000000; }

}  // namespace

void DrawScreenBox(int x, int y, int w, int h, uint32_t colour) {
    if (Invisible(colour)) return;
    // Both texture corners are (0, 0), so the whole box samples a single point of DefaultTexture.
    QueueRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), kScreenZ,
              kScreenRhw, colour, &DefaultTexture, 0, 0, 0, 0, kScreenFlags, false);
}

void DrawScreenBoxBlended(int x, int y, int w, int h, uint32_t colour) {
    if (Invisible(colour)) return;
    QueueRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), kScreenZ,
              kScreenZ, colour, &DefaultTexture, 0, 0, 0, 0, kBlendedFlags, true);
}

void DrawScreenTextureI(int x, int y, int w, int h, uint32_t colour, CTexture* texture) {
    if (Invisible(colour)) return;
    QueueRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), kScreenZ,
              kScreenRhw, colour, texture ? texture : &DefaultTexture, 0, 0, 1, 1, kScreenFlags, false);
}

void DrawScreenTexture(float x, float y, float w, float h, uint32_t colour, CTexture* texture) {
    // The texture's sizes are divisors below, so a zero size has to leave here.
    if (Invisible(colour) || !texture || texture->width == 0 || texture->height == 0) return;
    const auto tw = static_cast<float>(texture->width);
    const auto th = static_cast<float>(texture->height);
    // The same texel offset is added at both edges, so the span stays usedWidth / width: 100 used
    // texels of 128 cover 0.78125 of the texture.
    QueueRect(x, y, w, h, kScreenZ, kScreenRhw, colour, texture, TexelOffsetU / tw, TexelOffsetV / th,
              (static_cast<float>(texture->usedWidth) + TexelOffsetU) / tw,
              (static_cast<float>(texture->usedHeight) + TexelOffsetV) / th, kScreenFlags, false);
}

void DrawScreenQuad4(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     CTexture* texture, uint32_t colour) {
    // Unlike the rectangle functions, this neither tests alpha nor replaces a null texture; both
    // are passed on as given.
    if (!g_renderer) return;
    RPQuad* quad = g_renderer->BorrowQuadRP();
    quad->texture = texture;
    TLVertex* v = quad->quadVertices;
    SetCorner(v[0], x0, y0, 0.8f, 1.0f, colour, 0, 0);
    SetCorner(v[1], x1, y1, 0.8f, 1.0f, colour, 1, 0);
    SetCorner(v[2], x2, y2, 0.8f, 1.0f, colour, 0, 1);
    SetCorner(v[3], x3, y3, 0.8f, 1.0f, colour, 1, 1);
    quad->srcBlend = 2;
    quad->destBlend = 4;
    g_renderer->AddRP(quad, kScreenFlags);
}

namespace {

// Unit direction and unit normal of a segment of length length > 0.
void SegmentFrame(float dx, float dy, float length, float& nx, float& ny) {
    // Rounding can put dx / length a hair beyond 1, outside arccos.
    const float c = std::clamp(dx / length, -1.0f, 1.0f);
    // The arccosine covers only 0 to pi, so a segment with negative dy is mirrored into the other
    // half turn. The normal is a quarter turn further on. For dx = 0, dy = -4 the angle 1.570796
    // becomes 4.712388, n is 6.283184 and the normal is (1, 0).
    float a = std::acos(c);
    if (dy / length < 0.0f) a = 6.283184f - a;
    const float n = a + 1.570796f;
    nx = FloatCos(n);
    ny = FloatSin(n);
}

}  // namespace

void DrawScreenLine(float x0, float y0, float x1, float y1, float halfWidth, CTexture* texture, uint32_t colour) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = FloatSqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0.0f)) return;
    float nx, ny;
    SegmentFrame(dx, dy, length, nx, ny);
    const float ox = halfWidth * nx, oy = halfWidth * ny;
    // Strip order puts the two start corners first, so u runs across the band and v along it. From
    // (0, 0) to (10, 0) with halfWidth 2 the corners are (0, -2), (0, 2), (10, -2), (10, 2).
    DrawScreenQuad4(x0 - ox, y0 - oy, x0 + ox, y0 + oy, x1 - ox, y1 - oy, x1 + ox, y1 + oy, texture, colour);
}

void DrawDashedLine(float x0, float y0, float x1, float y1, float dashLength, float width, CTexture* texture,
                    uint32_t colour) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = FloatSqrt(dx * dx + dy * dy);
    // A dash of no length would never get anywhere along the segment.
    if (!(length > 0.0f) || !(dashLength > 0.0f)) return;
    float nx, ny;
    SegmentFrame(dx, dy, length, nx, ny);
    const float ux = dx / length, uy = dy / length;
    const float wx = width * nx, wy = width * ny;
    // A dash that would reach or pass the end is left out, not shortened. With length 10 and
    // dashLength 2 the dashes cover 0 to 2, 3 to 5 and 6 to 8; the next would end at 11.
    for (float along = 0.0f; along + dashLength < length; along += dashLength * 1.5f) {
        const float sx = x0 + ux * along, sy = y0 + uy * along;
        const float ex = sx + ux * dashLength, ey = sy + uy * dashLength;
        DrawScreenQuad4(sx, sy, sx + wx, sy + wy, ex, ey, ex + wx, ey + wy, texture, colour);
    }
}

void tal::SetGroundGridSource(GroundGridSource* source) { g_groundGridSource = source; }

void DrawGroundGrid(const Vector3& centre, float height, int columns, int rows, uint32_t colour) {
    if (!g_renderer || !g_groundGridSource || columns <= 0 || rows <= 0) return;
    const Matrix* view = g_groundGridSource->ViewMatrix();
    if (!view) return;
    constexpr float kSpacing = 5.0f;
    struct ScreenPoint {
        float x, y;
        bool visible;
    };
    // Row by row, columns entries each. Every point is projected before any line is queued,
    // because a line needs the neighbours to the right and below.
    std::vector<ScreenPoint> points(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            ScreenPoint& sp = points[static_cast<size_t>(row) * columns + column];
            // Integer halving puts an even count off centre: 5 columns lie at -10 to 10 around
            // centre.x, 4 columns at -10 to 5. centre.y is not used.
            const float p[3] = {centre.x + static_cast<float>(column - columns / 2) * kSpacing, 0.0f,
                                centre.z + static_cast<float>(row - rows / 2) * kSpacing};
            float ground = 0.0f;
            sp.visible = g_groundGridSource->GroundHeight(p[0], p[2], ground);
            const float q[3] = {p[0], ground + height, p[2]};
            float rhw = 0.0f;
            g_renderer->ProjectPoint(q, *view, &sp.x, &sp.y, &rhw);
            // Only points beyond the near plane (view depth 10) project sensibly.
            sp.visible = sp.visible && rhw > 0.0f && rhw <= 0.1f;
        }
    }
    // One hidden end drops the whole line; it is not clipped at the near plane.
    auto join = [&](const ScreenPoint& a, const ScreenPoint& b) {
        if (a.visible && b.visible) DrawScreenLine(a.x, a.y, b.x, b.y, 2.0f, nullptr, colour);
    };
    // Each point joins only its right and lower neighbours, so no line is queued twice. A full
    // block of 3 columns and 2 rows gives 4 + 3 = 7 lines.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const ScreenPoint& here = points[static_cast<size_t>(row) * columns + column];
            if (column + 1 < columns) join(here, points[static_cast<size_t>(row) * columns + column + 1]);
            if (row + 1 < rows) join(here, points[static_cast<size_t>(row + 1) * columns + column]);
        }
    }
}
