/*
 * Plays a keyframed animation layer by layer. LoadStr takes a reference on the resource, Step
 * advances one frame and turns the keys into a drawing state per layer, and Render draws the
 * visible layers from those states. Step also projects the position to the screen anchor that
 * RenderLayer builds on, so a draw shows the placement of the last step. The slot, path and unload
 * count stored beside the resource pointer let DropResource decide whether that pointer may still
 * be used.
 */
#include "effect/object/CEZ2STRParticle.h"

#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// Every layer the resource can hold has a state here.
static_assert(CEZeffectRes::kMaxLayers <= CEZ2STRParticle::kMaxLayers);

namespace {

// Truncation toward zero that saturates instead of overflowing; NaN is 0.
int32_t StrTrunc(float value) {
    // Must come first: NaN fails both range tests below and would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The directory part of a resource name, separator included; empty without one.
std::string StrFolderOf(const std::string& name) {
    // A drive prefix is left out of the folder: "c:\fx\a.str" gives "\fx\", while "fx\a.str" gives
    // "fx\".
    size_t start = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    const size_t last = name.find_last_of("\\/");
    if (last == std::string::npos || last < start) return {};
    return name.substr(start, last + 1 - start);
}

const Matrix& StrCurrentView() {
    tal::WorldHost* host = tal::GetWorldHost();
    CView* view = host ? host->GetView() : nullptr;
    return view ? view->viewMatrix : kIdentityMatrix;
}

// Moves the texture frame by a delta key's mode over n textures. The modes
// that wrap or bounce need a frame to wrap over: without one the frame
// holds (or stays at 0 for the bounce).
void StrStepTextureFrame(StrLayerState& state, const StrKeyframe& key, int32_t n, int32_t frame) {
    float& tf = state.textureFrame;
    const float count = static_cast<float>(n);
    switch (key.animationMode) {
        case 1:
            tf += key.textureIndex;
            break;
        case 2:
            tf += key.animationStep;
            // This mode stops on the last texture: with 4 textures, 4.2 becomes 3.
            if (tf >= count) tf = count - 1.0f;
            break;
        case 3:
            tf += key.animationStep;
            // Removes whole rounds in one step and keeps the fraction: with 4 textures, 9.5
            // becomes 1.5.
            if (n > 0 && tf >= count) tf -= count * std::trunc(tf / count);
            break;
        case 4:
            tf -= key.animationStep;
            if (n > 0 && tf < 0.0f) {
                // fmod rather than repeated adds: a far negative frame must not spin.
                tf = std::fmod(tf, count);
                // fmod keeps the sign, so with 4 textures -5.5 becomes -1.5 and then 2.5. A tiny
                // negative value can round up to the full count when it is added, which the next
                // line turns back to 0.
                if (tf < 0.0f) tf += count;
                if (tf >= count) tf = 0.0f;
            }
            break;
        case 5: {
            // Folds a running count into a path to the last texture and back. With 4 textures m is
            // 3: a count of 2 gives 2, 4 gives 2 * 3 - 4 = 2, 5 gives 1 and 6 gives 0. The 64-bit
            // type keeps (q + 1) * m from overflowing when the count is saturated.
            const int64_t m = static_cast<int64_t>(n) - 1;
            if (m <= 0) {
                tf = 0.0f;
                break;
            }
            const float elapsed = static_cast<float>(static_cast<int64_t>(frame) - key.frame);
            const int64_t c = StrTrunc(elapsed * key.animationStep + tf);
            const int64_t q = c / m, r = c % m;
            tf = static_cast<float>(q % 2 != 0 ? (q + 1) * m - c : r);
            break;
        }
        default:
            break;
    }
}

// Adds one frame's worth of change. StepLayers calls this on each frame the delta key stays
// current, so an x of 2 moves the layer by 20 over ten frames. Blend and stage modes stay as the
// last base key set them.
void StrApplyDelta(StrLayerState& state, const StrKeyframe& key) {
    // The key read whole before the state is written: the compiler then adds
    // them four at a time without checking whether the two overlap.
    const float x = key.x, y = key.y;
    const float u = key.uv[0], v = key.uv[1], uSize = key.uv[2], vSize = key.uv[3];
    const float uv2[4] = {key.uv2[0], key.uv2[1], key.uv2[2], key.uv2[3]};
    const float cornerX[4] = {key.xOffsets[0], key.xOffsets[1], key.xOffsets[2], key.xOffsets[3]};
    const float cornerY[4] = {key.yOffsets[0], key.yOffsets[1], key.yOffsets[2], key.yOffsets[3]};
    const float colour[4] = {key.colour[0], key.colour[1], key.colour[2], key.colour[3]};
    const float rotation = key.rotation;
    state.x += x;
    state.y += y;
    state.u += u;
    state.v += v;
    state.uSize += uSize;
    state.vSize += vSize;
    for (int i = 0; i < 4; ++i) {
        state.uv2[i] += uv2[i];
        state.cornerX[i] += cornerX[i];
        state.cornerY[i] += cornerY[i];
    }
    state.red += colour[0];
    state.green += colour[1];
    state.blue += colour[2];
    state.alpha += colour[3];
    state.angle += rotation;
}

// Out of line: base keys are rare, and the deltas' loop stays small without them.
[[gnu::noinline]] void StrSetFromKey(StrLayerState& state, const StrKeyframe& key) { state = StrLayerState::FromKey(key); }

// Keeps the low eight bits, so a channel pushed out of range by deltas wraps instead of spilling
// into its neighbour: 300 becomes 44.
uint32_t StrColourByte(float value) { return static_cast<uint32_t>(StrTrunc(value)) & 0xFFu; }

}  // namespace

StrLayerState StrLayerState::FromKey(const StrKeyframe& key) {
    StrLayerState s;
    s.x = key.x;
    s.y = key.y;
    s.u = key.uv[0];
    s.v = key.uv[1];
    s.uSize = key.uv[2];
    s.vSize = key.uv[3];
    for (int i = 0; i < 4; ++i) {
        s.uv2[i] = key.uv2[i];
        s.cornerX[i] = key.xOffsets[i];
        s.cornerY[i] = key.yOffsets[i];
    }
    s.textureFrame = key.textureIndex;
    s.frameMode = key.animationMode;
    s.frameSpeed = key.animationStep;
    s.angle = key.rotation;
    s.red = key.colour[0];
    s.green = key.colour[1];
    s.blue = key.colour[2];
    s.alpha = key.colour[3];
    s.srcBlend = key.srcBlend;
    s.destBlend = key.destBlend;
    s.stageMode = key.stageMode;
    return s;
}

CEZ2STRParticle::CEZ2STRParticle(float x, float y, float z, int32_t renderFlags) : CParticle(x, y, z, renderFlags) {}

CEZ2STRParticle::~CEZ2STRParticle() { DropResource(); }

void CEZ2STRParticle::DropResource() {
    if (res) {
        // After the manager emptied a cache the pointer may name a deleted
        // resource: release only the one the manager still holds there.
        CResMgr& resources = CResMgr::GetInstance();
        // An unchanged unload count settles the question without a lookup. Otherwise the cache is
        // searched by slot and path and only the pointers are compared, so a deleted resource is
        // not touched.
        const bool held = resources.UnloadCount() == resUnloads || resources.FindCached(resSlot, resPath) == res;
        if (held && res->RefCount() > 0) res->Release();
    }
    // Cleared whether or not a reference was released, so a second call does nothing.
    res = nullptr;
    clip = nullptr;
    resSlot = -1;
    resPath.clear();
}

void CEZ2STRParticle::Reset() {
    CParticle::Reset();
    DropResource();
    layerStates.fill(StrLayerState{});
    finishedLayers = 0;
    layersToFinish = 0;
    layerVisible.fill(0);
    keyIndex.fill(0);
    anchor[0] = anchor[1] = anchor[2] = 0.0f;
    frame = 0;
    loop = 0;
    fileName.clear();
    folder.clear();
    endFrame = 0;
    stopping = 0;
    stopTime = 0;
    repeatCount = 0;
    startDelay = 0;
    rotation = 0.0f;
    // Scale and alpha are factors and must restart at 1; at 0 every corner would fall on one point
    // and the picture would be transparent.
    scale = 1.0f;
    alphaFactor = 1.0f;
    visible = 1;
}

void CEZ2STRParticle::LoadStr(const char* name) {
    // Must run before the new lookup, since it needs the old resource's pointer, slot and path to
    // release it.
    DropResource();
    fileName = name ? name : "";
    folder = StrFolderOf(fileName);
    CResMgr& resources = CResMgr::GetInstance();
    // A resource of another type gives null here just like a missing one; Step then returns false
    // at once.
    if (!fileName.empty()) res = dynamic_cast<CEZeffectRes*>(resources.Get(fileName.c_str()));
    if (res) {
        res->AddRef();
        resSlot = res->Slot();
        resPath = res->GetName();
        resUnloads = resources.UnloadCount();
    }
    Restart();
}

// Rewinds to the first frame and key. The layer states are left alone, as a base key overwrites
// its layer's state in full.
void CEZ2STRParticle::Restart() {
    if (!res) return;
    finishedLayers = 0;
    frame = 0;
    clip = res;
    const int32_t layers = std::clamp(clip->layerCount, 0, kMaxLayers);
    layersToFinish = layers;
    // An empty layer 0 has no last key to reach, so the run does not wait for it: 5 layers then
    // need 4 to finish.
    if (layers > 0 && clip->layers[0].keyframeCount <= 0) --layersToFinish;
    keyIndex.fill(0);
}

bool CEZ2STRParticle::Step(float dx, float dy, float dz) {
    if (!res) return false;
    if (startDelay > 0) {
        // While the delay runs, no frame passes and the anchor is not updated; true tells the
        // caller that the particle is still going.
        startDelay -= kTickMs;
        return true;
    }
    // Latched, because stopTime counts down below and may pass through 0, which would otherwise
    // look like no stop at all.
    if (stopTime != 0) stopping = 1;
    if (stopping && frame >= stopTime) {
        life = -1.0f;
        return false;
    }
    if (finishedLayers >= layersToFinish) {
        if (loop == 0 && frame >= endFrame && frame >= stopTime) {
            // Repeats are spent only at the end of a run that does not loop: a count of 2 allows
            // two further runs, three in all. A finished run that has not yet reached endFrame or
            // stopTime restarts without using one up.
            if (repeatCount <= 0) {
                life = -1.0f;
                return false;
            }
            --repeatCount;
        }
        Restart();
    }
    TLVertex screen;
    // Projected anew on each step, so the anchor follows both the particle and the camera.
    if (g_renderer) g_renderer->ProjectVertex(position, StrCurrentView(), &screen);
    anchor[0] = screen.x + dx;
    anchor[1] = screen.y + dy;
    anchor[2] = screen.z + dz;
    const int32_t layers = clip ? std::clamp(clip->layerCount, 0, kMaxLayers) : 0;
    StepLayers(layers);
    // Raised only after the layers are stepped, so the first step of a run handles the keys of
    // frame 0.
    ++frame;
    if (stopping) stopTime -= kTickMs;
    return true;
}

void CEZ2STRParticle::StepLayers(int32_t layers) {
    if (layers <= 0) return;
    // Everything the loop reads held in locals: the flag stores below are
    // bytes, which would otherwise make the compiler read them all again.
    const int32_t now = frame;
    const StrKeyTrack* tracks = clip->tracks.data();
    int32_t finished = finishedLayers;
    for (int32_t l = 0; l < layers; ++l) {
        const size_t at = static_cast<size_t>(l);
        const StrKeyTrack& track = tracks[at];
        const StrKeyframe* keys = track.keys;
        const int32_t count = track.count;
        int32_t index = keyIndex[at];
        uint8_t visible = 0;
        // Unsigned: a used-up layer (-1) fails the same test as an index past the keys.
        if (static_cast<uint32_t>(index) < static_cast<uint32_t>(count) && now >= keys[index].frame) {
            const StrKeyframe* key = &keys[index];
            // The next key takes over only on its exact frame. Take a base key and a delta key at
            // frame 0 and a base key at 10: frame 0 sets the state, frames 1 to 9 add the delta,
            // and frame 10 applies the last key. Reaching that key sets the index to -1 and counts
            // the layer as finished, so it is hidden from frame 11.
            if (now > key->frame && index < count - 1 && key[1].frame == now) {
                ++key;
                if (++index >= count - 1) {
                    index = -1;
                    ++finished;
                }
            }
            StrLayerState& state = layerStates[at];
            if (key->type == 0) {
                StrSetFromKey(state, *key);
                // The delta key on the base key's own frame takes over from the next frame.
                if (index != -1 && index < count - 1 && key[1].frame == key->frame) ++index;
            } else {
                StrApplyDelta(state, *key);
                StrStepTextureFrame(state, *key, track.textureCount, now);
            }
            keyIndex[at] = index;
            visible = 1;
        }
        layerVisible[at] = visible;
    }
    finishedLayers = finished;
}

void CEZ2STRParticle::Skip(float fraction) {
    if (!clip) return;
    // A damaged frame count must not stall the game: at most ten minutes of ticks.
    constexpr int32_t kMaxSkipSteps = 36000;
    // Half of 200 frames makes 100 steps; a negative or NaN product makes none. These are real
    // steps, so they also use up a start delay, and the loop ends early when the particle does.
    const float wanted = static_cast<float>(clip->frameCount) * fraction;
    const int32_t steps = std::min(StrTrunc(wanted), kMaxSkipSteps);
    for (int32_t i = 0; i < steps; ++i)
        if (!Step(0.0f, -80.0f, 0.0f)) break;
}

void CEZ2STRParticle::Render(const Matrix& viewMatrix) {
    if (!clip || !visible || !g_renderer) return;
    float px = 0.0f, py = 0.0f, rhw = 0.0f;
    g_renderer->ProjectPoint(position, viewMatrix, &px, &py, &rhw);
    // Converts the depth at the particle's position into a screen size, which scales each layer's
    // corners and its offset from the canvas centre.
    float size = g_renderer->ProjectSize(rhw);
    if (followActor == 1)
        if (auto* actor = dynamic_cast<CGameActor*>(FindActor(actorId))) actor->ApplySizeScale(size);
    const int32_t layers = std::clamp(clip->layerCount, 0, kMaxLayers);
    // Layer 0 holds no picture.
    for (int32_t l = 1; l < layers; ++l)
        if (layerVisible[static_cast<size_t>(l)]) RenderLayer(l, px, py, rhw, size);
}

void CEZ2STRParticle::RenderLayer(int32_t l, float px, float py, float rhw, float size) {
    const StrLayerState& s = layerStates[static_cast<size_t>(l)];
    RPQuad* quad = g_renderer->BorrowQuadRP();
    if (!quad) return;
    quad->vertices = quad->quadVertices;
    quad->vertexCount = 4;
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->primitiveType = 5;
    TLVertex* v = quad->quadVertices;

    float xs[4], ys[4], us[4], vs[4];
    const float uEnd = s.u + s.uSize, vEnd = s.v + s.vSize;
    // Corners 0 and 3 carry the start u and corners 1 and 2 the end u in both branches. Only the
    // vertex order changes, so that vertices 0 and 1 get the smaller x even when the layer is
    // mirrored.
    if (s.cornerX[1] > s.cornerX[0]) {
        const float x[4] = {s.cornerX[3], s.cornerX[0], s.cornerX[2], s.cornerX[1]};
        const float u[4] = {s.u, s.u, uEnd, uEnd};
        std::copy(x, x + 4, xs);
        std::copy(u, u + 4, us);
    } else {
        const float x[4] = {s.cornerX[2], s.cornerX[1], s.cornerX[3], s.cornerX[0]};
        const float u[4] = {uEnd, uEnd, s.u, s.u};
        std::copy(x, x + 4, xs);
        std::copy(u, u + 4, us);
    }
    // The same for the height: vertices 0 and 2 get the greater y in both branches, and the v
    // coordinate stays with its corner.
    if (s.cornerY[2] > s.cornerY[1]) {
        const float y[4] = {s.cornerY[3], s.cornerY[0], s.cornerY[2], s.cornerY[1]};
        const float tv[4] = {vEnd, s.v, vEnd, s.v};
        std::copy(y, y + 4, ys);
        std::copy(tv, tv + 4, vs);
    } else {
        const float y[4] = {s.cornerY[0], s.cornerY[3], s.cornerY[1], s.cornerY[2]};
        const float tv[4] = {s.v, vEnd, s.v, vEnd};
        std::copy(y, y + 4, ys);
        std::copy(tv, tv + 4, vs);
    }

    // 1024 angle units to the turn.
    const float a = static_cast<float>(s.angle / 2.8444444444444446 / 180.0 * 3.141592);
    const float ca = std::cos(a), sa = std::sin(a);
    const bool mirrored = CGameState::IsGlobalMode2();
    for (int i = 0; i < 4; ++i) {
        const float xr = xs[i] * ca - ys[i] * sa;
        const float yr = ys[i] * ca + xs[i] * sa;
        // Layer positions are relative to the point (320, 240), which lands exactly on the anchor.
        float x = (s.x - 320.0f + xr) * size + anchor[0];
        const float t = (s.y - 240.0f + yr) * size;
        // The mirrored form equals 2 * py - (anchor + t), a reflection about the projected
        // position. With py 200, anchor 120 and t 10, the normal y is 130 and the mirrored one
        // 270.
        float y = mirrored ? anchor[1] - t + 2.0f * (py - anchor[1]) : anchor[1] + t;
        // Scaling is about the projected position, not the anchor, so the lift grows too: at scale
        // 2 a point 80 above it ends up 160 above.
        x = px + (x - px) * scale;
        y = py + (y - py) * scale;
        v[i].x = x;
        v[i].y = y;
    }
    // Turns the whole animation, in degrees, about the projected position, after each layer's own
    // angle. Zero and negative values leave it unturned.
    if (rotation > 0.0f) {
        Matrix turn;
        turn.MakeZRotation(rotation / 180.0f * 3.141592f);
        for (int i = 0; i < 4; ++i) {
            const float dx = v[i].x - px, dy = v[i].y - py;
            v[i].x = px + dx * turn.m[0][0] + dy * turn.m[1][0];
            v[i].y = py + dx * turn.m[0][1] + dy * turn.m[1][1];
        }
    }

    StrLayer& layer = clip->layers[static_cast<size_t>(l)];
    // The frame can be negative, for example -1 after mode 2 on a layer without textures, so the
    // index is held at 0 or above.
    const int index = std::max(0, StrTrunc(s.textureFrame));
    CTexture* texture = folder.empty() ? layer.GetTexture(index) : layer.GetTextureIn(index, folder.c_str());
    float uScale = 1.0f, vScale = 1.0f;
    UsedFraction(texture, uScale, vScale);

    // The shift leaves only the low eight bits of the alpha: 255 at a factor of 0.5 truncates to
    // 127 and fills the top byte.
    const uint32_t diffuse = (static_cast<uint32_t>(StrTrunc(alphaFactor * s.alpha)) << 24) +
                             (StrColourByte(s.red) << 16) + (StrColourByte(s.green) << 8) + StrColourByte(s.blue);
    // The depth every layer is drawn at; the order between layers comes from rhw.
    const float depth = std::bit_cast<float>(0x38021CC8u);
    // Each higher layer gets a slightly smaller value: layer 3 is 0.00003 below the particle's
    // own.
    const float layerRhw = rhw - static_cast<float>(l) * 0.00001f;
    for (int i = 0; i < 4; ++i) {
        v[i].tu = us[i] * uScale;
        v[i].tv = vs[i] * vScale;
        v[i].diffuse = diffuse;
        v[i].specular = 0xFFFFFFFFu;
        v[i].z = depth;
        v[i].rhw = layerRhw;
    }
    quad->texture = texture;
    quad->srcBlend = s.srcBlend;
    quad->destBlend = s.destBlend;
    quad->stageMode = s.stageMode;
    // Added at each draw, because SetRenderFlags and LaunchSound on the effect overwrite the whole
    // field.
    renderFlags |= static_cast<int32_t>(kStrRenderFlag);
    if (submit) submit(quad, renderFlags);
}
