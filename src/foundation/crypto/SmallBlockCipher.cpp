/*
 * Enciphers 4- or 8-byte blocks in place with tables shuffled by a keyed generator.
 * SmallBlockSetKey must run first: it draws the tables and records where each round's share
 * begins. Encryption and decryption make the same four FeistelRound calls in opposite order, each
 * setting the context's position before RoundFunction takes tables from there. Since position
 * moves during every block, one context cannot serve two calls at the same time.
 */
#include "foundation/crypto/SmallBlockCipher.h"

#include "foundation/crypto/PermutationGenerator.h"

#include <utility>

namespace {

// Tables one round function call uses: four per byte pair, two pair calls per halving.
size_t TablesFor(size_t length) { return 2 * length; }

void RoundFunction(const uint8_t* in, uint8_t* out, size_t length, SmallBlockContext& context) {
    if (length == 2) {
        const auto& t = context.tables;
        const size_t p = context.position;
        // Four steps on two bytes, each with the next table and each changing one byte by a lookup
        // on the other.
        uint8_t o1 = t[p][in[0]] ^ in[1];
        uint8_t o0 = t[p + 1][o1] ^ in[0];
        o1 ^= t[p + 2][o0];
        o0 ^= t[p + 3][o1];
        out[0] = o0;
        out[1] = o1;
        context.position += 4;
        return;
    }
    // Callers check the length: halves of a 4- or 8-byte block.
    if (length != 4) return;
    const size_t half = length / 2;
    uint8_t left[kSmallBlockMaxLength / 2] = {}, right[kSmallBlockMaxLength / 2] = {}, mixed[kSmallBlockMaxLength / 2] = {};
    for (size_t i = 0; i < half; ++i) {
        left[i] = in[i];
        right[i] = in[half + i];
    }
    // This call moves position on by four, so the second one takes the next four tables: from
    // position 16 they use 16 to 19, then 20 to 23.
    RoundFunction(left, mixed, half, context);
    for (size_t i = 0; i < half; ++i) right[i] ^= mixed[i];
    RoundFunction(right, mixed, half, context);
    for (size_t i = 0; i < half; ++i) left[i] ^= mixed[i];
    for (size_t i = 0; i < half; ++i) {
        out[i] = left[i];
        out[half + i] = right[i];
    }
}

// into ^= F(from), with the tables from position on.
void FeistelRound(uint8_t* from, uint8_t* into, size_t half, size_t position, SmallBlockContext& context) {
    uint8_t mixed[kSmallBlockMaxLength / 2] = {};
    context.position = position;
    RoundFunction(from, mixed, half, context);
    // The half in from stays unchanged, so repeating the round with the same tables cancels the
    // XOR. The round function itself need not be invertible.
    for (size_t i = 0; i < half; ++i) into[i] ^= mixed[i];
}

bool Usable(std::span<uint8_t> data, const SmallBlockContext* context) {
    return context != nullptr && context->blockLength != 0 &&
           data.size() == static_cast<size_t>(context->blockLength);
}

}  // namespace

int SmallBlockSetKey(std::span<const uint8_t> key, SmallBlockContext* context, int blockLength) {
    // Lengths 5 to 7 would leave a byte unenciphered or never reach the byte
    // pairs of the round function, so only 4 and 8 are taken.
    if (key.empty() || context == nullptr || (blockLength != 4 && blockLength != 8)) return -1;
    PermutationGenerator generator;
    if (PermutationGeneratorInit(key, &generator) != 0) return -1;
    const size_t count = static_cast<size_t>(blockLength * blockLength);
    for (size_t n = 0; n < count; ++n) {
        auto& table = context->tables[n];
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
        // One generator runs through all the tables, 256 bytes for each, so the order of filling
        // decides their contents.
        for (int i = 0; i < 256; ++i) std::swap(table[i], table[PermutationGeneratorNext(generator)]);
    }
    // For 4-byte blocks this clears tables 16 to 63, so nothing from an earlier 8-byte setup stays
    // behind.
    for (size_t n = count; n < context->tables.size(); ++n) context->tables[n].fill(0);
    context->blockLength = blockLength;
    // Shares begin at 0, 4, 8 and 12 for 4-byte blocks, and at 0, 16, 32 and 48 for 8-byte blocks.
    for (size_t i = 0; i < 4; ++i) context->offsets[i] = i * count / 4;
    context->position = 0;
    return 0;
}

int SmallBlockEncrypt(std::span<uint8_t> data, SmallBlockContext* context) {
    if (!Usable(data, context)) return -1;
    const size_t half = data.size() / 2;
    uint8_t* first = data.data();
    uint8_t* second = data.data() + half;
    FeistelRound(second, first, half, context->offsets[3], *context);
    FeistelRound(first, second, half, context->offsets[2], *context);
    FeistelRound(second, first, half, context->offsets[1], *context);
    FeistelRound(first, second, half, context->offsets[0], *context);
    return 0;
}

int SmallBlockDecrypt(std::span<uint8_t> data, SmallBlockContext* context) {
    if (!Usable(data, context)) return -1;
    const size_t half = data.size() / 2;
    uint8_t* first = data.data();
    uint8_t* second = data.data() + half;
    // Each round takes the tables its encryption counterpart took.
    FeistelRound(first, second, half, context->offsets[0], *context);
    FeistelRound(second, first, half, context->offsets[1], *context);
    FeistelRound(first, second, half, context->offsets[2], *context);
    FeistelRound(second, first, half, context->offsets[3], *context);
    return 0;
}

// Does not rewind position: keying sets it to 0, and enciphering or deciphering a block leaves it
// where the last round stopped.
int SmallBlockRound(std::span<const uint8_t> in, std::span<uint8_t> out, SmallBlockContext& context) {
    const size_t length = in.size();
    if (out.size() != length || (length != 2 && length != 4)) return -1;
    const size_t count = static_cast<size_t>(context.blockLength * context.blockLength);
    // Testing position first keeps the subtraction from wrapping. After keying for 4-byte blocks,
    // four 2-byte calls use up the 16 tables and a fifth gets -1; an unkeyed context has a count
    // of 0 and is refused.
    if (context.position > count || TablesFor(length) > count - context.position) return -1;
    uint8_t result[kSmallBlockMaxLength / 2];
    RoundFunction(in.data(), result, length, context);
    for (size_t i = 0; i < length; ++i) out[i] = result[i];
    return 0;
}
