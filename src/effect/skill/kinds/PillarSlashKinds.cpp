// Pillars, slashes, element circles and sprays: layered primitives that
// hold several items each (pillars, slashes, lines, the five super
// pictures, circles of element pictures, cloud columns), and sprays of
// single-item primitives (the soul-change sparks, the stone-and-ice burst).
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

// At most this many pictures stand in an element circle.
constexpr int kPillarMostElements = 5;
constexpr int kPillarSlashFrame = 40;
// Bit 512. ProcessSlashFan ORs it in and keeps the other flags, while ProcessLineBurst assigns the
// whole value 513, which is this bit plus 1.
constexpr int32_t kPillarRenderFlagBit = 0x200;
// Default render flags with the bit that the slash kinds add.
constexpr int32_t kPillarLineRenderFlags = 513;
constexpr int kPillarSparkLife = 50;
constexpr int kPillarStoneLife = 250;
// effect\소울 체인지.wav
constexpr const char* kPillarSoulChangeWave = "effect\\\xbc\xd2\xbf\xef \xc3\xbc\xc0\xce\xc1\xf6.wav";

// The draw is a whole number, and callers get fractions by scaling it: 0.1f * PillarRand(0, 3)
// moves in steps of 0.1.
float PillarRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// extra[k] of a layer: points[k / 3], component k % 3.
float& PillarExtra(RingBand& band, int k) {
    // Returns a reference, so callers assign through it. For k = 7, 7 / 3 = 2 and 7 % 3 = 1, which
    // is points[2].y. The four points cover k from 0 to 11.
    Vector3& p = band.points[k / 3];
    return k % 3 == 0 ? p.x : (k % 3 == 1 ? p.y : p.z);
}

// Callers clear every layer first and then enable the ones they fill, so a layer they skip can't
// show leftover contents.
void PillarLayersOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// The whole-degree direction from the effect to its target point on the ground.
int16_t PillarAimAt(const CTalEffect& e) {
    uint16_t angle = 0;
    // Only x and z count, so a height difference doesn't alter the aim. The single subtraction
    // folds 360 to 0, which keeps the result within 0 to 359 for angles below 720.
    FloatVectorAngle(e.targetPoint.x - e.pos[0], e.targetPoint.z - e.pos[2], angle);
    return static_cast<int16_t>(angle > 359 ? angle - 360 : angle);
}

// Row of the pillar table: the code's tens (0, 1 or 2) and whether its
// units are odd (the inner, fainter pillar of a pair).
struct PillarRow {
    int16_t alpha;
    // Becomes the tag of layers 0 and 1. The zeros stand in the middle row, whose codes 10 to 19
    // get their tag from the lifetime instead.
    int16_t style;  // 0: the lifetime style
    // Height of layer 0; layer 1 adds 0.4, so 12.5 gives 12.5 and 12.9.
    float innerHeight;
    // Sizes of layers 2 and 3 are ringOffset and ringOffset + ringStep. In the second column the
    // offset is half the step, so its rings fall between those of the first: 26.6 and 79.8 against
    // 0 and 53.2.
    float ringStep, ringOffset;
    // Go to heights[0] and heights[3] of layers 2 and 3.
    float outerHeight, outerTop;
};

constexpr PillarRow kPillarRows[3][2] = {
    {{65, 2415, 12.5f, 53.2f, 0.0f, 13.3f, 26.6f}, {32, 2385, 14.0f, 53.2f, 26.6f, 14.8f, 26.6f}},
    {{65, 0, 7.0f, 30.2f, 0.0f, 7.8f, 18.6f}, {32, 0, 8.5f, 30.2f, 15.1f, 9.3f, 18.6f}},
    {{65, 2170, 7.0f, 30.2f, 0.0f, 7.8f, 18.6f}, {32, 2140, 8.5f, 30.2f, 15.1f, 9.3f, 18.6f}},
};

// The super pictures' spray: one radius and four rising heights per kind.
struct PillarSparkShape {
    float radius;
    // One entry per item, the same in each layer; only the random values differ between layers.
    float heights[4];
};

