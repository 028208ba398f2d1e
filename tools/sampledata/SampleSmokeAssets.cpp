/*
 * Generates stand-alone effect files from formulas: blob sprites with their action files, cloud
 * textures, two-key animations and one short sound. AddSmokePoisonAndStrAssets runs three helpers
 * in turn, each adding its own group to the shared file map; they write different paths, so none
 * relies on another's output. AddSmokeSprite and AddSmokeStr do the repeated work, while the
 * helpers above them mostly supply paths, colours and sizes. Everything is passed to PutEffectFile
 * under backslash paths.
 */
#include "SampleKindAssets.h"

#include "ActWriter.h"
#include "SampleEffectPixels.h"
#include "SampleMap.h"
#include "SprWriter.h"
#include "StrWriter.h"
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

namespace {

using SmokeFiles = std::map<std::string, std::vector<uint8_t>>;

// A true-colour sprite of `motions` motions: a soft blob of the colour that
// swells motion by motion, with `actions` equal actions.
void AddSmokeSprite(SmokeFiles& files, const std::string& path, uint32_t rgb, int motions, int actions = 1,
                    int side = 32) {
    SprFile sprite;
    sprite.palette = SamplePalette(7);
    for (int m = 0; m < motions; ++m) {
        SprTrueColourImage image;
        image.width = image.height = static_cast<uint16_t>(side);
        // The blob's outer edge as a share of the half side. Four motions give 0.6625, 0.775,
        // 0.8875 and 1.0, so the last one fills the picture.
        const float reach = 0.55f + 0.45f * static_cast<float>(m + 1) / static_cast<float>(motions);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float r = FxRadius(x, y, side) / (side / 2.0f) / reach;
                // The clamp has to come before the squaring below: outside the blob 1 - r is
                // negative, and its square would make the corners visible again.
                const float k = FxClamp01(1.0f - r);
                // Alpha sits in the top byte and falls off with the square, so k = 0.5 gives 63.
                // The colour is the same in every pixel, even where alpha is 0, and the mask keeps
                // stray high bits of rgb out of the alpha.
                image.argb.push_back(static_cast<uint32_t>(k * k * 255.0f) << 24 | (rgb & 0xFFFFFFu));
            }
        sprite.trueColour.push_back(image);
    }
    ActFile act;
    // Every action plays the same motions, and motion m shows image m through one clip. spriteType
    // 1 goes with the true-colour list, the one list of images filled above.
    for (int a = 0; a < actions; ++a) {
        std::vector<ActMotionSpec> action;
        for (int m = 0; m < motions; ++m) {
            ActMotionSpec motion;
            ActClipSpec clip;
            clip.spriteIndex = m;
            clip.spriteType = 1;
            motion.clips.push_back(clip);
            action.push_back(motion);
        }
        act.actions.push_back(action);
    }
    // Both files take the same path and differ in the extension alone, which keeps the images and
    // their actions a pair.
    PutEffectFile(files, "sprite\\" + path + ".spr", BuildSpr(sprite));
    PutEffectFile(files, "sprite\\" + path + ".act", BuildAct(act));
}

// A square keyed from frame 0 to the last frame (turned a quarter by then)
// over a keyless layer 0, with its picture beside it.
void AddSmokeStr(SmokeFiles& files, const std::string& path, int32_t frames, float halfSize, uint32_t rgb) {
    StrFile str;
    str.frameCount = frames;
    str.layers.resize(2);
    StrLayerFile& layer = str.layers[1];
    layer.textures = {"smoke_kind_glow.bmp"};
    StrKey first;
    first.x = 320;
    first.y = 240;
    for (int i = 0; i < 4; ++i) {
        // The four corners run round the square: (-,-), (+,-), (+,+), (-,+). Another order would
        // cross its edges.
        first.xOffsets[i] = i % 3 ? halfSize : -halfSize;
        first.yOffsets[i] = i < 2 ? -halfSize : halfSize;
    }
    // Copied after the position and corners are set, so the two keys differ in frame, rotation and
    // colour[3] alone.
    StrKey last = first;
    // Frames count from 0, so a 90-frame animation has its last key at 89.
    last.frame = frames - 1;
    last.rotation = 256;
    last.colour[3] = 0;
    layer.keys = {first, last};
    const std::string full = "texture\\effect\\" + path;
    PutEffectFile(files, full, BuildStr(str));
    // Cuts the path after its last backslash to put the picture in the animation's folder, where
    // the bare name in layer.textures refers to it. RL_fallen_angel\Penne.str gets
    // RL_fallen_angel\smoke_kind_glow.bmp. The name is fixed, so two animations in one folder
    // would compete for one picture; each one below has a folder to itself.
    PutEffectFile(files, full.substr(0, full.rfind('\\') + 1) + "smoke_kind_glow.bmp",
                  EncodeBmp24(32, 32, [rgb](int x, int y) {
                      // The glow fades to black toward the rim, as this picture format has no
                      // alpha to fade with.
                      const float k = FxClamp01(1.0f - FxRadius(x, y, 32) / 16.0f);
                      return FxRgb(((rgb >> 16) & 0xFF) / 255.0f * k, ((rgb >> 8) & 0xFF) / 255.0f * k,
                                   (rgb & 0xFF) / 255.0f * k);
                  }));
}

