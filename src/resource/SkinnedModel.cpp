/*
 * Turns a glTF 2.0 binary held in memory into skeletons, meshes, textures and animations, then
 * plays those animations and skins vertices on the CPU. ReadEntireFileFromMemory checks the
 * header, lets tinygltf parse the bytes and has Loader copy the result into a File, whose parts
 * point at one another and so must live as long as anything made from them. At run time an
 * instance holds Controls and a clock: after SetModelClock, SampleModelAnimations fills a
 * LocalPose, BuildWorldPose turns that into matrices, and DeformVertices applies them through the
 * bone indices of a MeshBinding. Matrices are 16 floats for row vectors, with the translation in
 * elements 12 to 14, so in a product the left matrix acts first. Bones, mesh bone lists and
 * animation tracks are joined by name.
 */
#include "resource/SkinnedModel.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstring>
#include <map>

#include <tiny_gltf.h>

#include "foundation/ByteReader.h"

namespace tal::model {
namespace {

namespace gl = tinygltf;

// A model file must never make the loader touch the file system.
bool NoFileExists(const std::string&, void*) { return false; }
// Hands the path back unchanged, so nothing in it is expanded from the environment.
std::string NoExpand(const std::string& path, void*) { return path; }
// Reports failure for any path, so a buffer kept outside the binary cannot be loaded; the path
// goes into the error text.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "external file refused: " + path + "\n";
    return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing refused\n";
    return false;
}

// Thrown by ReadAccessor and Loader to abandon a load from any depth; ReadEntireFileFromMemory
// catches it and passes the message to its caller.
struct Failure {
    std::string message;
};

// Bytes per component. The 0 for other types makes ReadAccessor refuse them.
size_t ComponentSize(int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// Components per element. The 0 for shapes not listed matches no requested count, so ReadAccessor
// refuses them too.
size_t TypeComponents(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
    }
}

// Reads an accessor as doubles, element by element, bounds-checked against
// its buffer; integer types are normalised when the accessor says so.
std::vector<double> ReadAccessor(const gl::Model& m, int index, size_t wantComponents, const char* what) {
    // An absent attribute arrives here as -1, so a required one that is missing ends the load with
    // its name in the message.
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
        throw Failure{std::string("missing accessor for ") + what};
    const gl::Accessor& a = m.accessors[static_cast<size_t>(index)];
    size_t comps = TypeComponents(a.type);
    size_t csize = ComponentSize(a.componentType);
    // The shape must match exactly: callers index the result in steps of wantComponents.
    if (comps != wantComponents || csize == 0) throw Failure{std::string("wrong accessor type for ") + what};
    if (a.sparse.isSparse) throw Failure{std::string("sparse accessor for ") + what};
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
        throw Failure{std::string("accessor without data for ") + what};
    const gl::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
        throw Failure{std::string("buffer view without buffer for ") + what};
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    size_t element = comps * csize;
    // A byteStride of 0 means tightly packed elements, so three floats advance by 12 bytes. A
    // larger stride skips over interleaved data of other attributes.
    size_t stride = v.byteStride ? v.byteStride : element;
    // The count comes from the file, so it is capped at 16777216 before it sizes the reserve
    // below. A stride shorter than one element would make elements overlap.
    if (a.count > (1u << 24) || stride < element) throw Failure{std::string("absurd accessor for ") + what};
    // The length is compared with what remains after the offset, because adding the two could wrap
    // around for huge values.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
        throw Failure{std::string("buffer view beyond its buffer for ") + what};
    // The reader covers just this view, so the offsets used below count from the start of the
    // view, not of the buffer.
    ByteReader r(data.data() + v.byteOffset, v.byteLength);
    std::vector<double> out;
    out.reserve(a.count * comps);
    for (size_t i = 0; i < a.count; ++i) {
        r.Seek(a.byteOffset + i * stride);
        for (size_t c = 0; c < comps; ++c) {
            double x = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: x = r.F32(); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: x = a.normalized ? r.U8() / 255.0 : r.U8(); break;
            // Signed types have one more negative step than positive ones: -128 / 127 is about
            // -1.008, so the result is clamped to -1.
            case TINYGLTF_COMPONENT_TYPE_BYTE: x = a.normalized ? std::max(r.I8() / 127.0, -1.0) : r.I8(); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: x = a.normalized ? r.U16() / 65535.0 : r.U16(); break;
            case TINYGLTF_COMPONENT_TYPE_SHORT: x = a.normalized ? std::max(r.I16() / 32767.0, -1.0) : r.I16(); break;
            // 32-bit integers are taken as they are, whatever the normalised flag says; a double
            // holds them exactly.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: x = r.U32(); break;
            case TINYGLTF_COMPONENT_TYPE_INT: x = r.I32(); break;
            }
            out.push_back(x);
        }
        // Checked after each element, so a count too large for the data stops at the first element
        // that does not fit.
        if (!r.Ok()) throw Failure{std::string("accessor beyond its data for ") + what};
    }
    return out;
}

// The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Gives a node's transform relative to its parent. glTF stores matrices by column for column
// vectors, which in memory is the same as by row for row vectors, so a given matrix is copied
// without transposing.
void NodeMatrix(const gl::Node& n, float out[16]) {
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return;
    }
    // These defaults stand for parts the node leaves out; a list of the wrong length counts as
    // left out.
    float t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    for (size_t i = 0; i < 3 && n.translation.size() == 3; ++i) t[i] = static_cast<float>(n.translation[i]);
    for (size_t i = 0; i < 4 && n.rotation.size() == 4; ++i) r[i] = static_cast<float>(n.rotation[i]);
    for (size_t i = 0; i < 3 && n.scale.size() == 3; ++i) s[i] = static_cast<float>(n.scale[i]);
    MatrixFromTransform(t, r, s, out);
}

