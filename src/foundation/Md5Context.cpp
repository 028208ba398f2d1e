/*
 * Cuts a message of any length into 64-byte blocks and folds each one into four 32-bit words,
 * which end up as the MD5 digest. Update counts the bits, holds back the tail that does not fill a
 * block and passes whole blocks to Transform. Final feeds the padding and the length through
 * Update as well, so the last block takes the same path as the others. A context needs Init first,
 * and again after Final, which leaves its words zero instead of at their start values.
 */
#include "foundation/Md5Context.h"

#include "foundation/SecureZero.h"

#include <cstring>

namespace {

// n must lie in 1 to 31, since a shift by 32 is undefined here; the steps below use 4 to 23.
constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Changes only `a`. The calls rotate the four names, so after four steps each word has been
// changed once and the names are back in place. Each step reads the result of the one before, so
// their order cannot change.
#define MD5_STEP(f, a, b, c, d, x, s, t) a = b + Rotl(a + f(b, c, d) + (x) + (t), s)

}  // namespace

void Md5Context::Init() {
    bitCountLow = 0;
    bitCountHigh = 0;
    state[0] = 0x67452301u;
    state[1] = 0xEFCDAB89u;
    state[2] = 0x98BADCFEu;
    state[3] = 0x10325476u;
}

void Md5Context::Update(const uint8_t* data, int len) {
    if (len <= 0) return;
    auto remaining = static_cast<uint32_t>(len);
    const uint32_t pendingBytes = (bitCountLow >> 3) & 63;
    const uint32_t before = bitCountLow;
    // The count is 64 bits held in two words: a sum smaller than before means the low word
    // wrapped, and the shift by 29 recovers the three bits that the shift by 3 pushed out.
    bitCountLow += remaining << 3;
    if (bitCountLow < before) ++bitCountHigh;
    bitCountHigh += remaining >> 29;

    if (pendingBytes) {
        const uint32_t room = 64 - pendingBytes;
        const uint32_t take = remaining < room ? remaining : room;
        std::memcpy(pending + pendingBytes, data, take);
        if (take < room) return;
        Transform(pending);
        data += take;
        remaining -= take;
    }
    for (; remaining >= 64; data += 64, remaining -= 64) Transform(data);
    // Fewer than 64 bytes are left and nothing is held back at this point, so they go to the start
    // of `pending`.
    std::memcpy(pending, data, remaining);
}

void Md5Context::Final(uint8_t digest[16]) {
    static const uint8_t kPadding[64] = {0x80};
    uint8_t count[8];
    // The length is saved before padding, because Update counts the padding bytes too.
    for (int i = 0; i < 4; ++i) {
        count[i] = static_cast<uint8_t>(bitCountLow >> (8 * i));
        count[4 + i] = static_cast<uint8_t>(bitCountHigh >> (8 * i));
    }
    const uint32_t used = (bitCountLow >> 3) & 63;
    // Pads to 8 bytes short of a block end: 3 bytes used take 53 (3 + 53 + 8 = 64), 60 used take
    // 60 (60 + 60 + 8 = 128). The most is 64, at 56 used, which is all of kPadding.
    Update(kPadding, static_cast<int>(used < 56 ? 56 - used : 120 - used));
    Update(count, 8);
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
    tal::SecureZero(this, sizeof *this);
}

