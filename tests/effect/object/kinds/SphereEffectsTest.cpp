// The kinds that shape their own quads: the sun sphere and its ring, the
// light pillars of ground items, the thunder ball and the warning planes.
#include "PictureKindStage.h"
#include "EffectKindFrame.h"
#include "3dlib/TrigTables.h"
#include "actor/CItem.h"
#include "effect/object/kinds/SphereEffects.h"
#include "support/ManualClock.h"
#include "world/CView.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace sphere_test {

using tal::test::EndsWith;
using tal::test::PictureKindStage;
using tal::test::TextureName;

// The scale a matrix applies along its first row.
float RowScale(const Matrix& m, int row) { return std::hypot(m.m[row][0], m.m[row][1], m.m[row][2]); }

// The pictures the kinds read.
const char* const kPictures[] = {
    "effect/sun_sovereign/boom.tga",
    "effect/sun_sovereign/ring_white.tga",
    "effect/alpha_down.tga",
    "effect/sample_glow.tga",
    "effect/thunder_plazma_blast_a.bmp",
    "effect/thunder_plazma_blast_b.bmp",
    "effect/thunder_ball_d.bmp",
    "effect/thunder_ball_e.bmp",
    "effect/thunder_ball_f.bmp",
    "warning_plane.tga"};

// The base stage receives kPictures, so the sun, thunder ball and plane tests share one picture
// list. PillarKinds derives from this class and adds an item on the ground.
class SphereKinds : public PictureKindStage {
protected:
    SphereKinds() : PictureKindStage(kPictures) {}
    // Called at the end of a case inside a loop, so the next launch meets an empty manager. First
    // the effects are cleared, then the deleted ones are flushed.
    void Clear() {
        Effects().ClearAll();
        Effects().FlushDeleted();
    }
};

// ---- Sun sphere ----------------------------------------------------------------------------

TEST_F(SphereKinds, TheSphereIsSeventyTwoPatchesOnTheUnitSphereWithTheirPartOfThePicture) {
    // A patch is found at a * 12 + i, where a is its band from pole to pole and i its place around
    // the sphere. Patch 27 is band 2, place 3: it takes tu from 0.25 to 0.333 and tv from 0.333 to
    // 0.5.
    auto* sun = LaunchKind<CSunSovereignEffect>(1202);
    ASSERT_NE(sun, nullptr);
    ASSERT_EQ(sun->domePatches.size(), 72u);
    ASSERT_EQ(sun->ringSegments.size(), 10u);
    for (int a = 0; a < 6; ++a)
        for (int i = 0; i < 12; ++i) {
            const CParticle* patch = sun->domePatches[static_cast<size_t>(a * 12 + i)];
            EXPECT_EQ(patch->renderFlags, 1);
            // The corners keep radius 1. The size of the sphere is put into each patch's
            // localMatrix instead, which is why the step tests below read the row scale and not
            // the corners.
            for (const TLVertex& v : patch->vertices) EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 1.0f, 1e-4f);
            // Corner 0 holds the low end of both texture coordinates and corner 3 the high end, so
            // neighbouring patches meet without a gap in the picture.
            EXPECT_NEAR(patch->vertices[0].tu, i / 12.0f, 1e-5f);
            EXPECT_NEAR(patch->vertices[3].tu, (i + 1) / 12.0f, 1e-5f);
            EXPECT_NEAR(patch->vertices[0].tv, a / 6.0f, 1e-5f);
            EXPECT_NEAR(patch->vertices[3].tv, (a + 1) / 6.0f, 1e-5f);
        }
    // The first ring of patches meets at a pole.
    EXPECT_NEAR(std::fabs(sun->domePatches[0]->vertices[0].y), 1.0f, 1e-4f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sun->ringSegments[static_cast<size_t>(i)]->index, i);
        // Ten segments of 36 degrees close the circle. A change to either number has to keep their
        // product at 360.
        EXPECT_EQ(sun->ringSegments[static_cast<size_t>(i)]->iParam1, 36);
        EXPECT_EQ(sun->ringSegments[static_cast<size_t>(i)]->renderFlags, 513);
    }
}

