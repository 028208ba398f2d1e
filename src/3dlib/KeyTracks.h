#pragma once
// Keyframe tracks of the model nodes: key records, their file readers and
// writers, keys added in code, and evaluation by whole frame (version-1
// nodes) or by time with a rest matrix (version-2 nodes). Tracks keep keys in
// file order; the searches assume ascending frames and sort nothing.
#include <cstdint>
#include <map>
#include <vector>

#include "3dlib/Matrix.h"
#include "3dlib/RotationKey.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

struct PositionKey {
    int32_t frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct ScaleRotationKey {
    int32_t frame = 0;
    float sx = 1.0f;
    float sy = 1.0f;
    float sz = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct VectorKey {
    int32_t frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float spare = 0.0f;  // kept and written back, never used
};

struct TexAnimKey {
    int32_t frame = 0;
    float value = 0.0f;
};

// Channels 0..4: offset U, offset V, scale U, scale V, rotation (radians
// about the texture centre).
using TexAnimChannels = std::map<int32_t, std::vector<TexAnimKey>>;
inline constexpr int kTexAnimChannelCount = 5;

// Readers: int32 count, then the records. A count of zero or less leaves the
// track unchanged and succeeds. A count beyond the remaining data, or data
// that ends inside the track, fails the reader and leaves the track unchanged
// (no partly read keys). They return in.Ok().
bool ReadPositionKeys(tal::ByteReader& in, std::vector<PositionKey>& track);  // 20-byte records, 4 spare bytes dropped
bool ReadRotationKeys(tal::ByteReader& in, std::vector<RotationKey>& track);
bool ReadScaleRotationKeys(tal::ByteReader& in, std::vector<ScaleRotationKey>& track);
bool ReadVectorKeys(tal::ByteReader& in, std::vector<VectorKey>& track);
// As ReadRotationKeys, each key starting from frame 0 and the identity
// quaternion before the read overwrites it.
bool ReadRotationKeysWithDefault(tal::ByteReader& in, std::vector<RotationKey>& track);
// int32 channel count; per channel int32 channel number, int32 key count and
// 8-byte keys. A repeated channel number appends to the same track. On
// failure the set is left as it was.
bool ReadTexAnimChannels(tal::ByteReader& in, TexAnimChannels& channels);

// Writers: the layouts the readers take.
void WriteRotationKeys(tal::ByteWriter& out, const std::vector<RotationKey>& track);
void WriteVectorKeys(tal::ByteWriter& out, const std::vector<VectorKey>& track);
void WriteTexAnimChannels(tal::ByteWriter& out, const TexAnimChannels& channels);

// Keys made from a node's static values. The axis is used as given (not
// normalised); the quaternion is (axis sin(a/2), cos(a/2)).
void AddPositionKey(std::vector<PositionKey>& track, int32_t frame, float x, float y, float z);
void AddRotationKey(std::vector<RotationKey>& track, int32_t frame, float ax, float ay, float az, float angle);
void AddScaleRotationKey(std::vector<ScaleRotationKey>& track, int32_t frame, float sx, float sy, float sz,
                         float ax, float ay, float az, float angle);
void AddVectorKey(std::vector<VectorKey>& track, int32_t frame, float x, float y, float z);
void AddTexAnimKey(TexAnimChannels& channels, int32_t channel, int32_t frame, float value);

// Spherical interpolation for time-based tracks: shorter arc (q0 negated on a
// negative dot), linear above a dot of 0.95. Renormalised, so a blend of unit
// keys stays a pure rotation.
RotationKey SlerpA(float s, const RotationKey& q0, const RotationKey& q1);
// Spherical interpolation for frame-based tracks: shorter arc (second weight
// negated on a negative dot), linear when 1 - |dot| < 1e-6.
RotationKey SlerpB(float t, const RotationKey& q0, const RotationKey& q1, int spin);

// By whole frame. At or after the last key's frame the last key holds; with
// no key the output is the identity.
void EvaluatePositionKeys(const std::vector<PositionKey>& track, int32_t frame, Matrix& out);
void EvaluateRotationKeys(const std::vector<RotationKey>& track, int32_t frame, Matrix& out);
// Scale only; the keys' quaternions are not used.
void EvaluateScaleKeys(const std::vector<ScaleRotationKey>& track, int32_t frame, Matrix& out);

// By time. Before the first key a track blends from its rest value at frame 0;
// at or after the last key the last key holds.
void EvaluateScaleTrack(const std::vector<VectorKey>& track, float time, Matrix& out);
// out = out x R.
void EvaluateRotationTrack(const std::vector<RotationKey>& track, float time, const Matrix& rest, Matrix& out);
// Writes only the translation row of out.
void EvaluatePositionTrack(const std::vector<VectorKey>& track, float time, const Matrix& rest, Matrix& out);
// values[c] for each channel c in 0..4 the set holds with keys; others keep
// the caller's value.
void EvaluateTexAnim(const TexAnimChannels& channels, float time, float values[kTexAnimChannelCount]);
