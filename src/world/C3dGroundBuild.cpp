/*
 * Turns a map's ground resource into drawable surfaces and, in a separate later call, into the
 * light grid. Build sizes the grid, packs the lightmaps into texture pages, then walks the cells
 * twice: the first walk places surfaces and stores face normals, the second lights the corners
 * from normals and colours of neighbouring cells, so it needs the first one finished. Cells point
 * into surfaces, and surfaces point into lightmaps and their pages, so none of these vectors may
 * be resized while the cells are in use. BuildLightGrid reads attr, which is set after Build,
 * together with the finished mesh and lightmaps.
 */
#include "world/C3dGround.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "resource/C3dAttr.h"
#include "resource/CGndRes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A lightmap is 8 x 8 texels, so 256 / 8 = 32 fit in a row and 32 x 32 = 1024 on a page. These two
// and kLightmapsPerPage must change together.
constexpr int kPageSide = 256;
constexpr int kLightmapsPerRow = 32;
// A surface table this long is no map's; later numbers mean "no surface".
constexpr int32_t kMaxSurfaces = 1 << 21;

// Per cell: top triangles A and B, front wall, right wall.
enum { kTriA, kTriB, kFront, kRight, kNormalsPerCell };

// A raw lightmap holds 64 brightness bytes followed by 64 red, green, blue triples. Row 1, column
// 1 is texel 9: alpha comes from raw[9] and the colour from raw[91] to raw[93].
uint32_t Texel(const uint8_t raw[256], int row, int column) {
    const int at = row * 8 + column;
    return uint32_t{raw[at]} << 24 | uint32_t{raw[64 + 3 * at]} << 16 | uint32_t{raw[64 + 3 * at + 1]} << 8 |
           uint32_t{raw[64 + 3 * at + 2]};
}

Vector3 Normalised(const Vector3& v) {
    // The negated comparison also catches NaN, so a zero, infinite or undefined length gives the
    // default vector instead of a division that spreads bad values into the lighting.
    const float length = std::sqrt(Dot(v, v));
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    return v * (1.0f / length);
}

// The lit colour of a base colour for a facing factor f.
uint32_t Lit(uint32_t base, float f, const float diffuse[3], const float ambient[3]) {
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        // The light is capped at 1, so a surface is never brighter than its base colour. With
        // diffuse 0.5, f 0.5 and ambient 0.25 the light is 0.5, and a channel of 200 becomes 100.
        // The top byte of the base is ignored and the result is opaque.
        const float light = std::min(1.0f, diffuse[i] * f + ambient[i]);
        const int shift = 16 - 8 * i;
        const float c = static_cast<float>((base >> shift) & 0xFFu) * light;
        out |= static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
    }
    return out;
}

// A face turned away from the light gets 0 and keeps just the ambient part. The normal may be an
// unscaled sum, but the light is used at the length it is given.
float Facing(const Vector3& normal, const Vector3& light) { return std::max(0.0f, Dot(Normalised(normal), light)); }

}  // namespace

