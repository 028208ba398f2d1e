// Kinds 9, 14 to 17, 20 and 22: one textured solid around the position (a
// pyramid, a sphere, a flying quad, two crossed quads, a falling streak, a
// screen-facing quad). Kind 17 has no steps: it only counts its lifetime.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Moves and draws the effects that consist of one small shape each. A step function advances the
// speeds, position, angles and colour held in the CEffectPrim, and a separate render function
// turns those fields into screen vertices for EmitFace, so state passes between the two only
// through the primitive. Fields and flag bits change meaning with the kind: stopFrame counts the
// texture scroll of a flying quad but is the tick on which the pyramid stops, and flag 0x2 scrolls
// one and replaces the fade of the other. RegisterSolidKinds connects the functions to the kind
// numbers.
constexpr float kSolidUnset = 0.0001f;
constexpr uint32_t kSolidFlagScroll = 0x2;
constexpr uint32_t kSolidFlagGround = 0x4;
constexpr uint32_t kSolidFlagBottomAtPos = 0x8;
constexpr uint32_t kSolidFlagReport = 0x10;
constexpr uint32_t kSolidFlagHeightFlip = 0x20;
constexpr uint32_t kSolidFlagFaceLongitude = 0x40;
constexpr uint32_t kSolidFlagStanding = 0x80;
constexpr uint32_t kSolidFlagKeepVelocity = 0x100;
constexpr uint32_t kSolidFlagTurnWithCamera = 0x200;
constexpr uint32_t kSolidFlagToTarget = 0x400;
constexpr uint32_t kSolidFlagColourCycle = 0x800;
// Kind 9's stop flag.
constexpr uint32_t kSolidFlagStop = 0x1;
// Kind 9's style (first band's first reached byte): bright random blue.
constexpr uint8_t kSolidPyramidBlue = 3;
// Whole-degree sphere steps below this overflow the 512 face records
// (2 x 11 x 22 = 484 faces at 16 degrees); 0 or less would never end.
constexpr float kSolidMinSphereStep = 16.0f;

// Angles go through PrimDegrees before the conversion to radians, as the longitudes and latitudes
// of the sphere do before their table lookups.
float SolidRadians(float degrees) { return GetRadian(PrimDegrees(degrees)); }

