/*
 * Builds small ground maps in memory and checks the mesh, lighting, queries and draw calls that
 * C3dGround15 makes from them. Most tests shape a GndFile, write it out as bytes and load it
 * through CGndRes before building the ground; the damaged-input tests fill a CGndRes by hand
 * instead. The fixture supplies the fake display and the global renderer that drawing goes
 * through, and resets the global flags the drawing tests change. Expected values follow from three
 * conventions: corners run 0 and 1 along the near-z edge then 2 and 3, the map is centred on the
 * origin, and y grows downward, so a larger height lies lower.
 */
#include "world/C3dGround.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/renderer/CRenderer.h"
#include "GndWriter.h"
#include "foundation/ByteWriter.h"
#include "resource/C3dAttr.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/FakeGpuDevice.h"
#include "support/TempDir.h"
#include "world/MapWeather.h"
#include "world/WorldDrawFlags.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::tools::BuildGnd;
using tal::tools::GndFile;
using tal::tools::GndLightmap;

// The range reported for a cell without a top surface. Low lies above high, so folding it into a
// running minimum and maximum changes neither.
constexpr float kNoLow = 999999.0f, kNoHigh = -999999.0f;

// Every byte of the lightmap the same brightness and colour.
GndLightmap UniformLightmap(uint8_t brightness, uint8_t r, uint8_t g, uint8_t b) {
    // 256 bytes for 8 x 8 texels: 64 brightness bytes come first, then 64 colour triples, so texel
    // i has its brightness at i and its red at 64 + 3 x i.
    GndLightmap lm{};
    for (int i = 0; i < 64; ++i) {
        lm[static_cast<size_t>(i)] = brightness;
        lm[static_cast<size_t>(64 + 3 * i)] = r;
        lm[static_cast<size_t>(64 + 3 * i + 1)] = g;
        lm[static_cast<size_t>(64 + 3 * i + 2)] = b;
    }
    return lm;
}

// Texel (row, column) holds brightness 8 x row + column and colour (row, column, seed).
GndLightmap PatternLightmap(uint8_t seed) {
    GndLightmap lm{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const int at = row * 8 + column;
            lm[static_cast<size_t>(at)] = static_cast<uint8_t>(at);
            lm[static_cast<size_t>(64 + 3 * at)] = static_cast<uint8_t>(row * 10);
            lm[static_cast<size_t>(64 + 3 * at + 1)] = static_cast<uint8_t>(column * 10);
            lm[static_cast<size_t>(64 + 3 * at + 2)] = seed;
        }
    return lm;
}

// w x h flat cells, surface i is the top of cell i; no walls.
GndFile FlatGnd(int w, int h) {
    GndFile gnd;
    gnd.minor = 7;  // raw lightmaps: bytes arrive unchanged
    gnd.width = w;
    gnd.height = h;
    gnd.textures = {"ground\\a.bmp"};
    gnd.lightmaps = {UniformLightmap(100, 64, 32, 16)};
    // Cells are stored row by row, so cell (column, row) has index row x w + column. Tests rely on
    // this when they edit cells directly.
    for (int i = 0; i < w * h; ++i) {
        tal::tools::GndSurface s;
        s.colour = 0xFFC8C8C8u;
        for (int k = 0; k < 4; ++k) {
            // Corner k takes u from bit 0 and v from bit 1, giving (0,0), (1,0), (0,1), (1,1), the
            // same corner order as the heights.
            s.u[k] = static_cast<float>(k & 1);
            s.v[k] = static_cast<float>(k >> 1);
        }
        gnd.surfaces.push_back(s);
        tal::tools::GndCell cell;
        cell.top = i;
        gnd.cells.push_back(cell);
    }
    return gnd;
}

// Gives a test a display, a renderer and a data folder, and undoes the global state afterwards so
// that tests can run in any order.
class GroundTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        // The tables are filled before a test builds or draws anything, since the water waves and
        // the lighting are checked against exact sine and slope values.
        InitTrigTables();
        renderer = std::make_unique<CRenderer>(&renderDevice, nullptr);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
        // Moves the world 100 away along z. The eye then lies in the plane y 0, so flat ground at
        // height 0 projects to the middle screen row, 300 of 600.
        view.MakeTranslation(0.0f, 0.0f, 100.0f);
    }
    void TearDown() override {
        // The global pointer is cleared before the renderer it points to is destroyed, so nothing
        // can reach a dead renderer through it.
        g_renderer = nullptr;
        renderer.reset();
        SinglePassLightmaps = 0;
        ViewTintFlag = 0;
        GetMapWeather().AmbientTint[0] = GetMapWeather().AmbientTint[1] = GetMapWeather().AmbientTint[2] = 1.0f;
        // Neither the textures made against this fake display nor the names
        // this data folder lacks may carry over into the next test.
        CTexMgr::GetInstance().UnloadAll();
        CResMgr::GetInstance().UnloadAll();
        FakeDisplay::TearDown();
    }

    // Loads the file through the resource reader and builds the ground from it.
    void Build(const GndFile& file, C3dGround15& ground, const Vector3& light = {0, 1, 0},
               std::array<float, 3> diffuse = {1, 1, 1}, std::array<float, 3> ambient = {0, 0, 0}) {
        // The counter is static, so names stay distinct across the tests of one run and a file
        // cannot be mistaken for one loaded earlier under the same name.
        static int serial = 0;
        const std::string name = "g" + std::to_string(++serial) + ".gnd";
        dir.Write("data/" + name, BuildGnd(file));
        auto res = std::make_unique<CGndRes>();
        // A failed ASSERT returns from this helper and not from the calling test, which goes on
        // with an unbuilt ground. This form of ASSERT also needs the helper to return void.
        ASSERT_TRUE(res->Load(name.c_str()));
        ground.Build(res.get(), light, diffuse.data(), ambient.data());
        // The fixture keeps the resource until the test body has ended, so it outlives the grounds
        // declared inside that body.
        resources.push_back(std::move(res));
    }

    tal::test::TempDir dir{true};
    tal::test::FakeGpuDevice renderDevice;
    std::unique_ptr<CRenderer> renderer;
    std::vector<std::unique_ptr<CGndRes>> resources;
    Matrix view;
};

