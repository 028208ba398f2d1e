// Kinds that live in screen space: pos holds screen pixels (x right, y
// down), mostly measured from the owner's projected screen point, and the
// faces go straight to the screen at the front of the depth range. Kind 0 is
// a turning, growing quad that also serves as a status icon with a cooldown
// fan; 1 the quad on an orbit; 2 a kite; 3 and 19 a fan slice; 4 a ring.
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CCooltimerMgr.h"
#include "network/PlayClock.h"
#include "platform/Clock.h"
#include "world/WorldDrawFlags.h"

#include <cstdint>
#include <cstdlib>

namespace {

// These two values are the same for every vertex built here, so a face is interpolated flat across
// the screen, without perspective.
constexpr float kScreenDepth = 0.000001f;
constexpr float kScreenRhw = 0.999999f;
// The countdown of a status without an end, or not found.
constexpr int32_t kScreenNoCountdown = 999;
// Below this many degrees a ring would need more than the 512 faces.
constexpr float kScreenRingLeastStep = 360.0f / 256.0f;
// This value marks a switch speed that was left alone. Zero can't serve as the mark, because a
// switch to zero is a real request to stop.
constexpr float kScreenUnset = 0.0001f;

// The vertex is cleared first because the faces belong to the effect and are filled again on each
// draw; a field not set below must not keep an old value.
void ScreenVertex(TLVertex& v, float x, float y, uint32_t colour, float u, float tv) {
    v = TLVertex{};
    v.x = x;
    v.y = y;
    v.z = kScreenDepth;
    v.rhw = kScreenRhw;
    v.diffuse = colour;
    v.tu = u;
    v.tv = tv;
}

// The texture's alpha blend is fixed here, so the kinds differ only in the flags they pass. The
// renderer gets the address of the face itself, which is why each triangle needs its own entry in
// prim.faces. Without a renderer the face is filled but not queued.
void ScreenQueue(PrimFace& face, CTexture* texture, uint32_t flags) {
    face.texture = texture;
    face.srcBlend = kPrimBlendSrcAlpha;
    face.destBlend = kPrimBlendInvSrcAlpha;
    if (g_renderer) g_renderer->AddRP(&face, flags);
}

// The owner's screen point plus base.
void ScreenAnchor(const CEffectPrim& prim, float& x, float& y) {
    // x and y are overwritten, not added to, so a caller adds its own travel afterwards. Without
    // an owner, base alone is the screen position.
    x = prim.base.x;
    y = prim.base.y;
    if (prim.owner) {
        x += prim.owner->screenPointX;
        y += prim.owner->screenPointY;
    }
}

// The comparison is exact on purpose: only the very constant counts as unset, and a speed merely
// close to it is applied.
void ScreenApplySwitch(float value, float& field) {
    if (value != kScreenUnset) field = value;
}

// The signed field is read as an unsigned tick, so an end time above 2^31 still counts as later
// than now instead of turning negative.
bool ScreenStatusRuns(int32_t endTime, uint32_t now) {
    return static_cast<uint32_t>(endTime) > now;
}

uint32_t ScreenNow() { return tal::PlayClockNow(); }

// The whole seconds left of the shown status, 999 when it has no end or is
// not active. An ended status during a replay counts as not found (the
// remaining time would wrap to millions of seconds).
void ScreenStatusCountdown(CEffectPrim& prim) {
    // Band 0 serves as plain storage for the icon: startAngle holds the id of the status to show
    // and ticks receives its seconds.
    RingBand& band = prim.bands[0];
    band.ticks = kScreenNoCountdown;
    const uint32_t now = ScreenNow();
    for (const ActiveStatus& status : GetActiveStatuses()) {
        if (status.id != band.startAngle) continue;
        if (ScreenStatusRuns(status.endTime, now)) {
            const uint32_t end = static_cast<uint32_t>(status.endTime);
            // The two clocks round differently. With an end of 5200 and a present of 3900, a
            // replay shows 1300 / 1000 = 1, while live play shows 5 - 3 = 2. The live number
            // changes when the clock itself passes a whole second.
            if (status.endTime == kStatusNoEnd || status.endTime == 0) band.ticks = kScreenNoCountdown;
            else if (g_replayPlaying) band.ticks = static_cast<int32_t>((end - now) / 1000u);
            else band.ticks = static_cast<int32_t>(end / 1000u - now / 1000u);
        }
        // The first entry with the id decides. If it has ended, the 999 set above stays.
        return;
    }
}

// With bit 0x80 alpha swings between its bounds. The speed is turned only when it heads for the
// bound already reached, so after a turn at alphaMax the negative speed is checked against
// alphaMin alone and can't flip straight back.
void ScreenBounce(CEffectPrim& prim) {
    if (!(prim.motionFlags & 0x80)) return;
    if ((prim.alphaSpeed < 0.0f && prim.alpha <= prim.alphaMin) ||
        (prim.alphaSpeed >= 0.0f && prim.alpha >= prim.alphaMax))
        prim.alphaSpeed = -prim.alphaSpeed;
}

// The sum arrives in 64 bits, so a large value plus a large speed can't overflow before it is cut
// to 0 to 255.
int ScreenClampChannel(int64_t value) { return value < 0 ? 0 : value > 255 ? 255 : static_cast<int>(value); }

bool ProcessScreenIcon(CEffectPrim& prim) {
    if (prim.Mode() == CEffectPrim::kModeStatusIcon) ScreenStatusCountdown(prim);
    // The switch happens in one exact tick and before the accelerations are added, so the new
    // speeds already move the quad in that tick.
    if (prim.counter == prim.switchFrame) {
        ScreenApplySwitch(prim.switchWidthSpeed, prim.widthSpeed);
        ScreenApplySwitch(prim.switchHeightSpeed, prim.heightSpeed);
        ScreenApplySwitch(prim.switchSpeed, prim.speed);
        ScreenApplySwitch(prim.switchWidthAccel, prim.widthAccel);
        ScreenApplySwitch(prim.switchHeightAccel, prim.heightAccel);
        ScreenApplySwitch(prim.switchSpeedAccel, prim.speedAccel);
    }
    // Bit 0x4 pins the icon to base on the screen and ignores the owner. In both branches pos is
    // rebuilt from its anchor, and the travel so far is kept apart in offset; otherwise following
    // the owner would lose it.
    if (prim.motionFlags & 0x4) {
        prim.pos[0] = prim.base.x;
        prim.pos[1] = prim.base.y;
    } else {
        ScreenAnchor(prim, prim.pos[0], prim.pos[1]);
    }
    prim.speed += prim.speedAccel;
    prim.spinSpeed += prim.spinAccel;
    prim.widthSpeed += prim.widthAccel;
    prim.heightSpeed += prim.heightAccel;
    // With bit 0x2 growth ends at stopFrame. This has to come after the speeds are advanced and
    // before they reach width and height, so the size doesn't change even in the stopping tick.
    if ((prim.motionFlags & 0x2) && prim.counter >= prim.stopFrame) {
        prim.widthAccel = prim.widthSpeed = 0.0f;
        prim.heightAccel = prim.heightSpeed = 0.0f;
    }
    ScreenBounce(prim);
    prim.spin += prim.spinSpeed;
    prim.width += prim.widthSpeed;
    prim.height += prim.heightSpeed;
    const int d = PrimToInt(prim.direction);
    // Direction 0 points up and 90 right, since y grows downward: at direction 90 and speed 3 the
    // offset gains 3 in x and nothing in y.
    prim.offset.x += GetSin(d) * prim.speed;
    prim.offset.y -= GetCos(d) * prim.speed;
    prim.pos[0] += prim.offset.x;
    prim.pos[1] += prim.offset.y;

    // Red wraps around, green and blue stop at their bounds.
    const int64_t red = static_cast<int64_t>(prim.red) + prim.redSpeed;
    // Red jumps to the opposite bound and drops the remainder: 250 plus 10 gives 0, not 4, and 5
    // minus 10 gives 255.
    prim.red = red > 255 ? 0 : red < 0 ? 255 : static_cast<int>(red);
    prim.green = ScreenClampChannel(static_cast<int64_t>(prim.green) + prim.greenSpeed);
    prim.blue = ScreenClampChannel(static_cast<int64_t>(prim.blue) + prim.blueSpeed);

    if (prim.motionFlags & 0x8) {
        // The jitter period divides the tick counter.
        if (prim.stopFrame <= 0) prim.stopFrame = 1;
        // The period is measured on the absolute counter, not from the last turn. If a turn at
        // tick 12 draws a period of 15, the next one comes at tick 15, only three ticks later.
        // stopFrame is also the growth limit of bit 0x2, so the two bits share it.
        if (prim.counter % prim.stopFrame == 0) {
            prim.direction += static_cast<float>(tal::PrimRand() % 16 - 8);
            prim.stopFrame = 10 + tal::PrimRand() % 10;
        }
    }
    prim.StepAlpha();
    return prim.StepTextureFrame();
}

bool ProcessOrbitQuad(CEffectPrim& prim) {
    // The anchor goes to origin, not pos, because the orbit is laid around it afresh each tick.
    // paramFloat13 speeds up the turning rate paramFloat12, and paramFloat16 the radius rate
    // paramFloat15.
    ScreenAnchor(prim, prim.origin.x, prim.origin.y);
    prim.paramFloat12 += prim.paramFloat13;
    prim.direction += prim.paramFloat12;
    prim.paramFloat15 += prim.paramFloat16;
    prim.paramFloat14 += prim.paramFloat15;
    prim.widthSpeed += prim.widthAccel;
    prim.width += prim.widthSpeed;
    prim.heightSpeed += prim.heightAccel;
    prim.height += prim.heightSpeed;
    prim.spinSpeed += prim.spinAccel;
    prim.spin += prim.spinSpeed;
    const int d = PrimToInt(prim.direction);
    // The position follows from angle and radius alone, so no error builds up: direction 90 with
    // paramFloat14 at 20 puts the quad 20 pixels right of the origin.
    prim.pos[0] = prim.origin.x + GetSin(d) * prim.paramFloat14;
    prim.pos[1] = prim.origin.y - GetCos(d) * prim.paramFloat14;
    prim.StepAlpha();
    return prim.StepTextureFrame();
}

bool ProcessScreenFan(CEffectPrim& prim) {
    ScreenAnchor(prim, prim.pos[0], prim.pos[1]);
    // With bit 0x1 the fan stays shut instead of rebounding. A height of -2 then enters the branch
    // below with both values at zero and ends at exactly 0.
    if ((prim.motionFlags & 0x1) && prim.height <= 0.0f) prim.heightSpeed = prim.heightAccel = 0.0f;
    if (prim.counter == prim.switchFrame) {
        // Unlike the icon, the fan copies these values without the kScreenUnset test, so all three
        // take effect at switchFrame whatever they hold. heightAccel is not switched.
        prim.heightSpeed = prim.switchHeightSpeed;
        prim.paramFloat12 = prim.switchSpeed;
        prim.paramFloat13 = prim.switchSpeedAccel;
    }
    if (prim.height < 0.0f) {
        // The fan rebounds from zero.
        prim.heightSpeed = prim.heightAccel - prim.heightSpeed;
        // The overshoot is dropped and the fan restarts from zero: height -2 with speed -3 and
        // acceleration -0.5 gives speed 2.5 and height 2.5.
        prim.height = prim.heightSpeed;
    } else {
        prim.heightSpeed += prim.heightAccel;
        prim.height += prim.heightSpeed;
    }
    prim.paramFloat12 += prim.paramFloat13;
    prim.direction += prim.paramFloat12;
    // widthSpeed opens the fan here: paramFloat1 is the angle to either side of direction, in
    // degrees.
    prim.paramFloat1 += prim.widthSpeed;
    prim.StepAlpha();
    return true;
}

bool ProcessScreenRing(CEffectPrim& prim) {
    ScreenAnchor(prim, prim.pos[0], prim.pos[1]);
    prim.paramFloat15 += prim.paramFloat16;
    prim.paramFloat14 += prim.paramFloat15;
    // scale is the ring's thickness, which RenderScreenRing takes off the radius. With paramFloat4
    // at 8, radius 5 gives thickness 5 and a full disc, while radius 20 gives 8 and a hole of
    // radius 12. Bit 0x1 keeps it a disc at any size.
    prim.scale = (prim.motionFlags & 0x1) || prim.paramFloat14 < prim.paramFloat4 ? prim.paramFloat14
                                                                                   : prim.paramFloat4;
    prim.StepAlpha();
    return true;
}

// The status's cooldown clock centred on the icon, drawn above it unless
// the player is blinded.
void ScreenStatusFan(CEffectPrim& prim) {
    CCooltimerMgr& clocks = CCooltimerMgr::GetInstance();
    const int32_t shown = prim.bands[0].startAngle;
    const uint32_t now = ScreenNow();
    for (const ActiveStatus& status : GetActiveStatuses()) {
        if (status.id != shown || !ScreenStatusRuns(status.endTime, now)) continue;
        if (status.endTime == kStatusNoEnd || status.endTime == 0) continue;
        CCooltimer* clock = clocks.FindTimer(shown);
        if (!clock) continue;
        // The clock is moved to the icon before its fan is built, so it follows an icon that moves
        // with its owner.
        clock->x = PrimToInt(prim.pos[0]);
        clock->y = PrimToInt(prim.pos[1]);
        clocks.BuildFan(0, 0, 16, 16, *clock);
    }
    // One of the two calls is made on each draw, even when the loop built nothing.
    if (ViewTintFlag) clocks.DiscardStatusClocks();
    else clocks.SubmitStatusClocks();
}

void RenderScreenQuad(CEffectPrim& prim, const Matrix& /*view*/) {
    const bool statusIcon = prim.kind == 0 && prim.Mode() == CEffectPrim::kModeStatusIcon;
    // A status icon shows texture 0 whatever frame StepTextureFrame has reached.
    if (statusIcon) prim.curMotion = 0;
    if (CTexture* texture = prim.TextureAt(prim.curMotion)) {
        const int a = PrimToInt(prim.spin);
        const float s = GetSin(a), c = GetCos(a);
        const float w = prim.width, h = prim.height;
        // Width and height are half extents, so a width of 16 covers 32 pixels. With bit 0x1 the
        // quad reaches from -2h to 0, stands on pos and turns about the middle of its lower edge;
        // without it, pos is the centre.
        const float top = (prim.motionFlags & 0x1) ? -2.0f * h : -h;
        const float bottom = (prim.motionFlags & 0x1) ? 0.0f : h;
        const auto corner = [&](TLVertex& v, float x, float y, float u, float tv) {
            // Taking half a pixel off lines texels up with pixels where pixel centres lie on whole
            // coordinates; without it the icon would look blurred there.
            ScreenVertex(v, prim.pos[0] + x * c - y * s - 0.5f, prim.pos[1] + x * s + y * c - 0.5f, prim.packedColor,
                         u, tv);
        };
        // The two triangles share the diagonal from top left to bottom right and run the same way
        // round, so culling treats them alike.
        PrimFace& first = prim.faces[0];
        corner(first.vertices[0], -w, bottom, 0.0f, 1.0f);
        corner(first.vertices[1], -w, top, 0.0f, 0.0f);
        corner(first.vertices[2], w, bottom, 1.0f, 1.0f);
        PrimFace& second = prim.faces[1];
        corner(second.vertices[0], w, bottom, 1.0f, 1.0f);
        corner(second.vertices[1], -w, top, 0.0f, 0.0f);
        corner(second.vertices[2], w, top, 1.0f, 0.0f);
        const uint32_t flags = prim.useRenderFlags ? static_cast<uint32_t>(prim.renderFlags) : 1u;
        ScreenQueue(first, texture, flags);
        ScreenQueue(second, texture, flags);
    }
    // The fan comes after the icon's faces are queued, and also when the icon has no texture.
    if (statusIcon) ScreenStatusFan(prim);
}

void RenderScreenKite(CEffectPrim& prim, const Matrix& /*view*/) {
    CTexture* texture = prim.TextureAt(prim.curMotion);
    if (!texture) return;
    const int a = PrimToInt(prim.spin);
    const float s = GetSin(a), c = GetCos(a);
    // Here width and height are full extents, unlike in RenderScreenQuad: the same numbers give a
    // shape half as large.
    const float hw = prim.width / 2.0f, hh = prim.height / 2.0f, k = hh / 1.2f;
    const auto point = [&](TLVertex& v, float x, float y, uint32_t colour, float u, float tv) {
        ScreenVertex(v, prim.pos[0] + x * c - y * s, prim.pos[1] + x * s + y * c, colour, u, tv);
    };
    // The shared lower tip is opaque white.
    PrimFace& left = prim.faces[0];
    point(left.vertices[0], -hw, k - hh, prim.packedColor, 0.0f, 0.5f);
    point(left.vertices[1], 0.0f, hh, 0xFFFFFFFFu, 0.5f, 1.0f);
    point(left.vertices[2], 0.0f, -hh, prim.packedColor, 0.5f, 0.0f);
    PrimFace& right = prim.faces[1];
    point(right.vertices[0], hw, hh - k, prim.packedColor, 1.0f, 0.5f);
    point(right.vertices[1], 0.0f, hh, 0xFFFFFFFFu, 0.5f, 1.0f);
    point(right.vertices[2], 0.0f, -hh, prim.packedColor, 0.5f, 0.0f);
    ScreenQueue(left, texture, 1);
    ScreenQueue(right, texture, 1);
}

// Angles of these two kinds turn counter-clockwise from three o'clock.
void ScreenPolar(const CEffectPrim& prim, float radius, float degrees, float& x, float& y) {
    const int a = PrimToInt(degrees);
    x = prim.pos[0] + radius * GetCos(a);
    // An angle of 90 therefore points up, whereas direction 90 in ProcessOrbitQuad points right.
    y = prim.pos[1] - radius * GetSin(a);
}

void RenderScreenFan(CEffectPrim& prim, const Matrix& /*view*/) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    PrimFace& face = prim.faces[0];
    float x = 0.0f, y = 0.0f;
    ScreenVertex(face.vertices[0], prim.pos[0], prim.pos[1], prim.packedColor, 0.5f, 0.0f);
    // The slice is one flat triangle with its tip at pos. Direction 90 with paramFloat1 at 30 puts
    // its sides at 60 and 120 degrees, and at height 100 the middle of the far edge is only about
    // 87 pixels away.
    ScreenPolar(prim, prim.height, prim.direction - prim.paramFloat1, x, y);
    ScreenVertex(face.vertices[1], x, y, prim.packedColor, 1.0f, 1.0f);
    ScreenPolar(prim, prim.height, prim.direction + prim.paramFloat1, x, y);
    ScreenVertex(face.vertices[2], x, y, prim.packedColor, 0.0f, 1.0f);
    ScreenQueue(face, texture, 1);
}

