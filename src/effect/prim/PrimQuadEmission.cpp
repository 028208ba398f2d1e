#include "effect/prim/CEffectPrim.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "gamestate/CGameState.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <cmath>

namespace {

constexpr float kQuadFrontDepth = 1e-9f;
constexpr float kQuadPullRhw = 4.5e-5f;
// The camera's latitude when the game mode has no camera.
constexpr float kQuadDefaultLatitude = -45.0f;

enum QuadDepthMode : uint8_t { kQuadDepthPlain = 0, kQuadDepthFront = 1, kQuadDepthPulled = 2, kQuadDepthScreen = 3 };


}  // namespace

void CEffectPrim::AddQuad(int& faceCounter, int16_t alpha_, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                          const Matrix& view, int16_t blendMode, int8_t textureIndex, bool absolute, uint8_t red_,
                          uint8_t green_, uint8_t blue_, float v0_, float v1_, float u0, float u1,
                          uint8_t depthMode) {
    if (faceCounter < 0 || faceCounter >= kFaceLimit) return;
    CTexture* texture = TextureAt(textureIndex);
    if (!texture) return;

    GetOwnerColor(red_, green_, blue_);
    const uint32_t colour = ((static_cast<uint32_t>(static_cast<uint16_t>(alpha_)) & 0xFF) << 24) |
                            (uint32_t{red_} << 16) | (uint32_t{green_} << 8) | blue_;
    int32_t destBlend = blendMode != 0 ? kPrimBlendInvSrcAlpha : kPrimBlendOne;
    if (owner && owner->primDestBlendOverride != -1) destBlend = owner->primDestBlendOverride;
    int32_t srcBlend = kPrimBlendSrcAlpha;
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
        lift = static_cast<float>(-30 * height / 480) * liftFactor;
    }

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
        if (g_renderer) g_renderer->AddFace(&face, static_cast<uint32_t>(renderFlags));
        ++faceCounter;
    };

    PrimFace& first = faces[faceCounter];
    first.vertices[0] = MakeScreenVertex(view, a, colour, u0, v1_);
    first.vertices[1] = MakeScreenVertex(view, b, colour, u1, v1_);
    first.vertices[2] = MakeScreenVertex(view, c, colour, u1, v0_);
    finish(first, false);
    PrimFace& second = faces[faceCounter];
    second.vertices[0] = MakeScreenVertex(view, d, colour, u0, v0_);
    second.vertices[1] = MakeScreenVertex(view, c, colour, u1, v0_);
    second.vertices[2] = MakeScreenVertex(view, a, colour, u0, v1_);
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

bool CEffectPrim::PassesEffectFilter() const {
    if (!owner || owner->forceRender || owner->masterGid == 0) return true;
    const CGameState& game = GetGameState();
    if (!game.m_options.effectFilter) return true;
    return owner->masterGid == game.m_identity.accountId;
}

void CEffectPrim::PushTrailSegment() {
    const int count = segmentCount < 1 ? 1 : segmentCount > kSegmentCount ? kSegmentCount : segmentCount;
    const float n = static_cast<float>(count);
    for (int i = count - 1; i >= 1; --i) {
        PrimSegment& segment = segments[i];
        segment = segments[i - 1];
        const float place = static_cast<float>(i) / n;
        segment.alpha = alpha * (1.0f - place);
        segment.scale = scale * (1.0f - place / 2.0f);
        segment.packed = (static_cast<uint32_t>(PrimToInt(segment.alpha)) << 24) | (segment.packed & 0x00FFFFFFu);
    }
    PrimSegment& head = segments[0];
    head.pos = Pos();
    for (int j = 0; j < 12; ++j) head.segParams[j] = segParams[j];
    head.scale = scale;
    head.matrix = matrix;
    head.red = red;
    head.green = green;
    head.blue = blue;
    head.alpha = alpha;
    head.packed = PackColor();
}

void CEffectPrim::RotateCorners(Vector3& p1, Vector3& p2, Vector3& p3, Vector3& p4, int yaw, int pitch) {
    const float sp = GetSin(pitch), cp = GetCos(pitch);
    const float sy = GetSin(yaw), cy = GetCos(yaw);
    for (Vector3* p : {&p1, &p2, &p3, &p4}) {
        const float y = cp * p->y + sp * p->z;
        const float z = cp * p->z - sp * p->y;
        p->y = y;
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
    // Kept within 0..359 whatever the camera holds: kinds index the tables with them.
    bands[0].tag = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(360.0f - static_cast<float>(PrimToInt(longitude)))));
    bands[1].tag = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(450.0f - static_cast<float>(PrimToInt(latitude)))));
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
    if (g_renderer) g_renderer->AddFace(&face, flags);
    ++counter;
    return true;
}
