/*
 * Reads, writes, builds and samples keyframe tracks, turning a track and a frame or time into a
 * matrix or texture values. The readers parse into temporaries and change the caller's data once
 * the whole block has been read, while the Add functions append directly. The whole-frame
 * evaluators each overwrite their output matrix. The time-based ones can build one node matrix in
 * a shared output: scale first because it resets the matrix, then rotation, which multiplies onto
 * it, and position last, which replaces the translation row.
 */
#include "3dlib/KeyTracks.h"

#include <cmath>
#include <cstddef>

#include "3dlib/Quaternion.h"
#include "3dlib/TrigTables.h"

namespace {

// Bytes one record takes in the data. Each size must equal what the matching reader consumes,
// since ReadKeys multiplies it by the count to decide whether the block fits: here 4 for the
// frame, 12 for x, y, z and 4 skipped.
constexpr size_t kPositionRecordSize = 20;
constexpr size_t kRotationRecordSize = 20;
constexpr size_t kScaleRotationRecordSize = 32;
constexpr size_t kVectorRecordSize = 20;
constexpr size_t kTexAnimRecordSize = 8;

// Reads an int32 count and that many records into `track`. Nothing is
// appended unless every record is in the data.
template <typename Key, typename ReadOne>
bool ReadKeys(tal::ByteReader& in, std::vector<Key>& track, size_t recordSize, ReadOne readOne) {
    int32_t count = in.I32();
    if (!in.Ok()) return false;
    if (count <= 0) return true;
    // Widened to 64 bits because a large count times the record size would wrap in 32. Testing
    // before the reserve also keeps a corrupt count from requesting gigabytes.
    if (static_cast<uint64_t>(count) * recordSize > in.Remaining()) {
        in.Fail();
        return false;
    }
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) keys.push_back(readOne(in));
    if (!in.Ok()) return false;
    // Appended, so reading twice into one track puts the second block after the first. Nothing is
    // sorted, and the searches still need ascending frames across both.
    track.insert(track.end(), keys.begin(), keys.end());
    return true;
}

// All five fields are assigned, so the starting key passed in leaves no trace in the result.
RotationKey ReadRotation(tal::ByteReader& in, RotationKey key) {
    key.frame = in.I32();
    key.x = in.F32();
    key.y = in.F32();
    key.z = in.F32();
    key.w = in.F32();
    return key;
}

// Factor of `value` between two frames; a zero-length span gives 0 instead of
// a division by zero. Differences in 64 bits so absurd frames cannot overflow.
float SpanFactor(float value, int64_t from, int64_t to) {
    int64_t span = to - from;
    if (span == 0) return 0.0f;
    return (value - static_cast<float>(from)) / static_cast<float>(span);
}

// Subtracts as integers before converting, so large frames keep their small differences: 16777217
// - 16777216 is 1 here, while both would round to the same float. A zero span arises when the
// first two keys share a frame and `frame` lies before them.
float FrameFactor(int32_t frame, int32_t from, int32_t to) {
    int64_t span = static_cast<int64_t>(to) - from;
    if (span == 0) return 0.0f;
    return static_cast<float>(static_cast<int64_t>(frame) - from) / static_cast<float>(span);
}

// Whole-frame search: the smallest i >= 1 with key[i].frame > frame. False
// when there is none (at or after the last key).
template <typename Key>
bool FindFrameSpan(const std::vector<Key>& keys, int32_t frame, size_t& i, float& t) {
    for (i = 1; i < keys.size(); ++i) {
        if (keys[i].frame > frame) {
            // A frame before the first key gives a negative factor, which extends the first
            // segment backwards: keys at 10 and 20 with frame 5 give (5 - 10) / 10 = -0.5.
            t = FrameFactor(frame, keys[i - 1].frame, keys[i].frame);
            return true;
        }
    }
    return false;
}

// Time search over two or more keys whose time lies before the last key: the
// smallest i >= 0 with key[i].frame > time; i == 0 means the previous key is
// the rest value at frame 0.
template <typename Key>
size_t FindTimeSpan(const std::vector<Key>& keys, float time, float& s) {
    // Stops at the last index even if no key is later than `time`, so the result can be used as an
    // index unchecked. With keys at 10 and 30, time 4 gives i = 0 and s = 0.4 from the rest value,
    // and time 15 gives i = 1 and s = 5 / 20 = 0.25.
    size_t i = 0;
    while (i + 1 < keys.size() && !(static_cast<float>(keys[i].frame) > time)) ++i;
    int64_t prevFrame = i == 0 ? 0 : keys[i - 1].frame;
    s = SpanFactor(time, prevFrame, keys[i].frame);
    return i;
}

