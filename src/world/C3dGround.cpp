/*
 * Keeps the map's ground as a grid of cells, answers queries about height and light, and draws the
 * cells in view. SetSize allocates the cells together with a light grid of two by two sub-cells
 * per cell, and CellAt is the bounds check that the cell queries go through. Both render passes
 * walk their rectangle through ForEachCellToDraw, which stamps each cell with the frame number;
 * the surfaces are then projected and handed to the renderer as quads. MarkOccluders sets a flag
 * on surfaces in front of a given distance, and DrawSurface reads it to draw them half
 * transparent.
 */
#include "world/C3dGround.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "resource/C3dAttr.h"
#include "world/MapWeather.h"
#include "world/WorldDrawFlags.h"

#include <algorithm>
#include <cmath>

namespace {

// Starting values for a search of the lowest and highest point. Where no surface is found they
// come back as they are, so a low above the high means that there was nothing to measure.
constexpr float kNoLow = 999999.0f;
constexpr float kNoHigh = -999999.0f;

// floor(v) as a cell offset; far or undefined values land far outside any map.
int FloorCell(double v) {
    if (!std::isfinite(v)) return -(1 << 30);
    // Floor rather than a plain cast, so that -0.5 belongs to cell -1 and not to cell 0. The clamp
    // keeps the value within int, with room for GetCell to add half the map's size.
    return static_cast<int>(std::clamp(std::floor(v), -1.0e9, 1.0e9));
}

// Alpha passes through untouched, and tint[0], tint[1] and tint[2] scale red, green and blue. A
// channel of 200 with a tint of 1.5 would be 300 and is held at 255, so it cannot spill into its
// neighbour.
uint32_t Tinted(uint32_t colour, const float tint[3]) {
    uint32_t out = colour & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const float c = static_cast<float>((colour >> shift) & 0xFFu) * tint[i];
        out |= static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
    }
    return out;
}

// Projects the four vertices; false when the clip test puts them all beyond
// one screen edge.
bool Project(const Matrix& view, const GroundSurface& surface, bool clip, TLVertex out[4]) {
    for (int i = 0; i < 4; ++i) {
        const GroundVertex& v = surface.vertices[i];
        const float p[3] = {v.x, v.y, v.z};
        g_renderer->ProjectVertex(p, view, &out[i]);
        out[i].specular = 0xFF000000u;
    }
    // Without clipping the quad is accepted wherever it falls, but the vertices are projected
    // either way.
    if (!clip) return true;
    const float w = static_cast<float>(g_renderer->width), h = static_cast<float>(g_renderer->height);
    auto all = [&](auto test) { return test(out[0]) && test(out[1]) && test(out[2]) && test(out[3]); };
    // All four vertices must lie beyond the same edge. A quad with some vertices off the left and
    // the others off the top is kept, since part of it may still cross the screen.
    if (all([w](const TLVertex& v) { return v.x >= w; }) || all([](const TLVertex& v) { return v.x < 0; }))
        return false;
    if (all([h](const TLVertex& v) { return v.y >= h; }) || all([](const TLVertex& v) { return v.y < 0; }))
        return false;
    return true;
}

}  // namespace

// A quad record from the pool is as its last user left it.
RPQuad* C3dGround15::BorrowQuad(CTexture* texture) {
    RPQuad* quad = g_renderer->BorrowQuadRP();
    // The last user may have pointed the record at other storage, so it is turned back to its own
    // four vertices. Their contents are still old, and the caller has to fill them before adding
    // the quad.
    quad->vertices = quad->quadVertices;
    quad->vertexCount = 4;
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->primitiveType = 5;
    quad->alphaTestPass = 1;
    quad->srcBlend = quad->destBlend = quad->stageMode = 0;
    quad->texture = texture;
    return quad;
}

// ---- Base class ----------------------------------------------------------------

C3dGround::~C3dGround() = default;