// Fills one primitive with up to four layers of four items, so a count of 4 shows 16 pictures. The
// kind does more than choose the primitive: 99 also starts from zero scale and zero ticks, while
// other kinds keep what the launch gave them.
void PillarSuperSparks(CTalEffect& e, int kind, int count, uint8_t style, const PillarSparkShape& shape) {
    e.FollowOwner();
    if (e.frameCounter != 0) return;
    CEffectPrim* p = e.LaunchKindPrim(kind, {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp",
                                             "effect\\super4.bmp", "effect\\super5.bmp"});
    if (!p) return;
    const bool narrow = kind == 99;
    if (narrow) p->scale = 0.0f;
    PillarLayersOff(*p);
    // Each of the four items keeps its sink speed in a different extra slot:
    // the first's is drawn before its heights, the others' after the item before.
    constexpr int kLaterSinks[3] = {1, 10, 4};
    // The clamp keeps the index within the four layers: a count of 6 fills four, and a count of 0
    // or less leaves the launched primitive with every layer off.
    for (int n = 0; n < std::clamp(count, 0, 4); ++n) {
        RingBand& band = p->bands[n];
        band.enabled = 1;
        band.size = shape.radius;
        // Slot 7 is points[2].y, and the later slots 1, 10 and 4 are points[0].y, points[3].y and
        // points[1].y. Each item thus owns the y of one point, and no slot is written twice.
        PillarExtra(band, 7) = -PillarRand(0, 9);
        for (int item = 0; item < 4; ++item) {
            // Each item owns four consecutive heights: item 2 uses heights[8] to heights[11]. The
            // order within a block is a fixed 10, the shape's height, then the two random values.
            band.heights[4 * item] = 10.0f;
            band.heights[4 * item + 1] = shape.heights[item];
            band.heights[4 * item + 2] = PillarRand(0, 4);
            band.heights[4 * item + 3] = PillarRand(0, 359);
            if (item < 3) PillarExtra(band, kLaterSinks[item]) = -PillarRand(0, 9);
        }
        band.reached[4] = style;
        if (narrow) band.ticks = 0;
    }
}

}  // namespace

// Builds the whole set on frame 0 as one primitive: layers 0 and 1 are the inner pillars, and
// layers 2 and 3 the outer ones. The code picks the table row, the amplitudes and the source of
// the tag.
void CTalEffect::ProcessStyledPillars(const char* texture, int code) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(90, {texture});
    if (!p) return;
    p->scale = 0.0f;
    PillarLayersOff(*p);
    // Codes of 30 and more use the last row, so the table is never indexed past its end.
    const int tens = std::clamp(code / 10, 0, 2);
    // True for any non-zero units digit, not just odd ones: code 12 takes the second column as
    // well.
    const bool odd = code % 10 != 0;
    const PillarRow& row = kPillarRows[tens][odd ? 1 : 0];
    // Tests exact codes, so 30 counts as not tall although its units are 0. Amplitudes run from 30
    // to 33 when tall and from 20 to 23 otherwise.
    const bool tall = code == 0 || code == 10 || code == 20;
    // The middle codes keep their pillars up for the effect's whole life.
    const int64_t life = lifeTime;
    // The tag has 16 bits, so the wider value is limited before the cast. A life of 500 gives 410,
    // 30000 gives 29910, and 40000 gives 30000.
    const int16_t lifeStyle = static_cast<int16_t>(life > 30000 ? 30000 : std::max<int64_t>(life - 90, -32768));
    const bool lifeStyled = code >= 10 && code <= 19;
    for (int n = 0; n < 4; ++n) {
        RingBand& band = p->bands[n];
        band.enabled = 1;
        band.ticks = 0;
        band.heights[4] = static_cast<float>(code);
        band.amplitude = static_cast<float>(n + (tall ? 30 : 20));
        if (n < 2) {
            band.alpha = row.alpha;
            band.tag = row.style;
            band.heights[0] = 0.4f * static_cast<float>(n) + row.innerHeight;
        } else {
            band.size = row.ringStep * static_cast<float>(n - 2) + row.ringOffset;
            band.heights[0] = row.outerHeight;
            band.heights[3] = row.outerTop;
            band.alpha = 15;
            band.tag = code < 20 ? 2415 : 2170;
        }
        // Must follow both branches, because it replaces the table's 0 on layers 0 and 1 and also
        // the 2415 just set on layers 2 and 3.
        if (lifeStyled) band.tag = lifeStyle;
        band.heights[1] = band.heights[0];
    }
}

