#pragma once
// The world description of a map (".rsw"): the names of its ground and
// attribute grid, water, sun light, ground extent, the placed models, ambient
// sounds and effect emitters, and from version 2.1 the scene quadtree.
#include "resource/CRes.h"
#include "resource/CQuadTreeNodeRes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RswModel {
    std::string name;       // 40 characters; not used when placing
    std::string modelFile;  // 80 characters
    std::string nodeName;   // 80 characters
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {};
    int32_t animType = 0;
    int32_t blockType = 0;
    float animSpeed = 1.0f;
};

struct RswSound {
    std::string name;      // at most 79 characters
    std::string waveFile;  // at most 79 characters
    float position[3] = {};
    float volume = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float range = 0.0f;
    float cycle = 4.0f;
};

struct RswEffect {
    std::string name;  // 80 characters
    float position[3] = {};
    int32_t effectId = 0;
    float emitSpeed = 0.0f;
    float params[4] = {};
};

class C3dWorldRes : public CRes {
public:
    // Object types in the file.
    static constexpr int32_t kModel = 1;
    static constexpr int32_t kPassedOver = 2;
    static constexpr int32_t kSound = 3;
    static constexpr int32_t kEffect = 4;

    C3dWorldRes() = default;
    ~C3dWorldRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Frees every object record and the quadtree.
    void Reset() override;

    std::vector<std::unique_ptr<RswModel>> models;
    std::vector<std::unique_ptr<RswEffect>> effects;
    std::vector<std::unique_ptr<RswSound>> sounds;
    std::unique_ptr<CQuadTreeNodeRes> quadTree;  // version 2.1 and later
    std::string groundFile;
    std::string attrFile;  // empty before version 1.4
    std::string sourceFile;
    float waterLevel = 0.0f;
    int32_t waterType = 0;
    float waveHeight = 1.0f;
    float waveSpeed = 2.0f;
    float wavePitch = 50.0f;
    int32_t waterAnimSpeed = 3;
    int32_t lightLongitude = 45;
    int32_t lightLatitude = 45;
    float lightDirection[3] = {};
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    float ambient[3] = {0.3f, 0.3f, 0.3f};
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    int32_t groundTop = -500;
    int32_t groundBottom = 500;
    int32_t groundLeft = -500;
    int32_t groundRight = 500;
    uint8_t renderFlag = 0;

private:
    void ResetHeader();
};
