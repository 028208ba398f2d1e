#include "StrWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::vector<uint8_t> BuildStr(const StrFile& str) {
    ByteWriter w;
    w.Raw(str.signature, 4);
    w.I32(str.version);
    w.I32(str.framesPerSecond);
    w.I32(str.frameCount);
    w.I32(static_cast<int32_t>(str.layers.size()));
    w.Zeros(16);
    for (const StrLayerFile& layer : str.layers) {
        w.I32(static_cast<int32_t>(layer.textures.size()));
        for (const std::string& name : layer.textures) w.FixedString(name, 128);
        w.I32(static_cast<int32_t>(layer.keys.size()));
        for (const StrKey& k : layer.keys) {
            w.I32(k.frame);
            w.I32(k.type);
            w.F32(k.x);
            w.F32(k.y);
            for (float v : k.uv) w.F32(v);
            for (float v : k.uv2) w.F32(v);
            for (float v : k.xOffsets) w.F32(v);
            for (float v : k.yOffsets) w.F32(v);
            w.F32(k.textureIndex);
            w.I32(k.animationMode);
            w.F32(k.animationStep);
            w.F32(k.rotation);
            for (float v : k.colour) w.F32(v);
            w.I32(k.srcBlend);
            w.I32(k.destBlend);
            w.I32(k.stageMode);
        }
    }
    return w.Bytes();
}

StrFile SampleStr() {
    StrFile str;
    str.frameCount = 30;
    str.framesPerSecond = 40;
    str.layers.resize(2);
    StrLayerFile& layer = str.layers[1];
    layer.textures = {"fire", "spark.tga", "ring.bmp"};
    StrKey first;
    first.x = 320;
    first.y = 240;
    for (int i = 0; i < 4; ++i) {
        first.xOffsets[i] = i % 3 ? 16.0f : -16.0f;
        first.yOffsets[i] = i < 2 ? -16.0f : 16.0f;
    }
    StrKey second;
    second.frame = 10;
    second.type = 1;
    second.x = 2.5f;
    second.textureIndex = 1;
    second.animationMode = 3;
    second.animationStep = 0.5f;
    second.rotation = 256;
    second.colour[3] = -8;
    second.srcBlend = 2;
    second.destBlend = 6;
    second.stageMode = 1;
    layer.keys = {first, second};
    return str;
}

}  // namespace tal::tools
