/*
 * Reads a vertex-animated model into a tree of named nodes and lights its faces. Load clears the
 * model and hands the file's bytes to Read, which tests counts against the file before it
 * allocates for them, builds the nodes in file order and then has LinkParents turn parent names
 * into pointers. ComputeNodeColors walks down from a given node and fills cornerColors for one
 * frame; the walk ends only because LinkParents leaves no loops. Nodes hold locks on textures of
 * the texture manager, which Reset gives back before each load and at destruction.
 */
#include "3dlib/C3dAnimModelRes.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {

// Sizes in the file, not in memory. They must match what Read takes from each record, since its
// size checks multiply counts by them: a face is 6 + 6 + 8 + 4 = 24 bytes.
constexpr size_t kNameSize = 40;
constexpr size_t kPointBytes = 12;
constexpr size_t kTexVertexBytes = 12;
constexpr size_t kFaceBytes = 24;
constexpr int kSmoothGroups = 32;
// Two markers, two names and six counts: the least a node record can take.
constexpr size_t kMinNodeBytes = 4 + 2 * kNameSize + 6 * 4 + 4;
// Model textures: black is not transparent, reduced by the quality setting.
constexpr uint8_t kKeyFlag = 0;
constexpr uint8_t kFullSize = 0;

// The error box of a damaged file, once per path: a model asked for again
// must not raise the box again.
void ShowCorrupt(const std::string& path) {
    static std::mutex lock;
    static std::set<std::string> shown;
    {
        // The lock covers only the set and is let go before the box is raised, so it does not hold
        // up a thread reporting another file meanwhile.
        std::lock_guard<std::mutex> hold(lock);
        if (!shown.insert(path).second) return;
    }
    tal::ErrorMsg("data corrupt", 0);
}

void ReleaseTextures(C3dAnimNode& node) {
    CTexMgr& texMgr = CTexMgr::GetInstance();
    for (CTexture* texture : node.textures) {
        if (!texture) continue;
        texture->Unlock();
        texMgr.UnloadTexture(texture);
    }
    node.textures.clear();
}

float Channel(float v) {
    // Written as a negation because every comparison with NaN is false; a test for v <= 0 would
    // let NaN through to the integer cast in Colour, where the result is undefined.
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

struct Lighting {
    Vector3 light;
    Vector3 diffuse;
    Vector3 ambient;
    uint32_t alpha;

    // A face turned from the light counts as 0 and takes nothing from the ambient part. Clamping
    // before the weight, at most 255, keeps a channel from spilling into its neighbour. With i =
    // 0.5, diffuse 1.0, ambient 0.25 and weight 255 a channel is 0.75 * 255 = 191.25, cut to 191;
    // with weight 128 it is 96.
    uint32_t Colour(const Vector3& normal, float w) const {
        float i = Dot(normal, light);
        if (!(i > 0.0f)) i = 0.0f;
        const auto c = [&](float d, float a) { return static_cast<uint32_t>(Channel(i * d + a) * w); };
        return alpha | c(diffuse.x, ambient.x) << 16 | c(diffuse.y, ambient.y) << 8 | c(diffuse.z, ambient.z);
    }
};

// A degenerate face has no direction; it takes the zero normal and so the
// ambient colour alone.
Vector3 Normalised(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    return v * (1.0f / length);
}

}  // namespace

C3dAnimModelRes::~C3dAnimModelRes() { Reset(); }

CRes* C3dAnimModelRes::Clone() { return new C3dAnimModelRes; }

void C3dAnimModelRes::Reset() {
    for (auto& node : nodes) ReleaseTextures(*node);
    nodes.clear();
}

C3dAnimNode* C3dAnimModelRes::FindNode(const char* name) const {
    if (!name) return nullptr;
    for (const auto& node : nodes)
        if (node->name == name) return node.get();
    return nullptr;
}

bool C3dAnimModelRes::Load(const char* filePath) {
    Reset();
    CFile file;
    if (!filePath || !file.Open(filePath, 0, true, false)) return false;
    return Read(file.Data(), file.Size(), filePath);
}

