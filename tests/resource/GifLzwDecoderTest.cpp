#include "resource/GifLzwDecoder.h"

#include "GifWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
    tal::GifLzwResult result;
    Bytes out;
};

Decoded Decode(int minCodeSize, const Bytes& data, uint32_t w, uint32_t h, uint32_t vw, uint32_t vh) {
    Decoded d;
    d.out.assign(size_t{vw} * vh, 0xEE);
    d.result = tal::DecodeGifLzw(minCodeSize, data.data(), data.size(), w, h, vw, vh, d.out.data());
    return d;
}

Bytes RandomIndices(size_t n, int bits, unsigned seed, int runLength) {
    std::mt19937 rng(seed);
    Bytes v;
    while (v.size() < n) {
        const auto index = static_cast<uint8_t>(rng() & ((1u << bits) - 1));
        for (int i = 0; i < runLength && v.size() < n; ++i) v.push_back(index);
    }
    return v;
}

// The 3 x 5 two-colour example image of the GIF literature, coded with a
// minimum code size of 8: it repeats strings (code == next free code) twice.
TEST(GifLzwDecoder, DecodesTheReferenceStream) {
    const Bytes data = {0x00, 0x51, 0xFC, 0x1B, 0x28, 0x70, 0xA0, 0xC1, 0x83, 0x01, 0x01};
    const Decoded d = Decode(8, data, 3, 5, 3, 5);
    EXPECT_TRUE(d.result.ok);
    EXPECT_EQ(d.result.produced, 15u);
    const Bytes expected = {0x28, 0xFF, 0xFF, 0xFF, 0x28, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(d.out, expected);
}

// Our encoder's streams come back whole: every code size, code widths up to
// 12 bits, and tables that fill and are cleared.
TEST(GifLzwDecoder, RoundTripsTheWritersStreams) {
    struct Case {
        int minCodeSize;
        int indexBits;
        size_t count;
        int runLength;
    };
    const Case cases[] = {
        {1, 1, 500, 1},   {2, 2, 1, 1},     {2, 1, 3000, 3},  {3, 3, 777, 2},
        {4, 4, 4096, 1},  {8, 8, 20000, 1}, {8, 8, 20000, 5}, {8, 2, 60000, 40},
    };
    for (const Case& c : cases) {
        const std::string name = "min " + std::to_string(c.minCodeSize) + " count " + std::to_string(c.count) +
                                 " run " + std::to_string(c.runLength);
        const Bytes indices = RandomIndices(c.count, c.indexBits, static_cast<unsigned>(c.count), c.runLength);
        const Bytes codes = tal::tools::EncodeGifLzw(indices, c.minCodeSize);
        const auto w = static_cast<uint32_t>(c.count);
        const Decoded d = Decode(c.minCodeSize, codes, w, 1, w, 1);
        EXPECT_TRUE(d.result.ok) << name;
        EXPECT_EQ(d.result.produced, c.count) << name;
        EXPECT_EQ(d.out, indices) << name;
    }
}

TEST(GifLzwDecoder, KeepsOnlyTheVisibleCorner) {
    const Bytes indices = RandomIndices(7 * 5, 8, 1, 1);
    const Decoded d = Decode(8, tal::tools::EncodeGifLzw(indices, 8), 7, 5, 3, 2);
    ASSERT_TRUE(d.result.ok);
    EXPECT_EQ(d.result.produced, 35u);
    EXPECT_EQ(d.out, (Bytes{indices[0], indices[1], indices[2], indices[7], indices[8], indices[9]}));
}

TEST(GifLzwDecoder, DamagedStreams) {
    // Minimum code size 3: clear 8, end 9, first free code 10; the codes
    // below stay 4 bits wide, two to a byte.
    auto codes = [](std::initializer_list<uint32_t> list, size_t extra = 0) {
        Bytes out;
        bool high = false;
        for (uint32_t c : list) {
            if (high) out.back() = static_cast<uint8_t>(out.back() | c << 4);
            else out.push_back(static_cast<uint8_t>(c));
            high = !high;
        }
        out.insert(out.end(), extra, 0);
        return out;
    };
    struct Case {
        const char* name;
        int minCodeSize;
        Bytes data;
        uint32_t w;
        bool ok;
        uint64_t produced;
    };
    const Case cases[] = {
        {"empty data", 3, {}, 4, true, 0},
        {"clear, end", 3, codes({8, 9}), 4, true, 0},
        {"no clear first", 3, codes({1, 2, 9}), 4, true, 2},
        {"first code is a new code", 3, codes({8, 10, 9}), 4, false, 0},
        {"code above the next free", 3, codes({8, 1, 11, 9}), 4, false, 0},
        {"repeat of the next free", 3, codes({8, 1, 10, 9}), 4, true, 3},
        {"no end code keeps output", 3, codes({8, 1, 2, 3}), 4, true, 3},
        {"end, one byte more", 3, codes({8, 1, 9}, 1), 4, true, 1},
        {"end, two bytes more", 3, codes({8, 1, 9}, 2), 4, false, 0},
        {"output beyond the image", 3, codes({8, 1, 2, 3, 1, 9}), 2, true, 2},
        {"empty image", 3, codes({8, 1, 2, 9}), 0, true, 0},
        {"min code size 0", 0, codes({8, 1, 9}), 4, false, 0},
        {"min code size 9", 9, Bytes(8, 0), 4, false, 0},
    };
    for (const Case& c : cases) {
        const uint32_t h = c.w ? 1 : 0;
        const Decoded d = Decode(c.minCodeSize, c.data, c.w, h, std::min<uint32_t>(c.w, 2), h);
        EXPECT_EQ(d.result.ok, c.ok) << c.name;
        if (c.ok) { EXPECT_EQ(d.result.produced, c.produced) << c.name; }
    }
}

// Garbage streams write only the visible corner, and the corner holds what
// a decode of the whole image holds there: guard bytes after the corner stay
// untouched (in any build; the sanitizers also watch the exact-size buffer of
// Decode), the result does not depend on how much is visible, and no more is
// reported than the image holds.
TEST(GifLzwDecoder, GarbageStaysInBounds) {
    std::mt19937 rng(7);
    constexpr size_t kGuard = 64;
    int refused = 0, kept = 0;
    for (int i = 0; i < 400; ++i) {
        Bytes data(rng() % 300);
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
        const uint32_t w = rng() % 40, h = rng() % 40;
        const uint32_t vw = w ? rng() % (w + 1) : 0, vh = h ? rng() % (h + 1) : 0;
        const int minCodeSize = 1 + static_cast<int>(rng() % 8);

        Bytes corner(size_t{vw} * vh + kGuard, 0xEE);
        const tal::GifLzwResult part =
            tal::DecodeGifLzw(minCodeSize, data.data(), data.size(), w, h, vw, vh, corner.data());
        const Decoded whole = Decode(minCodeSize, data, w, h, w, h);
        EXPECT_TRUE(std::all_of(corner.end() - kGuard, corner.end(), [](uint8_t b) { return b == 0xEE; })) << i;
        EXPECT_EQ(part.ok, whole.result.ok) << i;
        EXPECT_EQ(part.produced, whole.result.produced) << i;
        EXPECT_LE(part.produced, uint64_t{w} * h) << i;
        for (uint32_t y = 0; y < vh; ++y)
            for (uint32_t x = 0; x < vw; ++x)
                ASSERT_EQ(corner[size_t{y} * vw + x], whole.out[size_t{y} * w + x]) << i << " at " << x << "," << y;
        (part.ok ? kept : refused) += 1;
    }
    // Both outcomes were met, so both paths were checked.
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
