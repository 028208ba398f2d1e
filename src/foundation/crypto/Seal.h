#pragma once
// The SEAL keystream generator with a 20-byte key. Encrypting and decrypting
// are one operation: each 32-bit word is XORed with the next keystream word.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr size_t kSealBufferWords = 1024;
constexpr size_t kSealGenerateWords = 512;

struct SealContext {
    std::array<uint32_t, 512> t{};
    std::array<uint32_t, 256> s{};
    std::array<uint32_t, 16> r{};
    uint32_t counter = 0;
    size_t position = kSealBufferWords;
    std::array<uint32_t, kSealBufferWords> buffer{};
};

// The SHA-shaped compression of a message whose first word is index, with the
// key as chaining value.
void SealG(std::span<const uint8_t, 20> key, uint32_t index, std::span<uint32_t, 5> out);
uint32_t SealGamma(std::span<const uint8_t, 20> key, uint32_t i);

void SealSetKeyTables(SealContext& context, std::span<const uint8_t, 20> key);
// Tables, counter 0, buffer empty.
void SealInit(SealContext& context, std::span<const uint8_t, 20> key);
// 512 keystream words for counter.
void SealGenerate(const SealContext& context, uint32_t counter, std::span<uint32_t, 512> out);
// Fills the whole buffer from the next two counters and rewinds the position.
void SealRefill(SealContext& context);
void SealSetPosition(SealContext& context, uint32_t counter);

void SealEncrypt(SealContext& context, std::span<uint32_t> words);
void SealDecrypt(SealContext& context, std::span<uint32_t> words);
