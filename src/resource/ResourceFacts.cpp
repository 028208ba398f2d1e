#include "resource/ResourceFacts.h"

namespace tal {

std::string DescribeResource(CRes& resource) {
    return std::string("resource ") + resource.GetName();
}

}  // namespace tal
