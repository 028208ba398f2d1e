/*
 * Scrambles and descrambles archive data in 8-byte blocks with a single DES round plus a byte
 * shuffle. SetKey derives the round keys and must run before any block is transformed;
 * MakeEntryKey builds such a key from a file name. Two rules decide which blocks are touched: one
 * walks the whole entry in a pattern set by a digit count, the other transforms the first 20
 * blocks. The transform undoes itself, so encoding and decoding share the same code and differ
 * just in the direction of the shuffle.
 */
#include "resource/EntryCipher.h"

#include <cstring>

namespace {

// DES tables (bit 1 is the most significant bit of the first byte).
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The exact inverse of kIP: kIP moves bit 58 to place 1, and entry 58 here is 1, which moves it
// back. TransformBlock undoes itself only while the two tables match.
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Picks 56 of the 64 key bits. The lowest bit of each key byte is not listed and so has no effect
// on the round keys.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, a full turn of each 28-bit half, so the last round key is taken from
// the halves in their starting position.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of 16 values, one row after another.
constexpr uint8_t kS[8][64] = {
    {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13},
    {15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12},
    {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14},
    {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3},
    {12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13},
    {4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12},
    {13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}};

// Our own fixed choices, shared with the archive writer.
constexpr uint8_t kKeyFirst = 0x9D;
constexpr uint8_t kKeyLast = 0x3B;
// A shuffled block's byte i comes from stored byte kShuffle[i].
constexpr uint8_t kShuffle[8] = {3, 6, 0, 5, 1, 7, 2, 4};
constexpr int kSubstitutedByte = 0;
// No value occurs in two pairs, so substituting twice gives the original byte back.
constexpr uint8_t kSwapPairs[7][2] = {{0x00, 0x2B}, {0x6C, 0x80}, {0x01, 0x68}, {0x48, 0x77},
                                      {0x60, 0xFF}, {0xB9, 0xC0}, {0xFE, 0xEB}};

// Maps bit `table[i]` (1-based, counted from the top of an `inBits`-wide
// value) to output bit i.
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    // Output is built from the top down. With kIP the first entry is 58, so the input is shifted
    // right by 64 - 58 = 6 and that bit ends up highest.
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

// The first byte becomes the most significant on any machine, which the bit numbering of the
// tables relies on.
uint64_t LoadBlock(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void StoreBlock(uint64_t v, uint8_t* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

// Swaps within a pair, in both directions: 0x00 gives 0x2B and 0x2B gives 0x00. Other values pass
// unchanged.
uint8_t Substitute(uint8_t b) {
    for (const auto& pair : kSwapPairs) {
        if (b == pair[0]) return pair[1];
        if (b == pair[1]) return pair[0];
    }
    return b;
}

// Restores the order first, then substitutes byte 0, the reverse of ShuffleBlock. Stored byte 3
// thus becomes byte 0. The temporary copy allows in and out to be the same block.
void UnshuffleBlock(const uint8_t* in, uint8_t* out) {
    uint8_t tmp[8];
    for (int i = 0; i < 8; ++i) tmp[i] = in[kShuffle[i]];
    tmp[kSubstitutedByte] = Substitute(tmp[kSubstitutedByte]);
    std::memcpy(out, tmp, 8);
}

// Byte 0 is substituted and stored at place 3. Any change here has to be mirrored in
// UnshuffleBlock.
void ShuffleBlock(const uint8_t* in, uint8_t* out) {
    uint8_t tmp[8];
    for (int i = 0; i < 8; ++i) tmp[kShuffle[i]] = i == kSubstitutedByte ? Substitute(in[i]) : in[i];
    std::memcpy(out, tmp, 8);
}

// Walks the blocks under the whole-entry rule; `shuffle` is the direction of
// the shuffle (the transform is its own inverse).
void ApplyWholeEntryRule(const EntryCipher& cipher, const uint8_t* source, size_t length, uint8_t* destination,
                         int digits, void (*shuffle)(const uint8_t*, uint8_t*)) {
    const size_t blocks = length / 8;
    const size_t cycle = static_cast<size_t>(EntryCipher::CycleForDigits(digits));
    // Blocks passed over since the last shuffle; transformed blocks in between do not reset it.
    int copied = 0;
    size_t sinceMultiple = 0;  // b % cycle, kept without a division per block
    for (size_t b = 0; b < blocks; ++b, ++sinceMultiple) {
        if (sinceMultiple == cycle) sinceMultiple = 0;
        const uint8_t* in = source + b * 8;
        uint8_t* out = destination + b * 8;
        // Example with 5 digits, cycle 14: blocks 0 to 19 are transformed, 20 to 26 copied, 27
        // shuffled, 28 transformed as a multiple of 14, 29 to 34 copied and 35 shuffled.
        if (b < 20 || sinceMultiple == 0) {
            cipher.TransformBlock(in, out);
        } else if (copied == 7) {
            shuffle(in, out);
            // Restarts at 1, not 0, so the first shuffle follows seven copies and later ones
            // follow six. Both directions depend on this count.
            copied = 1;
        } else {
            std::memmove(out, in, 8);
            ++copied;
        }
    }
    // A tail shorter than a block is copied as it is.
    if (length % 8) std::memmove(destination + blocks * 8, source + blocks * 8, length % 8);
}

}  // namespace

void EntryCipher::SetKey(const uint8_t key[8]) {
    uint64_t cd = Permute(LoadBlock(key), kPC1, 56, 64);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFF;
    uint32_t d = static_cast<uint32_t>(cd) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            // Rotates within 28 bits: the top bit returns at the bottom and the mask clears what
            // moved beyond. 0x8000001 becomes 0x0000003.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        uint64_t joined = (static_cast<uint64_t>(c) << 28) | d;
        roundKeys_[round] = Permute(joined, kPC2, 48, 56);
    }
}

namespace {

// Lookup tables built once from the bit tables above: a permutation becomes
// eight byte lookups, and each S-box is fused with the P permutation. Archive
// reads transform many blocks, so this is on the load path.
struct FastTables {
    uint64_t ip[8][256];
    uint64_t fp[8][256];
    uint32_t sp[8][64];

