// Thrown objects: squares that spin as they fly straight or home in on an
// actor, trailed by fading copies of themselves in the later bands, and a
// flying point that launches effects on the player as it goes.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The states of a homing throw (reached[1]).
constexpr uint8_t kThrownHoming = 0;
constexpr uint8_t kThrownFading = 10;
constexpr uint8_t kThrownReturning = 20;

void ThrownTurn(int16_t& angle, int by) { angle = static_cast<int16_t>(tal::WrapDegrees(angle + by)); }

int16_t ThrownDirection(float x, float z) {
    uint16_t angle = 180;
    FloatVectorAngle(x, z, angle);
    return static_cast<int16_t>(angle);
}

// The first band moves along its heading by its speed (heights[1]).
void ThrownFly(RingBand& band) {
    band.points[0].x += GetCos(band.startAngle) * band.heights[1];
    band.points[0].z += GetSin(band.startAngle) * band.heights[1];
}

// Every third tick each trail band takes the place, spin and most of the
// alpha that the band before it had, from the back so that none is skipped.
void ThrownShiftTrail(CEffectPrim& prim) {
    if (prim.bands[0].ticks % 3 != 0) return;
    for (int k = 3; k >= 1; --k) {
        const RingBand& from = prim.bands[k - 1];
        RingBand& to = prim.bands[k];
        to.points[0] = from.points[0];
        to.tilt = from.tilt;
        to.alpha = static_cast<int16_t>(static_cast<float>(from.alpha) * 0.8f);
    }
}

// ---- Kinds 119 and 126: spinning squares thrown straight --------------------------------

struct ThrownFade {
    int raise, top, fall;
};

bool ThrownStraight(CEffectPrim& prim, const ThrownFade& fade) {
    RingBand& band = prim.bands[0];
    tal::BandTick(band.ticks);
    ThrownTurn(band.tilt, 30);
    if (band.ticks == 1) band.startAngle = ThrownDirection(prim.offset.x - prim.pos[0], prim.offset.z - prim.pos[2]);
    if (band.ticks >= 2 && band.ticks <= 10) {
        band.alpha = static_cast<int16_t>(std::min(band.alpha + fade.raise, fade.top));
        band.heights[1] *= 1.02f;
    } else if (band.ticks > 10) {
        const int faded = band.alpha - fade.fall;
        band.alpha = static_cast<int16_t>(std::max(faded, 0));
        band.heights[1] *= 1.04f;
        if (faded < 0) band.enabled = 0;
    }
    ThrownFly(band);
    ThrownShiftTrail(prim);
    return true;
}

bool ProcessSpinThrow(CEffectPrim& prim) { return ThrownStraight(prim, {25, 250, 5}); }

bool ProcessSpinWheel(CEffectPrim& prim) { return ThrownStraight(prim, {6, 60, 3}); }

// ---- Kinds 122 and 125: homing squares ----------------------------------------------------

// The actor whose id offset.y holds: the player for the player's own id.
const CGameActor* ThrownTarget(const CEffectPrim& prim) {
    CWorld* world = tal::CurrentWorld();
    const float id = prim.offset.y;
    if (!world || !(id > 0.0f) || id >= 4294967296.0f) return nullptr;
    return world->GetGameActorByAID(static_cast<uint32_t>(id));
}

// Whole degrees from one heading to another, 0..180 either way round.
int ThrownAngleApart(int from, int to) {
    const int d = tal::WrapDegrees(to - from);
    return std::min(d, 360 - d);
}

// The heading turns by the step, the way the side (reached[2]) says.
void ThrownSteer(RingBand& band, int step) { ThrownTurn(band.startAngle, band.reached[2] ? step : -step); }

// Turns toward the point while more than 3 degrees off it; true once on it.
bool ThrownSteerToward(RingBand& band, float x, float z) {
    const int want = ThrownDirection(x - band.points[0].x, z - band.points[0].z);
    if (ThrownAngleApart(band.startAngle, want) <= 3) return true;
    ThrownSteer(band, 5);
    return false;
}

// The fading state: every band dims and goes out, the heading drifts.
void ThrownFadeAll(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        band.alpha = static_cast<int16_t>(std::max(band.alpha - 5, 0));
        if (band.alpha == 0) band.enabled = 0;
    }
    ThrownSteer(prim.bands[0], 1);
}

bool ProcessHomingThrow(CEffectPrim& prim) {
    RingBand& band = prim.bands[0];
    uint8_t& state = band.reached[1];
    tal::BandTick(band.ticks);
    ThrownTurn(band.tilt, 30);
    const CGameActor* target = ThrownTarget(prim);
    if (!target && state < kThrownFading) {
        state = kThrownReturning;
        if (band.ticks == 1) return true;
    }
    if (band.ticks == 1 && target) {
        const int toTarget = ThrownDirection(target->pos[0] - prim.pos[0], target->pos[2] - prim.pos[2]);
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(toTarget + (band.reached[2] ? -90 : 90)));
    }
    if (band.ticks >= 2 && band.ticks <= 20) band.alpha = static_cast<int16_t>(std::min(band.alpha + 15, 250));
    if (band.ticks > 140 || (band.ticks > 90 && band.reached[4] == 1)) state = kThrownFading;
    if (band.ticks >= 6) {
        if (state == kThrownHoming && target) {
            ThrownSteerToward(band, target->pos[0], target->pos[2]);
        } else if (state == kThrownReturning) {
            ThrownSteerToward(band, prim.pos[0], prim.pos[2]);
            if (band.ticks > 50) state = kThrownFading;
        } else if (state == kThrownFading) {
            ThrownFadeAll(prim);
        }
    }
    ThrownFly(band);
    ThrownShiftTrail(prim);
    return true;
}