// The time evaluators test this before FindTimeSpan, which relies on the time lying before the
// last key.
bool AtOrAfterLast(float time, int32_t lastFrame) { return time >= static_cast<float>(lastFrame); }

// Written with two weights so that s = 1 yields exactly b for finite inputs; a + (b - a) * s could
// miss it by rounding.
float Lerp(float a, float b, float s) { return a * (1.0f - s) + b * s; }

// Half the angle goes in because a quaternion turns by twice the angle it stores. The axis length
// carries over into x, y, z, so a unit axis is needed for a unit quaternion.
RotationKey AxisAngleKey(int32_t frame, float ax, float ay, float az, float angle) {
    float s = FloatSin(angle * 0.5f);
    return RotationKey{frame, ax * s, ay * s, az * s, FloatCos(angle * 0.5f)};
}

float Dot4(const RotationKey& a, const RotationKey& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Weighted sum of all four components. The frame of the result is 0, since blended keys are used
// for their rotation alone.
RotationKey Blend(float k0, const RotationKey& q0, float k1, const RotationKey& q1) {
    return RotationKey{0, k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w};
}

// The key whose MakeFromQuaternion gives back the rotation part of `m`.
// QuaternionFromMatrix works in the transposed convention, so its conjugate
// is taken; unlike Matrix::ToQuaternion it stays finite for half turns.
RotationKey RestRotation(const Matrix& m) {
    Quaternion q;
    QuaternionFromMatrix(q, m);
    return RotationKey{0, -q.x, -q.y, -q.z, q.w};
}

}  // namespace

bool ReadPositionKeys(tal::ByteReader& in, std::vector<PositionKey>& track) {
    return ReadKeys(in, track, kPositionRecordSize, [](tal::ByteReader& r) {
        PositionKey key;
        key.frame = r.I32();
        key.x = r.F32();
        key.y = r.F32();
        key.z = r.F32();
        // Steps over the record's last four bytes so the next read starts on a frame number.
        r.Skip(4);
        return key;
    });
}

bool ReadRotationKeys(tal::ByteReader& in, std::vector<RotationKey>& track) {
    return ReadKeys(in, track, kRotationRecordSize, [](tal::ByteReader& r) { return ReadRotation(r, RotationKey{}); });
}

bool ReadRotationKeysWithDefault(tal::ByteReader& in, std::vector<RotationKey>& track) {
    return ReadKeys(in, track, kRotationRecordSize,
                    [](tal::ByteReader& r) { return ReadRotation(r, RotationKey{0, 0.0f, 0.0f, 0.0f, 1.0f}); });
}

bool ReadScaleRotationKeys(tal::ByteReader& in, std::vector<ScaleRotationKey>& track) {
    return ReadKeys(in, track, kScaleRotationRecordSize, [](tal::ByteReader& r) {
        ScaleRotationKey key;
        key.frame = r.I32();
        key.sx = r.F32();
        key.sy = r.F32();
        key.sz = r.F32();
        key.x = r.F32();
        key.y = r.F32();
        key.z = r.F32();
        key.w = r.F32();
        return key;
    });
}

bool ReadVectorKeys(tal::ByteReader& in, std::vector<VectorKey>& track) {
    return ReadKeys(in, track, kVectorRecordSize, [](tal::ByteReader& r) {
        VectorKey key;
        key.frame = r.I32();
        key.x = r.F32();
        key.y = r.F32();
        key.z = r.F32();
        // Kept so that WriteVectorKeys can put the same value back in its place.
        key.spare = r.F32();
        return key;
    });
}

