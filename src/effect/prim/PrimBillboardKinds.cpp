// Lights that ring bands carry through the world, each drawn as a square
// facing the camera: floating motes, a homing wisp, a spark fan, a bobbing
// light that sheds copies, rising motes and a projectile on an arc.
#include "effect/prim/PrimBillboardKinds.h"

#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "resource/C3dAttr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// On this map the lights are dimmed and the motes spread wider.
constexpr const char* kBillboardDimMap = "lum_fild01.rsw";

bool BillboardOnDimMap() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host && host->GetMapName() == kBillboardDimMap;
}

void BillboardBegin(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    if (prim.owner) {
        prim.pos[0] = prim.owner->pos[0];
        prim.pos[1] = prim.owner->pos[1];
        prim.pos[2] = prim.owner->pos[2];
    }
}

int16_t BillboardFaded(int value) { return static_cast<int16_t>(std::max(value, 0)); }

// The heading from a point toward (x, z) by FloatVectorAngle.
int16_t BillboardHeading(float dx, float dz) {
    // Preset so that the heading is defined whatever the call does with it.
    uint16_t angle = 180;
    FloatVectorAngle(dx, dz, angle);
    return static_cast<int16_t>(angle);
}

// One band takes another's billboard, fainter by the loss.
void BillboardCopy(RingBand& to, const RingBand& from, int alphaLoss) {
    // Ticks, the enabled flag and the style in reached[2] are not copied: the receiving band keeps
    // its own, and a band that is switched off stays undrawn.
    to.arc = from.arc;
    to.size = from.size;
    to.heights[8] = from.heights[8];
    to.points[0] = from.points[0];
    to.reached[0] = from.reached[0];
    to.alpha = BillboardFaded(from.alpha - alphaLoss);
}

// The x or z offset of a respawned mote of the wide variants.
float BillboardSpreadOffset(bool dimMap) {
    // The 25 is added before the sign is drawn, so on each axis the mote lands at least 25 units
    // from the centre, on either side.
    float offset = static_cast<float>(tal::PrimRandMod(dimMap ? 400 : 200) + 25);
    if (tal::PrimRand() % 2 == 0) offset = -offset;
    return offset;
}

// Falls back to height 0 while no world or no ground data is loaded.
float BillboardGroundHeight(float x, float z) {
    CWorld* world = tal::CurrentWorld();
    return world && world->attr ? world->attr->GetHeight(x, z) : 0.0f;
}

// Places a faded-out mote anew around the primitive's present position. Variants 0, 2, 3 and 5
// scatter over a square about the centre, the others stay clear of the middle. Only x and z
// change, except for variant 3, which also takes a new height from the ground.
void BillboardRespawnMote(CEffectPrim& prim, RingBand& band, float variant) {
    float x = 0.0f, z = 0.0f;
    if (variant == 0.0f || variant == 2.0f || variant == 3.0f || variant == 5.0f) {
        // Must follow the caller's reset of ticks to 0. Starting at 300 skips the brightening
        // window of 80 ticks, so the mote stays dark while the primitive is lower than heights[6]
        // (y grows downward).
        if (variant == 0.0f && prim.pos[1] > band.heights[6]) band.ticks = 300;
        x = static_cast<float>(tal::PrimRandMod(300) - 150);
        z = static_cast<float>(tal::PrimRandMod(300) - 150);
        if (variant == 3.0f) {
            // 20 units above the ground (y grows downward), with a little scatter.
            band.points[0].y = BillboardGroundHeight(prim.pos[0] + x, prim.pos[2] + z) - 20.0f -
                               static_cast<float>(tal::PrimRandMod(5));
        }
    } else {
        const bool dimMap = BillboardOnDimMap();
        x = BillboardSpreadOffset(dimMap);
        z = BillboardSpreadOffset(dimMap);
    }
    band.points[0].x = x + prim.pos[0];
    band.points[0].z = z + prim.pos[2];
}

