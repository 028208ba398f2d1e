#pragma once
// The keyframe (.str) file of a skill-effect id: its name (with "%d" already
// replaced by a random number), the reduced file while the minimal-effects
// option is on, and the further plays after the first. Empty for ids
// without one.
#include <string>

namespace tal {

struct TalStrFile {
    std::string name;
    int repeats = 0;
};

TalStrFile TalEffectStrFile(int effectId, bool minimalEffects);

}  // namespace tal