bool ReadTexAnimChannels(tal::ByteReader& in, TexAnimChannels& channels) {
    int32_t channelCount = in.I32();
    if (!in.Ok()) return false;
    if (channelCount <= 0) return true;
    // Each channel takes at least its number and key count.
    if (static_cast<uint64_t>(channelCount) * 8 > in.Remaining()) {
        in.Fail();
        return false;
    }
    // Works on a copy of the whole set, because a failure in a later channel must not leave
    // earlier ones half merged. Existing keys are in the copy, so new ones append to them.
    TexAnimChannels result = channels;
    for (int32_t c = 0; c < channelCount; ++c) {
        int32_t channel = in.I32();
        int32_t keyCount = in.I32();
        if (!in.Ok()) return false;
        // Skipped before the map lookup below, so a channel without keys creates no empty entry.
        if (keyCount <= 0) continue;
        // Checked again per channel: the test above covered only the eight header bytes of each,
        // not its keys.
        if (static_cast<uint64_t>(keyCount) * kTexAnimRecordSize > in.Remaining()) {
            in.Fail();
            return false;
        }
        // Any channel number is accepted and stored; EvaluateTexAnim looks up only 0 to 4, and the
        // others still get written back.
        std::vector<TexAnimKey>& track = result[channel];
        for (int32_t k = 0; k < keyCount; ++k) {
            TexAnimKey key;
            key.frame = in.I32();
            key.value = in.F32();
            track.push_back(key);
        }
    }
    if (!in.Ok()) return false;
    // The single point where the caller's set changes, reached after the last read has succeeded.
    channels = std::move(result);
    return true;
}

void WriteRotationKeys(tal::ByteWriter& out, const std::vector<RotationKey>& track) {
    out.I32(static_cast<int32_t>(track.size()));
    for (const RotationKey& key : track) {
        out.I32(key.frame);
        out.F32(key.x);
        out.F32(key.y);
        out.F32(key.z);
        out.F32(key.w);
    }
}

void WriteVectorKeys(tal::ByteWriter& out, const std::vector<VectorKey>& track) {
    out.I32(static_cast<int32_t>(track.size()));
    for (const VectorKey& key : track) {
        out.I32(key.frame);
        out.F32(key.x);
        out.F32(key.y);
        out.F32(key.z);
        out.F32(key.spare);
    }
}

// The map iterates in ascending channel number, so channels come out sorted and repeated ones
// merged, whatever order they were read in.
void WriteTexAnimChannels(tal::ByteWriter& out, const TexAnimChannels& channels) {
    out.I32(static_cast<int32_t>(channels.size()));
    for (const auto& [channel, track] : channels) {
        out.I32(channel);
        out.I32(static_cast<int32_t>(track.size()));
        for (const TexAnimKey& key : track) {
            out.I32(key.frame);
            out.F32(key.value);
        }
    }
}

// Like the other Add functions, appends without comparing frames; callers must add keys in
// ascending order for the searches to work.
void AddPositionKey(std::vector<PositionKey>& track, int32_t frame, float x, float y, float z) {
    track.push_back(PositionKey{frame, x, y, z});
}

void AddRotationKey(std::vector<RotationKey>& track, int32_t frame, float ax, float ay, float az, float angle) {
    track.push_back(AxisAngleKey(frame, ax, ay, az, angle));
}

void AddScaleRotationKey(std::vector<ScaleRotationKey>& track, int32_t frame, float sx, float sy, float sz,
                         float ax, float ay, float az, float angle) {
    // The frame is passed only to fill the temporary key; x, y, z, w are what is taken from it.
    RotationKey q = AxisAngleKey(frame, ax, ay, az, angle);
    track.push_back(ScaleRotationKey{frame, sx, sy, sz, q.x, q.y, q.z, q.w});
}

void AddVectorKey(std::vector<VectorKey>& track, int32_t frame, float x, float y, float z) {
    track.push_back(VectorKey{frame, x, y, z, 0.0f});
}

void AddTexAnimKey(TexAnimChannels& channels, int32_t channel, int32_t frame, float value) {
    // The frame is kept exactly; a round trip through float would alter
    // frames above 2^24 and overflow at the top of the range.
    channels[channel].push_back(TexAnimKey{frame, value});
}

