// Sky layers, snow, torches and waterfalls: how many layer sets each id
// launches, where the layers sit around the player, the pictures each
// primitive gets (empty entries are never drawn) and a golden frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "resource/C3dAttr.h"
#include "support/GoldenImage.h"

#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sky_layer_test {

using tal::test::SkillEffectStage;

// These tests launch sky layers, snow, torches and waterfall curtains, then read back the
// primitives that the effect owns. Start followed by Tick goes through the id table, while Make
// followed by a direct handler call passes the variant by hand and leaves the table out.
// Primitives are picked by kind number: 33 for cloud and star layers, 79 for curtains, 128 and 133
// for torches, 134 for snow. The handlers launch on a particular frame, so frameCounter, param and
// targetPoint must be set before the call or tick that reads them. The frame tests further down
// draw the same primitives into a picture.
class SkyLayerKindsTest : public SkillEffectStage {
protected:
    void TearDown() override {
        // The fog test points this at a grid local to its body. That grid is already destroyed
        // when TearDown runs, so the pointer has to go before the base class takes the world down.
        world.attr = nullptr;
        SkillEffectStage::TearDown();
    }
    // How many primitives carry each look byte (layer 0's third done byte).
    static std::map<int, int> Looks(const std::vector<CEffectPrim*>& prims) {
        std::map<int, int> looks;
        // A missing key starts at zero, so the map holds just the looks that occurred. Comparing
        // whole maps therefore also fails on an unexpected look byte.
        for (const CEffectPrim* p : prims) ++looks[p->bands[0].reached[2]];
        return looks;
    }
};

struct LayerSetCase {
    int id;
    std::map<int, int> looks;  // look byte -> layer sets
};

// The id table owns the dispatch: its repeat counts decide how many sets
// one frame launches (1115 repeats its four calls forty times).
TEST_F(SkyLayerKindsTest, EachIdLaunchesTheLayerSetsOfItsTableRowOnFrameZeroOnly) {
    // For id 1115, forty repeats of four calls give 160 primitives, forty for each of the looks
    // 14, 16, 17 and 24.
    const LayerSetCase cases[] = {
        {1115, {{14, 40}, {16, 40}, {17, 40}, {24, 40}}},
        {945, {{23, 65}}},
        {1145, {{25, 65}}},
        {1045, {{14, 30}}},
        {229, {{0, 40}}},
        {515, {{12, 80}}},
    };
    for (const LayerSetCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        Tick();
        const std::vector<CEffectPrim*> sets = Prims(e, 33);
        EXPECT_EQ(Looks(sets), c.looks);
        ASSERT_FALSE(sets.empty());
        EXPECT_EQ(sets[0]->renderFlags, 5);
        EXPECT_EQ(sets[0]->lifeTime, e->lifeTime);
        // Three more ticks take the effect past frame zero. The count has to stay equal, so the
        // first sets must also still be alive.
        Tick(3);
        EXPECT_EQ(Prims(e, 33).size(), sets.size()) << "later frames launch nothing";
        world.RemoveObject(e);
    }
}

// Two calls cover the two paths: an ordinary frame that just moves the effect to the player, and
// the endless mark, which rewinds the counter and launches in the same call.
TEST_F(SkyLayerKindsTest, LayersFollowThePlayerAndRestartWithAFreshSetAtTheEndlessMark) {
    MovePlayer(40.0f, -10.0f, -30.0f);
    // Frame 7 is not a launch frame, so this call must move the effect without adding a primitive.
    CTalEffect* e = Make(233, 7);
    e->ProcessCloudsAndStars(2);
    EXPECT_EQ(e->pos[0], 40.0f) << "tied to the player, not the owner";
    EXPECT_EQ(e->pos[2], -30.0f);
    EXPECT_TRUE(Prims(e, 33).empty());

    // With the counter at the mark, even a nearly spent lifetime of 5 is replaced by the endless
    // one, and the new set takes over that endless lifetime.
    e->frameCounter = 99999998;
    e->lifeTime = 5;
    e->ProcessCloudsAndStars(2);
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
    const std::vector<CEffectPrim*> sets = Prims(e, 33);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->lifeTime, CTalEffect::kEndless);
    for (const RingBand& b : sets[0]->bands) {
        EXPECT_EQ(b.enabled, 1);
        EXPECT_EQ(b.heights[7], 2.0f);
        // The spread is centred on the player: with x at 40, the layers lie between -110 and 189.
        EXPECT_GE(b.points[0].x, 40.0f - 150.0f);
        EXPECT_LE(b.points[0].x, 40.0f + 149.0f);
        EXPECT_GE(b.points[0].y, 0.0f);
        EXPECT_LE(b.points[0].y, 9.0f);
        EXPECT_GE(b.startAngle, 300);
        EXPECT_LE(b.startAngle, 499);
    }
}

