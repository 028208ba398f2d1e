/*
 * Builds the pictures and sprites the tests draw with, on disk first and then through the game's
 * own managers. Textures go straight from pixels to a TGA file, while a sprite pair is turned from
 * clips placed by their top-left corner into one image file and one action file under a shared
 * name. A file has to be written before its name is loaded, and the managers keep what they loaded
 * until they are emptied.
 */
#include "PrimFixtureFiles.h"

#include "3dlib/CTexMgr.h"
#include "ActWriter.h"
#include "SprWriter.h"
#include "TextureWriter.h"
#include "effect/prim/CEffectPrim.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "support/DiskPath.h"

namespace tal::test {
namespace {

// Where the effect textures lie, as the texture manager looks them up.
constexpr char kEffectTextureFolder[] = "data/texture/effect/";

// The file's clip position: the reader turns the offset of the image's
// centre, scaled, back into the top-left corner.
int32_t FileOffset(int corner, int size, float scale) {
    // Undoes the reader's centring: a corner at -8 on an image 8 high gives (-8 + 4) * scale, so
    // -4 at scale 1 and -2 at scale 0.5. The odd pixel goes to the centre, and the cast drops any
    // fraction.
    return static_cast<int32_t>(static_cast<float>(corner + size / 2 + size % 2) * scale);
}

}  // namespace

void UnloadPrimFiles() {
    // Sprite images hold texture pointers, so the sprites go first.
    CResMgr::GetInstance().UnloadAll();
    CTexMgr::GetInstance().UnloadAll();
}

void WritePrimTextures(const TempDir& dir) {
    for (const tools::NamedEffectTexture& t : tools::SampleEffectTextures())
        dir.Write(kEffectTextureFolder + t.file, tools::BuildEffectTga(t.texture));
}

CTexture* LoadPrimTexture(const std::string& file) {
    return CTexMgr::GetInstance().GetTexture(("effect\\" + file).c_str(), 0, 0);
}

void WriteEffectTexture(const TempDir& dir, const std::string& file, int side, const std::vector<uint32_t>& argb) {
    dir.Write(kEffectTextureFolder + file, tools::BuildEffectTga({side, side, argb}));
}

PrimSpritePair OneClipSprite(int actions, int motions, const PrimClip& clip, const std::string& image) {
    PrimSpritePair pair{image, {}};
    // Each motion gets its own copy of the clip, so a test can change one later without touching
    // the rest.
    pair.actions.assign(static_cast<size_t>(actions), std::vector<PrimMotion>(static_cast<size_t>(motions), {clip}));
    return pair;
}

void WritePrimSprite(const TempDir& dir, const std::string& name, const PrimSpritePair& pair) {
    const tools::EffectTexture image = tools::SampleEffectTexture(pair.image);
    tools::SprFile spr;
    spr.trueColour.push_back({static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height), image.argb});
    tools::ActFile act;
    for (const std::vector<PrimMotion>& action : pair.actions) {
        // Added before its motions, so an action without motions still keeps its index.
        act.actions.emplace_back();
        for (const PrimMotion& motion : action) {
            tools::ActMotionSpec spec;
            for (const PrimClip& c : motion) {
                tools::ActClipSpec clip;
                clip.x = FileOffset(c.left, image.width, c.scale);
                clip.y = FileOffset(c.top, image.height, c.scale);
                clip.spriteIndex = c.image;
                clip.spriteType = CSprRes::kTrueColour;
                clip.flags = c.mirrored ? 1 : 0;
                std::copy(c.colour.begin(), c.colour.end(), clip.colour);
                clip.scaleX = clip.scaleY = c.scale;
                clip.width = static_cast<uint32_t>(image.width);
                clip.height = static_cast<uint32_t>(image.height);
                spec.clips.push_back(clip);
            }
            act.actions.back().push_back(spec);
        }
    }
    const std::string path = DiskPath("data/sprite/" + name);
    dir.Write(path + ".spr", tools::BuildSpr(spr));
    dir.Write(path + ".act", tools::BuildAct(act));
}

void UsePrimSprite(CEffectPrim& prim, const std::string& name) {
    // An empty name stays empty, or the extension alone would be taken for a file name.
    prim.SetSprName(name.empty() ? name : name + ".spr");
    prim.SetActName(name.empty() ? name : name + ".act");
}

CTexture* SpriteImageTexture(const CEffectPrim& prim) {
    const CSprImage* image = prim.GetSprRes() ? prim.GetSprRes()->GetImage(CSprRes::kTrueColour, 0) : nullptr;
    return image ? image->texture : nullptr;
}

}  // namespace tal::test
