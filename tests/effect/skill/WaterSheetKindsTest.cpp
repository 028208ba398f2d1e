// Water, bubble and sheet effects: the waterfall ids with their drops, the
// spray shaped by the effect's parameters (and its turn for a negative
// parameter), the 117-picture water sheet, bubble trails aimed at the
// target, torch, water and dust sheets, and one drawn waterfall.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "effect/prim/PrimRandom.h"
#include "support/GoldenImage.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace water_sheet_test {

using tal::test::SkillEffectStage;

// Lists a primitive's texture names by slot. A null slot becomes "" so that positions still match,
// and a null array gives an empty list whatever the count says.
std::vector<std::string> WaterNames(const CEffectPrim* p) {
    std::vector<std::string> names;
    for (int i = 0; p->textures && i < p->textureCount; ++i) names.push_back(p->textures[i] ? p->textures[i]->name : "");
    return names;
}

std::string Numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

class WaterSheetKindsTest : public SkillEffectStage {
protected:
    // The param slots are int32 and hold a float's bits unchanged. A plain assignment would
    // convert 7.9 to 7, whose bits read back as a tiny float, so both helpers use bit_cast.
    void SetParam(CTalEffect* e, int i, float v) { e->param[i] = std::bit_cast<int32_t>(v); }
    float Param(const CTalEffect* e, int i) { return std::bit_cast<float>(e->param[i]); }
};

struct FallCase {
    int id;
    // The rows show that b = 1 halves the radius from 36 to 18 and the drops from 40 to 20, while
    // a = 1 changes neither: 354 has a = 1 and still expects 36 and 40.
    int a, b;
    const char* texture;  // the first of three
    float radius;         // of layer 0, one more per layer
    size_t drops;
};

TEST_F(WaterSheetKindsTest, WaterfallIdsMakeOneSheetAndTheirDropsOnFrameZero) {
    const FallCase cases[] = {
        {349, 0, 0, "effect\\waterfall11.tga", 36, 40}, {352, 1, 1, "effect\\waterfall11.tga", 18, 20},
        {353, 0, 0, "effect\\waterfall31.tga", 36, 40}, {354, 1, 0, "effect\\waterfall31.tga", 36, 40},
        {355, 0, 1, "effect\\waterfall31.tga", 18, 20}, {356, 1, 1, "effect\\waterfall31.tga", 18, 20},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        SetParam(e, 0, 7.9f);
        // Three frames run, yet one sheet and one set of drops are expected below, so frames 1 and
        // 2 must add none.
        for (int f = 0; f < 3; ++f) {
            e->frameCounter = f;
            e->ProcessMidRange();
        }
        const auto sheets = Prims(e, 79);
        ASSERT_EQ(sheets.size(), 1u);
        const std::vector<std::string> names = WaterNames(sheets[0]);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[0], c.texture);
        std::string third = c.texture;
        // The character five from the end is the digit before .tga, so waterfall11.tga turns into
        // waterfall13.tga.
        third[third.size() - 5] = '3';
        EXPECT_EQ(names[2], third);
        for (int i = 0; i < 4; ++i) {
            const RingBand& band = sheets[0]->bands[i];
            // For id 349 the four bands have the radii 36, 37, 38, 39 and the amplitudes 80, 67,
            // 54, 41.
            EXPECT_FLOAT_EQ(band.size, c.radius + static_cast<float>(i));
            EXPECT_FLOAT_EQ(band.amplitude, static_cast<float>(80 - 13 * i));
            EXPECT_EQ(band.reached[0], c.a);
            EXPECT_EQ(band.reached[2], 7) << "the fall parameter, truncated";
            EXPECT_FLOAT_EQ(band.heights[19], 760.0f);
        }
        const auto drops = Prims(e, 80);
        ASSERT_EQ(drops.size(), c.drops);
        const float spread = c.b == 0 ? 22.0f : 11.0f;
        for (const CEffectPrim* d : drops) {
            for (const RingBand& band : d->bands) {
                EXPECT_EQ(band.reached[11], c.a);
                EXPECT_EQ(band.reached[12], c.b);
                EXPECT_EQ(band.reached[0], 2);
                for (const Vector3& v : band.points) {
                    // Side-ways falls exchange x and z.
                    const float x = c.a == 1 ? v.z : v.x, z = c.a == 1 ? v.x : v.z;
                    EXPECT_LE(std::fabs(x), spread);
                    EXPECT_LE(std::fabs(z), 5.0f);
                    EXPECT_GE(v.y, 0.0f);
                    EXPECT_LE(v.y, 29.0f);
                }
            }
            // A drop may carry either of two pictures, and its size must go with the picture it
            // got, so the picture is looked up first.
            const bool big = WaterNames(d)[0] == "effect\\waterp1.tga";
            EXPECT_TRUE(big || WaterNames(d)[0] == "effect\\freeze_a_small.bmp");
            EXPECT_FLOAT_EQ(d->bands[0].size, big ? 7.0f : 4.5f);
        }
        world.RemoveObject(e);
    }
}