bool C3dGround::GetSubCellCorners(Vector3 out[4], int a, int b) const {
    const AttrCell* cell = attr ? attr->GetCell(a, b) : nullptr;
    if (!cell) return false;
    // Only the heights are written; x and z stay as the caller had them. C3dGround15 overrides
    // this and fills in all three.
    for (int k = 0; k < 4; ++k) out[k].y = cell->h[k];
    return true;
}

// ---- Cells and queries ---------------------------------------------------------

C3dGround15::~C3dGround15() { Clear(); }

// Cells point to surfaces, so both go together. Width and height keep their values; afterwards it
// is the checks against the container sizes in CellAt and the light grid functions that turn
// queries away.
void C3dGround15::Clear() {
    surfaces.clear();
    lightGrid.clear();
    cells.clear();
}

void C3dGround15::SetSize(int w, int h) {
    Clear();
    // A size out of range becomes an empty map of 0 by 0 instead of an error. The product is taken
    // in 64 bits so that it cannot wrap before the comparison.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxCells) w = h = 0;
    width = w;
    height = h;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    cells.assign(count, GroundCell{});
    // Four sub-cells per cell with three floats each, so a map of 10 by 10 holds 1200 values. They
    // start at 1, which is also what a lookup outside the grid returns.
    lightGrid.assign(count * 4 * 3, 1.0f);
    waterFrame = 0;
    wavePhase = 0;
}

GroundCell* C3dGround15::CellAt(int column, int row) {
    if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
    // Cells are stored row by row: with a width of 10, column 3 of row 2 is entry 23.
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    return at < cells.size() ? &cells[at] : nullptr;
}

const GroundCell* C3dGround15::CellAt(int column, int row) const {
    return const_cast<C3dGround15*>(this)->CellAt(column, row);
}

// The world's origin lies at the middle of the map. With a width of 10 and a cell size of 10, x =
// 0 falls in column 5 and x = -0.5 in column 4. The result is not limited to the map;
// GetLightColour leaves that check to CellAt.
void C3dGround15::GetCell(float x, float z, int& column, int& row) const {
    column = width / 2 + FloorCell(static_cast<double>(x) / cellSize);
    row = height / 2 + FloorCell(static_cast<double>(z) / cellSize);
}

void C3dGround15::GetLightColour(float x, float /*y*/, float z, int& red, int& green, int& blue) const {
    int column = 0, row = 0;
    GetCell(x, z, column, row);
    const GroundCell* cell = CellAt(column, row);
    // Points off the map are lit full white.
    if (!cell) {
        red = green = blue = 255;
        return;
    }
    red = cell->colour[0];
    green = cell->colour[1];
    blue = cell->colour[2];
}

