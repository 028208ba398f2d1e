#include "resource/ZlibUnpack.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

namespace tal {
namespace {

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decoder per thread: it holds no state between calls, but is not to be
// shared by two at once (the model-loading thread reads archives too).
libdeflate_decompressor* Decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

bool UnpackWithZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, size_t* produced) {
    if (inSize > uLong(-1) || outSize > uLongf(-1)) return false;
    uLongf length = static_cast<uLongf>(outSize);
    if (uncompress(out, &length, in, static_cast<uLong>(inSize)) != Z_OK) return false;
    if (produced) *produced = length;
    return produced || length == outSize;
}

}  // namespace

bool UnpackZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, size_t* produced) {
    if (!in) return false;
    uint8_t none = 0;
    if (!out) {
        if (outSize != 0) return false;
        out = &none;  // the decoders take no null buffer, even an empty one
    }
    libdeflate_decompressor* decompressor = Decompressor();
    if (!decompressor) return UnpackWithZlib(in, inSize, out, outSize, produced);
    return libdeflate_zlib_decompress(decompressor, in, inSize, out, outSize, produced) == LIBDEFLATE_SUCCESS;
}

}  // namespace tal
