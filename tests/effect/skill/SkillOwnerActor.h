#pragma once
// An actor that stays in the world through its ticks (a bare actor ends at
// its first), to carry the effects under test.
#include "actor/CGameActor.h"

namespace tal::test {

class SkillOwnerActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

}  // namespace tal::test
