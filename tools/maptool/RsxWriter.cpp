/*
 * Serialises an RsxFile: header, texture table, then one record per node through WriteNode. Each
 * count goes through CountOf, which lets an override replace the number while the data after it
 * stays as it is. That is how a file can claim more or fewer entries than it holds.
 */
#include "RsxWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

namespace {

constexpr size_t kNameSize = 40;

int32_t CountOf(const std::optional<int32_t>& given, size_t actual) {
    // The test is for presence, not value, so an override of 0 or a negative number is written
    // too.
    return given ? *given : static_cast<int32_t>(actual);
}

void WriteNode(ByteWriter& w, const RsxNodeSpec& node) {
    w.U32(node.openMarker);
    w.FixedString(node.name, kNameSize);
    w.FixedString(node.parentName, kNameSize);
    w.I32(CountOf(node.textureCount, node.textureIndices.size()));
    for (int32_t index : node.textureIndices) w.I32(index);
    // The count is that of the first frame, but all frames are written. Two frames of 8 vertices
    // give a count of 8 and 16 positions, so frames of unequal size would not match it.
    const size_t vertices = node.vertexFrames.empty() ? 0 : node.vertexFrames.front().size();
    w.I32(CountOf(node.vertexCount, vertices));
    for (const auto& frame : node.vertexFrames)
        for (const auto& p : frame)
            for (float f : p) w.F32(f);
    const size_t texVertices = node.texVertexFrames.empty() ? 0 : node.texVertexFrames.front().size();
    w.I32(CountOf(node.texVertexCount, texVertices));
    // Only recorded: the loop below writes whatever arrays exist, so the caller must keep flag and
    // arrays in step.
    w.I32(node.sharedTexVertices);
    for (const auto& frame : node.texVertexFrames)
        for (const RsxTexVertex& t : frame) {
            w.U32(t.color);
            w.F32(t.u);
            w.F32(t.v);
        }
    w.I32(CountOf(node.faceCount, node.faces.size()));
    for (const RsxFace& f : node.faces) {
        for (uint16_t v : f.vertex) w.U16(v);
        for (uint16_t t : f.texVertex) w.U16(t);
        w.Raw(f.kept, sizeof f.kept);
        w.I32(f.smoothGroup);
    }
    w.U32(node.closeMarker);
}

}  // namespace

std::vector<uint8_t> BuildRsx(const RsxFile& rsx) {
    ByteWriter w;
    w.Raw(rsx.magic, sizeof rsx.magic);
    w.U8(rsx.major);
    w.U8(rsx.minor);
    // Minor 2 and 3 carry scale and offset, while alpha needs minor 3 exactly.
    if (rsx.major == 1 && rsx.minor >= 2) {
        w.F32(rsx.scale);
        for (float f : rsx.offset) w.F32(f);
    }
    if (rsx.major == 1 && rsx.minor == 3) w.I32(rsx.alpha);
    w.I32(rsx.mode);
    w.I32(rsx.frameCount);
    // Neither this nor frameCount is checked against the nodes' frame arrays.
    w.I32(rsx.rate);
    w.Zeros(16);
    w.I32(CountOf(rsx.textureCount, rsx.textures.size()));
    for (const std::string& name : rsx.textures) w.FixedString(name, kNameSize);
    w.FixedString(rsx.rootName, kNameSize);
    w.I32(CountOf(rsx.nodeCount, rsx.nodes.size()));
    for (const RsxNodeSpec& node : rsx.nodes) WriteNode(w, node);
    return w.Bytes();
}

}  // namespace tal::tools