void C3dGround15::BuildLightmaps(const CGndRes* res) {
    lightmaps.clear();
    lightmapPages.clear();
    const int32_t count = std::clamp(res->lightmapCount, 0, kMaxLightmaps);
    // Sized once before any surface takes a pointer to a record. The page count below rounds up:
    // 1025 lightmaps need two pages.
    lightmaps.resize(static_cast<size_t>(count));
    lightmapCount = count;
    pageCount = (count + kLightmapsPerPage - 1) / kLightmapsPerPage;

    std::vector<uint32_t> page(static_cast<size_t>(kPageSide) * kPageSide);
    for (int p = 0; p < pageCount; ++p) {
        // The buffer serves every page in turn, so it is cleared to keep texels of the previous
        // page out of the unused slots of a partly filled last one.
        std::fill(page.begin(), page.end(), 0u);
        const int first = p * kLightmapsPerPage;
        const int inPage = std::min(kLightmapsPerPage, count - first);
        for (int i = 0; i < inPage; ++i) {
            GroundLightmap& record = lightmaps[static_cast<size_t>(first + i)];
            uint8_t raw[256];
            const bool readable = res->GetLightmap(first + i, raw);
            if (!readable) {
                // Unreadable: full brightness, nothing added, ground colour 255.
                std::fill(raw, raw + 64, uint8_t{255});
                std::fill(raw + 64, raw + 256, uint8_t{0});
            }
            // Slots run left to right, then down: lightmap 33 of a page has its top left texel at
            // (8, 8).
            const int px = (i % kLightmapsPerRow) * 8, py = (i / kLightmapsPerRow) * 8;
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 8; ++column)
                    page[static_cast<size_t>(py + row) * kPageSide + static_cast<size_t>(px + column)] =
                        Texel(raw, row, column);

            // Texel 36 is row 4, column 4, near the middle, and stands for the whole lightmap. The
            // substitute 128 is doubled and capped by Build, which gives the cell colour 255.
            for (int k = 0; k < 3; ++k) record.colour[k] = readable ? raw[64 + 3 * 36 + k] : uint8_t{128};
            // The outer ring of texels is never sampled.
            const float ua = std::clamp(static_cast<float>(px + 1) / kPageSide, 0.0f, 1.0f);
            // For a slot starting at texel 8 the coordinates run from 9/256 to 15/256, one texel
            // inside each edge, so filtering does not pick up the neighbouring lightmap.
            const float ub = std::clamp(static_cast<float>(px + 7) / kPageSide, 0.0f, 1.0f);
            const float va = std::clamp(static_cast<float>(py + 1) / kPageSide, 0.0f, 1.0f);
            const float vb = std::clamp(static_cast<float>(py + 7) / kPageSide, 0.0f, 1.0f);
            const float uvs[4][2] = {{ua, va}, {ub, va}, {ua, vb}, {ub, vb}};
            std::copy(&uvs[0][0], &uvs[0][0] + 8, &record.uv[0][0]);
            // Row and column of one texel in each 4 x 4 quarter, in the same corner order as the
            // surface vertices.
            const int corners[4][2] = {{1, 1}, {1, 5}, {5, 1}, {5, 5}};
            for (int q = 0; q < 4; ++q)
                record.quadrant[q] = readable ? Texel(raw, corners[q][0], corners[q][1]) : 0xFFFFFFFFu;
        }
        lightmapPages.emplace_back(CTexMgr::GetInstance().CreateTextureFromPixels(kPageSide, kPageSide, page.data(),
                                                                                  kTexARGB8888, 0, 1));
    }
    for (int i = 0; i < count; ++i) lightmaps[static_cast<size_t>(i)].page = lightmapPages[i / kLightmapsPerPage].get();
}

