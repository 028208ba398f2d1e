// Marks, glints and icon items: which frames launch, the values that carry
// each item's look, the skill icons named by the script, and one frame drawn.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/GoldenImage.h"

#include <lua.hpp>

#include <bit>
#include <set>
#include <string>
#include <vector>

namespace mark_icon_test {

using tal::test::SkillEffectStage;

// Gives the name in one texture slot, or an empty string when the array is missing, the index lies
// past the end or the slot is null. The primitive must exist and the index must not be negative.
std::string MarkTextureName(const CEffectPrim* prim, int index = 0) {
    return prim->textures && index < prim->textureCount && prim->textures[index] ? prim->textures[index]->name : "";
}

// 유저인터페이스\item\ in the game's code page.
const std::string kIconFolder = "\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\";

class MarkIconKindsTest : public SkillEffectStage {
protected:
    // Runs the effect's ticks (dispatch included) for frames 0..last and
    // answers the frames on which a primitive of the kind was launched.
    std::vector<int> LaunchFrames(CTalEffect* e, int kind, int last) {
        std::vector<int> frames;
        // Counting starts from zero, so the effect must not yet own a piece of this kind, or frame
        // 0 would be reported as a launch. A frame that launches several pieces is listed once.
        size_t seen = 0;
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            e->ProcessExtended();
            const size_t now = Prims(e, kind).size();
            if (now != seen) frames.push_back(f);
            seen = now;
        }
        return frames;
    }
};

