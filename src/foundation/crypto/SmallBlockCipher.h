#pragma once
// A Feistel cipher over blocks of 4 or 8 bytes: four rounds across the two
// halves, with a round function that is itself a Feistel network down to
// byte pairs, each step a lookup in a key-made permutation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kSmallBlockMaxLength = 8;

struct SmallBlockContext {
    int blockLength = 0;  // 0 until keyed
    std::array<size_t, 4> offsets{};  // first table of each round's share
    size_t position = 0;  // next table SmallBlockRound uses
    std::array<std::array<uint8_t, 256>, kSmallBlockMaxLength * kSmallBlockMaxLength> tables{};
};

// Builds blockLength squared tables from the key. -1, building nothing, for an
// empty key, a null context or a block length other than 4 or 8.
int SmallBlockSetKey(std::span<const uint8_t> key, SmallBlockContext* context, int blockLength);
// One block in place. -1 for a null context, one not keyed, or data that is
// not one block long.
int SmallBlockEncrypt(std::span<uint8_t> data, SmallBlockContext* context);
int SmallBlockDecrypt(std::span<uint8_t> data, SmallBlockContext* context);

// The round function over in.size() bytes (2 or 4), from the context's table
// position, which it advances. -1, writing nothing, when in and out differ in
// size, the size is not 2 or 4, or the tables would run out.
int SmallBlockRound(std::span<const uint8_t> in, std::span<uint8_t> out, SmallBlockContext& context);
