#pragma once
// Clearing of secrets (passwords, keys, tokens). Every buffer that held one is
// cleared with SecureZero as soon as it is no longer needed, so that no copy
// lingers on the stack or the heap where a crash report's stack dump, a core
// file or a later reuse of the memory could show it.
#include <cstddef>

namespace tal {

// Sets size bytes at data to zero; the compiler may not leave this out even
// when the buffer is never read again. data may be null when size is 0.
void SecureZero(void* data, size_t size);

}  // namespace tal