void C3dGround15::Build(const CGndRes* res, const Vector3& L, const float D[3], const float A[3]) {
    // A resource without its cell table has no grid to build.
    const bool usable = res && (res->cells || int64_t{res->width} * res->height == 0);
    // An unusable resource still goes through SetSize with 0 x 0, and the lightmaps are dropped
    // below, so nothing of the previous map stays behind.
    SetSize(usable ? res->width : 0, usable ? res->height : 0);
    lightmaps.clear();
    lightmapPages.clear();
    lightmapCount = pageCount = 0;
    if (!usable) return;
    cellSize = res->cellSize;
    const float Z = cellSize;
    std::vector<Vector3> normals(cells.size() * kNormalsPerCell);

    BuildLightmaps(res);
    // Sized before the cells are walked, because takeSurface hands out pointers into it. Without a
    // surface table it stays empty and every surface number yields null.
    surfaces.assign(res->surfaces ? static_cast<size_t>(std::clamp(res->surfaceCount, 0, kMaxSurfaces)) : 0,
                    GroundSurface{});

    // Texture, colour, texture and lightmap UVs of a resource surface; null
    // for a number that names none.
    auto takeSurface = [&](int32_t index) -> GroundSurface* {
        ::GndSurface source;
        if (index < 0 || static_cast<size_t>(index) >= surfaces.size() || !res->GetSurface(index, source))
            return nullptr;
        GroundSurface& s = surfaces[static_cast<size_t>(index)];
        // A texture number outside the name list asks for a null name rather than indexing past
        // the list.
        const bool named = source.texture >= 0 && static_cast<size_t>(source.texture) < res->textureNames.size();
        s.texture = CTexMgr::GetInstance().GetTexture(
            named ? res->textureNames[static_cast<size_t>(source.texture)].c_str() : nullptr, 0, 0);
        s.colour = source.colour;
        float su = 1.0f, sv = 1.0f;
        UsedFraction(s.texture, su, sv);
        // A lightmap number beyond the store leaves the surface without one.
        s.lightmap = source.lightmap < lightmaps.size() ? &lightmaps[source.lightmap] : nullptr;
        s.lightmapPage = s.lightmap ? s.lightmap->page : nullptr;
        for (int k = 0; k < 4; ++k) {
            s.vertices[k].u = source.u[k] * su;
            s.vertices[k].v = source.v[k] * sv;
            s.vertices[k].lu = s.lightmap ? s.lightmap->uv[k][0] : 0.0f;
            s.vertices[k].lv = s.lightmap ? s.lightmap->uv[k][1] : 0.0f;
            // Opaque black is a placeholder; the second walk overwrites it for the surfaces the
            // cells hold.
            s.vertices[k].colour = 0xFF000000u;
        }
        return &s;
    };
    auto place = [](GroundSurface& s, const float (&xyz)[4][3]) {
        for (int k = 0; k < 4; ++k) {
            s.vertices[k].x = xyz[k][0];
            s.vertices[k].y = xyz[k][1];
            s.vertices[k].z = xyz[k][2];
        }
    };

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            GroundCell& cell = *CellAt(column, row);
            Vector3* n = &normals[(static_cast<size_t>(row) * width + column) * kNormalsPerCell];
            ::GndCell source;
            // A cell that cannot be read falls back to a default record, so the walk still fills
            // its slot.
            if (!res->GetCell(column, row, source)) source = ::GndCell{};
            const float* h = source.h;
            std::copy(h, h + 4, cell.h);
            // The grid is centred on the origin with an integer half. With width 5 and cell size
            // 10, column 0 starts at -20 and column 2 at 0.
            const float x0 = static_cast<float>(column - width / 2) * Z, x1 = x0 + Z;
            const float z0 = static_cast<float>(row - height / 2) * Z, z1 = z0 + Z;
            const float wx[4] = {x0, x1, x0, x1}, wz[4] = {z0, z0, z1, z1};
            for (int k = 0; k < 4; ++k) {
                // The x and z of the water corners are fixed here; DrawCellWater fills in the
                // height whenever it draws the cell.
                cell.water[k][0] = wx[k];
                cell.water[k][1] = 0.0f;
                cell.water[k][2] = wz[k];
            }
            cell.frameStamp = -1;

            if ((cell.top = takeSurface(source.top))) {
                place(*cell.top, {{x0, h[0], z0}, {x1, h[1], z0}, {x0, h[2], z1}, {x1, h[3], z1}});
                // The cell colour is twice the lightmap's sample: 100 gives 200, and 128 or more
                // gives 255.
                if (const GroundLightmap* lm = cell.top->lightmap)
                    for (int k = 0; k < 3; ++k) cell.colour[k] = static_cast<uint8_t>(std::min(255, 2 * lm->colour[k]));
                // Triangle A spans corners 0, 1, 2 and triangle B corners 1, 2, 3. Their normals
                // have a positive y, which points down here. With Z 10 and heights 0, -10, 0 the
                // first is (100, 100, 0) before scaling.
                n[kTriA] = Normalised({Z * (h[0] - h[1]), Z * Z, Z * (h[0] - h[2])});
                n[kTriB] = Normalised({Z * (h[2] - h[3]), Z * Z, Z * (h[1] - h[3])});
            }
            ::GndCell next;
            // The last row has no next cell to join, so its front surface is not taken. The wall
            // runs from this cell's far edge to the near edge of the next row.
            if (row + 1 < height && (cell.front = takeSurface(source.front))) {
                if (!res->GetCell(column, row + 1, next)) next = ::GndCell{};
                place(*cell.front, {{x0, h[2], z1}, {x1, h[3], z1}, {x0, next.h[0], z1}, {x1, next.h[1], z1}});
                // y grows downward, so a greater height value means the next row lies lower; the
                // comparison picks which way the wall faces.
                n[kFront] = next.h[0] > h[2] ? Vector3{0, 0, -1} : Vector3{0, 0, 1};
            }
            if (column + 1 < width && (cell.right = takeSurface(source.right))) {
                if (!res->GetCell(column + 1, row, next)) next = ::GndCell{};
                place(*cell.right, {{x1, h[3], z1}, {x1, h[1], z0}, {x1, next.h[2], z1}, {x1, next.h[0], z0}});
                n[kRight] = next.h[0] > h[1] ? Vector3{-1, 0, 0} : Vector3{1, 0, 0};
            }
        }

    // Lighting: each top corner takes the normals of the neighbouring
    // triangles that share its height exactly.
    auto neighbour = [&](int column, int row) -> const GroundCell* { return CellAt(column, row); };
    auto normalOf = [&](int column, int row, int which) {
        return normals[(static_cast<size_t>(row) * width + column) * kNormalsPerCell + which];
    };
    // Adds the listed triangles of cell (c, r) when its corner `corner` has height h.
    auto add = [&](Vector3& sum, int c, int r, int corner, float level, bool a, bool b) {
        const GroundCell* other = neighbour(c, r);
        // The comparison is exact on purpose: a neighbour whose corner differs at all is a step in
        // the ground, and its triangles must not smooth the edge. Cells past the map edge add
        // nothing.
        if (!other || other->h[corner] != level) return;
        if (a) sum += normalOf(c, r, kTriA);
        if (b) sum += normalOf(c, r, kTriB);
    };
    auto baseColour = [&](int c, int r) -> uint32_t {
        const GroundCell* owner = neighbour(c, r);
        // A neighbour outside the map or without a top surface counts as black, so corners resting
        // on it come out as 0xFF000000.
        return owner && owner->top ? owner->top->colour : 0u;
    };
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            GroundCell& cell = *CellAt(c, r);
            const float* h = cell.h;
            if (cell.top) {
                Vector3 sum[4];
                // The diagonal runs from corner 1 to corner 2. Those two corners touch both
                // triangles of a cell, corner 0 touches A alone and corner 3 touches B alone,
                // which decides the flags passed to add.
                sum[0] = normalOf(c, r, kTriA);
                add(sum[0], c, r - 1, 2, h[0], true, true);
                add(sum[0], c - 1, r, 1, h[0], true, true);
                add(sum[0], c - 1, r - 1, 3, h[0], false, true);
                sum[1] = normalOf(c, r, kTriA) + normalOf(c, r, kTriB);
                add(sum[1], c + 1, r, 0, h[1], true, false);
                add(sum[1], c, r - 1, 3, h[1], false, true);
                add(sum[1], c + 1, r - 1, 2, h[1], true, true);
                sum[2] = normalOf(c, r, kTriA) + normalOf(c, r, kTriB);
                add(sum[2], c - 1, r, 3, h[2], false, true);
                add(sum[2], c, r + 1, 0, h[2], true, false);
                add(sum[2], c - 1, r + 1, 1, h[2], true, true);
                sum[3] = normalOf(c, r, kTriB);
                add(sum[3], c + 1, r, 2, h[3], true, true);
                add(sum[3], c, r + 1, 1, h[3], true, true);
                add(sum[3], c + 1, r + 1, 0, h[3], true, false);
                // Each corner takes the colour of the cell that begins at that point, so adjoining
                // cells agree on shared corners and colours blend across cell borders.
                const uint32_t bases[4] = {baseColour(c, r), baseColour(c + 1, r), baseColour(c, r + 1),
                                           baseColour(c + 1, r + 1)};
                for (int k = 0; k < 4; ++k) cell.top->vertices[k].colour = Lit(bases[k], Facing(sum[k], L), D, A);
            }
            if (cell.front) {
                // A wall is lit flat, with one factor for four vertices. Its colours follow the
                // same corner rule, so top and bottom edges match.
                const float f = Facing(normalOf(c, r, kFront), L);
                const uint32_t below = baseColour(c, r + 1), belowRight = baseColour(c + 1, r + 1);
                const uint32_t bases[4] = {below, belowRight, below, belowRight};
                for (int k = 0; k < 4; ++k) cell.front->vertices[k].colour = Lit(bases[k], f, D, A);
            }
            if (cell.right) {
                const float f = Facing(normalOf(c, r, kRight), L);
                const uint32_t belowRight = baseColour(c + 1, r + 1), right = baseColour(c + 1, r);
                const uint32_t bases[4] = {belowRight, right, belowRight, right};
                for (int k = 0; k < 4; ++k) cell.right->vertices[k].colour = Lit(bases[k], f, D, A);
            }
        }
}

