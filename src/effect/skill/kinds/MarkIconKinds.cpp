// Marks, glints and icon items: one layered primitive whose layers are
// items (ground marks, footprints, a glint, offset rings, the wedding
// petals, skill icons, an explosion ball, shock crosses, short columns).
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "script/CSkillInfo.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <string>

namespace {

// The number of entries cleared in both heights and reached, so neither array may be shorter than
// this.
constexpr int kMarkPoints = 21;
// The skill whose icon the mode-2 icons show.
constexpr int kMarkIconSkill = 2285;
// 유저인터페이스\item\%s.bmp
constexpr const char* kMarkIconFolder = "\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\";
// effect\썬더스톰파티클.tga
constexpr const char* kMarkThunderstormTexture =
    "effect\\\xbd\xe3\xb4\xf5\xbd\xba\xc5\xe8\xc6\xc4\xc6\xbc\xc5\xac.tga";
constexpr int kMarkLateGlowFrame = 100;
// Bit that the ring and slash kinds add to their render flags.
constexpr int32_t kMarkRenderFlagBit = 0x200;

// Assigning a null pointer to a std::string is undefined, so a missing name is turned into an
// empty one before ProcessSkillIcon stores it.
const char* MarkName(const char* texture) { return texture ? texture : ""; }

float MarkRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

int16_t MarkRandAngle() { return static_cast<int16_t>(CTalEffect::RandRange(0, 359)); }

// extra[k] of a layer: points[k / 3], component k % 3.
float& MarkExtra(RingBand& band, int k) {
    // Treats the points as one flat run of floats: index 0 is points[0].x, 7 is points[2].y and 8
    // is points[2].z. It returns a reference, so assigning to the call writes into the band. The
    // index must not be negative, and k / 3 must stay within the points array.
    Vector3& p = band.points[k / 3];
    return k % 3 == 0 ? p.x : (k % 3 == 1 ? p.y : p.z);
}

// Callers then enable just the layers they fill, so the ones left over stay disabled whatever the
// launch set.
void MarkLayersOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// Despite the name, the points vectors are left alone; heights and reached are what get zeroed.
// Anything a caller wants to keep in those two arrays must be written after this call.
void MarkClearPoints(RingBand& band) {
    std::fill_n(band.heights, kMarkPoints, 0.0f);
    std::fill_n(band.reached, kMarkPoints, uint8_t{0});
}

// The icon picture of a skill, by the name the script gives it.
std::string MarkIconPicture(int skillId) { return kMarkIconFolder + GetSkillIdName(skillId) + ".bmp"; }

// Icons that come later in the effect pick one of two skill ranges.
std::string MarkRandomIconPicture() {
    // The range is drawn first and the skill second, so the two ranges are about equally likely
    // although they differ in length. The ids run from 9 to 20 or from 80 to 92.
    const bool firstRange = CTalEffect::Rand() % 2 == 0;
    const int skill = firstRange ? 9 + CTalEffect::RandRange(0, 11) : 80 + CTalEffect::RandRange(0, 12);
    return MarkIconPicture(skill);
}

// Rows of the table in ProcessTiltedMark are filled by position. The radius ends up in the band's
// size, while size here goes to the primitive's scale.
struct MarkTilt {
    float radius;
    int16_t startAngle;
    int16_t alpha;
    float size;
};

}  // namespace

void CTalEffect::ProcessFullbRing(int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(71);
    if (!p) return;
    p->renderFlags |= kMarkRenderFlagBit;
    // The primitive takes over the effect's lifetime as it stands on frame 0; a later change to
    // the effect's value is not copied again here.
    p->lifeTime = lifeTime;
    SetPrimTextures(p, {"effect\\fullb.tga", "effect\\white02.bmp"});
    pos[1] -= 9.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    // A larger variant gives a smaller ring: 1 gives 130 and 5 gives 90. Variant 0 has its own
    // size of 65 instead of the 140 the formula would give.
    band.size = variant != 0 ? static_cast<float>(140 - 10 * variant) : 65.0f;
    band.reached[0] = variant != 0 ? 1 : 0;
    band.alpha = 0;
}

