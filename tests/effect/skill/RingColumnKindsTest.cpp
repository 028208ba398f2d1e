// Ring columns: what each id raises on its first frame (kind, textures,
// the four walls), the begin-spell sounds, lifetimes raised before the
// primitive copies them, the staggered short column, a column without
// textures that draws nothing, and one drawn frame of the bubble column.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ring_column_test {

using tal::test::SkillEffectStage;

// Checks the ring column effects at three levels: by effect id through the extended dispatch, by
// direct calls to single column members, and by what the finished primitives draw. The dispatch
// tests look at counts, textures, sounds and lifetimes. The direct calls look at the four bands
// that form a column's walls, whose starting state is only visible before the primitives are
// stepped. The drawing tests step the primitives first, so that the walls have grown, and then
// count faces or compare a picture.
std::vector<std::string> RingColumnNames(const CEffectPrim* p) {
    std::vector<std::string> names;
    // A primitive without a texture array gives an empty list. A null entry gives an empty name
    // instead of being skipped, so positions in the list still match the array.
    for (int i = 0; p->textures && i < p->textureCount; ++i) names.push_back(p->textures[i] ? p->textures[i]->name : "");
    return names;
}

// Adds the two helpers that the tests share: one runs an effect's dispatch over a range of frames,
// the other counts what its primitives draw.
class RingColumnKindsTest : public SkillEffectStage {
protected:
    void RunDispatch(CTalEffect* e, int first, int last) {
        for (int f = first; f <= last; ++f) {
            // The primitives aren't stepped here, so after the run they still hold the values they
            // were launched with.
            e->frameCounter = f;
            e->ProcessExtended();
        }
    }
    // Faces the effect's primitives put into the render lists in one frame.
    size_t DrawnFaces(const CTalEffect* e, size_t* untextured) {
        // The lists are emptied first, so that faces from an earlier case don't count towards this
        // one.
        renderer.ClearRenderLists();
        for (CEffectPrim* p : Prims(e)) p->Render(camera.viewMatrix);
        size_t n = 0;
        *untextured = 0;
        // A face can land in a plain list or in a keyed one, so both sorts are walked. Counting
        // null textures apart separates drawing nothing from drawing blank faces.
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* face : renderer.FaceList(list)) {
                ++n;
                *untextured += face->texture == nullptr;
            }
            for (const KeyedRP& keyed : renderer.KeyedList(list)) {
                ++n;
                *untextured += keyed.rp->texture == nullptr;
            }
        }
        return n;
    }
};

struct ColumnCase {
    int id;
    int kind;
    size_t columns;
    int textures;
    const char* firstTexture;
    float radius[4];  // of the columns, in launch order
    // The test compares this for equality, so it is the exact lifetime that a start value of 30 is
    // raised to.
    int lifeAtLeast;
    size_t spellWaves;
};

TEST_F(RingColumnKindsTest, EachIdRaisesItsColumnsOfFourWallsOnFrameZeroOnly) {
    // Ids 831, 842 and 1656 must give the same column. 903 differs from them only in its pictures,
    // and 1286 raises two pairs of different radius with one spell sound per column.
    const ColumnCase cases[] = {
        {880, 158, 2, 27, "effect\\W_bubble01.tga", {3.5f, 3.5f}, 100, 0},
        {830, 144, 2, 27, "effect\\W_bubble01.tga", {4.1f, 4.1f}, 100, 0},
        {831, 149, 1, 27, "effect\\W_bubble01.tga", {4.3f}, 120, 1},
        {842, 149, 1, 27, "effect\\W_bubble01.tga", {4.3f}, 120, 1},
        {1656, 149, 1, 27, "effect\\W_bubble01.tga", {4.3f}, 120, 1},
        {903, 149, 1, 4, "effect\\YBfire_01.bmp", {4.3f}, 120, 1},
        {1286, 173, 4, 9, "effect\\new_severerainstorm\\new_severerainstorm_cylinder\\music_01.tga",
         {3.0f, 3.0f, 8.0f, 8.0f}, 120, 4},
        {805, 139, 2, 1, "effect\\ring_white.tga", {4.1f, 4.1f}, 56, 0},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Sounds gather in the host, so those of the previous id must go before this one is
        // counted.
        host.played.clear();
        CTalEffect* e = Make(c.id);
        // 30 is below each expected lifetime, the smallest being 56, so a launcher that failed to
        // raise it would show.
        e->lifeTime = 30;
        RunDispatch(e, 0, 0);
        const auto columns = Prims(e, c.kind);
        ASSERT_EQ(columns.size(), c.columns);
        EXPECT_EQ(e->lifeTime, c.lifeAtLeast) << "raised before the primitive copies it";
        for (size_t k = 0; k < columns.size(); ++k) {
            const CEffectPrim* p = columns[k];
            EXPECT_EQ(p->lifeTime, c.lifeAtLeast);
            EXPECT_EQ(p->renderFlags, 5);
            ASSERT_EQ(p->textureCount, c.textures);
            EXPECT_EQ(RingColumnNames(p)[0], c.firstTexture);
            for (const RingBand& band : p->bands) {
                EXPECT_EQ(band.enabled, 1);
                EXPECT_FLOAT_EQ(band.size, c.radius[k]);
            }
        }
        int spellWaves = 0;
        for (const auto& wave : host.played) {
            // Only the begin-spell sound is counted, so an id may play other sounds without
            // failing.
            if (wave.name != "effect\\EF_BeginSpell.wav") continue;
            ++spellWaves;
            EXPECT_EQ(wave.dy, -100.0f);
        }
        EXPECT_EQ(spellWaves, static_cast<int>(c.spellWaves));
        RunDispatch(e, 1, 30);
        EXPECT_EQ(Prims(e, c.kind).size(), c.columns) << "later frames add nothing";
        world.RemoveObject(e);
    }
}

