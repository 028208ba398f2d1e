#pragma once
// The character look member groups of the game state: the own appearance,
// the per-job sprite words, the job display names and the hit sounds.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using CharacterName = std::array<char, 64>;  // at most 63 bytes and the terminator

struct LoginSelectionData {
    std::array<char, 64> text{};
    std::array<uint8_t, 1632> characterSelection{};
    // Read by the login mode and the character-selection window.
    std::array<int32_t, 6> selectionFlags{};
    int32_t serverSideSelection = 0;
};

// Every per-job look and sound table is indexed by the job slot: jobs above
// 3950 fold down so that the high job ids share the tables with the low ones.
inline constexpr int kJobSlotCount = 28051;
inline constexpr int JobSlot(int job) { return job <= 3950 ? job : job - 3950; }
// The slot of a job when it lies inside the tables, else -1.
inline constexpr int CheckedJobSlot(int job) {
    const int slot = JobSlot(job);
    return slot >= 0 && slot < kJobSlotCount ? slot : -1;
}

inline constexpr int kWeaponClassCount = 105;
inline constexpr int kHeadgearCount = 2000;
inline constexpr int kJobNameCount = 32001;

// What the character selection and the look-change notices set.
struct OwnLooks {
    int32_t hairStyle = 0;
    int32_t weaponViewId = 0;
    int32_t leftHandViewId = 0;
    int32_t shieldViewId = 0;
    int32_t bodyPalette = 0;
    int32_t hairPalette = 0;
    std::array<int32_t, 3> headgear{};
    int32_t robe = 0;
    uint8_t newLayerOrder = 0;  // the newer layer-direction scripts are loaded
    int32_t bodyViewId2 = 0;
};

// The character whose equipment the player is viewing.
struct ViewedCharacter {
    std::array<int32_t, 9> looks{};  // in the order the equipment-view notice gives them
    std::array<char, 24> name{};     // zero-padded
};

struct LooksAndSex {
    int32_t characterCount = 0;  // records in the last character list
    int32_t sex = 0;             // cached copy of sexAuthoritative
    OwnLooks own;
    int32_t sexAuthoritative = 0;
    int32_t mechanicalArmour = 0;  // non-zero while riding the mechanical armour
    // The look that only the selected character's record fills.
    int32_t selectionLook = 0;
    // What the player object receives: the job as it is drawn and two looks.
    int32_t drawnJob = 0;
    std::array<int32_t, 2> drawnJobLooks{};
    ViewedCharacter viewed;
    // Kept here instead of in the player's actor (kinds 0, 1 and 2).
    std::array<int32_t, 3> playerLookValues{};
};

// Filled once at start-up and only read afterwards; the texts stay in place.
struct LookWordTables {
    std::vector<const char*> bodyWords;     // by job slot
    std::vector<const char*> imfWords;      // by job slot
    std::vector<std::string> weaponPairs;   // by job slot: folder word '\' file word
    std::vector<const char*> paletteWords;  // by job slot
    std::map<int, float> shadowFactors;     // by job id
    std::array<const char*, 2> sexWords{};
    std::vector<std::string> weaponWords;    // by weapon class
    std::vector<std::string> headgearWords;  // by headgear view id
    std::array<const char*, 5> shieldSuffixes{};
    std::array<std::string, 33> humanMaleHair;  // by hair style
    std::array<std::string, 33> humanFemaleHair;
    std::array<std::string, 11> felynMaleHair;
    std::array<std::string, 11> felynFemaleHair;
};

struct JobNameTables {
    std::vector<std::string> names;  // by class id 0..32000
    std::map<int, std::string> female;
    std::map<int, std::string> sex99;
};

struct HitSoundTables {
    std::vector<const char*> armour;  // by job slot
    std::vector<std::string> weapon;  // by weapon class
};

struct LookNameTables {
    LookWordTables words;
    JobNameTables jobNames;
    HitSoundTables hitSounds;
};