// Splits a row-vector matrix into translation, rotation and scale (no shear).
void Decompose(const float m[16], float t[3], float q[4], float s[3]) {
    // Each of the first three rows is a rotated axis times its scale, so the row's length is the
    // scale and dividing by it leaves pure rotation.
    for (int i = 0; i < 3; ++i) {
        t[i] = m[12 + i];
        s[i] = std::sqrt(m[i * 4] * m[i * 4] + m[i * 4 + 1] * m[i * 4 + 1] + m[i * 4 + 2] * m[i * 4 + 2]);
    }
    float r[3][3];
    // An axis scaled to zero has no direction left; its row becomes zeros instead of dividing by
    // zero.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = s[i] != 0 ? m[i * 4 + j] / s[i] : 0;
    // r is the transpose of the column-vector rotation R: R[j][i] = r[i][j].
    float trace = r[0][0] + r[1][1] + r[2][2];
    // The four branches pick a quaternion component that is well away from zero, since the others
    // are divided by it. The identity has trace 3, so k is 4 and q is (0, 0, 0, 1). A half turn
    // about x has the diagonal 1, -1, -1 and trace -1; the next branch then gives k = 4 and q =
    // (1, 0, 0, 0).
    if (trace > 0) {
        float k = std::sqrt(trace + 1.0f) * 2;
        q[3] = 0.25f * k;
        q[0] = (r[1][2] - r[2][1]) / k;
        q[1] = (r[2][0] - r[0][2]) / k;
        q[2] = (r[0][1] - r[1][0]) / k;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float k = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
        q[3] = (r[1][2] - r[2][1]) / k;
        q[0] = 0.25f * k;
        q[1] = (r[1][0] + r[0][1]) / k;
        q[2] = (r[2][0] + r[0][2]) / k;
    } else if (r[1][1] > r[2][2]) {
        float k = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
        q[3] = (r[2][0] - r[0][2]) / k;
        q[0] = (r[1][0] + r[0][1]) / k;
        q[1] = 0.25f * k;
        q[2] = (r[2][1] + r[1][2]) / k;
    } else {
        float k = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
        q[3] = (r[0][1] - r[1][0]) / k;
        q[0] = (r[2][0] + r[0][2]) / k;
        q[1] = (r[2][1] + r[1][2]) / k;
        q[2] = 0.25f * k;
    }
}

// Skeletons, mesh bone lists and tracks must all take their names from here, because they are
// matched by name later. An unnamed node 7 becomes "node7" in each of them.
std::string NodeName(const gl::Model& m, int node) {
    const std::string& n = m.nodes[static_cast<size_t>(node)].name;
    return n.empty() ? "node" + std::to_string(node) : n;
}

// Copies one parsed glTF model into a FileInfo. It is meant for a single Run: parents_ is filled
// first, and boneOfNode_ builds up while the skeleton is read and is then used by the meshes.
class Loader {
public:
    explicit Loader(const gl::Model& m) : m_(m) {}

    // Checks the node tree, then reads in an order that matters: meshes point at textures and look
    // up bones, so both must be there first.
    void Run(FileInfo& info) {
        parents_.assign(m_.nodes.size(), -1);
        for (size_t i = 0; i < m_.nodes.size(); ++i)
            for (int c : m_.nodes[i].children) {
                // A node may have one parent at most; a second one would leave no single path
                // upwards for the walks that follow parents_.
                if (c < 0 || static_cast<size_t>(c) >= m_.nodes.size() || parents_[static_cast<size_t>(c)] != -1)
                    throw Failure{"broken node tree"};
                parents_[static_cast<size_t>(c)] = static_cast<int>(i);
            }
        // Later walks up the tree have no limit of their own, so a cycle must be caught here. With
        // two nodes that are each other's parent, the third step exceeds the node count of 2 and
        // the load fails.
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            int depth = 0;
            for (int p = parents_[i]; p != -1; p = parents_[static_cast<size_t>(p)])
                if (++depth > static_cast<int>(m_.nodes.size())) throw Failure{"node tree has a cycle"};
        }
        ReadTextures(info);
        ReadSkeletons(info);
        ReadMeshes(info);
        Model model;
        model.name = m_.scenes.empty() ? "model" : m_.scenes[0].name;
        model.skeleton = &info.skeletons[0];
        // The addresses are taken only now, after the last mesh was added, because a growing
        // vector moves its elements.
        for (const Mesh& mesh : info.meshes) model.meshes.push_back(&mesh);
        info.models.push_back(std::move(model));
        ReadAnimations(info);
    }