void AddSmokeSpriteKinds(SmokeFiles& files) {
    AddSmokeSprite(files, "이팩트\\m_ef03", 0xFFD070, 4);
    AddSmokeSprite(files, "이팩트\\bakuretsu_hadou\\bakuretsu_hadou", 0xFF7040, 6);
    AddSmokeSprite(files, "이팩트\\EF_POPCORN\\EF_POPCORN", 0xFFF0B0, 5);
    const char* immune[] = {"NOTHING", "WATER", "GROUND", "FIRE", "WIND", "POISON", "SAINT", "DARKNESS", "TELEKINESIS",
                            "UNDEAD"};
    const uint32_t immuneColours[] = {0xC0C0C0, 0x4090FF, 0xB08040, 0xFF5020, 0x80FF90,
                                      0x90E040, 0xFFFFD0, 0x6040A0, 0xC070FF, 0x708070};
    // Names and colours are matched by position, so both arrays need ten entries in the same
    // order.
    for (int i = 0; i < 10; ++i)
        AddSmokeSprite(files, std::string("이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_") + immune[i],
                       immuneColours[i], 4);
    AddSmokeSprite(files, "이팩트\\random_opt_spr\\yellow", 0xFFE040, 4);
    // Three equal actions here; the other sprites have one.
    AddSmokeSprite(files, "이팩트\\subject_aura\\subject_aura", 0x70D0FF, 4, 3);
    AddSmokeSprite(files, "이팩트\\book_of_dimension\\book_of_dimension", 0x9070FF, 6);
    AddSmokeSprite(files, "이팩트\\book_of_creatingstar\\book_of_creatingstar", 0xFFFF90, 6);
    AddSmokeSprite(files, "이팩트\\curse_explosion\\curse_explosion", 0xA03060, 6);
    AddSmokeSprite(files, "이팩트\\soul_reaper\\soul_reaper", 0x60FFD0, 6);
    AddSmokeSprite(files, "이팩트\\soul_shadow\\soul_shadow", 0x504070, 6);
    AddSmokeSprite(files, "이팩트\\soul_fairy\\soul_fairy", 0xFFB0F0, 6);
    AddSmokeSprite(files, "이팩트\\soul_falcon\\soul_falcon", 0xE0C090, 6);
    AddSmokeSprite(files, "이팩트\\soul_explosion\\soul_explosion", 0xFFFFFF, 6);
    AddSmokeSprite(files, "이팩트\\c_amdorin_effect", 0x40FFA0, 4);
    // The three bubble sizes are 16, 24 and the default 32 pixels a side.
    AddSmokeSprite(files, "이팩트\\black_bubble\\small\\blackbubble_small", 0x303040, 4, 1, 16);
    AddSmokeSprite(files, "이팩트\\black_bubble\\midium\\blackbubble_midium", 0x303040, 4, 1, 24);
    AddSmokeSprite(files, "이팩트\\black_bubble\\large\\blackbubble_large", 0x303040, 4);
    AddSmokeSprite(files, "이팩트\\굴뚝연기", 0xB0B0B8, 4);
    AddSmokeSprite(files, "이팩트\\sakura01", 0xFFB0C8, 2, 1, 12);
}

