// The sprites items show while they lie on the ground.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// One small sprite and action per resource name the item table's AddItem
// rows give ("sprite/아이템/<name>"), both the identified and the
// unidentified one, and the default one for items without a name.
std::map<std::string, std::vector<uint8_t>> SampleGroundItemSprites(const std::string& itemTable);

}  // namespace tal::tools
