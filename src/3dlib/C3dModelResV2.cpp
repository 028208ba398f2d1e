/*
 * Loads a version-2 model, whose strings carry their own length and whose nodes can have scale,
 * rotation, position and texture-animation tracks. Load reads the header, the texture table if
 * there is one, the root names, the nodes and the volume boxes in file order, and links parents
 * once all nodes are in. Minors 1 and 2 refer to textures by table index, minor 3 names them
 * inside each node; minor 1 has fixed-size faces, the later ones variable-size faces. Damage in a
 * supported file empties the model and fails the load.
 */
#include "3dlib/C3dModelResV2.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

namespace {

// name and parent lengths, texture count, matrix, four counts of mesh and
// tracks' leading counts.
constexpr uint64_t kV2NodeMinBytes = 4 + 4 + 4 + 48 + 4 + 4 + 4 + 3 * 4;

// An int32 length and that many bytes, taken up to the first NUL. A length
// beyond the file or a text beyond the format's name size is refused.
bool ReadCountedString(tal::ByteReader& in, std::string& text) {
    const int32_t length = in.I32();
    if (!in.Fits(length, 1)) return false;
    text = in.FixedString(static_cast<size_t>(length));
    // The limit applies to the text, not to the stored length: a long field passes if its NUL
    // comes early enough, and reading goes on after the whole field.
    return in.Ok() && text.size() <= C3dModelResV2::kMaxName;
}

}  // namespace

bool C3dModelResV2::Load(const char* name) {
    CFile file;
    if (!name || !file.Open(name, 0, true, false)) return false;
    tal::ByteReader in(file.Data(), file.Size());
    if (!ReadModelMagic(in)) return false;
    majorVersion = in.U8();
    const uint8_t minor = in.U8();
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("C3dModelResV2", name, what);
        Reset();
        return false;
    };
    // Tested before the minor version, so that a file cut off here is refused rather than accepted
    // as an empty model of an unsupported version.
    if (!in.Ok()) return refuse("truncated version");
    if (minor < 1 || minor > 3) {
        // Not an error for the game: the model stays empty and loads.
        tal::ReportBrokenFile("C3dModelResV2", name, "unsupported minor version " + std::to_string(minor));
        // A true result therefore does not promise any nodes.
        path = name;
        return true;
    }
    frameCount = in.I32();
    shadeType = in.I32();
    alpha = in.U8();
    framesPerSecond = in.F32();

    std::vector<std::string> table;
    // For minor 3 the table stays empty, and ReadNode does not use it. Each entry takes at least
    // the 4 bytes of its length, which bounds the count.
    if (minor <= 2) {
        const int32_t textureCount = in.I32();
        if (!in.Fits(textureCount, 4)) return refuse("texture count beyond the file");
        table.resize(static_cast<size_t>(textureCount));
        for (std::string& texture : table)
            if (!ReadCountedString(in, texture)) return refuse("damaged texture name");
    }
    const int32_t rootCount = in.I32();
    if (!in.Fits(rootCount, 4)) return refuse("root-name count beyond the file");
    for (int32_t i = 0; i < rootCount; ++i) {
        std::string root;
        if (!ReadCountedString(in, root)) return refuse("damaged root name");
        rootNames.push_back(root);
    }
    const int32_t nodeCount = in.I32();
    // The smallest node is 4 + 4 + 4 + 48 + 4 + 4 + 4 + 12 = 84 bytes, with empty names, lists and
    // tracks.
    if (!in.Fits(nodeCount, kV2NodeMinBytes)) return refuse("node count beyond the file");
    std::string fault;
    for (int32_t i = 0; i < nodeCount; ++i)
        if (!ReadNode(in, minor, table, fault)) return refuse(fault);
    LinkParents();

    const int32_t boxCount = in.I32();
    // Nine floats, 192 further bytes and the flag make 36 + 192 + 4 = 232 bytes. Sizes are stored
    // as read, without the widening that version-1 boxes can get.
    if (!in.Fits(boxCount, VolumeBox::kSize)) return refuse("volume-box count beyond the file");
    for (int32_t i = 0; i < boxCount; ++i) {
        auto box = std::make_unique<VolumeBox>();
        for (float* v : {box->size, box->position, box->rotation})
            for (int k = 0; k < 3; ++k) v[k] = in.F32();
        in.Bytes(box->further.data(), box->further.size());
        box->flag = in.I32();
        volumeBoxes.push_back(std::move(box));
    }
    if (!in.Ok()) return refuse("truncated volume boxes");
    file.Close();
    path = name;
    return true;
}

