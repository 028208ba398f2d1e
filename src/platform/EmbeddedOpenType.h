#pragma once
// The embedded-font wrapper (".eot"): a header of names and metrics in front
// of TrueType data, which may be obfuscated or compressed. Read with libeot;
// what comes out is TrueType data for the text engine.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::platform {

// True when the bytes begin with the wrapper's header: its magic number and
// a version the format has.
bool IsEmbeddedFontWrapper(const uint8_t* data, size_t size);

// The TrueType data inside a wrapper; false (font emptied) for a damaged one.
bool UnwrapEmbeddedFont(const uint8_t* data, size_t size, std::vector<uint8_t>& font);

}  // namespace tal::platform
