#pragma once
// What the login mode hands to the game mode and takes back when the player
// returns to character selection: the login ids the servers gave, the
// character server and the chosen character's map server. Main thread only.
#include "network/CConnection.h"

#include <cstdint>
#include <string>

namespace tal {

struct LoginSession {
    uint32_t accountId = 0;
    uint32_t loginId1 = 0;
    uint32_t loginId2 = 0;
    uint8_t sex = 0;
    ServerAddress charServer;
    uint32_t charId = 0;
    int charSlot = 0;  // the chosen character's slot on the account
    ServerAddress mapServer;
    std::string mapName;  // without extension
    // A map change on the same map server: the next game mode keeps the
    // connection and places the player here.
    bool mapChange = false;
    int startX = 0, startY = 0, startDir = 0;
    // Set by the game mode when it goes back to character selection.
    bool returnToCharSelect = false;
    // A text the login screen shows when it starts (why the game mode ended).
    std::string notice;
};

LoginSession& GetLoginSession();

}  // namespace tal