TEST_F(SphereKinds, AlphaRisesAndFallsOncePerLifeOrTwiceForTheShrinkingSphere) {
    // Alpha moves in steps of 17, which is 255 / 15. For 1202 it is 17 * (age + 1) up to age 14
    // and 17 * (29 - age) after that: age 13 gives 238, age 15 gives 238 again. For 1203 it starts
    // at 17 * (30 + age), drops to 17 * (30 - age) from age 16, and mirrors itself around age 30.
    struct Case {
        int32_t id, age, alpha;
    } cases[] = {
        {1202, 0, 17},  {1202, 13, 238}, {1202, 14, 255}, {1202, 15, 238}, {1202, 29, 0},
        // Above 255 the drawn colour keeps the low byte: 254 at age 0, a peak of 253 at 15.
        {1203, 0, 510}, {1203, 1, 527},  {1203, 15, 765}, {1203, 16, 238}, {1203, 30, 0},
        {1203, 44, 238}, {1203, 45, 765}, {1203, 59, 527},
    };
    for (const Case& c : cases) {
        auto* sun = LaunchKind<CSunSovereignEffect>(c.id);
        ASSERT_NE(sun, nullptr);
        // AlphaOf takes the age as an argument, so no tick is needed and ages can be asked in any
        // order. The raw value is compared, before a colour byte cuts it: 527 would be drawn as
        // 15.
        EXPECT_EQ(sun->AlphaOf(c.age), c.alpha) << c.id << " at " << c.age;
        Clear();
    }
}

TEST_F(SphereKinds, TheFirstStepOfTheGrowingSphere) {
    auto* sun = LaunchKind<CSunSovereignEffect>(1202);
    ASSERT_NE(sun, nullptr);
    Tick();
    const CParticle* patch = sun->domePatches[5];
    // The expected scale has the form speed * t + half the change of speed * t * t at t = 1, with
    // a speed of 1.15 that loses a thirtieth of itself per tick: 1.15 - 0.0192 = 1.1308. The ring
    // follows the same form from 1.75 and gives 1.7208.
    EXPECT_NEAR(RowScale(patch->localMatrix, 0), 1.15f - 1.15f / 30.0f * 0.5f, 1e-4f);
    // A step computes with the old age and counts it up last, so after one tick the alpha is that
    // of age 0 while the age already reads 1.
    EXPECT_EQ(patch->alpha, 17);
    EXPECT_EQ(patch->age, 1);
    const CParticle* segment = sun->ringSegments[0];
    const float outer = 1.75f - 1.75f / 30.0f * 0.5f;
    // Corners 0 and 1 lie on the outer edge at the start and end angle of the segment, corner 2 on
    // the inner edge. Segment 0 starts at 0 degrees, so its first corner is (outer, 0) and its
    // second is turned by 36 degrees.
    EXPECT_NEAR(segment->vertices[0].x, outer, 1e-4f);
    EXPECT_NEAR(segment->vertices[0].y, 0.0f, 1e-4f);
    EXPECT_EQ(segment->vertices[2].x, 0.0f) << "no inner radius yet";
    EXPECT_NEAR(segment->vertices[1].x, outer * std::cos(36.0f / 180.0f * 3.141592f), 1e-3f);
    EXPECT_NEAR(segment->vertices[1].y, outer * std::sin(36.0f / 180.0f * 3.141592f), 1e-3f);
}

TEST_F(SphereKinds, TheShrinkingSphereIsGoneAtHalfItsLife) {
    auto* sun = LaunchKind<CSunSovereignEffect>(1203);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->lifeTime, 60);
    // The first tick runs with age 0, so it takes 31 ticks to run one with age 30, the middle of
    // the 60. Thirty ticks would stop at age 29, where the sphere still has a size.
    for (int i = 0; i < 31; ++i) Tick();
    // The last step saw age 30: phase 0.
    EXPECT_EQ(RowScale(sun->domePatches[0]->localMatrix, 0), 0.0f);
    EXPECT_EQ(sun->domePatches[0]->alpha, 0);
    // Zero length on each corner means that inner and outer edge have both fallen onto the centre,
    // so the ring vanishes together with the sphere.
    for (const TLVertex& v : sun->ringSegments[3]->vertices) EXPECT_EQ(std::hypot(v.x, v.y, v.z), 0.0f);
    EXPECT_EQ(sun->ringSegments[3]->alpha, 0);
}

