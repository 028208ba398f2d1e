#pragma once
// Sprite files for the kinds that draw sprites: one image of a shape in one
// palette colour, shown by every motion of one action.
#include "ActWriter.h"
#include "SprWriter.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>

namespace tal::test {

// `base`.spr and `base`.act: a `side` x `side` image whose pixels `inside`
// picks by their place from the centre in half-sides (-1 to 1), and an action
// of `motions` motions; motion m turns the image by m x `turn` degrees.
inline void WriteShapeSprite(const TempDir& dir, const std::string& base, int motions, uint8_t colourIndex,
                             bool (*inside)(float u, float v), int turn = 0, int side = 24) {
    tal::tools::SprFile sprite;
    tal::tools::SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    const float centre = (side - 1) / 2.0f;
    const float half = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.indices.push_back(inside((x - centre) / half, (y - centre) / half) ? colourIndex : 0);
    sprite.indexed = {image};
    sprite.palette = tal::tools::SamplePalette();
    dir.Write(base + ".spr", tal::tools::BuildSpr(sprite));
    tal::tools::ActFile act;
    act.actions.emplace_back();
    for (int m = 0; m < motions; ++m) {
        tal::tools::ActMotionSpec motion;
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = 0;
        clip.angle = m * turn;
        motion.clips = {clip};
        act.actions[0].push_back(motion);
    }
    dir.Write(base + ".act", tal::tools::BuildAct(act));
}

}  // namespace tal::test
