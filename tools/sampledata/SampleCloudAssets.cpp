/*
 * Paints cloud, projectile and sprite files from small formulas and hands them to PutEffectFile
 * under backslash paths. Plain pictures and sounds come from one function each, while
 * CloudShapeSprite turns a shading function into a matching pair of .spr and .act files. The
 * shading functions see a pixel only as u and v between -1 and 1, with v growing from the first
 * row to the last, so a shape does not depend on the sprite's side length.
 * AddCloudProjectileAndSpriteAssets holds the shapes of the sprites and is the one entry point.
 */
#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SprWriter.h"
#include "StrWriter.h"
#include "WavWriter.h"

#include <cmath>
#include <functional>
#include <string>

namespace tal::tools {
namespace {

// "이팩트/" and "몬스터/" below the sprite folder, as the files lie on disk.
const std::string kCloudFxSprites = "sprite\\\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8\\";
const std::string kCloudMonsterSprites = "sprite\\\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0\\";

// A soft lump of cloud; each variant bulges elsewhere.
std::vector<uint8_t> CloudLump(int variant) {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [variant](int x, int y) {
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // Three lumps, 2.6 radians apart on an ellipse round the middle; variant 1 starts at
            // 1.3 radians, variant 2 at 2.6. Centre and radius reach at most 31.5 + 11 + 18 =
            // 60.5, so no lump is cut off by the edge at 64.
            const float a = static_cast<float>(k * 2 + variant) * 1.3f;
            const float cx = 31.5f + 11.0f * std::cos(a), cy = 33.0f + 6.0f * std::sin(a);
            // The strongest lump counts, not the sum, so places where lumps overlap do not become
            // brighter than a single middle.
            v = std::max(v, FxClamp01(1.0f - std::hypot(x - cx, y - cy) / 18.0f));
        }
        return FxArgb(std::pow(v, 0.7f), 0.95f, 0.96f, 1.0f);
    });
}

// A pair of lips, or a money pocket tied at the top.
std::vector<uint8_t> CloudKiss() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float u = (x - 15.5f) / 16.0f, v = (y - 15.5f) / 16.0f;
        const float edge = 0.35f * (1.0f - u * u);
        // The lower bound of 0.04 parts the lips: rows 15 and 16 have v of -0.031 and 0.031 and
        // stay black.
        const bool lips = std::abs(v) < edge && std::abs(v) > 0.04f && std::abs(u) < 0.9f;
        return lips ? FxRgb(0.95f, 0.2f, 0.35f) : 0u;
    });
}

std::vector<uint8_t> CloudPocket() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float u = (x - 15.5f) / 16.0f, v = (y - 15.5f) / 16.0f;
        const bool bag = std::hypot(u, v - 0.2f) < 0.6f;
        const bool knot = std::abs(u) < 0.2f && v < -0.35f && v > -0.75f;
        const bool mark = std::abs(u) < 0.06f && std::abs(v - 0.2f) < 0.35f;
        // The mark is tested first, as it lies inside the bag and would be hidden by it.
        return mark ? FxRgb(1.0f, 0.95f, 0.5f) : bag || knot ? FxRgb(0.85f, 0.6f, 0.25f) : 0u;
    });
}

