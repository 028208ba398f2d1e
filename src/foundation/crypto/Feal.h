#pragma once
// FEAL-8 on 8-byte blocks read as two little-endian words. The subkeys are
// process-wide: one key, and one thread, at a time.
#include <cstdint>
#include <span>

// value rotated left by 2 bits, from a table built on first use.
uint8_t FealRot2(uint8_t value);
uint8_t FealS0(uint8_t a, uint8_t b);
uint8_t FealS1(uint8_t a, uint8_t b);

// The round function; byte 0 of a word is its low byte.
uint32_t FealF(uint32_t word, uint16_t subkey);
// The key-schedule function.
uint32_t FealFk(uint32_t word, uint32_t key);

void FealSetKey(std::span<const uint8_t, 8> key);
// in and out may be the same bytes.
void FealEncryptBlock(std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
void FealDecryptBlock(std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