TEST_F(MarkIconKindsTest, FullbRingRadiusFollowsTheVariantAndSitsNineUnitsLower) {
    struct Case {
        int variant;
        float radius;
        uint8_t grows;
    };
    const Case cases[] = {{0, 65.0f, 0}, {1, 130.0f, 1}, {6, 80.0f, 1}, {10, 40.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // Variant 0 belongs to id 334, and the others follow from 474: variant 1 is id 475,
        // variant 6 is 480 and variant 10 is 484.
        CTalEffect* e = Make(c.variant == 0 ? 334 : 474 + c.variant);
        e->ProcessFullbRing(c.variant);
        const auto rings = Prims(e, 71);
        ASSERT_EQ(rings.size(), 1u);
        const CEffectPrim* p = rings[0];
        EXPECT_FLOAT_EQ(p->bands[0].size, c.radius);
        EXPECT_EQ(p->bands[0].reached[0], c.grows);
        EXPECT_EQ(p->bands[1].enabled, 0);
        EXPECT_EQ(p->renderFlags, 513);
        // A fatal check, because the next line reads the second texture by its index.
        ASSERT_EQ(p->textureCount, 2);
        EXPECT_EQ(MarkTextureName(p, 1), "effect\\white02.bmp");
        EXPECT_FLOAT_EQ(e->pos[1], owner->pos[1] - 9.0f);
        e->frameCounter = 1;
        e->ProcessFullbRing(c.variant);
        EXPECT_EQ(Prims(e, 71).size(), 1u);
        EXPECT_FLOAT_EQ(e->pos[1], owner->pos[1]) << "later calls only follow the owner";
    }
}

// Stands in for the game's script: a Lua function that turns a skill id into a predictable name,
// so that an icon's file name tells which skill was asked for.
class SkillIconTest : public MarkIconKindsTest {
protected:
    void SetUp() override {
        MarkIconKindsTest::SetUp();
        lua.Init();
        // Init has to come first because it provides the state used here. luaL_dostring gives 0 on
        // success; if the script fails, the assertion leaves SetUp, the test body is skipped and
        // TearDown still runs.
        ASSERT_EQ(luaL_dostring(lua.GetState(), "function GetSkillIdName(id) return 'ICON_' .. id end"), 0);
        SetMainLuaMgr(&lua);
    }
    void TearDown() override {
        // The global pointer is cleared while the lua member still exists. Otherwise it would
        // point to a destroyed manager once the fixture is gone, and later tests could reach it.
        SetMainLuaMgr(nullptr);
        MarkIconKindsTest::TearDown();
    }
    CLuaMgr lua;
};

TEST_F(SkillIconTest, TheFixedIconOf808IsSkill2285NamedByTheScript) {
    CTalEffect* e = Make(808);
    // Five launches, 30 frames apart from frame 1. Running on to frame 300 shows that none follows
    // on frame 151 or later.
    EXPECT_EQ(LaunchFrames(e, 68, 300), (std::vector<int>{1, 31, 61, 91, 121}));
    for (const CEffectPrim* icon : Prims(e, 68)) {
        EXPECT_EQ(MarkTextureName(icon), kIconFolder + "ICON_2285.bmp");
        EXPECT_FLOAT_EQ(icon->bands[0].size, 5.0f);
        EXPECT_EQ(icon->bands[0].reached[4], 4);
    }
}

TEST_F(SkillIconTest, The803IconsComeFromTwoSkillRangesOnFrames1To271) {
    CTalEffect* e = Make(803);
    EXPECT_EQ(LaunchFrames(e, 68, 300), (std::vector<int>{1, 31, 61, 91, 121, 151, 181, 211, 241, 271}));
    // The skill can differ from launch to launch, so each icon is checked for membership in the 25
    // permitted ids, 9 to 20 and 80 to 92, and not for one exact value.
    std::set<int> allowed;
    for (int id = 9; id <= 20; ++id) allowed.insert(id);
    for (int id = 80; id <= 92; ++id) allowed.insert(id);
    for (const CEffectPrim* icon : Prims(e, 68)) {
        const std::string name = MarkTextureName(icon);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. It is fatal because std::stoi below throws when no digits follow.
        ASSERT_EQ(name.rfind(kIconFolder + "ICON_", 0), 0u) << name;
        // The 5 skips the letters of ICON_, and std::stoi stops at the dot, so ICON_85.bmp gives
        // 85.
        const int skill = std::stoi(name.substr(kIconFolder.size() + 5));
        EXPECT_TRUE(allowed.count(skill)) << skill;
    }
}

TEST_F(SkillIconTest, WithoutAScriptNameTheIconFileIsTheDefaultName) {
    // Undoes the registration made in SetUp, so no script can be asked for a name; TearDown may
    // clear the pointer a second time without harm.
    SetMainLuaMgr(nullptr);
    CTalEffect* e = Make(808);
    // The first frame on which the other tests here see a skill icon launched.
    e->frameCounter = 1;
    e->ProcessSkillIcon("", 1, 2);
    ASSERT_EQ(Prims(e, 68).size(), 1u);
    EXPECT_EQ(MarkTextureName(Prims(e, 68)[0]), kIconFolder + "Zero Skill.bmp");
}

TEST_F(MarkIconKindsTest, FrameZeroIconsShowTheirOwnPictureLarger) {
    CTalEffect* e = Make(470);
    e->ProcessMain();
    const auto icons = Prims(e, 68);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(MarkTextureName(icons[0]), "effect\\hanmoon4.tga");
    // 18 against the 5 of the icons named by the script, and reached[4] is 1 here where those have
    // 4.
    EXPECT_FLOAT_EQ(icons[0]->bands[0].size, 18.0f);
    EXPECT_EQ(icons[0]->bands[0].reached[4], 1);
}

TEST_F(MarkIconKindsTest, ThunderstormParticleHeightComesFromTheFirstParameterAboveOne) {
    struct Case {
        float given;
        float height;
        uint8_t count;
    };
    // The parameter counts only when it is greater than 1, so 1.0 itself still gives the default
    // of 50. The particle count follows the height but has to fit in a byte: 1000 keeps its height
    // and the count stops at 255.
    const Case cases[] = {{0.5f, 50.0f, 50}, {1.0f, 50.0f, 50}, {3.0f, 3.0f, 3}, {1000.0f, 1000.0f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CTalEffect* e = Make(665);
        // The integer slot carries the bits of the float, not its rounded value.
        e->param[0] = std::bit_cast<int32_t>(c.given);
        e->ProcessThunderstormParticle();
        const auto prims = Prims(e, 127);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_FLOAT_EQ(prims[0]->bands[0].points[2].y, -c.height);
        EXPECT_EQ(prims[0]->bands[0].reached[4], c.count);
        for (const RingBand& band : prims[0]->bands) EXPECT_EQ(band.enabled, 1);
    }
}

TEST_F(MarkIconKindsTest, OffsetRingModesChooseLayersOffsetsAndAlpha) {
    struct Case {
        int mode;
        int layersOn;
        int16_t alpha;
        float markedMode;
    };
    const Case cases[] = {{0, 4, 15, 0.0f}, {1, 4, 50, 1.0f}, {4, 2, 100, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CTalEffect* e = Make(294);
        e->ProcessOffsetRings("effect\\safeline.bmp", c.mode);
        const auto prims = Prims(e, 48);
        ASSERT_EQ(prims.size(), 1u);
        // The enabled flags are 0 or 1, so their sum is the number of layers switched on. Alpha,
        // mode and arc are checked on all four layers, including the two that mode 4 leaves off.
        int on = 0;
        for (int n = 0; n < 4; ++n) {
            const RingBand& band = prims[0]->bands[n];
            on += band.enabled;
            EXPECT_EQ(band.alpha, c.alpha);
            EXPECT_FLOAT_EQ(band.heights[0], c.markedMode);
            EXPECT_GE(band.arc, 0);
            EXPECT_LE(band.arc, 359);
            // In mode 0 the offset may differ from run to run, so only its range is checked; mode
            // 4 has no check on offsets.
            if (c.mode == 0) {
                EXPECT_GE(band.points[2].x, -20.0f);
                EXPECT_LE(band.points[2].x, 19.0f);
            } else if (c.mode == 1) {
                // Each ring drifts back across the side it starts on.
                if (n < 2) EXPECT_FLOAT_EQ(band.points[0].x, -band.points[2].x);
                else EXPECT_FLOAT_EQ(band.points[0].z, -band.points[2].z);
            }
        }
        EXPECT_EQ(on, c.layersOn);
    }
}

TEST_F(MarkIconKindsTest, LateGlowWaitsForFrame100SoAShortEffectNeverShowsIt) {
    CTalEffect* shortOne = Make(340);
    shortOne->lifeTime = 100;
    // Runs whole ticks until OnProcess reports the end of the effect. With a lifetime of 100 that
    // must come before the glow's frame is reached.
    while (shortOne->OnProcess()) {
    }
    EXPECT_TRUE(Prims(shortOne, 74).empty());

    // Here the counter is set by hand and the method called directly, so the lifetime cannot end
    // the run. From frame 100 to 120 the count must stay at one, which shows a single launch and
    // not one per frame.
    CTalEffect* e = Make(340);
    for (int f = 0; f <= 120; ++f) {
        e->frameCounter = f;
        e->ProcessLateGlow("effect\\white02.bmp");
        EXPECT_EQ(Prims(e, 74).size(), f < 100 ? 0u : 1u) << f;
    }
}

TEST_F(MarkIconKindsTest, ShockwaveCross300GivesTwoPrimitivesWithInterleavedTilts) {
    CTalEffect* e = Make(300);
    e->ProcessMidRange();
    const auto prims = Prims(e, 54);
    ASSERT_EQ(prims.size(), 2u);
    std::vector<int> tilts;
    for (const CEffectPrim* p : prims)
        for (const RingBand& band : p->bands) tilts.push_back(band.tilt);
    // The first primitive holds 30 plus multiples of 90 and the second 60 plus multiples of 90.
    // The order matters: primitives in launch order, then their bands.
    EXPECT_EQ(tilts, (std::vector<int>{30, 120, 210, 300, 60, 150, 240, 330}));
}

TEST_F(MarkIconKindsTest, ThunderBalls799StartTenToThirtyFramesLateInStepsOfFour) {
    CTalEffect* e = Make(799);
    e->ProcessExtended();
    const auto balls = Prims(e, 88);
    ASSERT_EQ(balls.size(), 6u);
    for (size_t i = 0; i < balls.size(); ++i) {
        // The six balls wait 10, 14, 18, 22, 26 and 30 frames, while their pictures are numbered
        // from 1.
        EXPECT_EQ(balls[i]->bands[0].ticks, -10 - 4 * static_cast<int>(i));
        EXPECT_FLOAT_EQ(balls[i]->scale, 111.0f);
        EXPECT_FLOAT_EQ(balls[i]->bands[0].size, 13.0f);
        EXPECT_EQ(MarkTextureName(balls[i]), "effect\\thunder_ball_000" + std::to_string(i + 1) + ".bmp");
    }
}

TEST_F(MarkIconKindsTest, WeddingSoundsOncePerCallUnlessSilent) {
    struct Case {
        int id;
        size_t waves;
    };
    // Both ids lay 50 pieces; 347 plays one sound for each of them and 1038 plays none.
    for (const Case& c : {Case{347, 50}, Case{1038, 0}}) {
        SCOPED_TRACE(c.id);
        host.played.clear();
        CTalEffect* e = Make(c.id);
        ASSERT_TRUE(e->OnProcess());
        EXPECT_EQ(Prims(e, 78).size(), 50u);
        EXPECT_EQ(host.played.size(), c.waves);
        // A second tick must add no pieces, so the whole shower is launched by the first one.
        ASSERT_TRUE(e->OnProcess());
        EXPECT_EQ(Prims(e, 78).size(), 50u);
    }
}

TEST_F(MarkIconKindsTest, FootprintTakesItsHeadingFromTheLaunchPoint) {
    struct Case {
        int big;
        float heading;
        int16_t startAngle;
        float scale, radius;
    };
    const Case cases[] = {{1, 135.7f, 135, 100.0f, 6.0f}, {0, 270.2f, 270, 0.0f, 5.0f}, {0, 1e12f, 0, 0.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        CTalEffect* e = Make(447);
        // For a footprint targetPoint.x holds a heading in degrees, not a position.
        e->targetPoint.x = c.heading;
        e->ProcessFootprint("effect\\foot_l2.tga", c.big);
        const auto prims = Prims(e, 67);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->renderFlags, 1);
        EXPECT_FLOAT_EQ(prims[0]->scale, c.scale);
        EXPECT_FLOAT_EQ(prims[0]->bands[0].size, c.radius);
        // Headings lose their fraction, so 135.7 becomes 135. A heading of 1e12 does not fit an
        // integer angle; for that row the footprint must still be laid with its usual scale and
        // radius, and its angle is left open.
        if (c.heading < 1e6f) {
            EXPECT_EQ(prims[0]->bands[0].startAngle, c.startAngle);
        }
    }
}

// ---- Golden frame -------------------------------------------------------------------

class MarkIconFrameTest : public tal::test::SkillFrameTest {};

TEST_F(MarkIconFrameTest, ShockwaveCrossOpensAroundTheOwner) {
    WritePicture("effect\\shockwave_c.bmp", 32, [](float u, float v) {
        // A ring around 0.6 that fades out 0.25 to either side. The picture is opaque everywhere
        // and turns black away from the ring, so its shape lies in the colour and not in the
        // alpha.
        const float ring = std::max(0.0f, 1.0f - std::fabs(std::hypot(u, v) - 0.6f) * 4.0f);
        return 0xFF000000u | static_cast<uint32_t>(200.0f * ring) << 16 | static_cast<uint32_t>(230.0f * ring) << 8 |
               static_cast<uint32_t>(255.0f * ring);
    });
    AimCamera(20.0f, -50.0f, 260.0f, {0.0f, -10.0f, 0.0f});
    CTalEffect* cross = Make(300);
    // The two calls use 30 and 60, the base tilts that id 300 gives its two primitives in the test
    // above.
    cross->ProcessShockwaveCross(30);
    cross->ProcessShockwaveCross(60);
    for (int i = 0; i < 6; ++i) StepPieces(cross);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_mark_icon", 3, 24));
}

}  // namespace mark_icon_test
