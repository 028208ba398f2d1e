#pragma once
// Folder and file-name words of the sprite archives (code page 949) and the
// path forms made from them.
#include <cstdint>

namespace tal::looks {

// Grows each time the game state builds its word tables: what was made from
// the old words knows it is stale.
uint64_t WordTablesGeneration();

extern const char* const kNoviceWord;
extern const char* const kNovicePair;
extern const char* const kFemaleWord;
extern const char* const kMaleWord;
extern const char* const kGuardSuffix;
extern const char* const kBucklerSuffix;
extern const char* const kShieldSuffix;
extern const char* const kMirrorShieldSuffix;
extern const char* const kChickHatWord;
extern const char* const kHumanRace;
extern const char* const kFelynRace;
extern const char* const kItemFolder;
extern const char* const kItemFallbackPath;
extern const char* const kMonsterActForm;
extern const char* const kMonsterSprForm;
extern const char* const kBodyForm;
extern const char* const kBodyCostumeForm;
extern const char* const kMadoGearWord;
extern const char* const kMadoArmourWord;
extern const char* const kBodyPalForm;
extern const char* const kBodyPalCostumeForm;
extern const char* const kHeadForm;
extern const char* const kHairPalForm;
extern const char* const kFelynHairPalForm;
extern const char* const kHeadgearForm;
extern const char* const kFelynHeadgearForm;
extern const char* const kBattleHeadgearForm;
extern const char* const kSharedRobeForm;
extern const char* const kRobeForm;
extern const char* const kShieldItemForm;
extern const char* const kShieldKindForm;
extern const char* const kTrailSuffix;
extern const char* const kGlowSuffix;
extern const char* const kStormfistGirlHome;

}  // namespace tal::looks
