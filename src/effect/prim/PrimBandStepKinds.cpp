// Band steps of kinds that other families draw: rings that open and close,
// pulse, repeat or shrink (drawn as ring bands), a spinning square, bursting
// sparks and a falling head with its trail (band billboards), fading and
// growing squares (flat squares) and rising bubbles (rising particles).
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimBillboardKinds.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kBandStepBandPoints = 21;
// The game mode's message for a short camera shake.
constexpr int64_t kBandStepMsgCameraShake = 122;

int16_t BandStepAlphaUp(int16_t alpha, int by, int top = 255) {
    return static_cast<int16_t>(std::min(alpha + by, top));
}

int16_t BandStepAlphaDown(int16_t alpha, int by) { return static_cast<int16_t>(std::max(alpha - by, 0)); }

// Lowers the alpha; false once it would fall below 0, which leaves it at 0.
bool BandStepAlphaRunsOut(RingBand& band, int by) {
    const int alpha = band.alpha - by;
    band.alpha = static_cast<int16_t>(std::max(alpha, 0));
    return alpha < 0;
}

int16_t BandStepTurn(int16_t angle, int by) { return static_cast<int16_t>(tal::WrapDegrees(angle + by)); }

// The default band rule: only bands switched on, their ticks counted first,
// and nothing more while the count is not yet positive.
bool BandStepTick(RingBand& band) {
    if (band.enabled != 1) return false;
    tal::BandTick(band.ticks);
    return band.ticks > 0;
}

// ---- Kind 57: rotating rings that open and close ----------------------------------

bool ProcessTeleportRings(CEffectPrim& prim) {
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (!BandStepTick(band)) continue;
        const int64_t t = band.ticks;
        band.startAngle = BandStepTurn(band.startAngle, 5 - i);
        uint8_t& phase = band.reached[0];
        if (phase == 0) {
            if (2 * t >= 180) phase = 1;
            else if (2 * t >= 135) band.alpha = BandStepAlphaDown(band.alpha, 1);
            band.amplitude = static_cast<float>(static_cast<int8_t>(band.reached[1])) * PrimSin(2 * t);
        } else if (phase == 1) {
            band.alpha = BandStepAlphaDown(band.alpha, 10);
        }
        const float r = band.amplitude;
        const int64_t q = i < 2 ? (t + 90 * i) % 360 : (3 * (t + 30 * i)) % 360;
        const float wave = 0.3f * PrimSin(q);
        for (int k = 0; k < kBandStepBandPoints; ++k) band.heights[k] = r + r * GetSin(9 * k) * wave;
    }
    return true;
}

// ---- Kind 58: spinning square ---------------------------------------------------

bool ProcessSpinSquare(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    RingBand& band = prim.bands[0];
    if (!BandStepTick(band)) return true;
    band.heights[8] += 3.0f;
    if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
    if (band.ticks <= 20) band.alpha = BandStepAlphaUp(band.alpha, 4);
    if (band.ticks > 100) band.alpha = BandStepAlphaDown(band.alpha, 1);
    return true;
}

// ---- Kind 59: sparks that burst outward and rise ------------------------------------

bool ProcessRisingSparks(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (!BandStepTick(band)) continue;
        const int32_t t = band.ticks;
        band.arc = BandStepTurn(band.arc, -5);
        if (t == 1) {
            band.startAngle = static_cast<int16_t>(tal::PrimRandMod(360));
        } else if (t <= 10) {
            band.alpha = BandStepAlphaUp(band.alpha, 15);
        } else {
            // Each spark flashes (its second texture) for two ticks, the later bands earlier.
            const int flashTick = 36 - 7 * i;
            if (band.reached[1] == 1) band.reached[0] = t == flashTick - 1 || t == flashTick ? 1 : 0;
            if (BandStepAlphaRunsOut(band, 3)) band.enabled = 0;
        }
        Vector3& p = band.points[0];
        p.y -= band.heights[2];
        p.x += GetCos(band.startAngle) * band.heights[1];
        p.z += GetSin(band.startAngle) * band.heights[1];
    }
    return true;
}

// ---- Kinds 60 and 110: pulsing rings ---------------------------------------------

int BandStepCameraLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? PrimToInt(view->longitude) : 0;
}

// The turn per tick of a ring by its type; 0 for the types that stand still.
int BandStepPulseTurn(uint8_t type, int i) {
    switch (type) {
        case 1: return i + 8;
        case 2: return (i < 2 ? 4 : 2) + i;
        case 3: return i + 6;
        default: return 0;
    }
}

int BandStepPulseRise(uint8_t type) {
    switch (type) {
        case 2: return 3;
        case 3: return 2;
        default: return 5;
    }
}

