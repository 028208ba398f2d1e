/*
 * Loads a version-1 model from a file held in memory, reading strictly in file order: header,
 * texture table, root name, nodes, then volume boxes. The minor version decides which fields exist
 * and how wide the records are, so a wrong branch would shift everything read after it. Each node
 * turns its texture indices into textures through the table, moves its vertices by its matrix and
 * joins the model only when complete. Damage found after the version check empties the model and
 * makes the load fail.
 */
#include "3dlib/C3dModelResV1.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

namespace {

constexpr size_t kNameField = 40;
// Two names, a texture count, the matrix, ten floats of placement and four 4-byte counts: 80 + 4 +
// 48 + 40 + 16 = 188 bytes for a node with empty lists. It bounds the node count before any node
// is read.
constexpr uint64_t kNodeMinBytes = 2 * kNameField + 4 + 48 + 40 + 4 * 4;

// "Unsupported version. The content may be damaged."
constexpr const char* kUnsupportedVersion =
    "\xc1\xf6\xbf\xf8\xb5\xc7\xc1\xf6 \xbe\xca\xb4\xc2 \xb9\xf6\xc1\xaf\xc0\xd4\xb4\xcf\xb4\xd9. "
    "\xb3\xbb\xbf\xeb\xb9\xb0\xc0\xcc \xb1\xfa\xc1\xae\xc0\xd6\xc0\xbb \xbc\xf6 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9";

void ReadVector(tal::ByteReader& in, float v[3]) {
    for (int i = 0; i < 3; ++i) v[i] = in.F32();
}

}  // namespace

bool C3dModelResV1::Load(const char* name) {
    CFile file;
    if (!name || !file.Open(name, 0, true, false)) return false;
    tal::ByteReader in(file.Data(), file.Size());
    if (!ReadModelMagic(in)) return false;
    const uint8_t major = in.U8(), minor = in.U8();
    majorVersion = major;
    if (!in.Ok() || major != 1 || minor > kLastMinor) {
        tal::ErrorMsg(kUnsupportedVersion, 0);
        return false;
    }
    std::string fault;
    // Used once the version is accepted: it drops the nodes, boxes and names gathered so far, so a
    // failed load leaves no half-built tree.
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("C3dModelResV1", name, what);
        Reset();
        return false;
    };

    frameCount = in.I32();
    shadeType = in.I32();
    // Has to be known before the nodes are read, because ReadNode copies it into each of them.
    alpha = minor >= 4 ? in.U8() : 255;
    in.Skip(16);
    const int32_t textureCount = in.I32();
    if (!in.Fits(textureCount, kNameField)) return refuse("texture count beyond the file");
    std::vector<std::string> table(static_cast<size_t>(textureCount));
    for (std::string& texture : table) {
        texture = in.FixedString(kNameField);
        // A movie name also stays in the table, so the nodes' texture indices still count every
        // entry.
        if (texture.find(".bik") != std::string::npos) videoTextures.push_back(texture);
    }
    const std::string rootName = in.FixedString(kNameField);
    const int32_t nodeCount = in.I32();
    if (!in.Fits(nodeCount, kNodeMinBytes)) return refuse("node count beyond the file");
    for (int32_t i = 0; i < nodeCount; ++i)
        if (!ReadNode(in, minor, table, fault)) return refuse(fault);
    LinkParents();
    rootNames.push_back(rootName);

    // Minors 0 and 1 carry no boxes; a file of theirs may end before the count.
    if (minor >= 2 || in.Remaining() > 0) {
        // For minors 0 and 1 this value is only consumed, and no boxes follow from it.
        const int32_t boxCount = in.I32();
        const uint64_t boxBytes = minor >= 3 ? 40 : 36;
        if (minor >= 2) {
            if (!in.Fits(boxCount, boxBytes)) return refuse("volume-box count beyond the file");
            for (int32_t i = 0; i < boxCount; ++i) {
                auto box = std::make_unique<VolumeBox>();
                ReadVector(in, box->size);
                ReadVector(in, box->position);
                ReadVector(in, box->rotation);
                box->flag = minor >= 3 ? in.I32() : 0;
                // From minor 3 on, a box with flag 0 grows by 3 in its first and third size: (10,
                // 5, 8) becomes (13, 5, 11). Minor-2 boxes also get flag 0 but keep their size.
                if (minor >= 3 && box->flag == 0) {
                    box->size[0] += 3.0f;
                    box->size[2] += 3.0f;
                }
                volumeBoxes.push_back(std::move(box));
            }
        }
        if (!in.Ok()) return refuse("truncated volume boxes");
    }
    path = name;
    file.Close();
    return true;
}

bool C3dModelResV1::ReadNode(tal::ByteReader& in, uint8_t minor, const std::vector<std::string>& table,
                             std::string& fault) {
    auto node = std::make_unique<C3dNodeResV1>();
    node->model = this;
    node->alpha = alpha;
    node->name = in.FixedString(kNameField);
    node->parentName = in.FixedString(kNameField);
    const int32_t textureCount = in.I32();
    if (!in.Fits(textureCount, 4)) {
        fault = "texture-index count beyond the file";
        return false;
    }
    for (int32_t i = 0; i < textureCount; ++i) {
        const int32_t index = in.I32();
        // An index outside the table still takes a slot, a null one, so that the texture numbers
        // in the faces keep matching the node's list.
        if (index >= 0 && static_cast<size_t>(index) < table.size())
            AddTexture(*node, table[static_cast<size_t>(index)]);
        else
            node->textures.push_back(nullptr);
    }
    Matrix m;
    for (auto& row : m.m)
        for (float& v : row) v = in.F32();
    ReadVector(in, node->position);
    node->rotationAngle = in.F32();
    ReadVector(in, node->rotationAxis);
    ReadVector(in, node->scale);

    node->mesh = std::make_unique<CMeshNormalBuilder>();
    CMeshNormalBuilder& mesh = *node->mesh;
    if (!ReadVertices(in, mesh)) {
        fault = "vertex count beyond the file or the 16-bit indices";
        return false;
    }
    // Must come before FinishMesh, which builds the normals from these positions. The matrix
    // itself is not kept.
    for (Vector3& v : mesh.vertices) v = m.TransformPoint(v);
    // Minor 1 alone lacks vertex colours and smoothing groups: its texture vertices take 8 bytes
    // instead of 12 and its faces 20 instead of 24. Minor 0 has both.
    if (!ReadTexVertices(in, mesh, minor != 1)) {
        fault = "texture-vertex count beyond the file or the 16-bit indices";
        return false;
    }
    const int32_t faceCount = in.I32();
    const bool withGroup = minor != 1;
    if (!in.Fits(faceCount, withGroup ? 24 : 20)) {
        fault = "face count beyond the file";
        return false;
    }
    mesh.faces.resize(static_cast<size_t>(faceCount));
    for (ModelFace& face : mesh.faces) ReadFixedFace(in, face, withGroup);
    if (!in.Ok()) {
        fault = "truncated node " + node->name;
        return false;
    }
    if (!FinishMesh(*node, fault)) return false;
    if (!ReadRotationKeys(in, node->rotationKeys)) {
        fault = "rotation keys beyond the file";
        return false;
    }
    // Added last, so each earlier return destroys the node, which gives back the textures it had
    // already locked.
    AddNode(std::move(node));
    return true;
}
