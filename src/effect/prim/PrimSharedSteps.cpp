/*
 * Moves an effect primitive's alpha, fade and animation frame on by one tick and turns the result
 * into packed colours, segment copies and textured strip quads. StepAlpha and the two frame steps
 * read counter but leave it unchanged, so the caller has to advance it between steps or keys and
 * frames will not fall due. The frame steps report the end of a one-shot animation by returning
 * false. CopyToSegments spreads the current state over the segments, while AddStripQuad takes its
 * colour from a preset and the owner's overrides. Successive AddStripQuad calls share projected
 * corners through stripEdge_, so a strip's quads should come in order.
 */
#include "effect/prim/CEffectPrim.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CTalEffectBase.h"
#include "foundation/SaturatingInt.h"
#include "resource/CActRes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// While this bit is set alpha swings between alphaMin and alphaMax. Both fades in StepAlpha clear
// it, since a bounce would turn the fade round at alphaMin.
constexpr uint32_t kSharedBounceFlag = 0x80;
constexpr uint32_t kSharedHoldLastFrameFlag = 0x800;

// A colour preset of the strip quads, chosen by the integer part of scale.
struct SharedStripPreset {
    int16_t index;
    uint8_t red, green, blue;
    int16_t alpha;  // -1: the caller's alpha
    float bottomV;
    int32_t destBlend;
};

constexpr int32_t kSharedInv = kPrimBlendInvSrcAlpha;
constexpr int32_t kSharedOne = kPrimBlendOne;

// Indices need not be contiguous: 5, 32 to 39 and 44 to 99 have no row and get the default preset.
// Row 3 is the one with an alpha of its own, and row 100 the one that stops short of the texture's
// bottom edge.
constexpr SharedStripPreset kSharedStripPresets[] = {
    {0, 255, 255, 255, -1, 1.0f, kSharedInv},    {1, 255, 175, 175, -1, 1.0f, kSharedOne},
    {2, 195, 195, 255, -1, 1.0f, kSharedInv},    {3, 255, 255, 255, 80, 1.0f, kSharedInv},
    {4, 100, 100, 255, -1, 1.0f, kSharedOne},    {6, 255, 100, 100, -1, 1.0f, kSharedOne},
    {7, 100, 255, 100, -1, 1.0f, kSharedOne},    {8, 255, 255, 170, -1, 1.0f, kSharedOne},
    {9, 140, 210, 140, -1, 1.0f, kSharedOne},    {10, 255, 89, 182, -1, 1.0f, kSharedOne},
    {11, 170, 170, 255, -1, 1.0f, kSharedOne},   {12, 50, 50, 50, -1, 1.0f, kSharedInv},
    {13, 255, 50, 255, -1, 1.0f, kSharedInv},    {14, 120, 120, 255, -1, 1.0f, kSharedInv},
    {15, 10, 255, 10, -1, 1.0f, kSharedOne},     {16, 20, 255, 20, -1, 1.0f, kSharedOne},
    {17, 0, 0, 255, -1, 1.0f, kSharedOne},       {18, 255, 0, 0, -1, 1.0f, kSharedOne},
    {19, 0, 255, 0, -1, 1.0f, kSharedOne},       {20, 255, 255, 0, -1, 1.0f, kSharedOne},
    {21, 255, 0, 255, -1, 1.0f, kSharedOne},     {22, 0, 255, 255, -1, 1.0f, kSharedOne},
    {23, 41, 94, 188, -1, 1.0f, kSharedInv},     {24, 10, 66, 114, -1, 1.0f, kSharedOne},
    {25, 35, 146, 185, -1, 1.0f, kSharedOne},    {26, 164, 205, 254, -1, 1.0f, kSharedOne},
    {27, 84, 169, 205, -1, 1.0f, kSharedOne},    {28, 108, 26, 255, -1, 1.0f, kSharedOne},
    {29, 177, 255, 58, -1, 1.0f, kSharedOne},    {30, 85, 30, 185, -1, 1.0f, kSharedOne},
    {31, 244, 187, 124, -1, 1.0f, kSharedOne},   {40, 70, 70, 255, -1, 1.0f, kSharedOne},
    {41, 30, 30, 255, -1, 1.0f, kSharedOne},     {42, 43, 40, 46, -1, 1.0f, kSharedInv},
    {43, 125, 182, 160, -1, 1.0f, kSharedInv},   {100, 250, 250, 255, -1, 0.9f, kSharedInv},
};
// index / 21, the u of a strip quad's edge, for the indices a sweep hands
// out; the compiler's division rounds as the one at run time.
constexpr int kSharedStripUCount = 22;
// Built at compile time. It has 22 entries because a quad reads its own index and the next: quad
// 20 spans 20/21 to 21/21, which is exactly 1.
constexpr auto kSharedStripU = [] {
    std::array<float, kSharedStripUCount> u{};
    for (int i = 0; i < kSharedStripUCount; ++i) u[static_cast<size_t>(i)] = static_cast<float>(i) / 21.0f;
    return u;
}();