// Each mote brightens, holds, fades and respawns. In variant 2, from alpha 0, ticks 1 to 79 add 2
// each and give 158; with startAngle 200 the fade begins at tick 201 and reaches 0 at tick 358,
// where the cycle restarts. Variants of 99 and above skip all this and only advance the size
// pulse.
bool ProcessMotes(CEffectPrim& prim) {
    BillboardBegin(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const float variant = band.heights[7];
        if (variant < 99.0f) {
            tal::BandTick(band.ticks);
            // Style 23 is animated: reached[0], the texture index, steps through 0 to 5 and back
            // to 0, one step per 14 ticks.
            if (band.reached[2] == 23 && band.ticks % 14 == 0) {
                band.reached[0] = band.reached[0] >= 5 ? 0 : band.reached[0] + 1;
            }
            const int32_t t = band.ticks;
            if (variant == 0.0f) {
                if (t < 80 && band.heights[6] > prim.pos[1]) band.alpha += 2;
            } else if (variant == 2.0f || variant == 5.0f) {
                if (t < 80) band.alpha += 2;
            } else if (variant == 3.0f) {
                // The floor test admits only the whole numbers 11 to 14; a value such as 12.5
                // takes the last branch and brightens by 3 a tick.
                if (t < 170) band.alpha += 1;
            } else if (variant >= 11.0f && variant <= 14.0f && variant == std::floor(variant)) {
                if (t < 70) band.alpha += 1;
            } else if (t < 80) {
                band.alpha += 3;
            }
            // For motes startAngle is no angle but the tick after which the fade begins.
            if (t > band.startAngle) {
                band.alpha -= 1;
                if (band.alpha <= 0) {
                    band.ticks = 0;
                    band.alpha = 0;
                    BillboardRespawnMote(prim, band, variant);
                }
            }
            // The two wander pairs steer x and z separately. The sine of each pair's first angle
            // becomes a small step, so the drift changes direction smoothly and stays within 0.05
            // units per tick by default.
            tal::StepWanderPair(band.heights[0], band.heights[1], 1.0f, 1.0f);
            tal::StepWanderPair(band.heights[2], band.heights[3], 1.0f, 1.0f);
            const float s0 = PrimSin(band.heights[0]), s2 = PrimSin(band.heights[2]);
            float dx = 0.05f * s0, dz = 0.05f * s2;
            if (variant == 3.0f) {
                dx = 0.015f * s0;
                dz = 0.015f * s2;
            } else if (variant == 4.0f) {
                // The absolute value makes variant 4 drift only toward positive x, like something
                // carried by wind.
                dx = 0.2f * std::fabs(s0);
                dz = 0.05f * s2;
            } else if (variant == 5.0f) {
                dx = 0.035f * s0;
                dz = 0.035f * s2;
            }
            band.points[0].x += dx;
            band.points[0].z += dz;
        }
        band.heights[8] += 1.0f;
        if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
    }
    return true;
}

