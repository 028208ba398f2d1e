#pragma once
// Crypton on 16-byte blocks, 12 rounds, keys of 128, 192 or 256 bits. The key
// schedule is process-wide: one key, and one thread, at a time.
#include <cstdint>
#include <span>

// Builds the S-box, its inverse and the four round tables; every other
// operation builds them on first use as well.
void CryptonInitTables();
uint8_t CryptonSbox(uint8_t value);

// key holds the key as 32-bit words: 65 to 128 bits take four words, 129 to
// 192 six and 193 to 256 eight. Refuses, keeping the schedule it had, any
// other length or a key with fewer words than the length needs.
[[nodiscard]] bool CryptonSetKey(std::span<const uint32_t> key, unsigned bits);
// in and out may be the same bytes.
void CryptonEncryptBlock(std::span<const uint8_t, 16> in, std::span<uint8_t, 16> out);
void CryptonDecryptBlock(std::span<const uint8_t, 16> in, std::span<uint8_t, 16> out);

// value in the first word of an otherwise zero block, enciphered under a fixed
// 256-bit key. That key has a schedule of its own, so CryptonSetKey and this
// function never disturb each other.
void CryptonEncryptValue(uint32_t value, std::span<uint8_t, 16> out);
