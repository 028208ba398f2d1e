/*
 * Moves and draws small camera-facing squares, four to a band, for sparks circling the owner,
 * particles that rise, fall or drift, and flashes that light up and fade around it. A process step
 * refreshes the view angles, copies the owner's position and advances the state in each enabled
 * band; the render step then builds one camera square per band and places it at the band's points.
 * The arrays heights and reached hold different things for each kind, so a process step and its
 * render must agree on their layout. Negative y is up. The process steps return true throughout
 * and so never end the primitive themselves.
 */
#include "effect/prim/PrimParticleKinds.h"

#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>
#include <cstdint>

namespace tal {

// Without an owner the last position stays, so the effect goes on where it was.
void FollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    for (int i = 0; i < 3; ++i) prim.pos[i] = prim.owner->pos[i];
}

// The square starts flat in the xz plane and is then rotated in place. With a half diagonal of 10
// and a first angle of 45 the first corner starts at about (7.07, 0, 7.07), giving sides of about
// 14.1.
void MakeCameraSquare(const CEffectPrim& prim, float halfDiagonal, int firstAngle, Vector3 (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        const int a = WrapDegrees(firstAngle + 90 * i);
        corners[i] = {GetCos(a) * halfDiagonal, 0.0f, GetSin(a) * halfDiagonal};
    }
    // The angles come from bands 0 and 1 even when those bands are not enabled or another band is
    // being drawn.
    CEffectPrim::RotateCorners(corners[0], corners[1], corners[2], corners[3], prim.bands[0].tag, prim.bands[1].tag);
}

}  // namespace tal

namespace {

// The particles are visited and drawn in this order of points; the i-th
// visited one owns the i-th group of heights and reached entries.
constexpr int kParticleOrder[4] = {2, 0, 3, 1};
// Signs of the sideways drift of x and z for each visited particle.
constexpr float kParticleDriftX[4] = {1.0f, -1.0f, 1.0f, -1.0f};
// Read with the x signs, the four particles get (+,+), (-,-), (+,-) and (-,+), one diagonal each,
// so they spread apart instead of moving as a block.
constexpr float kParticleDriftZ[4] = {1.0f, -1.0f, -1.0f, 1.0f};

// An alpha computed in float, held to 0..32767 before it becomes an int.
int16_t ParticleAlpha(float value) {
    // Written as a negated test so that NaN also gives 0; converting it to an integer would be
    // undefined.
    if (!(value > 0.0f)) return 0;
    if (value >= 32767.0f) return 32767;
    return static_cast<int16_t>(value);
}

// The camera square around one particle.
void ParticleCorners(const Vector3& particle, const Vector3 (&square)[4], Vector3 (&out)[4]) {
    for (int i = 0; i < 4; ++i) out[i] = particle + square[i];
}

void ParticleStartTick(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
}

// Entries 0 to 3 of heights hold two wander pairs shared by the whole band, entries 4 to 7 the
// angle of each spark. The height of a spark is read but not changed here.
bool ProcessOrbitSparks(CEffectPrim& prim) {
    ParticleStartTick(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::StepWanderPair(band.heights[0], band.heights[1], 1.0f, 1.0f);
        tal::StepWanderPair(band.heights[2], band.heights[3], 1.0f, 1.0f);
        const float w1 = 2.5f * PrimSin(band.heights[0]);
        const float w2 = 2.5f * PrimSin(band.heights[2]);
        for (int i = 0; i < 4; ++i) {
            float& spin = band.heights[4 + i];
            // One degree per tick, a full turn in 360 ticks; from 0 the angle goes to -1 and wraps
            // to 359.
            spin -= 1.0f;
            if (spin < 0.0f) spin += 360.0f;
            Vector3& p = band.points[kParticleOrder[i]];
            const int a = PrimToInt(spin);
            // The place on the circle is computed afresh from the angle, so the drift added below
            // shifts the spark for this tick and does not pile up.
            p.x = GetSin(a) * 20.0f;
            p.z = GetCos(a) * 20.0f;
            if (p.y < 0.0f) {
                p.x += kParticleDriftX[i] * w1;
                p.z += kParticleDriftZ[i] * w2;
            }
        }
    }
    return true;
}

void RenderOrbitSparks(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        Vector3 square[4];
        tal::MakeCameraSquare(prim, band.size, 45, square);
        const bool green = band.reached[1] == 2;
        const uint8_t rb = green ? 155 : 255;
        for (int index : kParticleOrder) {
            Vector3 c[4];
            ParticleCorners(band.points[index], square, c);
            // The ground test uses the height of the rotated first corner, not the centre, so it
            // depends on the square's size and the view angles too.
            const float y = band.points[index].y + square[0].y;
            if (y > 0.0f) continue;
            // Sparks fade with height: at y = -11 the alpha is -10 * 4 + 130 = 90, and from -33.5
            // upward it is 0.
            const int16_t alpha = y < -1.0f ? ParticleAlpha((y + 1.0f) * 4.0f + 130.0f) : static_cast<int16_t>(green ? 150 : 130);
            prim.AddQuad(faceCounter, alpha, c[0], c[1], c[2], c[3], view, 0, 0, false, rb, 255, rb, 0.0f, 1.0f, 0.0f,
                         1.0f, 0);
        }
    }
}

