#pragma once
// A game state filled with made-up values in everything the replay chunks
// carry: the fixture of the chunk tests, the chunk benchmark and the seed
// corpus of the chunk fuzz target.
#include <cstddef>

class CGameState;
struct ItemInfo;

namespace tal::tools {

struct SampleSize {
    size_t inventory = 40;
    size_t otherListItems = 3;  // in each of the twelve other item lists
    size_t skills = 12;
    size_t partyMembers = 4;
    size_t friends = 6;
};

// Distinct values throughout, so that a value put in the wrong place shows.
void FillSampleGameState(CGameState& state, const SampleSize& size = {});

// An item with every carried field set from the seed.
ItemInfo SampleItem(int seed);

}  // namespace tal::tools
