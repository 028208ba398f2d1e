/*
 * Checks that CGndRes reads ground files in place: its surface, cell and lightmap tables point
 * into the kept file image, and getters copy out single entries after checking the index. BuildGnd
 * turns a GndFile layout into bytes, and the fixture writes them to disk and loads them. Minor
 * version 7 stores lightmaps raw, while 8 and 9 store them as shared blocks of five-bit values
 * that are unpacked on request. Sizes that do not fit the data refuse the whole file, but a bad
 * number inside an entry costs just that texture or lightmap.
 */
#include "resource/CGndRes.h"

#include "GatWriter.h"
#include "GndWriter.h"
#include "resource/C3dAttr.h"
#include "resource/ResourceFacts.h"
#include "foundation/ByteWriter.h"
#include "resource/CResMgr.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal::tools;

// A lightmap whose bytes are distinct multiples of 8 (exact in 5 bits).
GndLightmap SampleLightmap(uint8_t seed) {
    GndLightmap lightmap{};
    // 7 and 32 share no factor, so any 32 neighbouring bytes differ; with seed 1 the first two are
    // 8 and 64. Multiples of 8 survive packing, so raw and packed files can be compared with the
    // same source.
    for (size_t i = 0; i < lightmap.size(); ++i) lightmap[i] = static_cast<uint8_t>(((i * 7 + seed) % 32) << 3);
    return lightmap;
}

// 3 x 2 cells, two textures, two lightmaps, three surfaces.
GndFile SampleGnd(uint8_t minor) {
    GndFile gnd;
    gnd.minor = minor;
    gnd.width = 3;
    gnd.height = 2;
    gnd.cellSize = 10.0f;
    // Other tests compute byte offsets from this length: two names of 80 bytes put the lightmap
    // count at 26 + 160 = 186.
    gnd.nameLength = 80;
    gnd.textures = {"ground\\grass.bmp", "\xb9\xd9\xb4\xda.bmp"};
    gnd.lightmaps = {SampleLightmap(1), SampleLightmap(9)};
    for (int i = 0; i < 3; ++i) {
        // The qualification is needed because a GndSurface exists both globally and in tal::tools,
        // and the using directive makes the plain name ambiguous.
        tal::tools::GndSurface s;
        for (int k = 0; k < 4; ++k) {
            s.u[k] = 0.25f * static_cast<float>(k);
            s.v[k] = 1.0f - 0.25f * static_cast<float>(k);
        }
        // Surfaces 0, 1 and 2 use texture and lightmap 0, 1 and 0.
        s.texture = static_cast<int16_t>(i % 2);
        s.lightmap = static_cast<uint16_t>(i % 2);
        s.colour = 0xFF102030u + static_cast<uint32_t>(i);
        gnd.surfaces.push_back(s);
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            tal::tools::GndCell cell;
            // The heights tell cells and corners apart: cell (2,1) starts at 12 * -1.5 = -18 and
            // its fourth corner is 15 * -1.5 = -22.5.
            for (int k = 0; k < 4; ++k) cell.h[k] = static_cast<float>(10 * r + c + k) * -1.5f;
            cell.top = (c + r) % 2 ? -1 : 0;
            // 3 is the surface count, one past the last valid number, and like -1 it must read as
            // no surface.
            cell.front = c == 2 ? 3 : 1;
            cell.right = 2;
            gnd.cells.push_back(cell);
        }
    return gnd;
}

