#pragma once
// The rotation key of the keyframe tracks: a frame number and a unit
// quaternion x, y, z, w (w the scalar part). The matrix conversions of the
// 3D math read and write it.
#include <cstdint>

struct RotationKey {
    int32_t frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
