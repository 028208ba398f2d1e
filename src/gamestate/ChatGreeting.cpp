// The "/hi" greeting: one whisper to every friend in the friend list.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"

void CGameState::GreetFriends(const char* text) {
    const std::string greeting = std::string("(Hi) ") + (text ? text : "*^_^*");
    tal::GameStateHost& host = tal::GetGameStateHost();
    for (const PartyMemberInfo& friendInfo : m_partyLists.friends) {
        host.SetChatText(greeting);
        host.WhisperGreeting(friendInfo.name);
    }
}
