/*
 * Keeps one shared pair of account lists and answers membership by linear search, so an empty list
 * matches nobody.
 */
#include "gamestate/AccountLists.h"

#include "gamestate/GameStateHost.h"

#include <algorithm>

namespace tal {

OperatorAccountLists& GetOperatorAccountLists() {
    static OperatorAccountLists lists;
    return lists;
}

bool IsYellowAccount(uint32_t accountId) {
    const std::vector<uint32_t>& ids = GetOperatorAccountLists().yellow;
    return std::find(ids.begin(), ids.end(), accountId) != ids.end();
}

bool IsBuiltInOperatorAccount(uint32_t accountId) {
    // Other service types get false before the list is read, even for an id it holds.
    if (GetGameStateHost().GetServiceType() != 0) return false;
    const std::vector<uint32_t>& ids = GetOperatorAccountLists().builtInOperators;
    return std::find(ids.begin(), ids.end(), accountId) != ids.end();
}

}  // namespace tal
