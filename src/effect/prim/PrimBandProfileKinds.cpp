// Kinds 25, 30, 31, 34, 36, 41 and 50: up to four rings around the owner as
// ring bands, each animated in its own way (a dome, ripples, a swirl, a
// flare, a late wall, a wobble). Kinds 25, 30, 31, 41 and 50 are drawn by
// the shared ring-band render step; kind 34 and kind 36 have their own.
#include "effect/prim/PrimBandProfileKinds.h"

#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimTrig.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Heights per ring, spaced 9 degrees apart over a half sine as in the mover kinds. The two render
// steps here read just the first part of the profile: RenderRadialRing stops at height 10, the
// middle of the half sine.
constexpr int kProfilePoints = 21;
// The least arcs whose walk advances: ninths and tenths of the arc.
constexpr int kProfileMinTiltedArc = 9;
constexpr int kProfileMinRadialArc = 10;
// A points[0].y of exactly this marks points[0] x and z as the ring's offset.
constexpr float kProfileOffsetMark = 1234.5f;

// Writes the position array directly; a primitive without an owner stays where it is.
void ProfileFollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    for (int i = 0; i < 3; ++i) prim.pos[i] = prim.owner->pos[i];
}

bool ProfileOn(const RingBand& band) { return band.enabled == 1; }

// A negative start value works as a delay, since ProcessRingRipple leaves a band unchanged until
// its ticks pass 0.
void ProfileTick(RingBand& band) {
    if (band.ticks < std::numeric_limits<int32_t>::max()) ++band.ticks;
}

// startAngle and the like turn by n degrees, minus 360 from 360 on.
void ProfileTurn(int16_t& angle, int n) {
    // At most one turn is taken off, which is enough for small steps from an angle within 0..359:
    // 357 + 5 is 362 and becomes 2.
    int next = angle + n;
    if (next >= 360) next -= 360;
    angle = static_cast<int16_t>(next);
}

// An alpha above the cap drops to it at once.
void ProfileAddAlpha(RingBand& band, int n, int cap) { band.alpha = static_cast<int16_t>(std::min(band.alpha + n, cap)); }

void ProfileAddAlpha(RingBand& band, int n) { band.alpha = static_cast<int16_t>(band.alpha + n); }

// The floor of exactly 0 is what the ripple and flare steps test for to restart or end a ring.
void ProfileFadeAlpha(RingBand& band, int n) { band.alpha = static_cast<int16_t>(std::max(band.alpha - n, 0)); }

// Whether the band's own tick count has reached lifeTime - n.
bool ProfileNearEnd(const CEffectPrim& prim, const RingBand& band, int n) {
    // Compared in 64 bits so that a lifeTime close to the int minimum cannot overflow. If lifeTime
    // is shorter than n the result holds from the start: 30 with n 40 gives -10, which a count
    // from 0 has already passed.
    return static_cast<int64_t>(band.ticks) >= static_cast<int64_t>(prim.lifeTime) - n;
}

// The breathing phase of band b in whole degrees.
int64_t ProfilePhase(const RingBand& band, int b) {
    // Bands 0 and 1 take 360 ticks a breath, bands 2 and 3 only 180, since their sum is doubled.
    // The 45 is doubled too, so the bands still start 90 degrees apart: band 3 at tick 10 is at
    // (10 + 135) * 2 = 290.
    if (b < 2) return (static_cast<int64_t>(band.ticks) + 90 * b) % 360;
    return ((static_cast<int64_t>(band.ticks) + 45 * b) * 2) % 360;
}

// A wall of height amplitude with a ripple of 30 percent of it, shaped over the profile.
void ProfileRippleWall(RingBand& band, int64_t phase) {
    // The ripple vanishes at both ends of the profile and is strongest at point 10: an amplitude
    // of 10 swings there between 7 and 13.
    const float ripple = band.amplitude * 0.3f * PrimSin(phase);
    for (int j = 0; j < kProfilePoints; ++j) band.heights[j] = band.amplitude + PrimSin(9 * j) * ripple;
}

// The wall shaped amplitude x sin(9 j), swelling by `share` with the phase.
void ProfileShapedWall(RingBand& band, float share, int64_t phase) {
    // Unlike the ripple wall, this one falls to 0 at both ends and swells in proportion to its
    // height. With amplitude 10 and share 0.15 the middle moves between 8.5 and 11.5.
    const float swell = share * PrimSin(phase);
    for (int j = 0; j < kProfilePoints; ++j) {
        const float shaped = PrimSin(9 * j) * band.amplitude;
        band.heights[j] = shaped + shaped * swell;
    }
}

