#pragma once
// The Snefru compression function: 16 words in, 4 words out, 8 passes.
// Both forms give the same result; SnefruCompress is written out step by step.
#include <cstdint>
#include <span>

void SnefruCompress(std::span<uint32_t, 4> out, std::span<const uint32_t, 16> in);
void SnefruCompressLoop(std::span<uint32_t, 4> out, std::span<const uint32_t, 16> in);
