#pragma once
// The client table member groups of the game state; the client text tables,
// the Lua data files and the chat command table fill them at start-up, and
// they are only read afterwards.
#include "foundation/MarkupNode.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// [hunger grade][intimacy grade][situation]
using StateTable = std::array<std::array<std::array<int32_t, 7>, 5>, 5>;

struct MarkupTrees {
    MarkupDocument petTalk{"XMLDocument"};
    MarkupDocument monsterSkillInfo{"XMLDocument"};
    MarkupDocument monsterTalk{"XMLDocument"};
};

// A row of the camera or fog table: the map name and its values, kept as
// texts; the game mode converts them where it uses them.
struct MapParamRecord {
    std::string name;
    std::vector<std::string> values;
};

// A map's place on the world map, in pixels of a 1280 x 1024 screen until
// the world-map positions are scaled to the screen.
struct MapPosRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t valid = 0;
};

// A record of an id-list file: a name and its ids.
struct IdListRecord {
    std::string name;
    std::vector<int32_t> ids;
};

// The level limits and aura numbers of the service's settings file, in the
// order they are read; -1 stands for "not set" in the scripts.
struct ExternalSettings {
    int32_t baseLevel = 0;
    int32_t baseLevel3rd = 0;
    int32_t baseLevelExtend2 = 0;
    int32_t baseLevelUpperJob = 0;
    int32_t baseLevelHomun = 0;
    int32_t jobLevelNovice = 0;
    int32_t jobLevelSuperNovice = 0;
    int32_t jobLevelBase = 0;
    int32_t jobLevel2nd = 0;
    int32_t jobLevel3rd = 0;
    int32_t jobLevelExtend2 = 0;
    int32_t jobLevelUpperJob = 0;
    int32_t baseLevelFelyn = 0;
    int32_t jobLevelFelyn = 0;
    int32_t default99LvAura = 0;
    int32_t default99LvAuraSub = 0;
    int32_t baby99LvAura = 0;
    int32_t baby99LvAuraSub = 0;
    int32_t secondHigh99LvAura = 0;
    int32_t secondHigh99LvAuraSub = 0;
    int32_t homun99LvAura = 0;
    int32_t homun99LvAuraSub = 0;
    int32_t boss99LvAuraSub = 0;
    int32_t default150LvAura = 0;
    int32_t default150LvAuraSub = 0;
    int32_t default160LvAura = 0;
    int32_t default160LvAuraSub = 0;
    int32_t homunMaxLvAura = 0;
    int32_t homunMaxLvAuraSub = 0;
    int32_t default185LvAura = 0;
    int32_t default185LvAuraSub = 0;
    uint8_t makeableFelyn = 0;
};

struct ClientTables {
    std::vector<std::string> chatCommands;
    // Sorted by map name (byte order): map name, music file.
    std::vector<std::pair<std::string, std::string>> mp3NameTable;
    std::vector<std::string> sortedNames;
    std::vector<std::string> indoorRswTable;  // sorted
    std::map<int, float> radiusCache;
    std::list<int> pendingRequestIds;
    std::vector<std::string> spriteNames;
    std::vector<std::string> exceptionMinimapNames;  // sorted
    std::vector<int> windowWords;
    // One map per world-map group of the position table.
    std::vector<std::map<std::string, MapPosRecord>> worldMapPosTables;

    std::vector<MapParamRecord> viewPointTable;     // 9 values, sorted by name
    std::vector<MapParamRecord> fogParameterTable;  // 4 values, sorted by name
    std::vector<int32_t> buyingStoreItemList;       // in file order
    std::map<std::string, MapPosRecord> mapPosTable;
    std::map<int32_t, MapPosRecord> worldRects;  // each group's bounding rectangle
    int32_t worldCount = -1;                     // -1 until the count line is read
    int32_t isMapPosScaled = 0;
    // Sorted by map name: map name, 0 when its object lights are off.
    std::vector<std::pair<std::string, uint8_t>> mapObjLightTable;
    uint8_t canDragWnd = 0;  // 1 when the scripts set "CanDragWnd" to exactly 1
    ExternalSettings external;
};
