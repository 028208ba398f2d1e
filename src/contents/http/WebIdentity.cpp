/*
 * Copies the account id, character id, server name and token out of the game state into a value
 * the caller owns.
 */
#include "contents/http/WebIdentity.h"

#include "gamestate/CGameState.h"

namespace tal::web {

WebIdentity CurrentWebIdentity() {
    const CGameState& state = GetGameState();
    WebIdentity identity;
    identity.accountId = state.m_identity.accountId;
    identity.characterId = state.m_identity.characterId;
    identity.worldName = state.m_serverName;
    identity.token = state.GetAuthToken();
    return identity;
}

}  // namespace tal::web