// reached[1] holds the flight state: 0 flies out toward prim.offset, 1 curves round until it faces
// the primitive, 2 flies on while fading. A darting wisp (reached[2] of 1) goes from 0 straight to
// 2. Ticks of 0 or less are a waiting time in which nothing moves.
bool ProcessHomingWisp(CEffectPrim& prim) {
    BillboardBegin(prim);
    RingBand& head = prim.bands[0];
    if (!head.enabled) return true;
    tal::BandTick(head.ticks);
    if (head.ticks <= 0) return true;
    const bool darting = head.reached[2] == 1;
    if (darting) {
        if (head.ticks <= 10) head.alpha += 25;
        head.alpha = std::min<int16_t>(head.alpha, 255);
    }
    // Shifted before the head moves, so the first copy keeps the point the head is about to leave.
    // A wisp that does not dart shifts every third tick, which spaces its copies wider.
    if (darting || head.ticks % 3 == 0) tal::BandTrailShift(prim, 150);
    head.arc = static_cast<int16_t>(tal::WrapDegrees(head.arc - 15));
    Vector3& p = head.points[0];
    if (head.ticks == 1) head.startAngle = BillboardHeading(prim.offset.x - p.x, prim.offset.z - p.z);
    switch (head.reached[1]) {
        case 0:
            // Ticks times speed is the distance flown: at speed 0.5 and amplitude 20 the state
            // changes on tick 41, at 20.5.
            if (static_cast<float>(head.ticks) * head.heights[1] > head.amplitude) {
                if (darting) {
                    head.reached[1] = 2;
                    // Leaving state 0 here means the speed is tripled just once.
                    head.heights[1] *= 3.0f;
                    const int turn = tal::PrimRandMod(45);
                    head.startAngle = static_cast<int16_t>(
                        tal::WrapDegrees(head.startAngle + (tal::PrimRand() % 2 == 0 ? turn : -turn)));
                } else {
                    head.reached[1] = 1;
                }
            }
            p.y += head.heights[2];
            break;
        case 1: {
            // The target is measured again each tick because the wisp keeps moving while it turns.
            // The turn always adds 5 degrees, even if the other way is shorter. With a target of
            // 100 the accepted headings are 96 to 104, so 93 becomes 98 and is accepted on the
            // next tick if the target has not moved away.
            const int target = BillboardHeading(prim.pos[0] - p.x, prim.pos[2] - p.z);
            if (head.startAngle >= target - 4 && head.startAngle <= target + 4) {
                head.reached[1] = 2;
            } else {
                head.startAngle = static_cast<int16_t>(tal::WrapDegrees(head.startAngle + 5));
            }
            break;
        }
        case 2:
            head.alpha = BillboardFaded(head.alpha - 12);
            p.y -= head.heights[2];
            break;
        default:
            break;
    }
    p.x += GetCos(head.startAngle) * head.heights[1];
    p.z += GetSin(head.startAngle) * head.heights[1];
    return true;
}

// A spark is aimed once, brightens, then fades until it switches itself off. The nine brightening
// ticks add 135 to the alpha; from there 45 ticks of fading reach 0, and the next one falls below
// 0 and ends the band.
bool ProcessSparkFan(CEffectPrim& prim) {
    BillboardBegin(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc - 5));
        // The count before this tick is 0 just on the launch tick, since bands still waiting have
        // already been skipped. The random part spreads the sparks up to 30 degrees to either side
        // of the heading.
        if (old == 0) {
            const int heading = BillboardHeading(prim.offset.x - prim.pos[0], prim.offset.z - prim.pos[2]);
            band.startAngle = static_cast<int16_t>(tal::WrapDegrees(heading + tal::PrimRandMod(60) - 30));
        } else if (old < 10) {
            band.alpha += 15;
        } else {
            band.alpha -= 3;
            if (band.alpha < 0) {
                band.enabled = 0;
                band.alpha = 0;
            }
        }
        band.points[0].y += band.heights[2];
        band.points[0].x += GetCos(band.startAngle) * band.heights[1];
        band.points[0].z += GetSin(band.startAngle) * band.heights[1];
    }
    return true;
}

bool ProcessBobbingTrail(CEffectPrim& prim) {
    BillboardBegin(prim);
    RingBand* b = prim.bands;
    if (!b[0].enabled) return true;
    tal::BandTick(b[0].ticks);
    if (b[0].ticks % 6 == 0) {
        // Runs from the last band to the first, so each copy takes its neighbour's older state;
        // the other way round the head would fill all three at once. A head alpha of 200 leaves
        // 150, 100 and 50 as the copies move down the line.
        for (int to = 3; to >= 1; --to) {
            if (b[to].enabled == 0) continue;
            BillboardCopy(b[to], b[to - 1], 50);
            b[to].size = b[to - 1].size + 0.5f;
            b[to].reached[2] = 2;
            b[to].heights[7] = 0.0f;
        }
    }
    RingBand& head = b[0];
    head.heights[8] += 5.0f;
    if (head.heights[8] >= 360.0f) head.heights[8] -= 360.0f;
    head.startAngle = static_cast<int16_t>(tal::WrapDegrees(head.startAngle + 1));
    // startAngle is the phase of the bob here: at one degree per tick a full swing takes 360
    // ticks, between 3 and 9 units above the primitive.
    head.points[0] = {prim.pos[0], prim.pos[1] - 6.0f + 3.0f * GetSin(head.startAngle), prim.pos[2]};
    head.points[2].y = prim.pos[1] - 6.0f;
    if (head.reached[2] == 7) head.arc = static_cast<int16_t>(tal::WrapDegrees(head.arc + 10));
    return true;
}

