/*
 * Reads an effect animation, made of layers that hold texture names and keyframes, and keeps it
 * ready for playing. Load checks and decodes the whole file, and a failure goes back through Reset
 * to the empty state, so no half-read effect is left behind. Load fetches no textures: a layer
 * gets and locks one when it is first asked for, and Reset gives the locks back. The tracks point
 * into the layers' decoded keys, so the layers must not be changed while the tracks are in use.
 */
#include "3dlib/CEZeffectRes.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view kUnnamedTexture = "1.bmp";

bool StrKeyIsFinite(const StrKeyframe& k) {
    // Only the float fields can hold NaN or infinity, so the integer ones are not tested.
    const float singles[] = {k.x, k.y, k.textureIndex, k.animationStep, k.rotation};
    for (float v : singles)
        if (!std::isfinite(v)) return false;
    for (const float* group : {k.uv, k.uv2, k.xOffsets, k.yOffsets, k.colour})
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(group[i])) return false;
    return true;
}

}  // namespace

CTexture* StrLayer::GetTexture(int index) { return Fetch(index, ""); }

CTexture* StrLayer::GetTextureIn(int index, const char* folder) { return Fetch(index, folder ? folder : ""); }

CTexture* StrLayer::Fetch(int index, const std::string& folder) {
    // DefaultTexture is never stored in a slot, so Reset does not unlock it.
    if (index < 0 || index >= textureCount) return &DefaultTexture;
    CTexture*& texture = textures[static_cast<size_t>(index)];
    // The first successful fetch decides: a later call with another folder gets the same texture.
    // A null result leaves the slot empty, so the next call tries again.
    if (texture) return texture;
    std::string path = "effect\\" + folder;
    // folder is joined as it stands and has to bring its own closing backslash. Without a folder
    // the name fire gives effect\fire.bmp, while fire.tga keeps its extension.
    path.append(textureNames[static_cast<size_t>(index)]);
    if (path.find('.') == std::string::npos) path += ".bmp";
    // Black is transparent in effect textures.
    texture = CTexMgr::GetInstance().GetAndLockTexture(path.c_str(), 1, 0);
    return texture;
}

bool StrLayer::GetKeyframe(int index, StrKeyframe& out) const {
    if (const StrKeyframe* key = Key(index)) {
        out = *key;
        return true;
    }
    if (!keyframes || index < 0 || index >= keyframeCount) return false;
    tal::ByteReader r(keyframes + static_cast<size_t>(index) * StrKeyframe::kSize, StrKeyframe::kSize);
    // The reads follow the order of the fields in the file's record; exchanging two of them would
    // put values into the wrong fields without any error.
    out.frame = r.I32();
    out.type = r.I32();
    out.x = r.F32();
    out.y = r.F32();
    for (float& v : out.uv) v = r.F32();
    for (float& v : out.uv2) v = r.F32();
    for (float& v : out.xOffsets) v = r.F32();
    for (float& v : out.yOffsets) v = r.F32();
    out.textureIndex = r.F32();
    out.animationMode = r.I32();
    out.animationStep = r.F32();
    out.rotation = r.F32();
    for (float& v : out.colour) v = r.F32();
    out.srcBlend = r.I32();
    out.destBlend = r.I32();
    out.stageMode = r.I32();
    return r.Ok();
}

CEZeffectRes::~CEZeffectRes() { Reset(); }

// The new object is empty; nothing that was loaded is carried over.
CRes* CEZeffectRes::Clone() { return new CEZeffectRes; }

void CEZeffectRes::Reset() {
    // The locks have to go back before the layers are replaced below, since that drops this
    // object's pointers to the textures.
    for (StrLayer& layer : layers)
        for (CTexture*& texture : layer.textures)
            if (texture) {
                texture->Unlock();
                texture = nullptr;
            }
    frameCount = framesPerSecond = layerCount = 0;
    for (StrLayer& layer : layers) layer = StrLayer{};
    tracks.fill(StrKeyTrack{});
    // Closed after the layers are emptied, because their raw keyframe pointers refer to the file's
    // data.
    file.Close();
}

