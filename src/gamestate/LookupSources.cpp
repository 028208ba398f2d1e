// What the layers below the game state ask of it through the hooks they own:
// the item tables' service type, localised paths and player names, and the
// skinned-model animation bank's job names. Offered while the client tables
// load, withdrawn when this game state goes.
#include "3dlib/GrannyAnimationBank.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/ItemTables.h"

namespace {

const CGameState* g_lookupOwner = nullptr;

}  // namespace

void CGameState::OfferLookupSources() {
    ItemTextSources sources;
    sources.serviceType = tal::GetGameStateHost().GetServiceType();
    sources.localizePath = [](const std::string& path) { return tal::GetGameStateHost().LocalizePath(path); };
    sources.playerName = [](int32_t characterId) {
        return tal::GetGameStateHost().GetPlayerName(static_cast<uint32_t>(characterId));
    };
    SetItemTextSources(std::move(sources));
    GrannyAnimationBank::GetInstance().jobName = [this](int job) { return std::string(GetJobName(job, -1)); };
    g_lookupOwner = this;
}

void CGameState::WithdrawLookupSources() {
    if (g_lookupOwner != this) return;
    SetItemTextSources({});
    GrannyAnimationBank::GetInstance().jobName = nullptr;
    g_lookupOwner = nullptr;
}
