#pragma once
// Effect animations (".str"): a stack of layers, each with its texture names
// and keyframes that move, scale, rotate, colour and re-texture one
// screen-facing quad. Names stay in the file image and are used in place;
// keyframes are decoded once at load, since players step them every tick; a
// layer's textures are fetched on first use and held until the resource is
// emptied.
#include "resource/CFile.h"
#include "resource/CRes.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class CTexture;

// One 124-byte keyframe record, decoded.
struct StrKeyframe {
    static constexpr size_t kSize = 124;

    int32_t frame = 0;
    // 0 sets the layer's state; any other value adds to it once per frame.
    int32_t type = 0;
    float x = 0, y = 0;  // on a 640 x 480 reference screen
    float uv[4] = {};    // u, v, u width, v height
    float uv2[4] = {};
    float xOffsets[4] = {};
    float yOffsets[4] = {};
    float textureIndex = 0;
    int32_t animationMode = 0;
    float animationStep = 0;
    float rotation = 0;  // 1024 units to the full circle
    float colour[4] = {};  // red, green, blue, alpha, 0 to 255
    int32_t srcBlend = 0;
    int32_t destBlend = 0;
    int32_t stageMode = 0;
};

struct StrLayer {
    static constexpr int32_t kMaxTextures = 110;
    static constexpr size_t kNameSize = 128;

    int32_t textureCount = 0;
    std::array<CTexture*, kMaxTextures> textures = {};
    // Views of the name fields in the file image, cut at their terminator;
    // entries from textureCount on name "1.bmp".
    std::array<std::string_view, kMaxTextures> textureNames = {};
    int32_t keyframeCount = 0;
    // keyframeCount records of StrKeyframe::kSize bytes in the file image.
    const uint8_t* keyframes = nullptr;
    // The same records decoded by the loader.
    std::vector<StrKeyframe> decoded;

    // DefaultTexture for an index outside the names; otherwise the texture
    // "effect\<name>", fetched and locked on first use.
    CTexture* GetTexture(int index);
    // The same from "effect\<folder><name>", for animations kept in a subfolder.
    CTexture* GetTextureIn(int index, const char* folder);
    // False for an index outside the keyframes.
    bool GetKeyframe(int index, StrKeyframe& out) const;
    // The decoded key at the index; null outside them.
    const StrKeyframe* Key(int index) const {
        return index >= 0 && static_cast<size_t>(index) < decoded.size() ? &decoded[static_cast<size_t>(index)] : nullptr;
    }

private:
    CTexture* Fetch(int index, const std::string& folder);
};

// What stepping a layer reads each tick, packed together for the players'
// loop: its decoded keys and its texture count.
struct StrKeyTrack {
    const StrKeyframe* keys = nullptr;
    int32_t count = 0;
    int32_t textureCount = 0;
};

class CEZeffectRes : public CRes {
public:
    static constexpr int32_t kVersion = 148;
    static constexpr int32_t kMaxLayers = 60;
    static constexpr size_t kHeaderSize = 36;

    CEZeffectRes() = default;
    ~CEZeffectRes() override;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Unlocks every fetched texture, empties the layers and closes the file.
    void Reset() override;

    int32_t frameCount = 0;
    int32_t framesPerSecond = 0;  // kept; players step one frame per logic tick
    int32_t layerCount = 0;
    std::array<StrLayer, kMaxLayers> layers = {};
    // One per layer, over the layers' own decoded keys.
    std::array<StrKeyTrack, kMaxLayers> tracks = {};
    CFile file;
};

namespace tal {

// One line of facts about a loaded effect animation, for inspection tools;
// empty for other resources.
std::string DescribeEffectAnimation(CRes& resource);

}  // namespace tal