struct WallCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    int kind;
    int16_t arc;
    float height[4];
    int16_t startAngle[4];
    int16_t alpha[4];
    int16_t tilt[4];
    // Compared with the primitive's scale, not with a band's size. The style below is compared
    // with each band's tag.
    float size;
    int16_t style;
};

TEST_F(RingColumnKindsTest, TheFourWallsOfEachColumn) {
    // Where alpha isn't zero, it is the first argument plus 45 for each band still to come: 45
    // gives 180, 135, 90, 45 and 25 gives 160, 115, 70, 25. The style byte 0xFE is read as signed,
    // so its tag is -2, and it gets the default height of 20.
    const WallCase cases[] = {
        {"bubbles", [](CTalEffect& e) { e.ProcessBubbleColumn(45, "", 1); }, 158, 360, {30, 29, 28, 27},
         {180, 270, 0, 90}, {180, 135, 90, 45}, {80, 80, 80, 80}, 4.0f, 1},
        {"water tops", [](CTalEffect& e) { e.ProcessWaterTopColumn(25, "", 0); }, 144, 360, {30, 29, 28, 27},
         {180, 270, 0, 90}, {160, 115, 70, 25}, {80, 80, 80, 80}, 0.0f, 0},
        {"water tops 3", [](CTalEffect& e) { e.ProcessWaterTopColumn(45, "", 3); }, 144, 360, {30, 29, 28, 27},
         {180, 270, 0, 90}, {180, 135, 90, 45}, {80, 80, 80, 80}, 4.0f, 3},
        {"spell", [](CTalEffect& e) { e.ProcessSpellColumn(45, "", 5); }, 149, 360, {23, 23, 23, 23},
         {180, 270, 0, 90}, {0, 0, 0, 0}, {75, 63, 52, 40}, 0.0f, 5},
        {"music", [](CTalEffect& e) { e.ProcessSevereRainstormMusic(45, "", 3, 8.0f); }, 173, 120,
         {20, 20, 20, 20}, {0, 90, 180, 270}, {0, 0, 0, 0}, {60, 55, 65, 70}, 0.0f, 3},
        {"ring style 2", [](CTalEffect& e) { e.ProcessRingColumn(45, "effect\\ring_white.tga", 2); }, 139, 360,
         {25, 24, 23, 22}, {180, 270, 0, 90}, {180, 135, 90, 45}, {80, 80, 80, 80}, 4.0f, 2},
        {"ring style 22", [](CTalEffect& e) { e.ProcessRingColumn(25, "effect\\ring_white.tga", 22); }, 139, 360,
         {15, 14, 13, 12}, {180, 270, 0, 90}, {160, 115, 70, 25}, {80, 80, 80, 80}, 4.0f, 22},
        {"ring signed style", [](CTalEffect& e) { e.ProcessRingColumn(45, "effect\\ring_white.tga", 0xFE); }, 139,
         360, {20, 19, 18, 17}, {180, 270, 0, 90}, {180, 135, 90, 45}, {80, 80, 80, 80}, 4.0f, -2},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(880);
        // 200 is well above 60, the limit for the staggered start, so the ring columns keep their
        // full alpha and zero ticks.
        e->lifeTime = 200;
        c.run(*e);
        ASSERT_EQ(Prims(e, c.kind).size(), 1u);
        const CEffectPrim* p = Prims(e, c.kind)[0];
        EXPECT_FLOAT_EQ(p->scale, c.size);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const RingBand& band = p->bands[i];
            EXPECT_EQ(band.arc, c.arc);
            EXPECT_FLOAT_EQ(band.amplitude, c.height[i]);
            EXPECT_EQ(band.startAngle, c.startAngle[i]);
            EXPECT_EQ(band.alpha, c.alpha[i]);
            EXPECT_EQ(band.tilt, c.tilt[i]);
            EXPECT_EQ(band.tag, c.style);
            EXPECT_EQ(band.ticks, 0);
        }
        world.RemoveObject(e);
    }
}