bool ProcessPulseRings(CEffectPrim& prim) {
    // Kind 110's render turns band 2 toward the camera by this angle.
    if (prim.bands[0].reached[0] == 33)
        prim.bands[2].tag = static_cast<int16_t>(tal::WrapDegrees(360 - tal::WrapDegrees(BandStepCameraLongitude())));
    tal::FollowOwner(prim);
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        const int64_t t = band.ticks;
        const uint8_t type = band.reached[0];
        band.startAngle = BandStepTurn(band.startAngle, BandStepPulseTurn(type, i));
        // tag: the tick the ring starts fading at (none when negative).
        if (band.tag >= 0 && t >= band.tag) band.alpha = BandStepAlphaDown(band.alpha, 2);
        else if (t < 16) band.alpha = BandStepAlphaUp(band.alpha, BandStepPulseRise(type), 180);
        const float w = band.amplitude;
        for (int k = 0; k < kBandStepBandPoints; ++k) {
            switch (band.reached[k]) {
                case 0:
                case 33: {
                    int64_t q = 2 * (t + 17 * k);
                    if (i == 0) q = 34 * k + 4 * t;
                    else if (i == 1) q = 34 * k + 3 * t;
                    float h = w * 0.25f * PrimSin(q) + w * 0.75f;
                    if (t <= 90) h *= PrimSin(t);
                    band.heights[k] = h < 0.0f ? 0.0f : h;
                    break;
                }
                case 1:
                case 3: band.heights[k] = t <= 90 ? w * PrimSin(t) : w; break;
                case 2: band.heights[k] = t > 45 ? 0.0f : w * PrimSin(4 * t); break;
                default: break;
            }
        }
    }
    return true;
}

// ---- Kind 63: rings that expand or shrink and start again ----------------------------

constexpr int kBandStepRepeatShrink = 3;
// No ring starts again after this many ticks of the primitive.
constexpr int32_t kBandStepRepeatLastStart = 1400;

void BandStepRepeatRestart(RingBand& band, int32_t total, float size) {
    if (total <= kBandStepRepeatLastStart) {
        band.ticks = 0;
        band.size = size;
    } else {
        band.enabled = 0;
    }
}

bool ProcessRepeatRings(CEffectPrim& prim) {
    const int m = prim.bands[3].tag;
    int32_t& total = prim.bands[3].ticks;
    for (int i = 0; i < 3; ++i) {
        RingBand& band = prim.bands[i];
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (i == 0) tal::BandTick(total);
        if (band.ticks <= 0) continue;
        if (m == kBandStepRepeatShrink) {
            band.size -= 0.25f;
            if (band.size < 7.0f) {
                if (band.size < 0.0f) band.size = 0.0f;
                if (BandStepAlphaRunsOut(band, 7)) BandStepRepeatRestart(band, total, 14.0f);
            }
        } else {
            band.size += 0.5f;
            if (band.size > 7.0f) {
                if (BandStepAlphaRunsOut(band, m == 4 ? 5 : m == 5 ? 8 : 15)) {
                    if (total > 120 && (m == 1 || m == 4 || m == 5)) band.enabled = 0;
                    else BandStepRepeatRestart(band, total, 0.0f);
                }
            }
        }
        const int32_t t = band.ticks;
        if (m == kBandStepRepeatShrink) {
            if (t < 20) band.alpha = BandStepAlphaUp(band.alpha, 12, 240);
        } else if (t < 10) {
            if (m == 4) band.alpha = BandStepAlphaUp(band.alpha, 4, 40);
            else if (m == 5) band.alpha = BandStepAlphaUp(band.alpha, 24, 120);
            else band.alpha = BandStepAlphaUp(band.alpha, 24, 240);
        }
        const float h = t <= 10 ? band.amplitude * PrimSin(9LL * t) : band.amplitude;
        for (float& height : band.heights) height = h;
    }
    return true;
}

// ---- Kind 65: rings that shrink, tilt and start again -------------------------------

bool ProcessShrinkRings(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        band.size -= 0.05f;
        // A size that is no number starts again too.
        if (!(band.size > 0.0f)) {
            band.size = 10.0f;
            band.alpha = 0;
        }
        // The smaller the ring, the more it stands up.
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(90.0f - 9.0f * band.size)));
        band.amplitude = band.size;
        if (static_cast<int64_t>(band.ticks) >= static_cast<int64_t>(prim.lifeTime) - 40)
            band.alpha = BandStepAlphaDown(band.alpha, 3);
        else if (band.alpha < 70)
            band.alpha = static_cast<int16_t>(band.alpha + 1);
        const float h = band.amplitude < 0.0f ? 0.0f : band.amplitude;
        for (int k = 0; k < kBandStepBandPoints; ++k)
            if (band.reached[k] == 0) band.heights[k] = h;
    }
    return true;
}

// ---- Kind 67: fading square ------------------------------------------------------