bool ProcessCurvingThrow(CEffectPrim& prim) {
    RingBand& band = prim.bands[0];
    uint8_t& state = band.reached[1];
    tal::BandTick(band.ticks);
    ThrownTurn(band.tilt, 30);
    const CGameActor* target = ThrownTarget(prim);
    if (!target) {
        state = kThrownFading;
        if (band.ticks == 1) return true;
    }
    if (band.ticks == 1 && target) {
        const int toTarget = ThrownDirection(target->pos[0] - prim.pos[0], target->pos[2] - prim.pos[2]);
        const int swing = 25 + tal::PrimRandMod(21);
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(toTarget + (band.reached[2] ? -swing : swing)));
    }
    if (band.ticks > 20) state = kThrownFading;
    if (band.ticks >= 2 && band.ticks <= 20) band.alpha = static_cast<int16_t>(std::min(band.alpha + 8, 120));
    if (band.ticks >= 6) {
        if (state == kThrownHoming && target) {
            if (ThrownSteerToward(band, target->pos[0], target->pos[2])) state = kThrownFading;
        } else if (state == kThrownFading) {
            ThrownFadeAll(prim);
        }
    }
    ThrownFly(band);
    ThrownShiftTrail(prim);
    return true;
}

// ---- Renders of the squares ----------------------------------------------------------------

struct ThrownLook {
    uint8_t red, green, blue;
    int16_t blendMode;
};

void RenderHorizontalSpinSquare(CEffectPrim& prim, const Matrix& view) {
    constexpr ThrownLook kLooks[4] = {{80, 80, 255, 0}, {80, 255, 80, 0}, {255, 255, 255, 1}, {70, 70, 70, 1}};
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0 || band.reached[3] > 3) continue;
        const ThrownLook& look = kLooks[band.reached[3]];
        Vector3 corner[4];
        for (int k = 0; k < 4; ++k) {
            const int a = band.tilt + 90 * (k + 1);
            corner[k] = band.points[0] + Vector3{GetCos(a) * band.size, 0.0f, GetSin(a) * band.size};
        }
        prim.AddQuad(faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, look.blendMode, 0, true,
                     look.red, look.green, look.blue, 0.0f, 1.0f, 0.0f, 1.0f, 0);
    }
}

void RenderUprightSpin(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float ch = GetCos(band.startAngle), sh = GetSin(band.startAngle);
        Vector3 corner[4];
        for (int k = 0; k < 4; ++k) {
            const int t = band.tilt + 90 * (k + 1);
            const float c = GetCos(t) * band.size;
            corner[k] = band.points[0] + Vector3{c * ch, GetSin(t) * band.size, c * sh};
        }
        prim.AddQuad(faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 0, 0, true, 80, 255, 80,
                     0.0f, 1.0f, 0.0f, 1.0f, 0);
    }
}

// ---- Kind 120: flying point that launches effects -------------------------------------------

bool ProcessLauncherPoint(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks == 1)
            band.startAngle = ThrownDirection(prim.offset.x - prim.pos[0], prim.offset.z - prim.pos[2]);
        ThrownFly(band);
    }
    return true;
}

constexpr int kThrownEveryEighthEffect = 552;
constexpr int kThrownEveryEighthDarkEffect = 1205;
constexpr int kThrownEveryFrameEffect = 556;

void RenderLauncherPoint(CEffectPrim& prim, const Matrix& /*view*/) {
    const RingBand& band = prim.bands[0];
    int effectId = 0;
    if (band.reached[0] == 1) {
        effectId = kThrownEveryFrameEffect;
    } else if (band.reached[0] == 0 || band.reached[0] == 99) {
        if (band.ticks % 8 != 0) return;
        // Frames come faster than ticks: one launch per tick, not per frame.
        // stage keeps the last tick launched on, plus one (0: none yet).
        const int32_t mark = static_cast<int32_t>(static_cast<uint32_t>(band.ticks) + 1u);
        if (prim.stage == mark) return;
        prim.stage = mark;
        effectId = band.reached[0] == 0 ? kThrownEveryEighthEffect : kThrownEveryEighthDarkEffect;
    } else {
        return;
    }
    CWorld* world = tal::CurrentWorld();
    CAbleToMakeEffect* player = world && world->player ? world->player->AsEffectMaker() : nullptr;
    CGameObject* effect = player ? player->LaunchEffect(effectId) : nullptr;
    if (!effect) return;
    float at[3] = {band.points[0].x, band.points[0].y, band.points[0].z};
    // The message reads three floats from each point it is given.
    float pulse[3] = {static_cast<float>(band.ticks), band.ticks % 16 != 0 ? 1.0f : 0.0f, 0.0f};
    const intptr_t second = effectId == kThrownEveryFrameEffect ? 0 : reinterpret_cast<intptr_t>(pulse);
    effect->SendMsg(&prim, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(at), second);
}

}  // namespace

void RegisterThrownKinds(PrimKindTable& table) {
    table.SetProcess(119, ProcessSpinThrow);
    table.SetProcess(126, ProcessSpinWheel);
    table.SetProcess(122, ProcessHomingThrow);
    table.SetProcess(125, ProcessCurvingThrow);
    table.SetProcess(120, ProcessLauncherPoint);
    table.SetRender({119, 122, 125}, RenderHorizontalSpinSquare);
    table.SetRender(126, RenderUprightSpin);
    table.SetRender(120, RenderLauncherPoint);
}
