#pragma once
// The resource base of the static and rigidly animated 3D models: a tree of
// named nodes, each with one mesh, its textures and keyframe tracks, plus the
// model's volume boxes, movie-texture names and animation header values.
#include "3dlib/CMeshNormalBuilder.h"
#include "resource/CRes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C3dModelRes;
class CTexture;
namespace tal {
class ByteReader;
}

// Handed to the users of the model as it is; only the leading values and the
// flag are read here.
struct VolumeBox {
    static constexpr size_t kSize = 232;
    float size[3] = {};
    float position[3] = {};
    float rotation[3] = {};
    std::array<uint8_t, 192> further = {};
    int32_t flag = 0;
};

class C3dNodeRes {
public:
    C3dNodeRes() = default;
    // Unlocks and hands back its textures; the children belong to the model.
    virtual ~C3dNodeRes();
    C3dNodeRes(const C3dNodeRes&) = delete;
    C3dNodeRes& operator=(const C3dNodeRes&) = delete;

    std::string name;
    std::string parentName;
    C3dModelRes* model = nullptr;
    C3dNodeRes* parent = nullptr;
    std::vector<C3dNodeRes*> children;
    std::vector<CTexture*> textures;
    // Names of textures a read on the model-loading thread left null (empty
    // for those it made); ResolveTextures makes them.
    std::vector<std::string> pendingTextures;
    std::unique_ptr<CMeshNormalBuilder> mesh;
    uint8_t alpha = 255;
};

class C3dModelRes : public CRes {
public:
    C3dModelRes() = default;
    ~C3dModelRes() override;

    bool Load(const char*) override { return false; }
    void Reset() override;

    // While on, model reads on the calling thread name their textures without
    // making them: texture making (and the drawing device) stays on the main
    // thread, which calls ResolveTextures before it builds an instance.
    static void DeferTexturesOnThisThread(bool on);
    // Makes the textures a deferred read left out; nothing when there are
    // none. Main thread.
    void ResolveTextures() const;

    // The first node of that exact name, or null.
    C3dNodeRes* FindNode(const char* name) const;
    void ForEachRootName(const std::function<void(const std::string&)>& visit) const;

    uint32_t majorVersion = 0;
    std::vector<std::unique_ptr<C3dNodeRes>> nodes;
    std::vector<std::string> rootNames;
    // When two nodes share a name, the later one's mesh.
    std::map<std::string, CMeshNormalBuilder*> meshByName;
    std::vector<std::unique_ptr<VolumeBox>> volumeBoxes;
    std::string path;
    int32_t shadeType = 0;
    uint8_t alpha = 255;
    std::vector<std::string> videoTextures;

protected:
    // "Not a model file; check its format."
    static constexpr const char* kNotModelFile =
        "\xb8\xf0\xb5\xa8\xc6\xc4\xc0\xcf\xc0\xcc \xbe\xc6\xb4\xd5\xb4\xcf\xb4\xd9. \xc7\xfc\xbd\xc4\xc0\xbb "
        "\xb4\xd9\xbd\xc3\xc7\xd1\xb9\xf8 \xc8\xae\xc0\xce\xc7\xd8\xc1\xd6\xbc\xbc\xbf\xe4.";

    // Reads the "VTSM" magic both model versions open with; shows the
    // not-a-model box when it is missing.
    static bool ReadModelMagic(tal::ByteReader& in);
    // The texture of that name, locked while the node holds it.
    static void AddTexture(C3dNodeRes& node, const std::string& name);
    // Reads V positions (3 floats each) with the checks every mesh gets.
    static bool ReadVertices(tal::ByteReader& in, CMeshNormalBuilder& mesh);
    // C texture vertices; withColour false: u, v only, colour 0xFFFFFFFF.
    static bool ReadTexVertices(tal::ByteReader& in, CMeshNormalBuilder& mesh, bool withColour);
    // One fixed-size face: 20 bytes, or 24 with its smoothing group.
    static void ReadFixedFace(tal::ByteReader& in, ModelFace& face, bool withGroup);
    // Refuses faces that name a vertex or texture vertex the node does not
    // have; then sorts the faces by texture and builds the normals. A texture
    // index beyond the node's textures costs only that face its texture, not
    // the model: it is kept for the drawing code to resolve.
    static bool FinishMesh(C3dNodeRes& node, std::string& fault);
    // Appends the node and links its name to its mesh.
    void AddNode(std::unique_ptr<C3dNodeRes> node);
    void LinkParents();
};

namespace tal {

// Puts the model and effect animation prototypes into the resource
// manager's "rsm", "rsm2", "rsx", "gr2" and "str" slots; start-up calls it once.
void Register3dResourceTypes();

}  // namespace tal
