#pragma once
// What the machine offers in memory.
#include <cstdint>

namespace tal::platform {

// Total physical memory in bytes; 0 when the system does not say.
uint64_t TotalPhysicalMemory();

}  // namespace tal::platform