constexpr SharedStripPreset kSharedStripDefault = {-1, 255, 255, 255, -1, 1.0f, kSharedOne};

// A scale of 4.7 picks row 4. The reference points at static data, so it stays valid after the
// call.
const SharedStripPreset& SharedFindPreset(float scale) {
    const int index = PrimToInt(scale);
    for (const SharedStripPreset& preset : kSharedStripPresets)
        if (preset.index == index) return preset;
    return kSharedStripDefault;
}

// The speed that takes alpha to nothing over the remaining ticks; no ticks
// left (or an owner already past its end, whose negative count would make
// alpha rise) takes it there at once: the clamp stops it at alphaMin.
float SharedFadeSpeed(float alpha, int64_t remaining) {
    if (remaining <= 0) return -std::numeric_limits<float>::infinity();
    // Alpha 150 with 30 ticks left gives -5 per tick.
    return -(alpha / static_cast<float>(remaining));
}

// The key at keyIndex when counter has reached its tick; -1 otherwise.
int SharedDueKey(const CEffectPrim& prim, int32_t& keyIndex) {
    const size_t count = prim.keyFrames.size();
    if (count == 0) return -1;
    // Past the last key the index returns to the first one, which falls due again only if counter
    // returns to its tick.
    if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= count) keyIndex = 0;
    // The match is exact and the index waits on one key at a time. Key ticks therefore have to be
    // whole numbers in strictly rising order: a key whose tick has been passed holds up those
    // behind it.
    if (static_cast<float>(prim.counter) != prim.keyFrames[static_cast<size_t>(keyIndex)]) return -1;
    return keyIndex;
}

// Red, green and blue are masked so that no sum carries into the next channel. Alpha is not
// masked, and the shift keeps its low eight bits, so it has to lie in 0 to 255: 256 would pack as
// 0.
uint32_t SharedPack(float alpha, int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(PrimToInt(alpha)) << 24) + ((static_cast<uint32_t>(red) & 0xFF) << 16) +
           ((static_cast<uint32_t>(green) & 0xFF) << 8) + (static_cast<uint32_t>(blue) & 0xFF);
}

// The next frame index, or false when a non-looping animation runs past count.
bool SharedAdvanceFrame(int32_t& frame, int32_t count, bool loop) {
    if (count < 1) count = 1;
    if (frame < 0) frame = 0;
    if (loop) {
        // With count 4 the index runs 0, 1, 2, 3, 0.
        frame = frame >= count - 1 ? 0 : frame + 1;
        return true;
    }
    if (frame >= count - 1) {
        // The index is parked one past the last frame, so a further call ends here again and
        // returns false.
        frame = count;
        return false;
    }
    ++frame;
    return true;
}

bool SharedFrameDue(const CEffectPrim& prim) {
    // A delay below 1 counts as 1, which also keeps the modulo from dividing by zero. With delay
    // 3, counter values 0, 3 and 6 are due.
    const int32_t delay = prim.animDelay < 1 ? 1 : prim.animDelay;
    return prim.counter % delay == 0;
}

}  // namespace

int PrimToInt(float value) { return tal::SaturatingInt(value); }

int PrimDegrees(float degrees) {
    // NaN and infinity become 0. Reducing before the cast keeps huge angles within int, and fmod
    // keeps the sign, so -450 gives -90 and callers must accept -359 to 359.
    if (!std::isfinite(degrees)) return 0;
    return static_cast<int>(std::fmod(degrees, 360.0f));
}

