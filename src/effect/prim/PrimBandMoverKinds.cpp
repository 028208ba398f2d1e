// Process steps of kinds that move, fade and reshape their ring bands (or
// the primitive itself) and leave the drawing to the render steps of other
// families: flares and billboards, trailing projectiles, pulsing and
// breathing domes, drifting motes, a mover along its own axis, a rising puff
// and wobbling rings.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimBillboardKinds.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>

namespace {

// Point j of a band's profile sits at 9 * j degrees, so j from 0 to 20 spans 0..180 and sin(9 * j)
// is a half sine: 0 at both ends, 1 at j 10. RiseBandProfile has the same 21 written out, so the
// two counts and the factor 9 must change together.
constexpr int kMoverPoints = 21;
// The sub-effect a trailing projectile leaves behind every fourth tick.
constexpr int kMoverTrailEffectId = 416;
constexpr uint32_t kMoverFaceCameraFlag = 0x20;

// Only the exact value 1 counts as on. With any other value the process steps leave the band's
// fields as they are, ticks included.
bool MoverOn(const RingBand& band) { return band.enabled == 1; }

// A primitive without an owner keeps the position it already has.
void MoverFollowOwner(CEffectPrim& prim) {
    if (prim.owner) prim.SetPos(prim.OwnerPos());
}

// Alphas stay within 0..255 whatever the launcher set: a raised alpha past
// 255 would wrap to a faint colour in the low byte.
void MoverAlphaUp(RingBand& band, int by, int top = 255) {
    // The sum is formed as int, so it cannot overflow the short before the limit applies. An alpha
    // already above top is pulled down to it at once: 200 with a top of 180 becomes 180.
    band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top));
}

// Stopping at exactly 0 matters to ProcessWobbleRings, which restarts a ring when its alpha equals
// 0: 1 less 2 gives 0, not -1.
void MoverAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

// Works for turns in both directions: 10 turned by -15 is -5, which wraps to 355.
void MoverTurn(int16_t& angle, int degrees) { angle = static_cast<int16_t>(tal::WrapDegrees(angle + degrees)); }

int16_t MoverToShort(float value) {
    // The limit comes before the narrowing cast, so a value too large for a short ends at the
    // nearest bound instead of changing sign.
    return static_cast<int16_t>(std::clamp(PrimToInt(value), int{INT16_MIN}, int{INT16_MAX}));
}

// Launches the trail's sub-effect on the player and tells it where the head is.
void MoverLaunchTrailEffect(CEffectPrim& prim, const Vector3& head) {
    CWorld* world = tal::CurrentWorld();
    // Each missing link (world, player, effect maker, launched effect) ends the attempt quietly;
    // the projectile itself flies on without the sub-effect.
    if (!world || !world->player) return;
    CAbleToMakeEffect* maker = world->player->AsEffectMaker();
    if (!maker) return;
    CGameObject* effect = maker->LaunchEffect(kMoverTrailEffectId);
    if (!effect) return;
    // The message carries the address of this local array, which is gone once the function
    // returns, so a receiver must copy the three floats while it handles the message.
    float at[3] = {head.x, head.y, head.z};
    effect->SendMsg(&prim, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(at));
}

// Moves the point in the x/z plane only: heading 0 goes along +x and heading 90 along +z, while y
// is left alone.
void MoverAdvance(Vector3& point, int heading, float speed) {
    point.x += GetCos(heading) * speed;
    point.z += GetSin(heading) * speed;
}

// Fades in by 10 a tick up to tick 30, then out by 3. From alpha 0 the flare is at 255 by tick 26,
// holds until tick 30 and is back at 0 at tick 115.
bool ProcessFadeFlare(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    RingBand& band = prim.bands[0];
    if (!MoverOn(band)) return true;
    tal::BandTick(band.ticks);
    // Takes off one full turn per tick, so a start value of 800 needs two ticks to come below 360.
    if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
    if (band.ticks <= 30) MoverAlphaUp(band, 10);
    else MoverAlphaDown(band, 3);
    // Only the height is taken from points[2]; x and z of points[0] stay as launched.
    band.points[0].y = band.points[2].y;
    return true;
}

