#pragma once
// What the machine offers in memory.
#include <cstdint>

namespace tal::platform {

// Total physical memory in bytes; 0 when the system does not say.
uint64_t TotalPhysicalMemory();

// Hands the heap's free pages back to the system, once a large part of what
// the program held was freed (a map left); the allocator keeps them otherwise.
void ReturnFreeMemory();

}  // namespace tal::platform