bool C3dModelResV2::ReadNode(tal::ByteReader& in, uint8_t minor, const std::vector<std::string>& table,
                             std::string& fault) {
    auto node = std::make_unique<C3dNodeResV2>();
    node->model = this;
    if (!ReadCountedString(in, node->name)) {
        fault = "damaged node name";
        return false;
    }
    // A length of 0 or less names no parent and carries no bytes.
    const int32_t parentLength = in.I32();
    // Read by hand because ReadCountedString takes the length as a byte count that must fit, while
    // here a negative one simply means no parent. The name-size limit is then applied separately.
    if (parentLength > 0) {
        if (!in.Fits(parentLength, 1)) {
            fault = "parent name beyond the file";
            return false;
        }
        node->parentName = in.FixedString(static_cast<size_t>(parentLength));
        if (node->parentName.size() > kMaxName) {
            fault = "parent name too long in node " + node->name;
            return false;
        }
    }
    const int32_t textureCount = in.I32();
    // Four bytes is the least an entry can take in either form, a table index or the length of an
    // inline name.
    if (!in.Fits(textureCount, 4)) {
        fault = "texture count beyond the file";
        return false;
    }
    for (int32_t i = 0; i < textureCount; ++i) {
        if (minor == 3) {
            std::string texture;
            if (!ReadCountedString(in, texture)) {
                fault = "damaged texture name in node " + node->name;
                return false;
            }
            AddTexture(*node, texture);
            continue;
        }
        const int32_t index = in.I32();
        if (index >= 0 && static_cast<size_t>(index) < table.size())
            AddTexture(*node, table[static_cast<size_t>(index)]);
        else
            node->textures.push_back(nullptr);
    }
    // Kept with the node instead of being applied: the vertices stay as stored, unlike those of
    // version 1, which are moved at load.
    for (auto& row : node->restMatrix.m)
        for (float& v : row) v = in.F32();

    node->mesh = std::make_unique<CMeshNormalBuilder>();
    CMeshNormalBuilder& mesh = *node->mesh;
    // The order is fixed by the file, and the second read is skipped when the first fails, since
    // its position would then mean nothing.
    if (!ReadVertices(in, mesh) || !ReadTexVertices(in, mesh, true)) {
        fault = "vertex count beyond the file or the 16-bit indices";
        return false;
    }
    const int32_t faceCount = in.I32();
    // 24 bytes either way: the fixed face, or a length and at least 20 bytes.
    if (!in.Fits(faceCount, 24)) {
        fault = "face count beyond the file";
        return false;
    }
    mesh.faces.resize(static_cast<size_t>(faceCount));
    for (ModelFace& face : mesh.faces) {
        if (minor == 1) {
            ReadFixedFace(in, face, true);
            continue;
        }
        const int32_t length = in.I32();
        // The length does not count its own 4 bytes. Below 20 the fixed part would not fit, and
        // the group count worked out from length - 20 would be negative.
        if (!in.Ok() || length < 20 || static_cast<uint64_t>(length) > in.Remaining()) {
            fault = "damaged face record in node " + node->name;
            return false;
        }
        ReadFixedFace(in, face, false);
        // ReadFixedFace has just stored a single 0, which must go so that only the record's own
        // groups remain.
        face.smoothGroups.clear();
        // Whatever follows the 20 fixed bytes is groups of 4 bytes each. A length of 30 leaves 10:
        // two groups are read and the last 2 bytes skipped, so the next face starts at the right
        // place. A length of 20 gives no groups.
        for (int32_t g = 0; g < (length - 20) / 4; ++g) face.smoothGroups.push_back(in.I32());
        in.Skip(static_cast<size_t>((length - 20) % 4));
    }
    if (!in.Ok()) {
        fault = "truncated node " + node->name;
        return false;
    }
    if (!FinishMesh(*node, fault)) return false;
    // The tracks lie in the file as scale, rotation, position, so these calls cannot be reordered.
    if (!ReadVectorKeys(in, node->scaleKeys) || !ReadRotationKeysWithDefault(in, node->rotationKeys) ||
        !ReadVectorKeys(in, node->positionKeys)) {
        fault = "tracks beyond the file in node " + node->name;
        return false;
    }
    if (minor == 3) {
        const int32_t entryCount = in.I32();
        if (!in.Fits(entryCount, 8)) {
            fault = "texture-animation count beyond the file";
            return false;
        }
        for (int32_t i = 0; i < entryCount; ++i) {
            const int32_t texture = in.I32();
            TexAnimChannels channels;
            if (!ReadTexAnimChannels(in, channels)) {
                fault = "texture animation beyond the file in node " + node->name;
                return false;
            }
            // A later entry for the same texture number replaces the earlier one.
            node->texAnims[texture] = std::move(channels);
        }
    }
    // Only a node whose mesh and tracks were all read gets here; LinkParents later finds it by
    // name.
    AddNode(std::move(node));
    return true;
}