// Each mote repeats a cycle of 60 ticks: from alpha 0, ten ticks raise it to 250, then fifty lower
// it by 5 while the mote climbs about 10 units. At 0 only its height and count are reset; x and z
// stay.
bool ProcessFloatingMotes(CEffectPrim& prim) {
    BillboardBegin(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        if (old < 10) {
            band.alpha += 25;
        } else {
            band.alpha -= 5;
            if (band.alpha <= 0) {
                band.alpha = 0;
                band.ticks = 0;
                band.points[0].y = band.reached[1] != 0 ? prim.pos[1] - 5.0f : prim.pos[1];
            }
            band.points[0].y -= 0.2f;
        }
        band.heights[8] += 5.0f;
        if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
        if (band.reached[1] == 1) band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + 5));
    }
    return true;
}

// The height has two parts: a straight base line in points[2].y, moved by heights[2] per tick, and
// a half sine laid over it. With a flight of 30 ticks and style 0, tick 15 is the top, 10 units
// above the line. Tick 31 still moves, with no lift; from tick 32 the head stands still and fades.
bool ProcessArcProjectile(CEffectPrim& prim) {
    BillboardBegin(prim);
    RingBand& head = prim.bands[0];
    if (!head.enabled) return true;
    tal::BandTick(head.ticks);
    // Also runs after landing, so the copies take over the head's falling alpha and die out with
    // it.
    if (head.ticks % 2 != 0) tal::BandTrailShift(prim, 150);
    const int style = head.reached[2];
    head.arc = static_cast<int16_t>(tal::WrapDegrees(head.arc + (style == 15 ? 45 : 10)));
    Vector3& p = head.points[0];
    if (head.ticks == 1) head.startAngle = BillboardHeading(prim.offset.x - p.x, prim.offset.z - p.z);
    // A flight time of 0 (or below) would be over before it began: one tick at least.
    const int flight = std::max<int>(static_cast<int8_t>(head.reached[1]), 1);
    // Both sides are converted to float first; an integer division would give 0 for the whole
    // flight.
    const float c = static_cast<float>(head.ticks) / static_cast<float>(flight);
    if (c > 1.05f) {
        head.alpha = BillboardFaded(head.alpha - 20);
        return true;
    }
    head.points[2].y += head.heights[2];
    const float lift = GetSin(PrimToInt(180.0f * std::min(c, 1.0f))) *
                       (style == 0 ? 10.0f : style == 15 ? 1.0f : 30.0f);
    p.y = head.points[2].y - lift;
    p.x += GetCos(head.startAngle) * head.heights[1];
    p.z += GetSin(head.startAngle) * head.heights[1];
    return true;
}

struct BillboardStyle {
    uint8_t red, green, blue;
    int16_t blendMode;
};

// False: the style draws nothing.
bool BillboardStyleOf(const RingBand& band, BillboardStyle& out) {
    switch (band.reached[2]) {
        case 0: case 4: out = {255, 255, 255, 1}; return true;
        case 1: out = {150, 150, 250, 0}; return true;
        case 2: out = {130, 130, 250, 0}; return true;
        case 3: out = {200, 200, 100, 0}; return true;
        case 7: case 23: case 18: case 25: out = {255, 255, 255, 0}; return true;
        case 8: out = {135, 255, 135, 1}; return true;
        // Style 9 takes its tint from reached[3]; values other than 1 to 6 draw nothing.
        case 9:
            switch (band.reached[3]) {
                case 1: out = {255, 135, 135, 1}; return true;
                case 2: out = {255, 205, 135, 1}; return true;
                case 3: out = {255, 255, 135, 1}; return true;
                case 4: out = {255, 255, 255, 1}; return true;
                case 5: out = {135, 135, 255, 1}; return true;
                case 6: out = {255, 255, 255, 0}; return true;
                default: return false;
            }
        case 10: out = {250, 250, 150, 0}; return true;
        case 11: out = {220, 250, 220, 0}; return true;
        case 12: out = {252, 171, 143, 1}; return true;
        case 13: out = {250, 100, 100, 0}; return true;
        case 14: out = {94, 0, 0, 1}; return true;
        case 15: out = {255, 200, 255, 1}; return true;
        case 16: out = {0, 0, 0, 1}; return true;
        case 17: out = {255, 180, 180, 1}; return true;
        case 24: out = {63, 72, 204, 0}; return true;
        default: return false;
    }
}

}  // namespace

