#pragma once
// Records of the sprite-sheet cache: palette-indexed sprite images are packed
// into fixed-size cells of shared sheet textures, one list of sheets per
// size bucket (width class x 5 + height class).
#include <cstdint>
#include <vector>

class CTexture;
struct CSprImage;

struct SprCell {
    // The image last placed here and its palette; compared by address, not owned.
    const CSprImage* image = nullptr;
    const void* palette = nullptr;
    uint32_t lastUsed = 0;
    // Cell origin and the image's far corner in texture coordinates.
    float u0 = 0.0f, v0 = 0.0f;
    float u1 = 0.0f, v1 = 0.0f;
    // Cell origin in texels.
    int32_t x = 0, y = 0;
};

struct SprSheet {
    CTexture* texture = nullptr;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    // columns x rows, row by row.
    std::vector<SprCell> cells;
    // The latest use of any cell.
    uint32_t lastUsed = 0;
};

// Cell side of size classes 0..3 (32, 64, 128, 256); -1 for any other.
int SizeClassPixels(int cls);