void CTalEffect::ProcessSlashFan(int directionFlag) {
    FollowOwner();
    // Compares for equality, so the slash comes exactly once, and an effect that ends before frame
    // 40 shows none.
    if (frameCounter != kPillarSlashFrame) return;
    CEffectPrim* p = LaunchPrim(55);
    if (!p) return;
    p->renderFlags |= kPillarRenderFlagBit;
    p->lifeTime = lifeTime;
    SetPrimTextures(p, {"effect\\slash01.tga"});
    // Moves the effect's own position, not a copy, so the 9 units remain after this block. The aim
    // below reads only x and z and is unaffected.
    pos[1] -= 9.0f;
    PillarLayersOff(*p);
    const int16_t aim = PillarAimAt(*this);
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.size = 100.0f;
        band.amplitude = 1.0f;
        // The four layers lean by 15, 17.5, 20 and 22.5, all to the side that directionFlag
        // selects, and share one aim. That makes the fan.
        const float lean = 15.0f + 2.5f * static_cast<float>(i);
        band.heights[0] = directionFlag ? lean : -lean;
        band.tilt = aim;
        band.alpha = 0;
    }
}

void CTalEffect::ProcessLineBurst(int code) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(56);
    if (!p) return;
    p->renderFlags = kPillarLineRenderFlags;
    p->lifeTime = lifeTime;
    SetPrimTextures(p, {code < 10 ? "effect\\line3.tga" : "effect\\line3y.tga"});
    PillarLayersOff(*p);
    // The units digit chooses the side and the tens choose the look: code 11 leans to the positive
    // side with the 10 to 19 settings. For units above 1, heights[0] keeps its launched value.
    const int c = code % 10;
    const int16_t aim = PillarAimAt(*this);
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.size = 100.0f;
        if (c == 0) band.heights[0] = -15.0f - PillarRand(0, 10);
        else if (c == 1) band.heights[0] = 15.0f + PillarRand(0, 10);
        band.heights[1] = PillarRand(0, 199);
        if (code < 10) {
            band.amplitude = 0.3f + 0.1f * PillarRand(0, 3);
            band.heights[2] = 20.0f + PillarRand(0, 30);
            // The base of 0, 10 or 20 names the code range and the draw of 0 to 2 is added, so one
            // byte carries both.
            band.reached[0] = static_cast<uint8_t>(CTalEffect::RandRange(0, 2));
            band.heights[3] = 1.5f + 0.1f * PillarRand(0, 20);
        } else if (code < 20) {
            band.amplitude = 0.5f + 0.1f * PillarRand(0, 5);
            band.heights[2] = 40.0f + PillarRand(0, 30);
            band.reached[0] = static_cast<uint8_t>(10 + CTalEffect::RandRange(0, 2));
            band.heights[3] = 1.0f + 0.1f * PillarRand(0, 10);
        } else {
            band.amplitude = 0.4f + 0.1f * PillarRand(0, 3);
            band.heights[2] = 30.0f + PillarRand(0, 30);
            band.reached[0] = static_cast<uint8_t>(20 + CTalEffect::RandRange(0, 2));
            band.heights[3] = 1.5f + 0.1f * PillarRand(0, 20);
        }
        band.tilt = aim;
        band.alpha = 0;
    }
}

