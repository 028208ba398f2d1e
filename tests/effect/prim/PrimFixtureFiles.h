#pragma once
// The textures and sprite pairs the primitive tests draw with: written by the
// effect and sprite tools' writers into the test's data folder, and loaded by
// name through the texture and resource managers, as the game loads its own.
#include "support/TempDir.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CEffectPrim;
class CTexture;

namespace tal::test {

// Everything the texture and resource managers hold goes: the pictures of
// earlier tests of the program, or the device's textures before the device.
void UnloadPrimFiles();

// Every sample texture of efftool under data/texture/effect/.
void WritePrimTextures(const TempDir& dir);
// An effect texture (a file name such as "fx_checker.tga") through the texture manager.
CTexture* LoadPrimTexture(const std::string& file);
// Pixels of our own as an effect texture of that file name.
void WriteEffectTexture(const TempDir& dir, const std::string& file, int side, const std::vector<uint32_t>& argb);

// One clip of a fixture sprite: the image's top-left corner at (left, top)
// image pixels from the anchor, whatever the scale.
struct PrimClip {
    int left = -4;
    int top = -8;
    int image = 0;  // -1: no image
    bool mirrored = false;
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
    float scale = 1.0f;
};
using PrimMotion = std::vector<PrimClip>;

// One true-colour image with the pixels of a sample texture, and actions of
// motions of clips.
struct PrimSpritePair {
    std::string image = "fx_checker.tga";
    std::vector<std::vector<PrimMotion>> actions;
};
// `actions` actions of `motions` motions, each of the one clip.
PrimSpritePair OneClipSprite(int actions, int motions, const PrimClip& clip,
                             const std::string& image = "fx_checker.tga");

// name.spr and name.act under data/sprite/ (a game name with '\\').
void WritePrimSprite(const TempDir& dir, const std::string& name, const PrimSpritePair& pair);
// The primitive shows the pair of that name, as the game's launchers set it;
// an empty name takes its sprite away.
void UsePrimSprite(CEffectPrim& prim, const std::string& name);
// The texture the loader made of the primitive's true-colour image 0.
CTexture* SpriteImageTexture(const CEffectPrim& prim);

}  // namespace tal::test
