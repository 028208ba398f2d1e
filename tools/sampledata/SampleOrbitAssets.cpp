/*
 * Paints the pictures for a group of effects pixel by pixel and puts them in the caller's file map
 * under their texture and sprite paths. Each painter works from the pixel's position and a few
 * parameters. The BMP pictures have no alpha and leave black where nothing is drawn, while the TGA
 * pictures and the fish's frames carry alpha. The fish's frames and its motions are filled in one
 * loop, because each clip names its frame by index.
 */
#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SprWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tal::tools {
namespace {

// The centre lies at 15.5, so shapes scaled to a radius of 15 or less stay inside the picture.
constexpr int kOrbitSide = 32;

// A coin seen at one of five turns: an ellipse whose width narrows to an edge and widens again.
std::vector<uint8_t> OrbitCoin(int face) {
    // The turns are 36 degrees apart, giving half-widths of about 15, 12.5, 6, 6 and 12.5 for
    // faces 1 to 5; a sixth would be back at 15. The added 2 keeps the divisor below above zero at
    // any angle.
    const float width = std::fabs(std::cos((face - 1) * kFxPi / 5.0f)) * 13.0f + 2.0f;
    return EncodeBmp24(kOrbitSide, kOrbitSide, [width](int x, int y) {
        const float c = (kOrbitSide - 1) / 2.0f;
        const float e = std::hypot((x - c) / width, (y - c) / 13.0f);
        if (e > 1.0f) return 0u;
        const float rim = e > 0.8f ? 0.7f : 1.0f;
        return FxRgb(1.0f * rim, 0.8f * rim, 0.25f * rim);
    });
}

// A soft round glow in a colour, black outside (drawn additively).
std::vector<uint8_t> OrbitGlowBmp(float r, float g, float b) {
    return EncodeBmp24(kOrbitSide, kOrbitSide, [=](int x, int y) {
        // Clamping has to come before the power: a negative base with the exponent 1.6 would give
        // NaN in the corners.
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kOrbitSide) / 15.0f), 1.6f);
        return FxRgb(r * v, g * v, b * v);
    });
}

// A round picture with an alpha edge: a disc with rays, a crescent or a star.
std::vector<uint8_t> OrbitStance(int kind) {
    return EncodeTga32(kOrbitSide, kOrbitSide, [kind](int x, int y) {
        const float r = FxRadius(x, y, kOrbitSide) / 15.0f;
        const float a = FxAngle(x, y, kOrbitSide);
        if (kind == 0) {  // sun
            // The cosine peaks eight times in a turn, so eight rays stand between 0.6 and 1.0 of
            // the radius, with a thin gap outside the disc's 0.55.
            const float rays = r < 1.0f && r > 0.6f && std::cos(a * 8.0f) > 0.3f ? 1.0f : 0.0f;
            const float disc = r < 0.55f ? 1.0f : 0.0f;
            return FxArgb(std::max(rays, disc), 1.0f, 0.75f, 0.2f);
        }
        if (kind == 1) {  // moon: a disc less a shifted disc
            // The bite is a circle of 10.5 pixels (0.7 x 15) around (20, 13), taken from a disc of
            // 12.75 around the centre.
            const float cut = std::hypot(x - 20.0f, y - 13.0f) / 15.0f;
            return FxArgb(r < 0.85f && cut > 0.7f ? 1.0f : 0.0f, 0.75f, 0.85f, 1.0f);
        }
        // The absolute value halves the cosine's period to 72 degrees, which makes five points,
        // and hides its change of sign after a full turn. The sixth power sharpens them; the
        // outline runs from 0.45 to 0.95.
        const float star = 0.45f + 0.5f * std::pow(std::fabs(std::cos(a * 2.5f)), 6.0f);  // five points
        return FxArgb(r < star ? 1.0f : 0.0f, 1.0f, 1.0f, 0.6f);
    });
}

// A flame-like soul, brightest low in the middle.
std::vector<uint8_t> OrbitSoul() {
    return EncodeBmp24(kOrbitSide, kOrbitSide, [](int x, int y) {
        const float c = (kOrbitSide - 1) / 2.0f;
        // The half-width grows from 6 at the top row to 13.75 at the bottom one, which gives the
        // taper; the brightest spot is at row 20.
        const float dx = (x - c) / (6.0f + 0.25f * y), dy = (y - 20.0f) / 12.0f;
        const float v = FxClamp01(1.0f - std::hypot(dx, dy));
        return FxRgb(v, v, v);
    });
}

// The fish seen from eight sides: an oval body with a tail, turned per side.
SprTrueColourImage OrbitFish(int side) {
    SprTrueColourImage image;
    image.width = 32;
    image.height = 24;
    const float turn = side * kFxPi / 4.0f;
    // Sides 0 and 4 get the shortest body, 0.35 of the length, and sides 2 and 6 the full one. At
    // full length the tail ends 15.4 pixels from the centre (1.4 x 11), just inside the picture.
    const float stretch = 0.35f + 0.65f * std::fabs(std::sin(turn));  // nose-on it looks short
    const float facing = std::cos(turn) >= 0.0f ? 1.0f : -1.0f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float u = (x - 15.5f) / (11.0f * stretch), v = (y - 11.5f) / 6.0f;
            const bool body = u * u + v * v < 1.0f;
            const float tail = -facing * u;
            // The fin widens away from the body, from 0.16 to 0.96 of the body's half-height. The
            // two overlap between 0.9 and 1.0, where the body's colour wins.
            const bool fin = tail > 0.9f && tail < 1.4f && std::fabs(v) < (tail - 0.8f) * 1.6f;
            image.argb.push_back(body ? 0xFF4FA8E0u : fin ? 0xFF2E6FA0u : 0u);
        }
    return image;
}

}  // namespace

void AddOrbitAndSphereAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    for (int face = 1; face <= 5; ++face) {
        char name[64];
        std::snprintf(name, sizeof name, "texture\\effect\\rl_richs_coin_b\\rcoin%d.bmp", face);
        PutEffectFile(files, name, OrbitCoin(face));
    }
    PutEffectFile(files, "texture\\effect\\rl_richs_coin_b\\light.bmp", OrbitGlowBmp(1.0f, 0.9f, 0.5f));
    PutEffectFile(files, "texture\\effect\\sun_stance\\sun_stance.tga", OrbitStance(0));
    PutEffectFile(files, "texture\\effect\\sun_stance\\lunar_stance.tga", OrbitStance(1));
    PutEffectFile(files, "texture\\effect\\sun_stance\\star_stance.tga", OrbitStance(2));
    PutEffectFile(files, "texture\\effect\\soul_collect\\soul_collect.bmp", OrbitSoul());
    PutEffectFile(files, "texture\\effect\\soul_unity\\soul_unity.bmp", OrbitGlowBmp(0.6f, 0.8f, 1.0f));

    // The fish: one action of eight motions, one per side.
    SprFile fish;
    ActFile act;
    // Action 0 has to exist before the loop adds motions to it.
    act.actions.emplace_back();
    for (int side = 0; side < 8; ++side) {
        fish.trueColour.push_back(OrbitFish(side));
        ActMotionSpec motion;
        ActClipSpec clip;
        // This equals the frame's place in trueColour because one frame is pushed per side, in the
        // same order.
        clip.spriteIndex = side;
        clip.spriteType = 1;
        motion.clips.push_back(clip);
        act.actions[0].push_back(motion);
    }
    const std::string fishFolder = "sprite\\\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8\\su_fishfeast\\";  // 이팩트
    PutEffectFile(files, fishFolder + "su_fishfeast.spr", BuildSpr(fish));
    PutEffectFile(files, fishFolder + "su_fishfeast.act", BuildAct(act));

    // The sun sphere: a fiery skin wrapped once around it, and the ring's white band.
    PutEffectFile(files, "texture\\effect\\sun_sovereign\\boom.tga", EncodeTga32(64, 64, [](int x, int y) {
                      // The bands value stays between 0.2 and 1.0, so green moves from 0.53 to
                      // 0.85 while red and alpha stay fixed. The inner sine bends the stripes from
                      // row to row.
                      const float bands = 0.6f + 0.4f * std::sin(x * 0.6f + std::sin(y * 0.3f) * 2.0f);
                      return FxArgb(0.85f, 1.0f, 0.45f + 0.4f * bands, 0.1f * bands);
                  }));
    PutEffectFile(files, "texture\\effect\\sun_sovereign\\ring_white.tga", EncodeTga32(64, 16, [](int, int y) {
                      // The two middle rows reach an alpha of 0.94 and the outermost rows 0.06.
                      return FxArgb(1.0f - std::fabs(y - 7.5f) / 8.0f, 1.0f, 0.95f, 0.8f);
                  }));
    // The pillar's ribbon fades upward.
    PutEffectFile(files, "texture\\effect\\alpha_down.tga", EncodeTga32(32, 32, [](int, int y) {
                      // Row 0 is opaque; dividing by 31, the last row's index, makes that row
                      // fully clear.
                      return FxArgb(1.0f - y / 31.0f, 1.0f, 1.0f, 1.0f);
                  }));
    const char* thunder[] = {"thunder_plazma_blast_a", "thunder_plazma_blast_b", "thunder_ball_d", "thunder_ball_e",
                             "thunder_ball_f"};
    for (int k = 0; k < 5; ++k)
        PutEffectFile(files, std::string("texture\\effect\\") + thunder[k] + ".bmp",
                      EncodeBmp24(kOrbitSide, kOrbitSide, [k](int x, int y) {
                          const float r = FxRadius(x, y, kOrbitSide) / 15.0f;
                          // The absolute value doubles the count of arms: 6 for the first name, 14
                          // for the last. The radius term twists them, and a whole multiplier lets
                          // them meet after a full turn.
                          const float bolt = std::fabs(std::sin(FxAngle(x, y, kOrbitSide) * (3 + k) + r * 4.0f));
                          const float v = FxClamp01(1.0f - r) * (0.4f + 0.6f * bolt);
                          return FxRgb(0.55f * v, 0.7f * v, v);
                      }));
    PutEffectFile(files, "texture\\warning_plane.tga", EncodeTga32(32, 32, [](int x, int y) {
                      const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
                      return FxArgb(edge ? 1.0f : 0.55f, 1.0f, 1.0f, 1.0f);
                  }));
}

}  // namespace tal::tools
