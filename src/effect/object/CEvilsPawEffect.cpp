#include "effect/object/CEvilsPawEffect.h"

CEvilsPawEffect::CEvilsPawEffect() : CEffect(1039) {}

CEvilsPawEffect::~CEvilsPawEffect() = default;
