#include "foundation/SecureZero.h"

#include <cstring>

namespace tal {

void SecureZero(void* data, size_t size) {
    if (size == 0) return;
    std::memset(data, 0, size);
    // The buffer escapes into an opaque barrier, so the stores above count as used.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

}  // namespace tal
