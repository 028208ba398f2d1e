/*
 * Checks how CBitmapRes turns BMP, TGA, JPEG and PNG data into 32-bit ARGB pixels, and how it
 * tints, masks, clones and resets them. Small image files are built in memory by writer helpers,
 * then loaded as they are or after bytes have been patched or cut off. Good data must give exact
 * pixels, listed top row first; refused data must return false and leave no trace of the image
 * held before. The fixture records message boxes and log lines, so the tests also pin down which
 * failures speak up and which stay silent. Its lists last for a whole test, so loops that compare
 * them per case clear them first.
 */
#include "resource/CBitmapRes.h"

#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tal::test::PutBE32;
using tal::test::PutLE16;
using tal::test::PutLE32;
using Bytes = std::vector<uint8_t>;

// Collects error boxes and log lines; every test starts with a loaded image
// so that a failed read must also leave the resource empty.
class BitmapTest : public ::testing::Test {
protected:
    // Gives each field that ExpectEmpty looks at a non-empty value, so a loader that returns false
    // without clearing one of them is caught. The tinted copy needs pixels, hence CreateBlank
    // comes first. A failed ASSERT here leaves only this helper; the calling test carries on.
    void Preload(CBitmapRes& res) {
        res.CreateBlank(3, 3);
        res.hasAlpha = 1;
        ASSERT_TRUE(res.MakeTinted(0));
    }
    // The tinted copy counts too: while an old one exists, MakeTinted refuses to build a new one.
    // The name goes into the failure message, because the same check runs for many table rows.
    static void ExpectEmpty(const CBitmapRes& res, const std::string& name) {
        EXPECT_EQ(res.width, 0) << name;
        EXPECT_EQ(res.height, 0) << name;
        EXPECT_EQ(res.hasAlpha, 0) << name;
        EXPECT_TRUE(res.pixels.empty()) << name;
        EXPECT_TRUE(res.tinted.empty()) << name;
    }
    // Must stay above the two references, which bind to its members. They are aliases and not
    // copies, so clearing boxes clears the captured list itself.
    tal::test::NoticeCapture notices;
    std::vector<std::string>& boxes = notices.boxes;
    std::vector<std::string>& logLines = notices.log;
};

// Distinct opaque colours, none of them near the colour key.
std::vector<uint32_t> Pattern(int w, int h, uint32_t alpha = 0xFF) {
    // Red grows with x, green with y and blue with both, so swapped channels, rows or columns show
    // up. At (1, 2) the colour is 0xFF325015: red 50, green 80, blue 21. Channels are not masked,
    // so they stay apart only up to 7 columns and 8 rows; the larger images of the icon test are
    // checked for loading and not for colour.
    std::vector<uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(alpha << 24 | uint32_t(10 + 40 * x) << 16 | uint32_t(20 + 30 * y) << 8 | uint32_t(7 * (x + y)));
    return p;
}

Bytes SomeBmp() { return tal::test::WriteBmp24(2, 2, Pattern(2, 2)); }
Bytes SomeTga() { return tal::test::WriteTga(2, 2, Pattern(2, 2), 24, false); }
// The first two arguments count blocks of 8 by 8 pixels, so this picture is 8 x 8 and not a single
// pixel.
Bytes SomeJpg() { return tal::test::WriteFlatJpeg(1, 1, 3, {0x336699}); }
Bytes SomePng() {
    tal::test::PngImage image;
    image.width = 2;
    image.height = 1;
    image.colorType = PNG_COLOR_TYPE_RGB;
    image.rows = {1, 2, 3, 4, 5, 6};
    return tal::test::WritePng(image);
}

// A length beyond the data returns the whole of it, because the minimum keeps the end iterator in
// range.
Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(std::min(n, b.size()))); }

// The name alone decides, whatever the bytes are: PNG data called png.bmp goes to the BMP reader
// and fails without a box. An unknown extension, .jpeg included, raises the box, while a name with
// no extension fails silently. In a.b\icon.Bmp the last dot counts, and letter case does not
// matter.
TEST_F(BitmapTest, TheExtensionChoosesTheReader) {
    struct Case {
        const char* path;
        Bytes data;
        bool loads;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"icon.bmp", SomeBmp(), true, {}},
        {"ICON.BMP", SomeBmp(), true, {}},
        {"a.b\\icon.Bmp", SomeBmp(), true, {}},
        {"t.tga", SomeTga(), true, {}},
        {"T.TGA", SomeTga(), true, {}},
        {"p.jpg", SomeJpg(), true, {}},
        {"P.JPG", SomeJpg(), true, {}},
        {"i.png", SomePng(), true, {}},
        {"I.PNG", SomePng(), true, {}},
        {"png.bmp", SomePng(), false, {}},
        {"anim.gif", SomeBmp(), false, {"Unsupport fileformat!"}},
        {"photo.jpeg", SomeJpg(), false, {"Unsupport fileformat!"}},
        {"noextension", SomeBmp(), false, {}},
        {"", SomeBmp(), false, {}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        CBitmapRes res;
        EXPECT_EQ(res.LoadByExt(c.path, c.data.data(), c.data.size(), false), c.loads) << c.path;
        EXPECT_EQ(boxes, c.boxes) << c.path;
        // A fresh resource has width 0, so a positive width shows that the image was really stored
        // and not just reported as loaded.
        EXPECT_EQ(res.width > 0, c.loads) << c.path;
    }
    CBitmapRes res;
    Bytes bmp = SomeBmp();
    EXPECT_FALSE(res.LoadByExt(nullptr, bmp.data(), bmp.size(), false));
}

