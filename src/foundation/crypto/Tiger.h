#pragma once
// The Tiger hash: a 24-byte digest as three 64-bit words.
#include <cstdint>
#include <span>

// length is data.size(); only the low 32 bits of the bit count go into the
// padding, so messages of 512 MiB or more hash as if shorter.
void TigerHash(std::span<const uint8_t> data, std::span<uint64_t, 3> out);
// One 64-byte block as eight little-endian words.
void TigerCompress(std::span<const uint64_t, 8> block, std::span<uint64_t, 3> state);
