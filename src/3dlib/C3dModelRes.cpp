/*
 * Holds what both model loaders share: checked readers for mesh data, the final mesh step and the
 * linking of nodes into a tree. A loader checks the magic, fills one node at a time, passes it
 * through FinishMesh and AddNode, and calls LinkParents after the last node. The model owns its
 * nodes; parent links, child lists and meshByName are plain pointers into them. Textures are
 * locked while a node holds them, or, on a deferring thread, kept as names until ResolveTextures
 * runs.
 */
#include "3dlib/C3dModelRes.h"

#include "3dlib/C3dAnimModelRes.h"
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/C3dModelResV1.h"
#include "3dlib/C3dModelResV2.h"
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"

#include <algorithm>
#include <cstdio>

namespace {

thread_local bool t_deferTextures = false;

// 16-bit face indices reach no further.
constexpr int32_t kMaxMeshVertices = 65536;

}  // namespace

C3dNodeRes::~C3dNodeRes() {
    for (CTexture* texture : textures) {
        if (!texture) continue;
        texture->Unlock();
        CTexMgr::GetInstance().UnloadTexture(texture);
    }
    children.clear();
}

C3dModelRes::~C3dModelRes() { Reset(); }

void C3dModelRes::Reset() {
    // Destroying the nodes also gives back their textures and meshes, so meshByName, which points
    // into those meshes, has to be emptied along with them. Header values and path keep what they
    // had.
    nodes.clear();
    rootNames.clear();
    meshByName.clear();
    videoTextures.clear();
    volumeBoxes.clear();
}

C3dNodeRes* C3dModelRes::FindNode(const char* name) const {
    if (!name) return nullptr;
    for (const auto& node : nodes)
        if (node->name == name) return node.get();
    return nullptr;
}

void C3dModelRes::ForEachRootName(const std::function<void(const std::string&)>& visit) const {
    for (const std::string& name : rootNames) visit(name);
}

bool C3dModelRes::ReadModelMagic(tal::ByteReader& in) {
    const uint8_t* magic = in.Take(4);
    if (!magic || magic[0] != 'V' || magic[1] != 'T' || magic[2] != 'S' || magic[3] != 'M') {
        tal::ErrorMsg(kNotModelFile, 0);
        return false;
    }
    return true;
}

void C3dModelRes::DeferTexturesOnThisThread(bool on) { t_deferTextures = on; }

void C3dModelRes::ResolveTextures() const {
    for (const auto& node : nodes) {
        // pendingTextures can be the shorter list, because a null slot added after the last
        // deferred name has no entry in it.
        for (size_t i = 0; i < node->pendingTextures.size() && i < node->textures.size(); ++i)
            if (!node->textures[i] && !node->pendingTextures[i].empty())
                node->textures[i] = CTexMgr::GetInstance().GetAndLockTexture(node->pendingTextures[i].c_str(), 0, 0);
        // Clearing makes a second call do nothing; it also means a name whose lookup gave null is
        // not tried again.
        node->pendingTextures.clear();
    }
}

void C3dModelRes::AddTexture(C3dNodeRes& node, const std::string& name) {
    if (t_deferTextures) {
        // Pads with empty names so that both lists share positions. If a bad index left one null
        // slot and "a" is deferred next, pendingTextures becomes ["", "a"] and "a" belongs to slot
        // 1.
        node.pendingTextures.resize(node.textures.size());
        node.pendingTextures.push_back(name);
        node.textures.push_back(nullptr);
        return;
    }
    // Locked in the same step as the lookup: the main thread's purge cannot
    // take it between the two.
    node.textures.push_back(CTexMgr::GetInstance().GetAndLockTexture(name.c_str(), 0, 0));
}

bool C3dModelRes::ReadVertices(tal::ByteReader& in, CMeshNormalBuilder& mesh) {
    const int32_t count = in.I32();
    // Checked before the resize, so a damaged count cannot ask for a huge buffer. The largest
    // accepted mesh, 65536 vertices, needs 786432 bytes, and its last vertex has index 65535.
    if (!in.Ok() || count < 0 || count > kMaxMeshVertices || static_cast<uint64_t>(count) * 12 > in.Remaining())
        return false;
    mesh.vertices.resize(static_cast<size_t>(count));
    for (Vector3& v : mesh.vertices) {
        v.x = in.F32();
        v.y = in.F32();
        v.z = in.F32();
    }
    return in.Ok();
}

bool C3dModelRes::ReadTexVertices(tal::ByteReader& in, CMeshNormalBuilder& mesh, bool withColour) {
    const int32_t count = in.I32();
    const uint64_t record = withColour ? 12 : 8;
    if (!in.Ok() || count < 0 || count > kMaxMeshVertices || static_cast<uint64_t>(count) * record > in.Remaining())
        return false;
    mesh.texVertices.resize(static_cast<size_t>(count));
    for (ModelTexVertex& t : mesh.texVertices) {
        t.color = withColour ? in.U32() : 0xFFFFFFFFu;
        t.u = in.F32();
        t.v = in.F32();
    }
    return in.Ok();
}