// Bands 0 to 2 rise once over 90 ticks and then hold their heights, while band 3 goes on to pulse.
// The last 40 ticks are enough to fade out: 180 at 5 a tick takes 36 and band 3's 100 at 3 takes
// 34.
bool ProcessRingDome(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    // A scale of exactly 3 animates band 3 alone; the other bands are not touched, even if they
    // are on.
    const int first = prim.scale == 3.0f ? 3 : 0;
    for (int b = first; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        if (b < 3) ProfileTurn(band.startAngle, b + 3);
        // Tested before the fade-in, so with a short lifeTime the fade-out wins.
        if (ProfileNearEnd(prim, band, 40)) ProfileFadeAlpha(band, b == 3 ? 3 : 5);
        else if (band.ticks < 20) ProfileAddAlpha(band, b == 3 ? 8 : 10, b == 3 ? 100 : 180);
        for (int j = 0; j < kProfilePoints; ++j) {
            const float cap = band.amplitude * PrimSin(9 * j);
            float& h = band.heights[j];
            if (b < 3) {
                if (band.reached[j] || band.ticks > 90) continue;
                h = cap * PrimSin(band.ticks);
                if (h > cap) {
                    h = cap;
                    band.reached[j] = 1;
                }
            } else if (band.reached[j]) {
                // After its rise band 3 swings between 10 and 100 percent of the cap. At tick 92
                // the sine is still almost 1, so the pulse takes over without a jump; the low
                // point comes at tick 270.
                h = cap * 0.55f + cap * 0.45f * PrimSin(band.ticks);
            } else if (band.ticks > 90) {
                band.reached[j] = 1;
            } else {
                h = cap * PrimSin(band.ticks);
                if (h > cap) band.reached[j] = 1;
            }
            if (h < 0.0f) h = 0.0f;
        }
    }
    return true;
}

// Each ring grows from 3.37 to 4 in about nine ticks while it brightens, then fades by 3 a tick
// and starts again. Tag 22 brightens at half the rate and restarts at a flatter tilt, 64 instead
// of 74.
bool ProcessRingRipple(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        if (band.ticks <= 0) continue;
        const bool slow = band.tag == 22;
        band.size += 0.07f;
        band.tilt = static_cast<int16_t>(band.tilt - 1);
        if (band.tilt < 10) {
            band.tilt = 10;
            band.alpha = 0;
        }
        if (band.size >= 4.0f) {
            ProfileFadeAlpha(band, 3);
            // In the last 30 ticks a faded ring is not restarted. Its size stays past 4, so it
            // never reaches the brightening branch and remains at alpha 0.
            if (band.alpha == 0 && !ProfileNearEnd(prim, band, 30)) {
                band.size = 3.37f;
                band.tilt = slow ? 64 : 74;
            }
        } else {
            ProfileAddAlpha(band, slow ? 5 : 10);
        }
        ProfileRippleWall(band, ProfilePhase(band, b));
    }
    return true;
}

// Here the tilt ends the cycle, not the fade. From 74 it passes below 10 after 65 ticks, while the
// slow fade still has some alpha left. The cut to 0 then triggers the restart in the same tick. No
// lifeTime is checked, so a ring repeats as long as it is on.
bool ProcessRingRippleLoop(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        band.size += 0.04f;
        band.tilt = static_cast<int16_t>(band.tilt - 1);
        if (band.tilt < 10) {
            band.tilt = 10;
            band.alpha = 0;
        }
        if (band.size >= 2.5f) {
            ProfileFadeAlpha(band, 2);
            if (band.alpha == 0) {
                band.tilt = 74;
                band.size = 2.14f;
            }
        } else {
            ProfileAddAlpha(band, 20);
        }
        ProfileRippleWall(band, ProfilePhase(band, b));
    }
    return true;
}

