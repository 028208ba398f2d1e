#pragma once
// Account ids that are drawn with the operator sprites: the yellow list of
// the client information file and the operator accounts the settings name
// for the home service. Both only change how a character looks; no right
// or privilege depends on them. Empty until start-up fills them.
#include <cstdint>
#include <vector>

namespace tal {

struct OperatorAccountLists {
    std::vector<uint32_t> yellow;
    // The settings' operator accounts (the program names none of its own).
    std::vector<uint32_t> builtInOperators;
};
OperatorAccountLists& GetOperatorAccountLists();

bool IsYellowAccount(uint32_t accountId);
// Only for service type 0.
bool IsBuiltInOperatorAccount(uint32_t accountId);

}  // namespace tal
