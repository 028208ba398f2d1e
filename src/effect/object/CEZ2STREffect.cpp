#include "effect/object/CEZ2STREffect.h"

CEZ2STREffect::CEZ2STREffect() : CEffect(-1) {}

CEZ2STREffect::~CEZ2STREffect() = default;