bool ProcessFadeSquares(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    RingBand& band = prim.bands[0];
    tal::BandTick(band.ticks);
    if (band.ticks > 0 && band.ticks % 2 == 1) band.alpha = BandStepAlphaDown(band.alpha, 1);
    return true;
}

// ---- Kind 80: rising bubbles -------------------------------------------------------

// The bubbles are visited in this order of points, each with its own pair of
// wobble angles and its signs of x and z.
struct BandStepBubble {
    int point;
    int firstAngle, secondAngle;
    float signX, signZ;
};
constexpr BandStepBubble kBandStepBubbles[4] = {
    {2, 0, 2, 1.0f, 1.0f}, {0, 4, 6, -1.0f, -1.0f}, {3, 8, 10, 1.0f, -1.0f}, {1, 12, 14, -1.0f, 1.0f}};

bool ProcessRisingBubbles(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        for (int m = 0; m < 8; ++m) tal::StepWanderPair(band.heights[2 * m], band.heights[2 * m + 1], 1.0f, 1.0f);
        for (const BandStepBubble& bubble : kBandStepBubbles) {
            Vector3& p = band.points[bubble.point];
            if (p.y < 0.0f) {
                p.x += bubble.signX * GetSin(PrimToInt(band.heights[bubble.firstAngle])) * 0.01f;
                p.z += bubble.signZ * GetSin(PrimToInt(band.heights[bubble.secondAngle])) * 0.01f;
                if (p.y < -8.0f) {
                    // Above its height the bubble starts again low down, at random.
                    const int x = band.reached[12] != 0 ? tal::PrimRandMod(25) - 12 : tal::PrimRandMod(45) - 22;
                    const int y = tal::PrimRandMod(30);
                    const int z = tal::PrimRandMod(11) - 5;
                    const bool alongZ = band.reached[11] == 1;
                    p = {static_cast<float>(alongZ ? z : x), static_cast<float>(y), static_cast<float>(alongZ ? x : z)};
                }
            }
            p.y -= band.amplitude;
        }
    }
    return true;
}

// ---- Kind 87: falling, spinning head with three trailing copies ----------------------

void BandStepShakeCamera() {
    if (tal::WorldHost* host = tal::GetWorldHost()) host->SendMsg(kBandStepMsgCameraShake, 0, 0, 0, 0);
}

// One tick of the head's spin and fall, and its world point.
void BandStepFallTick(CEffectPrim& prim, RingBand& head) {
    head.arc = BandStepTurn(head.arc, -15);
    head.points[2].y += head.heights[1];
    head.points[0] = prim.Pos() + head.points[2];
}

bool ProcessFallingTrail(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    RingBand& head = prim.bands[0];
    if (!BandStepTick(head)) return true;
    tal::BandTrailShift(prim, 100);
    if (head.ticks <= 10) head.alpha = BandStepAlphaUp(head.alpha, 20);
    const int8_t mode = static_cast<int8_t>(head.reached[4]);
    const int32_t t = head.ticks;
    if (mode == 4) {
        BandStepFallTick(prim, head);
        // It lands once near the ground and spun round to its landing side.
        if (head.points[2].y >= -60.0f && head.arc >= 250 && head.arc <= 280) {
            head.reached[4] = 0;
            BandStepShakeCamera();
        }
        return true;
    }
    if (t <= 32) {
        if (mode == 0 || t <= 24) BandStepFallTick(prim, head);
        else head.points[0] = prim.Pos() + head.points[2];
        return true;
    }
    if (mode == 0 && t == 33) BandStepShakeCamera();
    head.alpha = BandStepAlphaDown(head.alpha, 5);
    return true;
}

// ---- Kind 88: growing squares ------------------------------------------------------

bool ProcessGrowSquares(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    // The variant of scale 113 flares three times as fast.
    const int rise = prim.scale == 113.0f ? 6 : 2;
    for (RingBand& band : prim.bands) {
        if (static_cast<int8_t>(band.enabled) <= 0) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        if (band.ticks <= 10) band.alpha = BandStepAlphaUp(band.alpha, rise);
        band.size *= 1.07f;
        if (band.ticks > 10) band.alpha = BandStepAlphaDown(band.alpha, 1);
    }
    return true;
}

}  // namespace

void RegisterBandStepKinds(PrimKindTable& table) {
    table.SetProcess(57, ProcessTeleportRings);
    table.SetProcess(58, ProcessSpinSquare);
    table.SetProcess(59, ProcessRisingSparks);
    table.SetProcess(60, ProcessPulseRings);
    table.SetProcess(110, ProcessPulseRings);
    table.SetProcess(63, ProcessRepeatRings);
    table.SetProcess(65, ProcessShrinkRings);
    table.SetProcess(67, ProcessFadeSquares);
    table.SetProcess(80, ProcessRisingBubbles);
    table.SetProcess(87, ProcessFallingTrail);
    table.SetProcess(88, ProcessGrowSquares);
}