private:
    // Makes one Texture per image, in the file's order, even for an image that cannot be used:
    // DiffuseTexture uses glTF image numbers as indices into this list.
    void ReadTextures(FileInfo& info) {
        info.textures.reserve(m_.images.size());
        for (const gl::Image& img : m_.images) {
            Texture t;
            t.fileName = !img.name.empty() ? img.name : img.uri;
            // Only 8-bit images with one to four components and exactly the expected number of
            // bytes are converted; this keeps the pixel loop within img.image.
            if (img.bits == 8 && img.component >= 1 && img.component <= 4 && img.width > 0 && img.height > 0 &&
                img.image.size() == static_cast<size_t>(img.width) * img.height * img.component) {
                t.width = img.width;
                t.height = img.height;
                t.hasAlpha = img.component == 4 || img.component == 2;
                t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
                size_t n = static_cast<size_t>(t.width) * t.height;
                for (size_t p = 0; p < n; ++p) {
                    const unsigned char* s = &img.image[p * static_cast<size_t>(img.component)];
                    uint8_t* d = &t.rgba[p * 4];
                    // One or two components mean grey, with alpha second if present. The pixel
                    // (200, 128) becomes (200, 200, 200, 128); without alpha the pixel is opaque.
                    bool grey = img.component <= 2;
                    d[0] = s[0];
                    d[1] = grey ? s[0] : s[1];
                    d[2] = grey ? s[0] : s[2];
                    d[3] = img.component == 4 ? s[3] : img.component == 2 ? s[1] : 255;
                }
            } else {
                t.imageCount = 0;  // undecodable image: no texture is made from it
            }
            info.textures.push_back(std::move(t));
        }
    }

    // The first skin is the model's skeleton; a file without skins gets one
    // root bone so that rigid meshes still have a bone to follow.
    void ReadSkeletons(FileInfo& info) {
        Skeleton sk;
        if (!m_.skins.empty()) {
            const gl::Skin& skin = m_.skins[0];
            sk.name = skin.name;
            std::vector<double> ibm;
            // The matrices are optional; without them the bones keep the inverseBind they were
            // constructed with.
            if (skin.inverseBindMatrices >= 0) {
                ibm = ReadAccessor(m_, skin.inverseBindMatrices, 16, "inverse bind matrices");
                // There must be 16 numbers for each joint; surplus ones are ignored.
                if (ibm.size() < skin.joints.size() * 16) throw Failure{"too few inverse bind matrices"};
            }
            std::vector<int> order;  // joints with parents first
            std::vector<int> remaining(skin.joints.begin(), skin.joints.end());
            for (int j : remaining)
                if (j < 0 || static_cast<size_t>(j) >= m_.nodes.size()) throw Failure{"joint is not a node"};
            // Remembers each joint's place in the skin's list. Sorting changes the order of the
            // bones, but the inverse bind matrices stay in the skin's order.
            std::map<int, size_t> jointSlot;
            for (size_t i = 0; i < skin.joints.size(); ++i) jointSlot[skin.joints[i]] = i;
            // Goes over the waiting joints repeatedly and places those whose parent joint is
            // already placed. For a child 5 listed before its parent 3, the first pass places 3
            // and the second places 5.
            while (!remaining.empty()) {
                size_t before = remaining.size();
                for (auto it = remaining.begin(); it != remaining.end();) {
                    int p = JointParent(*it, jointSlot);
                    if (p == -1 || std::find(order.begin(), order.end(), p) != order.end()) {
                        order.push_back(*it);
                        it = remaining.erase(it);
                    } else {
                        ++it;
                    }
                }
                // A pass that places nothing would repeat for ever, so it ends the load.
                if (remaining.size() == before) throw Failure{"joint tree is broken"};
            }
            for (int node : order) {
                Bone b;
                b.name = NodeName(m_, node);
                int p = JointParent(node, jointSlot);
                // Bones are added in this same order, so a position in it is the bone's index. The
                // parent therefore has a smaller index than the child, which BuildWorldPose
                // depends on.
                if (p != -1)
                    b.parent = static_cast<int>(std::find(order.begin(), order.end(), p) - order.begin());
                float local[16];
                // Going through a matrix treats nodes that store a matrix and nodes that store
                // separate parts alike.
                NodeMatrix(m_.nodes[static_cast<size_t>(node)], local);
                Decompose(local, b.translation, b.rotation, b.scale);
                size_t slot = jointSlot[node];
                // The matrix is found by the joint's place in the skin, not by the new bone index.
                if (!ibm.empty())
                    for (size_t k = 0; k < 16; ++k) b.inverseBind[k] = static_cast<float>(ibm[slot * 16 + k]);
                boneOfNode_[node] = sk.bones.size();
                sk.bones.push_back(std::move(b));
            }
        }
        // This also covers a skin with an empty joint list, so bone 0 exists for whoever reads the
        // skeleton.
        if (sk.bones.empty()) {
            Bone root;
            root.name = "root";
            sk.bones.push_back(root);
        }
        info.skeletons.push_back(std::move(sk));
    }

    // Gives the nearest ancestor that is a joint, stepping over plain nodes between them, or -1
    // for a root joint. In a chain joint 2, plain node 4, joint 6, the parent of 6 is 2.
    int JointParent(int node, const std::map<int, size_t>& joints) const {
        for (int p = parents_[static_cast<size_t>(node)]; p != -1; p = parents_[static_cast<size_t>(p)])
            if (joints.count(p)) return p;
        return -1;
    }

    // Makes one Mesh for each node that names a mesh. Two nodes sharing a glTF mesh give two
    // Meshes, since their names, bones or baked positions may differ.
    void ReadMeshes(FileInfo& info) {
        const Skeleton& sk = info.skeletons[0];
        for (size_t ni = 0; ni < m_.nodes.size(); ++ni) {
            const gl::Node& node = m_.nodes[ni];
            if (node.mesh < 0) continue;
            if (static_cast<size_t>(node.mesh) >= m_.meshes.size()) throw Failure{"node names a missing mesh"};
            const gl::Mesh& gm = m_.meshes[static_cast<size_t>(node.mesh)];
            Mesh mesh;
            mesh.name = gm.name.empty() ? NodeName(m_, static_cast<int>(ni)) : gm.name;
            float bake[16];
            Identity(bake);
            // Skinned vertices are not baked: the identity stays in place and the node's own
            // transform is not applied. The names follow the joint order of the node's skin, so
            // the joint numbers stored in the vertices index them directly.
            if (node.skin >= 0) {
                if (static_cast<size_t>(node.skin) >= m_.skins.size()) throw Failure{"node names a missing skin"};
                for (int j : m_.skins[static_cast<size_t>(node.skin)].joints) mesh.boneNames.push_back(NodeName(m_, j));
            } else {
                // A rigid mesh follows the nearest joint above it (or itself).
                mesh.rigid = true;
                // The search starts at the node itself and stops at the first bone on the way up.
                int bone = -1;
                for (int p = static_cast<int>(ni); p != -1 && bone == -1; p = parents_[static_cast<size_t>(p)]) {
                    auto it = boneOfNode_.find(p);
                    if (it != boneOfNode_.end()) bone = static_cast<int>(it->second);
                }
                // With no bone above it, the mesh follows bone 0.
                mesh.boneNames.push_back(sk.bones[static_cast<size_t>(std::max(bone, 0))].name);
                // Its vertices are kept in model space at rest, as skinned ones are.
                for (int p = static_cast<int>(ni); p != -1; p = parents_[static_cast<size_t>(p)]) {
                    float local[16];
                    NodeMatrix(m_.nodes[static_cast<size_t>(p)], local);
                    // Walking upwards and multiplying on the right applies the node's own
                    // transform first and its outermost ancestor's last.
                    MultiplyMatrix(bake, local, bake);
                }
            }
            // Shared by the primitives of this mesh, so that those with the same material get the
            // same slot.
            std::map<int, int> materialSlot;
            for (const gl::Primitive& prim : gm.primitives) ReadPrimitive(info, prim, mesh, materialSlot, bake);
            if (mesh.vertices.size() > kMaxMeshVertices)
                throw Failure{"mesh \"" + mesh.name + "\" has " + std::to_string(mesh.vertices.size()) +
                              " vertices; at most 65535 fit 16-bit indices"};
            info.meshes.push_back(std::move(mesh));
        }
    }

    // Appends one primitive to the mesh as a triangle group of its own. The vertices of the
    // primitives share one array, and the material slots are shared through materialSlot.
    void ReadPrimitive(FileInfo& info, const gl::Primitive& prim, Mesh& mesh, std::map<int, int>& materialSlot,
                       const float bake[16]) {
        // A mode of -1 means the file gave none, for which glTF prescribes triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) throw Failure{"only triangle lists are supported"};
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::vector<double> pos = ReadAccessor(m_, attr("POSITION"), 3, "positions");
        size_t n = pos.size() / 3;
        std::vector<double> nrm, uv, joints, weights;
        if (attr("NORMAL") >= 0) nrm = ReadAccessor(m_, attr("NORMAL"), 3, "normals");
        if (attr("TEXCOORD_0") >= 0) uv = ReadAccessor(m_, attr("TEXCOORD_0"), 2, "texture coordinates");
        // Joints and weights are required for a skinned mesh; a rigid one does not read them.
        if (!mesh.rigid) {
            joints = ReadAccessor(m_, attr("JOINTS_0"), 4, "joints");
            weights = ReadAccessor(m_, attr("WEIGHTS_0"), 4, "weights");
        }
        // The number of positions sets the vertex count; the loop below indexes the other
        // attributes by it without further checks.
        if ((!nrm.empty() && nrm.size() != n * 3) || (!uv.empty() && uv.size() != n * 2) ||
            (!mesh.rigid && (joints.size() != n * 4 || weights.size() != n * 4)))
            throw Failure{"vertex attributes of different lengths"};
        // Indices in the file count from the primitive's own first vertex. If 100 vertices are
        // already in the mesh, index 3 is stored as 103.
        size_t base = mesh.vertices.size();
        if (base + n > kMaxMeshVertices)
            throw Failure{"mesh \"" + mesh.name + "\" has more than 65535 vertices, too many for 16-bit indices"};
        for (size_t i = 0; i < n; ++i) {
            SkinVertex v;
            float p[3] = {float(pos[i * 3]), float(pos[i * 3 + 1]), float(pos[i * 3 + 2])};
            float q[3] = {0, 0, 0};
            if (!nrm.empty()) q[0] = float(nrm[i * 3]), q[1] = float(nrm[i * 3 + 1]), q[2] = float(nrm[i * 3 + 2]);
            for (int c = 0; c < 3; ++c) {
                // The position takes the translation in elements 12 to 14.
                v.pnt.position[c] = p[0] * bake[c] + p[1] * bake[4 + c] + p[2] * bake[8 + c] + bake[12 + c];
                // A normal is a direction, so the translation is left out. Its length is not
                // restored here; DeformVertices does that.
                v.pnt.normal[c] = q[0] * bake[c] + q[1] * bake[4 + c] + q[2] * bake[8 + c];
            }
            if (!uv.empty()) v.pnt.uv[0] = float(uv[i * 2]), v.pnt.uv[1] = float(uv[i * 2 + 1]);
            if (!mesh.rigid) {
                for (size_t k = 0; k < 4; ++k) {
                    double j = joints[i * 4 + k];
                    // The range is tested on the double before the cast, and applies even to
                    // joints whose weight is zero.
                    if (j < 0 || j >= static_cast<double>(mesh.boneNames.size())) throw Failure{"joint index out of range"};
                    v.bones[k] = static_cast<uint16_t>(j);
                    v.weights[k] = static_cast<float>(weights[i * 4 + k]);
                }
            }
            mesh.vertices.push_back(v);
        }
        TriangleGroup g;
        g.firstIndex = static_cast<int>(mesh.indices.size());
        if (prim.indices >= 0) {
            for (double x : ReadAccessor(m_, prim.indices, 1, "indices")) {
                // Tested against this primitive's own vertices, before base is added, so an index
                // cannot reach into another primitive.
                if (x < 0 || x >= static_cast<double>(n)) throw Failure{"index out of range"};
                mesh.indices.push_back(static_cast<uint32_t>(base + static_cast<size_t>(x)));
            }
        } else {
            // Without an index list the vertices themselves form the triangles, in order.
            for (size_t i = 0; i < n; ++i) mesh.indices.push_back(static_cast<uint32_t>(base + i));
        }
        g.indexCount = static_cast<int>(mesh.indices.size()) - g.firstIndex;
        // A material takes the next slot when first met and is reused afterwards: materials 4, 7,
        // 4 give slots 0, 1, 0. A primitive without material has the key -1 and gets a slot with a
        // null texture.
        auto found = materialSlot.find(prim.material);
        if (found == materialSlot.end()) {
            found = materialSlot.emplace(prim.material, static_cast<int>(mesh.materialTextures.size())).first;
            mesh.materialTextures.push_back(DiffuseTexture(info, prim.material));
        }
        g.materialIndex = found->second;
        mesh.groups.push_back(g);
    }

    // Follows material, texture and image in turn, and gives null as soon as one link is missing.
    // The pointer goes into info.textures, which must not grow once meshes have been read.
    const Texture* DiffuseTexture(const FileInfo& info, int material) const {
        if (material < 0 || static_cast<size_t>(material) >= m_.materials.size()) return nullptr;
        int tex = m_.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture.index;
        if (tex < 0 || static_cast<size_t>(tex) >= m_.textures.size()) return nullptr;
        int src = m_.textures[static_cast<size_t>(tex)].source;
        if (src < 0 || static_cast<size_t>(src) >= info.textures.size()) return nullptr;
        return &info.textures[static_cast<size_t>(src)];
    }

    // Gathers the channels of each animation into one track per target node, which holds separate
    // key lists for translation, rotation and scale.
    void ReadAnimations(FileInfo& info) {
        for (const gl::Animation& ga : m_.animations) {
            Animation a;
            a.name = ga.name;
            std::map<int, size_t> trackOfNode;
            for (const gl::AnimationChannel& ch : ga.channels) {
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size())
                    throw Failure{"animation channel without sampler"};
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m_.nodes.size())
                    throw Failure{"animation channel without target"};
                const gl::AnimationSampler& s = ga.samplers[static_cast<size_t>(ch.sampler)];
                size_t comps = ch.target_path == "rotation" ? 4 : 3;
                if (ch.target_path != "rotation" && ch.target_path != "translation" && ch.target_path != "scale")
                    continue;  // morph weights are not animated by this layer
                std::vector<double> times = ReadAccessor(m_, s.input, 1, "key times");
                std::vector<double> values = ReadAccessor(m_, s.output, comps, "key values");
                // A cubic spline stores an incoming tangent, the value and an outgoing tangent for
                // each key. Five rotation keys then need 5 * 4 * 3 = 60 numbers.
                size_t stride = s.interpolation == "CUBICSPLINE" ? 3 : 1;
                if (values.size() != times.size() * comps * stride) throw Failure{"key counts differ"};
                // Lerp searches the times by bisection and needs them sorted. Equal times are
                // allowed; the negated test also refuses a NaN beside another key.
                for (size_t i = 1; i < times.size(); ++i)
                    if (!(times[i] >= times[i - 1])) throw Failure{"key times not ascending"};
                // The map holds an index rather than a pointer, because adding a track may move
                // the earlier ones.
                auto it = trackOfNode.find(ch.target_node);
                if (it == trackOfNode.end()) {
                    it = trackOfNode.emplace(ch.target_node, a.tracks.size()).first;
                    a.tracks.emplace_back();
                    a.tracks.back().boneName = NodeName(m_, ch.target_node);
                }
                Animation::Track& t = a.tracks[it->second];
                std::vector<float>& tv = comps == 4 ? t.rotationTimes
                                         : ch.target_path == "translation" ? t.translationTimes
                                                                           : t.scaleTimes;
                std::vector<float>& vv = comps == 4 ? t.rotations : ch.target_path == "translation" ? t.translations : t.scales;
                // If two channels drive the same part of the same node, the later one replaces the
                // earlier.
                tv.clear();
                vv.clear();
                for (size_t i = 0; i < times.size(); ++i) {
                    tv.push_back(static_cast<float>(times[i]));
                    // Cubic splines keep only their values (linear between keys).
                    size_t at = (i * stride + (stride == 3 ? 1 : 0)) * comps;
                    // For key 2 of a cubic rotation, the offset is (2 * 3 + 1) * 4 = 28, just past
                    // that key's incoming tangent.
                    for (size_t c = 0; c < comps; ++c) vv.push_back(static_cast<float>(values[at + c]));
                }
                // The animation lasts until the latest key of any of its channels, counted from
                // time 0.
                if (!times.empty()) a.duration = std::max(a.duration, static_cast<float>(times.back()));
            }
            info.animations.push_back(std::move(a));
        }
    }

    // Borrowed, so the parsed model must outlive the loader.
    const gl::Model& m_;
    // Parent node of each node, or -1 at the top.
    std::vector<int> parents_;
    // Bone index for each node that is a joint; it stays empty when the file has no skin.
    std::map<int, size_t> boneOfNode_;
};

