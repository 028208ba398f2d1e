// The game mode's side of the player names and the name cards: one request
// of each kind per frame through the mode's own connection, and the
// player's own name on every map.
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"

void CGameMode::StepNameRequests() {
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstancePtr()) {
        names->SetConnection(&connection_);
        names->ProcessRequests();
        names->SetConnection(nullptr);
    }
    actorNameCards.SetConnection(&connection_);
    actorNameCards.ProcessRequests();
}

void CGameMode::EnterWorldNames() {
    actorNameCards.ClearAll();
    const CGameState& state = GetGameState();
    const std::string own = state.GetCharName();
    actorNameCards.SetName(state.m_identity.accountId, own);
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstancePtr())
        names->AddName(state.m_identity.characterId, own);
}
