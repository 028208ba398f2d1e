#pragma once
// MISTY1 on 8-byte blocks read as big-endian words, with a 16-byte key.
#include <array>
#include <cstdint>
#include <span>

struct MistyContext {
    // 0-7 the key words K, 8-15 K', 16-23 the 9-bit and 24-31 the 7-bit parts of K'.
    std::array<uint32_t, 32> words{};
};

void MistyClearKey(MistyContext& context);
void MistySetKey(MistyContext& context, std::span<const uint8_t, 16> key);

// The 16-bit function FI: the 7-bit half of key in its top bits, the 9-bit half below.
uint16_t MistyFi(uint16_t in, uint16_t key);
// FO of round 0 to 7, and the FL layer half 0 to 9 (rounds taken mod 8, halves mod 10).
uint32_t MistyFo(const MistyContext& context, uint32_t in, int round);
uint32_t MistyFl(const MistyContext& context, uint32_t in, int half);
uint32_t MistyFlInv(const MistyContext& context, uint32_t in, int half);

// in and out may be the same bytes.
void MistyEncryptBlock(const MistyContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
void MistyDecryptBlock(const MistyContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