TEST_F(GroundTest, SurfacesAndWallsByPosition) {
    // Every cell names a top (0), a front wall (1) and a right wall (2).
    auto walled = [](int w, int h) {
        GndFile gnd = FlatGnd(w, h);
        // Cuts or pads the table to exactly three records, whatever the map size. A map of one
        // cell starts with one surface and gains two default ones.
        gnd.surfaces.resize(3);
        for (auto& cell : gnd.cells) cell = tal::tools::GndCell{{0, 1, 2, 3}, 0, 1, 2};
        return gnd;
    };
    struct Case {
        const char* what;
        int w, h, column, row;
        bool top, front, right;
    };
    // A front wall joins a cell to the next row and a right wall joins it to the next column.
    // Where that neighbour does not exist the wall is dropped, although the file names a surface
    // for it.
    const Case cases[] = {
        {"inner cell has both walls", 3, 3, 1, 1, true, true, true},
        {"width 1: no right walls", 1, 3, 0, 0, true, true, false},
        {"last row: no front walls", 3, 3, 1, 2, true, false, true},
        {"last column: no right wall", 3, 3, 2, 0, true, true, false},
        {"one cell: no walls", 1, 1, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C3dGround15 ground;
        Build(walled(c.w, c.h), ground);
        const GroundCell* cell = ground.CellAt(c.column, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->top != nullptr, c.top);
        EXPECT_EQ(cell->front != nullptr, c.front);
        EXPECT_EQ(cell->right != nullptr, c.right);
        // A stamp of -1 marks a cell not yet drawn; RenderCells later writes the frame number
        // here.
        EXPECT_EQ(cell->frameStamp, -1);
    }

    // Positions: cell (1, 0) of a 3 x 2 map with cell size 10 spans x 0..10,
    // z -10..0; the next row lies lower, the right neighbour's h0 is 7.
    // Surfaces are records of the resource: each cell names its own here.
    GndFile gnd = walled(3, 2);
    gnd.surfaces.resize(18);
    // Cell i takes surfaces 3i, 3i + 1 and 3i + 2, hence the 18 records for six cells. If cells
    // shared a record, its vertices would hold the positions of just one of them.
    for (int i = 0; i < 6; ++i) gnd.cells[static_cast<size_t>(i)] = {{0, 1, 2, 3}, 3 * i, 3 * i + 1, 3 * i + 2};
    // Cells 3 to 5 form row 1. Raising their h0 and h1 to 5 moves the edge that touches row 0,
    // which becomes the lower edge of the front walls.
    for (int c = 0; c < 3; ++c) gnd.cells[static_cast<size_t>(3 + c)].h[0] = gnd.cells[3 + c].h[1] = 5.0f;
    gnd.cells[2].h[0] = 7.0f;
    C3dGround15 ground;
    Build(gnd, ground);
    const GroundCell& cell = *ground.CellAt(1, 0);
    // Column 1 of 3 starts at (1 - 3 / 2) x 10 = 0 with integer division, and row 0 of 2 starts at
    // (0 - 1) x 10 = -10. The y values are the cell's own heights 0 to 3.
    const float top[4][3] = {{0, 0, -10}, {10, 1, -10}, {0, 2, 0}, {10, 3, 0}};
    // Vertices 0 and 1 are this cell's corners 2 and 3; vertices 2 and 3 are corners 0 and 1 of
    // the cell in the next row.
    const float front[4][3] = {{0, 2, 0}, {10, 3, 0}, {0, 5, 0}, {10, 5, 0}};
    // Vertices 0 and 1 are this cell's corners 3 and 1, in that order; vertices 2 and 3 are
    // corners 2 and 0 of the right neighbour, so its h0 of 7 shows up last.
    const float right[4][3] = {{10, 3, 0}, {10, 1, -10}, {10, 2, 0}, {10, 7, -10}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const GroundVertex* got[3] = {&cell.top->vertices[k], &cell.front->vertices[k], &cell.right->vertices[k]};
        // An array of three pointers to rows of three floats, so want[s][k] is the position of
        // vertex k in surface s.
        const float(*want[3])[3] = {top, front, right};
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(got[s]->x, want[s][k][0]) << s;
            EXPECT_EQ(got[s]->y, want[s][k][1]) << s;
            EXPECT_EQ(got[s]->z, want[s][k][2]) << s;
        }
        // Building places the water quad over the top surface but leaves its height at 0. The wave
        // heights are filled in when the water is drawn.
        EXPECT_EQ(cell.water[k][0], top[k][0]);
        EXPECT_EQ(cell.water[k][1], 0.0f);
        EXPECT_EQ(cell.water[k][2], top[k][2]);
    }

    // Surface numbers outside the table mean "none".
    for (int32_t index : {-1, 3, 1 << 30}) {
        SCOPED_TRACE(index);
        GndFile odd = walled(2, 2);
        odd.cells[0].top = odd.cells[0].front = odd.cells[0].right = index;
        C3dGround15 g;
        Build(odd, g);
        EXPECT_EQ(g.CellAt(0, 0)->top, nullptr);
        EXPECT_EQ(g.CellAt(0, 0)->front, nullptr);
        EXPECT_EQ(g.CellAt(0, 0)->right, nullptr);
        // A bad number in one cell must not cost the other cells their surfaces.
        EXPECT_NE(g.CellAt(1, 1)->top, nullptr);
    }
}