// A sprite of one image that `shade` paints (palette index per pixel, 0
// clear) and an action of `motions` motions, each turned `turn` degrees
// further than the one before.
void CloudShapeSprite(std::map<std::string, std::vector<uint8_t>>& files, const std::string& base, int side,
                    int motions, int turn, const std::function<uint8_t(float u, float v)>& shade) {
    SprFile sprite;
    SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The middle lies between two pixels when side is even: with 24 it is 11.5, and u runs
            // from -0.958 to 0.958.
            const float c = (side - 1) / 2.0f;
            image.indices.push_back(shade((x - c) / (side / 2.0f), (y - c) / (side / 2.0f)));
        }
    sprite.indexed = {image};
    // The palette is chosen by the length of the path in bytes, so renaming a sprite can change
    // its colours though its indices stay the same.
    sprite.palette = SamplePalette(static_cast<uint8_t>(base.size()));
    PutEffectFile(files, base + ".spr", BuildSpr(sprite));
    ActFile act;
    act.actions.emplace_back();
    for (int m = 0; m < motions; ++m) {
        ActMotionSpec motion;
        ActClipSpec clip;
        clip.spriteIndex = 0;
        // With a turn of 90 the angles are 0, 90, 180 and 270; a turn of 0 gives motions that look
        // alike.
        clip.angle = m * turn;
        motion.clips = {clip};
        act.actions[0].push_back(motion);
    }
    PutEffectFile(files, base + ".act", BuildAct(act));
}

// Rings of palette indices from the middle out: a soft-looking dot.
uint8_t CloudDot(float u, float v, uint8_t first) {
    const float r = std::hypot(u, v);
    // r stays below 0.9, so r * 4 is cut to a number from 0 to 3: a dot with first 16 uses the
    // indices 16 to 19.
    return r < 0.9f ? static_cast<uint8_t>(first + static_cast<int>(r * 4.0f)) : 0;
}

// The cannon ball: a glowing ball in the middle of the design screen that
// pulses over thirty frames.
std::vector<uint8_t> CloudCannonBallStr() {
    StrFile str;
    str.frameCount = 30;
    str.layers.resize(2);
    StrLayerFile& layer = str.layers[1];
    // Has to match the name under which the ball's picture is written beside the .str file.
    layer.textures = {"cannonball.bmp"};
    // The first and last keys have the same size and the middle one is larger, so a repeat starts
    // where the run ended. 29 is the last of the 30 frames.
    for (int frame : {0, 15, 29}) {
        StrKey key;
        key.frame = frame;
        key.x = 320;
        key.y = 240;
        const float half = frame == 15 ? 16.0f : 12.0f;
        for (int i = 0; i < 4; ++i) {
            // The corners go round the square: (-,-), (+,-), (+,+), (-,+). i % 3 is 0 for the
            // first and the last of them, which share the negative x.
            key.xOffsets[i] = i % 3 ? half : -half;
            key.yOffsets[i] = i < 2 ? -half : half;
        }
        layer.keys.push_back(key);
    }
    return BuildStr(str);
}

std::vector<uint8_t> CloudBallPicture() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kSide) / 15.0f), 1.2f);
        return FxRgb(v, 0.65f * v, 0.3f * v);
    });
}

// A short sound: a falling tone, or a creak.
std::vector<uint8_t> CloudWhoosh(float from, float to) {
    std::vector<int16_t> samples;
    constexpr int kRate = 22050, kLength = kRate / 3;
    float phase = 0.0f;
    for (int i = 0; i < kLength; ++i) {
        const float t = static_cast<float>(i) / kLength;
        // The phase is summed step by step because the pitch changes; multiplying the time by the
        // current pitch would give another frequency than the one meant.
        phase += 2.0f * kFxPi * (from + (to - from) * t) / kRate;
        samples.push_back(static_cast<int16_t>(9000.0f * (1.0f - t) * std::sin(phase)));
    }
    return BuildWav(PcmWav(1, kRate, samples));
}

}  // namespace

void AddCloudProjectileAndSpriteAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // Clouds, the floating pictures and the puff and sparkle sprites.
    for (int i = 1; i <= 4; ++i) PutEffectFile(files, "texture\\effect\\cloud" + std::to_string(i) + ".tga", CloudLump(i));
    PutEffectFile(files, "texture\\effect\\kiss.bmp", CloudKiss());
    PutEffectFile(files, "texture\\effect\\pocket.bmp", CloudPocket());
    CloudShapeSprite(files, kCloudFxSprites + "particle3", 24, 4, 0, [](float u, float v) { return CloudDot(u, v, 16); });
    CloudShapeSprite(files, kCloudFxSprites + "particle2", 16, 4, 45, [](float u, float v) {
        return std::abs(u) < 0.15f || std::abs(v) < 0.15f ? CloudDot(u, v, 40) : uint8_t{0};
    });
    PutEffectFile(files, "wav\\effect\\su_cn_powdering.wav", CloudWhoosh(900.0f, 300.0f));

    // The cannon ball (full and reduced), the spears and the spirit.
    for (const char* prefix : {"", "mineffect\\"}) {
        const std::string folder = std::string("texture\\effect\\") + prefix + "new_cart_cannon\\new_cart_cannon\\";
        PutEffectFile(files, folder + "new_cart_cannon.str", CloudCannonBallStr());
        PutEffectFile(files, folder + "cannonball.bmp", CloudBallPicture());
    }
    CloudShapeSprite(files, kCloudFxSprites + "sv_stemspear\\sv_stemspear", 32, 2, 0, [](float u, float v) {
        // The tip widens from 0.08 at v = -1 to nearly 0.23 at v = -0.5, where the shaft goes back
        // to 0.08.
        const float width = 0.08f + (v < -0.5f ? 0.3f * (v + 1.0f) : 0.0f);
        return std::abs(u) < width ? static_cast<uint8_t>(v < -0.5f ? 70 : 80) : uint8_t{0};
    });
    CloudShapeSprite(files, kCloudMonsterSprites + "svg_spirit", 32, 4, 90, [](float u, float v) {
        return std::hypot(u, v) < 0.6f && std::hypot(u - 0.25f, v - 0.2f) > 0.25f ? CloudDot(u, v, 150) : uint8_t{0};
    });

    // The carrots, the meteor, the root and the three spirits (twelve
    // motions, one per direction).
    const std::string carrots = kCloudFxSprites + "su_frenzycarrotbeat\\su_frenzycarrotbeat";
    CloudShapeSprite(files, carrots, 32, 16, 10, [](float u, float v) {
        // The body narrows downwards, from a half-width of 0.29 at v = -0.6 to 0.05 at v = 1.
        const bool body = std::abs(u) < 0.3f * (1.0f - v) * 0.5f + 0.05f && v > -0.6f;
        const bool leaves = v <= -0.6f && v > -0.95f && std::abs(u) < 0.2f;
        return body ? uint8_t{60} : leaves ? uint8_t{120} : uint8_t{0};
    });
    CloudShapeSprite(files, kCloudFxSprites + "su_cn_meteor\\su_cn_meteor", 48, 16, 15,
                   [](float u, float v) { return CloudDot(u, v, 90); });
    CloudShapeSprite(files, kCloudFxSprites + "su_sv_roottwist\\su_sv_roottwist", 32, 6, 20, [](float u, float v) {
        return std::abs(u - 0.3f * std::sin(v * 6.0f)) < 0.15f ? uint8_t{130} : uint8_t{0};
    });
    const struct {
        const char* colour;
        uint8_t index;
    } spirits[] = {{"green", 170}, {"red", 190}, {"blue", 210}};
    for (const auto& spirit : spirits) {
        const uint8_t index = spirit.index;
        // The colour's name goes only into the file name. What shows comes from the index and from
        // the palette that the path's length selects.
        CloudShapeSprite(files, kCloudFxSprites + "su_spritemable\\su_spritemable_" + spirit.colour, 24, 12, 30,
                       [index](float u, float v) {
                           const bool head = std::hypot(u, v + 0.2f) < 0.45f;
                           const bool tail = std::abs(u) < 0.12f && v > 0.1f && v < 0.9f;
                           return head || tail ? index : uint8_t{0};
                       });
    }
    PutEffectFile(files, "wav\\effect\\su_roottwist.wav", CloudWhoosh(200.0f, 120.0f));
}

}  // namespace tal::tools
