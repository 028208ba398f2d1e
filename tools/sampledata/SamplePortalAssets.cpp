// The portal's ring set.
#include "SampleKindAssets.h"

namespace tal::tools {

void AddPortalAssets(std::map<std::string, std::vector<uint8_t>>&) {}

}  // namespace tal::tools
