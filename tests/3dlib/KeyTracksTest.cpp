/*
 * Checks keyframe tracks along the path their data takes: binary records are read and written
 * back, keys are appended in code, and finished tracks are evaluated into a matrix or into
 * texture-animation values. Input streams are built with tal::ByteWriter and read through
 * tal::ByteReader, so byte counts and reader positions pin down the record layouts. The evaluators
 * come in two families, by whole frame and by time, which differ in what they do before the first
 * key. Some of them overwrite the output matrix while others change part of it or multiply into
 * it, which decides what the matrix holds before the call. Each test builds its own tracks, so the
 * tests can run in any order.
 */
#include "3dlib/KeyTracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "3dlib/MathExpect.h"

namespace {

// Also the half angle of kRightAngle. A quaternion holds the sine and cosine of half its turn, so
// a quarter turn has z = w = sin(0.785) = 0.7071.
constexpr float kQuarterPi = 0.78539816f;
constexpr float kRightAngle = 1.5707963f;

tal::ByteReader ReaderOf(const std::vector<uint8_t>& bytes) { return tal::ByteReader(bytes.data(), bytes.size()); }

// A unit quaternion for a turn about z: x and y stay 0, and sin² + cos² of the half angle gives
// length 1. AboutZ(kRightAngle) is (0, 0, 0.7071, 0.7071).
RotationKey AboutZ(float angle, int32_t frame = 0) {
    return RotationKey{frame, 0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

// Built from axis and angle, not from a quaternion, so a comparison with an evaluated matrix also
// checks that both agree on the direction of the turn.
Matrix RotationZ(float angle) {
    Matrix m;
    m.MakeRotationAxis({0, 0, 1}, angle);
    return m;
}

// A matrix no evaluation produces, to show that the output is written.
Matrix Garbage() {
    Matrix m;
    for (auto& row : m.m)
        for (float& v : row) v = 42.0f;
    return m;
}

float Length(const RotationKey& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

// Compares component by component, so q and -q count as different here although they are the same
// rotation; tests that accept either sign compare matrices instead. A tolerance of 0 demands equal
// values, and the frame must match exactly in any case.
void ExpectKey(const RotationKey& actual, const RotationKey& expected, float tolerance = kNear) {
    EXPECT_EQ(actual.frame, expected.frame);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// ---- records, readers and writers ----

TEST(KeyTracks, PositionRecordsKeepSixteenOfTwentyBytes) {
    tal::ByteWriter w;
    w.I32(2);
    for (int k = 0; k < 2; ++k) {
        // The two records get frames -5 and 5 and x values 1.5 and 2.5, so a swapped or repeated
        // record shows up in the checks below.
        w.I32(-5 + 10 * k);
        w.F32(1.5f + k);
        w.F32(-2.0f);
        w.F32(3.25f);
        w.U32(0xDEADBEEF);  // spare bytes, dropped
    }
    w.I32(77);  // what follows the track
    std::vector<PositionKey> track{{1, 9, 9, 9}};
    tal::ByteReader r = ReaderOf(w.Bytes());
    ASSERT_TRUE(ReadPositionKeys(r, track));
    // A 4-byte count and two 20-byte records make 44. The spare bytes must be stepped over even
    // though they are dropped, or the next read would not give 77.
    EXPECT_EQ(r.Position(), 4u + 2 * 20);
    EXPECT_EQ(r.I32(), 77);
    ASSERT_EQ(track.size(), 3u);  // appended after the key already held
    EXPECT_EQ(track[0].frame, 1);
    EXPECT_EQ(track[1].frame, -5);
    EXPECT_EQ(track[1].x, 1.5f);
    EXPECT_EQ(track[2].frame, 5);
    EXPECT_EQ(track[2].x, 2.5f);
    EXPECT_EQ(track[2].y, -2.0f);
    EXPECT_EQ(track[2].z, 3.25f);
}

TEST(KeyTracks, RotationRecordsRoundTripByteForByte) {
    // The second key is deliberately not a unit quaternion: 0.25 + 0.25 + 0.0625 + 0.5625 = 1.125.
    // Comparing it with zero tolerance below shows that neither reader normalises what it loads.
    const std::vector<RotationKey> keys{{0, 0.0f, 0.0f, 0.0f, 1.0f}, {-3, 0.5f, -0.5f, 0.25f, -0.75f}};
    tal::ByteWriter w;
    WriteRotationKeys(w, keys);
    ASSERT_EQ(w.Size(), 4u + 2 * 20);
    // Second record starts at 24: frame -3 then x = 0.5f, little-endian.
    const std::vector<uint8_t> expectedStart{0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin() + 24, w.Bytes().begin() + 32), expectedStart);

    using Reader = bool (*)(tal::ByteReader&, std::vector<RotationKey>&);
    // Naming the pointer type gives both list elements the same type, which the range-for needs.
    // On a track that has keys, the two readers must give the same result.
    for (Reader read : {Reader{ReadRotationKeys}, Reader{ReadRotationKeysWithDefault}}) {
        std::vector<RotationKey> track;
        tal::ByteReader r = ReaderOf(w.Bytes());
        ASSERT_TRUE(read(r, track));
        ASSERT_EQ(track.size(), 2u);
        for (size_t i = 0; i < 2; ++i) ExpectKey(track[i], keys[i], 0.0f);
        tal::ByteWriter again;
        WriteRotationKeys(again, track);
        EXPECT_EQ(again.Bytes(), w.Bytes());
    }
}

TEST(KeyTracks, ScaleRotationRecordsAreThirtyTwoBytes) {
    tal::ByteWriter w;
    w.I32(1);
    w.I32(12);
    for (float v : {2.0f, 3.0f, 4.0f, 0.1f, 0.2f, 0.3f, 0.9f}) w.F32(v);
    // Four bytes beyond the single record (4 for the frame and 7 x 4 for the floats). The position
    // check of 36 shows that the reader stops before them.
    w.I32(-1);
    std::vector<ScaleRotationKey> track;
    tal::ByteReader r = ReaderOf(w.Bytes());
    ASSERT_TRUE(ReadScaleRotationKeys(r, track));
    EXPECT_EQ(r.Position(), 4u + 32);
    ASSERT_EQ(track.size(), 1u);
    const ScaleRotationKey& k = track[0];
    EXPECT_EQ(k.frame, 12);
    EXPECT_EQ(k.sx, 2.0f);
    EXPECT_EQ(k.sy, 3.0f);
    EXPECT_EQ(k.sz, 4.0f);
    EXPECT_EQ(k.x, 0.1f);
    EXPECT_EQ(k.y, 0.2f);
    EXPECT_EQ(k.z, 0.3f);
    EXPECT_EQ(k.w, 0.9f);
}

// These records have the same 20-byte size as position records, but here the fifth value is kept.
// It must survive reading and writing, or the byte comparison at the end fails.
TEST(KeyTracks, VectorRecordsKeepTheSpareFloat) {
    const std::vector<VectorKey> keys{{0, 1, 2, 3, 0.0f}, {30, -1, -2, -3, 123.5f}};
    tal::ByteWriter w;
    WriteVectorKeys(w, keys);
    ASSERT_EQ(w.Size(), 4u + 2 * 20);
    std::vector<VectorKey> track;
    tal::ByteReader r = ReaderOf(w.Bytes());
    ASSERT_TRUE(ReadVectorKeys(r, track));
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[1].frame, 30);
    EXPECT_EQ(track[1].z, -3.0f);
    EXPECT_EQ(track[1].spare, 123.5f);
    tal::ByteWriter again;
    WriteVectorKeys(again, track);
    EXPECT_EQ(again.Bytes(), w.Bytes());
}

TEST(KeyTracks, TexAnimChannelsRoundTripAndRepeatedChannelsAppend) {
    tal::ByteWriter w;
    // Counts the entries that follow, not distinct channels: channel 2 appears twice, so three
    // entries end up as two channels, with the later key behind the two already read.
    w.I32(3);
    w.I32(2);  // channel 2, two keys
    w.I32(2);
    w.I32(0), w.F32(0.5f);
    w.I32(10), w.F32(1.5f);
    w.I32(0);  // channel 0, one key
    w.I32(1);
    w.I32(4), w.F32(-1.0f);
    w.I32(2);  // channel 2 again, one more key
    w.I32(1);
    w.I32(20), w.F32(2.5f);
    ASSERT_EQ(w.Size(), 4u + 3 * 8 + 4 * 8);

    TexAnimChannels channels;
    tal::ByteReader r = ReaderOf(w.Bytes());
    ASSERT_TRUE(ReadTexAnimChannels(r, channels));
    EXPECT_EQ(r.Position(), w.Size());
    ASSERT_EQ(channels.size(), 2u);
    ASSERT_EQ(channels[2].size(), 3u);
    EXPECT_EQ(channels[2][2].frame, 20);
    EXPECT_EQ(channels[2][2].value, 2.5f);
    ASSERT_EQ(channels[0].size(), 1u);
    EXPECT_EQ(channels[0][0].value, -1.0f);

    // Written back as one entry per channel: 4 + 2 channel headers + 4 keys.
    tal::ByteWriter again;
    WriteTexAnimChannels(again, channels);
    // Merging the repeated channel saves one 8-byte header: 4 + 16 + 32 = 52 bytes, against the 60
    // that were read. The bytes therefore differ from the input, and the check below compares the
    // reread keys instead.
    EXPECT_EQ(again.Size(), 4u + 2 * 8 + 4 * 8);
    TexAnimChannels reread;
    tal::ByteReader r2 = ReaderOf(again.Bytes());
    ASSERT_TRUE(ReadTexAnimChannels(r2, reread));
    ASSERT_EQ(reread.size(), channels.size());
    for (const auto& [c, keys] : channels) {
        ASSERT_EQ(reread[c].size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(reread[c][i].frame, keys[i].frame);
            EXPECT_EQ(reread[c][i].value, keys[i].value);
        }
    }
}

// A count of zero or less is a valid empty track, not damage: the reader succeeds and consumes
// just the count. The sign has to be tested before a size is worked out, since -1 taken as
// unsigned would ask for 4294967295 records.
TEST(KeyTracks, ZeroOrNegativeCountsLeaveTracksUnchanged) {
    for (int32_t count : {0, -1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(count);
        tal::ByteWriter w;
        w.I32(count);
        w.I32(5);  // a key count for the channel reader, never reached
        std::vector<VectorKey> track{{1, 2, 3, 4, 5}};
        tal::ByteReader r = ReaderOf(w.Bytes());
        EXPECT_TRUE(ReadVectorKeys(r, track));
        EXPECT_EQ(track.size(), 1u);
        EXPECT_EQ(r.Position(), 4u);

        TexAnimChannels channels{{1, {{0, 1.0f}}}};
        tal::ByteReader r2 = ReaderOf(w.Bytes());
        EXPECT_TRUE(ReadTexAnimChannels(r2, channels));
        EXPECT_EQ(channels.size(), 1u);

        // A channel whose key count is zero or negative adds no track.
        tal::ByteWriter one;
        one.I32(1);
        one.I32(3);
        one.I32(count);
        TexAnimChannels single;
        tal::ByteReader r3 = ReaderOf(one.Bytes());
        EXPECT_TRUE(ReadTexAnimChannels(r3, single));
        EXPECT_TRUE(single.empty());
    }
}

// Every reader against the same damages: empty, cut at every byte of a
// valid two-key track, a count beyond the data and an absurd count. Each must
// fail and leave what it was given as it was.
TEST(KeyTracks, DamagedInputFailsAndLeavesTheTrackAlone) {
    struct Reader {
        const char* name;
        size_t recordSize;
        // Returns true when something is wrong: the read succeeded, or the track no longer holds
        // its single key with frame 7. The wanted result is therefore false.
        std::function<bool(tal::ByteReader&)> readAndCheckUnchanged;
    };
    std::vector<bool> unchanged;
    auto positions = [](tal::ByteReader& r) {
        std::vector<PositionKey> t{{7, 1, 1, 1}};
        bool ok = ReadPositionKeys(r, t);
        return ok || t.size() != 1 || t[0].frame != 7;
    };
    auto rotations = [](tal::ByteReader& r) {
        std::vector<RotationKey> t{{7}};
        bool ok = ReadRotationKeys(r, t);
        return ok || t.size() != 1 || t[0].frame != 7;
    };
    // Damaged input must fail here as well, and must not be answered by putting a default key in
    // the track.
    auto defaults = [](tal::ByteReader& r) {
        std::vector<RotationKey> t{{7}};
        bool ok = ReadRotationKeysWithDefault(r, t);
        return ok || t.size() != 1 || t[0].frame != 7;
    };
    auto scaleRotations = [](tal::ByteReader& r) {
        std::vector<ScaleRotationKey> t{{7}};
        bool ok = ReadScaleRotationKeys(r, t);
        return ok || t.size() != 1 || t[0].frame != 7;
    };
    auto vectors = [](tal::ByteReader& r) {
        std::vector<VectorKey> t{{7}};
        bool ok = ReadVectorKeys(r, t);
        return ok || t.size() != 1 || t[0].frame != 7;
    };
    const Reader readers[] = {
        {"position", 20, positions},   {"rotation", 20, rotations}, {"rotation with default", 20, defaults},
        {"scale-rotation", 32, scaleRotations}, {"vector", 20, vectors},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        tal::ByteWriter valid;
        valid.I32(2);
        // Fills both records with floats, 10 for a 20-byte record and 16 for a 32-byte one. The
        // frame fields get the bits of 0.5f too, which does not matter because the reads below are
        // meant to fail.
        for (size_t i = 0; i < 2 * reader.recordSize / 4; ++i) valid.F32(0.5f);
        // Cuts 0 to 3 damage the count itself and later ones the records. The loop stops one byte
        // short of the full size, because the complete track would be read successfully.
        for (size_t cut = 0; cut < valid.Size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            tal::ByteReader r(valid.Bytes().data(), cut);
            EXPECT_FALSE(reader.readAndCheckUnchanged(r));
            EXPECT_FALSE(r.Ok());
        }
        // With 20-byte records, a count of 3 needs 60 bytes where 40 follow. The largest count
        // times 20 does not fit in 32 bits: wrapped and read as signed it becomes -20, which would
        // pass a simple comparison with the bytes left. The size check must therefore avoid that
        // overflow.
        for (int32_t count : {3, 1 << 20, std::numeric_limits<int32_t>::max()}) {
            SCOPED_TRACE("count " + std::to_string(count));
            std::vector<uint8_t> bytes = valid.Bytes();
            // Overwrites the count in place, low byte first as the reader expects; 1 << 20 becomes
            // 00 00 10 00. The records behind it stay as they were.
            bytes[0] = static_cast<uint8_t>(count);
            bytes[1] = static_cast<uint8_t>(count >> 8);
            bytes[2] = static_cast<uint8_t>(count >> 16);
            bytes[3] = static_cast<uint8_t>(count >> 24);
            tal::ByteReader r = ReaderOf(bytes);
            EXPECT_FALSE(reader.readAndCheckUnchanged(r));
        }
    }
}

TEST(KeyTracks, DamagedTexAnimInputLeavesTheSetAlone) {
    // Layout by offset, which the patches below rely on: channel count at 0; first entry with its
    // channel at 4, key count at 8 and keys at 12 and 20; second entry with its channel at 28, key
    // count at 32 and key at 36. The total is 44 bytes.
    tal::ByteWriter valid;
    valid.I32(2);
    valid.I32(0);
    valid.I32(2);
    valid.I32(0), valid.F32(1.0f);
    valid.I32(5), valid.F32(2.0f);
    valid.I32(1);
    valid.I32(1);
    valid.I32(0), valid.F32(3.0f);
    auto check = [](const std::vector<uint8_t>& bytes, size_t size) {
        // The set already holds channel 0, the same channel as the first entry of the input. A cut
        // at 28 leaves that entry complete and the second one missing, so keys stored before the
        // whole input has been read would show up here as extra keys.
        TexAnimChannels channels{{0, {{-1, 9.0f}}}};
        tal::ByteReader r(bytes.data(), size);
        EXPECT_FALSE(ReadTexAnimChannels(r, channels));
        ASSERT_EQ(channels.size(), 1u);
        ASSERT_EQ(channels[0].size(), 1u);
        EXPECT_EQ(channels[0][0].frame, -1);
    };
    for (size_t cut = 0; cut < valid.Size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        check(valid.Bytes(), cut);
    }
    struct Patch {
        const char* name;
        size_t offset;
        int32_t value;
    };
    // Each value asks for more than is left. A third channel would start at 44, the end of the
    // data. Five keys need 40 bytes after offset 12, where 32 remain; two keys in the last entry
    // need 16 after offset 36, where 8 remain.
    const Patch patches[] = {
        {"channel count beyond the data", 0, 3},
        {"absurd channel count", 0, std::numeric_limits<int32_t>::max()},
        {"key count beyond the data", 8, 5},
        {"absurd key count", 8, std::numeric_limits<int32_t>::max()},
        {"last key count beyond the data", 32, 2},
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> bytes = valid.Bytes();
        for (int b = 0; b < 4; ++b) bytes[p.offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(p.value) >> (8 * b));
        check(bytes, bytes.size());
    }
}

// ---- keys added in code ----

TEST(KeyTracks, AddedKeys) {
    std::vector<RotationKey> rotations;
    AddRotationKey(rotations, 4, 0.0f, 0.0f, 2.0f, kRightAngle);  // axis not normalised
    // The axis is multiplied by the sine of the half angle as it is given, so z = 2 x 0.7071 =
    // 1.414 and the key is not a unit quaternion. A caller who wants a plain rotation must pass an
    // axis of length 1.
    ExpectKey(rotations[0], {4, 0.0f, 0.0f, 2.0f * std::sin(kQuarterPi), std::cos(kQuarterPi)});

    std::vector<ScaleRotationKey> scales;
    AddScaleRotationKey(scales, 2, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, kRightAngle);
    EXPECT_EQ(scales[0].frame, 2);
    EXPECT_EQ(scales[0].sz, 3.0f);
    EXPECT_NEAR(scales[0].x, std::sin(kQuarterPi), kNear);
    EXPECT_NEAR(scales[0].w, std::cos(kQuarterPi), kNear);

    std::vector<VectorKey> vectors;
    AddVectorKey(vectors, 9, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(vectors[0].spare, 0.0f);
    std::vector<PositionKey> positions;
    AddPositionKey(positions, 9, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(positions[0].y, 2.0f);

    // Frames are kept exactly, even where a float would round them.
    TexAnimChannels channels;
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; passed through one it
    // would come back as 16777216.
    AddTexAnimKey(channels, 3, 16777217, 0.5f);
    AddTexAnimKey(channels, 3, std::numeric_limits<int32_t>::max(), 1.0f);
    ASSERT_EQ(channels[3].size(), 2u);
    EXPECT_EQ(channels[3][0].frame, 16777217);
    EXPECT_EQ(channels[3][1].frame, std::numeric_limits<int32_t>::max());
}

// ---- slerps ----

TEST(KeyTracks, SlerpsTakeTheShorterArc) {
    const RotationKey identity{};
    RotationKey negatedQuarterTurn = AboutZ(kRightAngle);
    // Negating all four components leaves the rotation the same but makes the dot product with the
    // identity -0.7071. Without flipping one sign, the halfway point would lie on the long way
    // round, at -135 degrees instead of 45. Matrices are compared because the sign of the result
    // is open.
    negatedQuarterTurn = {0, -negatedQuarterTurn.x, -negatedQuarterTurn.y, -negatedQuarterTurn.z, -negatedQuarterTurn.w};
    Matrix a, b;
    a.MakeFromQuaternion(SlerpA(0.5f, identity, negatedQuarterTurn));
    b.MakeFromQuaternion(SlerpB(0.5f, identity, negatedQuarterTurn, 0));
    ExpectNear(a, RotationZ(kQuarterPi));
    ExpectNear(b, RotationZ(kQuarterPi));
}

TEST(KeyTracks, SlerpsFollowTheArcAndHitTheEnds) {
    // The half angles are 0.1 and 0.7, so the dot product is cos(0.6) = 0.825. That is far enough
    // from 1 to keep both functions on the true arc and out of their linear shortcuts.
    const RotationKey q0 = AboutZ(0.2f);
    const RotationKey q1 = AboutZ(1.4f);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        RotationKey expected = AboutZ(0.2f + 1.2f * t);
        expected.frame = 0;
        ExpectKey(SlerpA(t, q0, q1), expected);
        ExpectKey(SlerpB(t, q0, q1, 0), expected);
    }
}

TEST(KeyTracks, NearlyEqualRotationsBlendLinearly) {
    // SlerpB: 1 - |dot| below 1e-6 gives the plain linear weights.
    const RotationKey p = AboutZ(0.0f);
    // The dot product is cos(0.0005), about 1.25e-7 below 1 and so inside the limit. The weights
    // 0.75 and 0.25 are exact in binary, which allows the equality checks below.
    const RotationKey q = AboutZ(0.001f);
    RotationKey b = SlerpB(0.25f, p, q, 0);
    EXPECT_EQ(b.z, 0.25f * q.z);
    EXPECT_EQ(b.w, 0.75f * p.w + 0.25f * q.w);

    // SlerpA: above a dot of 0.95 the blend is linear, then renormalised. Keys
    // 36 degrees apart (dot 0.951) would come out 1.2% short without it.
    const RotationKey r0 = AboutZ(0.0f);
    const RotationKey r1 = AboutZ(0.6283185f);
    RotationKey a = SlerpA(0.5f, r0, r1);
    EXPECT_NEAR(Length(a), 1.0f, 1e-6f);
    float linearZ = 0.5f * r1.z;
    float linearW = 0.5f * (r0.w + r1.w);
    // Renormalising scales z and w alike, so their ratio still shows the linear blend. At t = 0.5
    // the blend is symmetric and lies exactly halfway along the arc, hence the 18-degree matrix
    // below.
    EXPECT_NEAR(a.z / a.w, linearZ / linearW, 1e-6f);
    Matrix m;
    m.MakeFromQuaternion(a);
    ExpectNear(m, RotationZ(0.3141593f));
}

// ---- evaluation by whole frame ----

TEST(KeyTracks, PositionKeysByFrame) {
    const std::vector<PositionKey> track{{10, 0, 0, 0}, {20, 10, 20, 30}, {40, 30, 40, 50}};
    struct Case {
        int32_t frame;
        Vector3 expected;
    };
    // Frame 5 gives t = (5 - 10) / (20 - 10) = -0.5 and so (-5, -10, -15). Frame 30 is halfway
    // through the second span: (10, 20, 30) + 0.5 x (20, 20, 20) = (20, 30, 40).
    const Case cases[] = {
        {5, {-5, -10, -15}},  // before the first key the first span is extrapolated
        {10, {0, 0, 0}},
        {15, {5, 10, 15}},
        {20, {10, 20, 30}},  // the span that starts at that key, t = 0
        {30, {20, 30, 40}},
        {40, {30, 40, 50}},  // at the last key: the last key
        {1000, {30, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Matrix out = Garbage();
        EvaluatePositionKeys(track, c.frame, out);
        ExpectNear(out, Translation(c.expected.x, c.expected.y, c.expected.z));
    }
    Matrix out = Garbage();
    EvaluatePositionKeys({}, 3, out);
    ExpectNear(out, kIdentityMatrix, 0.0f);
    // A single key applies at whatever frame is asked for, here frame 3 with the key at frame 50.
    EvaluatePositionKeys({{50, 1, 2, 3}}, 3, out);
    ExpectNear(out, Translation(1, 2, 3), 0.0f);
}

TEST(KeyTracks, RotationKeysByFrame) {
    const std::vector<RotationKey> track{AboutZ(0.0f, 0), AboutZ(kRightAngle, 10), AboutZ(3 * kQuarterPi, 20)};
    struct Case {
        int32_t frame;
        float angle;
    };
    // Frame 15 lies halfway between 90 and 135 degrees, which is 112.5 or 2.5 x kQuarterPi. From
    // the last key on, the rotation is held.
    const Case cases[] = {{0, 0.0f}, {5, kQuarterPi}, {10, kRightAngle}, {15, 2.5f * kQuarterPi},
                          {20, 3 * kQuarterPi}, {99, 3 * kQuarterPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Matrix out = Garbage();
        EvaluateRotationKeys(track, c.frame, out);
        ExpectNear(out, RotationZ(c.angle));
    }

    Matrix out = Garbage();
    EvaluateRotationKeys({}, 0, out);
    ExpectNear(out, kIdentityMatrix, 0.0f);
    EvaluateRotationKeys({AboutZ(kRightAngle, 7)}, 0, out);
    ExpectNear(out, RotationZ(kRightAngle));

    // Both surrounding keys with w exactly 1: the identity, whatever x, y, z.
    out = Garbage();
    EvaluateRotationKeys({{0, 0.3f, 0.1f, 0.0f, 1.0f}, {10, 0.0f, 0.5f, 0.2f, 1.0f}}, 5, out);
    ExpectNear(out, kIdentityMatrix, 0.0f);
}

TEST(KeyTracks, ScaleKeysByFrame) {
    Matrix out = Garbage();
    EvaluateScaleKeys({}, 0, out);
    ExpectNear(out, kIdentityMatrix, 0.0f);
    // One key: its scale; the quaternion plays no part.
    EvaluateScaleKeys({{0, 2, 3, 4, 0.0f, 0.0f, 1.0f, 0.0f}}, 5, out);
    ExpectNear(out, Scale(2, 3, 4), 0.0f);
    // Two or more keys: interpolated like positions, the last key holding.
    const std::vector<ScaleRotationKey> track{{0, 1, 1, 1}, {10, 3, 5, 7}};
    // Halfway between the keys: 1 + 0.5 x 2, 1 + 0.5 x 4 and 1 + 0.5 x 6 give (2, 3, 4).
    EvaluateScaleKeys(track, 5, out);
    ExpectNear(out, Scale(2, 3, 4));
    EvaluateScaleKeys(track, 10, out);
    ExpectNear(out, Scale(3, 5, 7));
    EvaluateScaleKeys(track, 50, out);
    ExpectNear(out, Scale(3, 5, 7));
}

TEST(KeyTracks, ZeroLengthFrameSpanStaysFinite) {
    // Frames out of order give a span of zero length; t is taken as 0.
    Matrix out = Garbage();
    // Frame 3 comes before the first key, so the first span is used, from 10 to 10. Dividing by
    // its length would give -7 / 0, an infinite t, and with t = 0 the result is the first key.
    EvaluatePositionKeys({{10, 1, 1, 1}, {10, 5, 5, 5}, {30, 9, 9, 9}}, 3, out);
    ExpectNear(out, Translation(1, 1, 1));
    // The span is 4294967295 frames long, more than an int32 can hold, so the difference must be
    // taken in a wider type. Frame 0 is then its middle: t is about 0.5 and the value 1.
    EvaluatePositionKeys({{std::numeric_limits<int32_t>::min(), 0, 0, 0}, {std::numeric_limits<int32_t>::max(), 2, 2, 2}},
                         0, out);
    ExpectNear(out, Translation(1, 1, 1));
}

// ---- evaluation by time ----

TEST(KeyTracks, ScaleTrackByTime) {
    const std::vector<VectorKey> track{{10, 3, 3, 3}, {20, 5, 7, 9}};
    struct Case {
        float time;
        Vector3 expected;
    };
    // Before the first key the track blends from the rest value instead of extrapolating as the
    // whole-frame functions do. Time 5 gives 1 + 0.5 x (3 - 1) = 2.
    const Case cases[] = {
        {0.0f, {1, 1, 1}},  // rest value (1, 1, 1) at frame 0
        {5.0f, {2, 2, 2}},    {10.0f, {3, 3, 3}}, {15.0f, {4, 5, 6}},
        {20.0f, {5, 7, 9}},  // exactly at the last key
        {25.5f, {5, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Matrix out = Garbage();
        EvaluateScaleTrack(track, c.time, out);
        ExpectNear(out, Scale(c.expected.x, c.expected.y, c.expected.z));
    }
    Matrix out = Garbage();
    EvaluateScaleTrack({}, 4.0f, out);
    ExpectNear(out, kIdentityMatrix, 0.0f);
    // With one key there is no blend from the rest value: the key holds even at time 4, well
    // before its frame 30.
    EvaluateScaleTrack({{30, 2, 2, 2}}, 4.0f, out);
    ExpectNear(out, Scale(2, 2, 2), 0.0f);
}

TEST(KeyTracks, PositionTrackByTimeWritesOnlyTheTranslation) {
    Matrix rest = RotationZ(0.5f);
    rest.SetRow(3, {100, 200, 300});
    const std::vector<VectorKey> track{{10, 0, 0, 0}, {20, 10, 20, 30}};
    struct Case {
        float time;
        Vector3 expected;
    };
    // Time 5 is halfway from the rest translation (100, 200, 300) to the first key at the origin;
    // time 12.5 is a quarter of the way through the span between the keys.
    const Case cases[] = {
        {0.0f, {100, 200, 300}}, {5.0f, {50, 100, 150}}, {10.0f, {0, 0, 0}},
        {12.5f, {2.5f, 5, 7.5f}}, {20.0f, {10, 20, 30}}, {99.0f, {10, 20, 30}},
    };
    // A scale that differs on each axis, so a write to the upper rows would be noticed. The
    // rotation in rest must not reach the output either.
    const Matrix before = Scale(2, 3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Matrix out = before;
        EvaluatePositionTrack(track, c.time, rest, out);
        Matrix expected = before;
        expected.SetRow(3, c.expected);
        ExpectNear(out, expected, 1e-4f);
    }
    Matrix out = before;
    EvaluatePositionTrack({}, 3.0f, rest, out);
    ExpectNear(out.Translation(), {100, 200, 300}, 0.0f);
    ExpectNear(out.Row(0), before.Row(0), 0.0f);
    EvaluatePositionTrack({{40, 1, 2, 3}}, 3.0f, rest, out);
    ExpectNear(out.Translation(), {1, 2, 3}, 0.0f);

    // Before a first key at frame 0 the span has no length: the rest value.
    EvaluatePositionTrack({{0, 1, 1, 1}, {10, 2, 2, 2}}, -4.0f, rest, out);
    ExpectNear(out.Translation(), {100, 200, 300}, 0.0f);
}

TEST(KeyTracks, RotationTrackByTime) {
    Matrix rest = RotationZ(kRightAngle);
    // With keys present, this translation must not appear in the result: the expected matrices
    // below are pure rotations. It comes through only when the track is empty.
    rest.SetRow(3, {7, 8, 9});
    const std::vector<RotationKey> track{AboutZ(0.0f, 10), AboutZ(kRightAngle, 20)};
    struct Case {
        float time;
        float angle;
    };
    const Case cases[] = {
        {0.0f, kRightAngle},  // the rest rotation at frame 0
        {5.0f, kQuarterPi}, {10.0f, 0.0f}, {15.0f, kQuarterPi}, {20.0f, kRightAngle}, {30.0f, kRightAngle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Starts from the identity because the function multiplies into out; garbage would end up
        // in the result.
        Matrix out = kIdentityMatrix;
        EvaluateRotationTrack(track, c.time, rest, out);
        ExpectNear(out, RotationZ(c.angle));
    }

    // out = out x R: a scale already in out is kept and then rotated.
    Matrix out = Scale(2, 1, 1);
    EvaluateRotationTrack({AboutZ(kRightAngle, 3)}, 0.0f, rest, out);
    Matrix expected;
    expected.Multiply(Scale(2, 1, 1), RotationZ(kRightAngle));
    ExpectNear(out, expected);

    // No keys: the node stays at its rest matrix, translation included.
    out = kIdentityMatrix;
    EvaluateRotationTrack({}, 5.0f, rest, out);
    ExpectNear(out, rest, 0.0f);

    // A half-turn rest matrix still yields a finite rest rotation.
    out = kIdentityMatrix;
    // A half turn has a matrix trace of -1, so the quaternion's w, found from sqrt(1 + trace) / 2,
    // is 0. A conversion that divides by w would fail here. Time 0 asks for the rest rotation
    // alone.
    EvaluateRotationTrack({AboutZ(3.1415927f, 10), AboutZ(3.1415927f, 20)}, 0.0f, RotationZ(3.1415927f), out);
    ExpectNear(out, RotationZ(3.1415927f));
}

TEST(KeyTracks, VersionTwoNodeMatrixIsScaleThenRotationThenTranslation) {
    const std::vector<VectorKey> scale{{0, 2, 2, 2}};
    const std::vector<RotationKey> rotation{AboutZ(kRightAngle, 0)};
    const std::vector<VectorKey> position{{0, 5, 6, 7}};
    const Matrix rest = kIdentityMatrix;
    Matrix out = kIdentityMatrix;
    // The order of these three calls matters. The scale overwrites the whole matrix, so it has to
    // come first; the rotation multiplies what is there and would turn a translation already
    // written; the position then replaces just the last row.
    EvaluateScaleTrack(scale, 1.0f, out);
    EvaluateRotationTrack(rotation, 1.0f, rest, out);
    EvaluatePositionTrack(position, 1.0f, rest, out);
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved by (5, 6, 7).
    ExpectNear(out.TransformPoint({1, 0, 0}), {5, 8, 7});
}

// ---- texture animation ----

TEST(KeyTracks, TexAnimByTime) {
    const TexAnimChannels channels{
        {0, {{10, 1.0f}, {20, 3.0f}}},
        {1, {{50, 7.0f}}},  // one key: constant
        {2, {{0, 0.0f}, {10, 1.0f}, {30, 5.0f}}},
        {4, {}},            // no keys: the caller's value
        {5, {{0, 123.0f}}},  // not one of the five channels
    };
    struct Case {
        float time;
        float expected[kTexAnimChannelCount];
    };
    // Channel 0 at time 5 gives 1 + (5 - 10) / 10 x 2 = 0. Channel 2 at time 15 is a quarter into
    // its second span: 1 + 0.25 x 4 = 2.
    const Case cases[] = {
        {5.0f, {0.0f, 7.0f, 0.5f, -9.0f, -9.0f}},  // channel 0 extrapolates its first span
        {10.0f, {1.0f, 7.0f, 1.0f, -9.0f, -9.0f}},
        {15.0f, {2.0f, 7.0f, 2.0f, -9.0f, -9.0f}},
        {20.0f, {3.0f, 7.0f, 3.0f, -9.0f, -9.0f}},
        {30.0f, {3.0f, 7.0f, 5.0f, -9.0f, -9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The value -9 marks entries the function must not touch: channel 3 is absent and channel
        // 4 has no keys. The array has room for the five channels alone, so channel 5 has to be
        // skipped or it would be written past the end.
        float values[kTexAnimChannelCount] = {-9.0f, -9.0f, -9.0f, -9.0f, -9.0f};
        EvaluateTexAnim(channels, c.time, values);
        for (int i = 0; i < kTexAnimChannelCount; ++i) EXPECT_NEAR(values[i], c.expected[i], kNear) << "channel " << i;
    }
}

}  // namespace
