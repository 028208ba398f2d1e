/*
 * Plays a layered keyframe animation over the owner. StepStrAnimation advances one logic tick per
 * call: it projects the owner's position, moves the layer slots along their keys and leaves the
 * resulting values in each slot's state. Render later reads the same slots, and DrawStrLayer turns
 * a state into one textured quad, so the picture is as current as the last step. SizeStrLayers
 * must have sized the slots first. A play is over when strLayersDone reaches strLayerGoal.
 */
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/renderer/CRenderer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Value slots of a layer state.
enum StrStepSlot : int {
    kStrStepTexFrame = 18,
    kStrStepTexAnimType = 19,
    kStrStepTexAnimStep = 20,
    kStrStepAngle = 21,
    kStrStepRed = 22,
    kStrStepAlpha = 25,
    kStrStepSrcBlend = 26,
    kStrStepDestBlend = 27,
    kStrStepPreset = 28,
};

// A float truncated to a whole number; file values far outside the int
// range (or NaN) must not make the conversion undefined.
int StrStepTrunc(float value) {
    if (!(value == value)) return 0;
    // 2147483520 is the largest float below 2 to the power 31, so the limit itself still converts
    // exactly.
    if (value >= 2147483520.0f) return 2147483520;
    if (value <= -2147483520.0f) return -2147483520;
    return static_cast<int>(value);
}

// Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
uint32_t StrStepByte(float value) { return static_cast<uint32_t>(StrStepTrunc(value)) & 0xFFu; }

// Flattens a key into the slot layout: 0-1 position, 2-5 and 6-9 the two texture windows, 10-13
// and 14-17 the corner offsets, then the named slots. DrawStrLayer reads the first slots by plain
// number, so a change of order must be made in both places.
void StrStepValues(const StrKeyframe& key, float* out) {
    out[0] = key.x;
    out[1] = key.y;
    std::copy(key.uv, key.uv + 4, out + 2);
    std::copy(key.uv2, key.uv2 + 4, out + 6);
    std::copy(key.xOffsets, key.xOffsets + 4, out + 10);
    std::copy(key.yOffsets, key.yOffsets + 4, out + 14);
    out[kStrStepTexFrame] = key.textureIndex;
    out[kStrStepTexAnimType] = static_cast<float>(key.animationMode);
    out[kStrStepTexAnimStep] = key.animationStep;
    out[kStrStepAngle] = key.rotation;
    std::copy(key.colour, key.colour + 4, out + kStrStepRed);
    out[kStrStepSrcBlend] = static_cast<float>(key.srcBlend);
    out[kStrStepDestBlend] = static_cast<float>(key.destBlend);
    out[kStrStepPreset] = static_cast<float>(key.stageMode);
}

