#pragma once
// Unpacking of whole zlib streams whose unpacked size is known beforehand:
// archive tables and entries. The one place that chooses the decoder:
// libdeflate's whole-buffer decoder, several times faster than zlib's
// streaming one for this case, and zlib only when no libdeflate decoder can
// be had. Streams of unknown size, and the readers whose format is defined
// through zlib's own calls (emblems), keep zlib.
#include <cstddef>
#include <cstdint>

namespace tal {

// Unpacks the zlib stream at the front of `in` into `out`. With `produced`
// null the stream must unpack to exactly `outSize` bytes; otherwise to at
// most `outSize`, the count going to *produced. Bytes after the end of the
// stream are ignored (scrambled entries are padded to 8 bytes). False for a
// damaged stream (its checksum included) or a size other than allowed; the
// contents of `out` are then undefined.
bool UnpackZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, size_t* produced = nullptr);

}  // namespace tal
