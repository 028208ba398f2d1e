#pragma once
// One battleground entry queue as the Lua data and the table files give it,
// and the map of them by id. Texts are the client's code page, at most
// kTextBytes - 1 bytes and always terminated; records start zero-filled.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

struct EntryQueueInfo {
    static constexpr size_t kTextBytes = 260;

    int32_t id = 0;
    char name[kTextBytes] = {};
    char displayName[kTextBytes] = {};
    int32_t teamSize = 0;
    int32_t opponentSize = 0;
    uint8_t extra1 = 0;
    uint8_t extra2 = 0;
    uint8_t extra3 = 0;
    uint8_t extra4 = 0;
    uint8_t levelRule = 0;  // 1 at most, 2 at least, 3 from-to baseLevel; else none
    int32_t baseLevel = 0;
    int32_t baseLevelMax = 0;
    char winReward[kTextBytes] = {};
    char drawReward[kTextBytes] = {};
    char lossReward[kTextBytes] = {};
    char objective[kTextBytes] = {};
    char imageFile[kTextBytes] = {};
};

// Ascending by the id taken as unsigned; the map owns its records.
using EntryQueueMap = std::map<uint32_t, std::unique_ptr<EntryQueueInfo>>;

// Copies text up to its first zero, at most kTextBytes - 1 bytes and never
// half a double-byte character, and terminates; the rest of the field is zeroed.
void SetEntryQueueText(char (&field)[EntryQueueInfo::kTextBytes], std::string_view text);