// Here reached[0] is the current frame and reached[4] picks the pace, 6 ticks a frame when nonzero
// and 8 otherwise. With 4 textures at the slow pace the loop takes 32 ticks.
bool ProcessFrameFlare(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    MoverFollowOwner(prim);
    RingBand& band = prim.bands[0];
    if (!MoverOn(band)) return true;
    tal::BandTick(band.ticks);
    if (band.ticks % (band.reached[4] ? 6 : 8) == 0) {
        ++band.reached[0];
        if (band.reached[0] >= prim.textureCount) band.reached[0] = 0;
    }
    // Nothing fades in this kind, so the launcher's alpha is only brought into range.
    band.alpha = std::clamp<int16_t>(band.alpha, 0, 255);
    band.points[0] = {prim.pos[0], band.points[2].y, prim.pos[2]};
    return true;
}

// Flies the head band in a straight line towards prim.offset and launches a sub-effect on the way.
// A head with reached[2] equal to 1 also fades in over its first ten ticks and shifts its trail
// every tick instead of every third.
bool ProcessTrailProjectile(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    MoverFollowOwner(prim);
    RingBand& head = prim.bands[0];
    if (!MoverOn(head)) return true;
    tal::BandTick(head.ticks);
    const bool darting = head.reached[2] == 1;
    if (darting && head.ticks <= 10) MoverAlphaUp(head, 25);
    // The shift runs before the head moves below, so it sees the head where the last tick left it.
    if (darting || head.ticks % 3 == 0) tal::BandTrailShift(prim, 150);
    MoverTurn(head.arc, -15);
    Vector3& p = head.points[0];
    // The aim is taken once, on the first tick; later changes to prim.offset do not bend the path.
    // A head launched with ticks already at 1 or more skips this and keeps its own startAngle.
    if (head.ticks == 1) {
        uint16_t heading = 180;
        FloatVectorAngle(prim.offset.x - p.x, prim.offset.z - p.z, heading);
        head.startAngle = static_cast<int16_t>(heading);
    }
    MoverAdvance(p, head.startAngle, head.heights[1]);
    // Comes after the move, so the sub-effect is told the head's new position. The first launch is
    // at tick 4.
    if (head.ticks % 4 == 0) MoverLaunchTrailEffect(prim, p);
    return true;
}

// Like ProcessTrailProjectile but without aiming: the head follows the startAngle it was launched
// with. From alpha 0 it reaches 225 at tick 5, holds until tick 14 and has faded out by tick 37,
// though it keeps moving after that.
bool ProcessStraightTrail(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    MoverFollowOwner(prim);
    RingBand& head = prim.bands[0];
    if (!MoverOn(head)) return true;
    tal::BandTick(head.ticks);
    if (head.ticks % 3 == 0) tal::BandTrailShift(prim, 150);
    MoverTurn(head.arc, -15);
    if (head.ticks <= 5) MoverAlphaUp(head, 45);
    if (head.ticks >= 15) MoverAlphaDown(head, 10);
    MoverAdvance(head.points[0], head.startAngle, head.heights[1]);
    return true;
}

// Keeps the head's offset from the primitive in points[2] and raises its y by heights[1] each
// tick, so the head moves with the owner while it lives. Once its life is over, the head point
// stays where it is and only fades.
bool ProcessRisingTrail(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    MoverFollowOwner(prim);
    RingBand& head = prim.bands[0];
    if (!MoverOn(head)) return true;
    tal::BandTick(head.ticks);
    tal::BandTrailShift(prim, 100);
    if (head.ticks <= 10) MoverAlphaUp(head, 20);
    // The byte is read as signed, so a life can be 127 ticks at most; a stored 200 reads as -56
    // and the fade starts on the first tick.
    const int life = static_cast<int8_t>(head.reached[4]);
    if (head.ticks < life) {
        MoverTurn(head.arc, -15);
        head.points[2].y += head.heights[1];
        head.points[0] = prim.Pos() + head.points[2];
    } else {
        MoverAlphaDown(head, 10);
    }
    return true;
}

