#pragma once
// The size and last-write time of a file, for the callers that keep a folder
// within a budget, oldest out first.
#include <cstdint>
#include <string>

namespace tal::platform {

// False when there is no regular file at the game path.
bool FileSizeAndTime(const std::string& gamePath, uint64_t& size, int64_t& writeTimeNs);

}  // namespace tal::platform