bool CEZeffectRes::Load(const char* path) {
    Reset();
    const std::string name = path ? path : "";
    if (!path || !file.Open(name, 0)) {
        tal::ErrorMsg("Str::Cannot find File : " + name, 0);
        Reset();
        return false;
    }
    tal::ByteReader r(file.Data(), file.Size());
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("CEZeffectRes", name, what);
        Reset();
        return false;
    };
    r.Skip(4);  // signature, not examined
    const int32_t version = r.I32();
    const int32_t fps = r.I32(), frames = r.I32(), count = r.I32();
    // Five fields of 4 bytes and these 16 put the first layer at byte 36.
    r.Skip(16);
    if (!r.Ok()) return refuse("truncated header");
    if (version != kVersion) {
        tal::ErrorMsg("LoadAniClip: Version is incorrect", 0);
        Reset();
        return false;
    }
    // The layer and name tables are fixed: larger counts are refused, never
    // cut, since what follows them in the file would be misread.
    if (count < 0 || count > kMaxLayers) return refuse("layer count " + std::to_string(count) + " outside 0 to 60");
    if (frames < 0) return refuse("frame count " + std::to_string(frames));
    for (int32_t l = 0; l < count; ++l) {
        StrLayer& layer = layers[static_cast<size_t>(l)];
        const int32_t textures = r.I32();
        if (!r.Ok()) return refuse("truncated layer " + std::to_string(l));
        if (textures < 0 || textures > StrLayer::kMaxTextures)
            return refuse("texture count " + std::to_string(textures) + " outside 0 to 110");
        // Checked once for the whole name table, so the Take calls in the loop need no test of
        // their own.
        if (!r.Fits(textures, StrLayer::kNameSize)) return refuse("texture names beyond the file");
        for (int32_t t = 0; t < textures; ++t) {
            const auto* field = reinterpret_cast<const char*>(r.Take(StrLayer::kNameSize));
            const void* end = std::memchr(field, 0, StrLayer::kNameSize);
            // A name that fills its field has no closing zero and then takes all kNameSize bytes.
            const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : StrLayer::kNameSize;
            layer.textureNames[static_cast<size_t>(t)] = std::string_view(field, length);
        }
        for (int32_t t = textures; t < StrLayer::kMaxTextures; ++t)
            layer.textureNames[static_cast<size_t>(t)] = kUnnamedTexture;
        layer.textureCount = textures;
        const int32_t keys = r.I32();
        if (!r.Ok()) return refuse("truncated keyframe count in layer " + std::to_string(l));
        if (!r.Fits(keys, StrKeyframe::kSize)) return refuse("keyframe count " + std::to_string(keys) + " beyond the file");
        if (keys > 0) layer.keyframes = r.Take(static_cast<size_t>(keys) * StrKeyframe::kSize);
        // GetKeyframe refuses an index at or above keyframeCount, so this and the keyframes
        // pointer must be set before the loop below decodes through it.
        layer.keyframeCount = keys;
        // A player steps keys in frame order and draws their values: keys
        // out of order or with values no animation can hold are refused here
        // rather than played stuck or drawn nowhere.
        StrKeyframe key;
        int32_t previous = 0;
        layer.decoded.reserve(static_cast<size_t>(std::max(keys, 0)));
        for (int32_t k = 0; k < keys; ++k) {
            layer.GetKeyframe(k, key);
            layer.decoded.push_back(key);
            if (!StrKeyIsFinite(key))
                return refuse("key " + std::to_string(k) + " of layer " + std::to_string(l) + " not finite");
            // Equal frames are allowed: 0, 5, 5, 9 passes and 0, 5, 3 is refused. The first key
            // may start at any frame.
            if (k > 0 && key.frame < previous) return refuse("keys of layer " + std::to_string(l) + " out of frame order");
            previous = key.frame;
        }
    }
    for (int32_t l = 0; l < count; ++l) {
        const StrLayer& layer = layers[static_cast<size_t>(l)];
        // Decoding is finished and the vectors no longer grow, so the pointers from data() hold
        // until the layers are reset.
        tracks[static_cast<size_t>(l)] = {layer.decoded.data(), static_cast<int32_t>(layer.decoded.size()), layer.textureCount};
    }
    framesPerSecond = fps;
    frameCount = frames;
    layerCount = count;
    return true;
}

namespace tal {

std::string DescribeEffectAnimation(CRes& resource) {
    auto* effect = dynamic_cast<CEZeffectRes*>(&resource);
    // A resource of another kind gives an empty description.
    if (!effect) return {};
    long textures = 0, keyframes = 0;
    for (int32_t l = 0; l < effect->layerCount; ++l) {
        textures += effect->layers[static_cast<size_t>(l)].textureCount;
        keyframes += effect->layers[static_cast<size_t>(l)].keyframeCount;
    }
    char line[160];
    // The version printed is the constant, which is also the file's, since Load refuses any other.
    // Text beyond 159 characters would be cut.
    std::snprintf(line, sizeof line, "effect v%d fps=%d frames=%d layers=%d textures=%ld keyframes=%ld",
                  CEZeffectRes::kVersion, effect->framesPerSecond, effect->frameCount, effect->layerCount, textures,
                  keyframes);
    return line;
}

}  // namespace tal
