#pragma once
// Values of the game state that the world and its actors keep up: the two
// team scores of a battleground (-1: none shown), the player's actor marking,
// the environment-sound setting and the player's disguise jobs.
#include <array>
#include <cstdint>

struct WorldStateWords {
    std::array<int32_t, 2> battleTeamScores{-1, -1};
    // While off, the world keeps no marked actors.
    uint8_t markActors = 0;
    int32_t markedCellX = -1;
    int32_t markedCellY = -1;
    // Maps start their sound sources while on.
    uint8_t environmentSound = 1;
    // The local player's disguise job of kinds 0, 1 and 2 (-1: none).
    std::array<int32_t, 3> disguiseJobs{-1, -1, -1};
};
