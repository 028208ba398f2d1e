/*
 * Builds a drawable tree from a model resource, poses it from key tracks, lights its faces and
 * turns its meshes into screen triangles. Init fills a node and creates its children, Animate
 * writes each localMatrix, ApplyLighting bakes colours and UVs under the pose of that moment, and
 * Render projects and queues the faces. Poses are kept relative to the parent, so each walk down
 * the tree multiplies them into a combined matrix and hands that on. Later poses keep the baked
 * colours until ApplyLighting runs again.
 */
#include "world/C3dNode.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/C3dModelResV1.h"
#include "3dlib/C3dModelResV2.h"
#include "3dlib/CMeshNormalBuilder.h"
#include "3dlib/CTexture.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/MapWeather.h"
#include "world/WorldDrawFlags.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Per drawn vertex: keep it inlined.
[[gnu::always_inline]] inline uint32_t Argb(int a, int r, int g, int b) {
    // Clamping keeps a channel inside its own byte: 300 becomes 255, where the raw value shifted
    // by 8 would spill into red.
    auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

bool TextureHasAlpha(const CTexture* texture) {
    return texture && (texture->format == kTexARGB4444 || texture->format == kTexARGB8888);
}

int TintedChannel(uint32_t colour, int shift, float factor) {
    // The shift binds tighter than the mask. For 0xFF804020, shift 16 and factor 0.5 this gives
    // 128 * 0.5 = 64. Products above 255 are left for Argb to clamp.
    return static_cast<int>(static_cast<float>(colour >> shift & 0xFF) * factor);
}

// Whole face off one side of the screen, or (on boards that need it) not
// strictly inside the viewport.
bool OutsideScreen(const TLVertex& a, const TLVertex& b, const TLVertex& c, const CRenderer& r) {
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    // All three corners must lie beyond the same edge, so a large face that surrounds the screen
    // is kept although none of its corners is on it.
    if (a.x >= w && b.x >= w && c.x >= w) return true;
    if (a.x < 0.0f && b.x < 0.0f && c.x < 0.0f) return true;
    if (a.y >= h && b.y >= h && c.y >= h) return true;
    if (a.y < 0.0f && b.y < 0.0f && c.y < 0.0f) return true;
    if (IsVoodoo) {
        const auto& vp = CDisplayDevice::GetInstance().viewRect;
        const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        // Stricter than the tests above: a face that only touches or crosses the viewport edge is
        // dropped as well.
        if (!(minX > static_cast<float>(vp.left) && minY > static_cast<float>(vp.top) &&
              maxX < static_cast<float>(vp.right) && maxY < static_cast<float>(vp.bottom)))
            return true;
    }
    return false;
}

// Scale and turn about the texture centre, then offset.
void AnimateUV(const TexAnimValue& a, float& u, float& v) {
    const float c = std::cos(a.rotation), s = std::sin(a.rotation);
    // Both offsets are taken before u is overwritten, since v needs the old u too. With scale 2,
    // no turn and no offset, u = 0.75 becomes 2 * 0.25 + 0.5 = 1.0, while 0.5 stays put.
    const float du = u - 0.5f, dv = v - 0.5f;
    u = a.scaleU * (c * du - s * dv) + 0.5f + a.offsetU;
    v = a.scaleV * (s * du + c * dv) + 0.5f + a.offsetV;
}

}  // namespace

// Children are owned and go with the node. The mesh, textures, actor and parent are plain pointers
// that are not freed here, so they must stay alive for as long as the node uses them.
C3dNode::~C3dNode() = default;

size_t C3dNode::FaceCount() const { return mesh ? mesh->faces.size() : 0; }

CTexture* C3dNode::FaceTexture(uint32_t textureIndex) const {
    // An empty list would make the modulo below divide by zero. With three textures, index 5 gives
    // texture 2.
    if (textures.empty()) return nullptr;
    return textures[textureIndex % textures.size()];
}