// Parameter 0, at least 10, gives the factor h by a whole-number division by 10; parameter 1 is
// the turn and parameter 2 packs three two-digit numbers. The picture sizes of 7 and 4.5 scale
// with h.
TEST_F(WaterSheetKindsTest, SprayIsShapedByTheEffectsParameters) {
    CTalEffect* e = Make(846);
    SetParam(e, 0, 0.0f);
    SetParam(e, 1, 0.0f);
    SetParam(e, 2, 123456.0f);
    e->ProcessExtended();
    EXPECT_FLOAT_EQ(Param(e, 0), 10.0f) << "raised to 10";
    const auto sprays = Prims(e, 150);
    ASSERT_EQ(sprays.size(), 40u);
    for (const CEffectPrim* p : sprays) {
        const RingBand& band = p->bands[0];
        // 123456 is taken apart two digits at a time: 123456 / 10000 = 12, 123456 / 100 % 100 =
        // 34, 123456 % 100 = 56. A float holds whole numbers of this size exactly, so no digit is
        // lost.
        EXPECT_EQ(band.reached[10], 12);
        EXPECT_EQ(band.reached[11], 34);
        EXPECT_EQ(band.reached[12], 56);
        EXPECT_EQ(band.tilt, 10);
        const bool big = WaterNames(p)[0] == "effect\\waterp1.tga";
        EXPECT_FLOAT_EQ(band.size, big ? 7.0f : 4.5f) << "h = 1";
    }

    CTalEffect* wide = Make(846);
    SetParam(wide, 0, 35.0f);
    wide->ProcessWaterSpray();
    const RingBand& band = Prims(wide, 150).at(0)->bands[0];
    const bool big = WaterNames(Prims(wide, 150)[0])[0] == "effect\\waterp1.tga";
    EXPECT_FLOAT_EQ(band.size, big ? 21.0f : 13.5f) << "h = 35 / 10 = 3";
    // The height limit grows with h as the size does: 29 becomes 87 for h = 3.
    for (const Vector3& v : band.points) EXPECT_LE(v.y, 29.0f * 3.0f);
}

// A negative turn left a negative remainder that indexed below the sine
// tables; it is the same turn as its positive equal.
TEST_F(WaterSheetKindsTest, ANegativeSprayTurnIsReducedTo0To359) {
    auto spray = [&](float turn) {
        // Reseeding before each spray gives both the same random numbers, so a difference between
        // them can come only from the turn.
        tal::SeedPrimRand(77);
        CTalEffect* e = Make(846);
        SetParam(e, 1, turn);
        e->ProcessWaterSpray();
        return Prims(e, 150).at(0);
    };
    // In C++ a remainder keeps the sign of the dividend: -450 % 360 is -90, and adding 360 gives
    // 270. In the same way -90 becomes 270 and -1 becomes 359.
    for (const auto& [negative, positive] : {std::pair{-90.0f, 270.0f}, std::pair{-450.0f, 270.0f},
                                            std::pair{-1.0f, 359.0f}}) {
        SCOPED_TRACE(negative);
        const CEffectPrim* n = spray(negative);
        const CEffectPrim* p = spray(positive);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(n->bands[i].arc, static_cast<int16_t>(positive));
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(n->bands[i].points[k].x, p->bands[i].points[k].x);
                EXPECT_FLOAT_EQ(n->bands[i].points[k].z, p->bands[i].points[k].z);
            }
        }
    }
    // A quarter turn takes x to z.
    tal::SeedPrimRand(5);
    CTalEffect* straight = Make(846);
    straight->ProcessWaterSpray();
    const Vector3 before = Prims(straight, 150).at(0)->bands[0].points[2];
    tal::SeedPrimRand(5);
    CTalEffect* again = Make(846);
    SetParam(again, 1, 90.0f);
    again->ProcessWaterSpray();
    const Vector3 after = Prims(again, 150).at(0)->bands[0].points[2];
    // A turn by 90 gives x' = x cos - z sin = -z and z' = x sin + z cos = x. Both sprays start
    // from seed 5, so this is the same point before and after the turn; the tolerance covers
    // rounding.
    EXPECT_NEAR(after.x, -before.z, 1e-4f);
    EXPECT_NEAR(after.z, before.x, 1e-4f);
}