void CEffectPrim::StepAlpha() {
    // Keys are applied before the bounce and the fades, so those work from the new value. Both key
    // modes share keyIndex and keyValues, and alpha keys win if both flags are set.
    if (alphaKeysOn) {
        const int key = SharedDueKey(*this, keyIndex);
        if (key >= 0) {
            const size_t k = static_cast<size_t>(key);
            if (k < keyValues.size()) alpha = keyValues[k];
            if (k < keyAlphaMax.size()) alphaMax = keyAlphaMax[k];
            ++keyIndex;
        }
    } else if (alphaSpeedKeysOn) {
        const int key = SharedDueKey(*this, keyIndex);
        if (key >= 0) {
            const size_t k = static_cast<size_t>(key);
            if (k < keyValues.size()) alphaSpeed = keyValues[k];
            ++keyIndex;
        }
    }

    if (motionFlags & kSharedBounceFlag) {
        // The speed's sign is tested along with the bound, so an alpha resting on a bound is
        // turned back inwards once and not flipped again while it moves away.
        if ((alphaSpeed < 0.0f && alpha <= alphaMin) || (alphaSpeed >= 0.0f && alpha >= alphaMax))
            alphaSpeed = -alphaSpeed;
    }

    if (!autoFadeStarted && owner) {
        const int64_t ownerLeft = int64_t{owner->lifeTime} - owner->frameCounter;
        const int64_t left = int64_t{lifeTime} - counter;
        // True when the primitive would outlast its owner by more than one tick. With 80 ticks
        // left against the owner's 30, 80 > 31 starts a fade over 30 ticks; autoFadeStarted keeps
        // it from being worked out again.
        if (left > ownerLeft + 1) {
            motionFlags &= ~kSharedBounceFlag;
            autoFadeStarted = 1;
            alphaSpeed = SharedFadeSpeed(alpha, ownerLeft);
        }
    }

    // This comes after the owner's fade and so replaces its speed if both start on one tick. With
    // lifeTime 60, fadeOutFrame 40 and alpha 200 the speed is -10, times fadeOutFactor.
    if (counter == fadeOutFrame) {
        motionFlags &= ~kSharedBounceFlag;
        alphaSpeed = SharedFadeSpeed(alpha, int64_t{lifeTime} - counter) * fadeOutFactor;
    }

    alpha += alphaSpeed;
    // NaN passes both comparisons untouched, which is why it gets a test of its own afterwards.
    if (alpha < alphaMin) alpha = alphaMin;
    if (alpha > alphaMax) alpha = alphaMax;
    // 0 / 0 and infinity x 0 give no speed at all: the fade still ends at alphaMin.
    if (std::isnan(alpha)) alpha = std::isnan(alphaMin) ? 0.0f : alphaMin;
    packedColor = PackColor();
}

bool CEffectPrim::StepTextureFrame() {
    if (!SharedFrameDue(*this)) return true;
    return SharedAdvanceFrame(curMotion, textureCount, loopAnim != 0);
}

bool CEffectPrim::StepSpriteFrame() {
    if (!SharedFrameDue(*this)) return true;
    const int32_t count = actRes ? actRes->GetMotionCount(curAction) : 1;
    if (SharedAdvanceFrame(curMotion, count, loopAnim != 0)) return true;
    if (motionFlags & kSharedHoldLastFrameFlag) {
        // The advance has left curMotion one past the end. With five motions it goes from 5 back
        // to 4, and the same happens on each later due tick, so the last motion stays up.
        curMotion = count - 1;
        return true;
    }
    return false;
}

void CEffectPrim::CopyToSegments() {
    // At least one segment is written even when segmentCount is zero or negative.
    const int count = segmentCount < 1 ? 1 : segmentCount > kSegmentCount ? kSegmentCount : segmentCount;
    const uint32_t packed = PackColor();
    for (int i = 0; i < count; ++i) {
        PrimSegment& segment = segments[i];
        segment.pos = Pos();
        for (int j = 0; j < 12; ++j) segment.segParams[j] = segParams[j];
        segment.paramFloat14 = paramFloat14;
        segment.scale = scale;
        segment.direction = direction;
        segment.matrix = matrix;
        segment.red = red;
        segment.green = green;
        segment.blue = blue;
        segment.alpha = alpha;
        segment.packed = packed;
    }
}

void CEffectPrim::GetOwnerColor(uint8_t& red_, uint8_t& green_, uint8_t& blue_) const {
    if (!owner) return;
    // Each channel is overridden separately, and -1 leaves the caller's value in place, so the
    // caller must fill in its defaults first.
    if (owner->primRedOverride != -1) red_ = static_cast<uint8_t>(owner->primRedOverride & 0xFF);
    if (owner->primGreenOverride != -1) green_ = static_cast<uint8_t>(owner->primGreenOverride & 0xFF);
    if (owner->primBlueOverride != -1) blue_ = static_cast<uint8_t>(owner->primBlueOverride & 0xFF);
}

uint32_t CEffectPrim::PackColor() const { return SharedPack(alpha, red, green, blue); }

