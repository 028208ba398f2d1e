/*
 * Shortens instance map names by cutting characters before the '@'.
 */
#include "foundation/MapNameFold.h"

std::string InstanceFoldedMapName(const std::string& map) {
    std::string name = map;
    const size_t at = name.rfind('@');
    // "0021@cata" has at = 4 and becomes "1@cata".
    if (at != std::string::npos && at >= 4) name.erase(at - 4, 3);
    return name;
}

std::string FoldInstanceMapName(const std::string& map) { return InstanceFoldedMapName(map).substr(0, 15); }
