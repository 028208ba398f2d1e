#pragma once
// The account and character identity and the status words, written by the
// login mode and the packet handlers and read by nearly every subsystem.
#include <array>
#include <cstdint>

struct IdentityState {
    uint8_t flag = 0;
    int32_t word = 0;
    int32_t optionWord = 0;
    uint32_t accountId = 0;
    uint32_t characterId = 0;
    int32_t word2 = 0;
    float statusFloat = 0.0f;
    int32_t job = 0;
    // The status words that the status-change notices write.
    std::array<int32_t, 2> statusPair{};
    std::array<int32_t, 2> notifiedPair{};  // compared by the status window refresh
    std::array<int32_t, 2> limitWords{};
    // Basic status parameters 13 to 18, in parameter order.
    std::array<int32_t, 6> statusBonus{};
    std::array<int32_t, 6> statusBase{};
    std::array<int32_t, 6> statusSent{};  // sent beside each base value
    int32_t ammunitionIndex = 0;
    int32_t money = 0;
    int32_t shiftState = 0;
    uint32_t startClockStamp = 0;
};