void CTalEffect::ProcessSkillIcon(const char* texture, int frameWord, int modeWord) {
    FollowOwner();
    // The icon appears on the frame given by the caller, so several icons of one effect can be
    // spread over time by calling this with different frames.
    if (frameCounter != frameWord) return;
    std::string picture;
    // Mode 2 wins over the frame: it shows the fixed skill's icon even for a late launch.
    // Otherwise the caller's texture is used for frame 0, and a later frame ignores that texture
    // and draws a random icon.
    if (modeWord == 2) picture = MarkIconPicture(kMarkIconSkill);
    else if (frameWord <= 0) picture = MarkName(texture);
    else picture = MarkRandomIconPicture();
    // The pointer from c_str() is valid only while picture is alive and unchanged, which is why
    // the string is a local that outlasts the call.
    CEffectPrim* p = LaunchKindPrim(68, {picture.c_str()});
    if (!p) return;
    p->scale = 0.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    // Late icons differ in size, height and style byte, whatever the mode: 5 instead of 18 for the
    // size, for example.
    const bool late = frameWord >= 1;
    band.size = late ? 5.0f : 18.0f;
    band.heights[0] = late ? 1.0f : 0.0f;
    band.reached[4] = late ? 4 : 1;
    band.alpha = 0;
    band.reached[0] = 0;
    // Clearing starts at index 1 so that the height set a few lines above survives.
    std::fill(band.heights + 1, band.heights + kMarkPoints, 0.0f);
    band.reached[5] = 0;
}

void CTalEffect::ProcessFreezeMark(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(131, {texture});
    if (!p) return;
    p->scale = 0.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 24.0f;
    band.alpha = 0;
    band.reached[0] = 0;
    band.reached[4] = 1;
    std::fill(band.heights, band.heights + kMarkPoints, 0.0f);
}

void CTalEffect::ProcessRandomGlint(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(114, {texture});
    if (!p) return;
    p->scale = 5.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.size = 1.6f;
    // Tilt and start angle are two separate draws, so glints launched together do not line up.
    band.tilt = MarkRandAngle();
    band.startAngle = MarkRandAngle();
    band.alpha = 0;
    band.heights[0] = -12.0f;
    band.reached[0] = static_cast<uint8_t>(CTalEffect::RandRange(0, 30));
}

void CTalEffect::ProcessTiltedMark(const char* texture, int variant) {
    // Row 0 belongs to variant 1. Variant 3, for example, gets radius 10, start angle 225, alpha
    // 250 and scale 111.
    static constexpr MarkTilt kTilts[] = {
        {7.0f, 0, 100, 5.0f}, {12.0f, 0, 100, 5.0f}, {10.0f, 225, 250, 111.0f}, {12.0f, 0, 200, 4.0f}};
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(39, {texture});
    if (!p) return;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    // The check keeps the index inside the four rows. For any other variant the size, start angle,
    // alpha and scale stay as the launch left them, and only the fields below are set.
    if (variant >= 1 && variant <= 4) {
        const MarkTilt& t = kTilts[variant - 1];
        band.size = t.radius;
        band.startAngle = t.startAngle;
        band.alpha = t.alpha;
        p->scale = t.size;
    }
    band.tilt = MarkRandAngle();
    band.heights[0] = -2.0f;
    band.heights[4] = static_cast<float>(variant);
}

void CTalEffect::ProcessTwirl(const char* texture, uint8_t size) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(50, {texture});
    if (!p) return;
    // The byte is used as a number, so the scale can be 0 to 255 in whole steps.
    p->scale = static_cast<float>(size);
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.arc = 315;
    band.amplitude = 25.0f + MarkRand(0, 9);
    band.startAngle = MarkRandAngle();
    // Subtracting the draw gives an alpha between 41 and 50, so twirls laid together differ
    // slightly.
    band.alpha = static_cast<int16_t>(50 - CTalEffect::RandRange(0, 9));
    band.tilt = 90;
    band.tag = MarkRandAngle();
    // This is points[0].y, which the clearing call below does not touch, so it needs its own zero.
    MarkExtra(band, 1) = 0.0f;
    MarkClearPoints(band);
}

void CTalEffect::ProcessSafetyLine(const char* texture, uint8_t variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(49, {texture});
    if (!p) return;
    MarkLayersOff(*p);
    for (int i = 0; i < 2; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        // Both layers share one spot; the separate draws for the starting count and the size, 5 to
        // 10, keep them from looking the same.
        band.ticks = CTalEffect::RandRange(0, 10);
        band.size = 5.0f + MarkRand(0, 5);
        band.heights[8] = 0.0f;
        band.alpha = 0;
        // Indexes 0 and 2 are points[0].x and points[0].z, and index 7 is points[2].y. The
        // position is copied after FollowOwner, so the layers start where the owner stands on this
        // frame.
        MarkExtra(band, 0) = pos[0];
        MarkExtra(band, 2) = pos[2];
        MarkExtra(band, 7) = pos[1];
        band.arc = 45;
        band.reached[0] = 0;
        band.reached[2] = 2;
        band.heights[7] = 0.0f;
        band.reached[1] = variant;
    }
}

