#pragma once
// One line of facts about a loaded resource, for inspection tools.
#include "resource/CRes.h"

#include <string>

namespace tal {

std::string DescribeResource(CRes& resource);

}  // namespace tal