void RenderScreenRing(CEffectPrim& prim, const Matrix& /*view*/) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    const float outer = prim.paramFloat14, inner = prim.paramFloat14 - prim.scale;
    // A step at or below 360/257 degrees would need more faces than there are
    // (and one of 0 or less would never end): it is raised to the least step
    // that fits.
    float step = prim.paramFloat1;
    // The negated test also catches a step that is not a number.
    if (!(step >= kScreenRingLeastStep)) step = kScreenRingLeastStep;
    float e = 0.0f;
    int used = 0;
    for (int k = 0; used + 2 <= CEffectPrim::kFaceCount; ++k) {
        const float a = static_cast<float>(k) * step;
        // Only whole steps are drawn. A step of 90 closes the ring with four segments; a step of
        // 100 draws three and leaves 300 to 360 open.
        if (!(a <= 360.0f - step)) break;
        const float b = a + step;
        float ia[2], ib[2], oa[2], ob[2];
        ScreenPolar(prim, inner, a, ia[0], ia[1]);
        ScreenPolar(prim, inner, b, ib[0], ib[1]);
        ScreenPolar(prim, outer, a, oa[0], oa[1]);
        ScreenPolar(prim, outer, b, ob[0], ob[1]);
        PrimFace& first = prim.faces[used];
        ScreenVertex(first.vertices[0], ia[0], ia[1], prim.packedColor, e, 1.0f);
        ScreenVertex(first.vertices[1], ob[0], ob[1], prim.packedColor, e + 0.25f, 0.0f);
        ScreenVertex(first.vertices[2], oa[0], oa[1], prim.packedColor, e, 0.0f);
        PrimFace& second = prim.faces[used + 1];
        ScreenVertex(second.vertices[0], ia[0], ia[1], prim.packedColor, e, 1.0f);
        ScreenVertex(second.vertices[1], ib[0], ib[1], prim.packedColor, e + 0.25f, 1.0f);
        ScreenVertex(second.vertices[2], ob[0], ob[1], prim.packedColor, e + 0.25f, 0.0f);
        ScreenQueue(first, texture, 1);
        ScreenQueue(second, texture, 1);
        used += 2;
        // Each segment shows a quarter of the texture's width, so a step of 30 repeats it three
        // times around. A quarter is exact in binary, so e reaches 1 without drift.
        e += 0.25f;
        if (e >= 1.0f) e = 0.0f;
    }
}

}  // namespace

// Kinds 0 and 2 move alike but are drawn differently, while 0 and 1 are drawn alike but move
// differently. A change to a shared function therefore reaches both of its kinds.
void RegisterScreenKinds(PrimKindTable& table) {
    table.SetProcess(0, ProcessScreenIcon);
    table.SetProcess(2, ProcessScreenIcon);
    table.SetProcess(1, ProcessOrbitQuad);
    table.SetProcess(3, ProcessScreenFan);
    table.SetProcess(19, ProcessScreenFan);
    table.SetProcess(4, ProcessScreenRing);
    table.SetRender({0, 1}, RenderScreenQuad);
    table.SetRender(2, RenderScreenKite);
    table.SetRender({3, 19}, RenderScreenFan);
    table.SetRender(4, RenderScreenRing);
}