bool C3dAnimModelRes::Read(const uint8_t* data, size_t size, const std::string& name) {
    tal::ByteReader r(data, size);
    // Answers false so that a check can end in a single return. Nodes already stored by then stay
    // in the list, with their texture locks, until Reset or the destructor.
    auto refuse = [&](const char* what) {
        tal::ReportBrokenFile("Rsx", name, what);
        ShowCorrupt(name);
        return false;
    };

    r.Skip(4);
    const uint8_t major = r.U8();
    const uint8_t minor = r.U8();
    // Within major version 1, scale and offset come with minor 2 and up, and alpha with minor 3
    // alone. In other versions these fields take no bytes and the members keep their values, so a
    // wrong branch here would shift every later field.
    if (major == 1 && minor >= 2) {
        scale = r.F32();
        for (float& f : offset) f = r.F32();
    }
    if (major == 1 && minor == 3) alpha = r.I32();
    mode = r.I32();
    frameCount = r.I32();
    rate = r.I32();
    r.Skip(16);
    const int32_t textureTotal = r.I32();
    if (!r.Ok()) return refuse("truncated header");
    // Without a frame there is nowhere to put the vertices.
    if (frameCount < 1) return refuse("no frames");
    if (!r.Fits(textureTotal, kNameSize)) return refuse("texture count beyond the file");

    CTexMgr& texMgr = CTexMgr::GetInstance();
    std::vector<std::string> textureNames;
    textureNames.reserve(static_cast<size_t>(textureTotal));
    for (int32_t i = 0; i < textureTotal; ++i) {
        textureNames.push_back(r.FixedString(kNameSize));
        texMgr.GetTexture(textureNames.back().c_str(), kKeyFlag, kFullSize);
    }
    const std::string rootName = r.FixedString(kNameSize);
    const int32_t nodeTotal = r.I32();
    if (!r.Ok()) return refuse("truncated header");
    if (!r.Fits(nodeTotal, kMinNodeBytes)) return refuse("node count beyond the file");

    // Every frame of every node costs at least a byte of the file; a larger
    // frame count cannot be true and must not drive the allocation.
    uint64_t frameSlots = 0;
    for (int32_t n = 0; n < nodeTotal; ++n) {
        // The marker stands before and after each record, so a record of the wrong length shows at
        // its end. Ok then tells a file that ran out from one with other bytes there.
        if (r.U32() != kMarker) return r.Ok() ? refuse("wrong marker") : refuse("truncated node");
        auto node = std::make_unique<C3dAnimNode>();
        node->model = this;
        node->name = r.FixedString(kNameSize);
        node->parentName = r.FixedString(kNameSize);

        node->textureCount = r.I32();
        if (!r.Ok()) return refuse("truncated node");
        if (!r.Fits(node->textureCount, 4)) return refuse("texture reference count beyond the file");
        std::vector<int32_t> textureIndices(static_cast<size_t>(node->textureCount));
        for (int32_t& index : textureIndices) {
            index = r.I32();
            if (index < 0 || index >= textureTotal) return refuse("texture index out of range");
        }

        node->vertexCount = r.I32();
        if (!r.Ok()) return refuse("truncated node");
        if (node->vertexCount < 0 || node->vertexCount > kMaxElements) return refuse("too many vertices");
        // Needed besides the vertex check, because a node without vertices takes no vertex bytes
        // whatever the frame count. In a file of 10000 bytes with 3000 frames, the fourth node
        // brings the sum to 12000 and is refused before its frames are allocated.
        frameSlots += static_cast<uint64_t>(frameCount);
        if (frameSlots > size) return refuse("frame count beyond the file");
        if (!r.Fits(static_cast<int64_t>(frameCount) * node->vertexCount, kPointBytes))
            return refuse("vertices beyond the file");
        node->frames.resize(static_cast<size_t>(frameCount));
        for (AnimFrame& frame : node->frames) {
            frame.vertices.resize(static_cast<size_t>(node->vertexCount));
            for (Vector3& v : frame.vertices) {
                v.x = r.F32();
                v.y = r.F32();
                v.z = r.F32();
            }
        }

        node->texVertexCount = r.I32();
        node->sharedTexVertices = r.I32();
        if (!r.Ok()) return refuse("truncated node");
        // A non-zero flag means one array for the whole animation, kept in frame 0;
        // ComputeNodeColors picks its frame by the same flag.
        const int64_t texArrays = node->sharedTexVertices ? 1 : frameCount;
        if (node->texVertexCount < 0 || !r.Fits(texArrays * node->texVertexCount, kTexVertexBytes))
            return refuse("texture vertices beyond the file");
        for (int64_t f = 0; f < texArrays; ++f) {
            auto& texVertices = node->frames[static_cast<size_t>(f)].texVertices;
            texVertices.resize(static_cast<size_t>(node->texVertexCount));
            for (ModelTexVertex& t : texVertices) {
                t.color = r.U32();
                t.u = r.F32();
                t.v = r.F32();
            }
        }

        node->faceCount = r.I32();
        if (!r.Ok()) return refuse("truncated node");
        if (node->faceCount < 0 || node->faceCount > kMaxElements) return refuse("too many faces");
        if (!r.Fits(node->faceCount, kFaceBytes)) return refuse("faces beyond the file");
        node->faces.resize(static_cast<size_t>(node->faceCount));
        for (AnimFace& face : node->faces) {
            for (uint16_t& v : face.vertex) v = r.U16();
            for (uint16_t& t : face.texVertex) t = r.U16();
            r.Bytes(face.kept, sizeof face.kept);
            face.smoothGroup = r.I32();
            // A node without vertices or texture vertices can therefore have no faces. The
            // smoothing group is not checked here, as ComputeNodeColors deals with odd values.
            for (int k = 0; k < 3; ++k)
                if (face.vertex[k] >= node->vertexCount || face.texVertex[k] >= node->texVertexCount)
                    return refuse("face index out of range");
        }
        node->cornerColors.assign(static_cast<size_t>(node->faceCount) * 3, 0);

        // Fetched once the record is known sound, so a refused node holds no lock.
        node->textures.reserve(textureIndices.size());
        for (int32_t index : textureIndices)
            node->textures.push_back(texMgr.GetAndLockTexture(textureNames[static_cast<size_t>(index)].c_str(),
                                                              kKeyFlag, kFullSize));
        // Stored before the closing marker is checked: the node already holds its locks, and Reset
        // reaches only the nodes in the list.
        nodes.push_back(std::move(node));

        if (r.U32() != kMarker) return r.Ok() ? refuse("wrong marker") : refuse("truncated node");
    }

    LinkParents();
    rootNames.push_back(rootName);
    return true;
}