// Writes the value at time t into out, blending linearly between the two keys around it. Without
// keys out is left alone, so SampleModelAnimations keeps the rest value there.
void Lerp(const std::vector<float>& times, const std::vector<float>& values, size_t comps, float t, float* out,
          bool quaternion) {
    if (times.empty()) return;
    // Finds the first key later than t. With keys at 0, 1 and 2 and t = 1.5, hi is 2, lo is 1 and
    // f is 0.5.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    // Before the first key or from the last key on there is nothing to blend with, so the nearest
    // end key is held.
    if (hi == 0 || hi == times.size()) {
        size_t k = hi == 0 ? 0 : times.size() - 1;
        for (size_t c = 0; c < comps; ++c) out[c] = values[k * comps + c];
        return;
    }
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    float f = span > 0 ? (t - times[lo]) / span : 0;
    const float* a = &values[lo * comps];
    const float* b = &values[hi * comps];
    float sign = 1;
    // A quaternion and its negative are the same rotation. If the two keys point apart, the second
    // is negated, or the bone would turn the long way.
    if (quaternion) {
        float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        if (dot < 0) sign = -1;  // take the short way round
    }
    for (size_t c = 0; c < comps; ++c) out[c] = a[c] + (sign * b[c] - a[c]) * f;
    // A straight blend of unit quaternions comes out shorter than 1, while MatrixFromTransform
    // expects unit length.
    if (quaternion) {
        float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
        if (len > 0)
            for (size_t c = 0; c < 4; ++c) out[c] /= len;
    }
}

}  // namespace

