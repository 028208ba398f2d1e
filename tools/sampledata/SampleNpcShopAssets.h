#pragma once
// The NPC deal windows' buttons (buy, sell, exchange, cancel, OK) and the
// resize grip, made where no other window has made them yet.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleNpcShopAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