TEST_F(RingColumnKindsTest, AShortRingColumnStartsItsRingsOneAfterAnother) {
    // 56 is the shortest lifetime the column keeps as it is, and 60 and 61 lie on either side of
    // the switch to an even start.
    for (int life : {56, 60, 61}) {
        SCOPED_TRACE(life);
        CTalEffect* e = Make(805);
        e->lifeTime = life;
        e->ProcessRingColumn(45, "effect\\ring_white.tga", 0);
        const CEffectPrim* p = Prims(e, 139).at(0);
        for (int i = 0; i < 4; ++i) {
            // A short column gives its bands ticks of 0, -5, -10 and -15 and starts them at alpha
            // 0. A longer one starts the four together at 180, 135, 90 and 45.
            EXPECT_EQ(p->bands[i].ticks, life <= 60 ? -5 * i : 0);
            EXPECT_EQ(p->bands[i].alpha, life <= 60 ? 0 : 45 + 45 * (3 - i));
        }
        world.RemoveObject(e);
    }
}

TEST_F(RingColumnKindsTest, TheBubblePairRaisesTwoWaterTopColumnsOnFrameZero) {
    CTalEffect* e = Make(830);
    // The member is called on five frames, so a launch on any but the first would give more than
    // two columns.
    for (int f = 0; f < 5; ++f) {
        e->frameCounter = f;
        e->ProcessBubbleColumnPair();
    }
    const auto columns = Prims(e, 144);
    ASSERT_EQ(columns.size(), 2u);
    // The last band carries the alpha passed in without any addition, which shows that the pair
    // consists of one column made with 45 and one with 25.
    EXPECT_EQ(columns[0]->bands[3].alpha, 45);
    EXPECT_EQ(columns[1]->bands[3].alpha, 25);
    EXPECT_FLOAT_EQ(columns[0]->scale, 0.0f);
}

// A water-top column of a style above 3 has no pictures: it keeps no
// texture array, and its walls draw nothing rather than empty entries.
TEST_F(RingColumnKindsTest, AWaterTopColumnWithoutPicturesDrawsNothing) {
    struct Case {
        uint8_t style;
        const char* first;
        int count;
    };
    // Styles 1 and 2 load sets of different length, 27 and 29 pictures, and styles 4 and 9 load
    // none.
    for (const Case& c : {Case{1, "effect\\W_bubble01.tga", 27}, Case{2, "effect\\W_A_top01.tga", 29},
                          Case{4, nullptr, 0}, Case{9, nullptr, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        CTalEffect* e = Make(830);
        e->lifeTime = 200;
        e->ProcessWaterTopColumn(45, "", c.style);
        const CEffectPrim* p = Prims(e, 144).at(0);
        EXPECT_EQ(p->textureCount, c.count);
        if (c.first) {
            EXPECT_EQ(RingColumnNames(p).front(), c.first);
            EXPECT_EQ(RingColumnNames(p).back(), c.count == 27 ? "effect\\W_bubble27.tga" : "effect\\W_A_top29.tga");
        } else {
            // The pointer itself must be null. An array of null entries would let the walls draw
            // faces without a texture.
            EXPECT_EQ(p->textures, nullptr);
        }
        // The walls need time to grow. Drawn straight after the launch, even a column with
        // pictures might have nothing to show, and the face counts would prove little.
        for (int t = 0; t < 30; ++t)
            for (CEffectPrim* prim : Prims(e)) prim->OnProcess();
        size_t untextured = 0;
        const size_t faces = DrawnFaces(e, &untextured);
        EXPECT_EQ(untextured, 0u);
        if (c.first)
            EXPECT_GT(faces, 0u);
        else
            EXPECT_EQ(faces, 0u);
        world.RemoveObject(e);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class RingColumnFrameTest : public tal::test::SkillFrameTest {};

TEST_F(RingColumnFrameTest, TwoBubbleColumnsRiseAroundTheOwner) {
    for (int i = 1; i <= 27; ++i) {
        char name[40];
        // The two-digit number must match the names the column loads, W_bubble01 to W_bubble27.
        // The longest name takes 21 characters, so 40 leaves ample room.
        std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", i);
        WritePicture(name, 16, [i](float u, float v) {
            // Distance from a circle of radius 0.6. The next line turns it into a strength that
            // reaches zero 0.2 away, so the picture is a soft ring between radius 0.4 and 0.8.
            const float ring = std::fabs(std::hypot(u, v) - 0.6f);
            const float k = std::max(0.0f, 1.0f - ring * 5.0f);
            const auto a = static_cast<uint32_t>(255.0f * k);
            // Red rises with the picture number, from 124 to 228, so the drawn frame depends on
            // which picture the column has reached. It stays below 256 and can't spill into the
            // alpha byte.
            return a << 24 | static_cast<uint32_t>(120 + 4 * i) << 16 | 0xD0u << 8 | 0xFFu;
        });
    }
    AimCamera(0.0f, -25.0f, 230.0f, {0.0f, -5.0f, 0.0f});
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 880;
    // 100 is the lifetime that id 880 raises short effects to, and it outlasts the 21 ticks run
    // here.
    e->lifeTime = 100;
    for (int f = 0; f <= 20; ++f) {
        // Set ahead of the two calls, since the columns are meant to rise on frame 0 and not again
        // while the loop goes on.
        e->frameCounter = f;
        e->ProcessBubbleColumn(45, "", 1);
        e->ProcessBubbleColumn(25, "", 1);
        Tick();
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(0xFF101820), "skill_ring_columns", 3, 24));
}

}  // namespace ring_column_test