RotationKey SlerpA(float s, const RotationKey& q0, const RotationKey& q1) {
    RotationKey from = q0;
    float d = Dot4(from, q1);
    // A quaternion and its negative describe the same rotation, so flipping one end changes no key
    // pose but makes the blend take the shorter way round.
    if (d < 0.0f) {
        from = RotationKey{from.frame, -from.x, -from.y, -from.z, -from.w};
        d = -d;
    }
    float k0 = 1.0f - s;
    float k1 = s;
    // Beyond 0.95 the sine divisor gets small, and rounding could push the dot above 1, where acos
    // is undefined; the linear weights avoid both. Otherwise a dot of 0 with s = 0.5 gives theta =
    // pi/2 and both weights sin(pi/4) = 0.7071.
    if (!(d > 0.95f)) {
        double theta = std::acos(static_cast<double>(d));
        double sinTheta = std::sin(theta);
        k0 = static_cast<float>(std::sin((1.0 - s) * theta) / sinTheta);
        k1 = static_cast<float>(std::sin(s * theta) / sinTheta);
    }
    RotationKey q = Blend(k0, from, k1, q1);
    // Renormalised: the linear blend of the near-equal case shortens the
    // quaternion, which would shrink the node through the rotation matrix.
    float length = FloatSqrt(Dot4(q, q));
    // An all-zero blend has no direction and is returned as it is. Blend serves as a plain scale
    // here, its second weight being 0.
    if (length > 0.0f) q = Blend(1.0f / length, q, 0.0f, q);
    return q;
}

RotationKey SlerpB(float t, const RotationKey& q0, const RotationKey& q1, int spin) {
    float d = Dot4(q0, q1);
    bool negative = d < 0.0f;
    float x = std::fabs(d);
    float k0 = 1.0f - t;
    float k1 = t;
    // Also catches a dot slightly above 1 from rounding, so acos stays in its domain and sinTheta
    // is not zero.
    if (!(1.0f - x < 9.999999974752427e-7f)) {
        float theta = std::acos(x);
        // Each unit of `spin` adds half a turn to the angle swept in quaternion space. At t = 1
        // the weights are still about 0 and plus or minus 1, so the blend ends on q1's rotation;
        // with spin 0 this is the ordinary slerp.
        float phi = (static_cast<float>(spin) * 3.141592f + theta) * t;
        float sinTheta = std::sin(theta);
        k0 = std::sin(theta - phi) / sinTheta;
        k1 = std::sin(phi) / sinTheta;
    }
    // Only the second weight changes sign, so t = 0 returns q0 with its own sign. The result is
    // not renormalised, unlike in SlerpA.
    if (negative) k1 = -k1;
    return Blend(k0, q0, k1, q1);
}

void EvaluatePositionKeys(const std::vector<PositionKey>& track, int32_t frame, Matrix& out) {
    if (track.empty()) {
        out = kIdentityMatrix;
        return;
    }
    size_t i = 0;
    float t = 0.0f;
    // Also false for a track of one key, which therefore holds for every frame, even those before
    // it.
    if (!FindFrameSpan(track, frame, i, t)) {
        const PositionKey& last = track.back();
        out.MakeTranslation(last.x, last.y, last.z);
        return;
    }
    const PositionKey& a = track[i - 1];
    const PositionKey& b = track[i];
    out.MakeTranslation(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t));
}

void EvaluateRotationKeys(const std::vector<RotationKey>& track, int32_t frame, Matrix& out) {
    if (track.empty()) {
        out = kIdentityMatrix;
        return;
    }
    size_t i = 0;
    float t = 0.0f;
    if (!FindFrameSpan(track, frame, i, t)) {
        out.MakeFromQuaternion(track.back());
        return;
    }
    const RotationKey& a = track[i - 1];
    const RotationKey& b = track[i];
    // A unit quaternion with w exactly 1 has no x, y, z part, so both ends are the identity and
    // the blend can be skipped.
    if (a.w == 1.0f && b.w == 1.0f) {
        out = kIdentityMatrix;
        return;
    }
    out.MakeFromQuaternion(SlerpB(t, a, b, 0));
}

void EvaluateScaleKeys(const std::vector<ScaleRotationKey>& track, int32_t frame, Matrix& out) {
    if (track.empty()) {
        out = kIdentityMatrix;
        return;
    }
    size_t i = 0;
    float t = 0.0f;
    if (!FindFrameSpan(track, frame, i, t)) {
        const ScaleRotationKey& last = track.back();
        out.MakeScale(last.sx, last.sy, last.sz);
        return;
    }
    const ScaleRotationKey& a = track[i - 1];
    const ScaleRotationKey& b = track[i];
    out.MakeScale(Lerp(a.sx, b.sx, t), Lerp(a.sy, b.sy, t), Lerp(a.sz, b.sz, t));
}