TEST_F(GroundTest, LightmapsPackedInPages) {
    GndFile gnd = FlatGnd(2, 1);
    // A page holds 32 x 32 lightmaps of 8 x 8 texels, 1024 in 256 x 256 texels. With 1025 of them,
    // number 1023 fills the last slot of page 0 and 1024 opens page 1.
    gnd.lightmaps.assign(1025, UniformLightmap(1, 2, 3, 4));
    gnd.lightmaps[1023] = PatternLightmap(200);
    gnd.lightmaps[1024] = PatternLightmap(100);
    gnd.surfaces[0].lightmap = 1023;
    gnd.surfaces[1].lightmap = 1024;
    C3dGround15 ground;
    Build(gnd, ground);
    ASSERT_EQ(ground.lightmapCount, 1025);
    ASSERT_EQ(ground.pageCount, 2);
    ASSERT_EQ(ground.lightmapPages.size(), 2u);

    struct Case {
        int index, page;
        float ua, va, ub, vb;
        int pageX, pageY;  // texel (0, 0) in the page
    };
    // UVs are inset by one texel so that filtering does not pick up the neighbouring lightmap.
    // Number 33 sits in slot column 1, row 1, starting at texel 8, so its UVs run from 9 / 256 to
    // 15 / 256.
    const Case cases[] = {
        {0, 0, 1 / 256.f, 1 / 256.f, 7 / 256.f, 7 / 256.f, 0, 0},
        {33, 0, 9 / 256.f, 9 / 256.f, 15 / 256.f, 15 / 256.f, 8, 8},
        {1023, 0, 249 / 256.f, 249 / 256.f, 255 / 256.f, 255 / 256.f, 248, 248},
        {1024, 1, 1 / 256.f, 1 / 256.f, 7 / 256.f, 7 / 256.f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const GroundLightmap& lm = ground.lightmaps[static_cast<size_t>(c.index)];
        EXPECT_EQ(lm.page, ground.lightmapPages[static_cast<size_t>(c.page)].get());
        const float want[4][2] = {{c.ua, c.va}, {c.ub, c.va}, {c.ua, c.vb}, {c.ub, c.vb}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(lm.uv[k][0], want[k][0]) << k;
            EXPECT_FLOAT_EQ(lm.uv[k][1], want[k][1]) << k;
        }
        // Texel (row 2, column 3) of the lightmap in the page.
        const GndLightmap& source = gnd.lightmaps[static_cast<size_t>(c.index)];
        const int at = 2 * 8 + 3;
        // Brightness goes into the alpha byte and the colour into red, green and blue. For
        // lightmap 1023 this texel has brightness 19 and colour (20, 30, 200), which makes
        // 0x13141EC8.
        const uint32_t texel = uint32_t{source[at]} << 24 | uint32_t{source[64 + 3 * at]} << 16 |
                               uint32_t{source[64 + 3 * at + 1]} << 8 | source[64 + 3 * at + 2];
        EXPECT_EQ(Surface(*lm.page).Texel(static_cast<uint32_t>(c.pageX + 3), static_cast<uint32_t>(c.pageY + 2)),
                  texel);
    }

    // Colour from texel (4, 4), quadrant samples from (1, 1), (1, 5), (5, 1), (5, 5).
    const GroundLightmap& lm = ground.lightmaps[1023];
    EXPECT_EQ(lm.colour[0], 40);
    EXPECT_EQ(lm.colour[1], 40);
    EXPECT_EQ(lm.colour[2], 200);
    // Packed as brightness, red, green, blue. Texel (1, 5) has brightness 13 and colour (10, 50,
    // 200), giving 0x0D0A32C8.
    const uint32_t quadrants[4] = {0x090A0AC8u, 0x0D0A32C8u, 0x29320AC8u, 0x2D3232C8u};
    for (int q = 0; q < 4; ++q) EXPECT_EQ(lm.quadrant[q], quadrants[q]) << q;

    // The surfaces carry their lightmap's page and UVs; the ground colour doubles, capped.
    const GroundSurface& second = *ground.CellAt(1, 0)->top;
    EXPECT_EQ(second.lightmap, &ground.lightmaps[1024]);
    EXPECT_EQ(second.lightmapPage, ground.lightmapPages[1].get());
    EXPECT_FLOAT_EQ(second.vertices[3].lu, 7 / 256.f);
    int r = 0, g = 0, b = 0;
    // With two columns, x -5 falls in column 0. The lightmap colour (40, 40, 200) doubles to (80,
    // 80, 400), and blue is capped at 255.
    ground.GetLightColour(-5.0f, 0.0f, 5.0f, r, g, b);  // cell (0, 0): colour 40, 40, 200
    EXPECT_EQ(r, 80);
    EXPECT_EQ(g, 80);
    EXPECT_EQ(b, 255);
    ground.GetLightColour(5.0f, 0.0f, 5.0f, r, g, b);  // cell (1, 0): colour 40, 40, 100
    EXPECT_EQ(b, 200);
    // Just left of the map, exactly on its right edge, far beyond the range of an int, and not a
    // number. The last two have to be caught before a float becomes a cell number, because that
    // conversion is undefined in C++.
    for (const float x : {-10.01f, 10.0f, 1e30f, NAN}) {
        ground.GetLightColour(x, 0.0f, 5.0f, r, g, b);
        // With channels capped at 255, this sum is reached only when all three are full white.
        EXPECT_EQ(r + g + b, 3 * 255) << x;
    }
}

TEST_F(GroundTest, CornerLighting) {
    const float slope[4] = {0, 10, 0, 10};  // rises to the right at 45 degrees
    // Takes four heights and one colour per cell, row by row. A colour of 0 serves as the sign for
    // a cell without a top.
    auto cells = [](std::vector<std::vector<float>> heights, std::vector<uint32_t> colours, int w, int h) {
        GndFile gnd = FlatGnd(w, h);
        for (size_t i = 0; i < gnd.cells.size(); ++i) {
            for (int k = 0; k < 4; ++k) gnd.cells[i].h[k] = heights[i][static_cast<size_t>(k)];
            gnd.surfaces[i].colour = colours[i];
            if (colours[i] == 0) gnd.cells[i].top = -1;  // 0: no top
        }
        return gnd;
    };
    const std::vector<float> s(slope, slope + 4), flat = {0, 0, 0, 0}, low = {10, 10, 10, 10};
    const std::vector<float> raised = {5, 5, 5, 5};
    const uint32_t grey = 0xFFC8C8C8u, dark = 0xFF646464u;
    struct Case {
        const char* what;
        GndFile gnd;
        std::array<float, 3> diffuse, ambient;
        int column, row, surface, corner;  // surface 0 top, 1 front wall
        uint32_t colour;
    };
    // A corner averages the unit normals of the triangles meeting there at the same height, but
    // takes its base colour from one owning cell: itself, right, below or down-right for corners 0
    // to 3. A slope alone gives 200 x 0.7071 = 141, or 0x8D. Two flat triangles of the left
    // neighbour joined to it give 2.707 / 2.798 = 0.9675, and 200 x 0.9675 = 193, or 0xC1. The
    // neighbour's darker colour plays no part.
    const Case cases[] = {
        {"own triangle only", cells({s}, {grey}, 1, 1), {1, 1, 1}, {0, 0, 0}, 0, 0, 0, 0, 0xFF8D8D8Du},
        {"ambient adds, capped at 1", cells({s}, {grey}, 1, 1), {1, 1, 1}, {0.2f, 0.5f, 0}, 0, 0, 0, 0,
         0xFFB5C88Du},
        {"light per channel", cells({flat}, {grey}, 1, 1), {1, 0.5f, 0}, {0, 0, 0}, 0, 0, 0, 0, 0xFFC86400u},
        {"corner owned by a missing cell is black", cells({s}, {grey}, 1, 1), {1, 1, 1}, {0, 0, 0}, 0, 0, 0, 1,
         0xFF000000u},
        {"owner without top is black", cells({flat, flat}, {grey, 0}, 2, 1), {1, 1, 1}, {0, 0, 0}, 0, 0, 0, 1,
         0xFF000000u},
        {"flat left neighbour joins corner 0", cells({flat, s}, {dark, grey}, 2, 1), {1, 1, 1}, {0, 0, 0}, 1, 0, 0,
         0, 0xFFC1C1C1u},
        {"right neighbour's colour and triangle A at corner 1", cells({flat, s}, {dark, grey}, 2, 1), {1, 1, 1},
         {0, 0, 0}, 0, 0, 0, 1, 0xFFC1C1C1u},
        {"own flat corner", cells({flat, s}, {dark, grey}, 2, 1), {1, 1, 1}, {0, 0, 0}, 0, 0, 0, 0, 0xFF646464u},
        {"neighbour at another height adds nothing", cells({raised, s}, {dark, grey}, 2, 1), {1, 1, 1}, {0, 0, 0},
         1, 0, 0, 0, 0xFF8D8D8Du},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C3dGround15 ground;
        Build(c.gnd, ground, {0, 1, 0}, c.diffuse, c.ambient);
        const GroundCell* cell = ground.CellAt(c.column, c.row);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->top, nullptr);
        EXPECT_EQ(cell->top->vertices[c.corner].colour, c.colour);
    }

    // Front wall: the next row lies lower, so the wall faces -z; vertices 0
    // and 2 take the colour of the cell below, 1 and 3 the missing down-right one.
    GndFile walls = cells({flat, low}, {dark, grey}, 1, 2);
    // The wall gets a record of its own, number 2, because records 0 and 1 already serve as the
    // two tops.
    walls.surfaces.push_back(walls.surfaces[0]);
    walls.cells[0].front = 2;
    C3dGround15 ground;
    // Light against -z strikes the wall head on, so the owner's grey arrives unscaled. It is the
    // grey of the lower cell and not the dark of the cell that has the wall.
    Build(walls, ground, {0, 0, -1});
    const GroundSurface& front = *ground.CellAt(0, 0)->front;
    EXPECT_EQ(front.vertices[0].colour, grey);
    EXPECT_EQ(front.vertices[2].colour, grey);
    EXPECT_EQ(front.vertices[1].colour, 0xFF000000u);
    // Building again on the same ground replaces the first result. The negative light term counts
    // as 0, and with no ambient light the wall is black.
    Build(walls, ground, {0, 0, 1});  // facing away
    EXPECT_EQ(ground.CellAt(0, 0)->front->vertices[0].colour, 0xFF000000u);
}

