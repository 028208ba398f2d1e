// Ground decals and markers: the quad vortex's four primitives and five
// sounds, its per-id turn and radius, a vortex without pictures that draws
// nothing, the tree marker, the counters and signs, the light pillars, the
// white flash, and one drawn vortex.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ground_decal_test {

using tal::test::SkillEffectStage;

// Lists the names of a primitive's textures in order. A primitive with no array gives an empty
// list, and a null entry gives an empty name, so a test can tell the two apart and neither is
// dereferenced.
std::vector<std::string> DecalNames(const CEffectPrim* p) {
    std::vector<std::string> names;
    for (int i = 0; p->textures && i < p->textureCount; ++i) names.push_back(p->textures[i] ? p->textures[i]->name : "");
    return names;
}

// RunDispatch enters through ProcessExtended, so the effect's id picks the handler and its
// arguments; tests that call a handler themselves bypass that choice. DrawnFaces then tells
// whether the launched pieces really draw.
class GroundDecalKindsTest : public SkillEffectStage {
protected:
    void RunDispatch(CTalEffect* e, int first, int last) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            e->ProcessExtended();
        }
    }
    size_t DrawnFaces(const CTalEffect* e) {
        // Empties the lists first, so that faces from an earlier call are not counted again.
        renderer.ClearRenderLists();
        for (CEffectPrim* p : Prims(e)) p->Render(camera.viewMatrix);
        size_t n = 0;
        // Faces can land in a plain or in a keyed list, so both are summed for each list index.
        for (int list = 0; list < CRenderer::kListCount; ++list)
            n += renderer.FaceList(list).size() + renderer.KeyedList(list).size();
        return n;
    }
};

// Four primitives (frames 0, 25, 50, 75) and five sounding frames: both
// start sounds on frame 0, then the vortex sound on 10, 20, 50 and 80.
TEST_F(GroundDecalKindsTest, TheVortexLaunchesFourPrimitivesAndSoundsOnFiveFrames) {
    CTalEffect* e = Make(804);
    std::vector<int> launchedAt;
    std::vector<std::pair<int, std::string>> heard;
    // Runs on past 80, the last sounding frame, to show that nothing more is launched or heard.
    for (int f = 0; f <= 120; ++f) {
        // Cleared on every frame so that each sound can be paired with the frame that played it.
        host.played.clear();
        e->frameCounter = f;
        // A launch is seen as a change in the count around the call. That records the frame but
        // not how many pieces came, which the one-vortex check in the next test covers for frame
        // 0.
        const size_t before = Prims(e, 140).size();
        e->ProcessQuadVortex(4);
        if (Prims(e, 140).size() != before) launchedAt.push_back(f);
        for (const auto& wave : host.played) heard.push_back({f, wave.name});
    }
    EXPECT_EQ(launchedAt, (std::vector<int>{0, 25, 50, 75})) << "nothing at 80, which only sounds";
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "effect\\wizard_meteo.wav"},  {0, "effect\\hunter_blastmine.wav"}, {10, "effect\\wl_quadvortex.wav"},
        {20, "effect\\wl_quadvortex.wav"}, {50, "effect\\wl_quadvortex.wav"},   {80, "effect\\wl_quadvortex.wav"},
    };
    // Compares order as well, so the two sounds of frame 0 must come in the listed sequence.
    EXPECT_EQ(heard, expected);
}