class GndTest : public ::testing::Test {
protected:
    // Writes below the data folder but loads by the bare name, so the usual path lookup is part of
    // the test. Loads that share a name overwrite one another's file.
    bool LoadBytes(CGndRes& gnd, const Bytes& bytes, const std::string& name = "t.gnd") {
        dir.Write("data/" + name, bytes);
        return gnd.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(GndTest, VersionTable) {
    struct Case {
        uint8_t major, minor;
        bool loads;
    };
    // The major version must be 1 and the minor 7 to 9; 2.7 and 0.9 show that the two are checked
    // separately.
    const Case cases[] = {{1, 6, false}, {1, 7, true}, {1, 8, true}, {1, 9, true}, {2, 7, false}, {0, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major * 10 + c.minor);
        GndFile file = SampleGnd(c.minor);
        file.major = c.major;
        CGndRes gnd;
        EXPECT_EQ(LoadBytes(gnd, BuildGnd(file)), c.loads);
        // The signature is noted before the version is judged, so a refused version still leaves
        // this set to 1.
        EXPECT_EQ(gnd.hasSignature, 1);
        EXPECT_EQ(gnd.width, c.loads ? 3 : 0);
    }
    // An unsupported version is refused without a word, unlike damaged data, which writes a log
    // line.
    EXPECT_TRUE(notices.boxes.empty());
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(GndTest, TablesReadInPlaceForRawAndPackedLightmaps) {
    for (uint8_t minor : {7, 8, 9}) {
        SCOPED_TRACE(minor);
        const GndFile file = SampleGnd(minor);
        CGndRes gnd;
        ASSERT_TRUE(LoadBytes(gnd, BuildGnd(file)));
        EXPECT_EQ(gnd.majorVersion, 1);
        EXPECT_EQ(gnd.minorVersion, minor);
        EXPECT_EQ(gnd.cellSize, 10.0f);
        EXPECT_EQ(gnd.textureCount, 2);
        EXPECT_EQ(gnd.textureNames, file.textures);
        EXPECT_EQ(gnd.lightmapCount, 2);
        EXPECT_EQ(gnd.surfaceCount, 3);
        // The version decides which of the two pointers is set, and GetLightmap has to follow the
        // matching path.
        EXPECT_EQ(gnd.lightmaps != nullptr, minor == 7);
        EXPECT_EQ(gnd.lightmapBlocks != nullptr, minor != 7);
        // The tables point into the kept image; nothing was copied.
        const uint8_t* begin = gnd.file.Data();
        const uint8_t* end = begin + gnd.file.Size();
        EXPECT_TRUE(gnd.surfaces > begin && gnd.surfaces < end);
        // Cells are the last table: 3 x 2 = 6 of them must end exactly at the end of the image,
        // which also proves the sizes of the tables before them.
        EXPECT_EQ(gnd.cells + 6 * CGndRes::kCellBytes, end);

        for (int i = 0; i < 2; ++i) {
            uint8_t out[256] = {};
            ASSERT_TRUE(gnd.GetLightmap(i, out));
            // The same 256 bytes must come out whether the lightmap was stored raw or in blocks.
            EXPECT_TRUE(std::equal(out, out + 256, file.lightmaps[static_cast<size_t>(i)].begin())) << i;
        }
        ::GndSurface s;
        ASSERT_TRUE(gnd.GetSurface(2, s));
        EXPECT_EQ(s.u[3], 0.75f);
        EXPECT_EQ(s.v[1], 0.75f);
        EXPECT_EQ(s.texture, 0);
        EXPECT_EQ(s.lightmap, 0);
        // The third surface has i = 2, which gives 0xFF102030 + 2.
        EXPECT_EQ(s.colour, 0xFF102032u);
        EXPECT_FALSE(gnd.GetSurface(3, s));  // the surface count: none
        EXPECT_FALSE(gnd.GetSurface(-1, s));

        ::GndCell cell;
        ASSERT_TRUE(gnd.GetCell(2, 1, cell));
        EXPECT_EQ(cell.h[0], -18.0f);
        EXPECT_EQ(cell.h[3], -22.5f);
        EXPECT_EQ(cell.top, -1);
        EXPECT_EQ(cell.front, 3);
        EXPECT_EQ(cell.right, 2);
        EXPECT_FALSE(gnd.GetSurface(cell.front, s));
        // Columns need their own check: x = 3 in row 0 would otherwise land on entry 3, which is
        // cell (0,1).
        EXPECT_FALSE(gnd.GetCell(3, 0, cell));
        EXPECT_FALSE(gnd.GetCell(0, 2, cell));
    }
}

TEST_F(GndTest, BlockUnpacksFiveBitValuesFromTheTopBit) {
    // A block is 40 bytes, or 64 values of five bits. 0xF8 has its top five bits set, and 31
    // shifted left by 3 gives 248.
    uint8_t block[40] = {0xF8};
    uint8_t out[64];
    CGndRes::UnpackBlock(block, out);
    EXPECT_EQ(out[0], 248);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(out[i], 0) << i;

    // Value 1 straddles the first two bytes: bits 5..9.
    uint8_t straddle[40] = {0x07, 0xC0};
    CGndRes::UnpackBlock(straddle, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 248);
    EXPECT_EQ(out[2], 0);
    uint8_t last[40] = {};
    // Value 63 takes bits 315 to 319, the low five bits of the last byte. It must be unpacked
    // without a look at the byte behind the block.
    last[39] = 0x1F;
    CGndRes::UnpackBlock(last, out);
    EXPECT_EQ(out[63], 248);
    EXPECT_EQ(out[62], 0);
}

TEST_F(GndTest, PackedLightmapIsWrittenTransposed) {
    // One lightmap whose four blocks are hand-made: the intensity block holds
    // 8 in value 1 (transposed to byte 8), colour block 2 holds 16 in value 8
    // (transposed to position 1, the green byte 64 + 3 + 1).
    tal::ByteWriter w;
    // The header is written by hand, field by field, because this test needs control over single
    // blocks. The order is signature, version, width, height, cell size, texture count and name
    // length.
    w.Raw("VTGN", 4);
    w.U8(1);
    w.U8(8);
    w.I32(0);
    w.I32(0);
    w.F32(10.0f);
    w.I32(0);
    w.I32(80);
    w.I32(1);
    // These bytes and the count before them make up the 16-byte lightmap header.
    w.Zeros(12);
    // A lightmap names its intensity block and then three colour blocks. Block 1 is all zero and
    // is used twice, which shows that blocks can be shared.
    for (int32_t b : {0, 1, 2, 1}) w.I32(b);
    w.I32(3);
    // 0x40 in the second byte sets the lowest bit of value 1, so the value is 1 and unpacks to 1
    // << 3 = 8.
    uint8_t intensity[40] = {0x00, 0x40}, zero[40] = {}, green[40] = {};
    green[5] = 0x10;  // value 8 occupies bits 40..44: 0b00010 -> 16
    w.Raw(intensity, 40);
    w.Raw(zero, 40);
    w.Raw(green, 40);
    w.I32(0);
    CGndRes gnd;
    ASSERT_TRUE(LoadBytes(gnd, w.Bytes()));
    uint8_t out[256];
    ASSERT_TRUE(gnd.GetLightmap(0, out));
    for (int i = 0; i < 256; ++i) {
        // A block index is row * 8 + column, and transposing swaps the two: value 1 goes to 8 and
        // value 8 to 1. Colours follow the 64 intensity bytes as triplets, so the green of
        // position 1 is byte 68.
        const uint8_t expected = i == 8 ? 8 : i == 64 + 3 + 1 ? 16 : 0;
        EXPECT_EQ(out[i], expected) << i;
    }
    EXPECT_FALSE(gnd.GetLightmap(1, out));
    EXPECT_FALSE(gnd.GetLightmap(-1, out));
}

TEST_F(GndTest, EmptyGroundLoads) {
    // A default layout has no cells, and that is a valid ground, not a refused one.
    GndFile file;
    CGndRes gnd;
    ASSERT_TRUE(LoadBytes(gnd, BuildGnd(file)));
    EXPECT_EQ(gnd.width, 0);
    EXPECT_EQ(gnd.height, 0);
    ::GndCell cell;
    EXPECT_FALSE(gnd.GetCell(0, 0, cell));
}

TEST_F(GndTest, MissingFileOrWrongSignatureIsRefusedSilently) {
    CGndRes gnd;
    EXPECT_FALSE(gnd.Load("absent.gnd"));
    EXPECT_EQ(gnd.hasSignature, 0);
    Bytes bytes = BuildGnd(SampleGnd(8));
    bytes[3] = 'X';
    EXPECT_FALSE(LoadBytes(gnd, bytes));
    // The same object is loaded twice, and a wrong signature leaves the field at 0, just as a
    // missing file does.
    EXPECT_EQ(gnd.hasSignature, 0);
    EXPECT_TRUE(notices.boxes.empty());
    EXPECT_TRUE(notices.log.empty());
}

// Damaged files: refused with a log line, the tables cleared, nothing read
// beyond the image (the sanitizer watches), no box.
TEST_F(GndTest, DamagedFilesAreRefused) {
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (uint8_t minor : {7, 8}) {
        const Bytes good = BuildGnd(SampleGnd(minor));
        // Every field boundary of the header, names and lightmap header, then
        // cuts through the tables.
        std::vector<size_t> cuts = {6, 9, 10, 14, 18, 22, 26, 105, 186, 190, 202};
        // A step of 37 makes the cuts fall at changing places within the table entries, not just
        // on their borders.
        for (size_t cut = 210; cut < good.size(); cut += 37) cuts.push_back(cut);
        // A file short by a single byte must be refused too.
        cuts.push_back(good.size() - 1);
        for (size_t cut : cuts)
            cases.push_back({"1." + std::to_string(minor) + " cut at " + std::to_string(cut),
                             Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    }
    auto patched = [](GndFile file, auto change) {
        change(file);
        return BuildGnd(file);
    };
    // Overwrites four bytes with v, lowest byte first. The cast to unsigned makes the shifts work
    // on the bit pattern of negative values.
    auto patchI32 = [](Bytes bytes, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return bytes;
    };
    const Bytes good8 = BuildGnd(SampleGnd(8));
    const size_t lightmapCountAt = 26 + 2 * 80;
    // The 16-byte lightmap header is followed by four 4-byte block numbers for each of the two
    // lightmaps: 186 + 16 + 32 = 234.
    const size_t blockCountAt = lightmapCountAt + 16 + 2 * 16;
    // The count itself takes 4 bytes and the eight blocks 40 each: 234 + 4 + 320 = 558.
    const size_t surfaceCountAt = blockCountAt + 4 + 8 * 40;
    cases.push_back({"texture count beyond the data", patchI32(good8, 18, 1000)});
    cases.push_back({"absurd texture count", patchI32(good8, 18, 0x7FFFFFFF)});
    cases.push_back({"negative texture count", patchI32(good8, 18, -2)});
    cases.push_back({"absurd name length", patchI32(good8, 22, 0x7FFFFFFF)});
    cases.push_back({"negative name length", patchI32(good8, 22, -80)});
    cases.push_back({"lightmap count beyond the data", patchI32(good8, lightmapCountAt, 100000)});
    cases.push_back({"negative lightmap count", patchI32(good8, lightmapCountAt, -1)});
    // Eight blocks are stored, so a count of nine shifts the place where the surface count is
    // read.
    cases.push_back({"block count beyond the data", patchI32(good8, blockCountAt, 9)});
    // Times an entry size that is a multiple of four, this count wraps to 0 in 32 bits, so a
    // narrow size check would let it pass.
    cases.push_back({"surface count beyond the data", patchI32(good8, surfaceCountAt, 0x40000000)});
    cases.push_back({"negative surface count", patchI32(good8, surfaceCountAt, -3)});
    cases.push_back({"absurd width", patchI32(good8, 6, 0x7FFFFFFF)});
    // Three columns make 0x30000000 cells, which still fits a signed 32-bit number, so the size in
    // bytes has to be checked against the data.
    cases.push_back({"absurd height", patchI32(good8, 10, 0x10000000)});
    // -3 times -2 is 6, the true number of cells, so a check of the product alone would accept it.
    // Each side must be tested for its sign.
    cases.push_back({"negative size", patchI32(patchI32(good8, 6, -3), 10, -2)});
    cases.push_back({"names without a length", patched(SampleGnd(8), [](GndFile& f) { f.nameLength = 0; })});

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        CGndRes gnd;
        EXPECT_FALSE(LoadBytes(gnd, cases[i].bytes, "d" + std::to_string(i) + ".gnd"));
        EXPECT_EQ(gnd.cells, nullptr);
        EXPECT_EQ(gnd.surfaces, nullptr);
        EXPECT_TRUE(gnd.textureNames.empty());
        uint8_t out[256];
        // A refused file has to leave the getters usable, so asking for a lightmap fails instead
        // of reading through a stale table.
        EXPECT_FALSE(gnd.GetLightmap(0, out));
    }
    EXPECT_TRUE(notices.boxes.empty());
    // One line for each refused file, no more and no fewer.
    EXPECT_EQ(notices.log.size(), cases.size());
}

// One surface or lightmap entry that names something outside the tables
// costs that surface its texture or lightmap, not the whole map: the map
// loads, the numbers read back as stored and the lightmap reads as missing.
TEST_F(GndTest, OutOfRangeNumbersKeepTheMap) {
    auto patchI32 = [](Bytes bytes, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return bytes;
    };
    auto patched = [](GndFile file, auto change) {
        change(file);
        return BuildGnd(file);
    };
    const size_t firstIndexEntry = 26 + 2 * 80 + 16;  // lightmap 0, intensity block number
    struct Case {
        const char* what;
        Bytes bytes;
        int surface;
        // Texture and lightmap are the stored numbers that GetSurface must return unchanged, even
        // when they point at nothing.
        int16_t texture;
        uint16_t lightmap;
        int unreadableLightmap;  // -1: both read
    };
    // With eight blocks, 0 to 7 are valid, so 8 is the first bad number. Offset 4 is the second
    // block number of lightmap 0, and 16 + 12 is the last one of lightmap 1.
    const Case cases[] = {
        {"texture number out of range", patched(SampleGnd(8), [](GndFile& f) { f.surfaces[1].texture = 2; }), 1, 2, 1, -1},
        {"negative texture number", patched(SampleGnd(7), [](GndFile& f) { f.surfaces[0].texture = -1; }), 0, -1, 0, -1},
        {"lightmap number out of range", patched(SampleGnd(7), [](GndFile& f) { f.surfaces[2].lightmap = 2; }), 2, 0, 2,
         -1},
        {"lightmap number with no lightmaps", patched(SampleGnd(9), [](GndFile& f) { f.lightmaps.clear(); }), 1, 1, 1,
         0},
        {"block number out of range", patchI32(BuildGnd(SampleGnd(8)), firstIndexEntry + 4, 8), 0, 0, 0, 0},
        {"negative block number", patchI32(BuildGnd(SampleGnd(8)), firstIndexEntry + 16 + 12, -1), 0, 0, 0, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        CGndRes gnd;
        ASSERT_TRUE(LoadBytes(gnd, c.bytes, "k" + std::to_string(i) + ".gnd"));
        EXPECT_EQ(gnd.width, 3);
        ::GndSurface s;
        // GetSurface succeeds and does not correct the numbers, so a user of the surface has to
        // check them before using them as an index.
        ASSERT_TRUE(gnd.GetSurface(c.surface, s));
        EXPECT_EQ(s.texture, c.texture);
        EXPECT_EQ(s.lightmap, c.lightmap);
        ::GndCell cell;
        EXPECT_TRUE(gnd.GetCell(2, 1, cell));
        // One bad block number makes its own lightmap unreadable and leaves the other intact. With
        // no lightmaps at all the loop does not run, and the check below covers that case.
        for (int m = 0; m < gnd.lightmapCount; ++m) {
            uint8_t out[256];
            EXPECT_EQ(gnd.GetLightmap(m, out), m != c.unreadableLightmap) << m;
        }
        uint8_t out[256];
        if (c.lightmap >= gnd.lightmapCount) {
            EXPECT_FALSE(gnd.GetLightmap(c.lightmap, out));
        }
    }
    EXPECT_TRUE(notices.log.empty());
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(GndTest, NameWithoutTerminatorStaysInItsField) {
    GndFile file = SampleGnd(7);
    // The first name fills its four-byte field with no room for a terminator, so reading must stop
    // at the field's end and not run into the next name.
    file.nameLength = 4;
    file.textures = {"abcdefgh", "xy"};
    CGndRes gnd;
    ASSERT_TRUE(LoadBytes(gnd, BuildGnd(file)));
    EXPECT_EQ(gnd.textureNames, (std::vector<std::string>{"abcd", "xy"}));
}

TEST_F(GndTest, ManagerLoadsGndWithoutFolder) {
    dir.Write("data/map.gnd", BuildGnd(SampleGnd(9)));
    // The manager finds the file directly below the data folder, and the capitals in the request
    // do not matter.
    auto* gnd = dynamic_cast<CGndRes*>(CResMgr::GetInstance().Get("Map.GND"));
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(gnd->width, 3);
    // Reset drops the tables that point into the image while the image itself stays open.
    gnd->Reset();
    EXPECT_EQ(gnd->cells, nullptr);
    EXPECT_TRUE(gnd->textureNames.empty());
    EXPECT_NE(gnd->file.Data(), nullptr);  // closed only by the destructor
    CResMgr::GetInstance().UnloadAll();
}

TEST_F(GndTest, FactsLineNamesTheCountsAndChecksTheHeights) {
    CGndRes gnd;
    ASSERT_TRUE(LoadBytes(gnd, BuildGnd(SampleGnd(9))));
    const std::string line = tal::DescribeResource(gnd);
    // The part after the crc32 mark depends on the contents, so the comparison stops just before
    // it.
    EXPECT_EQ(line.substr(0, line.find(" crc32=")), "ground v1.9 3x2 cell=10 textures=2 lightmaps=2 surfaces=3");
    GndFile changed = SampleGnd(9);
    // Changes one corner height of the last cell. The counts stay the same, so only the checksum
    // can make the two lines differ.
    changed.cells[5].h[3] = 0.5f;
    CGndRes other;
    // A second file name leaves t.gnd untouched while the first object still holds its image.
    ASSERT_TRUE(LoadBytes(other, BuildGnd(changed), "u.gnd"));
    EXPECT_NE(tal::DescribeResource(other), line);

    GatFile gat;
    gat.minor = 1;
    gat.width = 2;
    gat.height = 1;
    gat.cells.resize(2);
    dir.Write("data/t.gat", BuildGat(gat));
    C3dAttr attr;
    ASSERT_TRUE(attr.Load("t.gat"));
    const std::string attrLine = tal::DescribeResource(attr);
    EXPECT_EQ(attrLine.substr(0, attrLine.find(" crc32=")), "attributes v1.1 2x1");
    // The change is made in memory, not in the file, so the checksum has to be taken from the
    // loaded cells.
    attr.cells[1].type = 5;
    EXPECT_NE(tal::DescribeResource(attr), attrLine);
}

}  // namespace
