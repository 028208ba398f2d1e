/*
 * These are three chat word handlers. Each checks its argument first and gives back an empty
 * reply, which sends nothing, when the argument does not fit or there is nothing to change. What
 * they change is reached through the speaker's pointers.
 */
#include "PracticeRewardWords.h"

#include "PracticeRoulette.h"
#include "PracticeSwapSets.h"
#include "PracticeWordNumbers.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

ScenarioReply Coins(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    int32_t given = 0;
    if (!WordNumberIn(argument, 1, kMostCoinsGiven, given) || !player.roulette) return {};
    int32_t& coins = player.roulette->balances[0];
    if (coins >= kMostCoins) return {};
    // A grant near the cap is cut short: 9950 and 100 more gives 9999, not 10050.
    coins = std::min(coins + given, kMostCoins);
    ScenarioReply reply{{player.roulette->Balance(0)}, {}};
    reply.holdingsChanged = true;
    return reply;
}

ScenarioReply Unswap(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.swapSets || player.swapSets->Entries().empty()) return {};
    return {{player.swapSets->Clear()}, {}};
}

ScenarioReply EventNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    int32_t kind = 0;
    if (!WordNumberIn(argument, 0, 2, kind)) return {};
    tal::ByteWriter w;
    w.U16(kEventNotice);
    w.U32(static_cast<uint32_t>(kind));
    return {{w.Bytes()}, {}};
}

}  // namespace tal::practice
