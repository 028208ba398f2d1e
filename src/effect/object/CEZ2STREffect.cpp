/*
 * Runs one keyframe animation particle per effect. Init takes the particle, sets its flags and
 * loads the file for the effect id; Process then places and steps it, and Render draws it. Ids
 * from the hat base upward get their file and flags from Lua, the others from tables. Most setters
 * write straight into the current particle, so they do nothing before Init, and their values go
 * when SetStrFileName replaces it. The submit function is also kept here and applied to each new
 * particle.
 */
#include "effect/object/CEZ2STREffect.h"

#include "3dlib/Matrix.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/StrEffectTables.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/OptionBits.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The first red potion animation, until the effect tool names another.
constexpr const char* kStrToolDefaultFile = "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str";
constexpr uint32_t kStrShadeStep = 2;
constexpr uint32_t kStrShadeMax = 170;
constexpr int32_t kStrShadeId = 1607;
constexpr int32_t kStrToolId = 1412;
constexpr float kStrLift = -80.0f;

int32_t StrHatIndex(int32_t id) { return id - tal::kHatEffectBaseId; }

bool StrHatFlag(const char* function, int32_t id) {
    // Starts false, so a call that writes no answer reads as a flag that is not set.
    bool value = false;
    CallLuaFunction(GetMainLuaMgr(), function, "d>b", StrHatIndex(id), &value);
    return value;
}

CGameActor* StrActorOf(int32_t id) {
    CGameObject* object = FindActor(id);
    return object ? object->AsActor() : nullptr;
}

const Matrix* StrCameraView() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? &view->viewMatrix : nullptr;
}

