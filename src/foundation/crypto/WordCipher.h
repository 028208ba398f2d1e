#pragma once
// A generalised Feistel cipher on 8-byte blocks of four little-endian 16-bit
// words: 32 steps, each XORing into one word a value looked up from the other
// three, keyed by a text of up to 16 characters.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

using WordCipherSubkeys = std::array<uint16_t, 96>;
using WordCipherTable = std::array<uint16_t, 65536>;

// Fills the lookup table. The cipher's own copy is built on first use.
void WordCipherInitTable(WordCipherTable& table);

// Refuses, changing nothing, a text longer than 16 characters.
[[nodiscard]] bool WordCipherSetKey(std::string_view text, WordCipherSubkeys& subkeys);
void WordCipherEncryptBlock(std::span<uint8_t, 8> block, const WordCipherSubkeys& subkeys);
void WordCipherDecryptBlock(std::span<uint8_t, 8> block, const WordCipherSubkeys& subkeys);
