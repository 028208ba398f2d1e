#pragma once
// Version-1 models (".rsm", "VTSM" 1.0 to 1.5): fixed-width names, vertices
// moved by a per-node matrix at load, frame-numbered rotation keys.
#include "3dlib/C3dModelRes.h"
#include "3dlib/KeyTracks.h"

class C3dNodeResV1 : public C3dNodeRes {
public:
    float position[3] = {};
    float rotationAxis[3] = {};
    float rotationAngle = 0.0f;  // radians
    float scale[3] = {};
    std::vector<PositionKey> positionKeys;  // never filled by the loader
    std::vector<RotationKey> rotationKeys;
};

class C3dModelResV1 : public C3dModelRes {
public:
    static constexpr uint8_t kLastMinor = 5;

    CRes* Clone() override { return new C3dModelResV1; }
    bool Load(const char* path) override;

    int32_t frameCount = 0;

private:
    bool ReadNode(tal::ByteReader& in, uint8_t minor, const std::vector<std::string>& table, std::string& fault);
};