TEST_F(SkyLayerKindsTest, StarsSpreadTwiceAsFarOnTheWideStarMapOnly) {
    struct MapCase {
        const char* map;
        float widest;
    };
    for (const MapCase& c : {MapCase{"lum_fild01.rsw", 424.0f}, MapCase{"quellmoor.rsw", 224.0f}}) {
        SCOPED_TRACE(c.map);
        host.mapName = c.map;
        CTalEffect* e = Make(945);
        // The frame counter is not advanced between calls, so the effect stays on its launch frame
        // and the sets pile up. Many random positions are needed for the check that the spread
        // reaches its edge.
        for (int i = 0; i < 40; ++i) e->ProcessCloudsAndStars(9);
        float widest = 0.0f, nearest = 1000.0f;
        for (const CEffectPrim* p : Prims(e, 33)) {
            EXPECT_EQ(p->textureCount, 6);
            for (const RingBand& b : p->bands) {
                // The x and z distances are tested separately. A star must keep 25 units from both
                // axes, which is stricter than keeping 25 units from the centre.
                for (float v : {b.points[0].x, b.points[0].z}) {
                    widest = std::max(widest, std::fabs(v));
                    nearest = std::min(nearest, std::fabs(v));
                }
                EXPECT_GE(b.points[0].y, 80.0f);
                EXPECT_LE(b.points[0].y, 89.0f);
            }
        }
        EXPECT_LE(widest, c.widest);
        // Together with the upper limit this gives 384 to 424 on the wide map and 184 to 224 on
        // the other. The ranges do not overlap, so one map's spread cannot pass for the other's.
        EXPECT_GT(widest, c.widest - 40.0f) << "the spread reaches its edge";
        EXPECT_GE(nearest, 25.0f);
        world.RemoveObject(e);
    }
}

TEST_F(SkyLayerKindsTest, FogHangsTwentyToTwentyFourUnitsAboveTheGroundWhereItLies) {
    // A slope: the ground rises (y falls) toward +x.
    C3dAttr grid;
    grid.SetSize(80, 80);
    for (int row = 0; row < 80; ++row)
        for (int column = 0; column < 80; ++column) {
            AttrCell* cell = grid.GetCell(column, row);
            // Corners with odd k lie one column further along, so neighbouring cells meet without
            // a step. Column 10 runs from -5 to -5.5, and column 11 starts at -5.5.
            for (int k = 0; k < 4; ++k) cell->h[k] = -0.5f * static_cast<float>(column + k % 2);
        }
    world.attr = &grid;
    // The highest ground is at -40, so a player at -300 is far above it. Fog placed relative to
    // the player instead of the ground would miss the range below.
    MovePlayer(0.0f, -300.0f, 0.0f);
    CTalEffect* e = Make(515);
    e->ProcessCloudsAndStars(3);
    const std::vector<CEffectPrim*> sets = Prims(e, 33);
    ASSERT_EQ(sets.size(), 1u);
    for (const RingBand& b : sets[0]->bands) {
        // Smaller y is higher, so ground minus layer is the height above ground: ground at -20 and
        // a layer at -42 give 22. The small tolerance absorbs float rounding.
        const float above = grid.GetHeight(b.points[0].x, b.points[0].z) - b.points[0].y;
        EXPECT_GE(above, 20.0f - 1e-3f);
        EXPECT_LE(above, 24.0f + 1e-3f);
        EXPECT_GE(b.size, 35.0f);
        EXPECT_LE(b.size, 44.0f);
    }
    // One fog picture; the two other entries stay empty.
    ASSERT_EQ(sets[0]->textureCount, 3);
    EXPECT_NE(sets[0]->textures[0], nullptr);
    EXPECT_EQ(sets[0]->textures[1], nullptr);
    EXPECT_EQ(sets[0]->textures[2], nullptr);
}

