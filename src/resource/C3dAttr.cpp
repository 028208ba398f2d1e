#include "resource/C3dAttr.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr size_t kCellBytes = 20;

// The whole-number part of a float as an int, saturated (no undefined cast).
int WholePart(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The cell under a world position; false outside the grid.
bool CellAt(float x, float z, int32_t width, int32_t height, float s, int& c, int& r, float& fx, float& fz) {
    fx = x + static_cast<float>(width) * s * 0.5f;
    fz = z + static_cast<float>(height) * s * 0.5f;
    // The cell is the quotient's whole part; a quotient above -1 and below the
    // (whole) width has one in range, so the cast truncates without a trunc().
    const float cq = fx / s, rq = fz / s;
    if (!(cq > -1.0f) || !(rq > -1.0f) || !(cq < static_cast<float>(width)) || !(rq < static_cast<float>(height)))
        return false;
    c = static_cast<int>(cq);
    r = static_cast<int>(rq);
    return true;
}

}  // namespace

CRes* C3dAttr::Clone() { return new C3dAttr; }

void C3dAttr::Reset() {
    width = 0;
    height = 0;
}

void C3dAttr::SetSize(int32_t w, int32_t h) {
    Reset();
    w = std::max(w, 0);
    h = std::max(h, 0);
    cells.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    width = w;
    height = h;
}

bool C3dAttr::Load(const char* path) {
    const std::string name = path ? path : "";
    CFile file;
    tal::ByteReader r;
    if (path && file.Open(path, 0, true, false)) r = tal::ByteReader(file.Data(), file.Size());
    const uint8_t* magic = r.Take(4);
    if (!magic || magic[0] != 'V' || magic[1] != 'T' || magic[2] != 'A' || magic[3] != 'T') {
        tal::ErrorMsg("Block Attr \xc0\xcc \xc1\xf6\xbf\xf8\xb5\xc7\xc1\xf6 \xbe\xca\xb4\xc2 \xbf\xbe\xb9\xf6\xc1\xaf\xc0\xc7 "
                      "GAT \xc6\xc4\xc0\xcf\xc0\xd4\xb4\xcf\xb4\xd9. \xbb\xf5 \xb9\xf6\xc1\xaf\xc0\xc7 GROUNDKIT "
                      "\xbf\xa1\xbc\xad \xb1\xb3\xc1\xa4\xc7\xcf\xbc\xbc\xbf\xe4",
                      0);
        return false;
    }
    const uint8_t major = r.U8(), minor = r.U8();
    if (!r.Ok()) {
        tal::ReportBrokenFile("C3dAttr", name, "truncated version");
        return false;
    }
    if (major != 1 || minor > 2) {
        // The map still loads, with an empty grid; its queries then answer
        // "outside" without a box each (see GetCellType).
        tal::ErrorMsg("C3dAttr::Unsupported Version", 0);
        return true;
    }
    const int32_t w = r.I32(), h = r.I32();
    if (!r.Ok()) {
        tal::ReportBrokenFile("C3dAttr", name, "truncated size");
        return false;
    }
    // The cells must all lie in the file: a damaged size neither reads nor
    // allocates beyond it.
    if (w < 0 || h < 0 || (w != 0 && static_cast<uint64_t>(h) > r.Remaining() / kCellBytes / static_cast<uint64_t>(w))) {
        tal::ReportBrokenFile("C3dAttr", name, "size beyond the file");
        return false;
    }
    SetSize(w, h);
    for (AttrCell& cell : cells) {
        for (float& v : cell.h) v = r.F32();
        cell.type = r.I32();
    }
    majorVersion = major;
    minorVersion = minor;
    file.Close();
    return true;
}

float C3dAttr::GetHeight(float x, float z) const {
    const float s = static_cast<float>(cellSize);
    int c = 0, r = 0;
    float fx = 0, fz = 0;
    if (!CellAt(x, z, width, height, s, c, r, fx, fz)) return 0.0f;
    const AttrCell& cell = *GetCell(c, r);
    const float tz = fz - static_cast<float>(r) * s, tx = fx - static_cast<float>(c) * s;
    const float left = cell.h[0] + (cell.h[2] - cell.h[0]) * tz / s;
    const float right = cell.h[1] + (cell.h[3] - cell.h[1]) * tz / s;
    return left + (right - left) * tx / s;
}

int C3dAttr::GetCellType(float x, float z) {
    int c = 0, r = 0;
    float fx = 0, fz = 0;
    if (CellAt(x, z, width, height, static_cast<float>(cellSize), c, r, fx, fz)) return GetCell(c, r)->type;
    // Callers ask every frame: two modal boxes per call would never end, so
    // the position is shown once per grid.
    if (!outsideReported_) {
        outsideReported_ = true;
        char text[32];
        std::snprintf(text, sizeof text, "%d\n", WholePart(x));
        tal::ErrorMsg(text, 0);
        std::snprintf(text, sizeof text, "%d\n", WholePart(z));
        tal::ErrorMsg(text, 0);
    }
    return 1;
}

bool C3dAttr::IsPassable(int column, int row) const {
    const AttrCell* cell = GetCell(column, row);
    return cell && cell->type != 1 && cell->type != 5;
}

void C3dAttr::GetHeightRange(const AttrRect& rect, float& low, float& high) const {
    low = 999999.0f;
    high = -999999.0f;
    // Clamped to the grid, so a huge rectangle costs no more than the grid.
    const int left = std::max(rect.left, 0), right = std::min(rect.right, width - 1);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height - 1);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            for (float v : GetCell(column, row)->h) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
}

void C3dAttr::CellToWorld(int column, int row, float out[2]) const {
    out[0] = static_cast<float>((static_cast<int64_t>(column) - width / 2) * cellSize);
    out[1] = static_cast<float>((static_cast<int64_t>(row) - height / 2) * cellSize);
}

float C3dAttr::IntersectCell(const TriangleTest& test, int column, int row) const {
    const AttrCell* cell = GetCell(column, row);
    if (!cell) return 0.0f;
    float origin[2];
    CellToWorld(column, row, origin);
    const float s = static_cast<float>(cellSize);
    const float p[4][3] = {{origin[0], cell->h[0], origin[1]},
                           {origin[0] + s, cell->h[1], origin[1]},
                           {origin[0], cell->h[2], origin[1] + s},
                           {origin[0] + s, cell->h[3], origin[1] + s}};
    float best = kNoHit, t = 0.0f;
    if (test && test(p[0], p[1], p[2], t)) best = std::min(best, t);
    if (test && test(p[1], p[3], p[2], t)) best = std::min(best, t);
    return best;
}
