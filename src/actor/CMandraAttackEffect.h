#pragma once
// A monster's attack sprite played once at its target's place (a root
// bursting from the ground, a spit hitting), after a start delay.
#include "actor/CRenderObject.h"

#include <cstdint>

class CMandraAttackEffect : public CRenderObject {
public:
    CMandraAttackEffect();

    // 14: target id, start delay, attacker's job.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    bool OnProcess() override;

    // The sprite stem of an attacker's job (".spr" / ".act" follow).
    static const char* AttackStem(int64_t job);

    float startDelay = 0.0f;
};
