#pragma once
// The poison cloud that rolls around its owner.
#include "effect/object/CEffect.h"

#include <cstdint>

class CNewCloudKillEffect : public CEffect {
public:
    CNewCloudKillEffect();
};