void CEffectPrim::AddStripQuad(int& faceCounter, int segmentIndex, int16_t alpha_, int16_t /*alpha2*/,
                               const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                               const Matrix& view, uint8_t textureIndex) {
    if (faceCounter < 0 || faceCounter >= kFaceLimit) return;
    CTexture* texture = TextureAt(textureIndex);
    if (!texture) return;

    const SharedStripPreset& preset = SharedFindPreset(scale);
    uint8_t r = preset.red, g = preset.green, b = preset.blue;
    int32_t destBlend = preset.destBlend;
    GetOwnerColor(r, g, b);
    if (owner && owner->primDestBlendOverride != -1) destBlend = owner->primDestBlendOverride;
    // Preset 3 ignores the caller's alpha: white at 80 packs to 0x50FFFFFF.
    const int16_t a = preset.alpha >= 0 ? preset.alpha : alpha_;
    const uint32_t colour = ((static_cast<uint32_t>(static_cast<uint16_t>(a)) & 0xFF) << 24) | (uint32_t{r} << 16) |
                            (uint32_t{g} << 8) | b;
    if (!FaceShows(colour, colour, colour)) {
        // Not projected, so the next quad cannot take this one's edge.
        stripEdge_.valid = false;
        faceCounter += 2;
        return;
    }

    float ua, ub;
    // Indices 0 to 20 come from the table; other values below 100 are divided here. From 100 up,
    // fixed tenth-wide slices of the texture are used instead.
    if (segmentIndex >= 0 && segmentIndex + 1 < kSharedStripUCount) {
        ua = kSharedStripU[static_cast<size_t>(segmentIndex)];
        ub = kSharedStripU[static_cast<size_t>(segmentIndex) + 1];
    } else if (segmentIndex < 100) {
        ua = static_cast<float>(segmentIndex) / 21.0f;
        ub = static_cast<float>(segmentIndex + 1) / 21.0f;
    } else if (segmentIndex == 100) {
        ua = 0.35f, ub = 0.45f;
    } else if (segmentIndex == 101) {
        ua = 0.45f, ub = 0.55f;
    } else {
        ua = 0.55f, ub = 0.65f;
    }
    const float vb = preset.bottomV;

    const Vector3 at = Pos();
    const Vector3 w1 = p1 + at, w2 = p2 + at, w3 = p3 + at, w4 = p4 + at;
    // The corners are projected straight into the two faces; the second
    // face repeats two corners of the first.
    PrimFace& first = faces[faceCounter];
    PrimFace& second = faces[faceCounter + 1];
    TLVertex* near = first.vertices;
    TLVertex* far = second.vertices;
    // A ring's quads share their edges: the near edge of this one is the
    // far edge of the last one, already projected through the same view.
    const auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const bool shared = stripEdge_.valid && stripEdge_.view == &view;
    if (shared && same(w1, stripEdge_.bottom))
        near[0] = stripEdge_.bottomVertex;
    else
        MakeScreenVertex(near[0], view, w1);
    MakeScreenVertex(near[1], view, w2);
    MakeScreenVertex(near[2], view, w3);
    if (shared && same(w4, stripEdge_.top))
        far[0] = stripEdge_.topVertex;
    else
        MakeScreenVertex(far[0], view, w4);
    // Saved before painting, because the next quad needs just the projection and paints its own
    // colour and u over the copy.
    stripEdge_ = {true, &view, w2, w3, near[1], near[2]};
    const auto paint = [colour](TLVertex& v, float u, float tv) {
        v.diffuse = colour;
        v.tu = u;
        v.tv = tv;
    };
    paint(near[0], ua, vb);
    paint(near[1], ub, vb);
    paint(near[2], ub, 0.0f);
    paint(far[0], ua, 0.0f);
    // These copies must follow the paint calls, as they carry colour and texture coordinates along
    // with the position. The faces are corners 1, 2, 3 and 4, 3, 1.
    far[1] = near[2];
    far[2] = near[0];
    for (PrimFace* face : {&first, &second}) {
        face->texture = texture;
        face->srcBlend = kPrimBlendSrcAlpha;
        face->destBlend = destBlend;
        if (g_renderer) g_renderer->AddRP(face, static_cast<uint32_t>(renderFlags));
        ++faceCounter;
    }
}

void FloatVectorAngle(float x, float y, uint16_t& angle) {
    const float length = std::sqrt(x * x + y * y);
    const float cx = x / length;
    const float cy = y / length;
    // The table's pi (3.141592) leaves cos 90 a hair above 0; the tolerance
    // keeps the axes on their whole degree.
    constexpr float kTableSlack = 1e-6f;
    // Cosine falls from 0 to 180, so the first degree at or below cx is the angle rounded up: 30.5
    // gives 31. A negative y mirrors it, so -30.5 gives 329.
    for (int a = 0; a <= 180; ++a) {
        if (GetCos(a) <= cx + kTableSlack) {
            angle = static_cast<uint16_t>(cy < 0.0f ? 360 - a : a);
            if (angle == 360) angle = 0;
            return;
        }
    }
    // Reached by a zero vector: its division yields NaN, every comparison fails and the result is
    // 180.
    angle = 180;
}