// Counts the parent links, so the root is 0. Init relies on it to stop the recursion, which is why
// a child's parent must be set before its own Init.
int C3dNode::Depth() const {
    int depth = 0;
    for (const C3dNode* up = parent; up; up = up->parent) ++depth;
    return depth;
}

void C3dNode::CopyCommon(const C3dNodeRes& res) {
    name = res.name;
    mesh = res.mesh.get();
    textures = res.textures;
    alpha = static_cast<float>(res.alpha) / 255.0f;
}

// Needs mesh to be set already, because the sizes come from FaceCount.
void C3dNode::SizeFaceVectors() {
    litFaces.assign(FaceCount(), LitFace{});
    // Nine values per face: three corners of three channels, at f * 9 + k * 3 + channel. Green of
    // corner 1 in face 2 is at 18 + 3 + 1 = 22.
    groundColours.assign(FaceCount() * 9, 0);
}

// Only widens the box it is given, so the caller must seed min and max. Nodes without a mesh add
// nothing themselves but still pass their matrix on to the children.
void C3dNode::ExtendBounds(const Matrix& parentMatrix, Vector3& min, Vector3& max) const {
    Matrix m;
    m.Multiply(localMatrix, parentMatrix);
    if (mesh) {
        for (const Vector3& v : mesh->vertices) {
            const Vector3 p = m.TransformPoint(v);
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
    }
    for (const auto& child : children) child->ExtendBounds(m, min, max);
}

void C3dNode::ApplyLighting(const Matrix& parentMatrix, int shadeType, const Vector3& lightDirection,
                            const Vector3& diffuse, const Vector3& ambient, const C3dGround15* ground) {
    Matrix m;
    m.Multiply(localMatrix, parentMatrix);
    // A node without a mesh has no faces, so the loop below never touches the null mesh pointer.
    const size_t faceCount = std::min(FaceCount(), litFaces.size());
    const int alphaByte = static_cast<int>(alpha * 255.0f);
    for (size_t f = 0; f < faceCount; ++f) {
        const ModelFace& face = mesh->faces[f];
        LitFace& lit = litFaces[f];
        const bool hasTexVertices = !mesh->texVertices.empty();
        for (int k = 0; k < 3; ++k) {
            // A texture vertex index out of range yields null, and the corner is then lit at the
            // full 255.
            const ModelTexVertex* tv =
                face.texVertex[k] < mesh->texVertices.size() ? &mesh->texVertices[face.texVertex[k]] : nullptr;
            // Shade types other than 1 and 2 are unlit: the corners stay white.
            if (shadeType != 1 && shadeType != 2) {
                lit.colour[k] = Argb(alphaByte, 255, 255, 255);
                continue;
            }
            Vector3 normal;
            // Type 1 gives all three corners the face's normal, for flat shading. Type 2 takes one
            // normal per corner at f * 3 + k, so corner 2 of face 4 reads entry 14.
            if (shadeType == 1 && f < mesh->faceNormals.size()) normal = mesh->faceNormals[f];
            if (shadeType == 2 && f * 3 + k < mesh->cornerNormals.size()) normal = mesh->cornerNormals[f * 3 + k];
            const Vector3 n = UnitOrZero(m.TransformDirection(normal));
            // Surfaces turned away from the light get 0 rather than a negative factor, which
            // leaves them the ambient part alone.
            const float lightFactor = std::max(0.0f, Dot(n, lightDirection));
            // Vertex-coloured texture vertices are lit to half so the texture
            // colour is not washed out.
            const float full = tv && tv->color != 0 ? 128.0f : 255.0f;
            const float d[3] = {diffuse.x, diffuse.y, diffuse.z};
            const float a[3] = {ambient.x, ambient.y, ambient.z};
            int c[3];
            // With diffuse 0.8, light factor 0.5 and ambient 0.3 the sum is 0.7, stored as 178 at
            // full 255 or 89 at full 128.
            for (int i = 0; i < 3; ++i)
                c[i] = static_cast<int>(std::clamp(d[i] * lightFactor + a[i], 0.0f, 1.0f) * full);
            lit.colour[k] = Argb(alphaByte, c[0], c[1], c[2]);
        }
        float su = 1.0f, sv = 1.0f;
        // The scale for the face's texture is worked into the stored UVs here, once, so RenderMesh
        // can use them without looking it up for each frame.
        UsedFraction(FaceTexture(face.texture), su, sv);
        for (int k = 0; k < 3; ++k) {
            if (!hasTexVertices) {
                lit.uv[k][0] = su;
                lit.uv[k][1] = sv;
            } else if (face.texVertex[k] < mesh->texVertices.size()) {
                const ModelTexVertex& tv = mesh->texVertices[face.texVertex[k]];
                lit.uv[k][0] = tv.u * su;
                lit.uv[k][1] = tv.v * sv;
            } else {
                lit.uv[k][0] = lit.uv[k][1] = 0.0f;
            }
        }
    }
    // Must follow the loop above, because it adds the ground light to the colours just stored in
    // litFaces.
    ApplyGroundLight(m, ground);
    for (auto& child : children) child->ApplyLighting(m, shadeType, lightDirection, diffuse, ambient, ground);
}

// Expects this node's combined matrix, not its parent's, and handles this node alone;
// ApplyLighting does the recursion.
void C3dNode::ApplyGroundLight(const Matrix& m, const C3dGround15* ground) {
    const size_t faceCount = std::min({FaceCount(), litFaces.size(), groundColours.size() / 9});
    for (size_t f = 0; f < faceCount; ++f) {
        const ModelFace& face = mesh->faces[f];
        for (int k = 0; k < 3; ++k) {
            // White is the fallback: with no ground or a bad vertex index, the sums below all
            // reach the cap of 255.
            int r = 255, g = 255, b = 255;
            if (ground && face.vertex[k] < mesh->vertices.size()) {
                const Vector3 p = m.TransformPoint(mesh->vertices[face.vertex[k]]);
                ground->GetLightColour(p.x, p.y, p.z, r, g, b);
            }
            const uint32_t lit = litFaces[f].colour[k];
            int32_t* out = &groundColours[f * 9 + static_cast<size_t>(k) * 3];
            // Ground light 100 plus lit 60 gives 160, while 100 plus 200 stops at 255.
            out[0] = std::min(255, r + static_cast<int>(lit >> 16 & 0xFF));
            out[1] = std::min(255, g + static_cast<int>(lit >> 8 & 0xFF));
            out[2] = std::min(255, b + static_cast<int>(lit & 0xFF));
        }
    }
}

// The first match wins, so a duplicate name further on is not reached. The result still belongs to
// the tree.
C3dNode* C3dNode::FindByName(const char* wanted) {
    if (!wanted) return nullptr;
    if (name == wanted) return this;
    for (auto& child : children)
        if (C3dNode* hit = child->FindByName(wanted)) return hit;
    return nullptr;
}

// Holds for one draw only, as Render clears the flag on each node it visits; set it again before
// each frame that needs it.
void C3dNode::SetTranslucent() {
    translucent = 1;
    for (auto& child : children) child->SetTranslucent();
}

void C3dNode::RenderMesh(const Matrix& n, bool mirror, bool clip, TLVertex* scratch, bool yNegated,
                         const std::map<int32_t, TexAnimValue>* texAnims) {
    CRenderer* renderer = g_renderer;
    if (!renderer || !mesh) return;
    const size_t vertexCount = mesh->vertices.size();
    const size_t faceCount = std::min(mesh->faces.size(), litFaces.size());
    // Larger meshes would overrun the shared projection array.
    if (vertexCount > kScratchVertices || faceCount == 0) return;
    // Each vertex is projected once, and the faces sharing it then read the result from scratch by
    // index.
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3& v = mesh->vertices[i];
        const float p[3] = {v.x, v.y, v.z};
        renderer->ProjectVertex(p, n, &scratch[i]);
    }
    // Reserves room for every face. Culled faces take up no space, so the end of the block may
    // stay unused.
    TLVertex* out = renderer->ReserveVertices(static_cast<int>(faceCount * 3));
    if (!out) return;

    const MapWeather& weather = GetMapWeather();
    const int instanceAlpha = actor ? actor->occlusionAlpha : 255;
    const bool useGroundLight = groundColours.size() >= faceCount * 9;
    size_t used = 0, runStart = 0;
    uint32_t runTexture = faceCount ? mesh->faces[0].texture : 0;
    // Queues the triangles gathered since runStart as one primitive. A run whose faces were all
    // culled queues nothing.
    auto flush = [&] {
        if (used - runStart >= 3) {
            CTexture* texture = FaceTexture(runTexture);
            RPFace* rp = renderer->BorrowPolyRP();
            rp->Init(out + runStart, static_cast<int>(used - runStart));
            rp->texture = texture;
            renderer->AddRP(rp, instanceAlpha < 255 || TextureHasAlpha(texture) ? uint32_t{RP_BLEND} : 0u);
        }
        runStart = used;
    };

    for (size_t f = 0; f < faceCount; ++f) {
        const ModelFace& face = mesh->faces[f];
        if (face.texture != runTexture) {
            // Must come before runTexture changes, since flush looks up the texture of the run
            // that is ending. Faces with textures 0, 0, 1, 0 make three primitives.
            flush();
            runTexture = face.texture;
        }
        // Entries past vertexCount may still hold another mesh's projected vertices, so a face
        // naming one is skipped.
        if (face.vertex[0] >= vertexCount || face.vertex[1] >= vertexCount || face.vertex[2] >= vertexCount)
            continue;
        const TLVertex& p0 = scratch[face.vertex[0]];
        const TLVertex& p1 = scratch[face.vertex[1]];
        const TLVertex& p2 = scratch[face.vertex[2]];
        if (clip && OutsideScreen(p0, p1, p2, *renderer)) continue;
        // The sign of the cross product gives the winding. Corners (0,0), (10,0), (0,10) compare
        // 100 > 0 and count as front when yNegated is set, and 0 > 100, so back, when it is not.
        const bool front = yNegated ? (p1.x - p0.x) * (p2.y - p0.y) > (p1.y - p0.y) * (p2.x - p0.x)
                                    : (p1.y - p0.y) * (p2.x - p0.x) > (p2.y - p0.y) * (p1.x - p0.x);
        const bool twoSided = yNegated ? face.twoSided == 1 : face.twoSided != 0;
        // Mirroring reverses the winding on screen, so a mirrored draw keeps the faces that a
        // normal one drops.
        if (front == mirror && !twoSided) continue;

        const LitFace& lit = litFaces[f];
        const TLVertex* corners[3] = {&p0, &p1, &p2};
        for (int k = 0; k < 3; ++k) {
            TLVertex& v = out[used + static_cast<size_t>(k)];
            v = *corners[k];
            float u = lit.uv[k][0], w = lit.uv[k][1];
            if (texAnims && !texAnims->empty()) {
                const auto found = texAnims->find(face.texture);
                if (found != texAnims->end()) AnimateUV(found->second, u, w);
            }
            v.tu = u;
            v.tv = w;
            const uint32_t colour = lit.colour[k];
            // The first case that applies wins: the view tint, then translucency with a fixed
            // alpha of 0x80 in place of instanceAlpha, then ground light, then the plain lit
            // colour with the ambient tint.
            if (ViewTintFlag) {
                v.diffuse = Argb(instanceAlpha, TintedChannel(colour, 16, weather.WorldLightColour[0]),
                                 TintedChannel(colour, 8, weather.WorldLightColour[1]),
                                 TintedChannel(colour, 0, weather.WorldLightColour[2]));
            } else if (translucent) {
                v.diffuse = (colour & 0x00FFFFFF) | 0x80000000;
            } else if (weather.GroundLitModels && useGroundLight) {
                const int32_t* g = &groundColours[f * 9 + static_cast<size_t>(k) * 3];
                v.diffuse = Argb(instanceAlpha, static_cast<int>(static_cast<float>(g[0]) * weather.AmbientTint[0]),
                                 static_cast<int>(static_cast<float>(g[1]) * weather.AmbientTint[1]),
                                 static_cast<int>(static_cast<float>(g[2]) * weather.AmbientTint[2]));
            } else {
                v.diffuse = Argb(instanceAlpha, TintedChannel(colour, 16, weather.AmbientTint[0]),
                                 TintedChannel(colour, 8, weather.AmbientTint[1]), TintedChannel(colour, 0, weather.AmbientTint[2]));
            }
        }
        // Advances only for faces that were kept, so the triangles of a run lie next to each other
        // in the block.
        used += 3;
    }
    // The loop flushes only on a texture change, so the last run is still pending here.
    flush();
}

