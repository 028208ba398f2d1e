/*
 * The lifetime returned is the id number itself, unchanged.
 */
#include "effect/skill/TalEffectLifeTimes.h"

namespace tal {

int TalEffectLifeTime(int effectId) { return effectId; }

}  // namespace tal