TEST_F(SkyLayerKindsTest, LowCloudsWaitWhileThePlayerIsBelowTheCloudFloor) {
    struct HeightCase {
        float playerY;
        int ticks;
    };
    // The floor is y -152, and smaller y is higher. At -151 the player is still one unit below it
    // and the layers wait 300 ticks; at exactly -152 they start at once, so the limit itself
    // counts as reached.
    for (const HeightCase& c : {HeightCase{0.0f, 300}, HeightCase{-151.0f, 300}, HeightCase{-152.0f, 0},
                                HeightCase{-400.0f, 0}}) {
        SCOPED_TRACE(c.playerY);
        MovePlayer(0.0f, c.playerY, 0.0f);
        CTalEffect* e = Make(229);
        e->ProcessCloudsAndStars(0);
        // Using at() makes a missing primitive fail the test with an exception instead of reading
        // past the end of the list.
        const CEffectPrim* p = Prims(e, 33).at(0);
        for (const RingBand& b : p->bands) {
            EXPECT_EQ(b.ticks, c.ticks);
            EXPECT_EQ(b.heights[6], -152.0f);
        }
        world.RemoveObject(e);
    }
}

TEST_F(SkyLayerKindsTest, TorchFlamesTakeTheirRadiusFromTheFirstParameterWhenSet) {
    struct TorchCase {
        int id;
        float param;
        float radius;
        int textures;
        int alpha;
    };
    // The radius falls back to 20 for zero and also for a negative parameter, as id 691 with -3
    // shows. Id 690 with 7.5 keeps its own value.
    const TorchCase cases[] = {
        {689, 0.0f, 20.0f, 9, 100}, {690, 7.5f, 7.5f, 13, 130}, {691, -3.0f, 20.0f, 13, 130},
        {696, 0.0f, 20.0f, 13, 130},
    };
    for (const TorchCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        // The parameter slot is an integer that carries the bits of a float, so a plain conversion
        // would store 7 for 7.5 and be read back as a different number. It is written before the
        // first tick because the flame is launched there.
        e->param[0] = std::bit_cast<int32_t>(c.param);
        Tick();
        const std::vector<CEffectPrim*> flames = Prims(e, 128);
        ASSERT_EQ(flames.size(), 1u);
        const CEffectPrim* p = flames[0];
        EXPECT_EQ(p->textureCount, c.textures);
        EXPECT_EQ(p->bands[0].size, c.radius);
        EXPECT_EQ(p->bands[0].alpha, c.alpha);
        EXPECT_EQ(p->bands[0].points[2].y, e->pos[1] - 10.0f);
        EXPECT_EQ(p->bands[1].enabled, 0);
        // A second tick must leave the single flame alone and not add another.
        Tick();
        EXPECT_EQ(Prims(e, 128).size(), 1u);
        world.RemoveObject(e);
    }
}

TEST_F(SkyLayerKindsTest, RedTorchAndSnowFaceAwayFromTheTargetPoint) {
    // The target lies straight along +x from the owner (10, 0, 20).
    CTalEffect* torch = Make(787);
    torch->targetPoint = {60.0f, 0.0f, 20.0f};
    torch->ProcessRedTorch(2);
    const CEffectPrim* p = Prims(torch, 133).at(0);
    uint16_t heading = 0;
    // The heading is computed from owner minus target, here -50 along x and 0 along z. The
    // expected tilt is that heading turned by half a circle, kept below 360 by the remainder.
    FloatVectorAngle(10.0f - 60.0f, 0.0f, heading);
    EXPECT_EQ(p->bands[0].tilt, (heading + 180) % 360);
    // The primitive stands at the target point, x 60, and not at the owner, whose x is 10.
    EXPECT_EQ(p->offset.x, 60.0f);
    EXPECT_EQ(p->bands[0].points[0].x, 60.0f);
    EXPECT_EQ(p->bands[0].reached[4], 2);
    EXPECT_EQ(p->textureCount, 13);

    CTalEffect* snow = Make(791);
    snow->targetPoint = {60.0f, 0.0f, 20.0f};
    snow->ProcessSnowLayers(1);
    const CEffectPrim* s = Prims(snow, 134).at(0);
    EXPECT_EQ(s->textureCount, 4);
    for (const RingBand& b : s->bands) {
        // Adding 360 before the remainder keeps the difference from going negative. With a heading
        // of 270 and a tilt of 80 the result is 170, inside the allowed 20 degrees on either side
        // of the half turn.
        const int turn = (b.tilt - heading + 360) % 360;
        EXPECT_GE(turn, 160);
        EXPECT_LE(turn, 200);
        EXPECT_GE(b.reached[5], 40);
        EXPECT_LE(b.reached[5], 60);
    }
}

