// The torch flames and the waterfall curtain of the map's effect sources.
#include "SampleKindAssets.h"

namespace tal::tools {

void AddTorchAndWaterfallAssets(std::map<std::string, std::vector<uint8_t>>&) {}

}  // namespace tal::tools
