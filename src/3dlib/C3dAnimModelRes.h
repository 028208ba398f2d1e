#pragma once
// Vertex-animated model (".rsx"): a tree of named nodes that store every
// vertex position once per frame, with a lighting routine that writes the
// corner colours of a node's faces for one frame.
#include "3dlib/CMeshNormalBuilder.h"
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "resource/CRes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class C3dAnimModelRes;

struct AnimFace {
    uint16_t vertex[3] = {};     // indices into the frame's vertices
    uint16_t texVertex[3] = {};  // indices into the frame's texture vertices
    uint8_t kept[8] = {};        // carried, not interpreted
    int32_t smoothGroup = 0;     // 0 to 31
};

struct AnimFrame {
    std::vector<Vector3> vertices;
    // Empty in every frame but 0 when the texture vertices are shared.
    std::vector<ModelTexVertex> texVertices;
};

struct C3dAnimNode {
    std::string name;
    std::string parentName;
    C3dAnimModelRes* model = nullptr;
    C3dAnimNode* parent = nullptr;
    std::vector<C3dAnimNode*> children;
    int32_t vertexCount = 0;
    int32_t texVertexCount = 0;
    int32_t faceCount = 0;
    int32_t textureCount = 0;
    std::vector<uint32_t> cornerColors;  // faceCount x 3
    std::vector<AnimFrame> frames;       // one per model frame
    std::vector<AnimFace> faces;
    std::vector<CTexture*> textures;     // locked while held
    int32_t sharedTexVertices = 0;
};

class C3dAnimModelRes : public CRes {
public:
    // Node records are framed by this value; anything else is damage.
    static constexpr uint32_t kMarker = 0x12345678;
    // The lighting routine's scratch limit: larger nodes are refused.
    static constexpr int32_t kMaxElements = 30000;

    C3dAnimModelRes() = default;
    ~C3dAnimModelRes() override;

    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override;

    C3dAnimNode* FindNode(const char* name) const;
    // Fills cornerColors of the node and of all its descendants for the frame.
    // Shade type 0 white, 1 flat, 2 smooth by smoothing group.
    void ComputeNodeColors(C3dAnimNode* node, const Matrix& matrix, int frame, const Vector3& light,
                           const Vector3& diffuse, const Vector3& ambient, int shadeType, int alpha);

    std::vector<std::unique_ptr<C3dAnimNode>> nodes;
    std::vector<std::string> rootNames;
    std::string path;
    int32_t mode = 2;
    int32_t frameCount = 0;
    int32_t rate = 0;
    float scale = 1.0f;
    float offset[3] = {};
    int32_t alpha = 255;

private:
    bool Read(const uint8_t* data, size_t size, const std::string& name);
    void LinkParents();

    // An invalid shade type is shown once per model, not once per frame.
    std::atomic<bool> shadeTypeReported_{false};
};