TEST_F(GroundDecalKindsTest, EachVortexIdTurnsAtItsOwnSpeedOverTheTarget) {
    struct Case {
        int id;
        uint8_t turn;  // 0: the primitive's own
    };
    for (const Case& c : {Case{804, 0}, Case{970, 20}, Case{971, 18}, Case{972, 17}, Case{973, 19}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // Has to be set before frame 0 runs, since the vortex takes its place at launch. The three
        // coordinates differ so that mixed-up axes would show.
        e->targetPoint = {40.0f, -3.0f, 60.0f};
        RunDispatch(e, 0, 0);
        const auto vortex = Prims(e, 140);
        ASSERT_EQ(vortex.size(), 1u);
        const std::vector<std::string> names = DecalNames(vortex[0]);
        ASSERT_EQ(names.size(), 8u);
        EXPECT_EQ(names.front(), "effect\\tv-1.bmp");
        EXPECT_EQ(names.back(), "effect\\tv-8.bmp");
        const RingBand& band = vortex[0]->bands[0];
        EXPECT_EQ(band.reached[2], c.turn);
        EXPECT_EQ(band.arc, 120);
        EXPECT_EQ(band.reached[4], 4);
        EXPECT_FLOAT_EQ(band.size, 30.0f);
        EXPECT_FLOAT_EQ(band.points[0].x, 40.0f);
        // Height grows towards negative y: the target's -3 less 35 gives -38, a point 35 above the
        // target.
        EXPECT_FLOAT_EQ(band.points[0].y, -38.0f);
        EXPECT_FLOAT_EQ(band.points[0].z, 60.0f);
        // This point takes its height from the owner, not from the target: ten above it.
        EXPECT_FLOAT_EQ(band.points[2].y, owner->pos[1] - 10.0f);
        EXPECT_EQ(vortex[0]->bands[1].enabled, 0);
        world.RemoveObject(e);
    }
    // A radius is accepted only if it is finite and positive; 12 is kept, while zero, a negative
    // value, NaN and both infinities fall back to 30.
    for (const auto& [given, radius] : {std::pair{0.0f, 30.0f}, std::pair{-4.0f, 30.0f}, std::pair{12.0f, 12.0f}, std::pair{NAN, 30.0f},
          std::pair{INFINITY, 30.0f}, std::pair{-INFINITY, 30.0f}}) {
        CTalEffect* e = Make(972);
        // The parameter is an integer slot that carries the bits of a float. Converting the value
        // instead would store 12 as the integer 12, which read back as a float is almost zero.
        e->param[0] = std::bit_cast<int32_t>(given);
        e->ProcessQuadVortex(4);
        EXPECT_FLOAT_EQ(Prims(e, 140).at(0)->bands[0].size, radius);
    }
}

// Only style 4 has the vortex frames: another style keeps no texture array
// and draws nothing rather than an empty entry.
TEST_F(GroundDecalKindsTest, AVortexWithoutPicturesDrawsNothing) {
    // Style 4 is the control: it shows that the same steps do draw faces when the pictures are
    // there.
    for (int style : {4, 3}) {
        SCOPED_TRACE(style);
        CTalEffect* e = Make(804);
        e->ProcessQuadVortex(style);
        CEffectPrim* vortex = Prims(e, 140).at(0);
        if (style != 4) {
            EXPECT_EQ(vortex->textureCount, 0);
            EXPECT_EQ(vortex->textures, nullptr);
            EXPECT_EQ(vortex->bands[0].arc, 135);
            EXPECT_EQ(vortex->bands[0].reached[2], 17);
        }
        // Stepped before drawing, so the check looks at a vortex under way and not at one just
        // launched.
        for (int t = 0; t < 10; ++t) vortex->OnProcess();
        if (style == 4)
            EXPECT_GT(DrawnFaces(e), 0u);
        else
            EXPECT_EQ(DrawnFaces(e), 0u);
        world.RemoveObject(e);
    }
}

TEST_F(GroundDecalKindsTest, MarkersCountersPillarsAndFlashByStyle) {
    // "effect\회전카운터" in the client's code page.
    const std::string counter = "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd";
    struct Case {
        int id;
        int kind;
        size_t count;
        // The counter names are put together at run time. Inside one literal, a digit right after
        // the last hex escape would be read as part of that escape.
        std::string texture;
        float radius;
        int byte;  // which reached[] carries the style
        uint8_t styleValue;
    };
    const Case cases[] = {
        {883, 160, 1, "effect\\ef_epitree.tga", 36.0f, 2, 19},
        {758, 147, 1, counter + "1.tga", 13.0f, 4, 5},
        {767, 147, 1, counter + "10.tga", 13.0f, 4, 5},
        {859, 147, 1, "effect\\priest_spell.bmp", 21.0f, 4, 6},
        {862, 147, 1, "effect\\priest_spell.bmp", 21.0f, 4, 7},
        {879, 147, 1, "effect\\kiss2.bmp", 21.0f, 4, 7},
        {849, 151, 1, "effect\\whitelight.tga", 2.5f, 0, 0},
        {931, 151, 2, "effect\\whitelight.tga", 2.5f, 0, 2},
        {796, 136, 1, "effect\\white01.bmp", 1.0f, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // The height of -12 is what the light pillars must carry in heights[10] below.
        e->targetPoint = {0.0f, -12.0f, 0.0f};
        // Six frames are run, yet the counts stay at one or two, so the launch must not repeat on
        // frames 1 to 5.
        RunDispatch(e, 0, 5);
        const auto pieces = Prims(e, c.kind);
        ASSERT_EQ(pieces.size(), c.count);
        EXPECT_EQ(DecalNames(pieces[0]), std::vector<std::string>{c.texture});
        EXPECT_EQ(pieces[0]->renderFlags, 5);
        EXPECT_FLOAT_EQ(pieces[0]->scale, 0.0f);
        const RingBand& band = pieces[0]->bands[0];
        EXPECT_FLOAT_EQ(band.size, c.radius);
        EXPECT_EQ(band.reached[c.byte], c.styleValue);
        if (c.kind == 151) {
            EXPECT_FLOAT_EQ(band.points[2].x, -30.0f);
            EXPECT_FLOAT_EQ(band.points[2].y, -40.0f);
            // The pillar keeps the target's height separately from its points.
            EXPECT_FLOAT_EQ(band.heights[10], -12.0f);
            if (c.count == 2) {
                EXPECT_EQ(pieces[1]->bands[0].reached[0], 1) << "style 2 first, then 1";
            }
        }
        if (c.kind == 136) {
            // The white flash stands at the owner's x and z, not at the target's, which are both 0
            // here.
            EXPECT_FLOAT_EQ(pieces[0]->pos[0], owner->pos[0]);
            EXPECT_FLOAT_EQ(pieces[0]->pos[2], owner->pos[2]);
            // The value varies within a range, so only its limits can be checked.
            EXPECT_GE(band.heights[2], 0.1f);
            EXPECT_LE(band.heights[2], 0.29f + 1e-6f);
        }
        world.RemoveObject(e);
    }
    // The tree marker's other styles.
    for (const auto& [style, turn, radius] : {std::tuple{31, 21, 36.0f}, std::tuple{5, 2, 5.0f}}) {
        CTalEffect* e = Make(883);
        e->ProcessEpiTree("effect\\ef_epitree.tga", style);
        const RingBand& band = Prims(e, 160).at(0)->bands[0];
        EXPECT_EQ(band.reached[2], turn);
        EXPECT_FLOAT_EQ(band.size, radius);
        EXPECT_FLOAT_EQ(band.points[2].y, owner->pos[1] - (style == 5 ? 10.0f : 0.0f));
    }
}

// ---- Golden frame -------------------------------------------------------------------

class GroundDecalFrameTest : public tal::test::SkillFrameTest {};

TEST_F(GroundDecalFrameTest, TheQuadVortexSwirlsAtTheTarget) {
    for (int i = 1; i <= 8; ++i) {
        WritePicture("effect\\tv-" + std::to_string(i) + ".bmp", 32, [i](float u, float v) {
            const float r = std::hypot(u, v);
            // The picture number shifts the phase of the swirl, so the eight frames differ and a
            // wrong frame changes the image.
            const float swirl = 0.5f + 0.5f * std::sin(std::atan2(v, u) * 3.0f + r * 8.0f + static_cast<float>(i));
            // Clamped because r passes 1 towards the corners: at u = v = 1 it is 1.41, and 1 - r
            // would be negative. Converting a negative float to an unsigned integer is undefined.
            const float k = std::max(0.0f, 1.0f - r) * swirl;
            const auto c = [k](float full) { return static_cast<uint32_t>(full * k); };
            return 0xFF000000u | c(120.0f) << 16 | c(200.0f) << 8 | c(255.0f);
        });
    }
    AimCamera(0.0f, -50.0f, 260.0f, {0.0f, -20.0f, 0.0f});
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 970;
    e->lifeTime = 120;
    e->targetPoint = {0.0f, 0.0f, 0.0f};
    // Thirty-one frames take in the launches on 0 and 25, so two vortices of different age are
    // drawn over each other.
    for (int f = 0; f <= 30; ++f) {
        e->frameCounter = f;
        e->ProcessQuadVortex(4);
        Tick();
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(0xFF101820), "skill_ground_decals", 3, 24));
}

}  // namespace ground_decal_test