// ---- Version 1 ---------------------------------------------------------------

void C3dNodeV1::Init(const C3dNodeRes* res) {
    if (!res) return;
    CopyCommon(*res);
    const auto* v1 = dynamic_cast<const C3dNodeResV1*>(res);
    scaleKeys.clear();
    rotationKeys.clear();
    positionKeys.clear();
    if (v1) {
        // The fixed pose is stored as a key at frame 0. Rotation and position do the same below
        // when the resource has no track, so Animate needs no separate case for still nodes.
        AddScaleRotationKey(scaleKeys, 0, v1->scale[0], v1->scale[1], v1->scale[2], 0.0f, 0.0f, 0.0f, 0.0f);
        if (!v1->rotationKeys.empty())
            rotationKeys = v1->rotationKeys;
        else
            AddRotationKey(rotationKeys, 0, v1->rotationAxis[0], v1->rotationAxis[1], v1->rotationAxis[2],
                           v1->rotationAngle);
        if (!v1->positionKeys.empty())
            positionKeys = v1->positionKeys;
        else
            AddPositionKey(positionKeys, 0, v1->position[0], v1->position[1], v1->position[2]);
    }
    // The root has depth 0, so nodes down to depth 256 are created and those get no children.
    if (Depth() < kMaxDepth) {
        for (const C3dNodeRes* childRes : res->children) {
            if (!childRes) continue;
            auto child = std::make_unique<C3dNodeV1>();
            child->actor = actor;
            child->parent = this;
            // The plain pointer is taken before the move empties child. Init runs last because it
            // reads the parent chain.
            C3dNodeV1* raw = child.get();
            children.push_back(std::move(child));
            raw->Init(childRes);
        }
    }
    SizeFaceVectors();
}