void C3dModelRes::ReadFixedFace(tal::ByteReader& in, ModelFace& face, bool withGroup) {
    for (uint16_t& v : face.vertex) v = in.U16();
    for (uint16_t& t : face.texVertex) t = in.U16();
    face.texture = in.U16();
    in.Skip(2);
    face.twoSided = in.I32();
    // Leaves exactly one group, 0 when the record has none. Running out of data is not reported
    // here; the caller tests the reader after its faces.
    face.smoothGroups.assign(1, withGroup ? in.I32() : 0);
}

bool C3dModelRes::FinishMesh(C3dNodeRes& node, std::string& fault) {
    CMeshNormalBuilder& mesh = *node.mesh;
    for (const ModelFace& face : mesh.faces) {
        for (int k = 0; k < 3; ++k)
            if (face.vertex[k] >= mesh.vertices.size() || face.texVertex[k] >= mesh.texVertices.size()) {
                fault = "face index beyond the vertices of node " + node.name;
                return false;
            }
    }
    // Stable, so faces of one texture keep their file order: textures 2, 0, 2, 1 become 0, 1, 2, 2
    // with the two 2s in their old sequence.
    std::stable_sort(mesh.faces.begin(), mesh.faces.end(),
                     [](const ModelFace& a, const ModelFace& b) { return a.texture < b.texture; });
    mesh.Build();
    return true;
}

void C3dModelRes::AddNode(std::unique_ptr<C3dNodeRes> node) {
    meshByName[node->name] = node->mesh.get();
    nodes.push_back(std::move(node));
}

void C3dModelRes::LinkParents() {
    for (const auto& node : nodes) {
        if (node->parentName.empty()) continue;
        // Needs the full node list, since a parent may follow its child in the file. An unknown
        // name leaves the node a root. If A names B and B names A, A is linked under B first; then
        // B finds itself above A and stays a root.
        C3dNodeRes* p = FindNode(node->parentName.c_str());
        // A node named as its own ancestor stays a root: the users walk
        // parent links and child lists and must reach an end.
        for (C3dNodeRes* up = p; up; up = up->parent)
            if (up == node.get()) p = nullptr;
        if (p) {
            node->parent = p;
            p->children.push_back(node.get());
        }
    }
}

namespace tal {
namespace {

// One line for inspection tools: the header values and the sizes of the tree.
std::string DescribeModel(CRes& resource) {
    auto* model = dynamic_cast<C3dModelRes*>(&resource);
    if (!model) return {};
    size_t vertices = 0, faces = 0, textures = 0, roots = 0;
    for (const auto& node : model->nodes) {
        vertices += node->mesh ? node->mesh->vertices.size() : 0;
        faces += node->mesh ? node->mesh->faces.size() : 0;
        textures += node->textures.size();
        roots += node->parent == nullptr;
    }
    char line[256];
    int32_t frames = 0;
    float fps = 0.0f;
    if (auto* v1 = dynamic_cast<C3dModelResV1*>(model)) frames = v1->frameCount;
    if (auto* v2 = dynamic_cast<C3dModelResV2*>(model)) {
        frames = v2->frameCount;
        fps = v2->framesPerSecond;
    }
    // "unparented" counts nodes without a linked parent, "roots" the root names the file listed,
    // so the two can differ. Version-1 models store no frame rate and show fps=0.
    std::snprintf(line, sizeof line,
                  "model v%u nodes=%zu unparented=%zu roots=%zu vertices=%zu faces=%zu textures=%zu boxes=%zu "
                  "videos=%zu frames=%d fps=%g shade=%d alpha=%d",
                  model->majorVersion, model->nodes.size(), roots, model->rootNames.size(), vertices, faces, textures,
                  model->volumeBoxes.size(), model->videoTextures.size(), frames, static_cast<double>(fps),
                  model->shadeType, model->alpha);
    return line;
}

}  // namespace

void Register3dResourceTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    AddResourceDescriber(DescribeModel);
    AddResourceDescriber(DescribeEffectAnimation);
    // Static because the manager is handed their addresses, which must outlive this call.
    static C3dModelResV1 rsmPrototype;
    static C3dModelResV2 rsm2Prototype;
    static C3dAnimModelRes rsxPrototype;
    static C3dGrannyModelRes gr2Prototype;
    static CEZeffectRes strPrototype;
    CResMgr::GetInstance().SetPrototype("rsm", &rsmPrototype);
    CResMgr::GetInstance().SetPrototype("rsm2", &rsm2Prototype);
    CResMgr::GetInstance().SetPrototype("rsx", &rsxPrototype);
    CResMgr::GetInstance().SetPrototype("gr2", &gr2Prototype);
    CResMgr::GetInstance().SetPrototype("str", &strPrototype);
}

}  // namespace tal