TEST_F(SkyLayerKindsTest, WaterfallCurtainsTakeTheirWallHeightsAlphaAndPictures) {
    struct CurtainCase {
        int id;
        float heights[4];
        int alpha;
        uint8_t look;
        bool pictures;
    };
    // Wall heights fall by an equal step from band to band: 13 for id 557 and 6 for id 560, while
    // id 711 has no height at all.
    const CurtainCase cases[] = {
        {557, {80.0f, 67.0f, 54.0f, 41.0f}, 120, 1, true},
        {560, {30.0f, 24.0f, 18.0f, 12.0f}, 120, 1, true},
        {711, {0.0f, 0.0f, 0.0f, 0.0f}, 70, 10, true},
    };
    for (const CurtainCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        Tick();
        const std::vector<CEffectPrim*> curtains = Prims(e, 79);
        ASSERT_EQ(curtains.size(), 1u);
        const CEffectPrim* p = curtains[0];
        ASSERT_EQ(p->textureCount, 3);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p->bands[k].amplitude, c.heights[k]);
            EXPECT_EQ(p->bands[k].alpha, c.alpha);
            EXPECT_EQ(p->bands[k].reached[1], c.look);
            EXPECT_EQ(p->bands[k].size, 36.0f + static_cast<float>(k));
            EXPECT_EQ(p->bands[k].heights[19], 760.0f);
        }
        for (int i = 0; i < 3; ++i) EXPECT_NE(p->textures[i], nullptr);
        world.RemoveObject(e);
    }
    // Id 711's three pictures are one and the same.
    CTalEffect* e = Make(711);
    // The last argument picks the texture set. That the pictures of this id are not empty was
    // checked in the loop above, so equal pointers here mean one shared picture.
    e->ProcessWaterfallCurtain(0, 10, 10);
    const CEffectPrim* p = Prims(e, 79).at(0);
    EXPECT_EQ(p->textures[0], p->textures[1]);
    EXPECT_EQ(p->textures[1], p->textures[2]);
    // A texture set without pictures leaves every entry empty.
    CTalEffect* bare = Make(557);
    bare->ProcessWaterfallCurtain(0, 0, 5);
    const CEffectPrim* q = Prims(bare, 79).at(0);
    ASSERT_EQ(q->textureCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q->textures[i], nullptr);
}

// No world installed: nothing launches and nothing breaks, with or without an owner.
TEST(SkyLayerKindsLooseTest, NothingLaunchesWithoutAWorld) {
    // This effect lives on the stack, without an owner and outside any world. The null lastPrim at
    // the end shows that none of the five handlers recorded a primitive.
    CTalEffect loose;
    loose.lifeTime = CTalEffect::kEndless;
    for (int variant : {0, 3, 9, 15, 11}) loose.ProcessCloudsAndStars(variant);
    loose.ProcessSnowLayers(0);
    loose.ProcessTorchFlames(7);
    loose.ProcessRedTorch(0);
    loose.ProcessWaterfallCurtain(1, 1, 0);
    EXPECT_EQ(loose.lastPrim, nullptr);
}

// ---- Frames ---------------------------------------------------------------------------

