#pragma once
// One line of facts about a loaded resource, for inspection tools.
#include "resource/CRes.h"

#include <string>

namespace tal {

std::string DescribeResource(CRes& resource);

// Facts about resource types of higher libraries, which install them at
// start-up; an empty answer passes the resource on.
using ResourceDescriber = std::string (*)(CRes& resource);
void AddResourceDescriber(ResourceDescriber describer);

}  // namespace tal