// Truncated to 16 bits as the drift test reads it; out-of-range values held
// to the ends instead of an undefined conversion.
int ParticleTrunc16(float value) {
    // Only NaN differs from itself; it counts as no drift. The result is an int, so taking the
    // absolute value of -32768 cannot overflow.
    if (!(value == value)) return 0;
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return static_cast<int16_t>(value);
}

// The style in reached[0] picks the motion: 14 and 16 add the speed in amplitude to y, 15 leaves y
// alone, and the others subtract it. Particle i takes its x sway from the wander pair at
// heights[4i] and its z sway from the pair at 4i + 2. The sway is added to the position each tick
// and so accumulates, unlike in the orbiting sparks.
bool ProcessRisingParticles(CEffectPrim& prim) {
    ParticleStartTick(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const float v = band.amplitude;
        const uint8_t style = band.reached[0];
        for (int m = 0; m < 8; ++m) tal::StepWanderPair(band.heights[2 * m], band.heights[2 * m + 1], 3.0f, 2.0f);
        for (int i = 0; i < 4; ++i) {
            Vector3& p = band.points[kParticleOrder[i]];
            const float sinA = PrimSin(band.heights[4 * i]);
            const float sinB = PrimSin(band.heights[4 * i + 2]);
            if (style == 14) {
                // At -40 or higher the particle falls straight; the sway starts once it has
                // dropped below its restart height.
                if (p.y > -40.0f) {
                    // the last particle drifts the other way
                    const float sx = i == 3 ? -1.0f : 1.0f;
                    p.x += sx * 0.1f * sinA;
                    p.z -= sx * 0.1f * sinB;
                }
                // Once past the ground it restarts at the top centre, and the speed is still added
                // in the same tick.
                if (p.y > 0.0f) p = {0.0f, -40.0f, 0.0f};
                p.y = v + p.y;
            } else if (style == 16) {
                if (p.y > 0.0f) p = {static_cast<float>(tal::PrimRandMod(35) - 17), -40.0f, 0.0f};
                p.y = v + p.y;
            } else if (style == 15) {
                p.x += kParticleDriftX[i] * 0.1f * sinA;
                p.z += kParticleDriftZ[i] * 0.1f * sinB;
                int n = std::abs(ParticleTrunc16(p.x));
                // z is consulted only while x truncates to less than 10. With x = 3 and z = 11.2
                // the test sees 11 and the fade advances; with x = 10.9 it sees 10 and does not.
                if (n < 10) n = std::abs(ParticleTrunc16(p.z));
                if (n > 10) {
                    uint8_t& fade = band.reached[1 + i];
                    fade = static_cast<uint8_t>(fade + 5);
                    // held below 120 even from a launcher's odd start, so the
                    // alpha that reads it stays within 0..255
                    if (fade >= 120) {
                        // From 0 the counter takes 24 fading ticks to reach 120. The particle then
                        // returns to the centre at its own height, with its alpha full again.
                        fade = 0;
                        p.x = 0.0f;
                        p.z = 0.0f;
                    }
                }
            } else {
                if (p.y < 0.0f) {
                    p.x += kParticleDriftX[i] * 0.15f * sinA;
                    p.z += kParticleDriftZ[i] * 0.15f * sinB;
                }
                if (style == 11) {
                    // The restart height may lie below the ground, where the render skips the
                    // particle, so the random depth spreads out the moments at which particles
                    // reappear.
                    if (p.y < -50.0f) {
                        p.x = static_cast<float>(tal::PrimRandMod(15) - 8);
                        p.z = static_cast<float>(tal::PrimRandMod(15) - 8);
                        p.y = static_cast<float>(tal::PrimRandMod(100));
                    }
                } else if (p.y < -30.0f) {
                    p = {0.0f, static_cast<float>(tal::PrimRandMod(100)), 0.0f};
                }
                p.y = p.y - v;
            }
        }
    }
    return true;
}

