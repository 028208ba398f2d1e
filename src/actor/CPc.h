#pragma once
// A player character. Least seam for the player characters: the character
// id the world finds them by, the two effect-switch words of the hat effect
// and a per-tick step through the actor's state machine; the player
// character fills in its layers, looks and messages.
#include "actor/CGameActor.h"

#include <cstdint>

class CPc : public CGameActor {
public:
    CPc() { objectType = 0; }

    bool OnProcess() override {
        ProcessDelayedMessages();
        return ProcessState();
    }
    bool HasCharacterId(uint32_t id) const override { return objectType == 0 && characterId == id; }

    uint32_t characterId = 0;
    // Bit 0x10 of either shows the hat effect 254.
    int32_t effectSwitchWord = 0;
    int32_t fixedSwitchWord = 0;
};
