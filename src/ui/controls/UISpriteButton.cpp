/*
 * Draws a button face from an action file and a sprite file, both looked up by name in the
 * resource manager for each draw or size query. OnDraw lays out the clips of the current frame and
 * hands them to DrawClip, which picks the texture and copies it onto the canvas; with animate set,
 * OnDraw then steps the frame. The mouse handlers use RootFor to pass events on to the root window
 * in shifted coordinates.
 */
#include "ui/controls/UISpriteButton.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"

namespace {

template <class T>
T* LoadAs(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<T*>(CResMgr::GetInstance().Get(name.c_str()));
}

uint32_t ClipColour(const CActClip& clip) {
    const uint8_t* rgba = clip.colour;
    // The bytes 255, 128, 0, 64 become 0x40FF8000. The casts come before the shifts because 255 <<
    // 24 doesn't fit a 32-bit int.
    return static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
           static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

}  // namespace

void UISpriteButton::SetSprite(const std::string& fileName) {
    if (fileName.size() > kMaxNameBytes) return;
    // Three characters are cut without looking for a dot, so a.jpeg gives a.jspr. SetActName has
    // to come after this call, which overwrites actName.
    const std::string base = fileName.substr(0, fileName.size() >= 3 ? fileName.size() - 3 : 0);
    sprName = base + "spr";
    actName = base + "act";
}

bool UISpriteButton::Load(CActRes*& act, CSprRes*& sprite) {
    act = LoadAs<CActRes>(actName);
    sprite = LoadAs<CSprRes>(sprName);
    return act && sprite;
}

const uint32_t* UISpriteButton::Palette(const CSprRes* sprite) {
    if (!paletteName.empty())
        if (CPaletteRes* palette = LoadAs<CPaletteRes>(paletteName)) return palette->converted;
    // Also reached when a palette is named but can't be loaded.
    return sprite->palette;
}

int UISpriteButton::FrameImageSize(int actionIndex, int frameIndex, bool wantWidth) {
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (!Load(act, sprite)) return 0;
    const CActMotion* motion = act->GetMotion(actionIndex, frameIndex);
    const CActClip* clip = motion ? motion->GetClip(0) : nullptr;
    // The first clip alone counts, at its image's own size; anything missing gives 0.
    const CSprImage* image =
        clip && clip->spriteIndex >= 0 ? sprite->GetImage(clip->spriteType, clip->spriteIndex) : nullptr;
    if (!image) return 0;
    return wantWidth ? image->width : image->height;
}

int UISpriteButton::GetFrameWidth(int actionIndex, int frameIndex) {
    return FrameImageSize(actionIndex, frameIndex, true);
}

int UISpriteButton::GetFrameHeight(int actionIndex, int frameIndex) {
    return FrameImageSize(actionIndex, frameIndex, false);
}

void UISpriteButton::DrawClip(const CSprRes* sprite, const CActClip& clip, int left, int top) {
    const CSprImage* image = sprite->GetImage(clip.spriteType, clip.spriteIndex);
    if (!image || !canvas) return;
    CTexture* texture = nullptr;
    int u = 0, v = 0;
    if (clip.spriteType == CSprRes::kTrueColour) {
        texture = image->texture;
    } else if (g_renderer) {
        const uint32_t* colours = Palette(sprite);
        SprCell cell;
        // The image is added to the renderer's textures when the lookup finds none. The cell tells
        // where it lies: a u0 of 0.25 becomes column 64.
        texture = g_renderer->GetSprTexture(image, colours, &cell);
        if (!texture) texture = g_renderer->AddSprTexture(image, colours, &cell);
        u = static_cast<int>(cell.u0 * 256.0f);
        v = static_cast<int>(cell.v0 * 256.0f);
    }
    if (!texture) return;
    // Cut to the canvas rather than shifted: a layer hanging off the left edge loses its left part.
    canvas->DrawTextureScaled(0, 0, width, height, texture, image->width, image->height, 1.0f, 1.0f,
                              ClipColour(clip), false, left, top, u, v);
}

void UISpriteButton::OnDraw() {
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (!Load(act, sprite)) return;
    if (const CActMotion* motion = act->GetMotion(action, frame)) {
        int dx0 = 0, dy0 = 0, hw0 = 0, hh0 = 0;
        for (int i = 0; i < motion->clipCount; ++i) {
            const CActClip* clip = motion->GetClip(i);
            if (!clip || clip->spriteIndex == -1) continue;
            const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
            if (i == 0) {
                if (!image) continue;
                dx0 = clip->x;
                dy0 = clip->y;
                hw0 = image->width / 2;
                hh0 = image->height / 2;
                DrawClip(sprite, *clip, width / 2 - hw0, height / 2 - hh0);
                continue;
            }
            // Clip 0 is centred and the others keep their distance to it. In a 60 wide button
            // whose first image is 20 wide with x 5, clip 0 starts at 30 - 10 = 20 and a clip with
            // x 8 starts at 23.
            DrawClip(sprite, *clip, width / 2 + clip->x - dx0 - hw0, height / 2 + clip->y - dy0 - hh0);
        }
    }
    if (!animate) return;
    ++frame;
    // The action is put in range first, because the motion count below is looked up with it.
    if (action >= act->GetActionCount()) action = frame = 0;
    if (frame >= act->GetMotionCount(action)) frame = 0;
}

UIWindow* UISpriteButton::RootFor(int& px, int& py) {
    UIWindow* root = GetRoot();
    // Returning null for the button itself keeps the handlers from calling themselves without end.
    if (!root || root == this) return nullptr;
    px += x;
    py += y;
    return root;
}

void UISpriteButton::OnLBtnDown(int px, int py) {
    UIButton::OnLBtnDown(px, py);
    if (UIWindow* root = RootFor(px, py)) root->OnLBtnDown(px, py);
}

void UISpriteButton::OnLBtnDblClk(int px, int py) {
    // This call gets copies of px and py, so RootFor below still adds the offset just once.
    OnLBtnDown(px, py);
    if (UIWindow* root = RootFor(px, py)) root->OnLBtnDblClk(px, py);
}

void UISpriteButton::OnMouseMove(int px, int py) {
    if (UIWindow* root = RootFor(px, py)) root->OnMouseMove(px, py);
}

void UISpriteButton::OnMouseHover(int px, int py) {
    UIButton::OnMouseHover(px, py);
    if (UIWindow* root = RootFor(px, py)) root->OnMouseHover(px, py);
}

void UIHeadsprButton::OnDraw() {
    if (!canvas) return;
    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
    if (!Load(act, sprite)) return;
    const CActMotion* motion = act->GetMotion(0, 0);
    if (!motion) return;
    // Clip 1 is the one drawn; action, frame and animate have no effect here.
    const CActClip* clip = motion->GetClip(1);
    if (!clip || clip->spriteIndex < 0) return;
    DrawClip(sprite, *clip, 0, 0);
}