// Widths 1 to 5 need 3, 6, 9, 12 and 15 bytes a row, which takes 1, 2, 3, 0 and 1 bytes of
// padding, so each possible remainder occurs.
TEST_F(BitmapTest, Bmp24RowsArePaddedToFourBytes) {
    for (int width : {1, 2, 3, 4, 5}) {
        const std::vector<uint32_t> pattern = Pattern(width, 3);
        const Bytes bmp = tal::test::WriteBmp24(width, 3, pattern, 0xEE);
        // Five pixels take 15 bytes, padded to 16; three rows and the 54 header bytes make 102.
        // This checks the writer itself, since a writer and a reader that both left out the
        // padding would agree with each other.
        if (width == 5) {
            ASSERT_EQ(bmp.size(), 54u + 16u * 3u);
        }
        CBitmapRes res;
        ASSERT_TRUE(res.LoadBmp(bmp.data(), bmp.size(), false)) << width;
        EXPECT_EQ(res.width, width);
        EXPECT_EQ(res.height, 3);
        EXPECT_EQ(res.hasAlpha, 0);
        EXPECT_EQ(res.pixels, pattern) << width;
        // The padding of the last row in the file may be missing.
        const size_t padding = (4 - width * 3 % 4) % 4;
        // With width 4 there is no padding and the cut would change nothing. In the other cases
        // only filler bytes go, so the last pixel is still complete.
        if (padding != 0) {
            const Bytes shorter = Cut(bmp, bmp.size() - padding);
            ASSERT_TRUE(res.LoadBmp(shorter.data(), shorter.size(), false)) << width;
            EXPECT_EQ(res.pixels, pattern) << width;
        }
    }
}

