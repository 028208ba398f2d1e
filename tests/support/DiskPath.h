#pragma once
// A game name ("effect\\ring.tga") as the file a test writes for it: the
// game separates folders with '\\', the disk with '/'.
#include <algorithm>
#include <string>

namespace tal::test {

inline std::string DiskPath(std::string gameName) {
    std::replace(gameName.begin(), gameName.end(), '\\', '/');
    return gameName;
}

}  // namespace tal::test
