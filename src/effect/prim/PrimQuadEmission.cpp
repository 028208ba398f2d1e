/*
 * Projects the corners of textured effect quads, fills entries of the primitive's faces array and
 * hands each triangle to the renderer. The face counter belongs to the caller, picks the next free
 * entry and rises once per triangle, so passing the same one from quad to quad appends. Both quad
 * methods give up without a texture, then pack the colour, choose the blend factors and project
 * through MakeScreenVertex. The remaining code serves those draws: trail history, corner rotation,
 * camera angles left in the tags of the first two bands, and the test of whether the owner's
 * effect may show.
 */
#include "effect/prim/CEffectPrim.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/OptionBits.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kQuadFrontDepth = 1e-9f;
// Added to rhw, the reciprocal of w, so a vertex is drawn as if nearer: at w = 1000, 0.001 becomes
// 0.001045, which is a w of about 957.
constexpr float kQuadPullRhw = 4.5e-5f;
// The camera's latitude when the game mode has no camera.
constexpr float kQuadDefaultLatitude = -45.0f;

enum QuadDepthMode : uint8_t { kQuadDepthPlain = 0, kQuadDepthFront = 1, kQuadDepthPulled = 2, kQuadDepthScreen = 3 };

// The effect whose target point names a second actor that can hide it too.
constexpr int32_t kQuadSecondActorEffect = 232;

// On combat maps (either of the world's first two map-kind flags) the party
// stays visible whatever hides it.
bool QuadPartyShown(const CWorld& world, uint32_t id) {
    if (world.mapKindFlags[0] != 1 && world.mapKindFlags[1] != 1) return false;
    return GetGameState().IsPartyMember(id, true);
}

bool QuadActorHidden(const CGameActor& actor) {
    return !actor.visible || !actor.shown || IsOptionBit2(actor.optionBits);
}

}  // namespace

// The corners go round the quad: a and b take v1_, c and d take v0_, and a and d share u0. A call
// that draws raises faceCounter by two.
void CEffectPrim::AddQuad(int& faceCounter, int16_t alpha_, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                          const Matrix& view, int16_t blendMode, int8_t textureIndex, bool absolute, uint8_t red_,
                          uint8_t green_, uint8_t blue_, float v0_, float v1_, float u0, float u1,
                          uint8_t depthMode) {
    // One test covers both triangles, so faces needs room for one entry beyond the last index
    // accepted here.
    if (faceCounter < 0 || faceCounter >= kFaceLimit) return;
    CTexture* texture = TextureAt(textureIndex);
    if (!texture) return;

    GetOwnerColor(red_, green_, blue_);
    // Only the low byte of alpha survives: 256 becomes 0 and -1 becomes 255, so callers have to
    // keep it within 0..255.
    const uint32_t colour = ((static_cast<uint32_t>(static_cast<uint16_t>(alpha_)) & 0xFF) << 24) |
                            (uint32_t{red_} << 16) | (uint32_t{green_} << 8) | blue_;
    int32_t destBlend = blendMode != 0 ? kPrimBlendInvSrcAlpha : kPrimBlendOne;
    if (owner && owner->primDestBlendOverride != -1) destBlend = owner->primDestBlendOverride;
    int32_t srcBlend = kPrimBlendSrcAlpha;
    // Modes 10 and 99 are applied after the owner's override and so win over it; for the other
    // modes the override replaces the destination factor alone.
    if (blendMode == 10) {
        srcBlend = kPrimBlendOne;
        destBlend = kPrimBlendZero;
    } else if (blendMode == 99) {
        destBlend = kPrimBlendInvSrcAlpha;
    }
    if (!absolute) {
        const Vector3 at = Pos();
        a += at;
        b += at;
        c += at;
        d += at;
    }

    // Screen-aligned quads keep their width about the primitive's own point.
    float centreX = 0.0f;
    float lift = 0.0f;
    if (depthMode == kQuadDepthScreen) {
        float centreY = 0.0f, rhw = 0.0f;
        if (g_renderer) g_renderer->ProjectPoint(pos, view, &centreX, &centreY, &rhw);
        const int height = g_renderer ? g_renderer->height : 0;
        // The product is formed before the integer division, which drops the fraction: a height of
        // 600 gives -18000 / 480 = -37 pixels, before liftFactor scales it.
        lift = static_cast<float>(-30 * height / 480) * liftFactor;
    }

    // The depth change works on projected vertices, so finish has to run after put has filled all
    // three. It raises faceCounter last, which moves the second triangle on to the next entry.
    auto finish = [&](PrimFace& face, bool secondTriangle) {
        face.texture = texture;
        face.srcBlend = srcBlend;
        face.destBlend = destBlend;
        TLVertex* v = face.vertices;
        switch (depthMode) {
        case kQuadDepthFront:
            for (int i = 0; i < 3; ++i) v[i].z = kQuadFrontDepth, v[i].rhw = 1.0f;
            break;
        case kQuadDepthPulled:
            for (int i = 0; i < 3; ++i) {
                v[i].rhw += kQuadPullRhw;
                v[i].z = RhwToZ(v[i].rhw);
            }
            break;
        case kQuadDepthScreen: {
            const float half = std::fabs(v[0].x - v[1].x) / 2.0f;
            v[0].x = centreX + half;
            v[1].x = centreX - half;
            // The third vertex is c in the first triangle, on b's side, and a in the second, on
            // d's side; hence the change of sign.
            v[2].x = secondTriangle ? centreX + half : centreX - half;
            for (int i = 0; i < 3; ++i) {
                v[i].y += lift;
                v[i].z = kQuadFrontDepth;
                v[i].rhw = 1.0f;
            }
            break;
        }
        default:
            break;
        }
        if (g_renderer) g_renderer->AddRP(&face, static_cast<uint32_t>(renderFlags));
        ++faceCounter;
    };

    // Each corner is projected once: the two triangles share a and c.
    TLVertex pa, pb, pc, pd;
    MakeScreenVertex(pa, view, a);
    MakeScreenVertex(pb, view, b);
    MakeScreenVertex(pc, view, c);
    MakeScreenVertex(pd, view, d);
    auto put = [colour](TLVertex& out, const TLVertex& from, float u, float v) {
        out = from;
        out.diffuse = colour;
        out.tu = u;
        out.tv = v;
    };
    PrimFace& first = faces[faceCounter];
    put(first.vertices[0], pa, u0, v1_);
    put(first.vertices[1], pb, u1, v1_);
    put(first.vertices[2], pc, u1, v0_);
    finish(first, false);
    PrimFace& second = faces[faceCounter];
    put(second.vertices[0], pd, u0, v0_);
    put(second.vertices[1], pc, u1, v0_);
    put(second.vertices[2], pa, u0, v1_);
    finish(second, true);
}