// Values from the effect tool's Lua: out-of-range floats must not reach an
// integer conversion.
int32_t StrTruncate(float value) {
    // NaN is the one value unequal to itself. The clamp below would let it through to the integer
    // conversion, where it has no defined result.
    if (!(value == value)) return 0;
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

CEZ2STREffect::CEZ2STREffect() : CEffect(-1), strFileName(kStrToolDefaultFile) {}

CEZ2STREffect::~CEZ2STREffect() = default;

void CEZ2STREffect::SetSubmitFunction(SubmitFunction submit) {
    // Remembered even without a particle, so a call before Init still takes effect there.
    submit_ = submit;
    if (particle) particle->submit = submit ? submit : &SubmitToRenderer;
}

void CEZ2STREffect::Init() {
    // A second Init replaces the particle rather than losing it.
    if (particle) FreeParticle(particle);
    particle = NewEZ2STRParticle(position[0], position[1], position[2], 5);
    if (!particle) return;
    // A pooled particle may come from a window's effect.
    particle->submit = submit_ ? submit_ : &SubmitToRenderer;
    particle->actorId = ownerId;
    if (IsHatEffect()) {
        reuseExisting = 1;
        particle->loop = 1;
        particle->followActor = StrHatFlag("IsAdjustSizeWhenShrinkState", effectId) ? 1 : 0;
        adjustPositionWhenShrink = StrHatFlag("IsAdjustPositionWhenShrinkState", effectId) ? 1 : 0;
    } else {
        // The pools keep this flag across uses: a hat's must not carry over.
        particle->followActor = 0;
        if (tal::IsStrReusedId(effectId)) reuseExisting = 1;
        if (tal::IsStrLoopingId(effectId)) particle->loop = 1;
    }
    CParticle::ResetQuad(particle->vertices);
    LoadStrById(particle, effectId);
}

void CEZ2STREffect::LoadStrById(CEZ2STRParticle* target, int32_t id) {
    if (!target) return;
    std::string file;
    if (id == kStrToolId) {
        file = strFileName;
    } else if (id >= tal::kHatEffectBaseId) {
        CallLuaFunction(GetMainLuaMgr(), "GetHatEfResName", "d>s", StrHatIndex(id), &file);
    } else {
        int32_t variant = 1;
        // For these two ids each load draws one of three variants: a draw of 7 leaves remainder 1
        // and so picks variant 2. All other ids use variant 1.
        if (id == 141 || id == 1163) variant = 1 + tal::PrimRand() % 3;
        file = tal::StrFileOfId(id, variant, tal::GetGameStateHost().IsMinEffectOn());
    }
    // With no name the particle keeps no animation, and IsAlive then ends the effect unless its id
    // is bound to the owner.
    if (!file.empty()) target->LoadStr(file.c_str());
}

bool CEZ2STREffect::DistanceCull() {
    if (submit_ && submit_ != &SubmitToRenderer) {
        isFar = 0;
        return false;
    }
    return CEffect::DistanceCull();
}

void CEZ2STREffect::Process() {
    if (!particle) return;
    // The particle starts from the effect's own position on every tick. AttachToOwner moves it
    // from there, and without this copy the head offset would add up tick after tick.
    std::copy(position, position + 3, particle->position);
    const bool placed = AttachToOwner(particle);
    // A particle placed at the head already has its offset, and the tool's animation is shown
    // unlifted. The others are raised by 80, which Step adds to the projected screen position and
    // not to the world position.
    const float dy = placed || effectId == kStrToolId ? 0.0f : kStrLift;
    particle->Step(0.0f, dy, 0.0f);
    particle->age += 1;
}

bool CEZ2STREffect::IsHatEffect() const { return tal::IsStrHatLikeId(effectId); }

// Shifts the particle in camera space: the position goes through the view matrix, takes the offset
// there and returns through the inverse. The offset therefore stays sideways and upright to the
// viewer however the camera is turned. Each early false leaves the target's position untouched.
bool CEZ2STREffect::AttachToOwner(CEZ2STRParticle* target) {
    if (!target || !tal::IsStrHeadPlacedId(effectId)) return false;
    CGameActor* owner = StrActorOf(ownerId);
    if (!owner) return false;
    float x = GetHatEffectOffsetX(effectId, target->fileName);
    float y = static_cast<float>(GetHatEffectOffsetY(effectId, owner));
    float s = CGameState::GetJobSizeFactor(owner->GetRenderJob());
    if ((owner->fxFlags & 0x10) && adjustPositionWhenShrink == 1) {
        // Starting from 1 isolates what the owner's size scaling does, which is then multiplied
        // onto the job's factor.
        float v = 1.0f;
        owner->ApplySizeScale(v);
        s = v * s;
    }
    x *= s;
    y *= s;
    // Placement is refused only when both offsets are negative; one negative offset alone still
    // counts.
    if (x < 0.0f && y < 0.0f) return false;
    const Matrix* view = StrCameraView();
    if (!view) return false;
    Matrix inverse;
    inverse.Invert(*view);
    Vector3 p = view->TransformPoint(Vector3{target->position[0], target->position[1], target->position[2]});
    p.x += x;
    p.y -= y;
    const Vector3 world = inverse.TransformPoint(p);
    target->position[0] = world.x;
    target->position[1] = world.y;
    target->position[2] = world.z;
    return true;
}

void CEZ2STREffect::Render() {
    if (CGameActor* owner = StrActorOf(ownerId); owner && IsHatEffect()) {
        // A hat effect disappears together with its hidden owner. Other effects are drawn whatever
        // the owner's state, and so is a hat effect whose owner is not found.
        if (IsOptionBit2(owner->optionBits) || owner->shown == 0 || owner->visible == 0) return;
    }
    if (!particle) return;
    if (effectId == kStrShadeId) {
        // The shade darkens by 2 per draw, not per tick: from 0 it reaches its limit of 170 after
        // 85 draws. The colour bits stay zero, so it is black.
        const uint32_t alpha = std::min((shadeColor >> 24) + kStrShadeStep, kStrShadeMax);
        shadeColor = alpha << 24;
        if (g_renderer) DrawScreenBoxBlended(0, 0, g_renderer->width, g_renderer->height, shadeColor);
    }
    if (const Matrix* view = StrCameraView()) particle->Render(*view);
}

void CEZ2STREffect::ReleaseParticles() {
    if (particle) FreeParticle(particle);
    // Process, Render and the setters take null to mean that there is nothing to act on.
    particle = nullptr;
}

bool CEZ2STREffect::IsAlive() {
    // These ids ignore the animation altogether: even one that failed to load or has finished does
    // not end the effect.
    if (tal::IsStrOwnerBoundId(effectId)) return IsOwnerPresent();
    // An animation that could not be loaded would only stay on, invisible,
    // until the map is left: it ends now.
    if (!particle || !particle->res) return false;
    const float life = particle->life;
    if (life == 0.0f) return true;
    // Life counts seconds at 60 ticks each, so a life of 2 lasts while age is below 120. Zero
    // means no limit of its own. The particle ends itself by setting life to -1, which makes the
    // left side -60 and fails this test.
    return life * 60.0f > static_cast<float>(particle->age);
}

void CEZ2STREffect::LaunchSound() {
    if (effectId >= tal::kHatEffectBaseId) {
        // Hat effects add no sound cues here, and their render flags change only when the script
        // asks for it.
        if (particle && StrHatFlag("IsRenderBeforeCharacter", effectId)) particle->renderFlags = 13;
        return;
    }
    const tal::StrLaunch launch = tal::StrLaunchOfId(effectId);
    // With oneIn at 5 the cues are added only when the draw divides by 5; at 1 or less they are
    // always added. The render flags below are set either way.
    if (launch.oneIn <= 1 || tal::PrimRand() % launch.oneIn == 0)
        for (const tal::StrCue& cue : launch.cues) AddSoundCue(cue.type, cue.name, cue.frame, cue.value);
    if (particle) particle->renderFlags = launch.renderFlags;
}

void CEZ2STREffect::Skip(float fraction) {
    if (particle) particle->Skip(fraction);
}

void CEZ2STREffect::SetStopTime(float frames) {
    if (particle) particle->stopTime = StrTruncate(frames);
}

void CEZ2STREffect::SetRepeatCount(int32_t count) {
    // The first run is not a repeat, so 3 runs are stored as 2 repeats. The smallest integer is
    // kept as it is, because subtracting from it would overflow.
    if (particle) particle->repeatCount = count == std::numeric_limits<int32_t>::min() ? count : count - 1;
}

void CEZ2STREffect::SetStartDelay(int32_t milliseconds) {
    if (particle) particle->startDelay = milliseconds;
}

void CEZ2STREffect::SetRotation(float degrees) {
    if (particle) particle->rotation = degrees;
}

void CEZ2STREffect::SetStrFileName(const char* name) {
    strFileName = name ? name : "";
    // The old particle's scale, rotation, delay and similar settings are not carried over and must
    // be set again. Init loads by effect id, so the new name matters only for the tool's id.
    ReleaseParticles();
    Init();
}

void CEZ2STREffect::SetRenderFlags(int32_t flags) {
    if (particle) particle->renderFlags = flags;
}

void CEZ2STREffect::SetScale(float scale) {
    if (particle) particle->scale = scale;
}

void CEZ2STREffect::SetAlphaFactor(float factor) {
    if (particle) particle->alphaFactor = factor;
}

// Accepted for the order of the operations; it changes nothing.
void CEZ2STREffect::SetVectorParam(float, float, float, bool, int32_t) {}

float GetHatEffectOffsetX(int32_t effectId, const std::string& fileName) {
    float x = tal::StrHeadOffsetXOfId(effectId);
    // These file names replace the table's offset rather than add to it; a hat's script offset is
    // still added afterwards.
    if (fileName.find("strangelights") != std::string::npos || fileName.find("superstar") != std::string::npos)
        x = 5.0f;
    else if (fileName.find("ljosalfar") != std::string::npos)
        x = 8.0f;
    if (effectId >= tal::kHatEffectBaseId) {
        double more = 0.0;
        CallLuaFunction(GetMainLuaMgr(), "GetHatEfPosX", "d>l", StrHatIndex(effectId), &more);
        // A script's nan or infinity would carry into the particle's position.
        if (std::isfinite(more)) x = static_cast<float>(std::clamp(static_cast<double>(x) + more, -1e6, 1e6));
    }
    return x;
}

// Starts from a base height for job and mount, then adds the id's adjustment and, for hats, the
// script's. An unscaled job on foot with mount kind 0 and no adjustments gives 18 - 7 = 11.
// Without an owner the base is 0.
int32_t GetHatEffectOffsetY(int32_t effectId, CGameActor* owner) {
    const bool ignoreRiding = effectId >= tal::kHatEffectBaseId && StrHatFlag("IsIgnoredRidingState", effectId);
    int32_t b = 0;
    if (owner) {
        const int job = owner->GetRenderJob();
        const bool riding = owner->GetMountVariant() != 0;
        const bool small = CGameState::IsJob4217To4221(job);
        if (CGameState::IsScaledJob(job))
            b = ignoreRiding ? 16 : riding ? (small ? 17 : 21) : 16 + owner->GetMountKind();
        else
            b = ignoreRiding ? 18 : riding ? (small ? 18 : 23) : 18 + owner->GetMountKind();
    }
    b += tal::StrHeadAdjustYOfId(effectId);
    if (effectId == 1314) return b - 11;
    if (effectId >= tal::kHatEffectBaseId) {
        int more = 0;
        CallLuaFunction(GetMainLuaMgr(), "GetHatEfPos", "d>d", StrHatIndex(effectId), &more);
        // Any integer a script answers must not overflow the sum.
        b = static_cast<int32_t>(std::clamp<int64_t>(int64_t{b} + more, -1000000, 1000000));
    }
    // Taken off after the clamp, so a hat's result lies between -1000007 and 999993.
    return b - 7;
}