TEST_F(GroundTest, HeightQueries) {
    GndFile gnd = FlatGnd(3, 2);
    // Corner k of cell i has height i - k, so cell i spans i - 3 to i. Cell (2, 1) is number 5 and
    // spans 2 to 5.
    for (size_t i = 0; i < gnd.cells.size(); ++i)
        for (int k = 0; k < 4; ++k) gnd.cells[i].h[k] = static_cast<float>(i) - static_cast<float>(k);
    gnd.cells[4].top = -1;  // cell (1, 1)
    C3dGround15 ground;
    Build(gnd, ground);

    struct CellCase {
        int column, row;
        float low, high;
    };
    const CellCase cellCases[] = {{0, 0, -3, 0}, {2, 1, 2, 5}, {1, 1, kNoLow, kNoHigh}, {-1, 0, 0, 0}, {3, 0, 0, 0},
                                  {0, 2, 0, 0}};
    for (const CellCase& c : cellCases) {
        // Both start at 1 so that an expected 0 proves the query wrote its outputs, also for a
        // cell outside the map.
        float low = 1, high = 1;
        ground.GetCellHeightRange(c.column, c.row, low, high);
        EXPECT_EQ(low, c.low) << c.column << "," << c.row;
        EXPECT_EQ(high, c.high) << c.column << "," << c.row;
    }

    struct RectCase {
        const char* what;
        CellRect rect;
        float low, high;
    };
    // A rectangle gives its first column and row, then its last ones, both ends included. It must
    // lie inside the map and span at least two cells each way, otherwise the range is 0 to 0. The
    // left part reaches a high of 3 from cell 3; the missing top of cell 4 would have made it 4.
    const RectCase rectCases[] = {
        {"whole map", {0, 0, 2, 1}, -3, 5},
        {"one column", {1, 0, 1, 1}, 0, 0},
        {"one row", {0, 1, 2, 1}, 0, 0},
        {"beyond the map", {0, 0, 3, 1}, 0, 0},
        {"negative", {-1, 0, 2, 1}, 0, 0},
        {"reversed", {2, 0, 0, 1}, 0, 0},
        {"left part", {0, 0, 1, 1}, -3, 3},
    };
    for (const RectCase& c : rectCases) {
        float low = 1, high = 1;
        ground.GetHeightRange(c.rect, low, high);
        EXPECT_EQ(low, c.low) << c.what;
        EXPECT_EQ(high, c.high) << c.what;
    }

    int column = 0, row = 0;
    // The division rounds down and not toward zero: -15 / 10 gives -2, plus 1 is column -1.
    // Truncating would give column 0 and count a strip left of the map as part of it.
    ground.GetCell(-15.0f, 0.0f, column, row);  // width/2 = 1
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, 1);
    ground.GetCell(-10.0f, -0.5f, column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

TEST_F(GroundTest, SubCellQueries) {
    GndFile gnd = FlatGnd(2, 2);
    gnd.cells[3].top = -1;
    gnd.surfaces[0].lightmap = 0;
    gnd.lightmaps = {PatternLightmap(7)};
    C3dGround15 ground;
    Build(gnd, ground);
    // Attribute cells are half as wide as ground cells, so a 2 x 2 ground has 4 x 4 sub-cells, and
    // sub-cell (a, b) lies in ground cell (a / 2, b / 2).
    C3dAttr attr;
    attr.SetSize(3, 4);  // smaller than 4 x 4: some sub-cells lack attributes
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 4; ++k) attr.GetCell(a, b)->h[k] = static_cast<float>(10 * b + a) + 0.25f * k;
    ground.attr = &attr;

    struct Case {
        int a, b;
        bool corners, quad, half;
        float y0;  // attribute height of corner 0 when present
    };
    // The corner query needs a ground cell with a top and falls back to height 0 without an
    // attribute cell. The two quad queries need the attribute cell and do not mind a missing top.
    // Sub-cells (3, 0) and (2, 2) separate the two rules.
    const Case cases[] = {
        {0, 0, true, true, true, 0},        {1, 2, true, true, true, 21},
        {3, 0, true, false, false, 0},      // ground cell exists, attribute cell does not
        {2, 2, false, true, true, 22},      // cell (1, 1) has no top surface
        {-1, 0, false, false, false, 0},    {0, -1, false, false, false, 0},
        {4, 0, false, false, false, 0},     {0, 4, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        Vector3 out[4];
        EXPECT_EQ(ground.GetSubCellCorners(out, c.a, c.b), c.corners);
        if (c.corners) {
            const GroundVertex& v = ground.CellAt(c.a / 2, c.b / 2)->top->vertices[1];
            // The x and z come from the whole ground cell the sub-cell lies in, while the heights
            // come from the sub-cell's attributes.
            EXPECT_EQ(out[1].x, v.x);
            EXPECT_EQ(out[1].z, v.z);
            EXPECT_EQ(out[0].y, attr.GetCell(c.a, c.b) ? c.y0 : 0.0f);
        }
        EXPECT_EQ(ground.GetSubCellQuad(c.a, c.b, out), c.quad);
        if (c.quad) {
            // This quad also spans the full ground cell: sub-cell (1, 2) gives x from -10 and z up
            // to 10.
            EXPECT_EQ(out[0].x, static_cast<float>(c.a / 2 - 1) * 10.0f);
            EXPECT_EQ(out[3].z, static_cast<float>(c.b / 2) * 10.0f);
            EXPECT_EQ(out[0].y, c.y0);
            EXPECT_EQ(out[3].y, c.y0 + 0.75f);
        }
        EXPECT_EQ(ground.GetHalfCellQuad(c.a, c.b, out), c.half);
        if (c.half) {
            // Here the quad covers just the sub-cell, 5 units wide. Sub-cell (1, 2) runs from x -5
            // to 0 and from z 0 to 5.
            EXPECT_EQ(out[0].x, static_cast<float>(c.a - 2) * 5.0f);
            EXPECT_EQ(out[1].x, static_cast<float>(c.a - 1) * 5.0f);
            EXPECT_EQ(out[2].z, static_cast<float>(c.b - 1) * 5.0f);
            EXPECT_EQ(out[2].y, c.y0 + 0.5f);
        }
    }
    // The base ground gives the attribute heights only.
    C3dGround base;
    base.attr = &attr;
    Vector3 out[4];
    EXPECT_TRUE(base.GetSubCellCorners(out, 1, 2));
    EXPECT_EQ(out[2].y, 21.5f);
    EXPECT_EQ(out[2].x, 0.0f);
    // Without a mesh beneath it, a missing attribute cell makes the query fail, whereas the built
    // ground above succeeds with height 0.
    EXPECT_FALSE(base.GetSubCellCorners(out, 3, 0));

    struct SampleCase {
        int x, y;
        uint32_t argb;
    };
    // The low bits of the sub-cell numbers choose the quadrant: x odd moves right, y odd moves
    // down. Sub-cell (1, 0) reads texel (1, 5) and gives 0x0D0A3207. Where there is no lightmap to
    // read, all four bytes are 255.
    const SampleCase samples[] = {
        {0, 0, 0x090A0A07u},  {1, 0, 0x0D0A3207u},  {0, 1, 0x29320A07u}, {1, 1, 0x2D323207u},
        {2, 2, 0xFFFFFFFFu},  // cell (1, 1) has no top surface
        {-1, 0, 0xFFFFFFFFu}, {0, -1, 0xFFFFFFFFu}, {4, 0, 0xFFFFFFFFu},
    };
    for (const SampleCase& c : samples) {
        uint8_t s[4];
        ground.GetLightmapSample(c.x, c.y, s[0], s[1], s[2], s[3]);
        const uint32_t got = uint32_t{s[0]} << 24 | uint32_t{s[1]} << 16 | uint32_t{s[2]} << 8 | s[3];
        EXPECT_EQ(got, c.argb) << c.x << "," << c.y;
    }
}

TEST_F(GroundTest, LightGrid) {
    GndFile gnd = FlatGnd(2, 2);  // tops at y 0, lightmap brightness 100, colour 64, 32, 16
    C3dGround15 ground;
    Build(gnd, ground);
    C3dAttr attr;
    attr.SetSize(4, 4);
    ground.attr = &attr;
    // Sets all four corners alike, so the mean height of the attribute cell is exactly y.
    auto setMean = [&](int a, int b, float y) {
        for (float& h : attr.GetCell(a, b)->h) h = y;
    };
    // The attribute surface and the mesh are compared by height, and y grows downward. At -3 the
    // surface lies more than 2.5 above the mesh, like a bridge over it, so the lightmap beneath
    // does not apply and the sub-cell stays white.
    setMean(1, 1, -3.0f);  // walkable surface 3 above the mesh
    setMean(2, 1, -2.0f);  // within 2.5: lit from the lightmaps
    setMean(1, 2, 4.0f);   // below the mesh
    ground.BuildLightGrid();

    const float w = 100.0f / 255.0f;
    // A channel is colour / 128 plus brightness / 255. Red is 0.5 + 0.392 = 0.892, and none of the
    // three goes above 1, so no scaling takes place.
    const float inner[3] = {64 / 128.f + w, 32 / 128.f + w, 16 / 128.f + w};
    // Sub-cell (0, 0): two of five samples from outside the map count 255.
    const float ew = 810.0f / 5 / 255, er = 702.0f / 5 / 128 + ew, eg = 606.0f / 5 / 128 + ew,
                eb = 558.0f / 5 / 128 + ew;
    // Red comes to 1.732, above 1, so all three channels are divided by it. That keeps the hue,
    // giving about (1, 0.913, 0.870), where capping would have turned the colour white.
    const float edge[3] = {1.0f, eg / er, eb / er};
    struct Case {
        int x, y;
        const float* rgb;
    };
    const float white[3] = {1, 1, 1};
    const Case cases[] = {{1, 1, white}, {2, 1, inner}, {1, 2, inner}, {2, 2, inner}, {0, 0, edge},
                          {-1, 0, white}, {4, 0, white}, {0, 4, white}};
    for (const Case& c : cases) {
        float rgb[3] = {};
        // The query returns 1 outside the grid as well, with white as the colour.
        EXPECT_EQ(ground.GetLightGridColour(c.x, c.y, rgb[0], rgb[1], rgb[2]), 1);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(rgb[k], c.rgb[k], 1e-5f) << c.x << "," << c.y << " " << k;
    }

    ground.SetLightGridColour(3, 3, 0.1f, 0.2f, 0.3f);
    ground.SetLightGridColour(-1, 3, 0.5f, 0.5f, 0.5f);  // ignored
    float r = 0, g = 0, b = 0;
    ground.GetLightGridColour(3, 3, r, g, b);
    EXPECT_EQ(b, 0.3f);
    EXPECT_TRUE(ground.HasLightGrid());
    EXPECT_FALSE(C3dGround().HasLightGrid());
}

TEST_F(GroundTest, RenderCellsQueuesEachCellOncePerFrame) {
    GndFile gnd = FlatGnd(1, 1);
    gnd.surfaces[0].colour = 0xFF804020u;
    C3dGround15 ground;
    Build(gnd, ground);
    GroundSurface& top = *ground.CellAt(0, 0)->top;
    const uint32_t lit = top.vertices[0].colour;
    // Flat ground under straight light keeps the file's colour, which makes the tinted results
    // below easy to trace.
    ASSERT_EQ(lit, 0xFF804020u);
    // Halves red alone, so 0x80 becomes 0x40 wherever the tint is applied and stays 0x80 where it
    // is not.
    GetMapWeather().AmbientTint[0] = 0.5f;

    struct Case {
        const char* what;
        bool lightmaps;
        uint8_t singlePass;
        int seeThrough;
        uint8_t tint;
        size_t list16, list1, list2;
        uint32_t colour;
    };
    // With lightmaps on, the single-pass flag chooses between one two-texture quad in list 16 and
    // a base quad in list 1 with a lightmap quad in list 2. With lightmaps off, only list 1 is
    // used. See-through cells get alpha 128 and skip the tint, unless the view tint flag is set.
    const Case cases[] = {
        {"single pass", true, 1, 0, 0, 1, 0, 0, 0xFF404020u},
        {"two quads", true, 0, 0, 0, 0, 1, 1, 0xFF404020u},
        {"lightmaps off", false, 1, 0, 0, 0, 1, 0, 0xFF404020u},
        {"see-through: alpha 128, no tint", false, 1, 1, 0, 0, 1, 0, 0x80804020u},
        {"view tint overrides see-through", false, 1, 1, 1, 0, 1, 0, 0xFF404020u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->ClearRenderLists();
        // Cells remember the frame they were last drawn in, so without a new frame number the next
        // case would find this cell already drawn and queue nothing.
        ++renderer->framesTotal;
        renderer->lightmapOption = c.lightmaps;
        SinglePassLightmaps = c.singlePass;
        top.seeThrough = c.seeThrough;
        ViewTintFlag = c.tint;
        ground.RenderCells(view, {0, 0, 0, 0}, true);
        // The larger rectangle is clamped to the map and reaches the same cell again, yet the
        // counts below must not double.
        ground.RenderCells(view, {-5, -5, 5, 5}, true);  // same frame: already drawn
        EXPECT_EQ(ground.CellAt(0, 0)->frameStamp, renderer->framesTotal);
        ASSERT_EQ(renderer->LightmapList(16).size(), c.list16);
        ASSERT_EQ(renderer->FaceList(1).size(), c.list1);
        ASSERT_EQ(renderer->FaceList(2).size(), c.list2);
        if (c.list16) {
            const LightmapRP& rp = *renderer->LightmapList(16)[0];
            ASSERT_EQ(rp.vertexCount, 4);
            EXPECT_EQ(rp.baseTexture, top.texture);
            EXPECT_EQ(rp.lightmap, top.lightmapPage);
            // The second texture coordinate set carries the lightmap UV, inset by a texel, and the
            // first set carries the surface's own UV.
            EXPECT_EQ(rp.vertices[3].tu2, 7 / 256.f);
            EXPECT_EQ(rp.vertices[3].tu1, top.vertices[3].u);
            EXPECT_EQ(rp.vertices[0].diffuse, c.colour);
        }
        if (c.list2) {
            const RPFace& pass = *renderer->FaceList(2)[0];
            EXPECT_EQ(pass.texture, top.lightmapPage);
            EXPECT_EQ(pass.vertices[0].tu, 1 / 256.f);
        }
        if (c.list1) {
            const RPFace& base = *renderer->FaceList(1)[0];
            ASSERT_EQ(base.vertexCount, 4);
            EXPECT_EQ(base.texture, top.texture);
            EXPECT_EQ(base.vertices[1].tu, top.vertices[1].u);
            EXPECT_EQ(base.vertices[0].diffuse, c.colour);
            EXPECT_EQ(base.vertices[0].specular, 0xFF000000u);
            EXPECT_EQ(base.vertices[0].y, 300.0f);  // y 0 projects to the screen centre
        }
    }

    // Translucent pass: alpha 128, no tint, base texture only.
    renderer->ClearRenderLists();
    ++renderer->framesTotal;
    renderer->lightmapOption = true;
    // The last case left the view tint flag, the single-pass flag and the see-through mark set,
    // and lightmaps are on here, so this also shows that the translucent pass goes its own way
    // whatever they say.
    ground.RenderCellsTranslucent(view, {0, 0, 0, 0}, true);
    ASSERT_EQ(renderer->FaceList(1).size(), 1u);
    EXPECT_TRUE(renderer->LightmapList(16).empty());
    EXPECT_EQ(renderer->FaceList(1)[0]->vertices[0].diffuse, 0x80804020u);

    // Off screen: clipped only with the clip flag.
    Matrix aside;
    aside.MakeTranslation(100000.0f, 0.0f, 100.0f);
    for (bool clip : {true, false}) {
        renderer->ClearRenderLists();
        ++renderer->framesTotal;
        ground.RenderCells(aside, {0, 0, 0, 0}, clip);
        // The two lists are added up because the quad may go to either one, depending on the
        // lightmap flags in force.
        EXPECT_EQ(renderer->FaceList(1).size() + renderer->LightmapList(16).size(), clip ? 0u : 1u) << clip;
    }
}

TEST_F(GroundTest, MarkOccluders) {
    GndFile gnd = FlatGnd(2, 2);
    gnd.surfaces.push_back(gnd.surfaces[0]);
    for (auto& cell : gnd.cells) cell.h[0] = cell.h[1] = cell.h[2] = cell.h[3] = 0.0f;
    // Cell 2 is (0, 1). Lowering the edge it shares with cell (0, 0) opens a wall at z 0 from y 0
    // to 10, which takes the added surface 4.
    gnd.cells[2].h[0] = gnd.cells[2].h[1] = 10.0f;  // row 1 lies lower: cell (0, 0) has a front wall
    gnd.cells[0].front = 4;
    struct Case {
        const char* what;
        Ray ray;
        int column, row;
        float distance;
        bool top, front;
    };
    // Cell (0, 0) spans -10 to 0 in x and z. This ray starts 100 above its centre and meets the
    // top after a distance of 100, between the limits 50 and 150 used below.
    const Ray down{{-5, -100, -5}, {0, 1, 0}};
    const Ray across{{-5, 5, -50}, {0, 0, 1}};  // through the wall at z 0, y 5
    // The ray at (-1, -1) lands close to corner 3, in the other half of the quad from corner 0.
    // The ray across meets the wall after 50 units, midway up, and runs parallel to the top
    // without touching it. Asking about a cell the ray does not cross, or one outside the map,
    // marks nothing.
    const Case cases[] = {
        {"top hit nearer than the distance", down, 0, 0, 150, true, false},
        {"hit beyond the distance", down, 0, 0, 50, false, false},
        {"second triangle", {{-1, -100, -1}, {0, 1, 0}}, 0, 0, 150, true, false},
        {"front wall", across, 0, 0, 100, false, true},
        {"other cell", down, 1, 1, 150, false, false},
        {"outside the map", down, 5, 0, 150, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ground for every case, because the marks stay on the surfaces once set.
        C3dGround15 ground;
        Build(gnd, ground);
        ground.MarkOccluders(c.ray, c.column, c.row, c.distance);
        EXPECT_EQ(ground.CellAt(0, 0)->top->seeThrough, c.top ? 1 : 0);
        EXPECT_EQ(ground.CellAt(0, 0)->front->seeThrough, c.front ? 1 : 0);
    }
}

// A resource filled by hand, as a damaged or odd one might arrive.
struct HandRes {
    CGndRes res;
    // These own the bytes that the resource points into, so a HandRes has to stay alive while its
    // resource is being used.
    tal::ByteWriter cells, surfaces;

    // Writes four equal heights and then the three surface numbers as 32-bit values. Walls default
    // to -1, meaning none.
    void Cell(float h, int32_t top, int32_t front = -1, int32_t right = -1) {
        for (int k = 0; k < 4; ++k) cells.F32(h);
        cells.I32(top);
        cells.I32(front);
        cells.I32(right);
    }
    // Writes eight UV floats, the signed texture number, the unsigned lightmap number and the
    // colour, 40 bytes in all.
    void Surface(int16_t texture, uint16_t lightmap) {
        for (int k = 0; k < 8; ++k) surfaces.F32(0.5f);
        surfaces.I16(texture);
        surfaces.U16(lightmap);
        surfaces.U32(0xFFFFFFFFu);
    }
    // Comes after the last Cell and Surface call, since it takes the buffer addresses and the
    // surface count from what has been written so far. Cases that want a false count overwrite it
    // afterwards. A table with no bytes becomes a null pointer.
    void Finish(int w, int h) {
        res.width = w;
        res.height = h;
        res.cells = cells.Bytes().empty() ? nullptr : cells.Bytes().data();
        res.surfaces = surfaces.Bytes().empty() ? nullptr : surfaces.Bytes().data();
        res.surfaceCount = static_cast<int32_t>(surfaces.Bytes().size() / CGndRes::kSurfaceBytes);
    }
};

TEST_F(GroundTest, DamagedOrOddResourcesDoNotCrash) {
    const Vector3 light{0, 1, 0};
    const float one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    struct Case {
        const char* what;
        std::function<void(HandRes&)> make;
        int width;  // of the built ground
    };
    // A size without cell data gives an empty ground; 100000 x 100000 would also overflow a 32-bit
    // product. A fault in the surfaces, lightmaps or cell size leaves the map at its stated size
    // and costs just the part concerned.
    const Case cases[] = {
        {"empty", [](HandRes& h) { h.Finish(0, 0); }, 0},
        {"sizes without cells", [](HandRes& h) { h.Finish(100000, 100000); }, 0},
        {"negative size", [](HandRes& h) { h.Finish(-1, 4); }, 0},
        {"lightmaps counted but absent",
         [](HandRes& h) {
             h.Surface(0, 1);
             h.Cell(0, 0);
             h.Finish(1, 1);
             h.res.textureNames = {"a.bmp"};
             h.res.lightmapCount = 3;
         },
         1},
        {"lightmap and texture numbers beyond the tables",
         [](HandRes& h) {
             h.Surface(-4, 9);
             h.Surface(7, 0);
             h.Cell(0, 0, 1, 1);
             h.Cell(0, 1, 0, 0);
             h.Finish(2, 1);
             h.res.textureNames = {"a.bmp"};
         },
         2},
        {"surface count beyond a missing table",
         [](HandRes& h) {
             h.Cell(0, 5, 5, 5);
             h.Finish(1, 1);
             // Set after Finish, which would have counted 0. The count claims that surface 5
             // exists, so the missing table itself has to be noticed.
             h.res.surfaceCount = 1 << 30;
             h.res.surfaces = nullptr;
         },
         1},
        {"zero cell size",
         [](HandRes& h) {
             h.Cell(0, -1);
             h.Finish(1, 1);
             // Turning a world position into a cell divides by this size, so the light colour
             // query below meets a division by zero.
             h.res.cellSize = 0.0f;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandRes hand;
        c.make(hand);
        C3dGround15 ground;
        ground.Build(&hand.res, light, one, zero);
        EXPECT_EQ(ground.width, c.width);
        C3dAttr attr;
        // Two attribute cells per ground cell each way, matching the built size, which is 0 for
        // the empty grounds.
        attr.SetSize(2 * ground.width, 2 * ground.height);
        ground.attr = &attr;
        ground.BuildLightGrid();
        renderer->ClearRenderLists();
        ++renderer->framesTotal;
        SinglePassLightmaps = 1;
        // The rectangle reaches past the largest map here, and clipping is off so that cells go
        // through the whole drawing path.
        ground.RenderCells(view, {0, 0, 10, 10}, false);
        ground.RenderCellsTranslucent(view, {0, 0, 10, 10}, false);
        ground.MarkOccluders(Ray{{0, -100, 0}, {0, 1, 0}}, 0, 0, 1000.0f);
        int r = 0, g = 0, b = 0;
        ground.GetLightColour(0, 0, 0, r, g, b);
        for (int row = 0; row < ground.height; ++row)
            for (int column = 0; column < ground.width; ++column)
                if (const GroundSurface* top = ground.CellAt(column, row)->top) {
                    EXPECT_NE(top->texture, nullptr);
                    // A lightmap number beyond the store: no lightmap, neutral colour.
                    if (!top->lightmap) {
                        // Colour 255 is neutral here, the same value the light queries give
                        // outside the map.
                        EXPECT_EQ(ground.CellAt(column, row)->colour[0], 255);
                    }
                }
    }

    // The lightmaps counted but absent read as neutral.
    HandRes hand;
    hand.Surface(0, 1);
    hand.Cell(0, 0);
    hand.Finish(1, 1);
    hand.res.textureNames = {"a.bmp"};
    hand.res.lightmapCount = 3;
    C3dGround15 ground;
    ground.Build(&hand.res, light, one, zero);
    uint8_t s[4];
    ground.GetLightmapSample(0, 0, s[0], s[1], s[2], s[3]);
    // Four bytes reach this sum only if brightness and all three colours are 255.
    EXPECT_EQ(s[0] + s[1] + s[2] + s[3], 4 * 255);
    EXPECT_EQ(ground.CellAt(0, 0)->colour[1], 255);

    // Out-of-range texture numbers fall back to the default texture; no lightmap draws the base pass only.
    HandRes odd;
    odd.Surface(-4, 9);
    odd.Cell(0, 0);
    odd.Finish(1, 1);
    // Builds over the ground of the previous resource, so its surfaces and lightmaps must be gone
    // afterwards.
    ground.Build(&odd.res, light, one, zero);
    ASSERT_NE(ground.CellAt(0, 0)->top, nullptr);
    EXPECT_EQ(ground.CellAt(0, 0)->top->texture, &DefaultTexture);
    EXPECT_EQ(ground.CellAt(0, 0)->top->lightmap, nullptr);
    renderer->ClearRenderLists();
    ++renderer->framesTotal;
    ground.RenderCells(view, {0, 0, 0, 0}, true);
    EXPECT_TRUE(renderer->LightmapList(16).empty());
    EXPECT_EQ(renderer->FaceList(1).size(), 1u);

    // Null resource and absurd sizes give an empty ground.
    ground.Build(nullptr, light, one, zero);
    EXPECT_EQ(ground.width, 0);
    EXPECT_TRUE(ground.cells.empty());
    // A size out of bounds is refused as a whole and leaves no cells, not a map cut down to fit.
    // The 5000 x 1 case shows that one long side is enough, although the cell count is small.
    for (auto [w, h] : {std::pair{-1, 5}, {5000, 1}, {1024, 1025}}) {
        ground.SetSize(w, h);
        EXPECT_EQ(ground.width * ground.height, 0) << w << "x" << h;
    }
    ground.SetSize(3, 2);
    EXPECT_EQ(ground.cells.size(), 6u);
    // Three floats for each of the four sub-cells of six cells, 72 in all.
    EXPECT_EQ(ground.lightGrid.size(), 4u * 6u * 3u);
}

}  // namespace

// ---- Water, grid and decals ----------------------------------------------------

namespace {

// Collects the quads of list 4, where water and decals end up, without their sorting keys. The
// pointers still belong to the renderer.
std::vector<RPFace*> Blended(const CRenderer& renderer) {
    std::vector<RPFace*> out;
    for (const KeyedRP& keyed : renderer.KeyedList(4)) out.push_back(keyed.rp);
    return out;
}

// A missing texture gives an empty name, so the comparison fails with a readable message instead
// of a crash.
std::string TextureName(const CTexture* texture) { return texture ? texture->name : ""; }

TEST_F(GroundTest, WaterAnimatesThroughItsThirtyTwoFrames) {
    C3dGround15 ground;
    ground.SetSize(1, 1);
    // The arguments are level, type, ticks per frame, wave pitch in degrees, wave speed in degrees
    // per tick, and wave height.
    ground.SetWater(5.0f, 7, 3, 50, 400, 1.0f);
    EXPECT_EQ(ground.waveSpeed, 40) << "kept modulo 360";
    ground.wavePhase = 179;
    ground.waterFrame = 20;
    ground.AnimateWater();
    // The phase moves by 40 to 219 and wraps by 360 to stay within -180 to 180.
    EXPECT_EQ(ground.wavePhase, -141);
    // The frame is the counter divided by the ticks per frame, 21 / 3 = 7. The name ends in the
    // type followed by the frame in two digits.
    EXPECT_EQ(TextureName(ground.waterTexture), "\xbf\xf6\xc5\xcd\\water707.jpg") << "counter 21";
    ground.AnimateWater();
    ground.AnimateWater();
    EXPECT_EQ(TextureName(ground.waterTexture), "\xbf\xf6\xc5\xcd\\water707.jpg") << "counter 23";
    ground.AnimateWater();
    EXPECT_EQ(TextureName(ground.waterTexture), "\xbf\xf6\xc5\xcd\\water708.jpg");
    ground.waterFrame = 95;
    ground.AnimateWater();
    // 32 frames of 3 ticks make 96, so counter 95 steps to 96 and starts again at frame 0.
    EXPECT_EQ(ground.waterFrame, 0) << "96 ticks make the cycle";
    EXPECT_EQ(TextureName(ground.waterTexture), "\xbf\xf6\xc5\xcd\\water700.jpg");

    // A falling phase stays in range; a speed of 0 from the file divides nothing.
    ground.SetWater(5.0f, 7, 0, 50, -300, 1.0f);
    ground.wavePhase = -170;
    for (int i = 0; i < 20; ++i) ground.AnimateWater();
    EXPECT_GE(ground.wavePhase, -180);
    EXPECT_LE(ground.wavePhase, 180);
    EXPECT_NE(ground.GetWaterTexture(), nullptr);

    // Types beyond the name's bounds are taken as 0.
    ground.SetWater(5.0f, 123456, 3, 50, 2, 1.0f);
    EXPECT_EQ(ground.waterType, 0);
    ground.SetWater(5.0f, -99, 3, 50, 2, 1.0f);
    // A negative type is kept as long as it is short enough for the name.
    EXPECT_EQ(ground.waterType, -99);
}

// The texture is looked up when the frame changes; a new water type or speed
// from the next map changes it at the next tick whatever the frame.
TEST_F(GroundTest, WaterTextureFollowsTypeSpeedAndCounter) {
    C3dGround15 ground;
    ground.SetSize(1, 1);
    ground.SetWater(5.0f, 7, 4, 50, 2, 1.0f);
    ground.waterFrame = 8;
    ground.AnimateWater();
    EXPECT_EQ(TextureName(ground.waterTexture), "\xbf\xf6\xc5\xcd\\water702.jpg");
    struct Case {
        int32_t type, speed, counter;
        const char* name;  // after one more tick
    } cases[] = {
        {3, 4, 9, "\xbf\xf6\xc5\xcd\\water302.jpg"},   // same frame, another type
        {3, 2, 9, "\xbf\xf6\xc5\xcd\\water305.jpg"},   // same counter, faster
        {3, 2, 39, "\xbf\xf6\xc5\xcd\\water320.jpg"},  // the counter set from outside
        {7, 2, 39, "\xbf\xf6\xc5\xcd\\water720.jpg"},
    };
    for (const Case& c : cases) {
        ground.SetWater(5.0f, c.type, c.speed, 50, 2, 1.0f);
        ground.waterFrame = c.counter;
        ground.AnimateWater();
        EXPECT_EQ(TextureName(ground.waterTexture), c.name) << c.type << " " << c.speed << " " << c.counter;
        EXPECT_EQ(ground.GetWaterTexture(), ground.waterTexture);
    }
}

TEST_F(GroundTest, WaterHeightsAndWhereWaterIsDrawn) {
    GndFile gnd = FlatGnd(2, 1);
    gnd.cells[0].h[0] = gnd.cells[0].h[1] = gnd.cells[0].h[2] = gnd.cells[0].h[3] = 10.0f;  // below the water
    C3dGround15 ground;
    Build(gnd, ground);
    renderer->lightmapOption = false;

    ground.SetWater(4.0f, 1, 3, 50, 2, 0.0f);
    float heights[4];
    ground.GetWaterHeights(1, 0, heights);
    for (float h : heights) EXPECT_EQ(h, 4.0f) << "no waves: flat at the level";
    ground.SetWater(4.0f, 1, 3, 90, 0, 2.0f);
    ground.wavePhase = 0;
    ground.GetWaterHeights(1, 0, heights);  // n = 1: sin(0), sin(90), sin(90), sin(180)
    // The wave angle grows by the 90 degree pitch from corner to corner across the map. Corners 1
    // and 2 share an angle, so both reach 4 + 2 x 1 = 6, while corners 0 and 3 stay at the level.
    EXPECT_FLOAT_EQ(heights[0], 4.0f);
    EXPECT_FLOAT_EQ(heights[1], 6.0f);
    EXPECT_FLOAT_EQ(heights[2], 6.0f);
    EXPECT_NEAR(heights[3], 4.0f, 1e-5f);

    // Seen from above, as the camera sees the ground.
    Matrix above;
    // The fixture's view sees the plane y 0 edge on, where quads have almost no area on screen, so
    // this test looks down from above.
    above.LookAt({0.0f, -200.0f, -150.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ground.SetWater(4.0f, 1, 3, 50, 2, 0.0f);
    ++renderer->framesTotal;
    ground.RenderCells(above, {0, 0, 1, 0}, false);
    const std::vector<RPFace*> water = Blended(*renderer);
    // Cell 0 has its top at 10, below the water level of 4. Cell 1 has its top at 0, above it, and
    // stays dry.
    ASSERT_EQ(water.size(), 1u) << "only the cell whose top dips below the water";
    EXPECT_EQ(water[0]->vertices[0].diffuse, 0x90FFFFFFu);
    // One water image stretches over four cells, so the right edge of column 0 has u 1 / 4.
    EXPECT_EQ(water[0]->vertices[3].tu, 0.25f);
    EXPECT_EQ(water[0]->texture, ground.waterTexture);
    EXPECT_EQ(ground.CellAt(0, 0)->water[1][1], 4.0f) << "the heights stay in the cell";
    // A dry cell never gets its water heights written, so the 0 from building remains.
    EXPECT_EQ(ground.CellAt(1, 0)->water[1][1], 0.0f);

    // Water type 4 without the view tint is opaque in the map's colour.
    renderer->ClearRenderLists();
    ++renderer->framesTotal;
    ground.SetWater(4.0f, 4, 3, 50, 2, 0.0f);
    GetMapWeather().WorldLightColour[0] = 1.0f;
    GetMapWeather().WorldLightColour[1] = 0.5f;
    GetMapWeather().WorldLightColour[2] = 0.0f;
    ground.RenderCells(above, {0, 0, 0, 0}, false);
    ASSERT_EQ(Blended(*renderer).size(), 1u);
    // Alpha is full and the channels are the light colour times 255, rounded down: 1, 0.5 and 0
    // become 0xFF, 0x7F and 0x00.
    EXPECT_EQ(Blended(*renderer)[0]->vertices[0].diffuse, 0xFFFF7F00u);
    // TearDown does not touch this colour, so the test puts it back itself.
    GetMapWeather().WorldLightColour[0] = GetMapWeather().WorldLightColour[1] = GetMapWeather().WorldLightColour[2] = 0;
}

TEST_F(GroundTest, DecalsCoverTheirSubCell) {
    GndFile gnd = FlatGnd(2, 2);
    C3dGround15 ground;
    Build(gnd, ground);
    C3dAttr grid;
    grid.SetSize(4, 4);
    ground.attr = &grid;
    CTexture* texture = CTexMgr::GetInstance().GetTexture("grid.tga", 0, 0);
    DecalUV uv;
    // Changes u at corner 3 alone, so the check below shows that the caller's UVs reach the
    // matching vertex.
    uv.uv[3][0] = 0.5f;

    // Sub-cell (1, 0): the right half of ground cell (0, 0), which spans x -10..0.
    ground.DrawCellTexture(view, 1, 0, 0x66FF0000u, texture, uv);
    ASSERT_EQ(Blended(*renderer).size(), 1u);
    const RPFace& decal = *Blended(*renderer)[0];
    EXPECT_EQ(decal.texture, texture);
    EXPECT_EQ(decal.vertices[0].diffuse, 0x66FF0000u);
    TLVertex left, right;
    // The near corners of sub-cell (1, 0): 5 units wide, with x from (1 - 2) x 5 = -5 to 0 and z
    // at -10.
    const float x0[3] = {-5, 0, -10}, x1[3] = {0, 0, -10};
    renderer->ProjectVertex(x0, view, &left);
    renderer->ProjectVertex(x1, view, &right);
    EXPECT_FLOAT_EQ(decal.vertices[0].x, left.x);
    EXPECT_FLOAT_EQ(decal.vertices[1].x, right.x);
    // The decal lies in the same plane as the ground, so it is moved nearer by a small depth step;
    // at equal depth the two would flicker.
    EXPECT_FLOAT_EQ(decal.vertices[0].z, left.z - 1.0f / 32768.0f) << "drawn toward the viewer";
    EXPECT_FLOAT_EQ(decal.vertices[3].tu, 0.5f);

    // The grid marker, and sub-cells outside the grid draw nothing.
    ground.RenderCellMarker(view, 2, 3, 0xFEFF0000u);
    ground.DrawCellTexture(view, 8, 0, 0xFFFFFFFFu, texture, uv);
    ground.DrawSubCellQuad(view, -1, 0, 0xFFFFFFFFu, texture);
    ground.DrawSubCellQuad(view, 3, 3, 0xFFFFFFFFu, texture);
    // Three quads in all: the first decal, the marker and sub-cell (3, 3), the last one in a 4 x 4
    // grid. Sub-cells (8, 0) and (-1, 0) lie outside and add none.
    ASSERT_EQ(Blended(*renderer).size(), 3u);
    EXPECT_EQ(TextureName(Blended(*renderer)[1]->texture), "grid.tga");
    // The grid is declared after the ground and is destroyed first, so the pointer is cleared
    // while the grid still exists.
    ground.attr = nullptr;
}

}  // namespace
