/*
 * Turns an RsmFile into bytes in either of two layouts. BuildRsm writes fixed 40-byte names and
 * keeps each node's position, rotation and scale; BuildRsm2 writes length-prefixed names and uses
 * scale, rotation and position keys instead. Both share the helpers for header, mesh, faces and
 * rotation keys, and both test only the minor version, so the caller must pick the function that
 * fits the major version. Fields that a layout lacks are dropped silently.
 */
#include "RsmWriter.h"

#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::tools {
namespace {

void Vec3(ByteWriter& out, const float v[3]) {
    for (int i = 0; i < 3; ++i) out.F32(v[i]);
}

// The length prefix is the byte count, with no terminator added, so an empty string is just four
// zero bytes.
void Counted(ByteWriter& out, const std::string& text) {
    out.I32(static_cast<int32_t>(text.size()));
    out.Raw(text);
}

void Header(ByteWriter& out, const RsmFile& rsm) {
    out.Raw("VTSM");
    out.U8(rsm.major);
    out.U8(rsm.minor);
}

// Writes both vertex lists, each behind its own count. Without colour a texture vertex takes 8
// bytes instead of 12, so the flag must match the version in the header.
void Mesh(ByteWriter& out, const RsmNode& node, bool colour) {
    out.I32(static_cast<int32_t>(node.vertices.size()));
    for (const auto& v : node.vertices) Vec3(out, v.data());
    out.I32(static_cast<int32_t>(node.texVertices.size()));
    for (const RsmTexVertex& t : node.texVertices) {
        if (colour) out.U32(t.color);
        out.F32(t.u);
        out.F32(t.v);
    }
}

// The fixed part is 6 + 6 + 2 + 2 + 4 = 20 bytes; the group adds 4. BuildRsm2 relies on the 20
// when it works out a record length.
void FixedFace(ByteWriter& out, const RsmFace& face, bool withGroup) {
    for (uint16_t v : face.vertex) out.U16(v);
    for (uint16_t t : face.texVertex) out.U16(t);
    out.U16(face.texture);
    out.U16(0);
    out.I32(face.twoSided);
    // Only the first group fits this layout; further ones are lost.
    if (withGroup) out.I32(face.smoothGroups.empty() ? 0 : face.smoothGroups[0]);
}

void RotationKeys(ByteWriter& out, const std::vector<RsmRotationKey>& keys) {
    out.I32(static_cast<int32_t>(keys.size()));
    for (const RsmRotationKey& k : keys) {
        out.I32(k.frame);
        for (float q : k.q) out.F32(q);
    }
}

// All four floats are written, the spare one included, so a key takes 20 bytes, the same as a
// rotation key.
void VectorKeys(ByteWriter& out, const std::vector<RsmVectorKey>& keys) {
    out.I32(static_cast<int32_t>(keys.size()));
    for (const RsmVectorKey& k : keys) {
        out.I32(k.frame);
        for (float v : k.v) out.F32(v);
    }
}

}  // namespace

// Writes the version 1 layout. Scale keys, position keys, texture names and the frame rate have no
// place here and are ignored.
std::vector<uint8_t> BuildRsm(const RsmFile& rsm) {
    ByteWriter out;
    Header(out, rsm);
    out.I32(rsm.frameCount);
    out.I32(rsm.shadeType);
    if (rsm.minor >= 4) out.U8(rsm.alpha);
    out.Zeros(16);
    out.I32(static_cast<int32_t>(rsm.textures.size()));
    for (const std::string& t : rsm.textures) out.FixedString(t, 40);
    // The root name field has a fixed size and is present even when there is no root, so an empty
    // name fills it.
    out.FixedString(rsm.rootNames.empty() ? std::string() : rsm.rootNames[0], 40);
    out.I32(static_cast<int32_t>(rsm.nodes.size()));
    for (const RsmNode& node : rsm.nodes) {
        out.FixedString(node.name, 40);
        out.FixedString(node.parentName, 40);
        out.I32(static_cast<int32_t>(node.textureIndices.size()));
        for (int32_t i : node.textureIndices) out.I32(i);
        for (float v : node.matrix) out.F32(v);
        Vec3(out, node.position);
        out.F32(node.rotationAngle);
        Vec3(out, node.rotationAxis);
        Vec3(out, node.scale);
        // Minor 1 leaves out the texture vertex colour here and the smoothing group in the faces
        // below.
        Mesh(out, node, rsm.minor != 1);
        out.I32(static_cast<int32_t>(node.faces.size()));
        for (const RsmFace& face : node.faces) FixedFace(out, face, rsm.minor != 1);
        RotationKeys(out, node.rotationKeys);
    }
    // The box count is written for every minor version. Below 2 it is forced to 0, because the
    // records are skipped and a real count would promise data that does not follow.
    out.I32(rsm.minor >= 2 ? static_cast<int32_t>(rsm.boxes.size()) : 0);
    if (rsm.minor >= 2)
        for (const RsmBox& box : rsm.boxes) {
            Vec3(out, box.size);
            Vec3(out, box.position);
            Vec3(out, box.rotation);
            if (rsm.minor >= 3) out.I32(box.flag);
        }
    return out.Bytes();
}

