/*
 * Makes thrown-item pictures, two effect textures, a spark sprite with its motion and a few
 * sounds, all computed from formulas. ItemPicture takes a shape test and a colour, and the shape
 * functions answer in coordinates from -1 to 1, so they do not depend on the picture's size.
 * AddItemAndBurstAssets at the end gives each result its name through PutEffectFile. Nothing is
 * random: the noise starts from a fixed seed, so every run yields the same samples.
 */
#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"
#include "SampleMap.h"

#include "ActWriter.h"
#include "SprWriter.h"
#include "WavWriter.h"

#include <cmath>
#include <functional>

namespace tal::tools {
namespace {

constexpr uint32_t kItemKey = 0xFF00FF;  // the pictures' transparent colour

// An item picture: a shape on the magenta key, shaded from the top left.
std::vector<uint8_t> ItemPicture(const std::function<bool(float u, float v)>& inside, float r, float g, float b) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [&](int x, int y) {
        // Pixel centres are used, which keeps shapes symmetrical: column 0 gives u = -0.96875 and
        // column 31 gives 0.96875. v grows with the row number.
        const float u = (x + 0.5f) / kSide * 2.0f - 1.0f, v = (y + 0.5f) / kSide * 2.0f - 1.0f;
        if (!inside(u, v)) return kItemKey;
        // The light is 1 where u + v is -1 or less, 0.825 at the centre and 0.65 where the sum
        // reaches 1.
        const float light = 0.65f + 0.35f * FxClamp01(0.5f - 0.5f * (u + v));
        return FxRgb(r * light, g * light, b * light);
    });
}

// A round belly centred at v = 0.25 with a neck above it. The belly's top is at v = -0.35 and the
// neck runs on to 0, so the two overlap without a gap.
bool ItemBottle(float u, float v) { return std::hypot(u, v - 0.25f) < 0.6f || (std::abs(u) < 0.18f && v < 0.0f && v > -0.85f); }
bool ItemStone(float u, float v) { return std::hypot(u * 1.2f, v) < 0.75f; }
// The half width shrinks from about 0.25 at v = -0.95 to about 0.05 at the other end. The added
// 0.04 keeps the two middle columns, at u = -0.03125 and 0.03125, filled right to the tip.
bool ItemBlade(float u, float v) { return std::abs(u) < 0.22f * (1.0f - v) * 0.5f + 0.04f && v > -0.95f && v < 0.95f; }
// Four points: along the axes the cosine term is 1 and the radius 0.9, on the diagonals it is 0
// and the radius 0.3. The sixth power makes the points slim; at 22.5 degrees the radius is already
// down to 0.375.
bool ItemStar(float u, float v) {
    const float a = std::atan2(v, u), r = std::hypot(u, v);
    return r < 0.3f + 0.6f * std::pow(std::abs(std::cos(2.0f * a)), 6.0f);
}
bool ItemCoin(float u, float v) { return std::hypot(u, v) < 0.8f; }
bool ItemSpores(float u, float v) { return std::hypot(u, v + 0.2f) < 0.55f || std::hypot(u * 0.6f, v - 0.45f) < 0.35f; }

// A crackle of lightning across the picture, bright in its core.
std::vector<uint8_t> ItemLightning() {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        // The two waves move the bolt at most 7 pixels from column 16, so its centre stays between
        // columns 9 and 23.
        const float centre = 16.0f + 5.0f * std::sin(y * 0.7f) + 2.0f * std::sin(y * 2.3f);
        const float k = FxClamp01(1.0f - std::abs(x - centre) / 4.0f);
        return FxArgb(k, 0.6f + 0.4f * k, 0.7f + 0.3f * k, 1.0f);
    });
}

// Flames filling the picture, for a dome of patches: hotter towards the bottom.
std::vector<uint8_t> ItemFlames() {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float t = y / float(kSide);
        const float lick = 0.5f + 0.5f * std::sin(x * 0.45f + y * 0.2f) * std::cos(x * 0.13f - y * 0.31f);
        // The top row is 0.35 throughout, because t is 0 there; lower down the licks and the
        // steady 0.2 share raise it, and the clamp cuts what exceeds 1.
        const float k = FxClamp01(0.35f + 0.65f * t * lick + 0.2f * t);
        return FxArgb(k, 1.0f, 0.35f + 0.55f * k * t, 0.1f * k);
    });
}

// A small bright spark sprite of one picture and one looping motion.
std::vector<uint8_t> ItemSparkSprite(float r, float g, float b) {
    SprFile sprite;
    sprite.version = 0x201;
    Palette palette{};
    palette[0] = 255, palette[2] = 255;  // entry 0: the key
    for (int i = 1; i < 256; ++i) {
        const float k = i / 255.0f;
        // The squared term lifts the bright end towards white. It can push a channel over 1, as
        // with r = 1 giving 1.3, so the clamp must come before the cast to a byte.
        palette[i * 4 + 0] = static_cast<uint8_t>(255.0f * FxClamp01(r * k + 0.3f * k * k));
        palette[i * 4 + 1] = static_cast<uint8_t>(255.0f * FxClamp01(g * k + 0.3f * k * k));
        palette[i * 4 + 2] = static_cast<uint8_t>(255.0f * FxClamp01(b * k + 0.3f * k * k));
    }
    sprite.palette = palette;
    SprIndexedImage image;
    image.width = image.height = 9;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const float k = FxClamp01(1.0f - FxRadius(x, y, 9) / 4.5f);
            // Index 0 is the key, so faint pixels take it and the visible ones start at about 50.
            // The full 40 + 215 is 255, the last palette entry. Pixels are appended row by row.
            image.indices.push_back(k > 0.05f ? static_cast<uint8_t>(40 + 215 * k) : 0);
        }
    sprite.indexed.push_back(image);
    return BuildSpr(sprite);
}