// The header's pixel offset may not lie beyond the end of the palette, but it may lie before it.
// With two colours the palette ends at 54 + 2 * 4 = 62: offsets 62 and 54 load, 63 and 66 are
// refused. Offset 54 still gives the same pixels, so they are read from behind the palette and not
// from the stated offset.
TEST_F(BitmapTest, Bmp8PaletteEndsWhereThePixelsMayStart) {
    const std::vector<uint32_t> palette = {0x102030, 0xA0B0C0};
    // The last index lies beyond the palette: it reads as black.
    const std::vector<uint8_t> indices = {0, 1, 1, 0, 1, 7};
    // Palette entries hold no usable alpha, so each pixel comes out opaque, including the black
    // that stands in for index 7.
    const std::vector<uint32_t> expected = {0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0, 0xFF102030, 0xFFA0B0C0, 0xFF000000};
    std::vector<uint32_t> full(256);
    for (uint32_t i = 0; i < 256; ++i) full[i] = i * 0x010101;

    struct Case {
        const char* name;
        std::vector<uint32_t> palette;
        uint32_t coloursUsed;
        int offsetChange;
        bool loads;
    };
    // Zero colours used stands for 256, which needs 1024 palette bytes. The last case supplies
    // just 8 of them and so must fail, although its offset matches the palette it really has.
    const std::vector<Case> cases = {
        {"pixels right after the palette", palette, 2, 0, true},
        {"a gap after the palette", palette, 2, 4, false},
        {"a one-byte gap", palette, 2, 1, false},
        {"offset inside the palette", palette, 2, -8, true},
        {"zero colours used means 256", full, 0, 0, true},
        {"zero colours used with a short palette", palette, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The offset is written again for each case. A change of -8 joins an unsigned sum and
        // wraps, yet the result is still right: 54 + 8 - 8 = 54.
        Bytes bmp = tal::test::WriteBmp8(3, 2, c.palette, indices, c.coloursUsed);
        PutLE32(bmp, tal::test::kBmpPixelOffset, static_cast<uint32_t>(54 + 4 * c.palette.size() + c.offsetChange));
        CBitmapRes res;
        EXPECT_EQ(res.LoadBmp(bmp.data(), bmp.size(), false), c.loads) << c.name;
        // The expected colours belong to the two-entry palette. The 256-entry one is checked after
        // the loop.
        if (c.loads && c.palette.size() == 2) {
            EXPECT_EQ(res.pixels, expected) << c.name;
        }
        if (!c.loads) ExpectEmpty(res, c.name);
    }
    Bytes bmp = tal::test::WriteBmp8(3, 2, full, indices, 0);
    CBitmapRes res;
    ASSERT_TRUE(res.LoadBmp(bmp.data(), bmp.size(), false));
    // The same index 7 that read as black above now lies inside the palette and gives its grey
    // entry, 0x070707.
    EXPECT_EQ(res.pixels[5], 0xFF070707u);
    EXPECT_EQ(res.hasAlpha, 0);
}

// An unsupported depth writes exactly one log line and opens no box. ReadsBmpDepth answers the
// same question without logging, so a caller can ask before trying to load.
TEST_F(BitmapTest, OtherBitCountsAreRefusedWithATraceLineOnly) {
    for (uint32_t bits : {1u, 4u, 16u, 32u}) {
        logLines.clear();
        Bytes bmp = SomeBmp();
        // Only the depth field changes and the pixels stay 24-bit, so the field alone must cause
        // the refusal.
        PutLE16(bmp, tal::test::kBmpBitCount, bits);
        EXPECT_FALSE(CBitmapRes::ReadsBmpDepth(bmp.data(), bmp.size())) << bits;
        EXPECT_TRUE(logLines.empty()) << "asking about the depth logs nothing";
        CBitmapRes res;
        EXPECT_FALSE(res.LoadBmp(bmp.data(), bmp.size(), false)) << bits;
        EXPECT_EQ(logLines, std::vector<std::string>{"Only 16M or 8bit color format supported"}) << bits;
    }
    EXPECT_TRUE(boxes.empty());
    for (uint32_t bits : {8u, 24u}) {
        Bytes bmp = SomeBmp();
        PutLE16(bmp, tal::test::kBmpBitCount, bits);
        EXPECT_TRUE(CBitmapRes::ReadsBmpDepth(bmp.data(), bmp.size())) << bits;
        // The depth takes two bytes. One byte past its start is half the field, so the answer must
        // be no, even though the buffer behind the pointer is longer than the size passed in.
        EXPECT_FALSE(CBitmapRes::ReadsBmpDepth(bmp.data(), tal::test::kBmpBitCount + 1)) << "too short to say";
    }
}

// The size rule applies only when the icon flag is set. One case is wrong in width alone and
// another in height alone, so dropping either check would be noticed.
TEST_F(BitmapTest, IconsMustBe24By24) {
    struct Case {
        int w, h;
        bool iconOnly, loads;
    };
    for (const Case& c : std::vector<Case>{{25, 24, false, true},
                                           {25, 24, true, false},
                                           {24, 25, true, false},
                                           {24, 24, true, true},
                                           {24, 24, false, true}}) {
        const Bytes bmp = tal::test::WriteBmp24(c.w, c.h, Pattern(c.w, c.h));
        CBitmapRes res;
        EXPECT_EQ(res.LoadBmp(bmp.data(), bmp.size(), c.iconOnly), c.loads) << c.w << "x" << c.h << " " << c.iconOnly;
    }
}

// Data that begins with these twelve bytes is refused with or without the icon flag. Unlike an
// unsupported depth it leaves no log line, and no box appears either.
TEST_F(BitmapTest, ThePackedLayoutIsRecognisedAndRefused) {
    const std::string signature = "\xB9\xD9\xB6\xF7\xB0\xB3\xBA\xF1\xB4\xDE\xBA\xFB";
    // The signature contains no zero byte, so building it through a string keeps all of it. The
    // tail does contain zeros and is therefore added as bytes; in a string literal they would end
    // the text early.
    Bytes packed(signature.begin(), signature.end());
    const Bytes tail = {24, 0, 24, 0, 0, 1, 2, 3};
    packed.insert(packed.end(), tail.begin(), tail.end());
    CBitmapRes res;
    Preload(res);
    EXPECT_FALSE(res.LoadBmp(packed.data(), packed.size(), false));
    EXPECT_FALSE(res.LoadBmp(packed.data(), packed.size(), true));
    ExpectEmpty(res, "packed");
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BitmapTest, DamagedBmpIsRefused) {
    const Bytes good = tal::test::WriteBmp24(5, 3, Pattern(5, 3));
    const Bytes good8 = tal::test::WriteBmp8(3, 2, {0x102030, 0xA0B0C0}, {0, 1, 1, 0, 1, 0}, 2);
    // The data is taken by value, so each case damages its own copy and the good image stays
    // usable for the next one. Four bytes are replaced, low byte first.
    auto patched = [](Bytes b, size_t at, uint32_t v) {
        PutLE32(b, at, v);
        return b;
    };
    auto patched16 = [](Bytes b, size_t at, uint32_t v) {
        PutLE16(b, at, v);
        return b;
    };
    struct Case {
        std::string name;
        Bytes data;
    };
    // Both images have one byte of padding per row, so cutting two bytes also removes part of a
    // pixel; cutting one would still load. 0xFFFFFFFB and 0xFFFFFFFD are -5 and -3, the true sizes
    // negated. 0x7FFFFFFF pixels of three bytes, or 0xFFFFFFFF colours of four, would wrap in
    // 32-bit arithmetic and could then look small enough to fit. The magic 0x4E42 is stored as B,
    // N, so only its second letter is wrong.
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {'B'}},
        {"wrong magic", patched16(good, 0, 0x4E42)},
        {"pixel offset beyond 54 for 24 bits", patched(good, tal::test::kBmpPixelOffset, 55)},
        {"zero width", patched(good, tal::test::kBmpWidth, 0)},
        {"zero height", patched(good, tal::test::kBmpHeight, 0)},
        {"negative width", patched(good, tal::test::kBmpWidth, 0xFFFFFFFB)},
        {"top-down", patched(good, tal::test::kBmpHeight, 0xFFFFFFFD)},
        {"huge width", patched(good, tal::test::kBmpWidth, 0x7FFFFFFF)},
        {"width over the limit", patched(good, tal::test::kBmpWidth, 16385)},
        {"height beyond the data", patched(good, tal::test::kBmpHeight, 16000)},
        {"run-length compressed", patched(good8, tal::test::kBmpCompression, 1)},
        {"bit fields", patched(good, tal::test::kBmpCompression, 3)},
        {"colours used beyond the data", patched(good8, tal::test::kBmpColoursUsed, 0xFFFFFFFF)},
        {"24-bit pixels cut", Cut(good, good.size() - 2)},
        {"24-bit pixels cut to the header", Cut(good, 54)},
        {"8-bit palette cut", Cut(good8, 58)},
        {"8-bit pixels cut", Cut(good8, good8.size() - 2)},
    };
    // Every header field cut short.
    for (size_t at : {2, 6, 10, 14, 18, 22, 26, 28, 30, 34, 38, 42, 46, 50, 53})
        cases.push_back({"header cut at " + std::to_string(at), Cut(good, at)});

    for (const Case& c : cases) {
        CBitmapRes res;
        Preload(res);
        EXPECT_FALSE(res.LoadBmp(c.data.data(), c.data.size(), false)) << c.name;
        ExpectEmpty(res, c.name);
    }
    CBitmapRes res;
    // A null pointer is refused even when the size claims there is data.
    EXPECT_FALSE(res.LoadBmp(nullptr, 100, false));
    EXPECT_TRUE(boxes.empty());
}

