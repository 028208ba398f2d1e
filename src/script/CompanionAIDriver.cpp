#include "script/CompanionAIDriver.h"

#include "foundation/FolderUtils.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "script/CompanionAIHost.h"

#include <algorithm>
#include <vector>

namespace tal {
namespace {

// The actor's own message sent after every load, whatever its outcome.
constexpr int kScriptLoadedMsg = 34;

void CopyWhenMissing(const std::string& from, const std::string& to) {
    if (platform::PathExists(to)) return;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(from, bytes)) return;
    platform::WriteFile file;
    if (file.Create(to)) file.Write(bytes.data(), bytes.size());
}

}  // namespace

std::string ChooseAIScript(int kind, bool userAI) {
    const char* name = kind == kHomunculusAI ? "AI.lua" : "AI_M.lua";
    if (!userAI) return std::string("./AI/") + name;
    MakeFolderPath("AI\\USER_AI");
    const std::string copy = std::string("./AI/USER_AI/") + name;
    CopyWhenMissing(std::string("./AI/") + name, copy);
    return copy;
}

namespace {

[[gnu::noinline]] void RunCompanionSlots(CompanionAISlots& slots, uint32_t actorId, CompanionAIHost& host) {
    const uint32_t now = platform::TimeGetTime();
    for (int kind : {kHomunculusAI, kMercenaryAI}) {
        if (actorId != host.GetCompanionId(kind)) continue;
        std::unique_ptr<CMercenaryAI>& ai = slots.ai[kind];
        uint32_t& delay = slots.retryDelay[kind];
        auto backOff = [&] {
            delay = delay == 0 ? CompanionAISlots::kFirstRetryMs
                               : std::min(delay * 2, CompanionAISlots::kLongestRetryMs);
            slots.retryAt[kind] = now + delay;
        };
        if (!ai) {
            ai = std::make_unique<CMercenaryAI>(kind);
        } else if (ai->HasState()) {
            if (ai->ProcessAI(actorId) != 0)
                backOff();
            else if (delay != 0 && now - slots.loadedAt[kind] >= CompanionAISlots::kRecoveredMs)
                delay = 0;
        } else {
            // A broken script waits before it is loaded again: its error was
            // shown once, and a load per tick would only repeat it.
            if (delay != 0 && static_cast<int32_t>(now - slots.retryAt[kind]) < 0) continue;
            const int result = ai->LoadScript(ChooseAIScript(kind, host.IsUserAI(kind)));
            host.SendActorMsg(actorId, kScriptLoadedMsg);
            slots.loadedAt[kind] = now;
            if (result != 0) {
                ai->Close();
                backOff();
            }
        }
    }
}

}  // namespace

void DriveCompanionAI(CompanionAISlots& slots, uint32_t actorId) {
    if (actorId == 0 || actorId == 0xFFFFFFFFu) return;
    CompanionAIHost& host = GetCompanionAIHost();
    // Called for every actor every tick: nearly all are no companion, and
    // they leave before the slots' frame is set up.
    if (!host.IsAICompanion(actorId)) return;
    RunCompanionSlots(slots, actorId, host);
}

}  // namespace tal