TEST_F(SphereKinds, TheSphereEndsWithItsLifeWhileItsOwnerStays) {
    // The shrinking sphere lives twice as long and is the one with sounds: one cue on frame 1 and
    // one on frame 31, at the start of each half of its 60 ticks.
    struct Case {
        int32_t id, ticks;
        size_t cues;
    } cases[] = {{1202, 30, 0}, {1203, 60, 2}};
    for (const Case& c : cases) {
        auto* sun = LaunchKind<CSunSovereignEffect>(c.id);
        ASSERT_NE(sun, nullptr);
        ASSERT_EQ(sun->soundCues.size(), c.cues);
        if (c.cues) {
            EXPECT_EQ(sun->soundCues[0].name, "effect\\wizard_fire_pillar_a.wav");
            EXPECT_EQ(sun->soundCues[0].frame, 1);
            EXPECT_EQ(sun->soundCues[1].name, "effect\\wizard_fire_pillar_b.wav");
            EXPECT_EQ(sun->soundCues[1].frame, 31);
        }
        const int ticks = RunToEnd(sun, 200);
        // RunToEnd gives -1 for an effect that is still live when the limit is reached, so the
        // lower bound also catches a sphere that never ends. One tick of slack is allowed above.
        EXPECT_GE(ticks, c.ticks) << c.id;
        EXPECT_LE(ticks, c.ticks + 1) << c.id;
        // Once the run is over the test asks for the particles still out and no longer touches the
        // sun pointer, since the effect has left by then.
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

// ---- Light pillars ------------------------------------------------------------------------------

class PillarKinds : public SphereKinds {
protected:
    static constexpr uint32_t kItem = 9301;
    // The base must be set up first because the item goes into its world. The item is entered both
    // as an object and as a ground item, and its gid serves as owner id in the launches below.
    // Without it a pillar ends within two ticks, as the last test of this group shows for owner 0.
    void SetUp() override {
        SphereKinds::SetUp();
        auto* item = new CItem();
        item->itemGid = kItem;
        world.AddObject(item);
        world.AddItem(item);
    }
};

TEST_F(PillarKinds, EachGradeColoursThreeRibbonsOfTwentyTwoSegments) {
    // The grade decides colour, height and radius. 1186 is the one that differs in shape as well:
    // 120 high with radius 0.6, against 100 and 0.5 for the other five.
    struct Case {
        int32_t id;
        int16_t red, green, blue;
        float height0, radius0;
    } cases[] = {{1186, 255, 200, 255, 120.0f, 0.6f}, {1187, 192, 192, 192, 100.0f, 0.5f},
                 {1188, 0, 100, 150, 100.0f, 0.5f},    {1189, 255, 255, 128, 100.0f, 0.5f},
                 {1190, 128, 0, 255, 100.0f, 0.5f},    {1191, 255, 128, 0, 100.0f, 0.5f}};
    for (const Case& c : cases) {
        auto* pillar = LaunchKind<CRandomOptEffect>(c.id, kItem);
        ASSERT_NE(pillar, nullptr);
        // Sixty-six is three ribbons of 22 segments stored one after the other, so the ribbons
        // begin at 0, 22 and 44. The tests below rely on this layout.
        ASSERT_EQ(pillar->particles.size(), 66u);
        for (const CParticle* segment : pillar->particles) {
            EXPECT_EQ(segment->red, c.red);
            EXPECT_EQ(segment->green, c.green);
            EXPECT_EQ(segment->blue, c.blue);
            // Alpha falls by 10 with each step of counter: a segment with counter 0 has 50, one
            // with counter 2 has 30.
            EXPECT_EQ(segment->alpha, 50 - 10 * segment->counter);
            EXPECT_EQ(segment->destBlend, 6);
        }
        // The particle fields are reused here: speed carries the ribbon's height and size its
        // radius.
        EXPECT_EQ(pillar->particles[0]->speed, c.height0);
        EXPECT_NEAR(pillar->particles[0]->size, c.radius0, 1e-6f);
        EXPECT_EQ(pillar->particles[44]->iParam1, 91) << "the third ribbon leans a degree";
        Clear();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(PillarKinds, RibbonsContinueFromSegmentToSegmentAndRiseToTheirHeight) {
    auto* pillar = LaunchKind<CRandomOptEffect>(1188, kItem);
    ASSERT_NE(pillar, nullptr);
    // Starting at 1 keeps n - 1 in range. A segment with index 0 opens a new ribbon and has no
    // predecessor to join, so it is skipped. For the others, corners 0 and 2 must equal corners 1
    // and 3 of the segment before exactly, because a difference would show as a seam.
    for (size_t n = 1; n < pillar->particles.size(); ++n) {
        const CParticle* segment = pillar->particles[n];
        if (segment->index == 0) continue;
        const CParticle* before = pillar->particles[n - 1];
        EXPECT_EQ(segment->vertices[0].x, before->vertices[1].x);
        EXPECT_EQ(segment->vertices[0].y, before->vertices[1].y);
        EXPECT_EQ(segment->vertices[2].z, before->vertices[3].z);
    }
    // Segment 10 stands at the full height R above the ground (sin 90 degrees).
    EXPECT_NEAR(pillar->particles[10]->vertices[1].y, -100.0f, 1e-3f);
    // The inner edge runs 18 degrees a segment around the circle of radius s.
    const CParticle* fifth = pillar->particles[5];
    // Segment 5 ends at 5 * 18 = 90 degrees, so x is about 0 and z is the whole radius of 0.5.
    EXPECT_NEAR(fifth->vertices[3].x, 0.5f * std::cos(90.0f / 180.0f * 3.141592f), 1e-4f);
    EXPECT_NEAR(fifth->vertices[3].z, 0.5f, 1e-4f);
}

TEST_F(PillarKinds, SegmentZeroOnlyStartsItsRibbonAndTheRibbonsTurnAtTheirOwnSpeed) {
    auto* pillar = LaunchKind<CRandomOptEffect>(1190, kItem);
    ASSERT_NE(pillar, nullptr);
    Tick();
    int drawn = 0;
    for (const CParticle* segment : pillar->particles) {
        // Drawing writes the colour into the corners; the first segment is never drawn.
        const bool wasDrawn = segment->vertices[0].diffuse != 0;
        // With 66 segments and one undrawn in each of three ribbons, 63 remain. The texture runs
        // along index / 21, so the last segment, index 21, reaches exactly 1.
        drawn += wasDrawn ? 1 : 0;
        if (segment->index == 0) EXPECT_FALSE(wasDrawn);
        else EXPECT_NEAR(segment->vertices[1].tu, segment->index / 21.0f, 1e-6f);
    }
    EXPECT_EQ(drawn, 63);
    // The ribbons start at 0, 120 and 240 degrees and turn by 3, 4 and 5 degrees a tick, which
    // gives 3, 124 and 245 after the first one.
    EXPECT_EQ(pillar->particles[0]->angle, 3.0f);
    EXPECT_EQ(pillar->particles[22]->angle, 124.0f);
    EXPECT_EQ(pillar->particles[44]->angle, 245.0f);
    for (int i = 0; i < 200; ++i) Tick();
    // Together with the first tick 201 have passed: 240 + 1005 = 1245, and three full turns less
    // leaves 165.
    EXPECT_EQ(pillar->particles[44]->angle, static_cast<float>((240 + 201 * 5) % 360)) << "within a turn";
    EXPECT_EQ(pillar->particles[44]->age, 201);
}

TEST_F(PillarKinds, SetColorKeepsTheComponentsGivenAsMinusOne) {
    auto* pillar = LaunchKind<CRandomOptEffect>(1189, kItem);
    ASSERT_NE(pillar, nullptr);
    // Grade 1189 starts as 255, 255, 128, so changing blue alone must leave every segment white.
    pillar->SetColor(-1, -1, 255);
    for (const CParticle* segment : pillar->particles) {
        EXPECT_EQ(segment->red, 255);
        EXPECT_EQ(segment->green, 255);
        EXPECT_EQ(segment->blue, 255);
    }
    // The value 70000 tells clamping from cutting: held to the range it becomes 255, while its low
    // byte would be 112.
    pillar->SetColor(40, -1, 70000);
    EXPECT_EQ(pillar->particles[7]->red, 40);
    EXPECT_EQ(pillar->particles[7]->green, 255);
    EXPECT_EQ(pillar->particles[7]->blue, 255) << "held to a colour byte";
    pillar->SetTextureName("effect\\sample_glow.tga");
    EXPECT_TRUE(EndsWith(TextureName(pillar->particles[65]), "sample_glow.tga"));
}

TEST_F(PillarKinds, ThePillarGoesWithItsItem) {
    auto* pillar = LaunchKind<CRandomOptEffect>(1191, kItem);
    ASSERT_NE(pillar, nullptr);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_TRUE(IsLive(pillar));
    // Taking the item from the world is enough to end the pillar; nobody tells the effect. It
    // looks for its item while it is processed, so a tick or two may pass before it leaves.
    world.RemoveItemByAID(kItem);
    EXPECT_LE(RunToEnd(pillar, 3), 2);
    EXPECT_EQ(ParticlesOut(), 0u);
    // Without an owner there is no item to stand over.
    CEffect* loose = Launch(1187, 0);
    ASSERT_NE(loose, nullptr);
    EXPECT_LE(RunToEnd(loose, 3), 2);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Thunder ball ---------------------------------------------------------------------------------

TEST_F(SphereKinds, TheThunderBallShowsFromTheTenthTickAndCyclesItsPictures) {
    // The camera's latitude tilts the ball's square. With -30 degrees the height part of its
    // matrix is 7.5 * cos(30), about 6.495, which is checked at the end.
    view.latitude = -30.0f;
    auto* ball = LaunchKind<CThunderBallEffect>(1200);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->particles.size(), 1u);
    CParticle* p = ball->particles[0];
    // A negative age is a delay. After nine ticks it stands at -1 and the corners are still
    // without colour; the tenth tick brings the first picture.
    EXPECT_EQ(p->age, -10);
    EXPECT_EQ(p->renderFlags, 515);
    for (int i = 0; i < 9; ++i) Tick();
    EXPECT_EQ(p->vertices[0].diffuse, 0u) << "not drawn yet";
    // The sequence begins with the second picture because the index moves on before the picture is
    // chosen. After the fifth it wraps to the first, so six ticks cover a full round.
    const char* pictures[] = {"thunder_plazma_blast_b.bmp", "thunder_ball_d.bmp", "thunder_ball_e.bmp",
                              "thunder_ball_f.bmp", "thunder_plazma_blast_a.bmp", "thunder_plazma_blast_b.bmp"};
    for (const char* picture : pictures) {
        Tick();
        EXPECT_TRUE(EndsWith(TextureName(p), picture)) << TextureName(p) << " for " << picture;
    }
    EXPECT_NE(p->vertices[0].diffuse, 0u);
    EXPECT_NEAR(p->position[1], -5.0f, 1e-5f);
    EXPECT_NEAR(p->localMatrix.m[1][1], 7.5f * std::cos(-30.0f / 180.0f * 3.141592f), 1e-4f);
    // A picture index out of the list starts it again.
    p->bParam0 = 200;
    Tick();
    EXPECT_EQ(p->bParam0, 0);
    // The last argument makes the owner leave at tick 20. The ball has to last at least that long,
    // so it ends with its owner and not by itself.
    EXPECT_GE(RunToEnd(ball, 100, 20), 20);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Warning planes --------------------------------------------------------------------------------

TEST_F(SphereKinds, PlanesComeThroughTheHostAndLieFlatOnTheirCells) {
    // The end time of the planes is compared with this clock, which stands at 5000 until the test
    // moves it. The end time of 9000 set later therefore stays in the future.
    tal::test::ManualMillisecondClock clock(5000);
    view.longitude = 30.0f;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    tal::EffectHost& effects = tal::GetEffectHost();
    CEffect* grid = effects.LaunchEffect(kOwner, 1114, origin, 0, -1, false);
    auto* planes = dynamic_cast<CWarningPlaneEffect*>(grid);
    ASSERT_NE(planes, nullptr);
    const float cell[3] = {12.5f, -1.0f, 22.5f};
    effects.AddGridCell(grid, cell);
    // A null cell is passed over, so the count below stays at one plane.
    effects.AddGridCell(grid, nullptr);
    ASSERT_EQ(planes->particles.size(), 1u);
    const CParticle* plane = planes->particles[0];
    EXPECT_EQ(plane->alpha, 150);
    EXPECT_EQ(plane->red, 255);
    EXPECT_EQ(plane->green, 0);
    EXPECT_EQ(plane->size, 2.5f);
    EXPECT_TRUE(EndsWith(TextureName(plane), "warning_plane.tga"));
    Tick();
    EXPECT_EQ(plane->alpha, 150) << "no end time: the planes stand still";
    EXPECT_EQ(plane->vertices[0].diffuse, 0u) << "and are not drawn";
    // Age goes on counting while there is no end time; just the pulse and the drawing wait for
    // one.
    EXPECT_EQ(plane->age, 1);
    effects.SetEffectEndTime(grid, 9000);
    Tick();
    EXPECT_EQ(plane->alpha, 148);
    EXPECT_NE(plane->vertices[0].diffuse, 0u);
    EXPECT_EQ(plane->position[0], 12.5f);
    EXPECT_EQ(plane->position[2], 22.5f);
    // Flat: together with the turn toward the camera the square has no height.
    Matrix drawn = plane->localMatrix;
    // The local matrix already holds the turn against the camera's 30 degrees of longitude. Adding
    // the same angle, as drawing does, has to leave the square in the world's x and z directions.
    // The sign in z is free, hence the absolute value.
    drawn.AppendYRotation(30.0f / 180.0f * 3.141592f);
    EXPECT_NEAR(drawn.m[0][0], 2.5f, 1e-4f);
    EXPECT_NEAR(drawn.m[0][1], 0.0f, 1e-4f);
    EXPECT_NEAR(drawn.m[1][1], 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(drawn.m[1][2]), 2.5f, 1e-4f);
}

TEST_F(SphereKinds, TheSharedPulseSplitsThePlanesAtTheFirstBounce) {
    tal::test::ManualMillisecondClock clock(5000);
    auto* planes = LaunchKind<CWarningPlaneEffect>(1114);
    ASSERT_NE(planes, nullptr);
    // The planes share a single pulse direction, and they are stepped in order. Alpha starts at
    // 150 and moves by 2. After 49 ticks they all stand at 52. On the 50th, plane 0 goes to 50 and
    // turns the pulse, so planes 1 and 2 already rise to 54 in the same tick.
    for (int i = 0; i < 3; ++i) planes->AddPlane(static_cast<float>(i) * 5.0f, 0.0f, 0.0f);
    // The end time must be set for the pulse to run at all, and lies far enough ahead of 5000 not
    // to end the effect.
    planes->expireTime = 100000;
    for (int i = 0; i < 50; ++i) Tick();
    EXPECT_EQ(planes->particles[0]->alpha, 50);
    EXPECT_EQ(planes->particles[1]->alpha, 54);
    EXPECT_EQ(planes->particles[2]->alpha, 54);
    EXPECT_EQ(planes->pulseRising, 1);
    // After 97 of these ticks the planes stand at 244, 248 and 248. On the last one plane 0 rises
    // to 246, plane 1 reaches 250 and turns the pulse, and plane 2, which comes after it, steps
    // down to 246.
    for (int i = 0; i < 98; ++i) Tick();
    EXPECT_EQ(planes->particles[0]->alpha, 246);
    EXPECT_EQ(planes->particles[1]->alpha, 250);
    EXPECT_EQ(planes->particles[2]->alpha, 246) << "stepped down after the flip";
}

TEST_F(SphereKinds, PlanesEndOnTheClockEvenWithTheirOwnerThere) {
    // The expected results fit a signed reading of expire - now. With now 0xFFFFFF00 and expire
    // 0x10 the difference is 272, still ahead; with the two swapped it is -272, so the end has
    // passed. A plain comparison would get both wrong. Equal times do not end the planes yet, and
    // 0 stands for no end.
    struct Case {
        uint32_t now, expire;
        bool ends;
    } cases[] = {
        {5000, 4999, true},         {5000, 5000, false},  {5000, 6000, false},
        {5000, 0, false},                                  // never set: lives with its owner
        {0x10u, 0xFFFFFF00u, true},                        // the clock wrapped past the end
        {0xFFFFFF00u, 0x10u, false},                       // the end lies beyond the wrap
    };
    for (const Case& c : cases) {
        tal::test::ManualMillisecondClock clock(c.now);
        auto* planes = LaunchKind<CWarningPlaneEffect>(1114);
        ASSERT_NE(planes, nullptr);
        planes->AddPlane(1.0f, 0.0f, 1.0f);
        planes->expireTime = c.expire;
        const int ticks = RunToEnd(planes, 5);
        if (c.ends) EXPECT_LE(ticks, 1) << c.now << " " << c.expire;
        else EXPECT_EQ(ticks, -1) << c.now << " " << c.expire;
        // Cases that do not end leave their planes live after the five ticks, so they are cleared
        // by hand before the particles are counted.
        Clear();
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

// ---- The picture ------------------------------------------------------------------------------

class SphereKindFrame : public tal::test::EffectKindFrameTest {};

TEST_F(SphereKindFrame, TheSunSphereAPillarTheThunderBallAndWarningPlanes) {
    // Both u and v run from -1 to 1. Bands lies between 0.2 and 1, which keeps green within 140 to
    // 220 and blue within 8 to 40, so neither part spills into its neighbour when the colour is
    // put together.
    WritePicture("effect/sun_sovereign/boom.tga", 32, [](float u, float v) {
        const float bands = 0.6f + 0.4f * std::sin(u * 9.0f + std::sin(v * 5.0f) * 2.0f);
        return 0xD0000000u | static_cast<uint32_t>(255.0f) << 16 | static_cast<uint32_t>(120.0f + 100.0f * bands) << 8 |
               static_cast<uint32_t>(40.0f * bands);
    });
    // Alpha is full along the middle line v = 0 and falls to nothing at both edges, which gives
    // the ring soft borders.
    WritePicture("effect/sun_sovereign/ring_white.tga", 16, [](float, float v) {
        return static_cast<uint32_t>(255.0f * (1.0f - std::fabs(v))) << 24 | 0xFFF0D0u;
    });
    WritePicture("effect/alpha_down.tga", 16, [](float, float v) {
        return static_cast<uint32_t>(255.0f * (v + 1.0f) / 2.0f) << 24 | 0xFFFFFFu;
    });
    const char* thunder[] = {"thunder_plazma_blast_a", "thunder_plazma_blast_b", "thunder_ball_d", "thunder_ball_e",
                             "thunder_ball_f"};
    for (const char* name : thunder)
        WritePicture(std::string("effect/") + name + ".bmp", 16, [](float u, float v) { return Glow(0x90B0FF, u, v, false); });
    // An opaque rim outside 0.85 and a thinner white inside make the outline of each plane visible
    // where they overlap.
    WritePicture("warning_plane.tga", 16, [](float u, float v) {
        return std::fmax(std::fabs(u), std::fabs(v)) > 0.85f ? 0xFFFFFFFFu : 0x90FFFFFFu;
    });

    AimCamera(0.0f, -25.0f, 480.0f, {0.0f, -40.0f, 0.0f});
    // These effects live on the stack and never enter the manager, so the test itself has to call
    // Init, Process, Render and ReleaseParticles, in that order. The pillar needs its effectId
    // before Init, where its grade is chosen.
    CSunSovereignEffect sun;
    CRandomOptEffect pillar;
    CThunderBallEffect ball;
    CWarningPlaneEffect planes;
    pillar.effectId = 1189;
    const float places[4][3] = {
        {-32.0f, 0.0f, 0.0f}, {32.0f, 0.0f, 0.0f}, {0.0f, -60.0f, 20.0f}, {0.0f, 0.0f, -30.0f}};
    CEffect* all[4] = {&sun, &pillar, &ball, &planes};
    for (int e = 0; e < 4; ++e) {
        std::copy_n(places[e], 3, all[e]->position);
        all[e]->Init();
    }
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            planes.AddPlane(static_cast<float>(i) * 5.0f, 0.0f, -30.0f + static_cast<float>(j) * 5.0f);
    // Any value but 0 will do: planes without an end time are not drawn.
    planes.expireTime = 1;
    // Twelve ticks are needed because the thunder ball does not show before the tenth.
    for (int t = 0; t < 12; ++t)
        for (CEffect* e : all) e->Process();
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* e : all) e->Render();
        },
        0xFF141820);
    for (CEffect* e : all) e->ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_spheres", 3, 24));
}

}  // namespace sphere_test
