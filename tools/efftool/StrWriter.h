#pragma once
// Writes effect animation (".str") files that the client's reader takes:
// a 36-byte header, then per layer the 128-byte texture names and the
// 124-byte keyframes.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct StrKey {
    int32_t frame = 0;
    int32_t type = 0;
    float x = 0, y = 0;
    float uv[4] = {0, 0, 1, 1};
    float uv2[4] = {};
    float xOffsets[4] = {};
    float yOffsets[4] = {};
    float textureIndex = 0;
    int32_t animationMode = 0;
    float animationStep = 0;
    float rotation = 0;
    float colour[4] = {255, 255, 255, 255};
    int32_t srcBlend = 5;
    int32_t destBlend = 2;
    int32_t stageMode = 0;
};

struct StrLayerFile {
    std::vector<std::string> textures;  // each cut or padded to 128 bytes
    std::vector<StrKey> keys;
};

struct StrFile {
    uint8_t signature[4] = {};
    int32_t version = 148;
    int32_t framesPerSecond = 60;
    int32_t frameCount = 0;
    std::vector<StrLayerFile> layers;
};

std::vector<uint8_t> BuildStr(const StrFile& str);

// Two layers: one without textures or keys, one with three names and two keys.
StrFile SampleStr();

// ---- Cases of the animation player --------------------------------------
// Each is a whole animation whose layer 0 has neither keys nor textures
// unless said, and whose layer 1 carries the case. Keys hold a 32 x 32
// square around the design centre (320, 240), full texture rectangle,
// opaque white, blends 5 and 2.
StrKey SquareKey(int32_t frame, int32_t type);

// Layer 1 with `textures` names ("frame0".."frameN"): a base key at frame 0
// with textureIndex `start`, a delta key at frame 0 in `mode` with
// animationStep `speed` (and textureIndex `speed`, what mode 1 adds), and a
// closing base key at frame `end`.
StrFile StrTextureFrameCase(int32_t mode, int32_t textures, float start, float speed, int32_t end = 30);
// Layer 1 (two textures): base keys at frames 0 and 10, x 320 then 400.
// Layer 2 (one texture): a base key at frame 0 and 5, y 240 then 200.
StrFile StrBaseKeysCase();
// Layer 1 (one texture): a base key at frame 0 and a delta key at frame 0
// moving x by 2 and alpha by -5 per step; with closeAt > 0 a base key at
// that frame ends the layer, otherwise the delta is its last key.
StrFile StrBaseThenDeltaCase(int32_t closeAt);
// As StrBaseKeysCase, but layer 0 has a texture and two base keys of its own.
StrFile StrKeyedLayer0Case();
// Three layers that look like something: a pulsing ring looping over two
// textures and a spark bouncing over three, for a minute of play.
StrFile StrShowcase();

struct StrFixtureCase {
    std::string name;
    StrFile file;
};
// Every case above under a file name ("str_base_keys", "str_mode3_4tex"...).
std::vector<StrFixtureCase> StrFixtureCases();

}  // namespace tal::tools