// Rows come bottom row first unless the descriptor says the origin is at
// the top (ffmpeg always, Pillow on request): both read pixel for pixel alike.
TEST_F(BitmapTest, TgaRowsFollowTheOriginAndAlphaComesFromTheFile) {
    struct Case {
        int depth;
        bool rle;
        bool topFirst;
    };
    for (const Case& c : std::vector<Case>{{24, false, false},
                                           {32, false, false},
                                           {24, true, false},
                                           {32, true, false},
                                           {24, false, true},
                                           {32, false, true},
                                           {24, true, true},
                                           {32, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, rle " << c.rle << ", top first " << c.topFirst);
        std::vector<uint32_t> pattern = Pattern(4, 3);
        // One pixel gets partial alpha and another gets none. At 32 bits both values must come
        // back unchanged.
        pattern[1] = (pattern[1] & 0x00FFFFFF) | 0x40000000;
        pattern[5] = (pattern[5] & 0x00FFFFFF);
        // A run across the row end and one longer than a packet.
        std::fill(pattern.begin() + 2, pattern.begin() + 5, 0x80123456);
        // 180 equal pixels. A TGA packet covers at most 128, so run-length data needs at least two
        // packets, for example 128 + 52.
        std::vector<uint32_t> tall(3 * 60, 0xFF0000FF);
        for (const auto& [w, h, p] : {std::tuple{4, 3, pattern}, std::tuple{3, 60, tall}}) {
            // The identification text sits between the header and the pixels. A reader that did
            // not skip it would take its letters for colours.
            const Bytes tga = tal::test::WriteTga(w, h, p, c.depth, c.rle, "id text", c.topFirst);
            std::vector<uint32_t> expected = p;
            // 24-bit data stores no alpha, so the pixels are expected opaque. The alpha flag below
            // is still 1, unlike after loading a 24-bit BMP.
            if (c.depth == 24)
                for (uint32_t& px : expected) px |= 0xFF000000;
            CBitmapRes res;
            ASSERT_TRUE(res.LoadTga(tga.data(), tga.size())) << c.depth << " " << c.rle;
            EXPECT_EQ(res.width, w);
            EXPECT_EQ(res.height, h);
            EXPECT_EQ(res.hasAlpha, 1);
            EXPECT_EQ(res.pixels, expected) << c.depth << " " << c.rle;
        }
    }
}

// Builds the 18-byte header by hand, so tests can state sizes and packets that the writer would
// not produce. Width and height go low byte first: 300 becomes 0x2C, 0x01. Type 2 is plain true
// colour and type 10 its run-length form.
Bytes TgaHeader(uint16_t w, uint16_t h, uint8_t type, uint8_t depth) {
    Bytes b = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(h >> 8));
    b.push_back(depth);
    // A zero descriptor puts the origin at the bottom, so the first row in the data is the lowest
    // one of the image.
    b.push_back(0);
    return b;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(BitmapTest, DamagedTgaIsRefused) {
    const Bytes good = tal::test::WriteTga(4, 3, Pattern(4, 3), 24, false);
    const Bytes goodRle = tal::test::WriteTga(4, 3, std::vector<uint32_t>(12, 0xFF112233), 32, true);
    // Index 0 is the length of the identification, 1 the colour map flag and 2 the image type. The
    // at() call throws on an index outside the data, where [] would write past the end.
    auto patched = [](Bytes b, size_t at, uint8_t v) {
        b.at(at) = v;
        return b;
    };
    const Bytes bgr = {1, 2, 3};
    struct Case {
        std::string name;
        Bytes data;
        bool loads;
    };
    // In a packet header the top bit marks a run and the low seven bits hold the count less one:
    // 0x81 repeats a pixel twice, 0x83 four times, 0xFF 128 times, and 0x00 brings one literal
    // pixel. Too many pixels are accepted, too few are not: 2 + 4 fill a 2 x 2 image, 2 + 1 leave
    // a gap. Depth 16 is read as three bytes per pixel, so one pixel loads from three bytes, but
    // two pixels cannot come from four.
    std::vector<Case> cases = {
        {"empty", {}, false},
        {"colour map present", patched(good, 1, 1), false},
        {"colour-mapped image", patched(good, 2, 1), false},
        {"grey image", patched(good, 2, 3), false},
        {"run-length colour-mapped image", patched(good, 2, 9), false},
        {"identification beyond the data", patched(Cut(good, 18), 0, 200), false},
        {"zero width", Concat(TgaHeader(0, 3, 2, 24), bgr), false},
        {"zero height", Concat(TgaHeader(3, 0, 2, 24), bgr), false},
        {"width over the limit", Concat(TgaHeader(65535, 1, 2, 24), bgr), false},
        {"more pixels than the data holds", Concat(TgaHeader(16000, 16000, 2, 24), bgr), false},
        {"more pixels than packets can hold", Concat(TgaHeader(16000, 16000, 10, 24), {0xFF, 1, 2, 3}), false},
        {"pixels cut", Cut(good, good.size() - 1), false},
        {"run-length data cut", Cut(goodRle, goodRle.size() - 1), false},
        {"second run past the last pixel", Concat(TgaHeader(2, 2, 10, 24), {0x81, 1, 2, 3, 0x83, 1, 2, 3}), true},
        {"packets end before the last pixel", Concat(TgaHeader(2, 2, 10, 24), {0x81, 1, 2, 3, 0x00, 1, 2, 3}), false},
        {"packet header without its pixel", Concat(TgaHeader(2, 1, 10, 24), {0x81}), false},
        {"run past the last pixel", Concat(TgaHeader(2, 2, 10, 24), {0xFF, 1, 2, 3}), true},
        {"literal packet past the last pixel", Concat(TgaHeader(1, 1, 10, 24), {0x03, 1, 2, 3, 4, 5, 6}), true},
        {"sixteen bits read as three bytes", Concat(TgaHeader(1, 1, 2, 16), bgr), true},
        {"sixteen bits too short for three bytes", Concat(TgaHeader(2, 1, 2, 16), {1, 2, 3, 4}), false},
    };
    for (size_t at : {1, 2, 3, 12, 13, 14, 16, 17})
        cases.push_back({"header cut at " + std::to_string(at), Cut(good, at), false});

    for (const Case& c : cases) {
        CBitmapRes res;
        Preload(res);
        EXPECT_EQ(res.LoadTga(c.data.data(), c.data.size()), c.loads) << c.name;
        if (!c.loads) ExpectEmpty(res, c.name);
    }
    // A run past the last pixel fills the image and stops there.
    CBitmapRes res;
    const Bytes run = Concat(TgaHeader(2, 2, 10, 24), {0xFF, 1, 2, 3});
    ASSERT_TRUE(res.LoadTga(run.data(), run.size()));
    // Colours are stored blue, green, red, so the bytes 1, 2, 3 become 0xFF030201.
    EXPECT_EQ(res.pixels, std::vector<uint32_t>(4, 0xFF030201));
    EXPECT_FALSE(res.LoadTga(nullptr, 20));
    EXPECT_TRUE(boxes.empty());
}

// A packet need not stop at a row end, so the reader has to carry the rest of a run into the next
// row. The remaining two pixels come from a literal packet, 0x01, with blue 1 and blue 2.
TEST_F(BitmapTest, TgaPacketsRunAcrossRows) {
    // 3 x 2: a run of four covers the bottom row and the first pixel above.
    const Bytes tga = Concat(TgaHeader(3, 2, 10, 24), {0x83, 0, 0, 200, 0x01, 1, 0, 0, 2, 0, 0});
    CBitmapRes res;
    ASSERT_TRUE(res.LoadTga(tga.data(), tga.size()));
    EXPECT_EQ(res.pixels, (std::vector<uint32_t>{0xFFC80000, 0xFF000001, 0xFF000002,  // top row
                                                 0xFFC80000, 0xFFC80000, 0xFFC80000}));
}

// JPEG is lossy, so the key 0xFF00FF may come back slightly changed and an exact comparison would
// miss it. Pixels close to it become 0x000A0A0A, while the others stay opaque. The blocks probe
// the border: green 3 with red 0xFE still counts as the key, but green 4 or red 0xFD does not.
TEST_F(BitmapTest, JpegWidensTheColourKeyToTransparent) {
    // Flat blocks decode to exact colours.
    const std::vector<uint32_t> blocks = {0xFF02FE, 0xFD00FF, 0xFE03FE, 0xFF04FF, 0xFEFF00, 0x336699};
    const std::vector<uint32_t> expected = {0x000A0A0A, 0xFFFD00FF, 0x000A0A0A, 0xFFFF04FF, 0xFFFEFF00, 0xFF336699};
    const Bytes jpeg = tal::test::WriteFlatJpeg(3, 2, 3, blocks);
    CBitmapRes res;
    Preload(res);
    ASSERT_TRUE(res.LoadJpg(jpeg.data(), jpeg.size()));
    EXPECT_EQ(res.width, 24);
    EXPECT_EQ(res.height, 16);
    // The flag stays 0 although some pixels now have alpha 0.
    EXPECT_EQ(res.hasAlpha, 0);
    EXPECT_TRUE(res.tinted.empty());
    // Takes one pixel inside each 8 x 8 block. Block 4 is column 1, row 1, so it is read at (11,
    // 13).
    for (int i = 0; i < 6; ++i) EXPECT_EQ(res.GetPixel(i % 3 * 8 + 3, i / 3 * 8 + 5), expected[i]) << i;

    // A JPEG with one component must be widened to three equal channels. Its single block gives 64
    // pixels.
    const Bytes grey = tal::test::WriteFlatJpeg(1, 1, 1, {0x808080});
    ASSERT_TRUE(res.LoadJpg(grey.data(), grey.size()));
    EXPECT_EQ(res.pixels, std::vector<uint32_t>(64, 0xFF808080));
}

// A picture that breaks off is refused as a whole; no partly decoded rows are kept.
TEST_F(BitmapTest, DamagedJpegIsRefused) {
    const Bytes good = tal::test::WriteFlatJpeg(2, 2, 3, {1, 2, 3, 4});
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"empty", {}},
        {"not a jpeg", SomeBmp()},
        {"cut in the header", Cut(good, 30)},
        {"cut in the scan", Cut(good, good.size() - 4)},
    };
    for (const auto& [name, data] : cases) {
        CBitmapRes res;
        Preload(res);
        EXPECT_FALSE(res.LoadJpg(data.data(), data.size())) << name;
        ExpectEmpty(res, name);
    }
    EXPECT_TRUE(boxes.empty());
}