class SkyLayerFrameTest : public tal::test::SkillFrameTest {
protected:
    // The handler run by hand for the ticks, the pieces stepped after each.
    void Run(CTalEffect* e, int ticks, void (*run)(CTalEffect&)) {
        // The counter is set by hand because the effect's own tick is not run here. Pieces are
        // stepped after the handler, so those launched on frame f take their first step in that
        // same frame.
        for (int f = 0; f < ticks; ++f) {
            e->frameCounter = f;
            run(*e);
            StepPieces(e);
        }
    }
    static bool AllBackground(const tal::test::RgbImage& image, uint32_t background) {
        // The alpha byte is masked off, so just the colour decides whether a pixel is background.
        for (uint32_t px : image.pixels)
            if ((px & 0xFFFFFFu) != (background & 0xFFFFFFu)) return false;
        return true;
    }
};

TEST_F(SkyLayerFrameTest, TorchFlamesAndAWaterfallCurtainBurnAndFall) {
    // The pictures must exist before a handler asks for them by name. The flicker factor runs from
    // 0.82 to 1.06, and a larger factor makes the glow narrower, so the thirteen frames differ
    // from one another.
    for (int i = 1; i <= 13; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "effect\\torch_red%02d.bmp", i);
        const float flicker = 0.8f + 0.02f * static_cast<float>(i);
        WritePicture(name, 16, [flicker](float u, float v) {
            return Glow(0xFF8020, u * flicker, (v + 0.3f) * 0.8f, false);
        });
    }
    for (const char* name : {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"})
        WritePicture(name, 16, [](float u, float v) {
            // The streak lies between 0 and 1, which keeps alpha between 120 and 240 and so within
            // its byte.
            const float streak = 0.5f + 0.5f * std::sin(u * 9.0f + v * 2.0f);
            return static_cast<uint32_t>(120.0f + 120.0f * streak) << 24 | 0x60B0FFu;
        });
    AimCamera(0.0f, -20.0f, 320.0f, {0.0f, -20.0f, 0.0f});
    // Without an owner the torch stays where it is put.
    CTalEffect* torch = Make(690);
    torch->owner = nullptr;
    torch->pos[0] = -30.0f;
    torch->pos[2] = -30.0f;
    Run(torch, 12, [](CTalEffect& e) { e.ProcessTorchFlames(1); });
    CTalEffect* curtain = Make(557);
    // StepPieces moves just the pieces of the effect it is given, so the torch stays at twelve
    // steps while the curtain takes its own twelve.
    Run(curtain, 12, [](CTalEffect& e) { e.ProcessWaterfallCurtain(0, 0, 0); });
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_skylayer", 3, 24));
}

TEST_F(SkyLayerFrameTest, EmptyTextureEntriesAreNeverDrawn) {
    for (const char* name : {"effect\\cloud4.tga", "effect\\cloud1.tga", "effect\\cloud2.tga"})
        WritePicture(name, 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    AimCamera(0.0f, -20.0f, 170.0f, {0.0f, -30.0f, 0.0f});
    // A curtain without pictures, and cloud layers turned to their empty entries.
    CTalEffect* curtain = Make(557);
    Run(curtain, 3, [](CTalEffect& e) { e.ProcessWaterfallCurtain(0, 0, 5); });
    CTalEffect* clouds = Make(230);
    clouds->ProcessCloudsAndStars(1);
    ASSERT_NE(clouds->lastPrim, nullptr);
    StepPieces(clouds);  // faces the camera
    for (int i = 0; i < 4; ++i) {
        RingBand& b = clouds->lastPrim->bands[i];
        // The index alternates between 1 and 2, the two empty entries. Alpha and position put the
        // layers in full view at the camera's target, so the blank frame can come from nothing but
        // the skipped pictures.
        b.reached[0] = static_cast<uint8_t>(1 + i % 2);
        b.alpha = 200;
        b.points[0] = {0.0f, -30.0f, 0.0f};
    }
    EXPECT_TRUE(AllBackground(DrawWorld(0xFF101820), 0xFF101820));
    // The loaded first entry does show.
    for (RingBand& b : clouds->lastPrim->bands) b.reached[0] = 0;
    EXPECT_FALSE(AllBackground(DrawWorld(0xFF101820), 0xFF101820));
}

}  // namespace sky_layer_test
