#pragma once
// Skinned-model stand-in: reads glTF 2.0 binary files (.glb) and offers the
// skeletal calls the model resources make: file information, textures,
// models, skeletons, meshes, mesh bindings, a linear-blend deformer into
// 32-byte position/normal/UV vertices, local and world poses, and animation
// controls. Matrices are 16 floats, row-major with row vectors (v' = v * M,
// translation in the last row); this is the same memory order as glTF's
// column-major matrices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::model {

// The deformer's output vertex: position, normal, texture coordinates.
struct PNT332Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(PNT332Vertex) == 32, "the renderer reads 32-byte vertices");

// Mesh indices are handed out as 16-bit values, so larger meshes are refused.
constexpr size_t kMaxMeshVertices = 65535;

struct Texture {
    std::string fileName;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int encoding = 0;    // 0: plain colour image
    int imageCount = 1;  // images (not mip levels) the texture holds
    std::vector<uint8_t> rgba;  // image 0, R, G, B, A bytes, top row first
};

struct Bone {
    std::string name;
    int parent = -1;  // index into the skeleton's bones, -1 for a root
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
    float scale[3] = {1, 1, 1};
    float inverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct Skeleton {
    std::string name;
    std::vector<Bone> bones;  // parents come before their children
};

struct SkinVertex {
    PNT332Vertex pnt{};
    uint16_t bones[4] = {0, 0, 0, 0};  // indices into the mesh's boneNames
    float weights[4] = {1, 0, 0, 0};
};

struct TriangleGroup {
    int materialIndex = 0;  // index into the mesh's materialTextures
    int firstIndex = 0;
    int indexCount = 0;
};

struct Mesh {
    std::string name;
    bool rigid = false;  // a rigid mesh follows its single bone, boneNames[0]
    std::vector<SkinVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<TriangleGroup> groups;
    std::vector<std::string> boneNames;  // bones the vertices refer to
    std::vector<const Texture*> materialTextures;  // diffuse texture per material, or null
};

struct Animation {
    struct Track {
        std::string boneName;
        std::vector<float> translationTimes, translations;  // 3 floats per key
        std::vector<float> rotationTimes, rotations;        // 4 floats per key (x, y, z, w)
        std::vector<float> scaleTimes, scales;              // 3 floats per key
    };
    std::string name;
    float duration = 0;
    std::vector<Track> tracks;
};

struct Model {
    std::string name;
    const Skeleton* skeleton = nullptr;
    std::vector<const Mesh*> meshes;
};

struct FileInfo {
    std::vector<Texture> textures;
    std::vector<Skeleton> skeletons;
    std::vector<Mesh> meshes;
    std::vector<Model> models;
    std::vector<Animation> animations;
};

class File;
class ModelInstance;
class Control;
class MeshBinding;
struct LocalPose;
struct WorldPose;

// Reads a whole .glb image. Null on any damage; *error says why.
std::unique_ptr<File> ReadEntireFileFromMemory(size_t size, const void* data, std::string* error = nullptr);
const FileInfo* GetFileInfo(const File* file);

bool TextureHasAlpha(const Texture& texture);
// Copies image 0 as R, G, B, A bytes into rows `stride` bytes apart; false
// when the size asked for is not the texture's.
bool CopyTextureImage(const Texture& texture, int width, int height, int stride, uint8_t* out);

std::unique_ptr<ModelInstance> InstantiateModel(const Model& model);
const Skeleton* GetSourceSkeleton(const ModelInstance& instance);

// Maps the mesh's bones, by name, onto `to` (bones `from` lacks map to 0).
std::unique_ptr<MeshBinding> NewMeshBinding(const Mesh& mesh, const Skeleton& from, const Skeleton& to);
const int* GetMeshBindingToBoneIndices(const MeshBinding& binding);

size_t GetMeshIndexCount(const Mesh& mesh);
void CopyMeshIndices16(const Mesh& mesh, uint16_t* out);
size_t GetMeshVertexCount(const Mesh& mesh);
// Rest-pose vertices of the mesh.
void CopyMeshVertices(const Mesh& mesh, PNT332Vertex* out);

// Linear-blend skinning: each vertex is blended from the composite matrices
// (bone world x inverse bind) of its bones, mapped through boneIndices.
void DeformVertices(const Mesh& mesh, const int* boneIndices, const float* composite4x4,
                    size_t vertexCount, PNT332Vertex* out);

struct LocalPose {
    struct Transform {
        float translation[3];
        float rotation[4];
        float scale[3];
    };
    std::vector<Transform> bones;
};
struct WorldPose {
    std::vector<float> world;      // 16 floats per bone
    std::vector<float> composite;  // 16 floats per bone: inverse bind x world
};
std::unique_ptr<LocalPose> NewLocalPose(size_t boneCount);
std::unique_ptr<WorldPose> NewWorldPose(size_t boneCount);
const float* GetWorldPoseComposite4x4Array(const WorldPose& pose);
const float* GetWorldPoseComposite4x4(const WorldPose& pose, size_t bone);

// Fills the local pose with the skeleton's rest transforms and builds the
// world pose from it (offset: an optional 4x4 applied to the roots).
void BuildRestLocalPose(const Skeleton& skeleton, LocalPose& pose);
void BuildWorldPose(const Skeleton& skeleton, size_t firstBone, size_t boneCount, const LocalPose& local,
                    const float* offset4x4, WorldPose& world);

// Animation controls belong to their instance until freed.
Control* PlayControlledAnimation(float startTime, const Animation& animation, ModelInstance& instance);
void SetControlLoopCount(Control* control, int loopCount);  // 0 loops for ever
void SetControlActive(Control* control, bool active);
void FreeControl(Control* control);
// Seconds of a control's play left at its instance's clock; one that loops
// for ever never runs out.
float GetControlDurationLeft(const Control& control);
// Whether the instance still holds the control: a completed one goes with
// FreeCompletedModelControls, and its handle must not be used after.
bool HasControl(const ModelInstance& instance, const Control* control);
void SetModelClock(ModelInstance& instance, float clock);
// Rest pose, overwritten by the bones the newest active control animates.
void SampleModelAnimations(const ModelInstance& instance, size_t firstBone, size_t boneCount, LocalPose& pose);
// Frees controls that have played all their loops; they must not be used again.
void FreeCompletedModelControls(ModelInstance& instance);
size_t GetControlCount(const ModelInstance& instance);

// 4x4 helpers shared with the tests and callers.
void MatrixFromTransform(const float translation[3], const float rotation[4], const float scale[3], float out[16]);
void MultiplyMatrix(const float a[16], const float b[16], float out[16]);  // out = a x b


}  // namespace tal::model

namespace tal::model {

class File {
public:
    FileInfo info;
};

class MeshBinding {
public:
    std::vector<int> toBoneIndices;
};

class Control {
public:
    ModelInstance* instance = nullptr;
    const Animation* animation = nullptr;
    float startTime = 0;
    int loopCount = 1;
    bool active = true;
    bool completed = false;
};

class ModelInstance {
public:
    const Model* model = nullptr;
    float clock = 0;
    std::vector<std::unique_ptr<Control>> controls;  // oldest first
};

}  // namespace tal::model
