#pragma once
// A small sample map made entirely by our writers: a world description that
// names its ground and cell attributes, static models (versions 1 and 2) near
// the middle and far out in two corners, effects placed by the start, the
// models' textures, a pond with its water textures, the cell grid texture and
// one skinned model. Tests load it, and ./run.sh packs it as the sample data
// the client opens.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Ground cells per side; the attribute grid has twice as many.
constexpr int kSampleGroundCells = 40;
constexpr float kSampleCellSize = 10.0f;
// The attribute column of the blocked wall west of the hill, and its gap row.
constexpr int kSampleWallColumn = 32;
constexpr int kSampleWallGapRow = 40;
// The water: its level and its type (the "water<type><frame>.jpg" textures).
constexpr float kSampleWaterLevel = 3.0f;
constexpr int kSampleWaterType = 2;
// Models in the world description; the last two lie more than 200 units
// from the middle of the map.
constexpr int kSampleModelCount = 5;
constexpr int kSampleFarModelCount = 2;

// The practice server's start cell, in the attribute grid.
constexpr int kSampleStartCellX = 40;
constexpr int kSampleStartCellY = 44;
// The second practice map, a copy of the first under this name.
constexpr const char* kSampleSecondMap = "sample_vale";

// The effects placed around the start, by world x and z (on the ground).
// Ids the effect manager does not claim are launched again every emitSpeed
// ticks while the player is near.
struct SampleEffectSource {
    const char* name;
    int32_t effectId;
    float x, z;
    float emitSpeed = 0.0f;
};
inline constexpr SampleEffectSource kSampleEffectSources[] = {
    {"fountain01", 974, -25.0f, 30.0f}, {"sparks01", 1073, 25.0f, 40.0f},  {"runes01", 1025, 5.0f, 72.0f},
    {"beacon01", 1039, -20.0f, 8.0f},   {"bloom01", 998, -12.0f, 45.0f},   {"stormlet01", 1611, -2.0f, 2.0f},
    // Along the path north of the start: a light sphere and a heal column
    // play once as the map is entered; petals, a cloud and a poison cloud stay.
    {"petals01", 1013, -6.0f, 20.0f},   {"cloud01", 1146, 14.0f, 24.0f},   {"sphere01", 1197, 18.0f, 58.0f},
    {"heal01", 253, -18.0f, 62.0f},     {"poison01", 1196, 26.0f, 66.0f},
    // Skill effects: a frost burst looping on its keyframes (launched once),
    // a pond of water panels relaunched before it ends, and drifting sparks.
    {"frost01", 1055, 10.0f, 12.0f, 100000.0f}, {"pond01", 48, -30.0f, 50.0f, 120.0f},
    {"fireflies01", 45, 4.0f, 36.0f, 12.0f},
    // Two red torch flames east of the start and a waterfall curtain along
    // the blocked wall to the west; all burn and fall for ever once lit.
    {"torch01", 690, 26.0f, 6.0f, 100000.0f}, {"torch02", 690, 26.0f, 18.0f, 100000.0f},
    {"waterfall01", 558, -31.0f, 18.0f, 100000.0f},
};
// The sources that are skill effects (the effect manager claims the others).
inline constexpr int32_t kSampleSkillEffectIds[] = {1055, 48, 45, 690, 558};
// The placed effects that end by their own life.
inline constexpr int32_t kSampleShortEffectIds[] = {253};

// Height of the ground corner (column, row) of the sample ground, and the
// attribute type of cell (column, row) of its attribute grid.
float SampleGroundHeight(int column, int row);
int32_t SampleCellType(int column, int row);

// The header of a 32-bit TGA file or of a 24-bit bitmap file, sized with
// its pixels (zero) after it, and where the pixels begin.
std::vector<uint8_t> Tga32Frame(int width, int height);
std::vector<uint8_t> Bmp24Frame(int width, int height);
inline constexpr size_t kTga32PixelsAt = 18;
inline constexpr size_t kBmp24PixelsAt = 54;
// A bitmap row's bytes, padded to a multiple of four.
inline constexpr size_t Bmp24RowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) / 4 * 4; }

// A 32-bit TGA file with 8 alpha bits, top row first in argb(x, y)
// (0xAARRGGBB). The painter is a template argument so that it is called
// directly for each pixel: the tests paint every sample picture in their
// set-up, under the sanitizers.
template <class Paint>
std::vector<uint8_t> EncodeTga32(int width, int height, Paint&& argb) {
    std::vector<uint8_t> out = Tga32Frame(width, height);
    uint8_t* at = out.data() + kTga32PixelsAt;
    for (int y = height - 1; y >= 0; --y)  // bottom row first
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb(x, y);
            for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(c >> (8 * i));
        }
    return out;
}

// An 0xRRGGBB colour with each channel moved by step (below 0: darker) and
// held in 0..255; a plain sum would carry a light channel into the next.
constexpr uint32_t ShiftRgb(uint32_t rgb, int step) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = static_cast<int>(rgb >> shift & 0xFF) + step;
        out |= static_cast<uint32_t>(channel < 0 ? 0 : channel > 0xFF ? 0xFF : channel) << shift;
    }
    return out;
}

// A 24-bit bitmap file, top row first in rgb(x, y) (0xRRGGBB).
template <class Paint>
std::vector<uint8_t> EncodeBmp24(int width, int height, Paint&& rgb) {
    std::vector<uint8_t> out = Bmp24Frame(width, height);
    const size_t rowBytes = Bmp24RowBytes(width);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first; the row's padding stays 0
        uint8_t* at = out.data() + kBmp24PixelsAt + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            for (int i = 0; i < 3; ++i) *at++ = static_cast<uint8_t>(c >> (8 * i));
        }
    }
    return out;
}

// File names (forward slashes, below the data folder) -> contents.
std::map<std::string, std::vector<uint8_t>> BuildSampleMap();

// Writes every file below folder/data/; false with a message on failure.
bool WriteSampleMap(const std::string& folder, std::string& error);

// Writes each file (UTF-8 name with forward slashes) below folder, making the
// folders; false with a message on the first failure.
bool WriteFileTree(const std::string& folder, const std::map<std::string, std::vector<uint8_t>>& files,
                   std::string& error);

}  // namespace tal::tools
