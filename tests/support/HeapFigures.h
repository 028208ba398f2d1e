#pragma once
// The memory figures of tests that bound what a burst costs: the heap in
// use and the resident size. Under the address sanitizer the heap comes from
// its allocator, without what it keeps in quarantine, and the resident size
// (quarantine and shadow in it) says little of what the program holds:
// TAL_HEAP_FROM_SANITIZER tells a test so.
#include <cstddef>
#include <cstdio>
#include <unistd.h>

#if defined(TAL_ADDRESS_SANITIZER) || defined(__SANITIZE_ADDRESS__)
#define TAL_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAL_HEAP_FROM_SANITIZER 1
#endif
#endif

#ifdef TAL_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace tal::test {

inline size_t HeapInUse() {
#ifdef TAL_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

inline size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace tal::test