void CTalEffect::ProcessElementCircle(int code) {
    FollowOwner();
    if (frameCounter != 0) return;
    // The launch point's x carries the number of pictures.
    const float t = targetPoint.x;
    // Only the loop count is capped at five. The uncapped t is still needed below, where larger
    // counts change the look of the five pictures. A count of 0 or less launches nothing.
    const int n = std::min(PrimToInt(t), kPillarMostElements);
    const char* texture = "effect\\thunder_center.bmp";
    switch (code) {
        case 4: texture = "effect\\RL_richs_coin_B\\rcoin1.bmp"; break;
        case 10: texture = "effect\\fire-1.bmp"; break;
        case 11: texture = "effect\\lightning-1.bmp"; break;
        case 12: texture = "effect\\water-1.bmp"; break;
        case 13: texture = "effect\\stone-1.bmp"; break;
        default: break;
    }
    for (int i = 0; i < n; ++i) {
        CEffectPrim* p = LaunchKindPrim(32, {texture});
        // Each picture is its own primitive, so a failed launch leaves an incomplete circle with
        // the earlier pictures still in place.
        if (!p) return;
        PillarLayersOff(*p);
        RingBand& band = p->bands[0];
        band.enabled = 1;
        for (int k = 0; k <= 5; ++k) band.heights[k] = PillarRand(0, 359);
        const float fi = static_cast<float>(i);
        // Counts beyond five upgrade pictures from the first on: with t = 7, pictures 0 and 1 pass
        // (7 and 6), and picture 2 doesn't (5).
        const bool wide = t > 5.0f && t - fi >= 6.0f;
        // heights[6] is the place on the circle. Code 1 keeps steps of 72 degrees, so three
        // pictures stand at 0, 72 and 144. Codes 3 and 4 space up to five evenly, so three stand
        // at 0, 120 and 240.
        if (code == 1) {
            band.heights[6] = 72.0f * fi;
            band.heights[7] = -14.0f;
            band.size = 1.3f;
            band.heights[10] = 1.0f;
            band.reached[0] = 0;
        } else if (code == 3 || code == 4) {
            // t is at least 1 here: a picture is launched only for t >= 1.
            band.heights[6] = t <= 5.0f ? 360.0f * fi / t : 72.0f * fi;
            band.heights[7] = -15.0f;
            band.size = wide ? 2.0f : 1.0f;
            band.heights[10] = 0.0f;
            band.reached[0] = 1;
        } else {
            band.heights[6] = 72.0f * fi;
            band.heights[7] = -15.0f;
            band.size = 2.0f;
            band.heights[10] = 0.0f;
            band.reached[0] = 0;
            // Each further five raises the level from 0 to 20 to 21. With t = 12, pictures 0 and 1
            // get 21 and the other three 20; with t = 7, pictures 0 and 1 get 20 and the rest 0.
            if (t > 10.0f) band.reached[0] = t - fi >= 11.0f ? 21 : 20;
            else if (wide) band.reached[0] = 20;
            // Comes after the level choice because it overrides it with the code. The place is at
            // most 288, plus a turn of up to 359 makes 647, so one subtraction brings it back
            // below 360.
            if (code >= 10) {
                band.heights[6] += PillarRand(0, 359);
                if (band.heights[6] >= 360.0f) band.heights[6] -= 360.0f;
                band.reached[0] = static_cast<uint8_t>(code);
                band.size = 6.0f;
            }
        }
        band.heights[8] = PillarRand(0, 359);
        band.alpha = 0;
        band.ticks = 0;
    }
}

// Kind 99 also switches on the zero-scale start in PillarSuperSparks, which the wide form doesn't
// get.
void CTalEffect::ProcessSuperSparks(int count, uint8_t style) {
    PillarSuperSparks(*this, 99, count, style, {2.0f, {40.0f, 80.0f, 120.0f, 160.0f}});
}

void CTalEffect::ProcessSuperSparksWide(int count, uint8_t style) {
    PillarSuperSparks(*this, 35, count, style, {3.5f, {70.0f, 130.0f, 190.0f, 250.0f}});
}

void CTalEffect::ProcessCloudColumns(const char* texture, int code) {
    // Tested before FollowOwner, so the columns are laid out from the position on frame 0 and this
    // method doesn't update it later.
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(66, {texture});
    if (!p) return;
    PillarLayersOff(*p);
    const bool faint = code == 2 || code == 12 || code == 13;
    const bool tall = code == 1 || code == 11;
    // Code 11 shares the tall amplitudes of code 1 but starts at alpha 0, where code 1 starts at
    // 40.
    const int16_t alpha = faint ? 30 : (code == 10 ? 25 : (code == 11 ? 0 : 40));
    const Vector3 at{pos[0], pos[1], pos[2]};
    const Vector3 drop = code == 10 ? Vector3{15.0f, 60.0f, 15.0f} : Vector3{70.0f, 300.0f, 70.0f};
    // Overwrites the effect's own target point. The far end lies 300 units higher, as smaller y is
    // up, and 70 units off in x and z; code 10 uses 60 and 15.
    targetPoint = {at.x - drop.x, at.y - drop.y, at.z - drop.z};
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        const float fi = static_cast<float>(i);
        band.enabled = 1;
        // The last layer repeats the amplitude of the first but begins at tick 180. The tall codes
        // therefore get 4, 6, 8 and 4, the faint ones 1, 1.5, 2 and 1, and the rest 2, 3, 4 and 2.
        band.ticks = i == 3 ? 180 : 0;
        band.size = 0.0f;
        band.startAngle = static_cast<int16_t>(25 * i);
        band.alpha = alpha;
        if (tall) band.amplitude = i == 3 ? 4.0f : 4.0f + 2.0f * fi;
        else if (faint) band.amplitude = i == 3 ? 1.0f : 1.0f + 0.5f * fi;
        else band.amplitude = i == 3 ? 2.0f : 2.0f + fi;
        // Holds the starting amplitude in a second field beside the working one.
        band.heights[0] = band.amplitude;
        band.points[1] = at;
        band.points[3] = targetPoint;
        band.reached[0] = static_cast<uint8_t>(code);
    }
}