// Returns the loaded model, or null with the reason in error if that is not null. The result holds
// its own copies of what it needs and does not point into data.
std::unique_ptr<File> ReadEntireFileFromMemory(size_t size, const void* data, std::string* error) {
    std::string err, warn;
    // The header is three 32-bit numbers, 12 bytes in all.
    if (!data || size < 12) {
        if (error) *error = "model file too short";
        return nullptr;
    }
    // The container header is checked here: the reader accepts any version.
    ByteReader header(data, size);
    uint32_t magic = header.U32(), version = header.U32(), length = header.U32();
    // The stated length may be smaller than size, so bytes after the container are tolerated, but
    // a file cut short is not.
    if (magic != 0x46546C67u || version != 2 || length > size) {
        if (error) *error = "not a glTF 2.0 binary file";
        return nullptr;
    }
    gl::TinyGLTF reader;
    gl::FsCallbacks fs{};
    fs.FileExists = NoFileExists;
    fs.ExpandFilePath = NoExpand;
    fs.ReadWholeFile = NoRead;
    fs.WriteWholeFile = NoWrite;
    reader.SetFsCallbacks(fs);
    gl::Model m;
    bool ok = false;
    // An exception from the parser becomes an ordinary load error, with its text in the message.
    try {
        ok = reader.LoadBinaryFromMemory(&m, &err, &warn, static_cast<const unsigned char*>(data),
                                         static_cast<unsigned int>(std::min<size_t>(size, 0xFFFFFFFFu)), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        if (error) *error = "not a readable glTF binary: " + err;
        return nullptr;
    }
    auto file = std::make_unique<File>();
    // When Loader gives up, the partly filled File is released here and the caller gets only the
    // message.
    try {
        Loader(m).Run(file->info);
    } catch (const Failure& f) {
        if (error) *error = f.message;
        return nullptr;
    }
    return file;
}

const FileInfo* GetFileInfo(const File* file) { return file ? &file->info : nullptr; }

bool TextureHasAlpha(const Texture& texture) { return texture.hasAlpha; }

// Copies without scaling, so the size must match exactly. The stride is in bytes: at width 100 and
// stride 512, each row writes 400 bytes and leaves 112 untouched. A texture whose image could not
// be decoded has no pixels and gives false.
bool CopyTextureImage(const Texture& texture, int width, int height, int stride, uint8_t* out) {
    if (width != texture.width || height != texture.height || stride < width * 4 || texture.rgba.empty()) return false;
    for (int y = 0; y < height; ++y)
        std::copy_n(&texture.rgba[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4,
                    out + static_cast<size_t>(y) * stride);
    return true;
}

// The instance only points at the model, which must outlive it.
std::unique_ptr<ModelInstance> InstantiateModel(const Model& model) {
    auto inst = std::make_unique<ModelInstance>();
    inst->model = &model;
    return inst;
}

const Skeleton* GetSourceSkeleton(const ModelInstance& instance) { return instance.model->skeleton; }

// Translates the mesh's own bone numbers into indices of the target skeleton by comparing names. A
// name that is not found falls back to bone 0, and of several equal names the first counts.
std::unique_ptr<MeshBinding> NewMeshBinding(const Mesh& mesh, const Skeleton& /*from*/, const Skeleton& to) {
    auto b = std::make_unique<MeshBinding>();
    for (const std::string& name : mesh.boneNames) {
        int found = 0;
        for (size_t i = 0; i < to.bones.size(); ++i)
            if (to.bones[i].name == name) {
                found = static_cast<int>(i);
                break;
            }
        b->toBoneIndices.push_back(found);
    }
    return b;
}

// This is the boneIndices table for DeformVertices. It belongs to the binding and is valid only as
// long as that lives.
const int* GetMeshBindingToBoneIndices(const MeshBinding& binding) { return binding.toBoneIndices.data(); }

size_t GetMeshIndexCount(const Mesh& mesh) { return mesh.indices.size(); }

void CopyMeshIndices16(const Mesh& mesh, uint16_t* out) {
    // The loader refused meshes whose indices would not fit.
    for (size_t i = 0; i < mesh.indices.size(); ++i) out[i] = static_cast<uint16_t>(mesh.indices[i]);
}

size_t GetMeshVertexCount(const Mesh& mesh) { return mesh.vertices.size(); }

// Gives the vertices at rest, before any skinning.
void CopyMeshVertices(const Mesh& mesh, PNT332Vertex* out) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) out[i] = mesh.vertices[i].pnt;
}