bool ProcessRingSwirl(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    // A speedAccel of exactly 99 is a marker for the slow form, not an acceleration; it sets the
    // turn, the growth and the tilt floor.
    const bool slow = prim.speedAccel == 99.0f;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        ProfileTurn(band.startAngle, slow ? 3 : 5);
        band.size += slow ? 0.1f : 0.3f;
        band.tilt = static_cast<int16_t>(std::max(band.tilt - 1, slow ? 30 : 40));
        if (band.ticks > 10) {
            // The tag sets how long a ring lasts. Starting from 0, tag 2 climbs to 200 and is gone
            // at tick 35, tags 3 and 4 at tick 50; tag 1 climbs only to 100 and lasts until tick
            // 60.
            const int fade = band.tag == 2 ? 8 : (band.tag == 3 || band.tag == 4) ? 5 : 2;
            ProfileFadeAlpha(band, fade);
        } else {
            ProfileAddAlpha(band, band.tag == 1 ? 10 : 20);
        }
        ProfileShapedWall(band, 0.15f, (static_cast<int64_t>(band.ticks) + 90 * b) % 360);
    }
    return true;
}

// From alpha 0 a ring brightens to 90 in nine ticks, then loses 1 a tick and is switched off at
// tick 99. It does not follow the owner.
bool ProcessRingFlare(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        band.size -= 0.01f;
        if (band.ticks >= 10) {
            ProfileFadeAlpha(band, 1);
            if (band.alpha == 0) {
                // A ring whose alpha runs out by tick 30 stays on and only gets its size and tilt
                // reset.
                if (band.ticks > 30) band.enabled = 0;
                band.size = 20.0f;
                band.tilt = 90;
            }
        } else {
            ProfileAddAlpha(band, 10);
        }
        const float h = PrimSin(band.ticks) * band.amplitude;
        std::fill(std::begin(band.heights), std::end(band.heights), h);
    }
    return true;
}

// The wall stays flat for 200 ticks, rises along a quarter sine until tick 290 and sinks from tick
// 800 by 1 a tick. At tick 230 it stands at half its amplitude, as sin 30 is 0.5.
bool ProcessRingRise(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        ProfileTurn(band.startAngle, 1);
        if (band.tag == 1 && band.ticks > 250) ProfileFadeAlpha(band, 1);
        if (band.ticks >= 800) band.amplitude = std::max(band.amplitude - 1.0f, 0.0f);
        float h = band.amplitude;
        if (band.ticks < 200) h = 0.0f;
        else if (band.ticks <= 290) h = band.amplitude * PrimSin(static_cast<int64_t>(band.ticks) - 200);
        // Written as a negated test so that a NaN height also becomes 0.
        if (!(h >= 0.0f)) h = 0.0f;
        std::fill(std::begin(band.heights), std::end(band.heights), h);
    }
    return true;
}

bool ProcessRingWobble(CEffectPrim& prim) {
    ProfileFollowOwner(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band)) continue;
        ProfileTick(band);
        // The tag serves as an angle here: size swings between 2 and 4 once in 360 ticks, and the
        // launched size is overwritten.
        ProfileTurn(band.tag, 1);
        band.size = 3.0f + PrimSin(band.tag);
        ProfileTurn(band.startAngle, 3);
        ProfileShapedWall(band, 0.3f, ProfilePhase(band, b));
    }
    return true;
}

