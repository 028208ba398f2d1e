#pragma once
// Skinned, skeleton-animated model (".gr2"). The file is read by the
// skinned-model layer (glTF underneath); the model binds its meshes to the
// skeleton and hands out per-frame render data. Animations come from the
// shared GrannyAnimationBank.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "resource/SkinnedModel.h"
#include "resource/CRes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class GrannyAnimationBank;

struct GrannyTextureRecord {
    std::string name;
    CTexture* texture = nullptr;  // owned
};

struct GrannyMeshEntry {
    const tal::model::Mesh* mesh = nullptr;
    std::unique_ptr<tal::model::MeshBinding> meshBinding;
    bool deformer = false;  // skinned meshes deform; rigid ones follow one bone
    std::vector<uint16_t> indices;
    std::vector<tal::model::PNT332Vertex> rigidVertices;
    std::vector<GrannyTextureRecord*> materialTextures;
};

struct GrannyModelBinding {
    std::unique_ptr<tal::model::ModelInstance> instance;
    std::unique_ptr<tal::model::WorldPose> worldPose;
    int32_t meshCount = 0;
    std::vector<GrannyMeshEntry> meshes;
};

struct HairAttachment {
    int32_t unused = 0;
    int32_t meshIndex = 0;
    Matrix matrix;
};

// Builds the binding of a model; shared with the animation bank, which keeps
// no rigid vertex copies and matches no textures (textures null).
std::unique_ptr<GrannyModelBinding> BuildGrannyBinding(const tal::model::Model& model, bool copyRigid,
                                                       std::vector<GrannyTextureRecord>* textures,
                                                       int32_t& maxBoneCount, int32_t& maxDeformBytes);

class C3dGrannyModelRes : public CRes {
public:
    C3dGrannyModelRes() = default;
    ~C3dGrannyModelRes() override;

    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override;

    const tal::model::PNT332Vertex* GetMeshData(int mesh, CTexture** texture, const uint16_t** indices,
                                                          int* triangleCount, Matrix* matrix,
                                                          const tal::model::WorldPose* pose);
    int GetTriangleCount(int mesh) const;
    const tal::model::PNT332Vertex* GetRigidVertices(int mesh) const;
    // rect: left, top, right, bottom, 1/depth.
    bool ProjectBounds(float rect[5], const Matrix& a, const Matrix& b, const Vector3& eye) const;
    void RebindSkeleton(const C3dGrannyModelRes& other);
    bool FindHairPivot();

    tal::model::Control* PlayAnimation(int slot, tal::model::ModelInstance* instance,
                                                 tal::model::Control* control, int loops);
    const tal::model::WorldPose* SamplePose(float clock, tal::model::ModelInstance* instance);
    void FreeControl(tal::model::Control* control);

    void SetRangeValue(float x) { rangeValue = x + x / 5; }
    // The bone-set number after the first '_' of a path (0 when not digits);
    // false when the path has no '_'.
    static bool ParseBoneSet(const char* path, int32_t* boneSet);

    float rangeValue = 0;
    std::unique_ptr<tal::model::File> grannyFile;
    int32_t textureCount = 0;
    std::vector<GrannyTextureRecord> textures;
    int32_t modelCount = 0;
    std::unique_ptr<GrannyModelBinding> binding;
    int32_t maxBoneCount = 0;
    std::unique_ptr<tal::model::LocalPose> localPose;
    int32_t maxDeformBytes = 0;
    int32_t vertexLayoutFlag = 0;
    tal::model::PNT332Vertex* deformBuffer = nullptr;  // set by the user, maxDeformBytes long
    std::string path;
    const tal::model::Model* firstModel = nullptr;
    Vector3 boundsCenter{0, 0, 0};
    float boundsRadiusLow = 0;
    float boundsRadiusHigh = 0;
    GrannyAnimationBank* bank = nullptr;
    int32_t boneSet = 0;
    HairAttachment* hairAttachment = nullptr;
    const tal::model::Skeleton* skeleton = nullptr;
};
