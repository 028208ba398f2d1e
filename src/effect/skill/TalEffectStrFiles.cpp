#include "effect/skill/TalEffectStrFiles.h"

namespace tal {

TalStrFile TalEffectStrFile(int, bool) { return {}; }

}  // namespace tal