// An angle brought into 0..359.
int ProfileWrap(int64_t degrees) {
    // The remainder keeps the sign of its operand, so -30 stays -30 and needs the added turn to
    // become 330.
    const auto wrapped = static_cast<int>(degrees % 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

// Builds each ring as a strip of wall quads, with the base on a circle and the top moved by tilt
// and height. Tilt 90 gives an upright wall, tilt 0 a flat one.
void RenderTiltedRing(CEffectPrim& prim, const Matrix& view) {
    // Bands 0 and 2 lean along 90 - a, bands 1 and 3 the opposite way.
    static constexpr int kLeanBase[4] = {450, 270, 90, 630};
    int counter = 0;
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!ProfileOn(band) || band.arc <= 0) continue;
        // Without the raise, an arc below 9 would give a step of 0 and the loop below would not
        // end.
        const int arc = std::max<int>(band.arc, kProfileMinTiltedArc);
        const int step = arc / 9;
        // The ring's x and z offset are whole units kept in two bytes read as signed, so 250 means
        // -6.
        const Vector3 offset{static_cast<float>(static_cast<int8_t>(band.reached[0])), 0.0f,
                             static_cast<float>(static_cast<int8_t>(band.reached[1]))};
        const float tiltCos = PrimCos(band.tilt), tiltSin = PrimSin(band.tilt);
        for (int k = 0; k * step < arc; ++k) {
            const int i = std::min(k, kProfilePoints - 1);
            const int64_t a = (static_cast<int64_t>(k) * step + band.startAngle) % 360;
            const Vector3 base{band.size * PrimCos(a), 0.0f, band.size * PrimSin(a)};
            // At a = 30 band 0 gets 450 - 30 = 420, wrapped to 60, and band 1 gets 240, exactly
            // opposite.
            const int d = ProfileWrap(kLeanBase[b] - a);
            const float h = band.heights[i];
            const Vector3 top = base + Vector3(PrimCos(d) * tiltCos * h, -tiltSin * h, PrimSin(d) * tiltCos * h);
            // The band's own points serve as working storage: 0 and 1 take the current edge, 2 and
            // 3 keep the previous one. The first pass only fills them, and whatever the points
            // held before is lost.
            band.points[0] = base;
            band.points[1] = top;
            if (k >= 1)
                prim.AddStripQuad(counter, i - 1, band.alpha, band.alpha, band.points[2] + offset, base + offset,
                                  top + offset, band.points[3] + offset, view, 0);
            band.points[2] = base;
            band.points[3] = top;
        }
    }
}

// Leans each wall outward along its own radius. It keeps the previous edge in local variables,
// since points[0] may carry the offset mark and must survive from frame to frame.
void RenderRadialRing(CEffectPrim& prim, const Matrix& view) {
    int counter = 0;
    // The offsets of all rings are turned by band 2's tag, whether or not band 2 is on. At 90 an
    // offset of (2, 0) in x and z becomes (0, 2).
    const int turn = prim.bands[2].tag;
    for (RingBand& band : prim.bands) {
        // An arc of 0 is drawn here, raised to 10 degrees, while RenderTiltedRing skips it.
        if (!ProfileOn(band) || band.arc < 0) continue;
        const int arc = std::max<int>(band.arc, kProfileMinRadialArc);
        const int step = arc / 10;
        Vector3 offset;
        if (band.points[0].y == kProfileOffsetMark) {
            const float x = band.points[0].x, z = band.points[0].z;
            offset = {PrimCos(turn) * x - PrimSin(turn) * z, 0.0f, PrimSin(turn) * x + PrimCos(turn) * z};
        }
        const float tiltCos = PrimCos(band.tilt), tiltSin = PrimSin(band.tilt);
        Vector3 prevBase, prevTop;
        for (int k = 0; k * step <= arc; ++k) {
            // An arc that is no multiple of 10 can need more than 11 points: 19 gives a step of 1
            // and k up to 19. The extra ones reuse height 10.
            const int i = std::min(k, 10);
            // On a full circle the eleventh point takes the start angle itself, so the strip
            // closes where it began.
            const int64_t a = (arc == 360 && i == 10) ? band.startAngle
                                                      : (static_cast<int64_t>(k) * step + band.startAngle) % 360;
            const float c = PrimCos(a), s = PrimSin(a);
            const float h = band.heights[i], lean = tiltCos * h;
            const Vector3 base = Vector3(band.size * c, 0.0f, band.size * s) + offset;
            const Vector3 top = Vector3(band.size * c + lean * c, -tiltSin * h, band.size * s + lean * s) + offset;
            if (k >= 1) prim.AddStripQuad(counter, i - 1, band.alpha, band.alpha, prevBase, base, top, prevTop, view, 0);
            prevBase = base;
            prevTop = top;
        }
    }
}

// Kind 169 gets its process step in RegisterBandMoverKinds, and kind 110 gets only a render step
// here, so a change to RenderRadialRing reaches beyond the kinds animated above.
void RegisterBandProfileKinds(PrimKindTable& table) {
    table.SetProcess(25, ProcessRingDome);
    table.SetProcess(30, ProcessRingRipple);
    table.SetProcess(31, ProcessRingSwirl);
    table.SetProcess(34, ProcessRingFlare);
    table.SetProcess(36, ProcessRingRippleLoop);
    table.SetProcess(41, ProcessRingRise);
    table.SetProcess(50, ProcessRingWobble);
    table.SetRender(34, RenderTiltedRing);
    table.SetRender({36, 110, 169}, RenderRadialRing);
}