// Message words are assembled from bytes, so any alignment of `block` is read
// the same way.
void Md5Context::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = block + 4 * i;
        x[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP(F, a, b, c, d, x[0], 7, 0xD76AA478u);
    MD5_STEP(F, d, a, b, c, x[1], 12, 0xE8C7B756u);
    MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070DBu);
    MD5_STEP(F, b, c, d, a, x[3], 22, 0xC1BDCEEEu);
    MD5_STEP(F, a, b, c, d, x[4], 7, 0xF57C0FAFu);
    MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787C62Au);
    MD5_STEP(F, c, d, a, b, x[6], 17, 0xA8304613u);
    MD5_STEP(F, b, c, d, a, x[7], 22, 0xFD469501u);
    MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098D8u);
    MD5_STEP(F, d, a, b, c, x[9], 12, 0x8B44F7AFu);
    MD5_STEP(F, c, d, a, b, x[10], 17, 0xFFFF5BB1u);
    MD5_STEP(F, b, c, d, a, x[11], 22, 0x895CD7BEu);
    MD5_STEP(F, a, b, c, d, x[12], 7, 0x6B901122u);
    MD5_STEP(F, d, a, b, c, x[13], 12, 0xFD987193u);
    MD5_STEP(F, c, d, a, b, x[14], 17, 0xA679438Eu);
    MD5_STEP(F, b, c, d, a, x[15], 22, 0x49B40821u);

    // Rounds two to four take the words in steps of 5 from 1, 3 from 5 and 7 from 0, modulo 16, so
    // each round uses every word once.
    MD5_STEP(G, a, b, c, d, x[1], 5, 0xF61E2562u);
    MD5_STEP(G, d, a, b, c, x[6], 9, 0xC040B340u);
    MD5_STEP(G, c, d, a, b, x[11], 14, 0x265E5A51u);
    MD5_STEP(G, b, c, d, a, x[0], 20, 0xE9B6C7AAu);
    MD5_STEP(G, a, b, c, d, x[5], 5, 0xD62F105Du);
    MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453u);
    MD5_STEP(G, c, d, a, b, x[15], 14, 0xD8A1E681u);
    MD5_STEP(G, b, c, d, a, x[4], 20, 0xE7D3FBC8u);
    MD5_STEP(G, a, b, c, d, x[9], 5, 0x21E1CDE6u);
    MD5_STEP(G, d, a, b, c, x[14], 9, 0xC33707D6u);
    MD5_STEP(G, c, d, a, b, x[3], 14, 0xF4D50D87u);
    MD5_STEP(G, b, c, d, a, x[8], 20, 0x455A14EDu);
    MD5_STEP(G, a, b, c, d, x[13], 5, 0xA9E3E905u);
    MD5_STEP(G, d, a, b, c, x[2], 9, 0xFCEFA3F8u);
    MD5_STEP(G, c, d, a, b, x[7], 14, 0x676F02D9u);
    MD5_STEP(G, b, c, d, a, x[12], 20, 0x8D2A4C8Au);

    MD5_STEP(H, a, b, c, d, x[5], 4, 0xFFFA3942u);
    MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771F681u);
    MD5_STEP(H, c, d, a, b, x[11], 16, 0x6D9D6122u);
    MD5_STEP(H, b, c, d, a, x[14], 23, 0xFDE5380Cu);
    MD5_STEP(H, a, b, c, d, x[1], 4, 0xA4BEEA44u);
    MD5_STEP(H, d, a, b, c, x[4], 11, 0x4BDECFA9u);
    MD5_STEP(H, c, d, a, b, x[7], 16, 0xF6BB4B60u);
    MD5_STEP(H, b, c, d, a, x[10], 23, 0xBEBFBC70u);
    MD5_STEP(H, a, b, c, d, x[13], 4, 0x289B7EC6u);
    MD5_STEP(H, d, a, b, c, x[0], 11, 0xEAA127FAu);
    MD5_STEP(H, c, d, a, b, x[3], 16, 0xD4EF3085u);
    MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881D05u);
    MD5_STEP(H, a, b, c, d, x[9], 4, 0xD9D4D039u);
    MD5_STEP(H, d, a, b, c, x[12], 11, 0xE6DB99E5u);
    MD5_STEP(H, c, d, a, b, x[15], 16, 0x1FA27CF8u);
    MD5_STEP(H, b, c, d, a, x[2], 23, 0xC4AC5665u);

    MD5_STEP(I, a, b, c, d, x[0], 6, 0xF4292244u);
    MD5_STEP(I, d, a, b, c, x[7], 10, 0x432AFF97u);
    MD5_STEP(I, c, d, a, b, x[14], 15, 0xAB9423A7u);
    MD5_STEP(I, b, c, d, a, x[5], 21, 0xFC93A039u);
    MD5_STEP(I, a, b, c, d, x[12], 6, 0x655B59C3u);
    MD5_STEP(I, d, a, b, c, x[3], 10, 0x8F0CCC92u);
    MD5_STEP(I, c, d, a, b, x[10], 15, 0xFFEFF47Du);
    MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845DD1u);
    MD5_STEP(I, a, b, c, d, x[8], 6, 0x6FA87E4Fu);
    MD5_STEP(I, d, a, b, c, x[15], 10, 0xFE2CE6E0u);
    MD5_STEP(I, c, d, a, b, x[6], 15, 0xA3014314u);
    MD5_STEP(I, b, c, d, a, x[13], 21, 0x4E0811A1u);
    MD5_STEP(I, a, b, c, d, x[4], 6, 0xF7537E82u);
    MD5_STEP(I, d, a, b, c, x[11], 10, 0xBD3AF235u);
    MD5_STEP(I, c, d, a, b, x[2], 15, 0x2AD7D2BBu);
    MD5_STEP(I, b, c, d, a, x[9], 21, 0xEB86D391u);

    // Adding to the old state instead of replacing it chains the blocks: each result depends on
    // all blocks before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    tal::SecureZero(x, sizeof x);
}

#undef MD5_STEP
