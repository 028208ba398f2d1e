/*
 * Paints one still frame of an NPC sprite and turns a click into a navigation request. SetSprite
 * has to come first, because it loads both resources and creates the window; OnDraw then paints
 * the clips of that same frame. Until SetNaviTarget has given a map name that is not empty, clicks
 * do nothing.
 */
#include "ui/windows/items/equipment/UINpcSprWnd.h"

#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/windows/navigation/CNaviMgr.h"

namespace {

constexpr int kNpcSprClickCursor = 2;

// The clips of the first frame of the first action, in order.
const CActMotion* FirstMotion(const CActRes* act) { return act ? act->GetMotion(0, 0) : nullptr; }

}  // namespace

UINpcSprWnd::~UINpcSprWnd() { naviMap.clear(); }

void UINpcSprWnd::SetSprite(int defaultWidth, int defaultHeight, const std::string& name) {
    CResMgr& res = CResMgr::GetInstance();
    const std::string actPath = "npc\\" + name + ".act";
    const std::string sprPath = "npc\\" + name + ".spr";
    // A file that does not exist leaves its pointer as it was, null in a new window, and OnDraw
    // then paints nothing but the key colour.
    if (res.ExistsByName(actPath)) act = dynamic_cast<CActRes*>(res.GetByName(actPath));
    if (res.ExistsByName(sprPath)) spr = dynamic_cast<CSprRes*>(res.GetByName(sprPath));
    int w = defaultWidth, h = defaultHeight;
    if (act && spr) {
        if (const CActMotion* motion = FirstMotion(act)) {
            for (const CActClip& clip : motion->clips) {
                if (clip.spriteIndex == -1) continue;
                if (const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex)) {
                    w = image->width;
                    h = image->height;
                }
                // The first clip that names a sprite settles the size, even when its image cannot
                // be found; the default size then stays.
                break;
            }
        }
    }
    Create(w, h);
}

void UINpcSprWnd::SetNaviTarget(const std::string& mapName, int targetX, int targetY) {
    naviMap = mapName;
    naviX = targetX;
    naviY = targetY;
}

void UINpcSprWnd::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
    if (!act || !spr) return;
    const CActMotion* motion = FirstMotion(act);
    if (!motion) return;
    for (const CActClip& clip : motion->clips) {
        if (clip.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) continue;
        // Each clip is copied to the corner at 0, 0 and the window follows its image, so the last
        // clip drawn decides the final size.
        if (image->width != width || image->height != height) Resize(image->width, image->height);
        // The window has the image's kept size: a halved image is not doubled.
        if (canvas) canvas->CopySpritePart(0, 0, image, clip, spr->palette, {.screenSize = false});
    }
}

void UINpcSprWnd::OnMouseShape(int, int) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(kNpcSprClickCursor);
}

void UINpcSprWnd::OnLBtnUp(int, int) {
    if (naviMap.empty()) return;
    CNaviMgr::GetInstance().StartNavi({naviMap, 0, kNaviOptions, 0, naviX, naviY, kNaviExtra});
}

int UINpcSprWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindow::SendMsg(sender, msg, a, b, c, d);
    return 0;
}
