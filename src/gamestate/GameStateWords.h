#pragma once
// Member groups of the game state that other subsystems read and write
// directly; their meaning is their users'.
#include "script/ItemInfo.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SkillDelayIds {
    std::list<int> first;
    std::list<int> second;
};

struct ChatWindowMaps {
    std::map<int, int> first;
    std::map<int, int> second;
    // The chat input's send mode (1, 2 or 3), set by the chat window and
    // tested by the key handling, and the word stored after it.
    int32_t sendMode = 0;
    int32_t sendModeWord = 0;
};

// A delay record of the skill-delay list; its users give it its fields.
struct SkillDelayRecord {};

struct EffectWindowWords {
    std::list<SkillDelayRecord> skillDelays;
    std::array<int32_t, 13> words{};
    int32_t lowMemory = 0;  // set when the machine has little physical memory
    int32_t partyWord = 0;  // 1 when the own character leads the party
    std::array<std::string, 6> texts;
    std::string partyName;
};

struct LoginAccountWords {
    int32_t first = 0;
    std::array<char, 32> text{};
    uint8_t flag = 0;
    std::array<int32_t, 4> words{};
    std::string name;
    int32_t last = 0;
    std::array<uint8_t, 28> tail{};
};

// One store the store search found, from a 141-byte record of 0x0836.
struct StoreSearchResult {
    int32_t storeId = 0;
    int32_t vendorId = 0;
    std::string storeName;  // at most 80 bytes; the part before a carriage return is shown
    int32_t price = 0;
    uint16_t quantity = 0;
    ItemInfo item;  // id, kind, refine, cards and options; marked identified
};

struct StoreSearch {
    int32_t word = 0;
    // Set when the store-search window is made, cleared when it closes: the
    // window comes back on map entry while set.
    uint8_t open = 0;
    std::vector<StoreSearchResult> results;
    int32_t counter1 = 0;  // the searches left
    int32_t counter2 = 0;  // 1 while the server holds further results
    // The found store's cell (x, y; -1 = none); the third is not used.
    std::array<int32_t, 3> ids{};
    // Not 0: opening a found store asks the player first.
    uint16_t confirmValue = 0;
    // The owner of the store the search window picked; -1 for none.
    int64_t pickedOwnerId = -1;
};

// A layer drawn with a pulsing alpha: between the two alphas and back once
// per period (milliseconds).
struct TransparentItemInfo {
    int32_t alpha1 = 0;
    int32_t alpha2 = 0;
    int32_t period = 0;
};

struct TransparentItems {
    std::map<int, TransparentItemInfo> items;
    std::array<int32_t, 4> words{};
};

struct KeepAliveWords {
    std::array<int32_t, 5> words{};
    std::map<int, int> idMap;
};

using TrailingWords = std::array<int32_t, 5>;

// The ranking display's schedule, the reaction cool-down and the character
// ids whose names a text waits for.
struct NoticeState {
    // The game mode copies a value here each time it raises keyed value 2.
    int32_t keyedValueCopy = 0;
    int32_t rankingScheduleId = -1;
    uint32_t reactionTime = 0;  // ms of the platform clock
    std::set<uint32_t> pendingNameIds;
};

// What the memorial-dungeon window shows.
struct MemorialDungeonState {
    int32_t state = 0;  // 1: the dungeon window is to be open
    // The dungeon's state (0 waiting, 1 can be entered, 2 in progress,
    // 3 vanished), the waiting rank, the entry deadline and the mission end
    // time (time values, 0 = not set).
    std::array<int32_t, 4> values{};
    std::string name;
    std::array<int32_t, 3> shownValues{};
};
