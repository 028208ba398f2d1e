/*
 * Packs generated data with zlib and checks what UnpackZlib makes of it. Without the last argument
 * the stream must unpack to exactly the given size; with it, that size is only a ceiling and the
 * true length is reported. Damaged streams, and those packed with a preset dictionary, must return
 * false.
 */
#include "resource/ZlibUnpack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& data, const Bytes* dictionary = nullptr) {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    // zlib takes the dictionary only between initialising and the first deflate call, and marks
    // the stream as needing it to unpack.
    if (dictionary) deflateSetDictionary(&z, dictionary->data(), static_cast<uInt>(dictionary->size()));
    // One deflate call with Z_FINISH has to take the whole output, so the buffer is sized for the
    // worst case.
    Bytes out(compressBound(data.size()) + 16);
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes SampleData(size_t n) {
    std::mt19937 rng(5);
    Bytes data(n);
    // Blocks of 32 bytes alternate between one repeated value, which packs well, and random bytes,
    // which do not: bytes 0 to 31 are 0, bytes 32 to 63 random. The fixed seed repeats the same
    // data in each run.
    for (size_t i = 0; i < n; ++i) data[i] = (i / 32) % 2 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(i / 256);
    return data;
}

TEST(ZlibUnpack, WholeStreamsOfAKnownSize) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{1000}, size_t{300000}}) {
        SCOPED_TRACE(n);
        const Bytes data = SampleData(n), packed = Pack(data);
        Bytes out(n + 8, 0xEE);
        ASSERT_TRUE(tal::UnpackZlib(packed.data(), packed.size(), out.data(), n));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
        // Room beyond the stream: the size it unpacked to comes back.
        size_t produced = 0;
        ASSERT_TRUE(tal::UnpackZlib(packed.data(), packed.size(), out.data(), n + 8, &produced));
        EXPECT_EQ(produced, n);
        // Padding after the stream's end is not read as part of it.
        Bytes padded = packed;
        padded.resize(padded.size() + 7, 0x5A);
        EXPECT_TRUE(tal::UnpackZlib(padded.data(), padded.size(), out.data(), n));
    }
    // An empty output needs no buffer.
    const Bytes empty = Pack({});
    EXPECT_TRUE(tal::UnpackZlib(empty.data(), empty.size(), nullptr, 0));
}

TEST(ZlibUnpack, DamagedStreamsAndOtherSizesAreRefused) {
    const Bytes data = SampleData(5000), packed = Pack(data);
    const Bytes dictionary = {'t', 'a', 'l', 'v'};
    // A first byte of 0x79 names method 9 in its low four bits, where deflate is 8. Flipping a bit
    // in the second byte breaks the rule that the two header bytes, read as one number, divide by
    // 31.
    const struct {
        const char* name;
        Bytes stream;
        size_t outSize;
        bool upTo;
    } cases[] = {
        {"empty", {}, 5000, false},
        {"header only", Bytes(packed.begin(), packed.begin() + 2), 5000, false},
        {"cut in the data", Bytes(packed.begin(), packed.begin() + packed.size() / 2), 5000, false},
        {"cut in the checksum", Bytes(packed.begin(), packed.end() - 1), 5000, false},
        {"checksum wrong", [&] { Bytes b = packed; b.back() ^= 1; return b; }(), 5000, false},
        {"wrong method", [&] { Bytes b = packed; b[0] = 0x79; return b; }(), 5000, false},
        {"header check wrong", [&] { Bytes b = packed; b[1] ^= 1; return b; }(), 5000, false},
        {"preset dictionary", Pack(data, &dictionary), 5000, false},
        {"garbage", Bytes(600, 0xA5), 5000, false},
        {"unpacks longer than exact", packed, 4999, false},
        {"unpacks shorter than exact", packed, 5001, false},
        {"unpacks longer than the room", packed, 4999, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.outSize + 8);
        size_t produced = 0;
        EXPECT_FALSE(tal::UnpackZlib(c.stream.data(), c.stream.size(), out.data(), c.outSize,
                                     c.upTo ? &produced : nullptr));
    }
    // Having no input fails even when no output is wanted, unlike the packed empty stream above.
    EXPECT_FALSE(tal::UnpackZlib(nullptr, 0, nullptr, 0));
}

}  // namespace
