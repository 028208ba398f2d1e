/*
 * Tests the JPEG encoder and decoder from three sides: encoding pixels and decoding them again,
 * decoding small flat-block images built by the test writers, and handing both functions input
 * they must refuse. Pixels go in and come out as blue, green, red, top row first, and decoded rows
 * carry no padding. The refusal tests also pin down what is left in the outputs after a failure.
 */
#include "platform/Jpeg.h"

#include "support/ImageWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using tal::platform::DecodeJpeg;
using tal::platform::EncodeJpeg;

// Returns the index of the 0xFF byte, so callers add header offsets from there. It scans raw bytes
// for the first match and does not step from segment to segment. A miss fails the test but still
// returns 0, and the caller runs on.
size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
    ADD_FAILURE() << "marker not found";
    return 0;
}

TEST(Jpeg, EncodedRowsWithPaddingDecodeToTheSameColours) {
    // Width 5 with rows padded to 16 bytes, as screenshots hand them over.
    const int width = 5, height = 3, stride = 16;
    // Each row has 5 * 3 = 15 pixel bytes and one pad byte. The 0xEE filler differs from all three
    // channels, so reading padding as pixels would shift the colours.
    std::vector<uint8_t> rows(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rows[y * stride + x * 3 + 0] = 200;  // blue
            rows[y * stride + x * 3 + 1] = 40;   // green
            rows[y * stride + x * 3 + 2] = 10;   // red
        }
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(rows.data(), width, height, stride, 95, jpeg));
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // The index is not needed; a missing marker fails the test inside the call.
    FindMarker(jpeg, 0xC0);  // baseline frame

    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), w, h, bgr));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    ASSERT_EQ(bgr.size(), size_t(width * height * 3));
    for (size_t i = 0; i < bgr.size(); i += 3) {
        EXPECT_NEAR(bgr[i], 200, 6);
        EXPECT_NEAR(bgr[i + 1], 40, 6);
        EXPECT_NEAR(bgr[i + 2], 10, 6);
    }
}

TEST(Jpeg, LargerImageKeepsRowOrder) {
    // Top half dark, bottom half light: a flipped decode would show at once.
    const int width = 32, height = 32;
    std::vector<uint8_t> rows(width * height * 3);
    for (int y = 0; y < height; ++y) std::fill_n(rows.begin() + y * width * 3, width * 3, y < 16 ? 20 : 230);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(rows.data(), width, height, width * 3, 90, jpeg));
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), w, h, bgr));
    // Rows 2 and 29 lie well away from the edge at row 16, so compression blur there cannot
    // disturb the samples.
    EXPECT_NEAR(bgr[(2 * width + 3) * 3], 20, 8);
    EXPECT_NEAR(bgr[(29 * width + 3) * 3], 230, 8);
}

TEST(Jpeg, GreyImagesComeOutWithEqualChannels) {
    const std::vector<uint32_t> greys = {0x000000, 0x7F7F7F, 0xC8C8C8, 0xFFFFFF};
    std::vector<uint8_t> jpeg = tal::test::WriteFlatJpeg(2, 2, 1, greys);
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), w, h, bgr));
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx) {
            const uint8_t grey = static_cast<uint8_t>(greys[by * 2 + bx]);
            // Samples near the middle of each 8x8 block: by = 1, bx = 0 gives row 12, column 4, so
            // (12 * 16 + 4) * 3 = 588.
            const size_t at = ((by * 8 + 4) * 16 + bx * 8 + 4) * 3;
            EXPECT_EQ(bgr[at], grey);
            EXPECT_EQ(bgr[at + 1], grey);
            EXPECT_EQ(bgr[at + 2], grey);
        }
}

TEST(Jpeg, ColourChannelsComeOutBlueGreenRed) {
    // Three different channel values, so any swap of channels shows.
    std::vector<uint8_t> jpeg = tal::test::WriteFlatJpeg(1, 1, 3, {0xFF0102});
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), w, h, bgr));
    ASSERT_EQ(bgr.size(), 8u * 8u * 3u);
    EXPECT_EQ(bgr[0], 0x02);
    EXPECT_EQ(bgr[1], 0x01);
    EXPECT_EQ(bgr[2], 0xFF);
}

TEST(Jpeg, DamagedInputIsRefused) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < 64; ++i) colours.push_back(static_cast<uint32_t>(i * 0x030507));
    const std::vector<uint8_t> good = tal::test::WriteFlatJpeg(8, 8, 3, colours);
    const size_t sof = FindMarker(good, 0xC0);
    const size_t sos = FindMarker(good, 0xDA);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    auto sized = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = good;
        // After the marker come two length bytes and one precision byte, so height sits at +5 and
        // width at +7, both big-endian.
        tal::test::PutBE16(b, sof + 5, h);
        tal::test::PutBE16(b, sof + 7, w);
        return b;
    };
    std::vector<uint8_t> wrongMagic = good;
    // 0xFF 0xD9 is the end marker, so only the second byte of the start is wrong.
    wrongMagic[1] = 0xD9;

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"start marker only", cut(2)},
        {"cut in the tables", cut(sof - 3)},
        {"cut in the frame header", cut(sof + 6)},
        {"cut before the scan", cut(sos)},
        {"cut in the scan data", cut(sos + 20 + (good.size() - sos) / 2)},
        {"end marker missing", cut(good.size() - 2)},
        {"wrong magic", wrongMagic},
        {"not a jpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"zero height", sized(64, 0)},
        {"zero width", sized(0, 64)},
        {"side over the limit", sized(20000, 8)},
        {"pixel count over the limit", sized(16384, 16384)},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        // The outputs start out filled, so the checks below prove that a refusal resets them.
        std::vector<uint8_t> bgr = {1, 2, 3};
        EXPECT_FALSE(DecodeJpeg(c.data.data(), c.data.size(), w, h, bgr)) << c.name;
        EXPECT_EQ(w, 0) << c.name;
        EXPECT_EQ(h, 0) << c.name;
        EXPECT_TRUE(bgr.empty()) << c.name;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    // The undamaged image must decode, which ties the refusals above to the damage done.
    EXPECT_TRUE(DecodeJpeg(good.data(), good.size(), w, h, bgr));
    EXPECT_FALSE(DecodeJpeg(nullptr, 10, w, h, bgr));
}

TEST(Jpeg, EncoderRefusesBadArguments) {
    const std::vector<uint8_t> rows(64 * 3, 0);
    std::vector<uint8_t> out = {9};
    EXPECT_FALSE(EncodeJpeg(nullptr, 8, 8, 24, 75, out));
    EXPECT_FALSE(EncodeJpeg(rows.data(), 0, 8, 24, 75, out));
    EXPECT_FALSE(EncodeJpeg(rows.data(), 8, -1, 24, 75, out));
    // Eight pixels need 24 bytes, so a stride of 23 is one short.
    EXPECT_FALSE(EncodeJpeg(rows.data(), 8, 8, 23, 75, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