void C3dNodeV1::Animate(double time) {
    // Converting a double outside the int range is undefined, hence the clamp first. The fraction
    // is cut off: 12.9 plays frame 12.
    const int32_t frame = static_cast<int32_t>(std::clamp(time, -2147483648.0, 2147483647.0));
    Matrix translation, rotationMatrix, scaleMatrix;
    EvaluatePositionKeys(positionKeys, frame, translation);
    EvaluateRotationKeys(rotationKeys, frame, rotationMatrix);
    EvaluateScaleKeys(scaleKeys, frame, scaleMatrix);
    Matrix sr;
    sr.Multiply(scaleMatrix, rotationMatrix);
    localMatrix.Multiply(sr, translation);
    for (auto& child : children) child->Animate(time);
}

void C3dNodeV1::Render(const Matrix& parentMatrix, bool mirror, bool clip) {
    // Static because of its size, and shared by all nodes of this class. RenderMesh has copied
    // what it needs before the children overwrite it, but two threads must not render at once.
    static TLVertex scratch[kScratchVertices];
    Matrix n;
    n.Multiply(localMatrix, parentMatrix);
    RenderMesh(n, mirror, clip, scratch, false, nullptr);
    translucent = 0;
    for (auto& child : children) child->Render(n, mirror, clip);
}