void CTalEffect::ProcessOffsetRings(const char* texture, int mode) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(48, {texture});
    if (!p) return;
    p->scale = 0.0f;
    MarkLayersOff(*p);
    // Each mode fills the same two points of a layer, points[2] through indexes 6 and 8 and
    // points[0] through 0 and 2. A mode outside 0 to 4 matches no branch and leaves all the layers
    // disabled.
    for (int n = 0; n < 4; ++n) {
        RingBand& band = p->bands[n];
        if (mode == 0) {
            band.enabled = 1;
            band.ticks = 0;
            band.arc = MarkRandAngle();
            // Mode 0 scatters the layers at random over a square reaching about 20 to either side,
            // with points[0] at the centre.
            MarkExtra(band, 6) = MarkRand(-20, 19);
            MarkExtra(band, 8) = MarkRand(-20, 19);
            MarkExtra(band, 0) = 0.0f;
            MarkExtra(band, 2) = 0.0f;
            band.alpha = 15;
        } else if (mode == 1 || mode == 2) {
            band.enabled = 1;
            band.ticks = 0;
            band.arc = MarkRandAngle();
            // Two layers hold z fixed and vary x, the other two hold x fixed and vary z, so the
            // rings come in from two sides.
            if (n < 2) {
                MarkExtra(band, 6) = MarkRand(-3, 3);
                MarkExtra(band, 8) = -3.0f;
                // Reads back the value just stored instead of drawing again, so the two points are
                // exact opposites. A draw of 2 gives (2, -3) and (-2, 3) in x and z.
                MarkExtra(band, 0) = -MarkExtra(band, 6);
                MarkExtra(band, 2) = 3.0f;
            } else {
                MarkExtra(band, 6) = -3.0f;
                MarkExtra(band, 8) = MarkRand(-3, 3);
                MarkExtra(band, 0) = 3.0f;
                MarkExtra(band, 2) = -MarkExtra(band, 8);
            }
            band.alpha = 50;
            band.heights[0] = static_cast<float>(mode);
        } else if (mode == 3 || mode == 4) {
            // Modes 3 and 4 use two layers. The other two still get values but stay disabled.
            band.enabled = n < 2 ? 1 : 0;
            band.ticks = 0;
            band.arc = MarkRandAngle();
            const bool first = n == 0;
            // Layer 0 runs along x between 6 and -6, layer 1 along z between -6 and 6, so their
            // lines cross at the centre.
            MarkExtra(band, 6) = first ? 6.0f : 0.0f;
            MarkExtra(band, 8) = first ? 0.0f : -6.0f;
            MarkExtra(band, 0) = first ? -6.0f : 0.0f;
            MarkExtra(band, 2) = first ? 0.0f : 6.0f;
            band.alpha = 100;
            band.heights[0] = static_cast<float>(mode);
        }
    }
}

void CTalEffect::ProcessThunderstormParticle() {
    FollowOwner();
    if (frameCounter != 0) return;
    // The slot holds the bits of a float. Anything not above 1, including a value that is not a
    // number, gives the default of 50.
    const float given = std::bit_cast<float>(param[0]);
    // Above 255 the count no longer fits its byte; the height is kept as given.
    const float s = given > 1.0f ? given : 50.0f;
    CEffectPrim* p = LaunchKindPrim(127, {kMarkThunderstormTexture});
    if (!p) return;
    p->scale = 0.0f;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 1.0f;
    band.alpha = 0;
    MarkExtra(band, 6) = 0.0f;
    MarkExtra(band, 8) = 0.0f;
    // One number sets both the height and the count: 80 gives a y of -80 here and 80 in
    // reached[4], while 300 gives -300 but a count held at 255.
    MarkExtra(band, 7) = -s;
    band.startAngle = 0;
    band.heights[1] = 1.0f;
    band.arc = MarkRandAngle();
    band.reached[0] = 0;
    band.reached[2] = 2;
    band.reached[4] = static_cast<uint8_t>(std::clamp(PrimToInt(s), 0, 255));
    // Layer 0 carries the full setup; the other three are just enabled with alpha 0, and their
    // remaining fields stay as launched.
    for (int i = 1; i < 4; ++i) {
        p->bands[i].enabled = 1;
        p->bands[i].alpha = 0;
    }
}