// Each PNG colour type and depth must end up as 8-bit ARGB, and the alpha flag is 1 even for types
// without transparency. That differs from BMP and JPEG, where it stays 0.
TEST_F(BitmapTest, PngColourTypesBecomeArgb) {
    using tal::test::PngImage;
    auto image = [](int w, int h, int type, int depth, Bytes rows) {
        PngImage i;
        i.width = w;
        i.height = h;
        i.colorType = type;
        i.bitDepth = depth;
        i.rows = std::move(rows);
        return i;
    };
    PngImage palette = image(4, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1});
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    palette.trns = {0, 128};  // the third entry stays opaque
    // Two indices share a byte, high half first: 0x10, 0x20 reads as 1, 0, 2, and the last half
    // byte is filler.
    PngImage palette4 = image(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x10, 0x20});
    palette4.palette = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    Bytes rgb9;
    std::vector<uint32_t> expected9;
    for (int i = 0; i < 81; ++i) {
        rgb9.insert(rgb9.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(255 - i)});
        expected9.push_back(0xFF000000 | uint32_t(i) << 16 | uint32_t(3 * i) << 8 | uint32_t(255 - i));
    }
    // Interlacing spreads the pixels over passes laid out on 8 x 8 tiles. Nine pixels a side reach
    // into the next tile, so incomplete tiles are covered as well.
    PngImage interlaced = image(9, 9, PNG_COLOR_TYPE_RGB, 8, rgb9);
    interlaced.interlaced = true;

    struct Case {
        const char* name;
        PngImage png;
        std::vector<uint32_t> argb;
    };
    // Samples of 16 bits keep their high byte, so 0x1234 becomes 0x12. One-bit grey is stretched
    // to the full range: 0xA0 starts with the bits 1, 0, 1 and gives white, black, white. Alpha
    // comes last in the file but goes into the top byte, so 10, 20, 30, 40 becomes 0x280A141E.
    const std::vector<Case> cases = {
        {"rgba", image(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 40, 250, 0, 5, 255}), {0x280A141E, 0xFFFA0005}},
        {"rgb", image(1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {0xFF010203, 0xFF040506}},
        {"grey", image(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x00, 0x7F}), {0xFF000000, 0xFF7F7F7F}},
        {"grey with alpha", image(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x50, 0x60}), {0x60505050}},
        {"grey 1 bit", image(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"grey 16 bits", image(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34}), {0xFF121212}},
        {"rgba 16 bits", image(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {1, 0, 2, 0, 3, 0, 4, 0}), {0x04010203}},
        {"palette with transparency", palette, {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x8000FF00}},
        {"palette 4 bits", palette4, {0xFF060504, 0xFF090807, 0xFF030201}},
        {"interlaced", interlaced, expected9},
    };
    for (const Case& c : cases) {
        const Bytes png = tal::test::WritePng(c.png);
        CBitmapRes res;
        Preload(res);
        ASSERT_TRUE(res.LoadPng(png.data(), png.size(), "x.png")) << c.name;
        EXPECT_EQ(res.width, c.png.width) << c.name;
        EXPECT_EQ(res.height, c.png.height) << c.name;
        EXPECT_EQ(res.hasAlpha, 1) << c.name;
        EXPECT_EQ(res.pixels, c.argb) << c.name;
        EXPECT_TRUE(res.tinted.empty()) << c.name;
    }
}

