/*
 * Turns images and palettes held in memory into the bytes of sprite and palette files. BuildSpr
 * lays out a header, the indexed images, the true-colour images and the palette in that order, and
 * the version decides which of these are present and whether indexed pixels go out raw or through
 * EncodeSprRle. Callers must supply pixel vectors that match each image's width and height,
 * because the dimensions are written as given.
 */
#include "SprWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

// Non-zero indices are copied as they are, so 5 0 0 0 7 becomes 5 0 3 7. A lone zero still takes
// two bytes, and an empty input gives an empty stream.
std::vector<uint8_t> EncodeSprRle(const uint8_t* indices, size_t count) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < count) {
        if (indices[i] != 0) {
            out.push_back(indices[i++]);
            continue;
        }
        size_t run = 0;
        // The run length has to fit one byte, so 300 zeros come out as 0 255 0 45.
        while (i < count && indices[i] == 0 && run < 255) {
            ++run;
            ++i;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
    }
    return out;
}

Palette SamplePalette(uint8_t seed) {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        // The casts wrap modulo 256: with seed 40, entry 1 gets red 47, green 254 and blue 203.
        // Green differs in every entry whatever the seed.
        p[i * 4] = static_cast<uint8_t>(i * 7 + seed);
        p[i * 4 + 1] = static_cast<uint8_t>(255 - i);
        p[i * 4 + 2] = static_cast<uint8_t>(i * 3 + seed * 5);
        p[i * 4 + 3] = 0;
    }
    p[0] = 255, p[1] = 0, p[2] = 255;
    return p;
}

std::vector<uint8_t> BuildSpr(const SprFile& s) {
    ByteWriter w;
    w.U16(0x5053);
    w.U16(s.version);
    w.U16(static_cast<uint16_t>(s.indexed.size()));
    if (s.version >= 0x200) w.U16(static_cast<uint16_t>(s.trueColour.size()));
    for (const SprIndexedImage& image : s.indexed) {
        w.U16(image.width);
        w.U16(image.height);
        if (s.version < 0x201) {
            w.Raw(image.indices.data(), image.indices.size());
        } else {
            std::vector<uint8_t> stream =
                image.rawStream ? image.stream : EncodeSprRle(image.indices.data(), image.indices.size());
            // The length field has 16 bits, so a stream must stay within 65535 bytes.
            w.U16(static_cast<uint16_t>(stream.size()));
            w.Raw(stream.data(), stream.size());
        }
    }
    if (s.version >= 0x200) {
        for (const SprTrueColourImage& image : s.trueColour) {
            w.U16(image.width);
            w.U16(image.height);
            // Bottom row first; bytes alpha, blue, green, red.
            for (size_t row = image.height; row-- > 0;) {
                for (size_t x = 0; x < image.width; ++x) {
                    // For example, 0x80112233 is written as 80 33 22 11.
                    const uint32_t p = image.argb[row * image.width + x];
                    w.U8(static_cast<uint8_t>(p >> 24));
                    w.U8(static_cast<uint8_t>(p));
                    w.U8(static_cast<uint8_t>(p >> 8));
                    w.U8(static_cast<uint8_t>(p >> 16));
                }
            }
        }
    }
    if (s.version >= 0x101) w.Raw(s.palette.data(), s.palette.size());
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildPal(const Palette& palette) { return {palette.begin(), palette.end()}; }

}  // namespace tal::tools
