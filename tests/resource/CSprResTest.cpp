/*
 * Checks the sprite and palette readers: run-length coding of indexed pixels, halving by sampling,
 * files of four versions, damaged files, and the hand-over of true-colour images to a texture
 * maker. Tests build a file with the writer from SprWriter.h or byte by byte, write it below
 * data/sprite, load it through CSprRes and compare the decoded pixels with the source. The halving
 * flags and the texture maker are global and take effect during Load, so they have to be set
 * before loading and put back afterwards.
 */
#include "resource/CSprRes.h"

#include "SprWriter.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/SprTextureMaker.h"
#include "resource/SpriteHalving.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal::tools;

// Collects error boxes and log lines; the halving flags start cleared.
class SprTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mode 2 clears both halving flags. They are global, so a value left over from another
        // test would change the size of the images loaded here.
        tal::ApplySpriteMode(2);
    }
    void TearDown() override {
        tal::ApplySpriteMode(2);
        CResMgr::GetInstance().UnloadAll();
    }
    // Writes data\sprite\<name> and loads it into sprite.
    bool LoadBytes(CSprRes& sprite, const Bytes& bytes, const std::string& name = "t.spr") {
        dir.Write("data/sprite/" + name, bytes);
        return sprite.Load(("sprite\\" + name).c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
    // These references lead into notices, which has to be declared first so that it is constructed
    // when they bind. Clearing boxes clears the captured list itself.
    std::vector<std::string>& boxes = notices.boxes;
    std::vector<std::string>& logLines = notices.log;
};

Bytes Plain(const CSprImage& image) {
    return CSprRes::DecodeIndexed(static_cast<size_t>(image.width) * image.height, image.pixels.data(),
                                  image.pixels.size());
}

// Every indexed image of a loaded sprite decodes to exactly its size.
void ExpectStreamsExact(const CSprRes& sprite, const std::string& what) {
    // DecodeIndexed cuts or pads to the size asked for and would hide a wrong stream length.
    // CountEncodedPixels reports what the stream itself covers.
    for (const auto& image : sprite.images[CSprRes::kIndexed])
        EXPECT_EQ(CSprRes::CountEncodedPixels(image->pixels.data(), image->pixels.size()),
                  static_cast<size_t>(image->width) * image->height)
            << what;
}

// The same seed gives the same picture, so a failure can be repeated. Opaque indices are drawn
// from 1 to 255, as 0 marks transparency.
SprIndexedImage Indexed(uint16_t w, uint16_t h, unsigned seed) {
    SprIndexedImage image;
    image.width = w;
    image.height = h;
    std::mt19937 rng(seed);
    image.indices.resize(size_t{w} * h);
    // Runs of transparency between opaque pixels, some longer than 255.
    for (size_t i = 0; i < image.indices.size(); ++i)
        image.indices[i] = (i / 37) % 3 == 0 ? 0 : uint8_t(1 + rng() % 255);
    return image;
}

SprTrueColourImage TrueColour(uint16_t w, uint16_t h) {
    SprTrueColourImage image;
    image.width = w;
    image.height = h;
    // The colour tells the position: pixel 2 is 0x80020406. A halved image can thus be traced back
    // to the pixels it took.
    for (uint32_t i = 0; i < uint32_t{w} * h; ++i) image.argb.push_back(0x80000000u | i * 0x010203u);
    return image;
}

TEST(SprRle, EncodeAndDecodeTable) {
    struct Case {
        const char* what;
        Bytes plain;
        Bytes encoded;
    };
    Bytes zeros300(300, 0);
    zeros300.push_back(7);
    // A run of transparent pixels is written as 0 and a one-byte length, so 300 zeros need two
    // pairs, 255 and 45. A run of exactly 255 needs one pair, with no empty pair behind it.
    const Case cases[] = {
        {"300 zeros then 7", zeros300, {0, 255, 0, 45, 7}},
        {"opaque pixels stay bytes", {1, 2, 3}, {1, 2, 3}},
        {"run closed at the end", {5, 0, 0}, {5, 0, 2}},
        {"exactly 255", Bytes(255, 0), {0, 255}},
        {"256 opens a second pair", Bytes(256, 0), {0, 255, 0, 1}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        const Bytes enc = CSprRes::EncodeIndexed(c.plain.data(), static_cast<int>(c.plain.size()), 1);
        EXPECT_EQ(enc, c.encoded) << c.what;
        EXPECT_EQ(enc, EncodeSprRle(c.plain.data(), c.plain.size())) << c.what << " (writer)";
        EXPECT_EQ(CSprRes::DecodeIndexed(c.plain.size(), enc.data(), enc.size()), c.plain) << c.what;
        EXPECT_EQ(CSprRes::CountEncodedPixels(enc.data(), enc.size()), c.plain.size()) << c.what;
    }
}

TEST(SprRle, DecodesDamagedStreamsWithinTheirBuffers) {
    struct Case {
        const char* what;
        Bytes encoded;
        size_t size;
        Bytes plain;
        // Pixels the stream itself describes, regardless of size: {5, 0, 200} covers 1 + 200 = 201
        // although only 3 are decoded. A 0 without its length byte adds nothing to the count, and
        // padding fills its place.
        size_t covered;
    };
    const Case cases[] = {
        {"(0, 0) is one pixel", {0, 0, 9}, 2, {0, 9}, 2},
        {"(0, 3) is three", {0, 3, 9}, 4, {0, 0, 0, 9}, 4},
        {"short stream pads with 0", {4}, 3, {4, 0, 0}, 1},
        {"long stream is cut", {1, 2, 3, 4}, 2, {1, 2}, 4},
        {"run beyond the size is cut", {5, 0, 200}, 3, {5, 0, 0}, 201},
        {"lone trailing zero covers nothing", {6, 0}, 2, {6, 0}, 1},
        {"empty stream", {}, 2, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSprRes::DecodeIndexed(c.size, c.encoded.data(), c.encoded.size()), c.plain) << c.what;
        EXPECT_EQ(CSprRes::CountEncodedPixels(c.encoded.data(), c.encoded.size()), c.covered) << c.what;
    }
    EXPECT_EQ(CSprRes::DecodeIndexed(2, nullptr, 5), Bytes(2, 0));
}

TEST(SprRle, RoundTripsRandomImages) {
    std::mt19937 rng(7);
    for (int n = 0; n < 50; ++n) {
        const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 40);
        Bytes plain(static_cast<size_t>(w * h));
        for (uint8_t& p : plain) p = rng() % 4 == 0 ? uint8_t(rng()) : 0;
        const Bytes enc = CSprRes::EncodeIndexed(plain.data(), w, h);
        EXPECT_EQ(CSprRes::DecodeIndexed(plain.size(), enc.data(), enc.size()), plain);
        for (size_t i = 0; i + 1 < enc.size(); ++i)
            if (enc[i] == 0) {
                // The increment steps over the length byte, so that it is not taken for the start
                // of another pair.
                EXPECT_NE(enc[++i], 0) << "never (0, 0)";
            }
    }
}

TEST(SprReduce, HalvesByPointSampling) {
    const Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // 5 x 3
    // A halved side is rounded down: 5 x 3 becomes 2 x 1, taken from columns 0 and 2 of row 0. The
    // odd last column and row are dropped, and a 1 x 1 image vanishes altogether.
    EXPECT_EQ(CSprRes::ReduceIndexed(image.data(), 5, 3, true, true), (Bytes{1, 3}));
    EXPECT_EQ(CSprRes::ReduceIndexed(image.data(), 5, 3, true, false), (Bytes{1, 3, 6, 8, 11, 13}));
    EXPECT_EQ(CSprRes::ReduceIndexed(image.data(), 5, 3, false, true), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(CSprRes::ReduceIndexed(image.data(), 5, 3, false, false), image);
    EXPECT_TRUE(CSprRes::ReduceIndexed(image.data(), 1, 1, true, true).empty());
}

TEST_F(SprTest, EveryVersionLoads) {
    struct Case {
        uint16_t version;
        bool palette;
        bool trueColour;
    };
    // The palette comes with 0x101 and true-colour images with 0x200. The writer is given a
    // palette in each case, yet for 0x100 the loaded one must be all zero.
    for (const Case c : {Case{0x100, false, false}, Case{0x101, true, false}, Case{0x200, true, true},
                         Case{0x201, true, true}}) {
        SCOPED_TRACE(c.version);
        SprFile file;
        file.version = c.version;
        file.indexed = {Indexed(20, 30, 1), Indexed(1, 1, 2), Indexed(0, 5, 3), Indexed(300, 2, 4)};
        if (c.trueColour) file.trueColour = {TrueColour(3, 2), TrueColour(0, 0)};
        file.palette = SamplePalette(9);
        CSprRes sprite;
        ASSERT_TRUE(LoadBytes(sprite, BuildSpr(file)));
        EXPECT_EQ(sprite.version, c.version);
        EXPECT_EQ(sprite.indexedCount, 4);
        ASSERT_EQ(sprite.GetImageCount(CSprRes::kIndexed), 4);
        for (size_t i = 0; i < 4; ++i) {
            const CSprImage& image = *sprite.images[0][i];
            EXPECT_EQ(image.width, file.indexed[i].width);
            EXPECT_EQ(image.height, file.indexed[i].height);
            EXPECT_EQ(image.halvedX, 0);
            EXPECT_EQ(image.texture, nullptr);
            EXPECT_EQ(Plain(image), file.indexed[i].indices);
            // The pixels are kept run-length encoded whatever the version, so images stored raw in
            // a file are encoded while loading.
            EXPECT_EQ(image.pixels, EncodeSprRle(file.indexed[i].indices.data(), file.indexed[i].indices.size()));
        }
        ExpectStreamsExact(sprite, "version");
        uint32_t expected[256] = {};
        if (c.palette) {
            expected[0] = 0x0421;  // entry 0 is the colour key
            for (int i = 1; i < 256; ++i) {
                const uint32_t r = file.palette[i * 4], g = file.palette[i * 4 + 1], b = file.palette[i * 4 + 2];
                // Five bits for each colour with the top bit set, so white, 255 three times, gives
                // 0xFFFF. The fourth byte of an entry is not used.
                expected[i] = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            }
        }
        EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), sprite.palette));
        ASSERT_EQ(sprite.GetImageCount(CSprRes::kTrueColour), c.trueColour ? 2 : 0);
        if (c.trueColour) {
            const CSprImage& image = *sprite.images[1][0];
            EXPECT_EQ(image.width, 3);
            EXPECT_EQ(image.height, 2);
            // True-colour images use argb and leave the encoded pixels empty. The colours are
            // still held here, whereas an installed texture maker takes them over and argb ends up
            // empty.
            EXPECT_TRUE(image.pixels.empty());
            EXPECT_EQ(image.argb, file.trueColour[0].argb);
            EXPECT_TRUE(sprite.images[1][1]->argb.empty());
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(SprTest, TrueColourBytesAreAlphaBlueGreenRedBottomRowFirst) {
    // 1 x 2: the file's first row (0x80 0x10 0x20 0x30) is the image's last.
    Bytes bytes = {0x53, 0x50, 0x00, 0x02, 0, 0, 1, 0, 1, 0, 2, 0, 0x80, 0x10, 0x20, 0x30, 0xFF, 1, 2, 3};
    // The palette closes the file. Without these 1024 bytes the reader would refuse it.
    bytes.resize(bytes.size() + 1024);
    CSprRes sprite;
    ASSERT_TRUE(LoadBytes(sprite, bytes));
    ASSERT_EQ(sprite.GetImageCount(1), 1);
    EXPECT_EQ(sprite.images[1][0]->argb, (std::vector<uint32_t>{0xFF030201, 0x80302010}));
}

TEST_F(SprTest, HalvingFlagsReduceEveryImageAtLoad) {
    struct Case {
        int mode;
        int16_t w, h;
        uint16_t hx, hy;
        Bytes plain;
    };
    const Bytes five = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (uint16_t version : {uint16_t(0x100), uint16_t(0x201)}) {
        // Mode 0 halves both sides, mode 1 only the height, mode 2 neither. The mode has to be set
        // before Load, because the reduction happens there and the stored pixels already have the
        // smaller size.
        for (const Case& c : {Case{0, 2, 1, 1, 1, {1, 3}}, Case{1, 5, 1, 0, 1, {1, 2, 3, 4, 5}},
                              Case{2, 5, 3, 0, 0, five}}) {
            SCOPED_TRACE(std::to_string(version) + " mode " + std::to_string(c.mode));
            SprFile file;
            file.version = version;
            SprIndexedImage image;
            image.width = 5;
            image.height = 3;
            image.indices = five;
            file.indexed = {image};
            tal::ApplySpriteMode(c.mode);
            CSprRes sprite;
            ASSERT_TRUE(LoadBytes(sprite, BuildSpr(file)));
            const CSprImage& got = *sprite.images[0][0];
            EXPECT_EQ(got.width, c.w);
            EXPECT_EQ(got.height, c.h);
            EXPECT_EQ(got.halvedX, c.hx);
            EXPECT_EQ(got.halvedY, c.hy);
            EXPECT_EQ(Plain(got), c.plain);
            // ScreenWidth undoes the halving: 2 * (1 + 1) = 4. The fifth column of the original
            // was lost in rounding.
            EXPECT_EQ(got.ScreenWidth(), c.w * (c.hx + 1));
        }
    }
    SprFile file;
    file.version = 0x200;
    file.trueColour = {TrueColour(5, 3)};
    tal::ApplySpriteMode(0);
    CSprRes sprite;
    ASSERT_TRUE(LoadBytes(sprite, BuildSpr(file)));
    const CSprImage& got = *sprite.images[1][0];
    EXPECT_EQ(got.width, 2);
    EXPECT_EQ(got.height, 1);
    EXPECT_EQ(got.halvedX, 1);
    EXPECT_EQ(got.halvedY, 1);
    // Sampled like indexed pixels: 0 and 2 of the first row remain, 0x80000000 and 0x80020406.
    EXPECT_EQ(got.argb, (std::vector<uint32_t>{file.trueColour[0].argb[0], file.trueColour[0].argb[2]}));
}

TEST(SpriteHalving, SpriteModeAndFullSizeScope) {
    // The columns are mode, halve width and halve height. Values other than 0 and 1, here 2, 3 and
    // -1, clear both flags.
    const int table[][3] = {{0, 1, 1}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& row : table) {
        tal::ApplySpriteMode(row[0]);
        EXPECT_EQ(HalveSpriteWidth.load(), row[1]) << row[0];
        EXPECT_EQ(HalveSpriteHeight.load(), row[2]) << row[0];
    }
    tal::ApplySpriteMode(0);
    {
        // Clears both flags while it lives and brings back the former values at the end of the
        // block.
        tal::FullSizeSprites fullSize;
        EXPECT_EQ(HalveSpriteWidth.load(), 0);
        EXPECT_EQ(HalveSpriteHeight.load(), 0);
    }
    EXPECT_EQ(HalveSpriteWidth.load(), 1);
    EXPECT_EQ(HalveSpriteHeight.load(), 1);
    // A plain TEST has no TearDown, so the global flags are cleared by hand.
    tal::ApplySpriteMode(2);
}

TEST_F(SprTest, RefusalsShowTheirMessages) {
    CSprRes sprite;
    EXPECT_FALSE(sprite.Load("sprite\\none.spr"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Spr :: Cannot find File : sprite\\none.spr"}));
    boxes.clear();
    EXPECT_FALSE(LoadBytes(sprite, Bytes{'S', 'Q', 0, 1, 0, 0}));
    // A wrong magic shows two boxes in this order, the second naming the file. An unknown version,
    // tested next, shows one box and is refused as well, despite its milder wording.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Illegal File Format", "sprite\\t.spr"}));
    boxes.clear();
    SprFile file;
    file.version = 0x202;
    EXPECT_FALSE(LoadBytes(sprite, BuildSpr(file)));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Unsupported Version. Content may be corrupted"}));
}

TEST_F(SprTest, EmptySpriteHasTwoEmptyLists) {
    SprFile file;
    CSprRes sprite;
    ASSERT_TRUE(LoadBytes(sprite, BuildSpr(file)));
    EXPECT_EQ(sprite.GetImageCount(0), 0);
    EXPECT_EQ(sprite.GetImageCount(1), 0);
    EXPECT_EQ(sprite.GetImage(0, 0), nullptr);
    // Only lists 0 and 1 exist. A list number outside them gives null, as does an image number
    // beyond the end.
    EXPECT_EQ(sprite.GetImage(2, 0), nullptr);
    EXPECT_EQ(sprite.GetImage(-1, 0), nullptr);
}

// Damaged files: refused with a log line, or loaded with streams repaired to
// exactly width x height; never a read outside the file (run under ASan).
TEST_F(SprTest, DamagedFilesTable) {
    // Two magic bytes, then version and indexed count with the low byte first, so 0x201 becomes 01
    // 02.
    auto header = [](uint16_t version, uint16_t indexed) {
        return Bytes{0x53, 0x50, uint8_t(version), uint8_t(version >> 8), uint8_t(indexed), uint8_t(indexed >> 8)};
    };
    // Adds the given bytes and a zero-filled palette behind them, so that a refusal comes from the
    // damaged body and not from a missing palette.
    auto with = [](Bytes b, std::initializer_list<uint8_t> more, size_t paletteBytes = 1024) {
        b.insert(b.end(), more);
        b.resize(b.size() + paletteBytes);
        return b;
    };
    // Both images are 4 x 2, so 8 pixels are due. The first stream covers 10 + 40 = 50 and the
    // second 1 + 1 + 3 = 5. With rawStream set, the writer stores these streams in place of
    // encoded indices.
    SprIndexedImage longStream = Indexed(4, 2, 5), shortStream = Indexed(4, 2, 6);
    longStream.rawStream = shortStream.rawStream = true;
    longStream.stream = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 40};
    shortStream.stream = {1, 2, 0, 3};
    SprFile repaired;
    repaired.indexed = {longStream, shortStream};

    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    // Refused are records that claim more bytes than lie before the palette, and pictures far
    // larger than their stream: 0x7F00 x 0x7F00 is over a billion pixels from a single pair. The
    // raw 4 x 4 image needs 16 bytes and has 6, so the other 10 would come out of the palette.
    // Images without area do load, and a stray stream of theirs must end up covering no pixels.
    const Case cases[] = {
        {"empty file", {}, false},
        {"only the magic", {0x53, 0x50}, false},
        {"v0x101 too short for its palette", header(0x101, 0), false},
        {"v0x200 without its true-colour count", with(header(0x200, 0), {}, 1024), false},
        {"indexed count beyond the file", with(header(0x201, 0xFFFF), {0, 0}), false},
        {"raw image beyond the file", with(header(0x101, 1), {200, 0, 200, 0, 1, 2, 3}), false},
        {"raw image reaching into the palette", with(header(0x101, 1), {4, 0, 4, 0, 1, 2, 3, 4, 5, 6}), false},
        {"encoded length beyond the file", with(header(0x201, 1), {0, 0, 2, 0, 2, 0, 50, 0, 1, 2}), false},
        {"width beyond the record", with(header(0x201, 1), {0, 0, 0xFF, 0xFF, 1, 0, 0, 0}), false},
        {"huge image from a tiny stream", with(header(0x201, 1), {0, 0, 0x00, 0x7F, 0x00, 0x7F, 2, 0, 0, 0}), false},
        {"true-colour count beyond the file", with(header(0x200, 0), {5, 0, 1, 0, 1, 0, 1, 2, 3, 4}), false},
        {"huge true-colour image", with(header(0x200, 0), {1, 0, 0xFF, 0x7F, 0xFF, 0x7F}), false},
        {"zero-sized images", with(header(0x201, 2), {0, 0, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 0, 0}), true},
        {"zero-sized image with a stray stream", with(header(0x201, 1), {0, 0, 0, 0, 3, 0, 2, 0, 1, 2}), true},
        {"streams longer and shorter than w x h", BuildSpr(repaired), true},
    };
    for (const Case& c : cases) {
        CSprRes sprite;
        EXPECT_EQ(LoadBytes(sprite, c.bytes), c.loads) << c.what;
        // The file layer cannot open an empty file ("Cannot find File"); a
        // header cut short is an "Illegal File Format".
        if (c.bytes.size() < 6) boxes.clear();
        if (c.loads) {
            ExpectStreamsExact(sprite, c.what);
        } else {
            // A refused file leaves no images behind, not even those read before the damage was
            // met.
            EXPECT_EQ(sprite.GetImageCount(0) + sprite.GetImageCount(1), 0) << c.what;
        }
    }
    CSprRes sprite;
    ASSERT_TRUE(LoadBytes(sprite, BuildSpr(repaired), "r.spr"));
    EXPECT_EQ(Plain(*sprite.images[0][0]), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // The stream gives 1, 2 and three transparent pixels, and padding adds the last three.
    EXPECT_EQ(Plain(*sprite.images[0][1]), (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(logLines.empty());
    // Apart from files under 6 bytes, whose boxes were cleared above, damage goes to the log only.
    // boxes.front() is evaluated only when the check fails, that is, with at least one box
    // present.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // Every cut of a good file of each version is refused.
    for (uint16_t version : {uint16_t(0x100), uint16_t(0x101), uint16_t(0x200), uint16_t(0x201)}) {
        SprFile file;
        file.version = version;
        file.indexed = {Indexed(6, 5, 1), Indexed(3, 3, 2)};
        if (version >= 0x200) file.trueColour = {TrueColour(2, 2)};
        const Bytes good = BuildSpr(file);
        // The image records end before byte 120, for version 0x100 at 6 + 34 + 13 = 53, so they
        // are cut at each byte. The palette behind them is sampled every 97 bytes.
        for (size_t cut = 0; cut < good.size(); cut += (cut < 120 ? 1 : 97)) {
            CSprRes damaged;
            EXPECT_FALSE(LoadBytes(damaged, Bytes(good.begin(), good.begin() + cut))) << version << " cut " << cut;
        }
    }
}

// Seeded byte damage of good files of every version: whatever loads keeps
// exact streams; nothing is read outside the file (run under ASan).
TEST_F(SprTest, RandomDamageStaysInBounds) {
    std::mt19937 rng(11);
    for (uint16_t version : {uint16_t(0x100), uint16_t(0x101), uint16_t(0x200), uint16_t(0x201)}) {
        SprFile file;
        file.version = version;
        file.indexed = {Indexed(9, 7, 1), Indexed(2, 3, 2)};
        if (version >= 0x200) file.trueColour = {TrueColour(3, 2)};
        const Bytes good = BuildSpr(file);
        for (int n = 0; n < 60; ++n) {
            Bytes bad = good;
            // One to four bytes are replaced among the first 40, where the header and the first
            // image's size lie. The second modulo would keep the index inside a shorter file.
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) bad[rng() % 40 % bad.size()] = uint8_t(rng());
            tal::ApplySpriteMode(static_cast<int>(rng() % 3));
            CSprRes sprite;
            if (LoadBytes(sprite, bad)) ExpectStreamsExact(sprite, "random damage");
        }
    }
}

TEST_F(SprTest, TrueColourImagesGoThroughTheInstalledTextureMaker) {
    // Static so that the lambdas, which capture nothing, can reach them. They keep their values
    // when the test is repeated in one process, hence the reset below.
    static std::vector<std::vector<uint32_t>> made;
    static int freed = 0;
    static uint8_t tokens[8];
    made.clear();
    freed = 0;
    static const tal::SprTextureMaker fake{
        [](uint32_t w, uint32_t h, int format, const uint32_t* pixels, uint32_t sw, uint32_t sh) -> CTexture* {
            made.push_back({w, h, static_cast<uint32_t>(format), sw, sh, pixels[0]});
            // Never dereferenced by the reader: any distinct address will do.
            return reinterpret_cast<CTexture*>(&tokens[made.size() - 1]);
        },
        [](CTexture*) { ++freed; }};
    const tal::SprTextureMaker* before = tal::GetSprTextureMaker();
    tal::SetSprTextureMaker(&fake);
    SprFile file;
    file.version = 0x200;
    file.trueColour = {TrueColour(5, 3), TrueColour(1, 1)};
    tal::ApplySpriteMode(0);
    {
        // The sprite ends with this block, while the fake is still installed, so its token
        // pointers do not reach another maker.
        CSprRes sprite;
        ASSERT_TRUE(LoadBytes(sprite, BuildSpr(file)));
        ASSERT_EQ(made.size(), 1u);  // a 1 x 1 image halves to nothing
        // Width 2, height 1 and format 1, then the original 5 x 3, which the maker still gets
        // after halving, and the first pixel.
        EXPECT_EQ(made[0], (std::vector<uint32_t>{2, 1, 1, 5, 3, file.trueColour[0].argb[0]}));
        EXPECT_NE(sprite.images[1][0]->texture, nullptr);
        EXPECT_TRUE(sprite.images[1][0]->argb.empty());
        EXPECT_EQ(sprite.images[1][1]->texture, nullptr);
        sprite.Reset();
        // Reset gives back the one texture made. The image without a texture causes no free call.
        EXPECT_EQ(freed, 1);
    }
    tal::SetSprTextureMaker(before);
}

TEST_F(SprTest, ThroughTheResourceManager) {
    SprFile file;
    file.indexed = {Indexed(4, 4, 1)};
    dir.Write("data/sprite/hero.spr", BuildSpr(file));
    dir.Write("data/palette/hair.pal", BuildPal(SamplePalette(3)));
    CResMgr& mgr = CResMgr::GetInstance();
    auto* sprite = dynamic_cast<CSprRes*>(mgr.Get("Sprite\\Hero.SPR"));
    ASSERT_NE(sprite, nullptr);
    // Names match without regard to case, and the sprite folder may be left out. Both spellings
    // yield the same cached object, owned by the manager.
    EXPECT_EQ(sprite, mgr.Get("hero.spr"));
    auto* palette = dynamic_cast<CPaletteRes*>(mgr.Get("hair.pal"));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(std::string(palette->GetName()), "palette\\hair.pal");
}

TEST_F(SprTest, PaletteFilesTable) {
    Bytes entries(1024, 0);
    // Four entries of red, green, blue and an unused byte. 255, 0, 255 and the nearby 254, 3, 254
    // are taken as colour key and give 0x0421, while 253, 0, 255 is an ordinary colour and gives
    // 0xFC1F.
    const uint8_t head[] = {255, 0, 255, 9, 254, 3, 254, 0, 253, 0, 255, 0, 255, 255, 255, 0};
    std::copy(std::begin(head), std::end(head), entries.begin());
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    Bytes longer = entries;
    longer.resize(1500, 0xAB);
    const Case cases[] = {
        {"1024 bytes", entries, true},
        {"longer: the first 1024 bytes", longer, true},
        {"empty", {}, false},
        {"one byte short", Bytes(entries.begin(), entries.end() - 1), false},
    };
    for (const Case& c : cases) {
        dir.Write("data/palette/p.pal", c.bytes);
        CPaletteRes palette;
        EXPECT_EQ(palette.Load("palette\\p.pal"), c.loads) << c.what;
        // The file layer cannot open an empty file: "Cannot find File".
        if (c.bytes.empty()) boxes.clear();
        if (!c.loads) continue;
        EXPECT_TRUE(std::equal(entries.begin(), entries.end(), palette.entries)) << c.what;
        EXPECT_EQ(palette.converted[0], 0x0421u);
        EXPECT_EQ(palette.converted[1], 0x0421u);
        EXPECT_EQ(palette.converted[2], 0xFC1Fu);
        EXPECT_EQ(palette.converted[3], 0xFFFFu);
        EXPECT_EQ(palette.converted[4], 0x8000u);
    }
    CPaletteRes palette;
    EXPECT_FALSE(palette.Load("palette\\missing.pal"));
    // The exact list also shows that the file one byte short was refused without a box.
    EXPECT_EQ(boxes, (std::vector<std::string>{"CPaletteRes :: Cannot find File : palette\\missing.pal"}));
    CPaletteRes fresh;
    EXPECT_TRUE(std::all_of(std::begin(fresh.converted), std::end(fresh.converted), [](uint32_t v) { return v == 0; }));
}

}  // namespace
