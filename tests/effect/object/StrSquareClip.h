#pragma once
// The `.str` clips the effect tests draw: a square around the design centre
// on layer 1 over a keyless layer 0.
#include "StrWriter.h"

#include <cstdint>
#include <string>

namespace tal::test {

// `frames` frames long; layer 0 without keys, layer 1 showing `texture` and
// no keys yet.
inline tal::tools::StrFile StrSquareClip(int32_t frames, const std::string& texture) {
    tal::tools::StrFile str;
    str.frameCount = frames;
    str.layers.resize(2);
    str.layers[1].textures = {texture};
    return str;
}

// A base key on frame 0: a square `halfSize` each way around (320, 240).
inline tal::tools::StrKey StrSquareKey(float halfSize) {
    tal::tools::StrKey key;
    key.x = 320;
    key.y = 240;
    for (int i = 0; i < 4; ++i) {
        key.xOffsets[i] = i % 3 ? halfSize : -halfSize;
        key.yOffsets[i] = i < 2 ? -halfSize : halfSize;
    }
    return key;
}

}  // namespace tal::test