// Has two different empty results: a position off the map gives 0 and 0, while a cell without a
// top surface gives the inverted pair kNoLow and kNoHigh.
void C3dGround15::GetCellHeightRange(int column, int row, float& low, float& high) const {
    const GroundCell* cell = CellAt(column, row);
    if (!cell) {
        low = high = 0.0f;
        return;
    }
    low = kNoLow;
    high = kNoHigh;
    if (!cell->top) return;
    for (const GroundVertex& v : cell->top->vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
}

void C3dGround15::GetHeightRange(const CellRect& rect, float& low, float& high) const {
    low = high = 0.0f;
    auto inside = [this](int column, int row) { return CellAt(column, row) != nullptr; };
    // The rectangle includes its right and bottom cells. Checking two opposite corners is enough,
    // because the ordering test that follows puts every other cell between them.
    if (!inside(rect.left, rect.top) || !inside(rect.right, rect.bottom)) return;
    // A rectangle only one cell wide or high also ends here, with 0 and 0.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    low = kNoLow;
    high = kNoHigh;
    for (int row = rect.top; row <= rect.bottom; ++row)
        for (int column = rect.left; column <= rect.right; ++column) {
            // CellAt cannot return null here, since both corners were found on the map. Cells
            // without a top surface are skipped, and if none has one the inverted pair is
            // returned.
            const GroundSurface* top = CellAt(column, row)->top;
            if (!top) continue;
            for (const GroundVertex& v : top->vertices) {
                low = std::min(low, v.y);
                high = std::max(high, v.y);
            }
        }
}

// Sub-cell coordinates are checked whole: halving would fold -1 into cell 0.
int C3dGround15::GetLightGridColour(int x, int y, float& red, float& green, float& blue) const {
    red = green = blue = 1.0f;
    // The return value is 1 in either case, so it does not tell the caller whether the position
    // was on the map; outside it the colour stays 1, 1, 1.
    if (x < 0 || y < 0 || x >= 2 * width || y >= 2 * height) return 1;
    // The grid has 2 * width sub-cells to a row and three floats to each. With a width of 10, x =
    // 3 and y = 2 give (40 + 3) * 3 = 129.
    const size_t at = (static_cast<size_t>(y) * 2 * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    if (at + 2 >= lightGrid.size()) return 1;
    red = lightGrid[at];
    green = lightGrid[at + 1];
    blue = lightGrid[at + 2];
    return 1;
}

void C3dGround15::SetLightGridColour(int x, int y, float red, float green, float blue) {
    // Writes outside the grid are dropped silently. The index must be computed just as in
    // GetLightGridColour.
    if (x < 0 || y < 0 || x >= 2 * width || y >= 2 * height) return;
    const size_t at = (static_cast<size_t>(y) * 2 * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    if (at + 2 >= lightGrid.size()) return;
    lightGrid[at] = red;
    lightGrid[at + 1] = green;
    lightGrid[at + 2] = blue;
}

void C3dGround15::GetLightmapSample(int x, int y, uint8_t& brightness, uint8_t& red, uint8_t& green,
                                    uint8_t& blue) const {
    brightness = red = green = blue = 255;
    // Checked before halving, because -1 / 2 is 0 and would read the first cell.
    if (x < 0 || y < 0) return;
    const GroundCell* cell = CellAt(x / 2, y / 2);
    if (!cell || !cell->top || !cell->top->lightmap) return;
    // The low bits of x and y choose the quarter of the cell: x = 5, y = 2 is cell (2, 1),
    // quadrant 1. The sample packs brightness into its top byte, then red, green and blue.
    const uint32_t sample = cell->top->lightmap->quadrant[(x & 1) + 2 * (y & 1)];
    brightness = static_cast<uint8_t>(sample >> 24);
    red = static_cast<uint8_t>(sample >> 16);
    green = static_cast<uint8_t>(sample >> 8);
    blue = static_cast<uint8_t>(sample);
}

bool C3dGround15::GetSubCellCorners(Vector3 out[4], int a, int b) const {
    if (a < 0 || b < 0) return false;
    const GroundCell* cell = CellAt(a / 2, b / 2);
    if (!cell || !cell->top) return false;
    for (int k = 0; k < 4; ++k) {
        const GroundVertex& v = cell->top->vertices[k];
        out[k] = {v.x, v.y, v.z};
    }
    // Only the heights come from the sub-cell; x and z remain the corners of the whole cell.
    // Without attribute data the ground surface's own heights stand.
    if (const AttrCell* sub = attr ? attr->GetCell(a, b) : nullptr)
        for (int k = 0; k < 4; ++k) out[k].y = sub->h[k];
    return true;
}

bool C3dGround15::GetSubCellQuad(int a, int b, Vector3 out[4]) const {
    if (a < 0 || b < 0 || !CellAt(a / 2, b / 2)) return false;
    const AttrCell* sub = attr ? attr->GetCell(a, b) : nullptr;
    if (!sub) return false;
    // Spans the whole cell, as GetSubCellCorners does, but needs no top surface. With a width and
    // cell size of 10, a = 4 and a = 5 both give x from -30 to -20 and differ only in their
    // heights.
    const float x0 = static_cast<float>(a / 2 - width / 2) * cellSize, x1 = x0 + cellSize;
    const float z0 = static_cast<float>(b / 2 - height / 2) * cellSize, z1 = z0 + cellSize;
    const float xs[4] = {x0, x1, x0, x1}, zs[4] = {z0, z0, z1, z1};
    for (int k = 0; k < 4; ++k) out[k] = {xs[k], sub->h[k], zs[k]};
    return true;
}

bool C3dGround15::GetHalfCellQuad(int a, int b, Vector3 out[4]) const {
    // The upper limits are inclusive, so one position past the last sub-cell goes through, and the
    // attribute lookup then decides.
    if (a < 0 || a > 2 * width || b < 0 || b > 2 * height) return false;
    const AttrCell* sub = attr ? attr->GetCell(a, b) : nullptr;
    if (!sub) return false;
    const float half = cellSize / 2.0f;
    // A true half cell, unlike GetSubCellQuad: with a width and cell size of 10, a = 4 gives -30
    // to -25 and a = 5 gives -25 to -20.
    const float x0 = static_cast<float>(a - width) * half, x1 = static_cast<float>(a - width + 1) * half;
    const float z0 = static_cast<float>(b - height) * half, z1 = static_cast<float>(b - height + 1) * half;
    const float xs[4] = {x0, x1, x0, x1}, zs[4] = {z0, z0, z1, z1};
    for (int k = 0; k < 4; ++k) out[k] = {xs[k], sub->h[k], zs[k]};
    return true;
}

// ---- Drawing -------------------------------------------------------------------

template <typename DrawCell>
void C3dGround15::ForEachCellToDraw(const CellRect& rect, DrawCell&& draw) {
    if (!g_renderer) return;
    // A cell in several scene leaves is drawn once a frame.
    const int frame = g_renderer->framesTotal;
    // The rectangle may reach past the map; it is cut to it here, with the right and bottom cells
    // included.
    const int left = std::max(rect.left, 0), right = std::min(rect.right, width - 1);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height - 1);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            GroundCell* cell = CellAt(column, row);
            // The stamp is shared by RenderCells and RenderCellsTranslucent, so a cell drawn by
            // one of them is skipped by the other for the rest of the frame.
            if (!cell || cell->frameStamp == frame) continue;
            cell->frameStamp = frame;
            draw(*cell, column, row);
        }
}

void C3dGround15::RenderCells(const Matrix& view, const CellRect& rect, bool clip) {
    ForEachCellToDraw(rect, [&](GroundCell& cell, int column, int row) {
        // Water is tied to the top surface: a cell without one draws only its front and right
        // sides.
        if (cell.top) {
            DrawCellWater(view, cell, column, row, clip);
            DrawSurface(view, *cell.top, clip);
        }
        if (cell.front) DrawSurface(view, *cell.front, clip);
        if (cell.right) DrawSurface(view, *cell.right, clip);
    });
}

void C3dGround15::RenderCellsTranslucent(const Matrix& view, const CellRect& rect, bool clip) {
    ForEachCellToDraw(rect, [&](GroundCell& cell, int, int) {
        for (GroundSurface* surface : {cell.top, cell.front, cell.right})
            if (surface) DrawSurfaceTranslucent(view, *surface, clip);
    });
}

void C3dGround15::DrawSurface(const Matrix& view, GroundSurface& surface, bool clip) {
    TLVertex screen[4];
    if (!Project(view, surface, clip, screen)) return;

    uint32_t colours[4];
    const bool tinted = ViewTintFlag || !surface.seeThrough;
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = surface.vertices[i].colour;
        // A see-through surface skips the tint and has its alpha replaced by 0x80, so 0xFF102030
        // becomes 0x80102030. ViewTintFlag overrides this and keeps such surfaces tinted with
        // their own alpha.
        colours[i] = tinted ? Tinted(c, GetMapWeather().AmbientTint) : (c & 0x00FFFFFFu) | 0x80000000u;
    }

    // A surface whose lightmap was missing from the resource shows its base pass only.
    if (g_renderer->lightmapOption && surface.lightmapPage) {
        // One record carries both textures and both sets of coordinates, so this path returns
        // before the base quad. The other path sends the lightmap and the base as two separate
        // quads.
        if (SinglePassLightmaps) {
            LightmapRP* rp = g_renderer->BorrowLightmapRP();
            // The record keeps the arrays it was given (new[]) for later frames.
            if (!rp->vertices || rp->vertexCount < 4) {
                // vertexCount stands for the array's length here, so an array counted at fewer
                // than four is replaced. The old one must have come from new[], and deleting a
                // null pointer does nothing.
                delete[] rp->vertices;
                rp->vertices = new LightmapVertex[4];
            }
            rp->vertexCount = 4;
            rp->indexCount = 0;
            rp->primitiveType = 5;
            rp->baseTexture = surface.texture;
            rp->lightmap = surface.lightmapPage;
            for (int i = 0; i < 4; ++i) {
                LightmapVertex& v = rp->vertices[i];
                v.x = screen[i].x;
                v.y = screen[i].y;
                v.z = screen[i].z;
                v.rhw = screen[i].rhw;
                v.diffuse = colours[i];
                v.specular = 0xFF000000u;
                v.tu1 = surface.vertices[i].u;
                v.tv1 = surface.vertices[i].v;
                v.tu2 = surface.vertices[i].lu;
                v.tv2 = surface.vertices[i].lv;
            }
            g_renderer->AddLightmapRP(rp, 0);
            return;
        }
        RPQuad* pass = BorrowQuad(surface.lightmapPage);
        for (int i = 0; i < 4; ++i) {
            pass->quadVertices[i] = screen[i];
            pass->quadVertices[i].diffuse = colours[i];
            // The lightmap has its own coordinates, lu and lv; the base quad below covers the same
            // screen corners with u and v.
            pass->quadVertices[i].tu = surface.vertices[i].lu;
            pass->quadVertices[i].tv = surface.vertices[i].lv;
        }
        g_renderer->AddRP(pass, RP_LMPASS2);
    }

    RPQuad* base = BorrowQuad(surface.texture);
    for (int i = 0; i < 4; ++i) {
        base->quadVertices[i] = screen[i];
        base->quadVertices[i].diffuse = colours[i];
        base->quadVertices[i].tu = surface.vertices[i].u;
        base->quadVertices[i].tv = surface.vertices[i].v;
    }
    g_renderer->AddRP(base, RP_LMBASE);
}