// One action of one motion with one clip, showing picture 0 of the spark sprite. The clip's 9 x 9
// size repeats the one in ItemSparkSprite, so change both together; delays gets one entry for the
// one action.
std::vector<uint8_t> ItemSparkAction() {
    ActFile act;
    ActMotionSpec motion;
    ActClipSpec clip;
    clip.spriteIndex = 0;
    clip.width = clip.height = 9;
    motion.clips.push_back(clip);
    act.actions.push_back({motion});
    act.delays.push_back(4.0f);
    return BuildAct(act);
}

// A short sound: a tone sliding from `from` to `to` Hz with a fading noise.
std::vector<uint8_t> ItemSound(float from, float to, float noise, float seconds) {
    constexpr uint32_t kRate = 22050;
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples;
    uint32_t seed = 12345;
    float phase = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // The phase is summed step by step because the pitch changes with each sample; the wave
        // then slides without jumps.
        phase += 2.0f * kFxPi * (from + (to - from) * t) / kRate;
        // The unsigned arithmetic wraps by design, and the 15 bits taken from the upper half
        // become a value from -1 to just under 1.
        seed = seed * 1103515245u + 12345u;
        const float hiss = (static_cast<float>((seed >> 16) & 0x7FFF) / 16384.0f - 1.0f) * noise;
        // Tone and noise shares add up to 1, so with noise between 0 and 1 the peak is 0.6, about
        // 19660 as a sample, and the cast cannot overflow. The falling factor fades the sound to
        // almost nothing at its end.
        const float v = (std::sin(phase) * (1.0f - noise) + hiss) * (1.0f - t) * 0.6f;
        samples.push_back(static_cast<int16_t>(v * 32767.0f));
    }
    return BuildWav(PcmWav(1, kRate, samples));
}

}  // namespace

void AddItemAndBurstAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string items = "texture\\유저인터페이스\\item\\";
    PutEffectFile(files, items + "빈병.bmp", ItemPicture(ItemBottle, 0.75f, 0.85f, 0.9f));
    PutEffectFile(files, items + "빈포션병.bmp", ItemPicture(ItemBottle, 0.85f, 0.85f, 0.95f));
    PutEffectFile(files, items + "돌.bmp", ItemPicture(ItemStone, 0.55f, 0.52f, 0.5f));
    PutEffectFile(files, items + "화염병.bmp", ItemPicture(ItemBottle, 0.95f, 0.45f, 0.15f));
    PutEffectFile(files, items + "버서크포션.bmp", ItemPicture(ItemBottle, 0.9f, 0.2f, 0.25f));
    PutEffectFile(files, items + "베넘나이프.bmp", ItemPicture(ItemBlade, 0.5f, 0.85f, 0.4f));
    PutEffectFile(files, items + "수리검.bmp", ItemPicture(ItemStar, 0.75f, 0.78f, 0.85f));
    PutEffectFile(files, items + "쿠나이_독.bmp", ItemPicture(ItemBlade, 0.45f, 0.75f, 0.45f));
    PutEffectFile(files, items + "쿠나이_화.bmp", ItemPicture(ItemBlade, 0.95f, 0.5f, 0.3f));
    PutEffectFile(files, items + "풍마_열화.bmp", ItemPicture(ItemStar, 0.95f, 0.55f, 0.3f));
    PutEffectFile(files, items + "폭탄버섯포자.bmp", ItemPicture(ItemSpores, 0.8f, 0.6f, 0.85f));
    PutEffectFile(files, items + "염산병.bmp", ItemPicture(ItemBottle, 0.6f, 0.95f, 0.4f));
    PutEffectFile(files, "texture\\effect\\coin_a.bmp", ItemPicture(ItemCoin, 1.0f, 0.85f, 0.3f));

    // The white spot is the ribbon painter's, the heal sound the heal column's.
    PutEffectFile(files, "texture\\effect\\elec1.tga", ItemLightning());
    PutEffectFile(files, "texture\\effect\\대폭발.tga", ItemFlames());
    // The sprite and its action share a stem and belong together, since the action refers to the
    // sprite's picture by index.
    PutEffectFile(files, "sprite\\이팩트\\particle7.spr", ItemSparkSprite(1.0f, 0.9f, 0.4f));
    PutEffectFile(files, "sprite\\이팩트\\particle7.act", ItemSparkAction());

    PutEffectFile(files, "wav\\effect\\닌자_던지기.wav", ItemSound(1800.0f, 900.0f, 0.5f, 0.25f));
    PutEffectFile(files, "wav\\effect\\G스포어익스플로젼.wav", ItemSound(160.0f, 60.0f, 0.7f, 0.6f));
    PutEffectFile(files, "wav\\effect\\T_전기.wav", ItemSound(90.0f, 140.0f, 0.8f, 0.7f));
    PutEffectFile(files, "wav\\effect\\T_안락한마법.wav", ItemSound(440.0f, 660.0f, 0.05f, 1.2f));
}

}  // namespace tal::tools