// Blends the matrices of up to four bones per vertex and moves the vertex by the result. composite
// holds 16 floats per bone of the target skeleton, as GetWorldPoseComposite4x4Array returns them;
// out needs room for the smaller of vertexCount and the mesh's count.
void DeformVertices(const Mesh& mesh, const int* boneIndices, const float* composite, size_t vertexCount,
                    PNT332Vertex* out) {
    size_t n = std::min(vertexCount, mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const SkinVertex& v = mesh.vertices[i];
        float m[16] = {};
        for (int k = 0; k < 4; ++k) {
            if (v.weights[k] == 0) continue;
            const float* b = composite + static_cast<size_t>(boneIndices[v.bones[k]]) * 16;
            // The weights are used as stored, without rescaling them to a sum of 1. Two bones of
            // weight 0.5 that shift x by 2 and by 4 give a shift of 3.
            for (int e = 0; e < 16; ++e) m[e] += v.weights[k] * b[e];
        }
        PNT332Vertex& o = out[i];
        const float* p = v.pnt.position;
        const float* q = v.pnt.normal;
        float len = 0;
        for (int c = 0; c < 3; ++c) {
            o.position[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
            o.normal[c] = q[0] * m[c] + q[1] * m[4 + c] + q[2] * m[8 + c];
            len += o.normal[c] * o.normal[c];
        }
        // Scaling and blending change the length of a normal, so it is brought back to 1. A zero
        // normal, as in a mesh without normals, stays zero.
        if (len > 0) {
            len = std::sqrt(len);
            for (float& c : o.normal) c /= len;
        }
        o.uv[0] = v.pnt.uv[0];
        o.uv[1] = v.pnt.uv[1];
    }
}

// Bones start with no movement, no turn and scale 1, so those that are not filled in later still
// give a valid matrix.
std::unique_ptr<LocalPose> NewLocalPose(size_t boneCount) {
    auto p = std::make_unique<LocalPose>();
    p->bones.assign(boneCount, LocalPose::Transform{{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}});
    return p;
}

// Holds two matrices per bone: world places the bone itself, composite moves rest vertices along
// with it.
std::unique_ptr<WorldPose> NewWorldPose(size_t boneCount) {
    auto p = std::make_unique<WorldPose>();
    float id[16];
    Identity(id);
    for (size_t i = 0; i < boneCount; ++i) {
        p->world.insert(p->world.end(), id, id + 16);
        p->composite.insert(p->composite.end(), id, id + 16);
    }
    return p;
}

const float* GetWorldPoseComposite4x4Array(const WorldPose& pose) { return pose.composite.data(); }

// Gives null for a bone beyond the pose.
const float* GetWorldPoseComposite4x4(const WorldPose& pose, size_t bone) {
    return bone * 16 < pose.composite.size() ? &pose.composite[bone * 16] : nullptr;
}

void BuildRestLocalPose(const Skeleton& skeleton, LocalPose& pose) {
    // The pose grows to fit the skeleton but never shrinks; transforms beyond the skeleton's bones
    // keep their values.
    pose.bones.resize(std::max(pose.bones.size(), skeleton.bones.size()));
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        const Bone& b = skeleton.bones[i];
        LocalPose::Transform& t = pose.bones[i];
        std::copy_n(b.translation, 3, t.translation);
        std::copy_n(b.rotation, 4, t.rotation);
        std::copy_n(b.scale, 3, t.scale);
    }
}