// Alpha is fixed at 0x80 whatever the vertices carry, and neither the weather's tint nor the
// lightmap is applied.
void C3dGround15::DrawSurfaceTranslucent(const Matrix& view, GroundSurface& surface, bool clip) {
    TLVertex screen[4];
    if (!Project(view, surface, clip, screen)) return;
    RPQuad* quad = BorrowQuad(surface.texture);
    for (int i = 0; i < 4; ++i) {
        quad->quadVertices[i] = screen[i];
        quad->quadVertices[i].diffuse = (surface.vertices[i].colour & 0x00FFFFFFu) | 0x80000000u;
        quad->quadVertices[i].tu = surface.vertices[i].u;
        quad->quadVertices[i].tv = surface.vertices[i].v;
    }
    g_renderer->AddRP(quad, RP_LMBASE);
}

void C3dGround15::MarkOccluders(const Ray& ray, int column, int row, float distance) {
    GroundCell* cell = CellAt(column, row);
    if (!cell) return;
    for (GroundSurface* surface : {cell->top, cell->front, cell->right}) {
        if (!surface) continue;
        Vector3 p[4];
        for (int k = 0; k < 4; ++k) p[k] = {surface->vertices[k].x, surface->vertices[k].y, surface->vertices[k].z};
        float u = 0, v = 0, t = 0;
        // Vertices 0, 1, 2 and 1, 3, 2 are the two halves of the quad, sharing the edge from 1 to
        // 2. Only a hit nearer than distance counts: with a distance of 50 a hit at 30 marks the
        // surface and one at 70 does not. Once the first half is hit the second needs no test.
        if (RayTriangleIntersect(ray, p[0], p[1], p[2], u, v, t) && t < distance) {
            surface->seeThrough = 1;
            continue;
        }
        if (RayTriangleIntersect(ray, p[1], p[3], p[2], u, v, t) && t < distance) surface->seeThrough = 1;
    }
}
