#pragma once
// The keyframe (.str) file of a skill-effect id: its name (with "%d" already
// replaced by a random number), the reduced file while the minimal-effects
// option is on, and the further plays after the first. Empty for ids
// without one.
#include <string>

class CEZeffectRes;

namespace tal {

struct TalStrFile {
    std::string name;
    int repeats = 0;
};

// Draws the random number (one generator call) for the names that take one.
TalStrFile TalEffectStrFile(int effectId, bool minimalEffects);
// The number of effect ids with a keyframe file.
int TalEffectStrFileCount();
// The finished layers that end one play: the layer count, less layer 0 when
// it has no keys (it cannot finish).
int StrLayerGoal(const CEZeffectRes& res);

}  // namespace tal