void CEffectPrim::AddRainbowQuad(int& faceCounter, int segmentIndex, int16_t alpha_, int16_t /*alpha2*/,
                                 const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                                 const Matrix& view, bool alphaBlend, uint8_t red_, uint8_t green_, uint8_t blue_) {
    if (faceCounter < 0 || faceCounter >= kFaceLimit) return;
    CTexture* texture = TextureAt(0);
    if (!texture) return;

    GetOwnerColor(red_, green_, blue_);
    const uint32_t colour = ((static_cast<uint32_t>(static_cast<uint16_t>(alpha_)) & 0xFF) << 24) |
                            (uint32_t{red_} << 16) | (uint32_t{green_} << 8) | blue_;
    int32_t destBlend = alphaBlend ? kPrimBlendInvSrcAlpha : kPrimBlendOne;
    if (owner && owner->primDestBlendOverride != -1) destBlend = owner->primDestBlendOverride;

    // One segment covers a 21st of the texture's v range: index 0 spans 0 to 1/21 and index 20
    // ends at 1.
    const float va = static_cast<float>(segmentIndex) / 21.0f;
    const float vb = static_cast<float>(segmentIndex + 1) / 21.0f;
    const Vector3 at = Pos();
    const TLVertex a = MakeScreenVertex(view, p1 + at, colour, 1.0f, va);
    const TLVertex b = MakeScreenVertex(view, p2 + at, colour, 1.0f, vb);
    const TLVertex c = MakeScreenVertex(view, p3 + at, colour, 0.0f, vb);
    const TLVertex d = MakeScreenVertex(view, p4 + at, colour, 0.0f, va);
    const uint32_t flags = static_cast<uint32_t>(renderFlags);
    EmitFace(faceCounter, a, b, c, texture, kPrimBlendSrcAlpha, destBlend, flags);
    EmitFace(faceCounter, d, c, a, texture, kPrimBlendSrcAlpha, destBlend, flags);
}

// The tests run from general to particular: no owner passes, switched-off effects leave only
// forceRender, and the player's own effects pass before an actor is looked up. An actor missing
// from the world does not hide its effect.
bool CEffectPrim::PassesEffectFilter() const {
    if (!owner) return true;
    if (!tal::GetGameStateHost().IsEffectOn()) return owner->forceRender;
    if (owner->forceRender) return true;
    const uint32_t self = GetGameState().m_identity.accountId;
    const uint32_t id = owner->masterGid;
    if (id == 0 || id == self) return true;
    CWorld* world = tal::CurrentWorld();
    const CGameActor* actor = world ? world->GetGameActorByAID(id) : nullptr;
    // Only player characters hide their effects with themselves.
    if (!actor || actor->objectType != 0) return true;
    if (QuadPartyShown(*world, id)) return true;
    if (QuadActorHidden(*actor)) return false;
    if (owner->effectId != kQuadSecondActorEffect) return true;
    const uint32_t second = owner->SecondActorId();
    if (second == self) return true;
    // By now the first actor is known to be showing, so the second decides alone; it hides the
    // effect only if it is present, hidden and not a party member kept visible.
    const CGameActor* other = world->GetGameActorByAID(second);
    if (!other || QuadPartyShown(*world, second)) return true;
    return !QuadActorHidden(*other);
}

