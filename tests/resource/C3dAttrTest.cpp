/*
 * Tests the ground grid read from GAT files: loading, cell types, heights, passability and the ray
 * test against a cell. Most loading tests build a file in memory, write it below data/ in a
 * temporary folder and load it by its bare name, while the geometry tests mostly fill the cells by
 * hand. The grid is centred on the world origin, so a grid of 10 cells of size 5 runs from -25 to
 * 25. NoticeCapture collects message boxes and log lines, which lets a test check what the user is
 * told as well as what is returned.
 */
#include "resource/C3dAttr.h"

#include "GatWriter.h"
#include "foundation/ByteWriter.h"
#include "resource/CResMgr.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal::tools;

// Spelled as hex escapes so that the compared bytes do not depend on the encoding of this source
// file.
const char kOldFileMessage[] =
    "Block Attr \xc0\xcc \xc1\xf6\xbf\xf8\xb5\xc7\xc1\xf6 \xbe\xca\xb4\xc2 \xbf\xbe\xb9\xf6\xc1\xaf\xc0\xc7 GAT "
    "\xc6\xc4\xc0\xcf\xc0\xd4\xb4\xcf\xb4\xd9. \xbb\xf5 \xb9\xf6\xc1\xaf\xc0\xc7 GROUNDKIT \xbf\xa1\xbc\xad "
    "\xb1\xb3\xc1\xa4\xc7\xcf\xbc\xbc\xbf\xe4";

// A w x h grid whose cell (c, r) has corner heights c + r, c + r + 1,
// c + r + 2, c + r + 3 and type (c + r) % 6.
GatFile Grid(int32_t w, int32_t h, uint8_t minor = 2) {
    GatFile gat;
    gat.minor = minor;
    gat.width = w;
    gat.height = h;
    // Rows are the outer loop, so cells lie row by row and cell (c, r) is entry r * w + c. In a 3
    // x 2 grid, cell (2, 1) is the last one, with heights 3 to 6 and type 3.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            GatCell cell;
            for (int k = 0; k < 4; ++k) cell.h[k] = static_cast<float>(c + r + k);
            cell.type = (c + r) % 6;
            gat.cells.push_back(cell);
        }
    return gat;
}

