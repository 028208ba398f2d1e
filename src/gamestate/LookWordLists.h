#pragma once
// The per-job word lists of the character sprites, by job id (inclusive
// ranges); the look tables are built from them once at start-up.
#include <cstddef>
#include <cstdint>

namespace tal::looks {

struct JobWord {
    int32_t first;
    int32_t last;
    const char* word;
};

extern const JobWord kBodyWords[];
extern const size_t kBodyWordsCount;
extern const JobWord kImfWordChanges[];
extern const size_t kImfWordChangesCount;
extern const JobWord kWeaponFolderChanges[];
extern const size_t kWeaponFolderChangesCount;
extern const JobWord kPaletteWordChangesHome[];
extern const size_t kPaletteWordChangesHomeCount;
extern const JobWord kPaletteWordChangesOther[];
extern const size_t kPaletteWordChangesOtherCount;

}  // namespace tal::looks
