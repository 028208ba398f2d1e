/*
 * Checks the count of each ground table against the bytes left in the file, then keeps pointers
 * into the open file image; only the texture names are copied. The getters decode one record at a
 * time from those pointers, so they give nothing until Load has succeeded. Lightmaps are stored
 * whole or as numbered 5-bit blocks, and GetLightmap turns both into the same 256 bytes.
 */
#include "resource/CGndRes.h"

#include "foundation/ByteReader.h"
#include "resource/BrokenFileReport.h"

#include <cstring>

CRes* CGndRes::Clone() { return new CGndRes; }

void CGndRes::Reset() {
    textureNames.clear();
    lightmaps = nullptr;
    lightmapIndex = nullptr;
    lightmapBlocks = nullptr;
    surfaces = nullptr;
    cells = nullptr;
    width = height = 0;
    textureCount = surfaceCount = lightmapCount = blockCount = 0;
}

bool CGndRes::Load(const char* path) {
    const std::string name = path ? path : "";
    Reset();
    if (!path || !file.Open(path, 0, true, false)) return false;
    tal::ByteReader r(file.Data(), file.Size());
    const uint8_t* magic = r.Take(4);
    if (!magic || std::memcmp(magic, "VTGN", 4) != 0) return false;
    hasSignature = 1;
    const uint8_t major = r.U8(), minor = r.U8();
    if (!r.Ok() || major != 1 || minor < 7) return false;

    // Every table is checked against the image before its pointer is kept,
    // so that no count reads beyond the file; a refused file leaves nothing.
    auto refuse = [&](const char* what) {
        tal::ReportBrokenFile("CGndRes", name, what);
        Reset();
        return false;
    };
    const int32_t w = r.I32(), h = r.I32();
    const float size = r.F32();
    const int32_t textures = r.I32(), nameLength = r.I32();
    if (!r.Ok()) return refuse("truncated header");
    // Names of length zero are refused when there are textures, because no bytes in the file would
    // then bound the count given to reserve.
    if (textures < 0 || nameLength < 0 || (textures > 0 && nameLength == 0) ||
        (nameLength > 0 && !r.Fits(textures, static_cast<size_t>(nameLength))))
        return refuse("texture names beyond the file");
    textureNames.reserve(static_cast<size_t>(textures));
    for (int32_t i = 0; i < textures; ++i) textureNames.push_back(r.FixedString(static_cast<size_t>(nameLength)));

    const int32_t lights = r.I32();
    r.Skip(12);
    if (!r.Ok()) return refuse("truncated lightmap header");
    const uint8_t* rawLightmaps = nullptr;
    const uint8_t* index = nullptr;
    const uint8_t* blocks = nullptr;
    int32_t blocksIn = 0;
    // Version 1.7 stores whole lightmaps, later ones 16 bytes per lightmap: four 32-bit block
    // numbers, one per channel. The pointers of the form not read stay null, and GetLightmap
    // chooses by that.
    if (minor == 7) {
        if (!r.Fits(lights, kLightmapBytes)) return refuse("lightmap count beyond the file");
        rawLightmaps = r.Take(static_cast<size_t>(lights) * kLightmapBytes);
    } else {
        if (!r.Fits(lights, 16)) return refuse("lightmap count beyond the file");
        index = r.Take(static_cast<size_t>(lights) * 16);
        blocksIn = r.I32();
        if (!r.Fits(blocksIn, kBlockBytes)) return refuse("block count beyond the file");
        blocks = r.Take(static_cast<size_t>(blocksIn) * kBlockBytes);
    }

    const int32_t surfacesIn = r.I32();
    if (!r.Fits(surfacesIn, kSurfaceBytes)) return refuse("surface count beyond the file");
    // A surface may name a texture or lightmap outside the tables: the ground
    // builder takes it as missing, and the rest of the map stays.
    const uint8_t* surfaceTable = r.Take(static_cast<size_t>(surfacesIn) * kSurfaceBytes);

    // Dividing the bytes left avoids an overflow in w * h, and w != 0 guards the division. With
    // 2800 bytes left and w = 20, 2800 / 28 / 20 allows at most 5 rows.
    if (w < 0 || h < 0 || (w != 0 && static_cast<uint64_t>(h) > r.Remaining() / kCellBytes / static_cast<uint64_t>(w)))
        return refuse("cells beyond the file");
    const uint8_t* cellTable = r.Take(static_cast<size_t>(w) * static_cast<size_t>(h) * kCellBytes);
    if (!r.Ok()) return refuse("truncated");

    // The table pointers and counts are set only once the last table has passed, so a refusal
    // never leaves them half filled.
    majorVersion = major;
    minorVersion = minor;
    width = w;
    height = h;
    cellSize = size;
    textureCount = textures;
    lightmapCount = lights;
    lightmaps = rawLightmaps;
    lightmapIndex = index;
    lightmapBlocks = blocks;
    blockCount = blocksIn;
    surfaceCount = surfacesIn;
    surfaces = surfaceTable;
    cells = cellTable;
    return true;
}

