// What the player characters and the local player ask of the game mode
// besides the world's own questions: the NPC marks and packets they send
// themselves.
#include "mode/game/CGameMode.h"

#include "network/CConnection.h"

bool CGameMode::FindNpcMark(uint32_t gid, int& kind, int& second) {
    auto it = npcMarks.find(gid);
    if (it == npcMarks.end()) return false;
    kind = it->second.first;
    second = it->second.second;
    return true;
}

void CGameMode::SendToServer(const uint8_t* bytes, int length) {
    if (bytes && length > 0) connection_.Send(length, bytes);
}
