#include "script/CompanionAIDriver.h"

#include "foundation/FolderUtils.h"
#include "platform/Fs.h"
#include "script/CompanionAIHost.h"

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

void DriveCompanionAI(CompanionAISlots& slots, uint32_t actorId) {
    CompanionAIHost& host = GetCompanionAIHost();
    if (actorId == 0 || actorId == 0xFFFFFFFFu) return;
    for (int kind : {kHomunculusAI, kMercenaryAI}) {
        if (actorId != host.GetCompanionId(kind)) continue;
        std::unique_ptr<CMercenaryAI>& ai = slots.ai[kind];
        if (!ai) {
            ai = std::make_unique<CMercenaryAI>(kind);
        } else if (ai->HasState()) {
            ai->ProcessAI(actorId);
        } else {
            ai->LoadScript(ChooseAIScript(kind, host.IsUserAI(kind)));
            host.SendActorMsg(actorId, kScriptLoadedMsg);
        }
    }
}

}  // namespace tal
