#pragma once
// CAST-128 on 8-byte blocks read as two big-endian words. Keys of 1 to 16
// bytes; missing key bytes count as zero. Keys of up to 10 bytes run 12
// rounds, longer keys 16.
#include <array>
#include <cstdint>
#include <span>

struct CastContext {
    std::array<uint32_t, 16> masking{};
    std::array<uint8_t, 16> rotation{};  // 5 bits each
    int rounds = 0;
};

// Refuses, changing nothing, an empty key or one longer than 16 bytes.
[[nodiscard]] bool CastSetKey(CastContext& context, std::span<const uint8_t> key);
// in and out may be the same bytes.
void CastEncryptBlock(const CastContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
void CastDecryptBlock(const CastContext& context, std::span<const uint8_t, 8> in, std::span<uint8_t, 8> out);