TEST_F(WaterSheetKindsTest, TheWaterSheetLoads117PicturesInOrder) {
    CTalEffect* e = Make(821);
    SetParam(e, 0, 19.0f);
    SetParam(e, 1, 400.0f);
    e->ProcessExtended();
    const CEffectPrim* sheet = Prims(e, 142).at(0);
    const std::vector<std::string> names = WaterNames(sheet);
    std::vector<std::string> expected;
    // The order of the slots is checked as well as the names: 30 + 30 + 27 + 30 = 117, with the
    // bubbles counted from 1 and the other three sets from 0.
    for (int i = 0; i <= 29; ++i) expected.push_back(Numbered("effect\\W_C_water_%02d.tga", i));
    for (int i = 0; i <= 29; ++i) expected.push_back(Numbered("effect\\W_B_water_%02d.tga", i));
    for (int i = 1; i <= 27; ++i) expected.push_back(Numbered("effect\\W_bubble%02d.tga", i));
    for (int i = 0; i <= 29; ++i) expected.push_back(Numbered("effect\\W_A_water_%02d.tga", i));
    ASSERT_EQ(expected.size(), 117u);
    EXPECT_EQ(names, expected);
    // The fallback is a fixed 40, not the nearest accepted radius: 19 turns into 40, while 20 is
    // kept in the second half of the test. The angle 400 is past a full turn and falls back to 0.
    EXPECT_FLOAT_EQ(sheet->bands[0].size, 40.0f) << "radius 19 is too small";
    EXPECT_EQ(sheet->bands[0].startAngle, 0);
    EXPECT_EQ(sheet->bands[0].alpha, 230);
    EXPECT_EQ(sheet->bands[1].enabled, 0);

    CTalEffect* wide = Make(821);
    SetParam(wide, 0, 20.0f);
    SetParam(wide, 1, 135.7f);
    wide->ProcessWaterSheet();
    EXPECT_FLOAT_EQ(Prims(wide, 142).at(0)->bands[0].size, 20.0f);
    // An angle in range is cut to a whole number, 135.7 to 135, not rounded.
    EXPECT_EQ(Prims(wide, 142).at(0)->bands[0].startAngle, 135);
}

