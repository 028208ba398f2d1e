#include "resource/ResourceFacts.h"

#include "resource/CBitmapRes.h"

#include <zlib.h>

#include <cstdio>

namespace tal {

std::string DescribeResource(CRes& resource) {
    if (auto* bitmap = dynamic_cast<CBitmapRes*>(&resource)) {
        // The checksum covers the pixels as 32-bit little-endian values.
        uLong crc = crc32(0L, Z_NULL, 0);
        for (uint32_t p : bitmap->pixels) {
            const Bytef le[4] = {static_cast<Bytef>(p), static_cast<Bytef>(p >> 8), static_cast<Bytef>(p >> 16),
                                 static_cast<Bytef>(p >> 24)};
            crc = crc32(crc, le, 4);
        }
        char line[160];
        std::snprintf(line, sizeof line, "bitmap %dx%d alpha=%d crc32=%08lx", bitmap->width, bitmap->height,
                      bitmap->hasAlpha, static_cast<unsigned long>(crc));
        return line;
    }
    return std::string("resource ") + resource.GetName();
}

}  // namespace tal
