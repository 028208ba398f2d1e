#pragma once
// Cell attributes (".gat"): the walkable grid of a map, four corner heights
// and a type per cell, answering height and passability queries in world
// coordinates. The grid is centred on the world origin.
#include "resource/CRes.h"

#include <cstdint>
#include <functional>
#include <vector>

struct AttrCell {
    // Corners (column, row), (column + 1, row), (column, row + 1), (column + 1, row + 1).
    float h[4] = {};
    int32_t type = 0;
};

struct AttrRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class C3dAttr : public CRes {
public:
    static constexpr int32_t kDefaultCellSize = 5;
    static constexpr float kNoHit = 999999.0f;

    // The picking ray's triangle test, supplied by the 3D layer above this one
    // (its ray/triangle test): true on a hit, with the distance in t.
    using TriangleTest = std::function<bool(const float a[3], const float b[3], const float c[3], float& t)>;

    C3dAttr() = default;
    ~C3dAttr() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Width and height 0; the list keeps its storage.
    void Reset() override;

    void SetSize(int32_t w, int32_t h);
    // Null outside the grid. Inline: the path finder asks for every neighbour.
    AttrCell* GetCell(int column, int row) {
        if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
        return &cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
    }
    const AttrCell* GetCell(int column, int row) const { return const_cast<C3dAttr*>(this)->GetCell(column, row); }
    float GetHeight(float x, float z) const;
    // 1 outside the grid; the first such query of this grid tells the user,
    // later ones only answer.
    int GetCellType(float x, float z);
    bool IsPassable(int column, int row) const;
    void GetHeightRange(const AttrRect& rect, float& low, float& high) const;
    void CellToWorld(int column, int row, float out[2]) const;
    // Smaller hit distance over the cell's two triangles, kNoHit when neither
    // is hit, 0 outside the grid.
    float IntersectCell(const TriangleTest& test, int column, int row) const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t cellSize = kDefaultCellSize;
    std::vector<AttrCell> cells;
    // The file's version bytes (ours: for inspection tools).
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;

private:
    bool outsideReported_ = false;
};
