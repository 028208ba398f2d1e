/*
 * Derives three tables from the key, then turns a 32-bit counter into 512-word stretches of
 * keystream. SealInit fills the tables through SealG and marks the buffer as used up, so the first
 * word passed to SealEncrypt triggers SealRefill, which runs SealGenerate for two counters.
 * Counter and position live in the context, so a message may be passed in pieces. To decrypt, set
 * the counter back to where encryption began.
 */
#include "foundation/crypto/Seal.h"

#include "foundation/SecureZero.h"
#include "foundation/crypto/CryptoBytes.h"

#include <bit>

namespace {

// Step constants of the compression, one per 20 steps.
constexpr uint32_t kStepConstants[4] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A};

uint32_t StepFunction(int step, uint32_t b, uint32_t c, uint32_t d) {
    switch (step / 20) {
        case 0: return (b & c) | (~b & d);
        case 2: return (b & c) | (b & d) | (c & d);
        default: return b ^ c ^ d;
    }
}

// The mask keeps bits 2 to 10, and the shift makes them an index from 0 to 511, the full range of
// t.
uint32_t At(const SealContext& context, uint32_t a) { return context.t[(a & 0x7FC) >> 2]; }

}  // namespace

void SealG(std::span<const uint8_t, 20> key, uint32_t index, std::span<uint32_t, 5> out) {
    uint32_t h[5];
    for (int i = 0; i < 5; ++i) h[i] = ReadU32Le(key.data() + 4 * i);
    uint32_t w[80] = {index};
    // The message schedule has no rotation.
    for (int t = 16; t < 80; ++t) w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
        const uint32_t next = std::rotl(a, 5) + StepFunction(t, b, c, d) + e + w[t] + kStepConstants[t / 20];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    out[0] = h[0] + a;
    out[1] = h[1] + b;
    out[2] = h[2] + c;
    out[3] = h[3] + d;
    out[4] = h[4] + e;
    tal::SecureZero(h, sizeof h);
}

uint32_t SealGamma(std::span<const uint8_t, 20> key, uint32_t i) {
    uint32_t words[5];
    SealG(key, i / 5, words);
    const uint32_t value = words[i % 5];
    tal::SecureZero(words, sizeof words);
    return value;
}

// Touches only the tables. Words already in the buffer stay in use until SealSetPosition marks
// them as spent, as SealInit does.
void SealSetKeyTables(SealContext& context, std::span<const uint8_t, 20> key) {
    // Whole compressions fill five table words at a time; Gamma(i) is word i mod 5 of G(i / 5).
    auto fill = [&](uint32_t first, std::span<uint32_t> table) {
        uint32_t words[5];
        for (size_t i = 0; i < table.size(); ++i) {
            const uint32_t index = first + static_cast<uint32_t>(i);
            // 0x1000 and 0x2000 are not multiples of 5, so i == 0 must load words too. s[0] is
            // word 1 of SealG for 819, since 4096 = 5 * 819 + 1, and s[4] begins the next
            // compression.
            if (i == 0 || index % 5 == 0) SealG(key, index / 5, words);
            table[i] = words[index % 5];
        }
        tal::SecureZero(words, sizeof words);
    };
    fill(0, context.t);
    fill(0x1000, context.s);
    fill(0x2000, context.r);
}

void SealInit(SealContext& context, std::span<const uint8_t, 20> key) {
    SealSetKeyTables(context, key);
    SealSetPosition(context, 0);
}

void SealGenerate(const SealContext& context, uint32_t counter, std::span<uint32_t, 512> out) {
    size_t o = 0;
    for (int l = 0; l < 2; ++l) {
        // Each value of l starts from its own four words of r and yields 256 output words.
        uint32_t a = counter ^ context.r[4 * l];
        uint32_t b = std::rotr(counter, 8) ^ context.r[4 * l + 1];
        uint32_t c = std::rotr(counter, 16) ^ context.r[4 * l + 2];
        uint32_t d = std::rotr(counter, 24) ^ context.r[4 * l + 3];
        uint32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
        for (int j = 0; j < 3; ++j) {
            b += At(context, a); a = std::rotr(a, 9);
            c += At(context, b); b = std::rotr(b, 9);
            d += At(context, c); c = std::rotr(c, 9);
            a += At(context, d); d = std::rotr(d, 9);
            if (j == 1) {
                // Captured after two of the three mixing rounds, then added to a and c in
                // alternating pairs after every four output words.
                n1 = d; n2 = b; n3 = a; n4 = c;
            }
        }
        for (int i = 0; i < 64; ++i) {
            uint32_t p = a & 0x7FC;
            b += context.t[p >> 2]; a = std::rotr(a, 9); b ^= a;
            uint32_t q = b & 0x7FC;
            c ^= context.t[q >> 2]; b = std::rotr(b, 9); c += b;
            // p and q build on their earlier values, so from here on an index depends on the chain
            // of lookups and not on one register alone.
            p = (p + c) & 0x7FC;
            d += context.t[p >> 2]; c = std::rotr(c, 9); d ^= c;
            q = (q + d) & 0x7FC;
            a ^= context.t[q >> 2]; d = std::rotr(d, 9); a += d;
            p = (p + a) & 0x7FC;
            b ^= context.t[p >> 2]; a = std::rotr(a, 9);
            q = (q + b) & 0x7FC;
            c += context.t[q >> 2]; b = std::rotr(b, 9);
            p = (p + c) & 0x7FC;
            d ^= context.t[p >> 2]; c = std::rotr(c, 9);
            q = (q + d) & 0x7FC;
            a += context.t[q >> 2]; d = std::rotr(d, 9);
            out[o++] = b + context.s[4 * i];
            out[o++] = c ^ context.s[4 * i + 1];
            out[o++] = d + context.s[4 * i + 2];
            out[o++] = a ^ context.s[4 * i + 3];
            if (i & 1) {
                a += n3; c += n4;
            } else {
                a += n1; c += n2;
            }
        }
    }
}

void SealRefill(SealContext& context) {
    std::span<uint32_t, kSealBufferWords> buffer(context.buffer);
    // The output lies inside the same context, which works because SealGenerate reads t, s and r
    // but not the buffer. From counter 4, the buffer gets the words of 4, then those of 5, and
    // counter moves to 6.
    SealGenerate(context, context.counter, buffer.first<kSealGenerateWords>());
    SealGenerate(context, context.counter + 1, buffer.last<kSealGenerateWords>());
    context.counter += 2;
    context.position = 0;
}

// Each counter covers 512 words, so counter 3 resumes at word 1536 of the stream that began at 0.
// The full position forces a refill before the next word is used.
void SealSetPosition(SealContext& context, uint32_t counter) {
    context.counter = counter;
    context.position = kSealBufferWords;
}

void SealEncrypt(SealContext& context, std::span<uint32_t> words) {
    for (uint32_t& word : words) {
        if (context.position >= kSealBufferWords) SealRefill(context);
        word ^= context.buffer[context.position++];
    }
}

void SealDecrypt(SealContext& context, std::span<uint32_t> words) { SealEncrypt(context, words); }
