#pragma once
// A ground skill unit. Least seam for the ground skill units: its place in
// the world's skill list (found by its server id, removed only once its
// delayed messages are out); the skill units fill in their kinds and effects.
#include "actor/CGameActor.h"

class CSkill : public CGameActor {
public:
    CSkill* AsSkill() override { return this; }
    bool OnProcess() override {
        ProcessDelayedMessages();
        return true;
    }
};
