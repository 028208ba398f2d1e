#pragma once
// The chat words that play a scenario of one packet family: what the player
// may say, which family's file answers it, and the answer. The second map
// speaks the older forms of the packets that have one, as an older server
// would, so the same word there sends the older form.
#include "PracticeItems.h"
#include "network/GamePackets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeCashShop;
class PracticeRoulette;
class PracticeSwapSets;
struct MakingSession;
struct ItemMergeSession;
struct DealWordSession;

// What a scenario may read and change of the speaker.
struct ScenarioPlayer {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    int x = 0, y = 0;
    bool olderForms = false;  // on the map that speaks the older forms
    bool dead = false;
    tal::net::CharacterRecord* character = nullptr;
    PracticeItems* items = nullptr;
    uint32_t castingNeighbour = 0;  // a character in sight who casts at the player
    std::string neighbourName;      // that character's name
    std::string mapName;
    std::array<int, 6> parameters{};
    uint32_t playersOnMap = 0;  // the six base stats as the status keeps them
    std::vector<std::string> namesOnMap;  // the characters of the players there
    bool monsterInSight = false;  // the map's nearest monster, for the words that name it
    uint32_t nearestMonsterHp = 0;
    // The speaker's balances, prepared set and offered lists.
    PracticeCashShop* cashShop = nullptr;
    PracticeRoulette* roulette = nullptr;
    PracticeSwapSets* swapSets = nullptr;
    MakingSession* making = nullptr;
    ItemMergeSession* merge = nullptr;
    DealWordSession* dealWords = nullptr;
    uint32_t nearestMonsterGid = 0, nearestMonsterMaxHp = 0;
    int nearestMonsterX = 0, nearestMonsterY = 0;
    uint32_t serverTick = 0;  // the server's clock as the player hears it
};

// A speaker's scenario state between words: a few fixed fields, whatever is said.
struct ScenarioMemory {
    bool chanceOffered = false;  // "!chance" put the chance box up; the next word settles it
    uint16_t chanceIndex = 0;
    bool statusOn = false;    // "!status" runs
    bool cloneShown = false;  // "!clone" stands beside the speaker
    bool held = false;        // "!hold": the wanderer holds the speaker
    bool marked = false;      // "!mark"
    bool ailing = false;      // "!ail"
    bool trapSet = false;     // "!trap" lies beside the speaker
    bool scrawled = false;    // "!scrawl" wrote on the ground
    uint8_t companionLevel = 0;  // "!train": the companions' trained skill level
    uint32_t echoValue = 0;      // "!echo": the value awaited back, 0 for none
    int8_t placeOffered = -1;    // "!feel": the place kind offered, -1 for none
    bool leftClan = false;       // "!clan off": out of the practice clan
    int32_t title = 0;           // the title the speaker chose, for "!namecard"
    uint16_t question = 0;       // "!propose", "!adopt": the answer awaited, 0 for none
};

struct ScenarioReply {
    std::vector<std::vector<uint8_t>> toPlayer;
    std::vector<std::vector<uint8_t>> toMap;  // everyone on the map, the speaker too
    bool holdingsChanged = false;  // the bag or a balance changed: written to the store at once
};

struct ScenarioWord {
    const char* word;
    const char* family;
    const char* what;  // what the player sees
    ScenarioReply (*run)(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument);
};

// Every word, in the order the README lists them.
const std::vector<ScenarioWord>& ScenarioWords();
// The word a chat line says ("!word" or "!word argument"); null for another line.
const ScenarioWord* FindScenarioWord(const std::string& line, std::string& argument);

}  // namespace tal::practice