// Moves the trail on by one place, oldest copy first so that no state is overwritten before it is
// passed on. The tick checks let the copies join one after another, on ticks 2, 3 and 4 when
// called every tick. With a headLoss of 150 a head at 255 leads to copies of 105, 80 and 55.
void tal::BandTrailShift(CEffectPrim& prim, int headLoss) {
    RingBand* b = prim.bands;
    const int32_t t = b[0].ticks;
    if (t > 3) BillboardCopy(b[3], b[2], 25);
    if (t > 2) BillboardCopy(b[2], b[1], 25);
    if (t > 1) BillboardCopy(b[1], b[0], headLoss);
}

void RenderBandBillboards(CEffectPrim& prim, const Matrix& view) {
    const bool dimMap = BillboardOnDimMap();
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // The cap is written back to the band, so it also changes the alpha from which the process
        // function goes on fading.
        if (dimMap && band.alpha > 100) band.alpha = 100;
        float w = band.heights[8];
        // Written as a negated range test so that a value that is no number is reset to 0 as well.
        if (!(w >= 0.0f && w < 360.0f)) band.heights[8] = w = 0.0f;
        BillboardStyle style{};
        if (!BillboardStyleOf(band, style)) continue;
        // A missing texture draws nothing.
        if (!prim.TextureAt(band.reached[0])) continue;
        // The distance from centre to corner, pulsing by 5 percent: a size of 10 swings between
        // 9.5 and 10.5.
        const float y = band.size + PrimSin(w) * band.size * 0.05f;
        const float shift = band.heights[9] == 10.0f ? 4.0f : 0.0f;
        Vector3 corner[4];
        for (int k = 0; k < 4; ++k) {
            // The corners lie 90 degrees apart in a flat plane, so changing arc spins the square
            // about its own centre.
            const int angle = tal::WrapDegrees(band.arc + 90 * k);
            corner[k] = {GetCos(angle) * y + shift, 0.0f, GetSin(angle) * y};
        }
        // The two view angles are kept in the tags of bands 0 and 1 and serve every band, so those
        // tags cannot hold data of their own in these kinds. Rotation has to come before the
        // band's point is added, or the square would swing round the world origin.
        CEffectPrim::RotateCorners(corner[0], corner[1], corner[2], corner[3], prim.bands[0].tag, prim.bands[1].tag);
        const float lift = band.reached[2] == 25 ? -110.0f : 0.0f;
        for (Vector3& c : corner) {
            c += band.points[0];
            c.y += lift;
        }
        const int16_t alpha = band.reached[2] == 18 ? static_cast<int16_t>(band.alpha / 2) : band.alpha;
        prim.AddQuad(faceCounter, alpha, corner[0], corner[1], corner[2], corner[3], view, style.blendMode,
                     static_cast<int8_t>(band.reached[0]), true, style.red, style.green, style.blue, 0.0f, 1.0f,
                     0.0f, 1.0f, 0);
    }
}

void RegisterBillboardKinds(PrimKindTable& table) {
    table.SetProcess(33, ProcessMotes);
    table.SetProcess(42, ProcessHomingWisp);
    table.SetProcess(45, ProcessSparkFan);
    table.SetProcess(47, ProcessBobbingTrail);
    table.SetProcess(49, ProcessFloatingMotes);
    table.SetProcess(53, ProcessArcProjectile);
    // Kinds 58, 59 and 87 get their process functions from the band step family. Any kind listed
    // here must keep to the same band fields: the texture index in reached[0], the style in
    // reached[2] and the pulse angle in heights[8].
    table.SetRender({33, 42, 45, 47, 49, 53, 58, 59, 87, 97, 116, 123, 127}, RenderBandBillboards);
}