// Computes the matrices in one forward pass, which works because parents come before their
// children. When starting at a later bone, the parents' matrices must already be in world from an
// earlier call.
void BuildWorldPose(const Skeleton& skeleton, size_t firstBone, size_t boneCount, const LocalPose& local,
                    const float* offset, WorldPose& world) {
    // The range is cut to what the skeleton and both poses hold, so a count that is too large does
    // no harm.
    size_t end = std::min({firstBone + boneCount, skeleton.bones.size(), local.bones.size(), world.world.size() / 16});
    for (size_t i = firstBone; i < end; ++i) {
        const LocalPose::Transform& t = local.bones[i];
        float m[16];
        MatrixFromTransform(t.translation, t.rotation, t.scale, m);
        int parent = skeleton.bones[i].parent;
        float* w = &world.world[i * 16];
        if (parent >= 0 && static_cast<size_t>(parent) < i)
            MultiplyMatrix(m, &world.world[static_cast<size_t>(parent) * 16], w);
        else if (offset)
            MultiplyMatrix(m, offset, w);
        else
            std::copy_n(m, 16, w);
        // The inverse bind matrix takes a rest vertex into the bone's own space, and the world
        // matrix then carries it to the posed place.
        MultiplyMatrix(skeleton.bones[i].inverseBind, w, &world.composite[i * 16]);
    }
}

