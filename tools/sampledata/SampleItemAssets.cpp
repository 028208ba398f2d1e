#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"

namespace tal::tools {

void AddItemAndBurstAssets(std::map<std::string, std::vector<uint8_t>>&) {}

}  // namespace tal::tools
