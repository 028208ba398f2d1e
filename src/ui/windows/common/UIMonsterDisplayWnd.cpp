/*
 * Shows one sprite picture in a framed window. The name arrives by message and is kept as a
 * string; each draw builds the two file names from it and fetches them from the resource manager.
 */
#include "ui/windows/common/UIMonsterDisplayWnd.h"

#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"

void UIMonsterDisplayWnd::OnCreate(int, int) { MakeCloseButton(""); }

void UIMonsterDisplayWnd::OnDraw() {
    DrawTitleBar(true, nullptr);
    // The box starts at y 17 and ends 21 pixels above the bottom, since 17 + height - 38 is height
    // - 21.
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    if (spriteName.empty()) return;
    CResMgr& resources = CResMgr::GetInstance();
    const std::string spr = "npc\\" + spriteName + ".spr";
    const std::string act = "npc\\" + spriteName + ".act";
    // A missing file leaves the picture empty.
    if (!resources.ExistsByName(spr) || !resources.ExistsByName(act)) return;
    const auto* sprite = dynamic_cast<CSprRes*>(resources.GetByName(spr));
    const auto* actions = dynamic_cast<CActRes*>(resources.GetByName(act));
    DrawSpriteFrame(sprite, actions, 0, 0, kBoxWidth, kBoxHeight, 0, false, nullptr);
}

int UIMonsterDisplayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgSpriteName) {
        const char* text = reinterpret_cast<const char*>(a);
        // Copied, so the sender's text may go away after the call. A null name clears the picture.
        spriteName = text ? text : "";
        Invalidate();
        UIWindowMgr::GetInstance().BringToTop(this);
        return 0;
    }
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