    FastTables() {
        for (int byte = 0; byte < 8; ++byte) {
            for (int v = 0; v < 256; ++v) {
                // Places v at its byte position with all other bits zero. A permutation moves each
                // bit independently, so the results for eight bytes can be ORed into that of the
                // full block.
                uint64_t in = static_cast<uint64_t>(v) << (56 - 8 * byte);
                ip[byte][v] = Permute(in, kIP, 64, 64);
                fp[byte][v] = Permute(in, kFP, 64, 64);
            }
        }
        for (int box = 0; box < 8; ++box) {
            for (int six = 0; six < 64; ++six) {
                // The outer two bits select the row and the middle four the column. For 0x2B
                // (101011) that is row 3, column 5, which in the first box holds 9.
                int row = ((six >> 4) & 2) | (six & 1);
                int col = (six >> 1) & 0xF;
                // Puts the four result bits in the box's own place, the top four for box 0, before
                // the P permutation spreads them.
                uint32_t s = static_cast<uint32_t>(kS[box][row * 16 + col]) << (28 - 4 * box);
                sp[box][six] = static_cast<uint32_t>(Permute(s, kP, 32, 32));
            }
        }
    }
};

const FastTables& Tables() {
    // Built on the first call; the language makes this initialisation happen once even with
    // several threads.
    static const FastTables tables;
    return tables;
}

uint64_t ByteTablePermute(const uint64_t (&table)[8][256], uint64_t block) {
    uint64_t out = 0;
    for (int byte = 0; byte < 8; ++byte) out |= table[byte][(block >> (56 - 8 * byte)) & 0xFF];
    return out;
}

}  // namespace

uint64_t EntryCipher::InitialPermutation(uint64_t block) { return ByteTablePermute(Tables().ip, block); }
uint64_t EntryCipher::FinalPermutation(uint64_t block) { return ByteTablePermute(Tables().fp, block); }

uint32_t EntryCipher::RoundFunction(uint32_t right, uint64_t roundKey) {
    // The expansion as a 34-bit sequence: bit 32, bits 1..32, bit 1; box i
    // reads its six bits from position 4i.
    const uint64_t r = (static_cast<uint64_t>(right & 1) << 33) | (static_cast<uint64_t>(right) << 1) | (right >> 31);
    const FastTables& t = Tables();
    uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 uses the top six bits of the 34-bit sequence and of the 48-bit key, box 7 the
        // lowest six of each.
        uint32_t six = static_cast<uint32_t>((r >> (28 - 4 * box)) ^ (roundKey >> (42 - 6 * box))) & 0x3F;
        // The boxes fill separate output bits, so OR joins them without loss.
        out |= t.sp[box][six];
    }
    return out;
}

