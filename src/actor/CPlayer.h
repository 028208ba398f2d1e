#pragma once
// The local player. Least seam for the local player: its place in the
// world's lists; the local player fills in its input and request handling.
#include "actor/CPc.h"

class CPlayer : public CPc {
public:
    CPlayer* AsPlayer() override { return this; }
};