void CGndRes::UnpackBlock(const uint8_t* block, uint8_t out[64]) {
    for (int i = 0; i < 64; ++i) {
        unsigned v = 0;
        for (int b = 0; b < 5; ++b) {
            const int bit = i * 5 + b;
            // Values are packed high bit first without gaps, 64 * 5 bits filling the 40 bytes.
            // Value 1 takes bits 5 to 9: the low three bits of byte 0, then the top two of byte 1.
            v = (v << 1) | ((block[bit / 8] >> (7 - bit % 8)) & 1u);
        }
        out[i] = static_cast<uint8_t>(v << 3);
    }
}

bool CGndRes::GetLightmap(int index, uint8_t dst[256]) const {
    if (index < 0 || index >= lightmapCount) return false;
    const size_t at = static_cast<size_t>(index);
    if (lightmaps) {
        std::memcpy(dst, lightmaps + at * kLightmapBytes, kLightmapBytes);
        return true;
    }
    if (!lightmapIndex || !lightmapBlocks) return false;
    // A block number outside the table makes this one lightmap unreadable.
    tal::ByteReader check(lightmapIndex + at * 16, 16);
    // All four numbers are checked before the first write, which keeps dst untouched on failure.
    for (int channel = 0; channel < 4; ++channel)
        if (check.U32() >= static_cast<uint32_t>(blockCount)) return false;
    tal::ByteReader entry(lightmapIndex + at * 16, 16);
    for (int channel = 0; channel < 4; ++channel) {
        const uint32_t block = entry.U32();
        uint8_t values[64];
        UnpackBlock(lightmapBlocks + static_cast<size_t>(block) * kBlockBytes, values);
        for (int i = 0; i < 64; ++i) {
            // The block is transposed on the way: i = 10 goes to p = 1 + 2 * 8 = 17. Channel 0
            // fills the first 64 bytes and the other three interleave after them, so channel 2 of
            // that value lands at 64 + 51 + 1 = 116.
            const int p = i / 8 + (i % 8) * 8;
            if (channel == 0)
                dst[p] = values[i];
            else
                dst[64 + 3 * p + channel - 1] = values[i];
        }
    }
    return true;
}

bool CGndRes::GetSurface(int index, GndSurface& out) const {
    if (!surfaces || index < 0 || index >= surfaceCount) return false;
    tal::ByteReader r(surfaces + static_cast<size_t>(index) * kSurfaceBytes, kSurfaceBytes);
    for (float& u : out.u) u = r.F32();
    for (float& v : out.v) v = r.F32();
    out.texture = r.I16();
    out.lightmap = r.U16();
    out.colour = r.U32();
    return r.Ok();
}

bool CGndRes::GetCell(int column, int row, GndCell& out) const {
    if (!cells || column < 0 || row < 0 || column >= width || row >= height) return false;
    // Cells lie row by row: column 3 of row 2 in a grid 10 wide is cell 23, at byte 644.
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    tal::ByteReader r(cells + at * kCellBytes, kCellBytes);
    for (float& h : out.h) h = r.F32();
    out.top = r.I32();
    out.front = r.I32();
    out.right = r.I32();
    return r.Ok();
}