// ---- Version 2 ---------------------------------------------------------------

void C3dNodeV2::Init(const C3dNodeRes* res) {
    if (!res) return;
    name = res->name;
    mesh = res->mesh.get();
    const auto* v2 = dynamic_cast<const C3dNodeResV2*>(res);
    modelMatrix = v2 ? v2->restMatrix : kIdentityMatrix;
    if (const auto* up = dynamic_cast<const C3dNodeV2*>(parent)) {
        Matrix inverse;
        // Rest matrices are model-wide, so the parent's is divided out to get the pose relative to
        // it. The parent must therefore have set its modelMatrix before it creates children, as
        // the order in this method ensures.
        inverse.Invert(up->modelMatrix);
        baseMatrix.Multiply(modelMatrix, inverse);
    } else {
        baseMatrix = modelMatrix;
    }
    if (v2) {
        scaleKeys = v2->scaleKeys;
        rotationKeys = v2->rotationKeys;
        positionKeys = v2->positionKeys;
        texAnims = v2->texAnims;
    }
    if (Depth() < kMaxDepth) {
        for (const C3dNodeRes* childRes : res->children) {
            if (!childRes) continue;
            auto child = std::make_unique<C3dNodeV2>();
            child->actor = actor;
            child->parent = this;
            C3dNodeV2* raw = child.get();
            children.push_back(std::move(child));
            raw->Init(childRes);
        }
    }
    alpha = static_cast<float>(res->alpha) / 255.0f;
    // Textures and children are appended, so Init expects a freshly made node.
    textures.insert(textures.end(), res->textures.begin(), res->textures.end());
    SizeFaceVectors();
}

