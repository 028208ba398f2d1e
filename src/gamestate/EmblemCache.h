#pragma once
// The guild emblem folder's budget: past it the files written longest ago go,
// so a server naming guild after guild cannot fill the disk.
#include <cstddef>
#include <cstdint>

namespace tal::emblem {

inline constexpr size_t kMaxFiles = 256;
inline constexpr uint64_t kMaxFolderBytes = uint64_t{8} << 20;

}  // namespace tal::emblem
