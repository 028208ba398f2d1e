#pragma once
// Ground mesh (".gnd"): a grid of cells with four corner heights and up to
// three textured surfaces each, the texture names and small lightmaps. The
// tables stay where they lie in the file image, which the resource keeps open.
#include "resource/CFile.h"
#include "resource/CRes.h"

#include <cstdint>
#include <string>
#include <vector>

struct GndSurface {
    float u[4] = {};
    float v[4] = {};
    int16_t texture = 0;
    uint16_t lightmap = 0;
    uint32_t colour = 0;
};

struct GndCell {
    // Corners (column, row), (column + 1, row), (column, row + 1), (column + 1, row + 1).
    float h[4] = {};
    // Surface numbers, -1 for none.
    int32_t top = -1;
    int32_t front = -1;  // wall toward the next row
    int32_t right = -1;  // wall toward the next column
};

class CGndRes : public CRes {
public:
    static constexpr size_t kLightmapBytes = 256;
    static constexpr size_t kBlockBytes = 40;
    static constexpr size_t kSurfaceBytes = 40;
    static constexpr size_t kCellBytes = 28;

    CGndRes() = default;
    ~CGndRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Empties textureNames and clears the table pointers; the file stays open
    // until the resource is deleted.
    void Reset() override;

    // Writes the 256-byte form of a lightmap; false (dst untouched) for an
    // index outside the table.
    bool GetLightmap(int index, uint8_t dst[256]) const;
    // Unpacks a 40-byte block into 64 values of 5 significant bits.
    static void UnpackBlock(const uint8_t* block, uint8_t out[64]);
    // False for a number outside 0 to surfaceCount - 1 (the builder's "none").
    bool GetSurface(int index, GndSurface& out) const;
    // False outside the grid.
    bool GetCell(int column, int row, GndCell& out) const;

    int32_t hasSignature = 0;
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    int32_t width = 0;
    int32_t height = 0;
    float cellSize = 10.0f;
    int32_t textureCount = 0;
    int32_t surfaceCount = 0;
    int32_t lightmapCount = 0;
    // Copied out of their fixed fields, which need not hold a terminator.
    std::vector<std::string> textureNames;
    const uint8_t* lightmaps = nullptr;
    const uint8_t* lightmapIndex = nullptr;
    const uint8_t* lightmapBlocks = nullptr;
    int32_t blockCount = 0;
    const uint8_t* surfaces = nullptr;
    const uint8_t* cells = nullptr;
    CFile file;
};
