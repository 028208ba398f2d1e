#pragma once
// The game state's replay chunks by chunk id, with their writers and readers,
// in the order a recording appends them; and the order a playback reads them
// (chunk 3 when the login mode starts the replay, the rest at the game
// mode's set-up).
#include "gamestate/CGameState.h"

#include <cstdint>
#include <span>
#include <vector>

struct ReplayStateChunk {
    int id;
    std::vector<uint8_t> (CGameState::*write)() const;
    int (CGameState::*read)(std::span<const uint8_t>);
};

inline constexpr ReplayStateChunk kReplayStateChunks[] = {
    {3, &CGameState::WriteReplayStatus, &CGameState::ReadReplayStatus},
    {4, &CGameState::WriteReplayGroup2000, &CGameState::ReadReplayGroup2000},
    {6, &CGameState::WriteReplayGroup3500, &CGameState::ReadReplayGroup3500},
    {7, &CGameState::WriteReplaySocial, &CGameState::ReadReplaySocial},
    {8, &CGameState::WriteReplayItems, &CGameState::ReadReplayItems},
    {9, &CGameState::WriteReplayCompanions, &CGameState::ReadReplayCompanions},
    {10, &CGameState::WriteReplayGroup5500, &CGameState::ReadReplayGroup5500},
    {11, &CGameState::WriteReplayChunk11, &CGameState::ReadReplayChunk11},
    {12, &CGameState::WriteReplayGroup6500, &CGameState::ReadReplayGroup6500},
    {13, &CGameState::WriteReplayGroup7000, &CGameState::ReadReplayGroup7000},
};

inline constexpr int kReplayStateReadOrder[] = {3, 6, 4, 8, 9, 7, 10, 11, 12, 13};