// Overwrites the whole of `out`, translation included, so it has to come before the rotation and
// position tracks.
void EvaluateScaleTrack(const std::vector<VectorKey>& track, float time, Matrix& out) {
    if (track.empty()) {
        out = kIdentityMatrix;
        return;
    }
    const VectorKey& last = track.back();
    // A lone key holds for every time, without blending from the rest value.
    if (track.size() == 1 || AtOrAfterLast(time, last.frame)) {
        out.MakeScale(last.x, last.y, last.z);
        return;
    }
    float s = 0.0f;
    size_t i = FindTimeSpan(track, time, s);
    // The rest scale is 1 on each axis: with a first key of scale 3 at frame 10, and more keys
    // after it, time 5 gives 1 * 0.5 + 3 * 0.5 = 2.
    Vector3 prev = i == 0 ? Vector3{1.0f, 1.0f, 1.0f} : Vector3{track[i - 1].x, track[i - 1].y, track[i - 1].z};
    const VectorKey& next = track[i];
    out.MakeScale(Lerp(prev.x, next.x, s), Lerp(prev.y, next.y, s), Lerp(prev.z, next.z, s));
}

void EvaluateRotationTrack(const std::vector<RotationKey>& track, float time, const Matrix& rest, Matrix& out) {
    Matrix r;
    if (track.empty()) {
        // Takes the whole rest matrix, translation included, while the other branches produce a
        // zero translation. EvaluatePositionTrack replaces that row in every branch, so running it
        // afterwards removes the difference.
        r = rest;
    } else if (track.size() == 1 || AtOrAfterLast(time, track.back().frame)) {
        r.MakeFromQuaternion(track.back());
    } else {
        float s = 0.0f;
        size_t i = FindTimeSpan(track, time, s);
        // Before the first key the blend starts from the rest matrix, converted to a quaternion in
        // the convention MakeFromQuaternion expects.
        RotationKey prev = i == 0 ? RestRotation(rest) : track[i - 1];
        r.MakeFromQuaternion(SlerpA(s, prev, track[i]));
    }
    out.Multiply(out, r);
}

// Each branch sets row 3 outright instead of adding to it, so scale and rotation already in `out`
// survive and do not affect the position.
void EvaluatePositionTrack(const std::vector<VectorKey>& track, float time, const Matrix& rest, Matrix& out) {
    if (track.empty()) {
        out.SetRow(3, rest.Translation());
        return;
    }
    const VectorKey& last = track.back();
    if (track.size() == 1 || AtOrAfterLast(time, last.frame)) {
        out.SetRow(3, {last.x, last.y, last.z});
        return;
    }
    float s = 0.0f;
    size_t i = FindTimeSpan(track, time, s);
    Vector3 prev = i == 0 ? rest.Translation() : Vector3{track[i - 1].x, track[i - 1].y, track[i - 1].z};
    const VectorKey& next = track[i];
    out.SetRow(3, {Lerp(prev.x, next.x, s), Lerp(prev.y, next.y, s), Lerp(prev.z, next.z, s)});
}

void EvaluateTexAnim(const TexAnimChannels& channels, float time, float values[kTexAnimChannelCount]) {
    for (int c = 0; c < kTexAnimChannelCount; ++c) {
        auto found = channels.find(c);
        // Leaves the slot alone, so callers must fill `values` with defaults first. The empty test
        // is needed before back() below.
        if (found == channels.end() || found->second.empty()) continue;
        const std::vector<TexAnimKey>& keys = found->second;
        const TexAnimKey& last = keys.back();
        if (keys.size() == 1 || AtOrAfterLast(time, last.frame)) {
            values[c] = last.value;
            continue;
        }
        // Starts at 1 because channels have no rest value. A time before the first key extends the
        // first segment: values 0 and 1 at frames 10 and 20 give -0.5 at time 5.
        size_t i = 1;
        while (i + 1 < keys.size() && !(static_cast<float>(keys[i].frame) > time)) ++i;
        float s = SpanFactor(time, keys[i - 1].frame, keys[i].frame);
        values[c] = Lerp(keys[i - 1].value, keys[i].value, s);
    }
}