void CTalEffect::ProcessLateGlow(const char* texture) {
    // The effect must still be running on frame 100, or nothing is laid. Since this test precedes
    // FollowOwner, the owner's position is taken on that one frame only.
    if (frameCounter != kMarkLateGlowFrame) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(74, {texture});
    if (!p) return;
    pos[1] -= 10.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 8.0f;
    band.alpha = 0;
    band.arc = 360;
}

void CTalEffect::ProcessShockwaveCross(int angle) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(54, {"effect\\shockwave_c.bmp"});
    if (!p) return;
    pos[1] -= 9.0f;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.size = 100.0f;
        // An angle of 45 turns the four layers to 45, 135, 225 and 315.
        band.tilt = static_cast<int16_t>(angle + 90 * i);
        band.alpha = 0;
    }
}

void CTalEffect::ProcessUpperColumns(const char* texture, uint8_t style) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(129, {texture});
    if (!p) return;
    MarkLayersOff(*p);
    const Vector3 at{pos[0], pos[1], pos[2]};
    // The effect's own target point is overwritten with a spot 40 above the owner, up being
    // negative y, so a target set earlier is lost once the launch succeeds.
    targetPoint = {at.x, at.y - 40.0f, at.z};
    for (int e = 0; e < 3; ++e) {
        RingBand& band = p->bands[e];
        band.enabled = 1;
        band.ticks = 0;
        band.alpha = 30;
        band.size = 0.0f;
        // The three columns grow outwards, with 3, 3.5 and 4 here and start angles of 0, 25 and
        // 50. They share the same foot in points[1] and top in points[3].
        band.amplitude = 0.5f * static_cast<float>(e) + 3.0f;
        band.heights[0] = band.amplitude;
        band.startAngle = static_cast<int16_t>(25 * e);
        band.points[1] = at;
        band.points[3] = targetPoint;
        band.reached[0] = style;
    }
}

void CTalEffect::ProcessWedding(const char* texture, int silentFlag) {
    FollowOwner();
    if (frameCounter != 0) return;
    // Played before the launch, so the sound is heard even when no primitive can be made.
    if (!silentFlag) PlayEffectWave("effect\\wedding.wav");
    CEffectPrim* p = LaunchKindPrim(78, {texture});
    if (!p) return;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 0.3f + 0.01f * MarkRand(0, 30);
        band.startAngle = MarkRandAngle();
        band.tilt = static_cast<int16_t>(45 * i);
        band.alpha = 0;
        for (int k = 0; k < 3; ++k) band.heights[k] = MarkRand(0, 359);
        MarkExtra(band, 0) = MarkRand(-50, 50);
        // The petals begin high above, between 110 and 159 up, and up to 50 to either side in x
        // and z.
        MarkExtra(band, 1) = -110.0f - MarkRand(0, 49);
        MarkExtra(band, 2) = MarkRand(-50, 50);
        band.size = 0.25f + 0.01f * MarkRand(0, 25);
        band.arc = 0;
    }
}

void CTalEffect::ProcessFootprint(const char* texture, int bigFlag) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(67, {texture});
    if (!p) return;
    // Replaces the launch's flags instead of adding to them.
    p->renderFlags = 1;
    const bool big = bigFlag == 1;
    p->scale = big ? 100.0f : 0.0f;
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = big ? 6.0f : 5.0f;
    band.tilt = 0;
    // The launch point's x carries the footprint's heading.
    band.startAngle = static_cast<int16_t>(PrimToInt(targetPoint.x));
    band.alpha = 150;
    band.heights[0] = -0.2f;
}

void CTalEffect::ProcessExplosionBall(const char* texture, int startFrame, int sizeCode) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(88, {texture});
    if (!p) return;
    // A code not listed leaves the scale as launched. Code 3 also gets its own size and a random
    // height below.
    switch (sizeCode) {
        case 1: p->scale = 101.0f; break;
        case 2: p->scale = 102.0f; break;
        case 3: p->scale = 111.0f; break;
        case 4: p->scale = 113.0f; break;
        case 10: p->scale = 114.0f; break;
        default: break;
    }
    MarkLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    // The start frame does not delay the launch, which is always on frame 0; it is handed to the
    // layer as its starting count.
    band.ticks = startFrame;
    if (sizeCode == 3) {
        band.size = 13.0f;
        // Gives a height between -10 and -5, so balls with this code do not all sit at one level.
        band.heights[0] = -5.0f - MarkRand(0, 5);
    } else {
        band.size = 15.0f;
        band.heights[0] = -5.0f;
    }
    band.tilt = 0;
    band.alpha = 0;
}