void C3dGround15::BuildLightGrid() {
    if (!HasLightGrid() || lightGrid.empty()) return;
    for (int y = 0; y < 2 * height; ++y)
        for (int x = 0; x < 2 * width; ++x) {
            // Without an attribute cell the mean height stays 0 and is compared with the mesh as
            // such.
            float mean = 0.0f;
            if (const AttrCell* sub = attr ? attr->GetCell(x, y) : nullptr)
                mean = (sub->h[0] + sub->h[1] + sub->h[2] + sub->h[3]) / 4.0f;
            float low = 0.0f, high = 0.0f;
            GetCellHeightRange(x / 2, y / 2, low, high);
            float rgb[3] = {1.0f, 1.0f, 1.0f};
            // Not when the walkable surface lies well above the mesh (a bridge, a roof).
            if (mean >= low - 2.5f) {
                // The sub-cell and its four direct neighbours are averaged, which softens steps
                // between lightmap texels. A sub-cell failing the height test, say mean -3 over
                // low 0, stays white.
                const int at[5][2] = {{x, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}, {x - 1, y}};
                int sums[4] = {};
                for (const auto& p : at) {
                    uint8_t s[4];
                    GetLightmapSample(p[0], p[1], s[0], s[1], s[2], s[3]);
                    for (int k = 0; k < 4; ++k) sums[k] += s[k];
                }
                const float w = static_cast<float>(sums[0]) / 5.0f / 255.0f;
                // Brightness is added to each channel, so a sum can exceed 1. Averages of 102
                // brightness, 128 red, 64 green and 0 blue give 1.4, 0.9 and 0.4; dividing by 1.4
                // gives about 1, 0.64 and 0.29, which keeps the hue. Darker results are not scaled
                // up.
                for (int k = 0; k < 3; ++k) rgb[k] = static_cast<float>(sums[k + 1]) / 5.0f / 128.0f + w;
                const float top = std::max({rgb[0], rgb[1], rgb[2]});
                if (top > 1.0f)
                    for (float& c : rgb) c /= top;
            }
            SetLightGridColour(x, y, rgb[0], rgb[1], rgb[2]);
        }
}