// Changes the left half alone and does not swap the halves. A second pass sees the same right
// half, computes the same value and XORs it away, which restores the input. The block is loaded
// completely before it is stored, so in and out may be the same.
void EntryCipher::TransformBlock(const uint8_t in[8], uint8_t out[8]) const {
    uint64_t v = InitialPermutation(LoadBlock(in));
    uint32_t left = static_cast<uint32_t>(v >> 32);
    uint32_t right = static_cast<uint32_t>(v);
    left ^= RoundFunction(right, roundKeys_[15]);
    StoreBlock(FinalPermutation((static_cast<uint64_t>(left) << 32) | right), out);
}

// Spacing of the transformed blocks after the first 20. Up to 2 digits gives 1, so every block is
// transformed; 4 gives 5, 6 gives 15 and 7 gives 22.
int EntryCipher::CycleForDigits(int digits) {
    if (digits < 3) return 1;
    if (digits < 5) return digits + 1;
    if (digits < 7) return digits + 9;
    return digits + 15;
}

// Zero counts as one digit; the largest 32-bit value has ten.
int EntryCipher::DecimalDigits(uint32_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool EntryCipher::DecodeBlocks(const uint8_t* source, size_t length, uint8_t* destination, size_t* outLength,
                               int digits) const {
    if (!source || !destination || !outLength) return false;
    ApplyWholeEntryRule(*this, source, length, destination, digits, UnshuffleBlock);
    *outLength = length;
    return true;
}

// Needs the same key and digit count that decoding will use, or a different set of blocks is
// touched.
bool EntryCipher::EncodeBlocks(const uint8_t* source, size_t length, uint8_t* destination, int digits) const {
    if (!source || !destination) return false;
    ApplyWholeEntryRule(*this, source, length, destination, digits, ShuffleBlock);
    return true;
}

bool EntryCipher::DecodeLeadingBlocks(const uint8_t* source, size_t length, uint8_t* destination,
                                      size_t* outLength) const {
    if (source != destination) std::memmove(destination, source, length);
    // Covers at most 160 bytes, and whole blocks only: of 20 bytes, 16 are transformed and the
    // last 4 stay as copied.
    for (size_t b = 0; b < 20 && (b + 1) * 8 <= length; ++b) TransformBlock(destination + b * 8, destination + b * 8);
    if (outLength) *outLength = length;
    return true;
}

bool EntryCipher::EncodeLeadingBlocks(const uint8_t* source, size_t length, uint8_t* destination) const {
    // Decoding again is encoding, as this rule uses no shuffle.
    return DecodeLeadingBlocks(source, length, destination, nullptr);
}

// Only the part after the last slash counts, so moving a file to another folder keeps its key
// while renaming may change it. Letters are used in the case they are stored.
void MakeEntryKey(const char* storedName, uint8_t key[8]) {
    const char* base = storedName;
    for (const char* p = storedName; *p; ++p) {
        if (*p == '\\' || *p == '/') base = p + 1;
    }
    size_t len = std::strlen(base);
    key[0] = kKeyFirst;
    // Short names repeat: "a.bmp" fills the six bytes with "a.bmpa". An empty name gives zeros,
    // which also avoids a division by zero.
    for (size_t i = 0; i < 6; ++i) key[1 + i] = len ? static_cast<uint8_t>(base[i % len]) : 0;
    key[7] = kKeyLast;
}
