#pragma once
// The companion actor's per-tick step for its AIs: the first tick makes the
// AI object, a tick without a Lua state loads the kind's script, the others
// run the AI. The actor holds the slots; the AIs end with it.
#include "script/CMercenaryAI.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tal {

struct CompanionAISlots {
    std::unique_ptr<CMercenaryAI> ai[2];  // by kind
};

// Runs the slot of every kind whose companion id is the actor's.
void DriveCompanionAI(CompanionAISlots& slots, uint32_t actorId);

// The kind's script: "./AI/AI.lua" or "./AI/AI_M.lua", or with the user AI
// on its copy under "./AI/USER_AI/", made from the shipped one when missing.
std::string ChooseAIScript(int kind, bool userAI);

}  // namespace tal