// The expected starts fit the direction to the target plus 195, brought below 360: +x is 0 and
// gives 195, -x is 180 and gives 375 - 360 = 15, +z is 90 and gives 285. Id 943 aims like 832 but
// is set 7 to the side.
TEST_F(WaterSheetKindsTest, BubbleTrailsTurnTowardTheTarget) {
    struct Case {
        int id;
        float dx, dz;  // target from the owner
        int16_t start;
        float side;
    };
    for (const Case& c : {Case{832, 50.0f, 0.0f, 195, 0.0f}, Case{943, 50.0f, 0.0f, 195, 7.0f},
                          Case{832, -50.0f, 0.0f, 15, 0.0f}, Case{832, 0.0f, 50.0f, 285, 0.0f}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        e->targetPoint = {owner->pos[0] + c.dx, 0.0f, owner->pos[2] + c.dz};
        e->ProcessExtended();
        const auto trails = Prims(e, 146);
        ASSERT_EQ(trails.size(), 1u);
        const std::vector<std::string> names = WaterNames(trails[0]);
        ASSERT_EQ(names.size(), 13u);
        // Thirteen names running from 02 to 26 fit a step of two: (26 - 2) / 2 + 1 = 13.
        EXPECT_EQ(names.front(), "effect\\W_bubble02.tga");
        EXPECT_EQ(names.back(), "effect\\W_bubble26.tga");
        for (int i = 0; i < 4; ++i) {
            const RingBand& band = trails[0]->bands[i];
            EXPECT_EQ(band.startAngle, c.start);
            // The bands are staggered: ticks 0, -8, -16, -24, tilts 70, 65, 60, 55 and sizes 3.0,
            // 2.9, 2.8, 2.7.
            EXPECT_EQ(band.ticks, -8 * i);
            EXPECT_EQ(band.tilt, 70 - 5 * i);
            EXPECT_FLOAT_EQ(band.size, 3.0f - 0.1f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(band.points[3].x, c.side);
        }
        world.RemoveObject(e);
    }
}

TEST_F(WaterSheetKindsTest, TheAimedTrailLaunchesOnFrames0_20And40) {
    CTalEffect* e = Make(832);
    e->targetPoint = {owner->pos[0] + 10.0f, 0.0f, owner->pos[2]};
    // The loop runs on to 60, the next multiple of 20, so a count of three also shows that
    // launching ends after frame 40.
    for (int f = 0; f <= 60; ++f) {
        e->frameCounter = f;
        e->ProcessAimedTrail("effect\\ring_white.tga", 1);
    }
    const auto trails = Prims(e, 146);
    ASSERT_EQ(trails.size(), 3u);
    EXPECT_EQ(WaterNames(trails[0]), std::vector<std::string>{"effect\\ring_white.tga"});
    EXPECT_FLOAT_EQ(trails[0]->bands[0].amplitude, 20.0f);
    EXPECT_FLOAT_EQ(trails[0]->bands[2].size, 8.8f);
    EXPECT_FLOAT_EQ(trails[0]->bands[0].points[3].x, 0.0f);
}

TEST_F(WaterSheetKindsTest, TorchWaterAndDustSheets) {
    struct Case {
        int id;
        size_t sheets;
        int kind;
        std::string first, last;
        std::vector<int16_t> starts;
        float radius;
    };
    const Case cases[] = {
        {827, 1, 143, "effect\\dust01.bmp", "effect\\dust09.bmp", {0}, 18.0f},
        {829, 3, 143, "effect\\torch_red01.bmp", "effect\\torch_red13.bmp", {0, 120, 240}, 18.0f},
        {838, 1, 143, "effect\\W_c_00.tga", "effect\\W_c_50.tga", {45}, 20.0f},
        {839, 1, 148, "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", {45}, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // Both parameters are out of range in every row, yet only 838 and 839 show the fallbacks.
        // 827 and 829 expect a radius of 18 and their own starts, which for 829 lie 120 apart.
        SetParam(e, 0, 4.0f);    // below 5: 20
        SetParam(e, 1, -10.0f);  // outside 0..359: 45
        for (int f = 0; f < 3; ++f) {
            e->frameCounter = f;
            e->ProcessExtended();
        }
        const auto sheets = Prims(e, c.kind);
        ASSERT_EQ(sheets.size(), c.sheets);
        for (size_t k = 0; k < sheets.size(); ++k) {
            const std::vector<std::string> names = WaterNames(sheets[k]);
            EXPECT_EQ(names.front(), c.first);
            EXPECT_EQ(names.back(), c.last);
            const RingBand& band = sheets[k]->bands[0];
            EXPECT_EQ(band.startAngle, c.starts[k]);
            EXPECT_FLOAT_EQ(band.size, c.radius);
            EXPECT_FLOAT_EQ(band.heights[0], -2.0f);
            EXPECT_LT(band.tilt, 360);
            EXPECT_EQ(sheets[k]->bands[1].enabled, 0);
        }
        world.RemoveObject(e);
    }
}

// The sheet is made even when it gets no pictures. Its texture array is then null with a count of
// 0, so code that walks the textures must check before it reads.
TEST_F(WaterSheetKindsTest, AWaterfallOfAnUnknownLayerHasNoPictures) {
    CTalEffect* e = Make(349);
    e->ProcessWaterfall("", 0, 0, 2);
    const CEffectPrim* sheet = Prims(e, 79).at(0);
    EXPECT_EQ(sheet->textureCount, 0);
    EXPECT_EQ(sheet->textures, nullptr);
}

// ---- Golden frame -------------------------------------------------------------------

class WaterSheetFrameTest : public tal::test::SkillFrameTest {};

TEST_F(WaterSheetFrameTest, AWaterfallPoursItsDrops) {
    // Id 353 uses waterfall31 to waterfall33, and its drops use waterp1 or freeze_a_small, so all
    // five pictures are written before the effect runs.
    for (int i = 1; i <= 3; ++i)
        WritePicture(Numbered("effect\\waterfall3%d.tga", i), 16, [i](float u, float) {
            const float streak = 0.5f + 0.5f * std::sin(u * 9.0f + static_cast<float>(i));
            // For u from -1 to 1 alpha stays between 90 and 210 and fits the top byte. It has to
            // be unsigned, since values from 128 up reach the highest bit when shifted by 24.
            const auto a = static_cast<uint32_t>(90.0f + 120.0f * streak * (1.0f - std::fabs(u)));
            return a << 24 | 0x60u << 16 | 0xB0u << 8 | 0xFFu;
        });
    WritePicture("effect\\waterp1.tga", 16, [](float u, float v) { return Glow(0xC0F0FF, u, v, true); });
    WritePicture("effect\\freeze_a_small.bmp", 16, [](float u, float v) { return Glow(0x80C0FF, u, v, false); });
    AimCamera(0.0f, -30.0f, 300.0f, {0.0f, -20.0f, 0.0f});
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 353;
    e->lifeTime = 120;
    // Frame 0 has to be among these, because the sheet and the drops are made there. The fourteen
    // frames after it move the world on before it is drawn.
    for (int f = 0; f <= 14; ++f) {
        e->frameCounter = f;
        e->ProcessMidRange();
        Tick();
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(0xFF101820), "skill_water_sheets", 3, 24));
}

}  // namespace water_sheet_test
