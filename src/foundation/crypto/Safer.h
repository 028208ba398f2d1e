#pragma once
// SAFER K-64, K-128, SK-64 and SK-128 on 8-byte blocks. The 64-bit forms pass
// the same key as both halves; the SK forms set the strengthened flag.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr unsigned kSaferMaxRounds = 13;
// The round count, then 2 * rounds + 1 subkeys of 8 bytes.
using SaferExpandedKey = std::array<uint8_t, 1 + 8 * (2 * kSaferMaxRounds + 1)>;

// Builds the exponent (45^i mod 257, 256 kept as 0) and logarithm tables.
// Every other operation builds them on first use as well.
void SaferInitTables();
uint8_t SaferExp(uint8_t value);
uint8_t SaferLog(uint8_t value);

// rounds above 13 count as 13.
void SaferExpandKey(std::span<const uint8_t, 8> keyHalf1, std::span<const uint8_t, 8> keyHalf2, unsigned rounds,
                    bool strengthened, SaferExpandedKey& out);
// in and out may be the same bytes.
void SaferEncryptBlock(std::span<const uint8_t, 8> in, const SaferExpandedKey& key, std::span<uint8_t, 8> out);
void SaferDecryptBlock(std::span<const uint8_t, 8> in, const SaferExpandedKey& key, std::span<uint8_t, 8> out);
