#pragma once
// The block scrambling of archive entries: one DES round (the sixteenth
// round key of an entry's own key) on selected 8-byte blocks, and a fixed
// byte shuffle on some of the others. It hides data, it does not protect it.
#include <cstddef>
#include <cstdint>

class EntryCipher {
public:
    // Computes the sixteen round keys of an 8-byte key.
    void SetKey(const uint8_t key[8]);
    // The whole-entry rule. digits: decimal digits of the entry's compressed size.
    bool DecodeBlocks(const uint8_t* source, size_t length, uint8_t* destination, size_t* outLength, int digits) const;
    // Only blocks 0..19 pass through the block transform.
    bool DecodeLeadingBlocks(const uint8_t* source, size_t length, uint8_t* destination, size_t* outLength) const;

    // The writer's direction of both rules.
    bool EncodeBlocks(const uint8_t* source, size_t length, uint8_t* destination, int digits) const;
    bool EncodeLeadingBlocks(const uint8_t* source, size_t length, uint8_t* destination) const;

    // One block through the one-round transform (its own inverse).
    void TransformBlock(const uint8_t in[8], uint8_t out[8]) const;

    // The building blocks, exposed so that the tables can be checked against
    // full sixteen-round DES.
    uint64_t RoundKey(int round) const { return roundKeys_[round]; }  // 48 bits, round 0..15
    static uint64_t InitialPermutation(uint64_t block);
    static uint64_t FinalPermutation(uint64_t block);
    static uint32_t RoundFunction(uint32_t right, uint64_t roundKey);

    // Blocks between the transformed ones: one transformed block every `cycle`.
    static int CycleForDigits(int digits);
    static int DecimalDigits(uint32_t value);

private:
    uint64_t roundKeys_[16] = {};
};

// The key of one entry: a fixed byte, six bytes from the entry's base name
// (repeated when shorter), a fixed byte.
void MakeEntryKey(const char* storedName, uint8_t key[8]);
