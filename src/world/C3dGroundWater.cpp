// What lies on the ground mesh: the animated water of low cells, the grid
// marker of one sub-cell and textured decals over sub-cells.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/Log.h"
#include "resource/C3dAttr.h"
#include "world/C3dGround.h"
#include "world/MapWeather.h"
#include "world/WorldDrawFlags.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// "워터\water%d%02d.jpg" (code page 949).
std::string WaterTextureName(int32_t type, int32_t frame) {
    // SetWater limits the type to three characters and the frame has two digits, so the name fits
    // the buffer. Type 1, frame 5 gives water105.jpg.
    char name[32];
    std::snprintf(name, sizeof name, "\xbf\xf6\xc5\xcd\\water%d%02d.jpg", type, frame);
    return name;
}

// The sine of an angle that may lie far outside one turn.
float SinOf(int64_t degrees) { return GetSin(static_cast<int>(degrees % 360)); }

}  // namespace

void C3dGround15::SetWater(float level, int32_t type, int32_t animSpeed, int32_t pitch, int32_t speed,
                           float height) {
    // Only settings are stored here. The texture of a new type is fetched by the next
    // AnimateWater, which compares it with the type it last loaded.
    waterLevel = level;
    if (type < kMinWaterType || type > kMaxWaterType) {
        tal::Logf("Water type %d has no water textures; type 0 is drawn.", type);
        type = 0;
    }
    waterType = type;
    waterAnimSpeed = animSpeed;
    wavePitch = pitch;
    // The remainder keeps its sign, so -370 becomes -10. A step below one full turn lets
    // AnimateWater bring the phase back into range with a single correction.
    waveSpeed = speed % 360;
    waveHeight = height;
}

void C3dGround15::AnimateWater() {
    // A speed of 0 or less from the file would divide by zero: one tick a frame.
    const int32_t speed = std::max(waterAnimSpeed, 1);
    // The cycle has 32 frames of speed ticks each. At speed 3 it lasts 96 ticks, and tick 10 shows
    // frame 3.
    if (++waterFrame >= speed * 32) waterFrame = 0;
    const int32_t frame = waterFrame / speed % 32;
    // A frame lasts several ticks: its texture is looked up once.
    if (!waterTexture || frame != waterTextureFrame || waterType != waterTextureType) {
        waterTexture = CTexMgr::GetInstance().GetTexture(WaterTextureName(waterType, frame).c_str(), 0, 0);
        waterTextureFrame = frame;
        waterTextureType = waterType;
    }
    // The phase stays within -180 to 180 degrees: 179 plus 2 is 181, which wraps to -179, the same
    // angle.
    wavePhase += waveSpeed;
    if (wavePhase > 180) wavePhase -= 360;
    // A falling phase is kept in range the same way.
    if (wavePhase < -180) wavePhase += 360;
}

CTexture* C3dGround15::GetWaterTexture() {
    // Before the first tick there is no texture yet; fetching it this way also advances the frame
    // counter and the wave by one step.
    if (!waterTexture) AnimateWater();
    return waterTexture;
}

void C3dGround15::GetWaterHeights(int column, int row, float out[4]) const {
    if (waveHeight == 0.0f) {
        std::fill(out, out + 4, waterLevel);
        return;
    }
    const int64_t n = static_cast<int64_t>(column) + row;
    // The angle depends on column plus row, so waves run diagonally and corners 1 and 2 are equal.
    // Adjoining cells meet without gaps: corner 1 of cell (2, 3) and corner 0 of cell (3, 3) both
    // use 5 * wavePitch. The 64-bit sum keeps large pitches from overflowing.
    out[0] = waterLevel + SinOf((n - 1) * wavePitch + wavePhase) * waveHeight;
    out[1] = out[2] = waterLevel + SinOf(n * wavePitch + wavePhase) * waveHeight;
    out[3] = waterLevel + SinOf((n + 1) * wavePitch + wavePhase) * waveHeight;
}

void C3dGround15::DrawCellWater(const Matrix& view, GroundCell& cell, int column, int row, bool /*clip*/) {
    if (!g_renderer || !cell.top) return;
    float heights[4];
    GetWaterHeights(column, row, heights);
    bool below = false;
    // Greater y is lower, so one ground corner below the water's middle height is enough to draw
    // the whole quad; a corner exactly at that height does not count.
    for (const GroundVertex& v : cell.top->vertices) below = below || v.y > heights[1];
    if (!below) return;
    for (int k = 0; k < 4; ++k) cell.water[k][1] = heights[k];

    TLVertex p[4];
    for (int k = 0; k < 4; ++k) {
        g_renderer->ProjectVertex(cell.water[k], view, &p[k]);
        p[k].specular = 0xFF000000u;
    }
    // Drops the quad when its projected corners wind the other way or have no area. Negating the
    // test also rejects NaN coordinates. It comes before BorrowQuad, so no quad is taken and left
    // unqueued.
    if (!((p[2].x - p[0].x) * (p[1].y - p[0].y) > (p[1].x - p[0].x) * (p[2].y - p[0].y))) return;

    uint32_t colour = 0x90FFFFFFu;
    // Water is translucent white by default; type 4 is opaque in the world light colour unless
    // ViewTintFlag is set.
    if (waterType == 4 && !ViewTintFlag) {
        const float* light = GetMapWeather().WorldLightColour;
        auto byte = [](float c) { return static_cast<uint32_t>(std::clamp(static_cast<int>(c * 255.0f), 0, 255)); };
        colour = 0xFF000000u | byte(light[0]) << 16 | byte(light[1]) << 8 | byte(light[2]);
    }
    // One water texture spans 4 x 4 cells: column 5 covers u from 0.25 to 0.5, and column 8 starts
    // again at 0.
    const float u0 = static_cast<float>(column & 3) / 4.0f, v0 = static_cast<float>(row & 3) / 4.0f;
    const float us[4] = {u0, u0 + 0.25f, u0, u0 + 0.25f}, vs[4] = {v0, v0, v0 + 0.25f, v0 + 0.25f};

    RPQuad* quad = BorrowQuad(GetWaterTexture());
    for (int k = 0; k < 4; ++k) {
        quad->quadVertices[k] = p[k];
        quad->quadVertices[k].diffuse = colour;
        quad->quadVertices[k].tu = us[k];
        quad->quadVertices[k].tv = vs[k];
    }
    g_renderer->AddRP(quad, RP_BLEND);
}