void CTalEffect::ProcessSoulChange(int variant) {
    Vector3 screen;
    // Repeated on every call, before the even-frame test. When the projection fails, the previous
    // screen point is kept.
    if (ProjectToScreen(OwnerPos(), screen)) {
        screenPointX = screen.x;
        screenPointY = screen.y;
    }
    FollowOwner();
    if (frameCounter == 0) PlayEffectWave(variant == 3 ? kPillarSoulChangeWave : "effect\\EF_IncAgility.wav");
    if (frameCounter % 2 != 0) return;
    CEffectPrim* p = LaunchPrim(16);
    if (!p) return;
    p->lifeTime = kPillarSparkLife;
    p->matrix.MakeYRotation(GetRadian(CTalEffect::RandRange(0, 359)));
    const float d = 2.0f + PillarRand(0, 6);
    // Row 2 of the random turn is a level direction, so the spark starts 2 to 8 units out around
    // the centre. This must be computed before the next line, which replaces the matrix with the
    // upright rotation.
    p->base = p->matrix.Row(2) * d + p->matrix.Row(3);
    p->matrix.MakeXRotation(GetRadian(90));
    if (variant < 2) {
        p->speed = (20.0f + PillarRand(0, 49)) / 100.0f;
        p->width = (20.0f + PillarRand(0, 99)) / 10.0f;
        p->height = 0.1f + 0.1f * PillarRand(0, 3);
    } else {
        p->speed = (40.0f + PillarRand(0, 49)) / 100.0f;
        p->width = (40.0f + PillarRand(0, 99)) / 10.0f;
        p->height = 0.1f + 0.05f * PillarRand(0, 5);
    }
    p->alpha = 0.0f;
    p->alphaMax = 60.0f;
    // 60 / 20 = 3 per step, so 20 steps lead from 0 to full alpha. Fading out starts at 50 - 20 =
    // 30, which leaves about 10 frames at full.
    p->alphaSpeed = p->alphaMax / 20.0f;
    p->fadeOutFrame = kPillarSparkLife - 20;
    SetPrimTextures(p, {"effect\\ac_center2.tga"});
}

void CTalEffect::ProcessStoneIceBurst() {
    if (frameCounter != 0) return;
    ShakeCamera(0);
    // Five rows by five columns by four pieces make 100 primitives in one frame. The first failed
    // launch ends the whole burst, not just its own cell.
    for (int o = -10; o <= 10; o += 5) {
        for (int x = -10; x <= 10; x += 5) {
            for (int k = 0; k < 4; ++k) {
                CEffectPrim* p = LaunchPrim(117);
                if (!p) return;
                p->motionFlags = 1;
                p->base = {static_cast<float>(x), 10.0f, static_cast<float>(o)};
                p->lifeTime = kPillarStoneLife;
                p->scale = (300.0f + PillarRand(0, 49)) / 100.0f;
                p->height = 18.0f;
                p->direction = PillarRand(0, 359);
                p->pitch = 60.0f + PillarRand(0, 39);
                // The order matters: the piece is tilted first and then turned about the vertical,
                // so its direction is spread around the cell. The copy in rotation is taken after
                // both steps.
                p->matrix.MakeXRotation(GetRadian(PrimToInt(p->pitch)));
                p->matrix.AppendYRotation(GetRadian(PrimToInt(p->direction)));
                p->rotation = p->matrix;
                p->speed = 1.0f;
                p->speedAccel = 0.01f;
                p->alpha = 20.0f;
                p->stopFrame = 15;
                // Lies before stopFrame, so the switched speed, which has the opposite sign, has
                // frames 12 to 15 to act.
                p->switchFrame = 12;
                p->switchSpeed = -1.2f;
                p->switchSpeedAccel = 0.0f;
                p->fadeOutFrame = kPillarStoneLife - 10;
                // Pieces 0 and 1 of each cell are stone and 2 and 3 are ice, so a full burst has
                // 50 of each.
                SetPrimTextures(p, {k < 2 ? "effect\\stone.bmp" : "effect\\ice.tga"});
            }
        }
    }
}