void AddSmokePoisonCloud(SmokeFiles& files) {
    PutEffectFile(files, "texture\\effect\\new_cloud_kill\\ef_cloud_circle.tga",
                  EncodeTga32(64, 64, [](int x, int y) {
                      const float r = FxRadius(x, y, 64) / 32.0f;
                      // Full strength at 0.85 of the half side, fading to nothing 0.12 to either
                      // side. The ring thus ends at 0.97, just inside the picture's edge.
                      const float ring = FxClamp01(1.0f - std::fabs(r - 0.85f) / 0.12f);
                      return FxArgb(ring, 0.4f, 0.9f, 0.3f);
                  }));
    // Quarter cells: swelling cloud puffs in row 0, ring and small puffs in row 2.
    PutEffectFile(files, "texture\\effect\\new_cloud_kill\\ef_cloud_kill.tga",
                  EncodeTga32(128, 128, [](int x, int y) {
                      // The remainders restart the coordinates every 32 pixels, so all sixteen
                      // cells hold the same round puff. Row 0 differs from the other three rows in
                      // its darker green.
                      const int cx = x % 32, cy = y % 32;
                      const float k = FxClamp01(1.0f - FxRadius(cx, cy, 32) / 16.0f);
                      const bool cloudRow = y / 32 == 0;
                      return FxArgb(k * k, cloudRow ? 0.45f : 0.65f, cloudRow ? 0.7f : 1.0f, 0.3f);
                  }));
    PutEffectFile(files, "texture\\effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga",
                  EncodeTga32(64, 64, [](int x, int y) {
                      // Each 32-pixel cell gets its own range from -1 to just under 1, so the
                      // picture holds four equal bolts.
                      const float u = static_cast<float>(x % 32) / 16.0f - 1.0f;
                      const float v = static_cast<float>(y % 32) / 16.0f - 1.0f;
                      // The bolt follows a sine down the cell, swinging 0.4 to each side. It fades
                      // out 0.15 from that line, about 2.4 pixels.
                      const float bolt = FxClamp01(1.0f - std::fabs(u - 0.4f * std::sin(v * 6.0f)) / 0.15f);
                      return FxArgb(bolt, 0.9f, 1.0f, 0.75f);
                  }));
}

void AddSmokeAnimations(SmokeFiles& files) {
    AddSmokeStr(files, "RL_fallen_angel\\Penne.str", 90, 30.0f, 0xF0F0FF);
    AddSmokeStr(files, "WL_TELEKINESIS_INTENSE.str", 40, 24.0f, 0xC080FF);
    AddSmokeStr(files, "new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str", 30, 6.0f, 0x80A0FF);
    // The mineffect copies are smaller variants under a parallel path: half size 4 instead of 6
    // here, with 20 frames instead of 30, and 8 instead of 12 for the arrow, whose 10 frames stay.
    AddSmokeStr(files, "mineffect\\new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str", 20, 4.0f,
                0x80A0FF);
    AddSmokeStr(files, "quadvortex\\tetra_ball_01_fire\\tetra_01_fire.str", 60, 10.0f, 0xFF6030);
    AddSmokeStr(files, "quadvortex\\tetra_ball_04_water\\tetra_04_water.str", 60, 10.0f, 0x4090FF);
    AddSmokeStr(files, "quadvortex\\tetra_ball_02_wind\\tetra_02_wind.str", 60, 10.0f, 0x60FF90);
    AddSmokeStr(files, "quadvortex\\tetra_ball_03_earth\\tetra_03_earth.str", 60, 10.0f, 0xC09040);
    AddSmokeStr(files, "new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str", 10, 12.0f, 0xFFFFE0);
    AddSmokeStr(files, "mineffect\\new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str", 10, 8.0f,
                0xFFFFE0);

    // A short falling tone as the owner lands.
    WavFile wav;
    // A fifth of a second at 22050 samples a second, which is 4410. The rate is not set on wav
    // here, so length and pitch hold as long as its default is that rate.
    const int samples = 22050 / 5;
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / 22050.0f;
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(samples);
        // The pitch heard is the slope of the phase, 500 - 1800t, so it falls from 500 Hz to about
        // 140 Hz at t = 0.2, not to the 320 the bracket suggests. The peak of 9000 stays well
        // inside 16 bits.
        const auto s = static_cast<int16_t>(std::sin(2.0f * kFxPi * (500.0f - 900.0f * t) * t) * 9000.0f * fade);
        // WAV samples are stored low byte first.
        wav.data.push_back(static_cast<uint8_t>(s & 0xFF));
        wav.data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    PutEffectFile(files, "wav\\effect\\t_공격력.wav", BuildWav(wav));
}

}  // namespace

void AddSmokePoisonAndStrAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddSmokeSpriteKinds(files);
    AddSmokePoisonCloud(files);
    AddSmokeAnimations(files);
}

}  // namespace tal::tools