// Writes the version 2 layout. The node's position, rotation angle, rotation axis and scale are
// not written; only the matrix and the keys carry its placement.
std::vector<uint8_t> BuildRsm2(const RsmFile& rsm) {
    ByteWriter out;
    Header(out, rsm);
    out.I32(rsm.frameCount);
    out.I32(rsm.shadeType);
    out.U8(rsm.alpha);
    out.F32(rsm.framesPerSecond);
    // Up to minor 2 the textures sit in this file-wide table and nodes refer to it by index. From
    // minor 3 the table is gone and each node lists its own names.
    if (rsm.minor <= 2) {
        out.I32(static_cast<int32_t>(rsm.textures.size()));
        for (const std::string& t : rsm.textures) Counted(out, t);
    }
    out.I32(static_cast<int32_t>(rsm.rootNames.size()));
    for (const std::string& r : rsm.rootNames) Counted(out, r);
    out.I32(static_cast<int32_t>(rsm.nodes.size()));
    for (const RsmNode& node : rsm.nodes) {
        Counted(out, node.name);
        Counted(out, node.parentName);
        if (rsm.minor >= 3) {
            out.I32(static_cast<int32_t>(node.textureNames.size()));
            for (const std::string& t : node.textureNames) Counted(out, t);
        } else {
            out.I32(static_cast<int32_t>(node.textureIndices.size()));
            for (int32_t i : node.textureIndices) out.I32(i);
        }
        for (float v : node.matrix) out.F32(v);
        Mesh(out, node, true);
        out.I32(static_cast<int32_t>(node.faces.size()));
        for (const RsmFace& face : node.faces) {
            if (rsm.minor == 1) {
                // Minor 1 has no length prefix: each face is a plain 24-byte record.
                FixedFace(out, face, true);
                continue;
            }
            // A face with two groups gets 20 + 8 = 28. Since 0 means "work it out", a length of 0
            // cannot be written on purpose.
            const int32_t length = face.recordLength
                                       ? face.recordLength
                                       : 20 + 4 * static_cast<int32_t>(face.smoothGroups.size());
            out.I32(length);
            // Marks where the record body begins, after the length field, so that the body can be
            // fitted to the length. With two groups the body is 28 bytes: a length of 24 cuts off
            // the last group, 32 adds four zeros, and a negative one removes the whole body. The
            // padding branch is reached only when length is at least the body size, so its
            // subtraction cannot wrap.
            const size_t start = out.Size();
            FixedFace(out, face, false);
            for (int32_t g : face.smoothGroups) out.I32(g);
            // A record length that disagrees with the groups is written as given.
            if (out.Size() - start > static_cast<size_t>(std::max(length, 0)))
                out.Bytes().resize(start + static_cast<size_t>(std::max(length, 0)));
            else
                out.Zeros(static_cast<size_t>(length) - (out.Size() - start));
        }
        VectorKeys(out, node.scaleKeys);
        RotationKeys(out, node.rotationKeys);
        VectorKeys(out, node.positionKeys);
        if (rsm.minor >= 3) {
            out.I32(static_cast<int32_t>(node.texAnims.size()));
            for (const auto& [texture, channels] : node.texAnims) {
                out.I32(texture);
                out.I32(static_cast<int32_t>(channels.size()));
                // Channels sit in a map, so they come out in ascending order whatever order they
                // were added in; the textures around them keep list order.
                for (const auto& [channel, keys] : channels) {
                    out.I32(channel);
                    out.I32(static_cast<int32_t>(keys.size()));
                    for (const auto& [frame, value] : keys) {
                        out.I32(frame);
                        out.F32(value);
                    }
                }
            }
        }
    }
    out.I32(static_cast<int32_t>(rsm.boxes.size()));
    for (const RsmBox& box : rsm.boxes) {
        Vec3(out, box.size);
        Vec3(out, box.position);
        Vec3(out, box.rotation);
        out.Raw(box.further.data(), box.further.size());
        out.I32(box.flag);
    }
    return out.Bytes();
}

}  // namespace tal::tools