void C3dAnimModelRes::LinkParents() {
    // The first node of each name, as FindNode answers.
    std::unordered_map<std::string, size_t> firstByName;
    for (size_t i = 0; i < nodes.size(); ++i) firstByName.emplace(nodes[i]->name, i);
    constexpr size_t kNone = SIZE_MAX;
    std::vector<size_t> parentOf(nodes.size(), kNone);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->parentName.empty()) continue;
        auto it = firstByName.find(nodes[i]->parentName);
        if (it != firstByName.end()) parentOf[i] = it->second;
    }
    // A node named as its own ancestor would make the tree endless; of each
    // loop, the link that linking in list order makes last is dropped.
    std::vector<size_t> walk(nodes.size(), kNone);
    // walk[i] holds the start of the walk that first reached node i, so no node is entered twice.
    // A walk that ends on an older mark has joined a chain dealt with before; only one that meets
    // its own mark has found a new loop.
    for (size_t start = 0; start < nodes.size(); ++start) {
        size_t i = start;
        while (i != kNone && walk[i] == kNone) {
            walk[i] = start;
            i = parentOf[i];
        }
        if (i == kNone || walk[i] != start) continue;
        // Finds the highest index in the loop. If node 0 names 1, 1 names 2 and 2 names 0, last is
        // 2: its link goes, leaving 2 as the root with 1 below it and 0 below 1. A node that names
        // itself is a loop of one.
        size_t last = i;
        for (size_t j = parentOf[i]; j != i; j = parentOf[j]) last = std::max(last, j);
        parentOf[last] = kNone;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (parentOf[i] == kNone) continue;
        C3dAnimNode* parent = nodes[parentOf[i]].get();
        nodes[i]->parent = parent;
        parent->children.push_back(nodes[i].get());
    }
}