// Moves each band on its own. Heights 0 to 3 hold two wander pairs, whose angles give the x and z
// drift through a sine, so the steps go either way and stay within 0.1 per axis.
bool ProcessDriftBands(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    MoverFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!MoverOn(band)) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        if (old < 49) MoverAlphaUp(band, 5);
        // startAngle holds the tick after which the fade begins, not an angle. If it is below 49,
        // the rise and the fade overlap and cancel out, so alpha stands still until the rise ends.
        if (band.ticks > band.startAngle) MoverAlphaDown(band, 5);
        tal::StepWanderPair(band.heights[0], band.heights[1], 1.0f, 1.0f);
        tal::StepWanderPair(band.heights[2], band.heights[3], 1.0f, 1.0f);
        band.points[0].x += PrimSin(band.heights[0]) * 0.1f;
        band.points[0].z += PrimSin(band.heights[2]) * 0.1f;
        band.heights[8] += 1.0f;
        if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
        MoverTurn(band.arc, 1);
    }
    return true;
}

// Drives everything from size, which runs from 3 to 13 in about 100 ticks. The wall rises to 10
// and sinks back to 0 while the tilt goes from 90 to 40. At size 8, for example, s is 5, the
// amplitude is 10 after doubling and the tilt is 65.
bool ProcessPulseBands(CEffectPrim& prim) {
    MoverFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!MoverOn(band)) continue;
        tal::BandTick(band.ticks);
        band.size += 0.1f;
        if (band.size >= 13.0f) {
            band.size = 3.0f;
            band.alpha = 0;
            // Only at the wrap: a band always finishes the pulse it is in.
            if (band.ticks > 50) band.enabled = 0;
        }
        const float s = band.size - 3.0f;
        if (s <= 5.0f) {
            band.amplitude = s;
            MoverAlphaUp(band, 2);
        } else {
            band.amplitude = 10.0f - s;
            MoverAlphaDown(band, 2);
        }
        band.amplitude *= 2.0f;
        // The size comes from the launcher and may be far out of range, hence the limited
        // conversion.
        band.tilt = MoverToShort(90.0f - s * 5.0f);
        for (int j = 0; j < kMoverPoints; ++j)
            if (!band.reached[j]) band.heights[j] = std::max(band.amplitude, 0.0f);
    }
    return true;
}

// The amplitude swings by 2.5 around points[1].y and repeats every 90 ticks, as 4 * 90 is a full
// turn. With points[1].y at 10 it runs between about 7.5 and 12.5. This kind does not follow its
// owner.
bool ProcessBreathingDome(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!MoverOn(band)) continue;
        tal::BandTick(band.ticks);
        if (band.startAngle >= 360) band.startAngle = static_cast<int16_t>(band.startAngle - 360);
        band.amplitude = 2.5f * GetSin(4 * (band.ticks % 90)) + band.points[1].y;
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt));
        if (band.ticks > 110) MoverAlphaDown(band, 1);
        else if (band.ticks < 20) MoverAlphaUp(band, 5, 180);
        for (int j = 0; j < kMoverPoints; ++j) {
            if (band.reached[j]) continue;
            const float cap = band.amplitude * GetSin(9 * j);
            float h = cap;
            // The sine factor applies only during the rise. After tick 90 a point not marked
            // reached takes its whole cap each tick, so the dome goes on breathing with the
            // amplitude, unlike one shaped by RiseBandProfile.
            if (band.ticks <= 90) h *= GetSin(band.ticks);
            band.heights[j] = h;
            if (h > cap) {
                band.heights[j] = cap;
                band.reached[j] = 1;
            }
            if (band.heights[j] < 0.0f) band.heights[j] = 0.0f;
        }
    }
    return true;
}

