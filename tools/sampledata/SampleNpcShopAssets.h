#pragma once
// The NPC deal windows' buttons: buy and sell of their own, exchange,
// cancel and OK from the shared set.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleNpcShopAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
