/*
 * Finds an effect's keyframe file by binary search in the constant table and builds the name to
 * load. The minimal name wins when asked for, and then no random number is drawn.
 */
#include "effect/skill/TalEffectStrFiles.h"

#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectStrTable.h"

#include <algorithm>
#include <array>
#include <string>
#include <iterator>

namespace tal {

int TalEffectStrFileCount() { return static_cast<int>(std::size(kStrFilesTable)); }

TalStrFile TalEffectStrFile(int effectId, bool minimalEffects) {
    const auto* end = std::end(kStrFilesTable);
    // Finds the first id not below the one wanted, so 11 lands on the entry for 13 and the next
    // test returns an empty file.
    const auto* it = std::lower_bound(std::begin(kStrFilesTable), end, effectId,
                                      [](const StrFilesEntry& e, int id) { return e.effectId < id; });
    if (it == end || it->effectId != effectId) return {};
    TalStrFile file;
    file.repeats = it->repeats;
    if (minimalEffects && it->minimalName) {
        file.name = it->minimalName;
    } else if (it->randomMax > 0) {
        // Drawn once per start, from the generator the primitives share.
        file.name = it->name;
        const size_t at = file.name.find("%d");
        if (at != std::string::npos) file.name.replace(at, 2, std::to_string(CTalEffect::RandRange(1, it->randomMax)));
    } else {
        file.name = it->name;
    }
    return file;
}

}  // namespace tal