bool ProcessRisingDome(CEffectPrim& prim) {
    MoverFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!MoverOn(band)) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        MoverTurn(band.startAngle, 4);
        // Tests the count from before this tick, so a band launched at 0 gets 30 steps; at 8 each
        // it reaches the top of 160 after 20.
        if (old < 30) MoverAlphaUp(band, 8, 160);
        band.size -= 0.2f;
        tal::RiseBandProfile(band);
    }
    return true;
}

// Bands 0 to 2 form the inner part; band 3 turns more slowly but grows faster. From alpha 0 a band
// is at 80 by tick 16, holds until tick 39 and is gone by tick 45.
bool ProcessGrowingDome(CEffectPrim& prim) {
    MoverFollowOwner(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!MoverOn(band)) continue;
        tal::BandTick(band.ticks);
        const bool outer = b == 3;
        MoverTurn(band.startAngle, outer ? 2 + tal::PrimRandMod(2) : 4 + tal::PrimRandMod(3));
        if (band.ticks > 39) MoverAlphaDown(band, 15);
        else if (band.ticks < 20) MoverAlphaUp(band, 5, 80);
        // The growth compounds: after 40 ticks band 3 has about 2.7 times its first amplitude, the
        // inner bands about 1.2 times.
        band.amplitude *= outer ? 1.025f : 1.005f;
        for (int j = 0; j < kMoverPoints; ++j) {
            // Past tick 90 the heights hold their last values although the amplitude still grows.
            if (band.ticks > 90) {
                band.reached[j] = 1;
                continue;
            }
            const float cap = band.amplitude * GetSin(9 * j);
            band.heights[j] = cap * GetSin(band.ticks);
            if (band.heights[j] > cap) band.reached[j] = 1;
            if (band.heights[j] < 0.0f) band.heights[j] = 0.0f;
        }
    }
    return true;
}

// Each ring repeats a cycle of 65 ticks. Alpha climbs to 200 in 20 ticks, starts to fall once size
// has grown by 1 (about 25 ticks) and is near 120 when the tilt, down from 74, passes below 10.
// That cuts alpha to 0, and the same tick restarts size and tilt.
bool ProcessWobbleRings(CEffectPrim& prim) {
    MoverFollowOwner(prim);
    for (int k = 0; k < 4; ++k) {
        RingBand& band = prim.bands[k];
        if (!MoverOn(band)) continue;
        tal::BandTick(band.ticks);
        // A band launched with a delay (ticks below 0) waits unchanged.
        if (band.ticks <= 0) continue;
        band.size += 0.04f;
        band.tilt = static_cast<int16_t>(std::max(band.tilt - 1, int{INT16_MIN}));
        if (band.tilt < 10) {
            band.tilt = 10;
            band.alpha = 0;
        }
        // points[1].x keeps the ring's base size.
        if (band.size >= band.points[1].x + 1.0f) {
            MoverAlphaDown(band, 2);
            if (band.alpha == 0) {
                band.size = band.points[1].x;
                band.tilt = 74;
            }
        } else {
            MoverAlphaUp(band, 10, 200);
        }
        // Widened because ticks may stand at the int limit, where doubling would overflow.
        const int64_t ticks = band.ticks;
        // Rings 2 and 3 wobble twice as fast, and each ring is a further 90 degrees ahead. Ring 3
        // at tick 10 gives 20 + 270 = 290.
        const int phase = static_cast<int>(((k < 2 ? ticks : 2 * ticks) + 90 * k) % 360);
        const float wobble = GetSin(phase);
        for (int j = 0; j < kMoverPoints; ++j)
            band.heights[j] = band.amplitude + GetSin(9 * j) * band.amplitude * 0.3f * wobble;
    }
    return true;
}

