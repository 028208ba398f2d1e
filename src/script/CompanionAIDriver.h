#pragma once
// The companion actor's per-tick step for its AIs: the first tick makes the
// AI object, a tick without a Lua state loads the kind's script, the others
// run the AI. The actor holds the slots; the AIs end with it.
#include "script/CMercenaryAI.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tal {

// A script that fails to load or to run is loaded again after a pause that
// doubles with every failure in a row (1 s up to 30 s).
struct CompanionAISlots {
    static constexpr uint32_t kFirstRetryMs = 1000;
    static constexpr uint32_t kLongestRetryMs = 30000;
    // A script that has run this long since its load is well again.
    static constexpr uint32_t kRecoveredMs = 1000;

    std::unique_ptr<CMercenaryAI> ai[2];  // by kind
    uint32_t retryDelay[2] = {};
    uint32_t retryAt[2] = {};
    uint32_t loadedAt[2] = {};
};

// Runs the slot of every kind whose companion id is the actor's.
void DriveCompanionAI(CompanionAISlots& slots, uint32_t actorId);

// The kind's script: "./AI/AI.lua" or "./AI/AI_M.lua", or with the user AI
// on its copy under "./AI/USER_AI/", made from the shipped one when missing.
std::string ChooseAIScript(int kind, bool userAI);

}  // namespace tal
