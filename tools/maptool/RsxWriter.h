#pragma once
// Writes vertex-animated model (".rsx") files that the client's reader takes:
// the header of each version, the texture table and node records framed by
// their markers. Counts are taken from the arrays unless a test overrides
// them to make damaged files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::tools {

constexpr uint32_t kRsxMarker = 0x12345678;

struct RsxTexVertex {
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

struct RsxFace {
    uint16_t vertex[3] = {};
    uint16_t texVertex[3] = {};
    uint8_t kept[8] = {};
    int32_t smoothGroup = 0;
};

struct RsxNodeSpec {
    uint32_t openMarker = kRsxMarker;
    uint32_t closeMarker = kRsxMarker;
    std::string name;
    std::string parentName;
    std::vector<int32_t> textureIndices;
    // One array per frame; every frame holds the same count.
    std::vector<std::vector<std::array<float, 3>>> vertexFrames;
    int32_t sharedTexVertices = 1;
    // One array when shared, else one per frame.
    std::vector<std::vector<RsxTexVertex>> texVertexFrames;
    std::vector<RsxFace> faces;
    // Written instead of the real counts when set.
    std::optional<int32_t> textureCount;
    std::optional<int32_t> vertexCount;
    std::optional<int32_t> texVertexCount;
    std::optional<int32_t> faceCount;
};

struct RsxFile {
    char magic[4] = {};  // read and not checked
    uint8_t major = 1;
    uint8_t minor = 3;
    float scale = 1.0f;          // major 1, minor 2 and later, with the offset
    float offset[3] = {};
    int32_t alpha = 255;         // major 1, minor 3
    int32_t mode = 2;
    int32_t frameCount = 1;
    int32_t rate = 0;
    std::vector<std::string> textures;
    std::string rootName;
    std::vector<RsxNodeSpec> nodes;
    std::optional<int32_t> textureCount;
    std::optional<int32_t> nodeCount;
};

std::vector<uint8_t> BuildRsx(const RsxFile& rsx);

}  // namespace tal::tools
