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
    uint8_t vendingPriceCheck = 0;  // ask before a price is taken from a row
    uint8_t vendingSaleSound = 0;   // sales ring a sound

    // The rows of the vending shop (3..13) and the buying store (2..5) being set up.
    int32_t& VendingSlotCount() { return setupValues[0]; }
    int32_t& BuyingStoreSlotCount() { return setupValues[1]; }
    std::vector<ShopLogRecord> logs1;
    std::vector<ShopLogRecord> logs2;
    std::vector<ShopLogRecord> logs3;
    // While set, a sale of the player's shop rings; the own shop's check box.
    int32_t vendingSaleSoundFlag = 1;
};
