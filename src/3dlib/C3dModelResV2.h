#pragma once
// Version-2 models (".rsm2", minor 1 to 3): counted names, rest matrices,
// time-based scale, rotation and position tracks, variable-length faces
// (minor 2 on) and per-texture coordinate animation (minor 3).
#include "3dlib/C3dModelRes.h"
#include "3dlib/KeyTracks.h"
#include "3dlib/Matrix.h"

class C3dNodeResV2 : public C3dNodeRes {
public:
    Matrix restMatrix;
    std::vector<VectorKey> scaleKeys;
    std::vector<RotationKey> rotationKeys;
    std::vector<VectorKey> positionKeys;
    // Texture index -> its coordinate animation.
    std::map<int32_t, TexAnimChannels> texAnims;
};

class C3dModelResV2 : public C3dModelRes {
public:
    // Longest name the format allows.
    static constexpr size_t kMaxName = 39;

    CRes* Clone() override { return new C3dModelResV2; }
    bool Load(const char* path) override;

    float framesPerSecond = 0.0f;
    int32_t frameCount = 0;

private:
    bool ReadNode(tal::ByteReader& in, uint8_t minor, const std::vector<std::string>& table, std::string& fault);
};
