#pragma once
// A game mode on a connection to nowhere, for the targets that feed packets
// straight to its handlers.
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "support/FakeSockets.h"

namespace tal::fuzz {

struct FuzzGameMode {
    tal::test::FakeSockets sockets;
    CTalConnection connection{sockets};
    CGameMode mode{connection};
};

}  // namespace tal::fuzz