void C3dGround15::RenderCellMarker(const Matrix& view, int x, int y, uint32_t colour) {
    DrawCellTexture(view, x, y, colour, CTexMgr::GetInstance().GetTexture("grid.tga", 0, 0), DecalUV{});
}

void C3dGround15::DrawCellTexture(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture,
                                  const DecalUV& uv) {
    DrawDecal(view, x, y, colour, texture, uv, 1.0f / 32768.0f);
}

void C3dGround15::DrawCellTextureUV(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture,
                                    const DecalUV& uv) {
    // A much larger bias than DrawCellTexture uses, so these decals also win the depth test
    // against surfaces lying somewhat in front of them.
    DrawDecal(view, x, y, colour, texture, uv, 0.10003052f);
}

void C3dGround15::DrawDecal(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture, const DecalUV& uv,
                            float depthBias) {
    if (!g_renderer) return;
    Vector3 quad[4];
    if (!GetSubCellQuad(x, y, quad)) return;
    // Shrink the ground cell onto the quarter the sub-cell is.
    const float x0 = quad[0].x, x1 = quad[1].x, z0 = quad[0].z, z1 = quad[2].z;
    // An odd index keeps the far half and an even one the near half. For a cell from x 0 to 10,
    // odd x moves the corner at 0 to 5, and even x moves the one at 10 to 5. Heights are left as
    // GetSubCellQuad gave them.
    for (Vector3& p : quad) {
        if (x & 1) {
            if (p.x < x1) p.x += (x1 - p.x) * 0.5f;
        } else if (p.x > x0) {
            p.x -= (p.x - x0) * 0.5f;
        }
        if (y & 1) {
            if (p.z < z1) p.z += (z1 - p.z) * 0.5f;
        } else if (p.z > z0) {
            p.z -= (p.z - z0) * 0.5f;
        }
    }
    float usedU = 1.0f, usedV = 1.0f;
    UsedFraction(texture, usedU, usedV);
    RPQuad* rp = BorrowQuad(texture);
    rp->srcBlend = 5;   // source alpha
    rp->destBlend = 6;  // inverse source alpha
    for (int k = 0; k < 4; ++k) {
        const float at[3] = {quad[k].x, quad[k].y, quad[k].z};
        TLVertex& v = rp->quadVertices[k];
        g_renderer->ProjectVertex(at, view, &v);
        // Applied after projection, so the decal moves in depth but keeps its place on the screen.
        v.z -= depthBias;
        v.specular = 0xFF000000u;
        v.diffuse = colour;
        v.tu = uv.uv[k][0] * usedU;
        v.tv = uv.uv[k][1] * usedV;
    }
    g_renderer->AddRP(rp, RP_BLEND);
}

void C3dGround15::DrawSubCellQuad(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture) {
    if (!g_renderer) return;
    // Two sub-cells make one cell per axis: with width 5, x 9 passes and x 10 is refused. Negative
    // values need their own test, since -1 would truncate to cell 0.
    if (x < 0 || static_cast<int>(x * 0.5) >= width || y < 0 || static_cast<int>(y * 0.5) >= height) return;
    const AttrCell* cell = attr ? attr->GetCell(x, y) : nullptr;
    if (!cell) return;
    const float size = cellSize;
    const float left = static_cast<float>(x / 2 - width / 2) * size + ((x & 1) ? size / 2 : 0.0f);
    const float far = static_cast<float>(y / 2 - height / 2) * size + ((y & 1) ? size / 2 : 0.0f);
    // Widens the half-cell by a quarter cell on each side. With size 10 and a sub-cell starting at
    // 5, the quad runs from 2.5 to 12.5: a full cell wide, centred on the sub-cell.
    const float xa = left - size / 4, xb = left + size / 2 + size / 4;
    const float za = far - size / 4, zb = far + size / 2 + size / 4;
    const float xs[4] = {xa, xb, xa, xb}, zs[4] = {za, za, zb, zb};
    const DecalUV uv;
    RPQuad* rp = BorrowQuad(texture);
    rp->srcBlend = 5;   // source alpha
    rp->destBlend = 6;  // inverse source alpha
    for (int k = 0; k < 4; ++k) {
        // The sub-cell's own corner heights are used at the widened corners, so the quad keeps its
        // height differences over a longer span. No depth bias is applied here.
        const float at[3] = {xs[k], cell->h[k], zs[k]};
        TLVertex& v = rp->quadVertices[k];
        g_renderer->ProjectVertex(at, view, &v);
        v.specular = 0xFF000000u;
        v.diffuse = colour;
        v.tu = uv.uv[k][0];
        v.tv = uv.uv[k][1];
    }
    g_renderer->AddRP(rp, RP_BLEND);
}