// The fade ranges match the restart heights in ProcessRisingParticles, so a particle is dark by
// the time it jumps; changing one side means changing the other.
int16_t RisingParticleAlpha(uint8_t style, int i, const RingBand& band, float y) {
    float a;
    if (style == 0 || style == 1 || (style == 11 && i != 0)) {
        // Full up to y = -20, then 25 less per unit: 150 at -24 and 0 at -30.
        a = y < -20.0f ? (y + 20.0f) * 25.0f + 250.0f : 250.0f;
    } else if (style == 11) {
        a = y < -40.0f ? (y + 40.0f) * 25.0f + 250.0f : 250.0f;
    } else if (style == 14 || style == 16) {
        // Dark above -40, a steady 100 down to -10, then a jump to 150 that runs out at the
        // ground: y = -4 gives 150 - 90 = 60.
        a = y > -10.0f ? 150.0f - (y + 10.0f) * 15.0f : (y < -40.0f ? 0.0f : 100.0f);
    } else if (style == 15) {
        // The process step keeps the counter at 115 or less after each change, which gives alphas
        // from 255 down to 25.
        return static_cast<int16_t>(255 - 2 * static_cast<int8_t>(band.reached[1 + i]));
    } else {
        // A steady 50 that fades from -4 upward, 20 at y = -6. The next line ramps it in just
        // above the ground: 30 at -0.3, meeting 50 at -0.5.
        a = y < -4.0f ? (y + 4.0f) * 15.0f + 50.0f : 50.0f;
        if (y > -0.5f) a = y * -100.0f;
    }
    return ParticleAlpha(a);
}

}  // namespace

void RenderRisingParticles(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const uint8_t style = band.reached[0];
        Vector3 square[4];
        tal::MakeCameraSquare(prim, band.size, 45, square);
        for (int i = 0; i < 4; ++i) {
            const Vector3& p = band.points[kParticleOrder[i]];
            Vector3 c[4];
            ParticleCorners(p, square, c);
            const float y = p.y + square[0].y;
            const int16_t alpha = RisingParticleAlpha(style, i, band, y);
            uint8_t r = 70, g = 120, b = 100;
            int times = 1;
            if (style == 15) {
                // The comma operator keeps all three assignments under the condition; semicolons
                // would not.
                if (band.reached[5] == 7) r = 250, g = 70, b = 100;
                else if (band.reached[5] == 8) r = 250, g = 250, b = 10;
            } else {
                // Hides particles still waiting below the ground. Style 15 skips this test and is
                // drawn at any height.
                if (y > 0.0f) continue;
                if (style == 0) r = g = b = 255, times = 2;
                else if (style == 1) r = 80, g = 80, b = 255, times = 2;
                else if (style == 3) r = 255, g = 255, b = 55;
                else if (style == 10 || style == 14) r = g = b = 255;
                else if (style == 11) {
                    if (i != 0) continue;  // style 11 shows one particle per band
                    r = g = b = 155;
                }
            }
            for (int t = 0; t < times; ++t)
                prim.AddQuad(faceCounter, alpha, c[0], c[1], c[2], c[3], view, 0, 0, false, r, g, b, 0.0f, 1.0f,
                             0.0f, 1.0f, 0);
        }
    }
}