class AttrTest : public ::testing::Test {
protected:
    bool LoadBytes(C3dAttr& attr, const Bytes& bytes, const std::string& name = "t.gat") {
        dir.Write("data/" + name, bytes);
        return attr.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(AttrTest, EveryTakenVersionLoadsTheCellsInFileOrder) {
    for (uint8_t minor : {0, 1, 2}) {
        SCOPED_TRACE(minor);
        C3dAttr attr;
        ASSERT_TRUE(LoadBytes(attr, BuildGat(Grid(3, 2, minor))));
        EXPECT_EQ(attr.width, 3);
        EXPECT_EQ(attr.height, 2);
        EXPECT_EQ(attr.cellSize, 5);
        ASSERT_EQ(attr.cells.size(), 6u);
        const AttrCell* cell = attr.GetCell(2, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->h[0], 3.0f);
        EXPECT_EQ(cell->h[3], 6.0f);
        EXPECT_EQ(cell->type, 3);
        // Column 3 is one past the end. Without a check on the column itself, its flat index of 3
        // would reach cell (0, 1).
        EXPECT_EQ(attr.GetCell(3, 0), nullptr);
        EXPECT_EQ(attr.GetCell(0, -1), nullptr);
    }
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(AttrTest, UnsupportedVersionLoadsEmptyWithOneMessage) {
    for (auto [major, minor] : {std::pair<uint8_t, uint8_t>{1, 3}, {2, 0}, {0, 2}}) {
        SCOPED_TRACE(major * 10 + minor);
        notices.boxes.clear();
        GatFile gat = Grid(4, 4);
        gat.major = major;
        gat.minor = minor;
        C3dAttr attr;
        // An unsupported version still counts as loaded: the result is true with an empty grid,
        // unlike a wrong signature, which makes Load return false.
        EXPECT_TRUE(LoadBytes(attr, BuildGat(gat)));
        EXPECT_EQ(attr.width, 0);
        EXPECT_EQ(attr.height, 0);
        ASSERT_EQ(notices.boxes, std::vector<std::string>{"C3dAttr::Unsupported Version"});
        // Every later query falls outside the empty grid; the user is told once.
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(attr.GetCellType(static_cast<float>(i), 0.0f), 1);
            EXPECT_EQ(attr.GetHeight(static_cast<float>(i), 0.0f), 0.0f);
            EXPECT_FALSE(attr.IsPassable(0, 0));
        }
        // One box is for the version and two come from the first position outside the grid, one
        // for each coordinate. The remaining rounds add none.
        EXPECT_EQ(notices.boxes.size(), 3u);
    }
}

TEST_F(AttrTest, CellTypeOutsideTheGridShowsThePositionOnce) {
    C3dAttr attr;
    ASSERT_TRUE(LoadBytes(attr, BuildGat(Grid(10, 10))));
    EXPECT_EQ(attr.GetCellType(-25.0f, -25.0f), 0);
    // (24.9 + 25) / 5 is 9.98, so this is still column 9, in row 0.
    EXPECT_EQ(attr.GetCellType(24.9f, -25.0f), (9 + 0) % 6);
    // Column 10 does not exist, so type 1 comes back and the position is shown cut to whole
    // numbers, 25 and -3. The two later misses give the same type without another box.
    EXPECT_EQ(attr.GetCellType(25.7f, -3.2f), 1);
    EXPECT_EQ(attr.GetCellType(99.0f, 99.0f), 1);
    EXPECT_EQ(attr.GetCellType(1e30f, NAN), 1);
    EXPECT_EQ(notices.boxes, (std::vector<std::string>{"25\n", "-3\n"}));
}

TEST_F(AttrTest, MissingFileOrWrongSignatureIsRefusedWithTheMessage) {
    const std::vector<Bytes> cases = {{}, {'V', 'T', 'A'}, {'V', 'T', 'A', 'X', 1, 2}, {'v', 't', 'a', 't', 1, 2}};
    // The round past the last case asks for a file that was not written, and it has to end in the
    // same message as a bad signature.
    for (size_t i = 0; i <= cases.size(); ++i) {
        SCOPED_TRACE(i);
        notices.boxes.clear();
        C3dAttr attr;
        const bool loaded = i < cases.size() ? LoadBytes(attr, cases[i]) : attr.Load("absent.gat");
        EXPECT_FALSE(loaded);
        EXPECT_EQ(notices.boxes, std::vector<std::string>{kOldFileMessage});
    }
}

// Damaged files: refused, nothing read beyond the data, nothing allocated
// beyond it, no box.
TEST_F(AttrTest, DamagedFilesAreRefused) {
    const Bytes good = BuildGat(Grid(3, 2));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // A header takes 14 bytes: signature, two version bytes, width and height. Each cell takes 20.
    // The cuts fall just before and at the end of the version, the width, the height and the first
    // cell, and the last one drops only the final byte.
    for (size_t cut : {5u, 6u, 9u, 10u, 13u, 14u, 33u, 34u, static_cast<unsigned>(good.size() - 1)})
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    auto withSize = [&](int32_t w, int32_t h) {
        tal::ByteWriter bw;
        bw.Raw("VTAT", 4);
        bw.U8(1);
        bw.U8(2);
        bw.I32(w);
        bw.I32(h);
        // Room for exactly six cells of 20 bytes.
        bw.Zeros(120);
        return bw.Bytes();
    };
    // Seven cells need 140 bytes, one cell more than there is.
    cases.push_back({"count beyond the data", withSize(7, 1)});
    cases.push_back({"absurd size", withSize(0x7FFFFFFF, 0x7FFFFFFF)});
    // -1 * -6 is 6, which matches the data exactly, so checking the product alone would let this
    // through.
    cases.push_back({"negative width", withSize(-1, -6)});
    cases.push_back({"negative height", withSize(3, -1)});
    // The product is 2^32, which wraps to 0 in 32 bits and would then pass for an empty grid.
    cases.push_back({"product overflows 32 bits", withSize(65536, 65536)});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].what) + " " + std::to_string(i));
        C3dAttr attr;
        EXPECT_FALSE(LoadBytes(attr, cases[i].bytes, "d" + std::to_string(i) + ".gat"));
        EXPECT_EQ(attr.width * attr.height, 0);
    }
    EXPECT_TRUE(notices.boxes.empty());
    // Damage is reported in the log, one line for each refused file, and not in a box.
    EXPECT_EQ(notices.log.size(), cases.size());
}

