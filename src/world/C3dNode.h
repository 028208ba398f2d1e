#pragma once
// One node of a placed model: a mirror of a model resource node with its own
// pose, the face colours and texture coordinates lit once at creation, and
// the per-frame projection of its mesh into screen-space triangles.
#include "3dlib/KeyTracks.h"
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "3dlib/renderer/RenderPrimitives.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C3dActor;
class C3dGround15;
class C3dNodeRes;
class CMeshNormalBuilder;
class CTexture;

// A face after lighting: three vertex colours (ARGB), then three UV pairs.
struct LitFace {
    uint32_t colour[3] = {};
    float uv[3][2] = {};
};

// The current value of a texture's coordinate animation.
struct TexAnimValue {
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float scaleU = 1.0f;
    float scaleV = 1.0f;
    float rotation = 0.0f;  // radians about the texture centre
};

class C3dNode {
public:
    // Projected vertices one node mesh may have; larger meshes are not drawn.
    static constexpr size_t kScratchVertices = 30000;
    // Deeper resource trees are cut here so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    C3dNode() = default;
    virtual ~C3dNode();
    C3dNode(const C3dNode&) = delete;
    C3dNode& operator=(const C3dNode&) = delete;

    virtual void Init(const C3dNodeRes* /*res*/) {}
    virtual void Animate(double /*time*/) {}
    virtual void Render(const Matrix& /*parent*/, bool /*mirror*/, bool /*clip*/) {}

    // Extends min/max by every vertex of this subtree under parent.
    void ExtendBounds(const Matrix& parent, Vector3& min, Vector3& max) const;
    // Fills the lit faces and ground-lit colours of this subtree; a null
    // ground lights as if every point were outside the map.
    void ApplyLighting(const Matrix& parent, int shadeType, const Vector3& lightDirection, const Vector3& diffuse,
                       const Vector3& ambient, const C3dGround15* ground);
    void ApplyGroundLight(const Matrix& m, const C3dGround15* ground);
    // This node, then the children depth-first; exact compare.
    C3dNode* FindByName(const char* name);
    void SetTranslucent();

    // The texture a face index names: index modulo the count, null when none.
    CTexture* FaceTexture(uint32_t textureIndex) const;
    size_t FaceCount() const;

    std::string name;
    C3dActor* actor = nullptr;
    C3dNode* parent = nullptr;
    std::vector<std::unique_ptr<C3dNode>> children;
    const CMeshNormalBuilder* mesh = nullptr;
    Matrix localMatrix = kIdentityMatrix;
    std::vector<CTexture*> textures;
    float alpha = 1.0f;
    std::vector<LitFace> litFaces;
    std::vector<int32_t> groundColours;  // red, green, blue per face vertex
    uint8_t translucent = 0;

protected:
    // Copies what both versions share from the resource and sizes the per-face vectors.
    void CopyCommon(const C3dNodeRes& res);
    void SizeFaceVectors();
    int Depth() const;
    // Projects the mesh through n into scratch and queues one primitive per
    // run of faces with the same texture index. yNegated selects the winding
    // of a world matrix that flips Y; texAnims (may be null) moves the UVs.
    void RenderMesh(const Matrix& n, bool mirror, bool clip, TLVertex* scratch, bool yNegated,
                    const std::map<int32_t, TexAnimValue>* texAnims);
};

class C3dNodeV1 : public C3dNode {
public:
    ~C3dNodeV1() override = default;
    void Init(const C3dNodeRes* res) override;
    // Poses the subtree at whole frame int(time).
    void Animate(double time) override;
    void Render(const Matrix& parent, bool mirror, bool clip) override;

    std::vector<ScaleRotationKey> scaleKeys;
    std::vector<RotationKey> rotationKeys;
    std::vector<PositionKey> positionKeys;
};

class C3dNodeV2 : public C3dNode {
public:
    ~C3dNodeV2() override = default;
    void Init(const C3dNodeRes* res) override;
    // Poses the subtree at time (frames) and re-evaluates the texture animations.
    void Animate(double time) override;
    void Render(const Matrix& parent, bool mirror, bool clip) override;
    // One UV pair through the texture animation of that index; unchanged without one.
    void TransformUV(int32_t textureIndex, float& u, float& v) const;

    Matrix modelMatrix = kIdentityMatrix;
    Matrix baseMatrix = kIdentityMatrix;
    std::vector<VectorKey> scaleKeys;
    std::vector<RotationKey> rotationKeys;
    std::vector<VectorKey> positionKeys;
    std::map<int32_t, TexAnimChannels> texAnims;
    std::map<int32_t, TexAnimValue> texAnimValues;
};