void C3dNodeV2::Animate(double time) {
    const float t = static_cast<float>(time);
    // The three tracks build on one another in localMatrix, so it restarts from identity each time
    // and their order matters.
    localMatrix = kIdentityMatrix;
    EvaluateScaleTrack(scaleKeys, t, localMatrix);
    EvaluateRotationTrack(rotationKeys, t, baseMatrix, localMatrix);
    EvaluatePositionTrack(positionKeys, t, baseMatrix, localMatrix);
    texAnimValues.clear();
    for (const auto& [index, channels] : texAnims) {
        TexAnimValue value;
        // Starts from the neutral values of TexAnimValue. The order must match that struct's
        // fields, because the results are put back by position below.
        float values[kTexAnimChannelCount] = {value.offsetU, value.offsetV, value.scaleU, value.scaleV,
                                              value.rotation};
        EvaluateTexAnim(channels, t, values);
        texAnimValues[index] = {values[0], values[1], values[2], values[3], values[4]};
    }
    for (auto& child : children) child->Animate(time);
}

void C3dNodeV2::TransformUV(int32_t textureIndex, float& u, float& v) const {
    const auto found = texAnimValues.find(textureIndex);
    if (found == texAnimValues.end()) return;
    AnimateUV(found->second, u, v);
}

void C3dNodeV2::Render(const Matrix& parentMatrix, bool mirror, bool clip) {
    static TLVertex scratch[kScratchVertices];
    Matrix n;
    n.Multiply(localMatrix, parentMatrix);
    // Passes the values of the last Animate; before the first one the map is empty and the UVs
    // stay as lit.
    RenderMesh(n, mirror, clip, scratch, true, &texAnimValues);
    translucent = 0;
    for (auto& child : children) child->Render(n, mirror, clip);
}
