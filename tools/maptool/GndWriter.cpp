/*
 * Serialises a GndFile front to back, with the minor version choosing between raw lightmaps and
 * packed blocks. For blocks, GndChannel reorders one channel and PackGndBlock squeezes it. Cells
 * name surfaces by index, so the order of that vector matters.
 */
#include "GndWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::array<uint8_t, 40> PackGndBlock(const uint8_t values[64]) {
    std::array<uint8_t, 40> block{};
    for (int i = 0; i < 64; ++i) {
        // The shift drops the low three bits: 255 becomes 31, and anything below 8 becomes 0.
        const unsigned v = values[i] >> 3;
        for (int b = 0; b < 5; ++b) {
            if (!(v & (0x10u >> b))) continue;
            // A field may straddle two bytes: value 1 fills bits 5 to 9, so at b = 3 it reaches
            // bit 8, the top of byte 1.
            const int bit = i * 5 + b;
            block[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(0x80u >> (bit % 8));
        }
    }
    return block;
}

std::array<uint8_t, 64> GndChannel(const GndLightmap& lightmap, int channel) {
    std::array<uint8_t, 64> values{};
    for (int i = 0; i < 64; ++i) {
        // The reader writes value i to position (i / 8) + (i % 8) x 8.
        const int p = i / 8 + (i % 8) * 8;
        // The triples start at byte 64. For i = 1, p is 8, and channel 2 reads byte 64 + 24 + 1 =
        // 89.
        values[static_cast<size_t>(i)] = channel == 0 ? lightmap[static_cast<size_t>(p)]
                                                      : lightmap[static_cast<size_t>(64 + 3 * p + channel - 1)];
    }
    return values;
}

std::vector<uint8_t> BuildGnd(const GndFile& gnd) {
    ByteWriter w;
    w.Raw("VTGN", 4);
    w.U8(gnd.major);
    w.U8(gnd.minor);
    w.I32(gnd.width);
    w.I32(gnd.height);
    w.F32(gnd.cellSize);
    w.I32(static_cast<int32_t>(gnd.textures.size()));
    w.I32(gnd.nameLength);
    for (const std::string& name : gnd.textures) w.FixedString(name, static_cast<size_t>(gnd.nameLength));
    w.I32(static_cast<int32_t>(gnd.lightmaps.size()));
    w.I32(8);
    w.I32(8);
    w.I32(1);
    if (gnd.minor == 7) {
        for (const GndLightmap& lightmap : gnd.lightmaps) w.Raw(lightmap.data(), lightmap.size());
    } else {
        // One block per channel per lightmap, no sharing.
        std::vector<std::array<uint8_t, 40>> blocks;
        for (const GndLightmap& lightmap : gnd.lightmaps)
            for (int channel = 0; channel < 4; ++channel) {
                // The index is written before the push, so it names the block about to be added;
                // lightmap 1 gets 4 to 7.
                w.I32(static_cast<int32_t>(blocks.size()));
                blocks.push_back(PackGndBlock(GndChannel(lightmap, channel).data()));
            }
        w.I32(static_cast<int32_t>(blocks.size()));
        for (const auto& block : blocks) w.Raw(block.data(), block.size());
    }
    w.I32(static_cast<int32_t>(gnd.surfaces.size()));
    for (const GndSurface& s : gnd.surfaces) {
        for (float u : s.u) w.F32(u);
        for (float v : s.v) w.F32(v);
        w.I16(s.texture);
        w.U16(s.lightmap);
        w.U32(s.colour);
    }
    // Cells have no count in front of them, unlike surfaces, so there must be width x height of
    // them.
    for (const GndCell& c : gnd.cells) {
        for (float h : c.h) w.F32(h);
        w.I32(c.top);
        w.I32(c.front);
        w.I32(c.right);
    }
    return w.Bytes();
}

}  // namespace tal::tools
