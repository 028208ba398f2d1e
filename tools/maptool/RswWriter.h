#pragma once
// Writes world description (".rsw") files that the client's world reader
// takes: "VTSW", versions 0.x to 2.2 with the header fields each version
// holds, objects of any type, and from 2.1 the 1,365-node scene quadtree.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct RswModelSpec {
    std::string name;  // version 1.3 and later
    std::string modelFile;
    std::string nodeName;
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int32_t animType = 0;     // version 1.3 and later
    float animSpeed = 1.0f;   // version 1.3 and later
    int32_t blockType = 0;    // version 1.3 and later
};

struct RswSoundSpec {
    std::string name;
    std::string waveFile;
    float position[3] = {};
    float volume = 1.0f;
    int32_t width = 0;
    int32_t height = 0;
    float range = 0.0f;
    float cycle = 4.0f;  // version 2.0 and later
};

struct RswEffectSpec {
    std::string name;
    float position[3] = {};
    int32_t effectId = 0;
    float emitSpeed = 0.0f;
    float params[4] = {};
};

// type 1 writes model, 2 a 108-byte record of filler, 3 sound, 4 effect;
// any other type only the type.
struct RswObjectSpec {
    int32_t type = 1;
    RswModelSpec model;
    RswSoundSpec sound;
    RswEffectSpec effect;
    uint8_t filler = 0;
};

struct RswFile {
    uint8_t major = 2;
    uint8_t minor = 2;
    uint8_t renderFlag = 0;  // version 2.2
    std::string mapName;
    std::string groundFile;
    std::string attrFile;  // version 1.4 and later
    std::string sourceFile;
    float waterLevel = 0.0f;  // version 1.3 and later
    int32_t waterType = 0;    // version 1.8 and later, with the three wave values
    float waveHeight = 1.0f;
    float waveSpeed = 2.0f;
    float wavePitch = 50.0f;
    int32_t waterAnimSpeed = 3;  // version 1.9 and later
    int32_t lightLongitude = 45;  // version 1.5 and later, with the colours
    int32_t lightLatitude = 45;
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    float ambient[3] = {0.3f, 0.3f, 0.3f};
    uint32_t extra = 0;  // version 1.7 and later
    int32_t groundTop = -500;  // version 1.6 and later, the four extents
    int32_t groundBottom = 500;
    int32_t groundLeft = -500;
    int32_t groundRight = 500;
    std::vector<RswObjectSpec> objects;
    // Version 2.1 and later: 1,365 x 12 floats in depth-first order; missing
    // values are written as 0.
    std::vector<float> quadTree;
};

// Nodes of the scene quadtree and floats per node.
constexpr size_t kRswQuadTreeNodes = 1365;
constexpr size_t kRswQuadTreeFloats = 12;

std::vector<uint8_t> BuildRsw(const RswFile& rsw);

}  // namespace tal::tools