// An adding key: positions, windows, corners, angle and colour grow by the
// key's values; the texture number moves by the key's animation type.
void StrStepAdd(const StrKeyframe& key, float* state, int textures, int sinceKey) {
    float values[CTalEffect::kStrStateValues];
    StrStepValues(key, values);
    for (int i = 0; i < CTalEffect::kStrStateValues; ++i) {
        // Blend modes, preset and the animation slots are left out of the sum, so they keep what
        // the last replacing key wrote.
        if (i < kStrStepTexFrame || (i >= kStrStepAngle && i <= kStrStepAlpha)) state[i] += values[i];
    }
    float& tex = state[kStrStepTexFrame];
    const float n = static_cast<float>(textures);
    switch (key.animationMode) {
    case 1:
        tex += key.textureIndex;
        break;
    case 2:
        tex += key.animationStep;
        // Stops on the last texture. With no textures this gives -1, which DrawStrLayer raises to
        // 0.
        if (tex >= n) tex = n - 1.0f;
        break;
    case 3:
        tex += key.animationStep;
        // Wraps to the start and keeps the fraction: with 4 textures, 3.5 plus a step of 1 is 4.5
        // and becomes 0.5.
        if (tex >= n && textures > 0) tex -= n * static_cast<float>(StrStepTrunc(tex / n));
        break;
    case 4:
        tex -= key.animationStep;
        if (tex < 0.0f && textures > 0) {
            // Runs backwards. Truncation goes toward zero, so a small negative survives the first
            // line and the second lifts it: with 4 textures, -0.5 becomes 3.5.
            tex -= n * static_cast<float>(StrStepTrunc(tex / n));
            if (tex < 0.0f) tex += n;
        }
        break;
    case 5: {
        const int t = StrStepTrunc(tex + static_cast<float>(sinceKey) * key.animationStep);
        const int m = textures - 1;
        // One texture has nowhere to go back and forth: it stays on texture 0.
        if (m <= 0) {
            tex = 0.0f;
            break;
        }
        // Folds t into a back-and-forth run. With 4 textures m is 3, so t of 3, 4, 5 and 6 gives
        // 3, 2, 1 and 0. An odd q is the way back.
        const int q = t / m;
        tex = static_cast<float>(q % 2 != 0 ? (q + 1) * m - t : t - q * m);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Counts the layers that must finish before a play is over. A layer finishes by reaching its last
// key, which a first layer without keys cannot do, so it is left out: 5 layers then give a goal of
// 4.
int tal::StrLayerGoal(const CEZeffectRes& res) {
    const int layers = std::clamp(res.layerCount, 0, CEZeffectRes::kMaxLayers);
    return layers > 0 && res.layers[0].keyframeCount <= 0 ? layers - 1 : layers;
}

bool CTalEffect::StepStrAnimation(float dx, float dy, float dz) {
    if (!strRes) return false;
    // The end is noticed one step after the last layer finished, so the final keys still get their
    // tick. strRepeats counts extra plays: 0 ends after one play, 2 after three.
    if (strLayersDone >= strLayerGoal) {
        ++strPlays;
        if (strPlays > strRepeats) return false;
        RestartStrAnimation();
    }
    Vector3 screen;
    // If projection fails, the previous screen point stays. The offsets are added in screen units
    // and are not scaled with distance.
    if (ProjectToScreen(OwnerPos(), screen)) {
        screenPointX = screen.x + dx;
        screenPointY = screen.y + dy;
        screenPointZ = screen.z + dz;
    }
    strOffsetCustom = dx == 0.0f && dy == -80.0f && dz == 0.0f ? 0 : 1;

    const int layers = std::min(std::clamp(strRes->layerCount, 0, std::min(CEZeffectRes::kMaxLayers, kStrLayerSlots)),
                                static_cast<int>(strLayers.size()));
    for (int l = 0; l < layers; ++l) {
        StrLayerSlot& slot = strLayers[static_cast<size_t>(l)];
        slot.on = 0;
        const StrLayer& layer = strRes->layers[static_cast<size_t>(l)];
        const int count = layer.keyframeCount;
        int k = slot.keyIndex;
        const StrKeyframe* current = count > 0 && k < count ? layer.Key(k) : nullptr;
        // Before its first key's frame a layer stays switched off, as on was cleared above.
        if (!current || frameCounter < current->frame) continue;
        // A file's key may sit at any frame: the distance is taken in 64 bits.
        const int sinceKey = static_cast<int>(
            std::min<int64_t>(int64_t{frameCounter} - current->frame, std::numeric_limits<int>::max()));
        // A missing next key (the layer sits on its last one) is never reached.
        const StrKeyframe* next = nullptr;
        // The next key is taken only when its frame equals frameCounter exactly. The counter must
        // therefore move by one per step; jumping over a key's frame would leave the layer on the
        // old key.
        if (sinceKey > 0 && (next = layer.Key(k + 1)) && next->frame == frameCounter) {
            ++k;
            slot.keyIndex = k;
            // Reaching the last key counts the layer as done. That key is still applied below on
            // this tick, through current.
            if (k >= count - 1) {
                slot.keyIndex = -1;
                ++strLayersDone;
            }
            current = next;
        }
        const StrKeyframe& key = *current;
        float* state = slot.state.data();
        // A type 0 key replaces the state; other types add to it on each step. If a type 0 key and
        // an adding key share frame 10, the first sets x to 100 and hands over to the second. With
        // an adding x of 2, frame 13 then shows 106.
        if (key.type == 0) {
            StrStepValues(key, state);
            // The -1 of a finished layer must not be advanced, or the layer would point at key 0
            // again.
            if (slot.keyIndex != -1 && (next = layer.Key(k + 1)) && next->frame == key.frame) ++slot.keyIndex;
        } else {
            StrStepAdd(key, state, std::clamp(layer.textureCount, 0, StrLayer::kMaxTextures), sinceKey);
        }
        slot.on = 1;
    }
    return true;
}

// Discards old slot contents and sizes the list to the clamped layer count; without a resource the
// list is empty. Step and Render both limit themselves by this size.
void CTalEffect::SizeStrLayers() {
    const int layers = strRes ? std::clamp(strRes->layerCount, 0, std::min(CEZeffectRes::kMaxLayers, kStrLayerSlots)) : 0;
    strLayers.assign(static_cast<size_t>(layers), StrLayerSlot{});
}

// Rewinds the keys but leaves slot states and strPlays alone. Setting frameCounter to 0 also
// restarts the count that OnProcess compares with lifeTime.
void CTalEffect::RestartStrAnimation() {
    strLayersDone = 0;
    frameCounter = 0;
    strLayerGoal = strRes ? tal::StrLayerGoal(*strRes) : 0;
    for (StrLayerSlot& slot : strLayers) slot.keyIndex = 0;
}

void CTalEffect::Render(const Matrix& view) {
    // forceRender draws the effect even while the player has effects switched off.
    if (!tal::GetGameStateHost().IsEffectOn() && !forceRender) return;
    if (!strRes || !owner) return;
    const size_t layers = std::min(static_cast<size_t>(std::clamp(strRes->layerCount, 0, CEZeffectRes::kMaxLayers)),
                                   strLayers.size());
    // Layer 0 only times the animation.
    for (size_t l = 1; l < layers; ++l) {
        if (strLayers[l].on == 1) DrawStrLayer(static_cast<int>(l), strLayers[l].state.data(), view);
    }
}

void CTalEffect::DrawStrLayer(int layer, const float* state, const Matrix& view) {
    if (!g_renderer || !strRes || !state || layer < 0 || layer >= CEZeffectRes::kMaxLayers) return;
    const Vector3 at = OwnerPos();
    const float point[3] = {at.x, at.y, at.z};
    float px = 0.0f, py = 0.0f, rhw = 0.0f;
    // The owner's projected point gives the size and the mirror axis here; the place on screen
    // comes from the point saved by the last step.
    g_renderer->ProjectPoint(point, view, &px, &py, &rhw);
    const float scale = g_renderer->ProjectSize(rhw);

    RPQuad* quad = g_renderer->BorrowQuadRP();
    quad->Init(quad->quadVertices, 4);
    quad->primitiveType = 5;
    TLVertex* v = quad->quadVertices;

    const float* cornerX = state + 10;
    const float* cornerY = state + 14;
    const float u0 = state[2], v0 = state[3];
    const float u1 = state[2] + state[4], v1 = state[3] + state[5];
    // Strip order: corner 3, 0, 2, 1.
    constexpr int kCorner[4] = {3, 0, 2, 1};
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        const int c = kCorner[i];
        xs[i] = cornerX[c];
        ys[i] = cornerY[c];
        // Corners 0 and 3 take the left edge of the window, and 0 and 1 the top, so corner 2 gets
        // u1 and v1.
        v[i].tu = c == 0 || c == 3 ? u0 : u1;
        v[i].tv = c == 0 || c == 1 ? v0 : v1;
    }
    // Mirrored corners keep the strip facing the same way.
    if (cornerX[1] <= cornerX[0]) {
        // Positions 0 and 2, and 1 and 3, differ only in their side of the quad. Swapping x
        // together with tu keeps the image on its corners.
        for (auto [a, b] : {std::pair{0, 2}, std::pair{1, 3}}) {
            std::swap(xs[a], xs[b]);
            std::swap(v[a].tu, v[b].tu);
        }
    }
    if (cornerY[2] <= cornerY[1]) {
        for (auto [a, b] : {std::pair{0, 1}, std::pair{2, 3}}) {
            std::swap(ys[a], ys[b]);
            std::swap(v[a].tv, v[b].tv);
        }
    }

    StrLayer& strLayer = strRes->layers[static_cast<size_t>(layer)];
    CTexture* texture = strLayer.GetTexture(std::max(0, StrStepTrunc(state[kStrStepTexFrame])));
    float uScale = 1.0f, vScale = 1.0f;
    UsedFraction(texture, uScale, vScale);

    // The file's angle has 1024 units to a turn: 256 divided by 2.8444 is 90 degrees, then
    // radians.
    const float a = state[kStrStepAngle] / 2.8444444444444f / 180.0f * 3.141592f;
    const float s = std::sin(a), c = std::cos(a);
    const bool mirrored = CGameState::IsGlobalMode2();
    const uint32_t diffuse = StrStepByte(state[kStrStepAlpha]) << 24 | StrStepByte(state[kStrStepRed]) << 16 |
                             StrStepByte(state[kStrStepRed + 1]) << 8 | StrStepByte(state[kStrStepRed + 2]);
    const float depth = std::bit_cast<float>(0x38021CC8u);
    for (int i = 0; i < 4; ++i) {
        const float rx = xs[i] * c - ys[i] * s;
        const float ry = xs[i] * s + ys[i] * c;
        // A state position of 320, 240 lands exactly on the saved screen point; x of 330 lies 10
        // times scale to its right. Corners are rotated before this shift, so they turn about the
        // layer's own position.
        v[i].x = (rx + state[0] - 320.0f) * scale + screenPointX;
        const float y = (ry + state[1] - 240.0f) * scale + screenPointY;
        // Reflects y about the owner's projected point: with py at 200, a y of 120 becomes 280.
        v[i].y = mirrored ? 2.0f * py - y : y;
        v[i].z = depth;
        v[i].rhw = rhw;
        v[i].diffuse = diffuse;
        v[i].specular = 0xFFFFFFFFu;
        v[i].tu *= uScale;
        v[i].tv *= vScale;
    }
    quad->texture = texture;
    quad->srcBlend = StrStepTrunc(state[kStrStepSrcBlend]);
    quad->destBlend = StrStepTrunc(state[kStrStepDestBlend]);
    quad->stageMode = StrStepTrunc(state[kStrStepPreset]);
    g_renderer->AddRP(quad, 5);
}

bool CTalEffect::PlayStrAnimation() { return StepStrAnimation(0.0f, -80.0f, 0.0f); }

bool CTalEffect::PlayStrAnimationAtOwner() { return StepStrAnimation(0.0f, 0.0f, 0.0f); }

// When the play is over, the end shows in frameCounter as well as in the result.
bool CTalEffect::PlayStrAnimationOnce() {
    const bool stepped = StepStrAnimation(0.0f, -80.0f, 0.0f);
    if (!stepped) frameCounter = kEndFrame;
    return stepped;
}

// Restarts whenever a step reports the end, and returns true even without a resource. strPlays is
// not reset, so once the repeats are used up this restart follows each further play. On that tick
// the layers keep their last state.
bool CTalEffect::PlayStrAnimationLoop() {
    if (!StepStrAnimation(0.0f, -80.0f, 0.0f) && strRes) RestartStrAnimation();
    return true;
}
