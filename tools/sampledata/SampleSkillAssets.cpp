#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SprWriter.h"
#include "StrWriter.h"
#include "effect/skill/TalEffectStrTable.h"
#include "foundation/StringUtils.h"
#include "platform/CodePage.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace tal::tools {
namespace {

// "이팩트\" below the sprite folder.
const std::string kSkillFxSprites = "sprite\\\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8\\";

// A soft round glow of the colour, its alpha falling off to the rim.
std::vector<uint8_t> SkillGlow(int side, float r, float g, float b, float power) {
    return EncodeTga32(side, side, [=](int x, int y) {
        const float d = FxClamp01(FxRadius(x, y, side) / (side / 2.0f));
        return FxArgb(std::pow(1.0f - d, power), r, g, b);
    });
}

// A frost crystal: six thin arms around a bright middle.
std::vector<uint8_t> SkillCrystal(int side) {
    return EncodeTga32(side, side, [side](int x, int y) {
        const float d = FxRadius(x, y, side) / (side / 2.0f);
        const float a = FxAngle(x, y, side);
        const float arm = std::pow(std::abs(std::cos(3.0f * a)), 24.0f) * FxClamp01(1.0f - d);
        const float core = FxClamp01(1.0f - d * 3.0f);
        return FxArgb(std::max(arm, core), 0.75f + 0.25f * core, 0.9f, 1.0f);
    });
}

// Rippled water for the pond panels (black is clear in bitmaps).
std::vector<uint8_t> SkillPondWater() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.6f + std::sin(y * 0.4f) * 2.0f);
        const float fade = FxClamp01(1.0f - std::abs(y - 15.5f) / 16.0f);
        return FxRgb(0.15f * wave * fade, (0.45f + 0.3f * wave) * fade, (0.7f + 0.3f * wave) * fade);
    });
}

// A frost burst that loops for as long as its effect lives: a ring that
// breathes and turns, and a crystal that spins over it.
std::vector<uint8_t> SkillChillStr() {
    StrFile str;
    str.frameCount = 60;
    str.layers.resize(3);
    auto square = [](int32_t frame, float half, float alpha) {
        StrKey key;
        key.frame = frame;
        key.x = 320.0f;
        key.y = 240.0f;
        const float xs[4] = {-half, half, half, -half}, ys[4] = {-half, -half, half, half};
        std::copy(xs, xs + 4, key.xOffsets);
        std::copy(ys, ys + 4, key.yOffsets);
        key.colour[3] = alpha;
        key.srcBlend = 5;
        key.destBlend = 2;
        return key;
    };
    // Each layer: a set key, an adding key that grows and turns it, and a
    // closing key on frame 59; the play then starts over.
    auto layer = [&](const char* texture, float half, float grow, float turn, float alpha) {
        StrLayerFile file;
        file.textures = {texture};
        StrKey grower;
        grower.type = 1;
        for (float& v : grower.uv) v = 0.0f;
        for (float& v : grower.colour) v = 0.0f;
        const float xs[4] = {-grow, grow, grow, -grow}, ys[4] = {-grow, -grow, grow, grow};
        std::copy(xs, xs + 4, grower.xOffsets);
        std::copy(ys, ys + 4, grower.yOffsets);
        grower.rotation = turn;
        grower.colour[3] = -alpha / 60.0f;
        file.keys = {square(0, half, alpha), grower, square(59, half + 59.0f * grow, 0.0f)};
        return file;
    };
    str.layers[1] = layer("chill_ring.tga", 24.0f, 0.6f, 4.0f, 230.0f);
    str.layers[2] = layer("chill_crystal.tga", 14.0f, 0.2f, -9.0f, 255.0f);
    return BuildStr(str);
}

// A sprite of one soft dot in palette shades 1..8 of the colour, with one
// action of one motion.
void SkillDotSprite(std::map<std::string, std::vector<uint8_t>>& files, const std::string& base, int side, float r,
                    float g, float b) {
    SprFile sprite;
    SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = FxRadius(x, y, side) / (side / 2.0f);
            image.indices.push_back(d < 1.0f ? static_cast<uint8_t>(1 + static_cast<int>(d * 8.0f)) : 0);
        }
    sprite.indexed = {image};
    sprite.palette = SamplePalette(3);
    for (int i = 1; i <= 8; ++i) {
        const float k = 1.0f - static_cast<float>(i - 1) / 9.0f;
        sprite.palette[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(255.0f * r * k);
        sprite.palette[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(255.0f * g * k);
        sprite.palette[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(255.0f * b * k);
    }
    PutEffectFile(files, base + ".spr", BuildSpr(sprite));
    ActFile act;
    ActMotionSpec motion;
    ActClipSpec clip;
    clip.spriteIndex = 0;
    motion.clips = {clip};
    act.actions = {{motion}};
    PutEffectFile(files, base + ".act", BuildAct(act));
}

}  // namespace

void AddSkillEffectAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The keyframe burst of the frost source.
    PutEffectFile(files, "texture\\effect\\chill.str", SkillChillStr());
    PutEffectFile(files, "texture\\effect\\chill_ring.tga", SkillGlow(64, 0.55f, 0.8f, 1.0f, 0.6f));
    PutEffectFile(files, "texture\\effect\\chill_crystal.tga", SkillCrystal(64));
    // The pond's water panels (its glows use the shared alpha pictures).
    PutEffectFile(files, "texture\\effect\\pond_water.bmp", SkillPondWater());
    // The drifting sparks and the snow.
    SkillDotSprite(files, kSkillFxSprites + "particle1", 8, 0.85f, 1.0f, 0.45f);
    SkillDotSprite(files, kSkillFxSprites + "ef_snow", 6, 0.95f, 0.97f, 1.0f);
    // The icon of the status the practice server gives at entry (16), which
    // the player's status row shows.
    PutEffectFile(files, "texture\\effect\\\xec\x88\x98\xed\x94\x84\xeb\x9d\xbc\xea\xb8\xb0\xec\x9b\x80.tga",  // 수프라기움
                  SkillGlow(24, 1.0f, 0.85f, 0.35f, 0.8f));
}

void AddMissingSkillKeyframes(std::map<std::string, std::vector<uint8_t>>& files) {
    const auto lower = [](std::string name) {
        StrLowerMbcs(name);
        return name;
    };
    std::set<std::string> present;
    for (const auto& [name, bytes] : files) present.insert(lower(name));
    const std::vector<uint8_t> keys = SkillChillStr();
    for (const tal::StrFilesEntry& entry : tal::kStrFilesTable)
        tal::ForEachStrFileName(entry, [&](const std::string& name) {
            // The table names its files in the client's code page; the data's
            // folder names them in UTF-8, as every painter does.
            const std::string path = FxSlashed("texture\\effect\\" + tal::platform::ToUtf8(949, name));
            if (present.insert(lower(path)).second) files[path] = keys;
        });
}

std::vector<uint8_t> SampleEtcInfo() {
    // Fields end with '#', lines with a carriage return.
    const std::string text = "weather#sample.rsw#snow#\r\n";
    return {text.begin(), text.end()};
}

}  // namespace tal::tools