// Offsets in a PNG written by libpng: the header chunk follows the signature.
constexpr size_t kIhdrData = 16;
// Eight signature bytes, four of length and four of type put the header data at 16; its 13 bytes
// end at 29, where the check value starts.
constexpr size_t kIhdrCrc = 29;

// Changes one header field and then recomputes the check value over the type and data, 4 + 13 = 17
// bytes from offset 12. Without that, each case would be refused for a bad check value and the
// field itself would never be tested. Size 4 writes a big-endian number, as for width at 0 and
// height at 4; other sizes write a single byte.
Bytes WithHeader(Bytes png, size_t at, uint32_t value, int size = 4) {
    if (size == 4)
        PutBE32(png, kIhdrData + at, value);
    else
        png.at(kIhdrData + at) = static_cast<uint8_t>(value);
    PutBE32(png, kIhdrCrc, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// Returns where the chunk begins, which is its length field, four bytes before the type. It
// compares at each byte position instead of stepping from chunk to chunk, and a missing type is
// recorded as a test failure.
size_t FindChunk(const Bytes& png, const char* type) {
    for (size_t i = 8; i + 4 <= png.size(); ++i)
        if (std::equal(type, type + 4, png.begin() + static_cast<ptrdiff_t>(i))) return i - 4;
    ADD_FAILURE() << type;
    return 0;
}

TEST_F(BitmapTest, DamagedPngIsRefused) {
    const Bytes good = SomePng();
    const size_t idat = FindChunk(good, "IDAT");
    Bytes badCrc = good;
    badCrc[kIhdrCrc] ^= 1;
    Bytes wrongSignature = good;
    wrongSignature[1] = 'Q';
    struct Case {
        std::string name;
        Bytes data;
    };
    // Cutting at idat + 10 leaves the length, the type and two data bytes. The 16000 x 16000 and
    // 64-row headers are valid in themselves, so those cases must be refused because the image
    // data is far too short for them.
    std::vector<Case> cases = {
        {"empty", {}},
        {"signature cut", Cut(good, 7)},
        {"wrong signature", wrongSignature},
        {"signature only", Cut(good, 8)},
        {"header chunk cut", Cut(good, 20)},
        {"header cut before its check value", Cut(good, kIhdrCrc)},
        {"image data chunk cut", Cut(good, idat + 10)},
        {"before the image data", Cut(good, idat)},
        {"header check value wrong", badCrc},
        {"zero width", WithHeader(good, 0, 0)},
        {"zero height", WithHeader(good, 4, 0)},
        {"width over the limit", WithHeader(good, 0, 16385)},
        {"width beyond 31 bits", WithHeader(good, 0, 0x80000000)},
        {"more pixels than the data can hold", WithHeader(WithHeader(good, 0, 16000), 4, 16000)},
        {"more rows than the data holds", WithHeader(good, 4, 64)},
        {"bad bit depth", WithHeader(good, 8, 3, 1)},
        {"bad colour type", WithHeader(good, 9, 5, 1)},
        {"bad interlace method", WithHeader(good, 12, 2, 1)},
    };
    for (const Case& c : cases) {
        CBitmapRes res;
        Preload(res);
        EXPECT_FALSE(res.LoadPng(c.data.data(), c.data.size(), "x.png")) << c.name;
        ExpectEmpty(res, c.name);
    }
    CBitmapRes res;
    // The undamaged image loads, which shows that the refusals above come from the damage and not
    // from the sample.
    EXPECT_TRUE(res.LoadPng(good.data(), good.size(), "x.png"));
    EXPECT_FALSE(res.LoadPng(nullptr, 100, "x.png"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BitmapTest, BlankImagesAndPixelsOutside) {
    CBitmapRes res;
    res.CreateBlank(3, 2);
    EXPECT_EQ(res.width, 3);
    EXPECT_EQ(res.height, 2);
    EXPECT_EQ(res.hasAlpha, 0);
    EXPECT_EQ(res.pixels, std::vector<uint32_t>(6, 0xFFFFFFFF));
    // Index 5 is y * width + x = 1 * 3 + 2, so the pixels lie row by row from the top.
    res.pixels[5] = 0x12345678;
    EXPECT_EQ(res.GetPixel(2, 1), 0x12345678u);
    EXPECT_EQ(res.GetPixel(0, 0), 0xFFFFFFFFu);
    // Outside the image GetPixel returns red with alpha 0. Each coordinate needs its own check:
    // (3, 0) would compute to index 3, which is a valid place in the next row.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-1, -1}, {1000, 1000}})
        EXPECT_EQ(res.GetPixel(x, y), 0x00FF0000u) << x << "," << y;

    CBitmapRes empty;
    EXPECT_EQ(empty.GetPixel(0, 0), 0x00FF0000u);
    // One zero side is enough to leave the resource empty, so the old pixels and the old width
    // must both go.
    res.CreateBlank(0, 5);
    EXPECT_TRUE(res.pixels.empty());
    EXPECT_EQ(res.width, 0);
}

TEST_F(BitmapTest, TintedCopies) {
    struct Case {
        int kind;
        uint32_t pixel;
        uint32_t tinted;
    };
    // Kind 0 gives grey from the mean of the channels, but at least 120: 30, 60, 90 has mean 60
    // and is raised, while 254, 0, 255 gives 169. Kinds 1 to 3 bring one channel to 200 and keep
    // the others at 100 or more; kind 7 has no such channel. The key is recognised whatever its
    // alpha.
    const std::vector<Case> cases = {
        {0, 0xFF000000, 0xFF787878},  // black: grey 120
        {1, 0xFF000000, 0xFFC86464},  // black: red 200, green and blue 100
        {2, 0xFF000000, 0xFF64C864},
        {3, 0xFF000000, 0xFF6464C8},
        {7, 0xFF000000, 0xFF646464},
        {0, 0x801E3C5A, 0x80787878},  // mean 60, raised; alpha kept
        {1, 0x40C0C0C0, 0x40C8C0C0},
        {0, 0xFFFFFFFF, 0xFFFFFFFF},
        {3, 0xFF3C5A78, 0xFF6464C8},
        {0, 0xFFFF00FF, 0xFFFF00FF},  // the colour key stays
        {2, 0x00FF00FF, 0x00FF00FF},
        {0, 0xFFFE00FF, 0xFFA9A9A9},  // near the key is an ordinary colour
    };
    for (const Case& c : cases) {
        CBitmapRes res;
        res.CreateBlank(1, 1);
        res.pixels[0] = c.pixel;
        ASSERT_TRUE(res.MakeTinted(c.kind));
        EXPECT_EQ(res.tinted, std::vector<uint32_t>{c.tinted}) << c.kind << " " << std::hex << c.pixel;
        // The tint goes into a separate buffer, so the original pixels must not change.
        EXPECT_EQ(res.pixels[0], c.pixel);
    }
}

// MakeTinted fails without pixels and also while a tinted copy exists, even for another kind. To
// change the kind, call FreeTinted first.
TEST_F(BitmapTest, TintedCopyIsMadeOnce) {
    CBitmapRes res;
    EXPECT_FALSE(res.MakeTinted(0));
    res.CreateBlank(2, 2);
    EXPECT_TRUE(res.MakeTinted(1));
    EXPECT_EQ(res.tinted.size(), 4u);
    EXPECT_FALSE(res.MakeTinted(0));
    // Still the result of kind 1, so the refused call changed nothing. White went from red 255
    // down to 200: that channel is set and not just raised.
    EXPECT_EQ(res.tinted[0], 0xFFC8FFFFu);
    res.FreeTinted();
    EXPECT_TRUE(res.tinted.empty());
    EXPECT_TRUE(res.MakeTinted(0));
    EXPECT_EQ(res.tinted[0], 0xFFFFFFFFu);
    res.Reset();
    ExpectEmpty(res, "reset");
}

TEST_F(BitmapTest, AlphaMaskTakesTheMeanOfTheMaskColours) {
    tal::test::TempDir dir(true);
    // The mean of white is 255, and that of 0x1E3C5A is (30 + 60 + 90) / 3 = 60, or 0x3C. These
    // become the alpha values of the first two pixels.
    dir.Write("data/texture/mask.bmp", tal::test::WriteBmp24(2, 1, {0xFFFFFFFF, 0xFF1E3C5A}));
    dir.Write("data/texture/mask.txt", "not an image");

    CBitmapRes res;
    EXPECT_FALSE(res.ApplyAlphaMask("texture\\mask.bmp"));  // no pixels of its own
    EXPECT_TRUE(boxes.empty());

    res.CreateBlank(3, 2);
    res.pixels[4] = 0xFF123456;
    // The mask is laid on at the top left without scaling, and only the alpha byte changes: pixel
    // 4 keeps its colour 0x123456.
    ASSERT_TRUE(res.ApplyAlphaMask("texture\\mask.bmp"));
    // Places outside the 2 x 1 mask count as transparent red: 255 / 3 = 85.
    EXPECT_EQ(res.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0x3CFFFFFF, 0x55FFFFFF, 0x55FFFFFF, 0x55123456,
                                                 0x55FFFFFF}));
    EXPECT_TRUE(boxes.empty());

    EXPECT_FALSE(res.ApplyAlphaMask("texture\\missing.bmp"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error reading alpha bitmap"});
    boxes.clear();
    EXPECT_FALSE(res.ApplyAlphaMask("texture\\mask.txt"));
    // The unknown extension raises its own box first, then the mask adds the general one. A
    // missing file raises only the second.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Unsupport fileformat!", "Error reading alpha bitmap"}));
    // A failed mask leaves the alpha values of the earlier one in place.
    EXPECT_EQ(res.pixels[1], 0x3CFFFFFFu);
}

// A missing file or a null path only returns false. The box seen for a missing mask comes from
// ApplyAlphaMask, not from Load.
TEST_F(BitmapTest, LoadReadsTheFileByItsPath) {
    tal::test::TempDir dir(true);
    dir.Write("data/texture/a.bmp", SomeBmp());
    CBitmapRes res;
    EXPECT_TRUE(res.Load("texture\\a.bmp"));
    EXPECT_EQ(res.pixels, Pattern(2, 2));
    EXPECT_FALSE(res.Load("texture\\missing.bmp"));
    EXPECT_FALSE(res.Load(nullptr));
    EXPECT_TRUE(boxes.empty());
}

// Clone gives a new, empty resource of the same type, not a copy of the picture. The test deletes
// it through the base pointer, so the caller owns the result.
TEST_F(BitmapTest, CloneIsEmptyAndResetEmpties) {
    CBitmapRes res;
    Preload(res);
    CRes* clone = res.Clone();
    auto* bitmap = dynamic_cast<CBitmapRes*>(clone);
    ASSERT_NE(bitmap, nullptr);
    ExpectEmpty(*bitmap, "clone");
    delete clone;
    res.Reset();
    ExpectEmpty(res, "reset");
}

TEST_F(BitmapTest, TheManagerLoadsTheFourImageTypes) {
    tal::test::TempDir dir(true);
    dir.Write("data/texture/a.bmp", SomeBmp());
    dir.Write("data/texture/b.tga", SomeTga());
    dir.Write("data/texture/c.jpg", SomeJpg());
    dir.Write("data/texture/d.png", SomePng());
    CResMgr mgr;
    // The types have to be registered before the first Get, since that is how the manager learns
    // which extensions yield a CBitmapRes.
    RegisterResourceTypes(mgr);
    // The names carry no folder, and B.TGA must find the file written as b.tga. The returned
    // resources are not deleted here, unlike a clone.
    for (const char* name : {"a.bmp", "B.TGA", "c.jpg", "d.png"}) {
        auto* bitmap = dynamic_cast<CBitmapRes*>(mgr.Get(name));
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_GT(bitmap->width, 0) << name;
    }
    EXPECT_EQ(mgr.Get("missing.bmp"), nullptr);
}

}  // namespace
