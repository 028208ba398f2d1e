/*
 * Reads the physical memory size through sysconf and trims the heap under glibc; elsewhere the
 * trim does nothing.
 */
#include "platform/SystemMemory.h"

#include <malloc.h>
#include <unistd.h>

namespace tal::platform {

uint64_t TotalPhysicalMemory() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for an unknown value.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace tal::platform