// Works on the primitive itself, not on bands. Until counter 550 the speed is reset twice in every
// six counts, to the launcher's pair and to 1.18; at 550 the launcher's pair takes over and only
// the acceleration changes it from then on. The counter is only read here.
bool ProcessAxisMover(CEffectPrim& prim) {
    prim.origin = prim.OwnerPos() + prim.base;
    if (prim.counter < 550) {
        if (prim.counter % 6 == 2) {
            prim.speed = prim.switchSpeed;
            prim.speedAccel = prim.switchSpeedAccel;
        } else if (prim.counter % 6 == 5) {
            prim.speed = 1.18f;
            prim.speedAccel = 0.01f;
        }
    } else if (prim.counter == 550) {
        prim.speed = prim.switchSpeed;
        prim.speedAccel = prim.switchSpeedAccel;
    }
    prim.speed += prim.speedAccel;
    // Velocity is rebuilt each tick from the matrix, so turning the matrix steers the mover.
    // Offset adds up the path, and origin, taken anew from the owner, carries that path along.
    prim.velocity = prim.matrix.Row(2) * prim.speed + prim.matrix.Row(3);
    prim.offset += prim.velocity;
    prim.SetPos(prim.origin + prim.offset);
    prim.StepAlpha();
    return true;
}

// Without a host or a view the longitude counts as 0, so a primitive that faces the camera just
// keeps its own angle as spin.
float MoverCameraLongitude() {
    if (tal::WorldHost* host = tal::GetWorldHost())
        if (const CView* view = host->GetView()) return view->longitude;
    return 0.0f;
}

// The band's points[2] is the puff's absolute position, handed over through prim.offset, so the
// SetPos below overrides the owner's position set first. With the band off, the puff stays at its
// last offset.
bool ProcessRisingPuff(CEffectPrim& prim) {
    MoverFollowOwner(prim);
    RingBand& band = prim.bands[0];
    if (MoverOn(band)) {
        tal::StepWanderPair(band.heights[0], band.heights[1], 3.0f, 2.0f);
        tal::StepWanderPair(band.heights[2], band.heights[3], 3.0f, 2.0f);
        Vector3& p = band.points[2];
        // A positive amplitude lowers y, the direction in which the ring render steps raise a
        // wall's top.
        p.y -= band.amplitude;
        prim.alpha = prim.alpha < 3.0f ? 0.0f : prim.alpha - 3.0f;
        p.x += PrimSin(band.heights[0]) * 0.15f;
        p.z += PrimSin(band.heights[2]) * 0.15f;
        prim.offset = p;
    }
    prim.SetPos(prim.offset);
    if (prim.motionFlags & kMoverFaceCameraFlag) prim.spin = prim.angle - MoverCameraLongitude();
    prim.StepAlpha();
    prim.PushTrailSegment();
    // The launchers loop the frames, so the end of the animation never comes.
    prim.StepSpriteFrame();
    return true;
}

}  // namespace

// Sets process steps only. The render step for kind 169 is set in RegisterBandProfileKinds, so the
// fields ProcessWobbleRings writes must suit RenderRadialRing.
void RegisterBandMoverKinds(PrimKindTable& table) {
    table.SetProcess(95, ProcessFadeFlare);
    table.SetProcess(97, ProcessTrailProjectile);
    table.SetProcess(107, ProcessPulseBands);
    table.SetProcess(108, ProcessBreathingDome);
    table.SetProcess(113, ProcessRisingDome);
    table.SetProcess(116, ProcessStraightTrail);
    table.SetProcess(117, ProcessAxisMover);
    table.SetProcess(118, ProcessGrowingDome);
    table.SetProcess(123, ProcessDriftBands);
    table.SetProcess(124, ProcessRisingPuff);
    table.SetProcess(127, ProcessRisingTrail);
    table.SetProcess(128, ProcessFrameFlare);
    table.SetProcess(169, ProcessWobbleRings);
}
