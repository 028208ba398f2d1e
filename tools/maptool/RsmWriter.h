#pragma once
// Writes model files that the client's model readers take: version 1
// (".rsm", "VTSM" 1.0 to 1.5) and version 2 (".rsm2", minor 1 to 3). Key
// records are written here field by field, independent of the readers.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::tools {

struct RsmTexVertex {
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

struct RsmFace {
    uint16_t vertex[3] = {};
    uint16_t texVertex[3] = {};
    uint16_t texture = 0;
    int32_t twoSided = 0;
    // Version 1 and version 2.1: the first (0 when empty) in the 24-byte
    // layout. Versions 2.2 and 2.3: all of them.
    std::vector<int32_t> smoothGroups;
    // Versions 2.2 and 2.3: the record length written; 0 = 20 + 4 per group.
    int32_t recordLength = 0;
};

// frame, x, y, z, w.
struct RsmRotationKey {
    int32_t frame = 0;
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// frame, x, y, z, spare.
struct RsmVectorKey {
    int32_t frame = 0;
    float v[4] = {};
};

using RsmMatrix = std::array<float, 12>;
inline constexpr RsmMatrix kRsmIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

struct RsmNode {
    std::string name;
    std::string parentName;
    std::vector<int32_t> textureIndices;     // version 1, versions 2.1 and 2.2
    std::vector<std::string> textureNames;   // version 2.3
    RsmMatrix matrix = kRsmIdentity;         // version 1: vertex matrix; version 2: rest matrix
    float position[3] = {};
    float rotationAngle = 0.0f;
    float rotationAxis[3] = {0, 1, 0};
    float scale[3] = {1, 1, 1};
    std::vector<std::array<float, 3>> vertices;
    std::vector<RsmTexVertex> texVertices;
    std::vector<RsmFace> faces;
    std::vector<RsmRotationKey> rotationKeys;
    std::vector<RsmVectorKey> scaleKeys;     // version 2
    std::vector<RsmVectorKey> positionKeys;  // version 2
    // Version 2.3: texture index -> channel -> (frame, value) keys, written in
    // list order (repeats kept).
    std::vector<std::pair<int32_t, std::map<int32_t, std::vector<std::pair<int32_t, float>>>>> texAnims;
};

struct RsmBox {
    float size[3] = {};
    float position[3] = {};
    float rotation[3] = {};
    std::array<uint8_t, 192> further = {};  // version 2 only
    int32_t flag = 0;                       // version 1.3 on, version 2
};

struct RsmFile {
    uint8_t major = 1;
    uint8_t minor = 5;
    int32_t frameCount = 0;
    int32_t shadeType = 0;
    uint8_t alpha = 255;            // version 1.4 on, version 2
    float framesPerSecond = 0.0f;   // version 2
    std::vector<std::string> textures;  // all but version 2.3
    std::vector<std::string> rootNames; // version 1: the first only
    std::vector<RsmNode> nodes;
    std::vector<RsmBox> boxes;      // version 1: written from minor 2 on
};

// A face on vertices a, b, c with texture vertices 0, 1, 2.
inline RsmFace MakeRsmFace(uint16_t a, uint16_t b, uint16_t c, uint16_t texture, std::vector<int32_t> groups = {0},
                           int32_t twoSided = 0) {
    RsmFace f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.texVertex[0] = 0;
    f.texVertex[1] = 1;
    f.texVertex[2] = 2;
    f.texture = texture;
    f.twoSided = twoSided;
    f.smoothGroups = std::move(groups);
    return f;
}

std::vector<uint8_t> BuildRsm(const RsmFile& rsm);
std::vector<uint8_t> BuildRsm2(const RsmFile& rsm);

}  // namespace tal::tools