void CEffectPrim::PushTrailSegment() {
    const int count = segmentCount < 1 ? 1 : segmentCount > kSegmentCount ? kSegmentCount : segmentCount;
    const float n = static_cast<float>(count);
    const uint32_t packed = PackColor();
    // Every segment tapers from the head's alpha and scale, down to 1/n of
    // the alpha and about half the scale at the end; its colour words stay.
    for (int i = count - 1; i >= 1; --i) {
        // Going from the tail to the head copies each neighbour before it is overwritten; the
        // other direction would spread one entry along the whole trail.
        PrimSegment& segment = segments[i];
        const PrimSegment& ahead = segments[i - 1];
        segment.pos = ahead.pos;
        for (int j = 0; j < 12; ++j) segment.segParams[j] = ahead.segParams[j];
        segment.paramFloat14 = ahead.paramFloat14;
        segment.direction = ahead.direction;
        segment.matrix = ahead.matrix;
        const float place = static_cast<float>(i);
        // With alpha 200, scale 2 and four segments, entry 3 gets 200 - 50 * 3 = 50 and 2 - 0.5 *
        // 3 * 0.5 = 1.25.
        segment.alpha = alpha - alpha / n * place;
        segment.scale = scale - scale / n * place * 0.5f;
        segment.packed = (static_cast<uint32_t>(PrimToInt(segment.alpha)) << 24) | (packed & 0x00FFFFFFu);
    }
    PrimSegment& head = segments[0];
    head.pos = Pos();
    for (int j = 0; j < 12; ++j) head.segParams[j] = segParams[j];
    head.paramFloat14 = paramFloat14;
    head.scale = scale;
    head.direction = direction;
    head.matrix = matrix;
    head.alpha = alpha;
    head.packed = packed;
}

// Turns each corner in place about the x axis by pitch and then about the y axis by yaw, in whole
// degrees; swapping the turns gives another result. Pitch 90 takes (0, 1, 0) to (0, 0, -1), and
// yaw 90 takes (1, 0, 0) to (0, 0, 1).
void CEffectPrim::RotateCorners(Vector3& p1, Vector3& p2, Vector3& p3, Vector3& p4, int yaw, int pitch) {
    const float sp = GetSin(pitch), cp = GetCos(pitch);
    const float sy = GetSin(yaw), cy = GetCos(yaw);
    for (Vector3* p : {&p1, &p2, &p3, &p4}) {
        const float y = cp * p->y + sp * p->z;
        const float z = cp * p->z - sp * p->y;
        p->y = y;
        // The new x waits in a local because the new z still needs the old one.
        const float x = cy * p->x - sy * z;
        p->z = cy * z + sy * p->x;
        p->x = x;
    }
}

void CEffectPrim::UpdateViewAngles() {
    float longitude = 0.0f, latitude = kQuadDefaultLatitude;
    if (tal::WorldHost* host = tal::GetWorldHost())
        if (const CView* view = host->GetView()) {
            longitude = view->longitude;
            latitude = view->latitude;
        }
    // The camera's defaults give 360 and 135; values no camera holds are
    // brought into 0..359, which keeps them shorts.
    const int64_t yaw = 360 - int64_t{PrimToInt(longitude)};
    // A latitude of -45 gives 495 and, less one turn, 135; 30 gives 420 and then 60. The 64-bit
    // sums cannot overflow even for extreme int angles.
    int64_t pitch = 450 - int64_t{PrimToInt(latitude)};
    if (pitch > 359) pitch -= 360;
    auto tag = [](int64_t degrees, int64_t top) {
        if (degrees >= 0 && degrees <= top) return static_cast<int16_t>(degrees);
        return static_cast<int16_t>(tal::WrapDegrees(static_cast<int>(degrees % 360)));
    };
    bands[0].tag = tag(yaw, 360);
    bands[1].tag = tag(pitch, 359);
}

CTexture* CEffectPrim::TextureAt(int index) const {
    return textures && index >= 0 && index < textureCount ? textures[index] : nullptr;
}

void MakeScreenVertex(TLVertex& out, const Matrix& view, const Vector3& point) {
    out = TLVertex{};
    out.diffuse = 0;
    out.specular = 0xFF000000u;
    if (!g_renderer) return;
    const float p[3] = {point.x, point.y, point.z};
    g_renderer->ProjectVertex(p, view, &out);
}

TLVertex MakeScreenVertex(const Matrix& view, const Vector3& point, uint32_t colour, float u, float v) {
    TLVertex out;
    MakeScreenVertex(out, view, point);
    out.diffuse = colour;
    out.tu = u;
    out.tv = v;
    return out;
}

// Refuses when the array is full and leaves the counter as it was. Without a renderer the face is
// still stored and counted.
bool CEffectPrim::EmitFace(int& counter, const TLVertex& a, const TLVertex& b, const TLVertex& c, CTexture* texture,
                           int32_t srcBlend, int32_t destBlend, uint32_t flags) {
    if (counter < 0 || counter >= kFaceCount) return false;
    PrimFace& face = faces[counter];
    face.vertices[0] = a;
    face.vertices[1] = b;
    face.vertices[2] = c;
    face.texture = texture;
    face.srcBlend = srcBlend;
    face.destBlend = destBlend;
    if (g_renderer) g_renderer->AddRP(&face, flags);
    ++counter;
    return true;
}