namespace {

// When the owner, the world or the actor cannot be found, the offset of the last tick is kept, so
// the flashes do not jump in height.
float FlashMountOffset(const CEffectPrim& prim, float current) {
    if (!prim.owner || prim.owner->masterGid == 0) return current;
    CWorld* world = tal::CurrentWorld();
    CGameActor* actor = world ? world->GetGameActorByAID(prim.owner->masterGid) : nullptr;
    return actor ? actor->GetMountEffectOffset() : current;
}

bool ProcessFlashes(CEffectPrim& prim) {
    ParticleStartTick(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        for (int q = 0; q < 4; ++q) {
            float* flash = &band.heights[4 * q];  // timer, alpha, texture, angle
            flash[0] += 1.0f;
            // From 0 the alpha climbs to 225 in nine ticks, then loses 12 per tick. On tick 27 it
            // would be 9, below the limit of 12, and the flash restarts.
            flash[1] += flash[0] < 10.0f ? 25.0f : -12.0f;
            if (flash[1] < 12.0f) {
                flash[0] = 0.0f;
                flash[1] = 0.0f;
                // Angle, texture and height change only while the alpha is 0, so the jump to the
                // new place is not seen.
                flash[3] = static_cast<float>(tal::PrimRandMod(360));
                flash[2] = static_cast<float>(tal::PrimRandMod(5));
                band.points[kParticleOrder[q]].y = static_cast<float>(-3 - tal::PrimRandMod(8));
            }
        }
        band.heights[20] = FlashMountOffset(prim, band.heights[20]);
    }
    return true;
}

// The two groups of flash textures show on opposite sides of the owner as
// seen from the camera.
bool FlashFacesCamera(int texture, int d) {
    // Takes the flash's angle minus the camera's, which can have either sign, hence the paired
    // ranges. The two tests are exact complements: at d = 180 only textures 0 and 2 show, at d = 0
    // only the others.
    if (texture == 0 || texture == 2) return (d >= 70 && d <= 270) || (d >= -270 && d <= -80);
    return (d > -80 && d < 70) || d > 270 || d < -270;
}

void RenderFlashes(CEffectPrim& prim, const Matrix& view, float factor, uint8_t red, uint8_t green, uint8_t blue) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        if (band.reached[4] == 1) red = 255, green = 20, blue = 20;  // this band and every later one
        Vector3 square[4];
        tal::MakeCameraSquare(prim, band.size * factor, 45, square);
        for (int q = 0; q < 4; ++q) {
            const float* flash = &band.heights[4 * q];
            const int angle = PrimToInt(flash[3]);
            Vector3& p = band.points[kParticleOrder[q]];
            // The process step sets only y; x and z are derived here from the flash's angle, on a
            // circle of radius 4.
            p.x = GetCos(angle) * 4.0f;
            p.z = GetSin(angle) * 4.0f;
            const int texture = PrimToInt(flash[2]);
            const int d = PrimToInt(flash[3] - static_cast<float>(prim.bands[0].tag));
            if (!FlashFacesCamera(texture, d)) continue;
            // a texture the launcher did not provide draws nothing
            if (texture > INT8_MAX || !prim.TextureAt(texture)) continue;
            Vector3 c[4];
            ParticleCorners(p, square, c);
            // Subtracting a positive offset raises the square, as up is negative.
            for (Vector3& corner : c) corner.y -= band.heights[20];
            prim.AddQuad(faceCounter, ParticleAlpha(flash[1]), c[0], c[1], c[2], c[3], view, 0,
                         static_cast<int8_t>(texture), false, red, green, blue, 0.0f, 1.0f, 0.0f, 1.0f, 2);
        }
    }
}

void RenderFlashesBlue(CEffectPrim& prim, const Matrix& view) { RenderFlashes(prim, view, 1.0f, 100, 100, 255); }

}  // namespace

void RegisterParticleKinds(PrimKindTable& table) {
    table.SetProcess(27, ProcessOrbitSparks);
    table.SetRender(27, RenderOrbitSparks);
    table.SetProcess(29, ProcessRisingParticles);
    // The braced list selects the array overload of SetRender, which gives both kinds the same
    // step.
    table.SetRender({29, 80}, RenderRisingParticles);
    table.SetProcess(35, ProcessFlashes);
    // Kind 99 shares the flash state and timing but does not get its render step here.
    table.SetProcess(99, ProcessFlashes);
    table.SetRender(35, RenderFlashesBlue);
}
