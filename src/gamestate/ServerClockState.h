#pragma once
// The member groups of the server clock and the running game's helpers; the
// server clock topic gives them their operations.
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

using IdPairs = std::vector<std::pair<int, int>>;

struct ServerClock {
    uint32_t clockBase = 0;  // the timer value at which the server's clock read 0
    std::array<char, 16> currentMap{};
    int32_t word = 0;
    int32_t driftCounter = 0;
    int32_t pingAverage = 0;
};

// Words the world and the game mode keep: the first five, then the start
// cell and direction.
struct WorldBlock {
    std::array<int32_t, 5> words{};
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t startDir = 0;
    std::array<int32_t, 2> newWorldValues{-1, -1};  // a new world resets both
    uint8_t mapChangeExtra = 0;  // the extra byte of the last map-change notice
    int32_t mapHasProperty9 = 0;  // set from the map property table on entering a map
};

struct GameModeWords {
    int32_t word = 0;
    int32_t optionWord = 0;  // written by the option saver
    int32_t shiftSource1 = 0;
    int32_t shiftSource2 = 0;
    int32_t lastWord = 0;
    std::array<int32_t, 2> inputStepValues{};  // read by the game mode's input step
    // The value that the map-entry handlers test, and the two after it.
    std::array<int32_t, 3> mapEntryValues{};
};

struct PingAndEmotionLists {
    std::vector<int> first;
    std::vector<int> second;
    std::list<uint32_t> pingSamples;
    std::vector<int> third;
    std::vector<std::string> emotionKeys;
    std::vector<std::string> savedEmotionKeys;
};

// -1 for none; an override that is set wins over what comes before it.
struct Selections {
    int32_t first = 0;   // the base
    int32_t second = 0;  // override 1
    int32_t third = 0;   // override 2
};