// The sum is made in 64 bits, where two 32-bit values cannot overflow, and is then cut to the
// 32-bit range: 2147483640 + 10 gives 2147483647 instead of wrapping to a negative number.
int32_t SolidAddClamped(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The counter the tick after lifeTime - n, without overflowing.
int32_t SolidLifeMinus(int32_t lifeTime, int32_t n) { return SolidAddClamped(lifeTime, -n); }

// The camera's longitude and latitude in degrees; the default camera
// without a game mode.
void SolidCameraAngles(float& longitude, float& latitude) {
    // Both outputs get their defaults before anything can return, so a caller reads defined angles
    // even with no host or no view.
    longitude = 0.0f;
    latitude = -45.0f;
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    if (!view) return;
    longitude = view->longitude;
    latitude = view->latitude;
}

// Turned by the rotation part of m, then moved by the primitive's position.
Vector3 SolidPlace(const CEffectPrim& prim, const Matrix& m, const Vector3& local) {
    // Only the rotation of m counts here. A translation stored in its fourth row is ignored,
    // because the position has already been accumulated in the primitive.
    return m.TransformDirection(local) + prim.Pos();
}

// Step 2 of the flying quads: the switch values that are set replace their fields.
void SolidApplySwitch(CEffectPrim& prim, bool withAcceleration) {
    // An exact comparison works because unset fields hold this very constant. Zero is therefore a
    // real value: a switch speed of 0 stops the motion, while kSolidUnset leaves the old speed
    // alone.
    auto take = [](float value, float& field) {
        if (value != kSolidUnset) field = value;
    };
    take(prim.switchWidthSpeed, prim.widthSpeed);
    take(prim.switchHeightSpeed, prim.heightSpeed);
    take(prim.switchSpeed, prim.speed);
    take(prim.switchWidthAccel, prim.widthAccel);
    take(prim.switchHeightAccel, prim.heightAccel);
    take(prim.switchSpeedAccel, prim.speedAccel);
    take(prim.switchVelocity.x, prim.velocity.x);
    take(prim.switchVelocity.y, prim.velocity.y);
    take(prim.switchVelocity.z, prim.velocity.z);
    // Only the free quad takes its acceleration from switchExtra. The pyramid reads switchExtra.y
    // for a different purpose, as a late speed acceleration.
    if (withAcceleration) {
        take(prim.switchExtra.x, prim.acceleration.x);
        take(prim.switchExtra.y, prim.acceleration.y);
        take(prim.switchExtra.z, prim.acceleration.z);
    }
}

// Puts every switch value back to the sentinel, so a later SolidApplySwitch on the same primitive
// changes nothing until new values are written.
void SolidResetSwitch(CEffectPrim& prim) {
    prim.switchWidthSpeed = prim.switchHeightSpeed = prim.switchSpeed = kSolidUnset;
    prim.switchWidthAccel = prim.switchHeightAccel = prim.switchSpeedAccel = kSolidUnset;
    prim.switchVelocity = {kSolidUnset, kSolidUnset, kSolidUnset};
    prim.switchExtra = {kSolidUnset, kSolidUnset, kSolidUnset};
}

// Step 13: the colour channels, cycling within 0..254 with flag 0x800.
void SolidStepColour(CEffectPrim& prim) {
    const bool cycle = (prim.motionFlags & kSolidFlagColourCycle) != 0;
    // The hold starts only when a channel is exactly 254. A channel going from 250 to 255 skips
    // that value and wraps to 0 without a pause.
    const bool atTop = prim.red == 254 || prim.green == 254 || prim.blue == 254;
    bool add = true;
    if (cycle && atTop) {
        // paramInt4 is the length of the hold and paramInt2 counts it. With paramInt4 = 3 the
        // count goes 1, 2, 3: two ticks leave the colour alone, the third matches, clears the
        // count and lets the channels move again. With paramInt4 = 0 nothing is counted, and a
        // paramInt2 of 0 matches at once.
        if (prim.paramInt4 != 0 && prim.paramInt2 < std::numeric_limits<int32_t>::max()) ++prim.paramInt2;
        add = prim.paramInt2 == prim.paramInt4;
        if (add) prim.paramInt2 = 0;
    }
    // The clamped sum matters because the speeds are unrestricted 32-bit values; the range checks
    // below can only work on a result that has not overflowed.
    if (add) {
        prim.red = SolidAddClamped(prim.red, prim.redSpeed);
        prim.green = SolidAddClamped(prim.green, prim.greenSpeed);
        prim.blue = SolidAddClamped(prim.blue, prim.blueSpeed);
    }
    if (cycle) {
        // In cycle mode the top is 254, so 254 + 1 restarts at 0 and 0 - 1 restarts at 254.
        for (int32_t* channel : {&prim.red, &prim.green, &prim.blue}) {
            if (*channel > 254) *channel = 0;
            else if (*channel < 0) *channel = 254;
        }
    } else {
        if (prim.red > 255) prim.red = 0;
        else if (prim.red < 0) prim.red = 255;
        prim.green = std::clamp(prim.green, 0, 255);
        prim.blue = std::clamp(prim.blue, 0, 255);
    }
}

// Kinds 15, 16 (freeQuad false) and 22 (freeQuad true).
bool SolidFlyingQuadStep(CEffectPrim& prim, bool freeQuad) {
    // Kinds 15 and 16 are tied to their owner: the origin is rebuilt each tick and already
    // contains base. The free quad keeps the origin it has, which is why base is added separately
    // when its position is set.
    if (!freeQuad) prim.origin = prim.OwnerPos() + prim.base;
    // The switch comes before the speeds are advanced, so the new values already act in this tick.
    // Kinds 15 and 16 clear them after use; the free quad keeps them and would apply them again if
    // its counter came back to switchFrame.
    if (prim.counter == prim.switchFrame) {
        SolidApplySwitch(prim, freeQuad);
        if (!freeQuad) {
            prim.switched = 1;
            SolidResetSwitch(prim);
        }
    }
    // Accelerations are added to the speeds before the speeds are added to the sizes, angles and
    // offset. Swapping the two would delay each acceleration by one tick.
    prim.velocity += prim.acceleration;
    prim.widthSpeed += prim.widthAccel;
    prim.speed += prim.speedAccel;
    prim.heightSpeed += prim.heightAccel;
    prim.paramFloat12 += prim.paramFloat13;
    prim.pitchSpeed += prim.pitchAccel;

    const uint32_t flags = prim.motionFlags;
    // Unless flag 0x100 is set and 0x400 is clear, the velocity is rebuilt from the matrix, which
    // discards the acceleration just added. Row 2 is the direction of flight and row 3 a constant
    // drift: with speed 2, row 2 = (0, 0, 1) and row 3 = 0, the quad moves (0, 0, 2) per tick.
    if ((flags & kSolidFlagToTarget) || !(flags & kSolidFlagKeepVelocity))
        prim.velocity = prim.matrix.Row(2) * prim.speed + prim.matrix.Row(3);
    prim.offset += prim.velocity;

    if (flags & kSolidFlagToTarget) {
        // Arrival is judged on x and z alone, within 3 units; height plays no part. The early
        // return skips SetPos, so the position stays that of the previous tick although offset has
        // already moved on.
        if (prim.owner && prim.DistanceTo(prim.owner->targetPoint.x, prim.owner->targetPoint.z) <= 3.0f) {
            prim.arrived = 1;
            return false;
        }
        // Resetting the direction each tick keeps the turn added below from piling up: the result
        // is angle plus the current paramFloat12, not a running sum.
        prim.direction = prim.angle;
    }

    // For kinds 15 and 16 base is already inside origin, so adding it here as well would count it
    // twice.
    prim.SetPos(freeQuad ? prim.origin + prim.base + prim.offset : prim.origin + prim.offset);

    prim.width += prim.widthSpeed;
    prim.height += prim.heightSpeed;
    prim.direction += prim.paramFloat12;
    prim.pitch += prim.pitchSpeed;
    // The test follows the growth, so the height can end one step above the limit. With maxHeight
    // 10, height 9 and heightSpeed 3 it stops at 12 and stays there, as both the speed and its
    // acceleration are cleared.
    if (prim.height > prim.maxHeight) prim.heightSpeed = prim.heightAccel = 0.0f;

    float longitude = 0.0f, latitude = 0.0f;
    // Flag 0x200 wins over 0x40 when both are set. The resulting rotation shows only for kind 15:
    // kind 16 draws with prim.matrix and kind 22 builds its quad in screen space.
    if (flags & kSolidFlagTurnWithCamera) {
        SolidCameraAngles(longitude, latitude);
        // The latitude is in degrees like every other angle here.
        prim.rotation.MakeZRotation(SolidRadians(latitude));
        prim.rotation.AppendYRotation(SolidRadians(prim.angle));
    } else if (flags & kSolidFlagFaceLongitude) {
        SolidCameraAngles(longitude, latitude);
        // The quad lies in its local x = 0 plane, so it needs a quarter turn on top of the camera
        // longitude. Direction and spin are overwritten each tick, so other changes made to them
        // do not last; pitch still turns freely.
        prim.direction = longitude + 90.0f;
        prim.spin = latitude;
        prim.rotation.MakeXRotation(SolidRadians(prim.pitch));
        prim.rotation.AppendZRotation(SolidRadians(prim.spin));
        prim.rotation.AppendYRotation(SolidRadians(prim.direction));
    } else {
        // The order decides the look: spin is applied first, then pitch, then the heading about
        // the vertical axis, so the heading swings the already tilted quad.
        prim.rotation.MakeZRotation(SolidRadians(prim.spin));
        prim.rotation.AppendXRotation(SolidRadians(prim.pitch));
        prim.rotation.AppendYRotation(SolidRadians(prim.direction));
    }

    if (flags & kSolidFlagScroll) {
        // stopFrame runs from 0 to 9 and starts over, so v0 goes 0.0, 0.1 up to 0.9 and the
        // texture slides by a tenth each tick. v1 stays exactly one above v0, which relies on the
        // texture repeating beyond 1.
        const int32_t k = prim.stopFrame;
        prim.v0 = static_cast<float>(k) / 10.0f;
        prim.v1 = static_cast<float>(k) / 10.0f + 1.0f;
        prim.stopFrame = k >= 9 ? 0 : k + 1;
    }
    // The owner receives a relative point, base plus offset, without the origin that went into the
    // position.
    if ((flags & kSolidFlagReport) && prim.owner) prim.owner->targetPoint = prim.base + prim.offset;
    // Clearing the flag makes the landing happen once. The counter jumps to 25 below lifeTime, so
    // a landed quad gets a short fixed remainder of its life however early it came down. Without a
    // world the ground is taken to be at height 0.
    if (flags & kSolidFlagGround) {
        const CWorld* world = tal::CurrentWorld();
        const float ground = world ? world->GetHeight(prim.pos[0], prim.pos[2]) : 0.0f;
        // Heights grow downward: a larger y lies under the ground.
        if (prim.pos[1] > ground) {
            prim.motionFlags &= ~kSolidFlagGround;
            prim.counter = SolidLifeMinus(prim.lifeTime, 25);
            prim.speed = 0.0f;
            if (prim.owner) prim.owner->landed = 1;
        }
    }
    if (flags & kSolidFlagHeightFlip) {
        // A period of 0 would divide by zero, so anything below 1 counts as 1 and flips on every
        // tick. With a period of 10 the growth changes direction whenever the counter is a
        // multiple of 10, giving a pulsing height.
        const int32_t period = std::max(prim.period, 1);
        if (prim.counter % period == 0) prim.heightSpeed = -prim.heightSpeed;
    }
    SolidStepColour(prim);
    prim.StepAlpha();
    // The texture animation decides the result of a normal step; the only other way to false is
    // reaching the target.
    return prim.StepTextureFrame();
}

bool ProcessFlyingQuad(CEffectPrim& prim) { return SolidFlyingQuadStep(prim, false); }

bool ProcessFreeQuad(CEffectPrim& prim) { return SolidFlyingQuadStep(prim, true); }

// A cut-down form of the flying quad's step: it follows the owner and moves along matrix row 2
// plus the drift in row 3, with no spin, size or colour changes.
bool ProcessPyramid(CEffectPrim& prim) {
    prim.origin = prim.OwnerPos() + prim.base;
    // Both values are taken as they stand, without the test for kSolidUnset that SolidApplySwitch
    // makes.
    if (prim.counter == prim.switchFrame) {
        prim.speed = prim.switchSpeed;
        prim.speedAccel = prim.switchSpeedAccel;
    }
    prim.speed += prim.speedAccel;
    prim.velocity = prim.matrix.Row(2) * prim.speed + prim.matrix.Row(3);
    prim.offset += prim.velocity;
    prim.SetPos(prim.origin + prim.offset);
    // The stop comes after the move, so the pyramid still advances on the stop tick and its own
    // speed is gone from the next one. The drift in matrix row 3 continues.
    if ((prim.motionFlags & kSolidFlagStop) && prim.counter == prim.stopFrame) prim.speed = prim.speedAccel = 0.0f;
    // Flag 0x2 trades the fade for a late change of pace: the alpha is left alone, and 30 ticks
    // before lifeTime the speed and acceleration are replaced from the y parts of two switch
    // vectors. They act from the next tick, as this one has already moved.
    if (!(prim.motionFlags & kSolidFlagScroll)) {
        prim.StepAlpha();
    } else if (prim.counter == SolidLifeMinus(prim.lifeTime, 30)) {
        prim.speed = prim.switchVelocity.y;
        prim.speedAccel = prim.switchExtra.y;
    }
    return true;
}

// The sphere has no motion of its own and stays at the owner's position plus base. paramFloat14 is
// its radius, paramFloat15 the growth and paramFloat16 the change of growth: radius 10, growth 0
// and change 0.5 give 10.5, 11.5 and 13 on the first three ticks.
bool ProcessSphere(CEffectPrim& prim) {
    prim.origin = prim.OwnerPos() + prim.base;
    prim.SetPos(prim.origin);
    prim.paramFloat15 += prim.paramFloat16;
    prim.paramFloat14 += prim.paramFloat15;
    prim.direction += prim.paramFloat12;
    prim.StepAlpha();
    return true;
}

bool ProcessFallingStreak(CEffectPrim& prim) {
    // y grows downward, so adding to it makes the streak fall.
    prim.pos[1] += 5.0f;
    return true;
}

// Width and height are half sizes. With height 4 the quad runs from -4 to 4 about the position;
// flag 0x80 shifts it to -8..0, the same size standing on the position; flag 0x8 keeps only -4..0,
// half as tall. Flag 0x80 wins if both are set.
void RenderFlyingQuad(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(prim.curMotion);
    if (!texture) return;
    const float w = prim.width;
    float top = -prim.height, bottom = prim.height;
    if (prim.motionFlags & kSolidFlagStanding) {
        top = -2.0f * prim.height;
        bottom = 0.0f;
    } else if (prim.motionFlags & kSolidFlagBottomAtPos) {
        bottom = 0.0f;
    }
    const uint32_t colour = prim.packedColor;
    // Local x is 0 for all corners, so prim.rotation alone decides which way the quad faces. v0
    // and v1 carry the scroll set by the step.
    auto at = [&](float y, float z, float u, float v) {
        return MakeScreenVertex(view, SolidPlace(prim, prim.rotation, {0.0f, y, z}), colour, u, v);
    };
    const auto flags = static_cast<uint32_t>(prim.renderFlags);
    int counter = 0;
    prim.EmitFace(counter, at(top, w, 0.0f, prim.v0), at(top, -w, 1.0f, prim.v0), at(bottom, w, 0.0f, prim.v1),
                  texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, flags);
    // The second triangle starts at the opposite corner and runs the same way round as the first,
    // so both halves face the same side.
    prim.EmitFace(counter, at(bottom, -w, 1.0f, prim.v1), at(bottom, w, 0.0f, prim.v1),
                  at(top, -w, 1.0f, prim.v0), texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, flags);
}

// Both quads contain the local z axis, which is matrix row 2 and so the direction of flight; they
// cross along that line and show a surface from most angles. Unlike the single quad this one turns
// with prim.matrix, draws with fixed flags and ignores the texture scroll.
void RenderCrossQuads(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(prim.curMotion);
    if (!texture) return;
    const float h = prim.height, w = prim.width;
    const uint32_t colour = prim.packedColor;
    int counter = 0;
    for (int plane = 0; plane < 2; ++plane) {
        // The first quad lies in y = 0, the second in x = 0.
        auto corner = [&](float first, float z) {
            return plane == 0 ? Vector3(first, 0.0f, z) : Vector3(0.0f, first, z);
        };
        auto at = [&](float first, float z, float u, float v) {
            return MakeScreenVertex(view, SolidPlace(prim, prim.matrix, corner(first, z)), colour, u, v);
        };
        const TLVertex p0 = at(-h, w, 0.0f, 1.0f), p1 = at(-h, -w, 1.0f, 1.0f);
        const TLVertex p2 = at(h, w, 0.0f, 0.0f), p3 = at(h, -w, 1.0f, 0.0f);
        prim.EmitFace(counter, p0, p1, p2, texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, 1);
        prim.EmitFace(counter, p3, p2, p1, texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, 1);
    }
}

void RenderPyramid(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    int32_t destBlend = kPrimBlendInvSrcAlpha;
    uint32_t flags = 1;
    // The blue style picks a new colour on every draw, so it flickers with the frame rate, not the
    // tick. rand % 11 gives 0 to 10, hence red and green between 40 and 50 under full blue, and
    // the full destination factor makes it brighten what lies behind. The colour is stored in
    // packedColor, replacing the one that was there.
    if (prim.bands[0].reached[0] == kSolidPyramidBlue) {
        const uint32_t red = 40u + static_cast<uint32_t>(tal::PrimRand() % 11);
        const uint32_t green = 40u + static_cast<uint32_t>(tal::PrimRand() % 11);
        prim.packedColor = 0xFF000000u | (red << 16) | (green << 8) | 255u;
        destBlend = kPrimBlendOne;
        flags = 5;
    }
    const float s = prim.scale;
    const Vector3 apex{0.0f, 0.0f, prim.height};
    // Each row holds the two base corners of one side. The base is a square of edge 2 * scale in
    // local z = 0 with the apex on the z axis; no face closes the base.
    const Vector3 corners[4][2] = {{{-s, -s, 0.0f}, {s, -s, 0.0f}},
                                   {{-s, -s, 0.0f}, {-s, s, 0.0f}},
                                   {{-s, s, 0.0f}, {s, s, 0.0f}},
                                   {{s, s, 0.0f}, {s, -s, 0.0f}}};
    const uint32_t colour = prim.packedColor;
    auto at = [&](const Vector3& local, float u, float v) {
        return MakeScreenVertex(view, SolidPlace(prim, prim.rotation, local), colour, u, v);
    };
    int counter = 0;
    for (int k = 0; k < 4; ++k) {
        // Each side takes a fifth of the texture's width, so side 2 uses u from 0.4 to 0.6 and the
        // four together cover 0 to 0.8.
        const float u0 = 0.2f * static_cast<float>(k), u1 = 0.2f * static_cast<float>(k + 1);
        prim.EmitFace(counter, at(corners[k][0], u0, 1.0f), at(apex, u0, 0.0f), at(corners[k][1], u1, 1.0f), texture,
                      kPrimBlendSrcAlpha, destBlend, flags);
    }
}

// The point of the sphere at latitude a and longitude b (whole degrees).
Vector3 SolidSpherePoint(float radius, int a, int b) {
    // The ring radius shrinks with the cosine of the latitude. y is negated because it grows
    // downward: with radius 2, latitude 90 gives (0, -2, 0), the top, and latitude 0 with
    // longitude 0 gives (0, 0, 2).
    const float ring = GetCos(a) * radius;
    return {ring * GetSin(b), -GetSin(a) * radius, ring * GetCos(b)};
}

void RenderSphere(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    float step = prim.paramFloat1;
    // Written as a negated comparison so that a step that is not a number is replaced too; it
    // would fail a plain "less than" test.
    if (!(step >= kSolidMinSphereStep)) step = kSolidMinSphereStep;
    const float radius = prim.paramFloat14;
    const uint32_t colour = prim.packedColor;
    const Vector3 centre = prim.Pos();
    auto at = [&](int a, int b, float u, float v) {
        return MakeScreenVertex(view, SolidSpherePoint(radius, a, b) + centre, colour, u, v);
    };
    int counter = 0;
    float l = 0.0f;
    // l and t are the texture coordinates of the near edges and advance in proportion to the
    // angles, so one image wraps the whole sphere. A step that does not divide 180 leaves the top
    // open: at 16 degrees the 11 bands end at latitude 86.
    for (float a = -90.0f; a <= 90.0f - step; a += step, l += step / 180.0f) {
        const int lat0 = PrimDegrees(a), lat1 = PrimDegrees(a + step);
        const float l1 = l + step / 180.0f;
        float t = 0.0f;
        for (float b = 0.0f; b <= 360.0f - step; b += step, t += step / 360.0f) {
            // Each cell needs two faces, so room for both is checked before the first is emitted.
            if (counter + 2 > CEffectPrim::kFaceCount) return;
            const int lon0 = PrimDegrees(prim.direction + b);
            // The extra quarter degree keeps the conversion to whole degrees from placing this
            // edge short of the next section's start, which would leave a visible slit.
            const int lon1 = PrimDegrees(prim.direction + b + step + 0.25f);
            const float t1 = t + step / 360.0f;
            prim.EmitFace(counter, at(lat0, lon0, t, l), at(lat1, lon0, t, l1), at(lat0, lon1, t1, l), texture,
                          kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, 1);
            prim.EmitFace(counter, at(lat1, lon1, t1, l1), at(lat0, lon1, t1, l), at(lat1, lon0, t, l1), texture,
                          kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, 1);
        }
    }
}

void RenderStreak(CEffectPrim& prim, const Matrix& view) {
    const Vector3 lower = prim.Pos();
    // Negative y is up, so the streak reaches 10 units above the position.
    const Vector3 upper = lower + Vector3(0.0f, -10.0f, 0.0f);
    TLVertex a, b, c;
    MakeScreenVertex(a, view, lower);
    MakeScreenVertex(c, view, upper);
    // b is made from the already projected a and shifted by one pixel on the screen, so the streak
    // keeps its thin foot at any distance. The shared rhw is written only after the copy, for all
    // three vertices alike.
    b = a;
    b.x += 1.0f;
    a.diffuse = 0x9CFFFFFFu;
    b.diffuse = c.diffuse = 0x9BFFFFFFu;
    for (TLVertex* v : {&a, &b, &c}) v->rhw = 0.999999f;
    int counter = 0;
    prim.EmitFace(counter, a, b, c, nullptr, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, 5);
}

void RenderScreenBillboard(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(prim.curMotion);
    if (!texture || !g_renderer) return;
    float sx = 0.0f, sy = 0.0f, rhw = 0.0f;
    // Only the anchor is projected; the quad is then built in pixels and so always faces the
    // screen. The position is its lower left corner, not its centre: with width 2, height 1 and k
    // = 10 it covers 20 by 10 pixels to the right and upward.
    g_renderer->ProjectPoint(prim.pos, view, &sx, &sy, &rhw);
    const float k = g_renderer->ProjectSize(rhw);
    const float right = sx + prim.width * k;
    const float top = sy - prim.height * k;
    const uint32_t colour = prim.packedColor;
    auto at = [&](float x, float y, float u, float v) {
        TLVertex out;
        out.x = x;
        out.y = y;
        // Depth and rhw are constants, so distance changes the size of the quad through k but not
        // its depth value.
        out.z = 0.8f;
        out.rhw = 1.0f;
        out.diffuse = colour;
        out.tu = u;
        out.tv = v;
        return out;
    };
    const auto flags = static_cast<uint32_t>(prim.renderFlags);
    int counter = 0;
    prim.EmitFace(counter, at(sx, sy, 0.0f, 0.0f), at(right, sy, 1.0f, 0.0f), at(sx, top, 0.0f, 1.0f), texture,
                  kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, flags);
    prim.EmitFace(counter, at(right, sy, 1.0f, 0.0f), at(sx, top, 0.0f, 1.0f), at(right, top, 1.0f, 1.0f),
                  texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, flags);
}

}  // namespace

// Kind 117 borrows only the pyramid's drawing; its step is not set here. Kinds 15 and 16 share a
// step and differ in how they draw, while kind 22 has its own entry for both.
void RegisterSolidKinds(PrimKindTable& table) {
    table.SetProcess(9, ProcessPyramid);
    table.SetProcess(14, ProcessSphere);
    table.SetProcess(15, ProcessFlyingQuad);
    table.SetProcess(16, ProcessFlyingQuad);
    table.SetProcess(20, ProcessFallingStreak);
    table.SetProcess(22, ProcessFreeQuad);
    table.SetRender({9, 117}, RenderPyramid);
    table.SetRender(14, RenderSphere);
    table.SetRender(15, RenderFlyingQuad);
    table.SetRender(16, RenderCrossQuads);
    table.SetRender(20, RenderStreak);
    table.SetRender(22, RenderScreenBillboard);
}
