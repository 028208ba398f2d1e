#pragma once
// The shop and vending flags and logs of the game state; the vending topic
// gives them their operations.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ShopLogRecord {
    std::string text;
};

struct ShopFlags {
    std::array<int32_t, 12> words{};
    std::array<int32_t, 2> setupValues{};  // read by the vending set-up window
    std::string ownShopTitle;
    std::vector<ShopLogRecord> logs1;
    std::vector<ShopLogRecord> logs2;
    std::vector<ShopLogRecord> logs3;
    // While set, a sale of the player's shop rings; the own shop's check box.
    int32_t vendingSaleSoundFlag = 1;
};
