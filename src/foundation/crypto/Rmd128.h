#pragma once
// RIPEMD-128 as three steps over caller-held chaining words: Init, Compress
// for every whole 64-byte block (as 16 little-endian words), Final for the
// rest of the message.
#include <cstdint>
#include <span>

void Rmd128Init(std::span<uint32_t, 4> state);
void Rmd128Compress(std::span<uint32_t, 4> state, std::span<const uint32_t, 16> words);
// partial holds the message's last (lengthLow mod 64) bytes; the message is
// lengthHigh:lengthLow bytes long. Refuses, changing nothing, when partial
// is shorter than that.
[[nodiscard]] bool Rmd128Final(std::span<uint32_t, 4> state, std::span<const uint8_t> partial, uint32_t lengthLow,
                               uint32_t lengthHigh);