// The instance owns the new control. The returned pointer stays valid while others are added,
// until FreeControl or FreeCompletedModelControls removes it. The animation is only pointed at and
// must outlive the control.
Control* PlayControlledAnimation(float startTime, const Animation& animation, ModelInstance& instance) {
    auto c = std::make_unique<Control>();
    c->instance = &instance;
    c->animation = &animation;
    c->startTime = startTime;
    instance.controls.push_back(std::move(c));
    return instance.controls.back().get();
}

// A count of 0 means endless looping, and negative counts are treated the same way.
void SetControlLoopCount(Control* control, int loopCount) {
    if (control) control->loopCount = std::max(loopCount, 0);
}

// An inactive control is passed over when sampling, but its time runs on and it can still
// complete.
void SetControlActive(Control* control, bool active) {
    if (control) control->active = active;
}

// Destroys the control by removing it from its instance, which is found through the control
// itself, so the pointer must still be live.
void FreeControl(Control* control) {
    if (!control) return;
    auto& list = control->instance->controls;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == control; }), list.end());
}

// Endless controls give infinity. With start 10, duration 2 and 3 loops the end is 16, so at clock
// 13 there are 3 left; past the end the result is negative.
float GetControlDurationLeft(const Control& control) {
    if (control.loopCount <= 0 || !control.animation || !control.instance)
        return std::numeric_limits<float>::infinity();
    const float end = control.startTime + control.animation->duration * static_cast<float>(control.loopCount);
    return end - control.instance->clock;
}

// Compares addresses only and never reads through control.
bool HasControl(const ModelInstance& instance, const Control* control) {
    if (!control) return false;
    for (const auto& c : instance.controls)
        if (c.get() == control) return true;
    return false;
}

// Sets the time used for sampling and marks the controls that have run out. They stay in the list
// until FreeCompletedModelControls is called, and setting the clock back does not clear the mark.
void SetModelClock(ModelInstance& instance, float clock) {
    instance.clock = clock;
    for (auto& c : instance.controls) {
        float d = c->animation->duration;
        if (c->loopCount > 0 && clock - c->startTime >= d * static_cast<float>(c->loopCount)) c->completed = true;
    }
}

// Fills the pose for the current clock. It starts from the rest pose, so bones or parts without
// keys keep their rest values.
void SampleModelAnimations(const ModelInstance& instance, size_t firstBone, size_t boneCount, LocalPose& pose) {
    const Skeleton& sk = *instance.model->skeleton;
    BuildRestLocalPose(sk, pose);
    const Control* use = nullptr;
    // There is no blending between controls: the active one added last decides the whole pose.
    for (const auto& c : instance.controls)
        if (c->active) use = c.get();
    if (!use) return;
    const Animation& a = *use->animation;
    // A control that starts in the future shows time 0 of its animation until then.
    float t = std::max(instance.clock - use->startTime, 0.0f);
    if (a.duration > 0) {
        float played = t / a.duration;
        // With duration 2 and 3 loops, t = 5 wraps to 1. At t = 6 wrapping would give 0 and jump
        // back to the beginning, so the end time is used instead.
        if (use->loopCount > 0 && played >= static_cast<float>(use->loopCount))
            t = a.duration;  // a finished animation holds its last key
        else
            t = std::fmod(t, a.duration);
    }
    size_t end = std::min({firstBone + boneCount, sk.bones.size(), pose.bones.size()});
    for (const Animation::Track& track : a.tracks) {
        for (size_t i = firstBone; i < end; ++i) {
            // Only the first bone of that name within the range is animated; a track that matches
            // none has no effect.
            if (sk.bones[i].name != track.boneName) continue;
            LocalPose::Transform& x = pose.bones[i];
            Lerp(track.translationTimes, track.translations, 3, t, x.translation, false);
            Lerp(track.rotationTimes, track.rotations, 4, t, x.rotation, true);
            Lerp(track.scaleTimes, track.scales, 3, t, x.scale, false);
            break;
        }
    }
}

// Pointers to the controls removed here become invalid; HasControl tells whether one is still in
// the list.
void FreeCompletedModelControls(ModelInstance& instance) {
    auto& list = instance.controls;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->completed; }), list.end());
}

size_t GetControlCount(const ModelInstance& instance) { return instance.controls.size(); }

// Builds scale, then rotation, then translation for row vectors. The quaternion is ordered x, y,
// z, w and must have unit length. A quarter turn about z has z = w = 0.7071, so m[0] is 0 and m[1]
// is 1: the x axis turns into y.
void MatrixFromTransform(const float t[3], const float r[4], const float s[3], float m[16]) {
    float x = r[0], y = r[1], z = r[2], w = r[3];
    m[0] = (1 - 2 * (y * y + z * z)) * s[0];
    m[1] = 2 * (x * y + w * z) * s[0];
    m[2] = 2 * (x * z - w * y) * s[0];
    m[3] = 0;
    m[4] = 2 * (x * y - w * z) * s[1];
    m[5] = (1 - 2 * (x * x + z * z)) * s[1];
    m[6] = 2 * (y * z + w * x) * s[1];
    m[7] = 0;
    m[8] = 2 * (x * z + w * y) * s[2];
    m[9] = 2 * (y * z - w * x) * s[2];
    m[10] = (1 - 2 * (x * x + y * y)) * s[2];
    m[11] = 0;
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    m[15] = 1;
}

void MultiplyMatrix(const float a[16], const float b[16], float out[16]) {
    // The product is built in a local array so that out may be the same matrix as a or b, as when
    // ReadMeshes multiplies bake in place.
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    std::copy_n(r, 16, out);
}

}  // namespace tal::model
