/*
 * Formats into a caller's buffer, which must have room for kStrPrintfSize bytes.
 */
#include "ui/framework/StrPrintf.h"

#include <cstdarg>
#include <cstdio>

int StrPrintf(char* dest, const char* format, ...) {
    if (!dest) return -1;
    dest[0] = 0;
    if (!format) return -1;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(dest, kStrPrintfSize, format, args);
    va_end(args);
    if (n < 0) {
        dest[0] = 0;
        return -1;
    }
    // vsnprintf reports the uncut length: 2047 still fits beside the terminator, 2048 gives -1.
    return n >= static_cast<int>(kStrPrintfSize) ? -1 : n;
}