// Zero is a legal size, unlike a negative one. With no cells, each position is outside: height 0
// and not passable.
TEST_F(AttrTest, ZeroByZeroGridLoads) {
    C3dAttr attr;
    EXPECT_TRUE(LoadBytes(attr, BuildGat(Grid(0, 0))));
    EXPECT_EQ(attr.GetHeight(0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(attr.IsPassable(0, 0));
}

TEST_F(AttrTest, HeightInterpolatesTheCornersInWorldCoordinates) {
    C3dAttr attr;
    attr.SetSize(10, 10);
    // Corners 0 and 1 lie on the low z side and 2 and 3 on the high one, with x growing within
    // each pair.
    for (AttrCell& cell : attr.cells) cell = AttrCell{{0, 10, 0, 10}, 0};
    *attr.GetCell(0, 0) = AttrCell{{1, 2, 3, 4}, 0};
    *attr.GetCell(9, 9) = AttrCell{{0, 0, 8, 8}, 0};
    struct Case {
        float x, z, expected;
    };
    // For (22.5, 23.75) the grid position is 47.5 / 5 = 9.5 and 48.75 / 5 = 9.75, so cell (9, 9)
    // is read at 0.75 of its depth: 8 * 0.75 = 6. For x = -25.01 the column is -0.002, which
    // truncates to 0, and the height is 1 - 0.002 = 0.998.
    const Case cases[] = {
        {-25.0f, -25.0f, 1.0f},   // first corner of cell (0, 0)
        {-20.01f, -25.0f, 2.0f},  // near corner 1
        {-25.0f, -20.01f, 3.0f},  // near corner 2
        {-22.5f, -22.5f, 2.5f},   // centre: mean of the corners
        {2.5f, 2.5f, 5.0f},       // centre of cell (5, 5)
        {0.0f, 0.0f, 0.0f},       // first corner of cell (5, 5)
        {22.5f, 23.75f, 6.0f},    // three quarters down cell (9, 9)
        {25.0f, 0.0f, 0.0f},      // already outside
        // The column truncates toward zero: a sliver left of the grid still
        // reads cell 0, extrapolated.
        {-25.01f, -25.0f, 0.998f},
        {-30.01f, 0.0f, 0.0f},  // outside on the left
        {0.0f, 1e9f, 0.0f},
        {NAN, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        // The tolerance is needed because points such as -20.01 only come near a corner: the exact
        // height there is 1.998, not 2.
        EXPECT_NEAR(attr.GetHeight(c.x, c.z), c.expected, 0.01f);
    }
}

// Walkers ask for a height every step: the answer must be the plain
// bilinear one to the bit, over the whole grid, its edges and just beyond.
TEST_F(AttrTest, HeightIsTheBilinearReadToTheBit) {
    C3dAttr attr;
    // Odd sizes put the borders at 17.5 and 12.5, so halving the size as an integer would shift
    // the grid and show up here.
    attr.SetSize(7, 5);
    attr.cellSize = 5;
    uint32_t seed = 12345;
    const auto next = [&] {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same heights
        // in each run, between -100 and about 106.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 20000) / 97.0f - 100.0f;
    };
    for (AttrCell& cell : attr.cells) cell = AttrCell{{next(), next(), next(), next()}, 0};
    const auto reference = [&](float x, float z) {
        const float s = 5.0f;
        const float fx = x + 7.0f * s * 0.5f, fz = z + 5.0f * s * 0.5f;
        const float cf = std::trunc(fx / s), rf = std::trunc(fz / s);
        // The negated comparisons also catch NaN, for which each comparison is false. The test has
        // to come before the casts below, since converting a float that does not fit into an int
        // is undefined.
        if (!(cf >= 0.0f) || !(rf >= 0.0f) || cf >= 7.0f || rf >= 5.0f) return 0.0f;
        const AttrCell& cell = *attr.GetCell(static_cast<int>(cf), static_cast<int>(rf));
        const float tz = fz - rf * s, tx = fx - cf * s;
        // Both sides are interpolated along z first and then joined along x. The order of the
        // operations matters: a formula that is equal on paper may round differently and fail the
        // bitwise comparison.
        const float left = cell.h[0] + (cell.h[2] - cell.h[0]) * tz / s;
        const float right = cell.h[1] + (cell.h[3] - cell.h[1]) * tz / s;
        return left + (right - left) * tx / s;
    };
    std::vector<float> xs, zs;
    // A step of 1/16 is exact in a float, so the samples do not drift and land exactly on the cell
    // borders.
    for (float v = -24.0f; v <= 24.0f; v += 0.0625f) xs.push_back(v), zs.push_back(v);
    // Besides the borders, -22.5 is included because truncation moves the real cut-off for x one
    // cell further out, from -17.5 to -22.5. For z it moves from -12.5 to -17.5. Each edge is
    // tried with the three floats just below it and the one just above.
    for (float edge : {-17.5f, -12.5f, 17.5f, -22.5f, 12.5f, -0.0f}) {
        float below = edge;
        for (int i = 0; i < 4; ++i, below = std::nextafter(below, -1e9f)) xs.push_back(below), zs.push_back(below);
        xs.push_back(std::nextafter(edge, 1e9f)), zs.push_back(std::nextafter(edge, 1e9f));
    }
    for (float odd : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, -22.4999f, -17.5001f}) xs.push_back(odd), zs.push_back(odd);
    for (float x : xs)
        for (float z : zs) {
            const float got = attr.GetHeight(x, z), want = reference(x, z);
            // Comparing bytes is stricter than ==, which would treat -0 and +0 as equal.
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << x << "," << z << ": " << got << " vs " << want;
        }
}

TEST_F(AttrTest, PassabilityByType) {
    C3dAttr attr;
    attr.SetSize(7, 1);
    for (int t = 0; t < 7; ++t) attr.GetCell(t, 0)->type = t;
    // Types 1 and 5 block; the other types from 0 to 6 can be walked on.
    const bool expected[] = {true, false, true, true, true, false, true};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(attr.IsPassable(t, 0), expected[t]) << t;
    EXPECT_FALSE(attr.IsPassable(-1, 0));
    EXPECT_FALSE(attr.IsPassable(7, 0));
    EXPECT_FALSE(attr.IsPassable(0, 1));
}

TEST_F(AttrTest, HeightRangeOverTheCellsInTheGrid) {
    C3dAttr attr;
    ASSERT_TRUE(LoadBytes(attr, BuildGat(Grid(4, 3))));
    struct Case {
        AttrRect rect;
        float low, high;
    };
    // The right and bottom cells of a rectangle are included: {1, 1, 2, 2} runs from 1 + 1 = 2 up
    // to 2 + 2 + 3 = 7. Larger rectangles are clipped to the grid. When no cell is left, low stays
    // above high, which is how a caller can recognise an empty range.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 3},
        {{1, 1, 2, 2}, 2, 7},
        {{-5, -5, 100, 100}, 0, 8},
        {{4, 0, 9, 9}, 999999, -999999},
        {{-3, -3, -1, -1}, 999999, -999999},
        {{2, 2, 1, 1}, 999999, -999999},
    };
    for (const Case& c : cases) {
        float low = 0, high = 0;
        attr.GetHeightRange(c.rect, low, high);
        EXPECT_EQ(low, c.low) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(high, c.high) << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(AttrTest, CellToWorldUsesIntegerHalves) {
    C3dAttr attr;
    attr.SetSize(5, 3);
    float out[2];
    // The half is an integer division: 5 / 2 is 2, so column 0 lies at (0 - 2) * 5 = -10. With an
    // odd size this is the centre of the cell, as the grid itself begins at -12.5.
    attr.CellToWorld(0, 0, out);
    EXPECT_EQ(out[0], -10.0f);
    EXPECT_EQ(out[1], -5.0f);
    attr.CellToWorld(4, 2, out);
    EXPECT_EQ(out[0], 10.0f);
    EXPECT_EQ(out[1], 5.0f);
}

TEST_F(AttrTest, IntersectCellTestsBothTrianglesAtTheCellsCorners) {
    C3dAttr attr;
    attr.SetSize(2, 2);
    *attr.GetCell(1, 0) = AttrCell{{1, 2, 3, 4}, 0};
    std::vector<std::vector<float>> seen;
    std::vector<float> answers;
    std::vector<bool> hits;
    // Stands in for the ray test: it records the corners it is given and answers by call number.
    // That number comes from the size of seen, so seen must be cleared before each IntersectCell
    // call. It sets t even when it reports a miss.
    auto test = [&](const float a[3], const float b[3], const float c[3], float& t) {
        seen.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
        const size_t i = seen.size() - 1;
        t = answers[i];
        return static_cast<bool>(hits[i]);
    };
    answers = {7.0f, 3.0f};
    hits = {true, true};
    EXPECT_EQ(attr.IntersectCell(test, 1, 0), 3.0f);
    // Cell (1, 0) spans x 0..5 and z -5..0.
    const std::vector<std::vector<float>> triangles = {{0, 1, -5, 5, 2, -5, 0, 3, 0}, {5, 2, -5, 5, 4, 0, 0, 3, 0}};
    // Each corner is x, height, z. The cell is split along the line from corner 1 to corner 2,
    // giving the triangles 0, 1, 2 and 1, 3, 2.
    EXPECT_EQ(seen, triangles);

    seen.clear();
    hits = {false, true};
    EXPECT_EQ(attr.IntersectCell(test, 1, 0), 3.0f);
    seen.clear();
    // The second triangle misses but still writes 3, so the expected 7 proves that the distance of
    // a miss is ignored.
    hits = {true, false};
    EXPECT_EQ(attr.IntersectCell(test, 1, 0), 7.0f);
    seen.clear();
    hits = {false, false};
    EXPECT_EQ(attr.IntersectCell(test, 1, 0), C3dAttr::kNoHit);
    seen.clear();
    // A cell outside the grid answers 0, not kNoHit, and the ray test is not called at all.
    EXPECT_EQ(attr.IntersectCell(test, 2, 0), 0.0f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AttrTest, ManagerLoadsGatWithoutFolderAndResetKeepsStorage) {
    dir.Write("data/map.gat", BuildGat(Grid(2, 2)));
    // The file is stored in lower case below data/, so the manager has to supply the folder and
    // cope with the upper-case name.
    auto* attr = dynamic_cast<C3dAttr*>(CResMgr::GetInstance().Get("MAP.GAT"));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->width, 2);
    const size_t capacity = attr->cells.capacity();
    attr->Reset();
    EXPECT_EQ(attr->width, 0);
    // Reset empties the grid but keeps the allocated cells, so a later map of up to the same size
    // needs no new allocation.
    EXPECT_EQ(attr->cells.capacity(), capacity);
    // Clone hands over a raw pointer that the caller must free, hence the unique_ptr.
    std::unique_ptr<CRes> clone(attr->Clone());
    EXPECT_EQ(dynamic_cast<C3dAttr*>(clone.get())->cellSize, 5);
    CResMgr::GetInstance().UnloadAll();
}

}  // namespace