void C3dAnimModelRes::ComputeNodeColors(C3dAnimNode* node, const Matrix& matrix, int frame, const Vector3& light,
                                        const Vector3& diffuse, const Vector3& ambient, int shadeType,
                                        int alphaValue) {
    if (!node) return;
    const uint32_t alphaBits = static_cast<uint32_t>(alphaValue < 0 ? 0 : alphaValue > 255 ? 255 : alphaValue) << 24;
    const Lighting lighting{light, diffuse, ambient, alphaBits};
    if (shadeType < 0 || shadeType > 2) {
        if (!shadeTypeReported_.exchange(true)) tal::ErrorMsg("Invalid Shade Type", 0);
        shadeType = 0;
    }

    // Kept across calls: the routine runs for every node of every frame.
    thread_local std::vector<Vector3> faceNormals(kMaxElements);
    // Old contents stay from node to node, so a normal has to be written before it is read. Each
    // thread has its own set.
    thread_local std::vector<Vector3> vertexNormals(kMaxElements);
    thread_local std::array<std::vector<size_t>, kSmoothGroups> buckets;

    // Descendants without recursion: a deep chain must not exhaust the stack.
    std::vector<C3dAnimNode*> pending{node};
    while (!pending.empty()) {
        C3dAnimNode* current = pending.back();
        pending.pop_back();
        // Pushed in reverse so that the first child is popped first: children A and B are handled
        // as A, everything below A, then B.
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) pending.push_back(*it);

        const size_t faceTotal = current->faces.size();
        // Gives the array the size that the writes below rely on, and is the final answer for
        // shade type 0 or a frame out of range.
        current->cornerColors.assign(faceTotal * 3, alphaBits | 0xFFFFFF);
        if (shadeType == 0 || frame < 0 || static_cast<size_t>(frame) >= current->frames.size()) continue;

        const std::vector<Vector3>& vertices = current->frames[static_cast<size_t>(frame)].vertices;
        const std::vector<ModelTexVertex>& texVertices =
            current->frames[current->sharedTexVertices ? 0 : static_cast<size_t>(frame)].texVertices;
        if (faceNormals.size() < faceTotal) faceNormals.resize(faceTotal);
        if (vertexNormals.size() < vertices.size()) vertexNormals.resize(vertices.size());

        auto weight = [&](uint16_t t) { return t < texVertices.size() && texVertices[t].color != 0 ? 128.0f : 255.0f; };
        for (size_t f = 0; f < faceTotal; ++f) {
            const AnimFace& face = current->faces[f];
            Vector3 normal;
            if (face.vertex[0] < vertices.size() && face.vertex[1] < vertices.size() &&
                face.vertex[2] < vertices.size()) {
                // The points are transformed before the normal is taken, so the light must be
                // given in the space the matrix leads to. The winding sets the side: (0,0,0),
                // (1,0,0), (0,1,0) under an identity matrix give the normal (0,0,-1).
                const Vector3 a = matrix.TransformPoint(vertices[face.vertex[0]]);
                const Vector3 b = matrix.TransformPoint(vertices[face.vertex[1]]);
                const Vector3 c = matrix.TransformPoint(vertices[face.vertex[2]]);
                normal = Normalised(Cross(c - b, c - a));
            }
            faceNormals[f] = normal;
            if (shadeType == 1)
                for (int k = 0; k < 3; ++k)
                    current->cornerColors[f * 3 + k] = lighting.Colour(normal, weight(face.texVertex[k]));
        }
        if (shadeType == 1) continue;

        for (auto& bucket : buckets) bucket.clear();
        for (size_t f = 0; f < faceTotal; ++f) {
            const int32_t group = current->faces[f].smoothGroup;
            // A group outside 0 to 31 has no bucket of its own; it joins group 0.
            buckets[group >= 0 && group < kSmoothGroups ? static_cast<size_t>(group) : 0].push_back(f);
        }
        // Summing group by group keeps a hard edge where a vertex is shared by two groups. The
        // three passes cannot be merged: the group's vertices must all be zeroed before the first
        // sum, and all sums finished before the first colour. Unit face normals along x, y and z
        // in one group give about (0.58, 0.58, 0.58) at their common corner; in three groups each
        // face keeps its own.
        for (const auto& bucket : buckets) {
            if (bucket.empty()) continue;
            for (size_t f : bucket)
                for (uint16_t v : current->faces[f].vertex)
                    if (v < vertices.size()) vertexNormals[v] = {};
            for (size_t f : bucket)
                for (uint16_t v : current->faces[f].vertex)
                    if (v < vertices.size()) vertexNormals[v] += faceNormals[f];
            for (size_t f : bucket) {
                const AnimFace& face = current->faces[f];
                for (int k = 0; k < 3; ++k) {
                    const uint16_t v = face.vertex[k];
                    const Vector3 normal = v < vertices.size() ? Normalised(vertexNormals[v]) : Vector3{};
                    current->cornerColors[f * 3 + k] = lighting.Colour(normal, weight(face.texVertex[k]));
                }
            }
        }
    }
}
