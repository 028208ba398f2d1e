#pragma once
// The player's own pet, kept by the pet notices and shown by the pet window.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// Read by the pet and homunculus feeding schedules: 1 while feeding is left
// to the client.
struct AutoFeedFlags {
    uint8_t pet = 0;
    uint8_t homun = 0;
};

struct PetRecord {
    int32_t id = 0;        // -1 while no pet is out
    int32_t nameFlag = 0;  // set: the pet window draws the name in green
    std::array<char, 32> name{};
    int32_t accessoryId = 0;  // 0 for none
    int32_t classId = 0;      // the class its actor is drawn as; -1 for none
    int32_t level = 0;
    int32_t hunger = 0;  // 0..100
    int32_t word = 0;
    int32_t intimacy = 0;
    int32_t itemIndex = 0;  // -1 for none
    int32_t previousHunger = 0;

    // The name up to its zero; a name that fills all 32 bytes ends there.
    std::string NameText() const { return std::string(name.data(), strnlen(name.data(), name.size())); }
};
