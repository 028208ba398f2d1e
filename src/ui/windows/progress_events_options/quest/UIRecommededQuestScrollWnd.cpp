/*
 * Fills the detail window for a recommended quest with three text blocks at fixed places and, if
 * the record names one, the NPC at the lower right. Build can be called again for another quest,
 * as it clears the earlier content first. The backgrounds are left key-coloured because the parent
 * draws the pictures behind them.
 */
#include "ui/windows/progress_events_options/quest/UIRecommededQuestScrollWnd.h"

#include "contents/quest/CRenewQuestMgr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"
#include "ui/windows/progress_events_options/quest/QuestContentParts.h"

UIRecommededQuestScrollWnd::UIRecommededQuestScrollWnd(int w, int h) : UIScrollWnd(w, h) {}

void UIRecommededQuestScrollWnd::OnCreate(int w, int h) {
    // Has to precede the base OnCreate, which then sees these sizes.
    vBarWidth = hBarHeight = 9;
    UIScrollWnd::OnCreate(w, h);
}

void UIRecommededQuestScrollWnd::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
}

void UIRecommededQuestScrollWnd::OnWheel(int delta) {
    if (vShown && vBar) SendMsg(vBar, 7, delta < 0 ? 15 : -15);
}

void UIRecommededQuestScrollWnd::Build(uint32_t id) {
    ClearContent();
    questId = id;
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return;
    const RecommendedQuestInfo& record = quests->GetRecommendedQuest(id);
    struct Box {
        int w, h, bx, by;
    };
    // Positions relative to this window, which the detail window places at y 62. The first block
    // thus starts at 74 and the third at 287, just inside the panels the parent blends in at 70
    // and 283.
    constexpr Box kBoxes[3] = {{306, 121, 18, 12}, {213, 60, 16, 157}, {199, 83, 18, 225}};
    for (size_t k = 0; k < 3; ++k) {
        auto* viewer = new UITagTextViewer;
        viewer->Create(kBoxes[k].w, kBoxes[k].h);
        viewer->Move(kBoxes[k].bx, kBoxes[k].by);
        viewer->background = kColourKey;
        // The middle block lies on the bare picture, without a blended panel, and gets a white
        // outline.
        if (k == 1) {
            viewer->style.colour = 0x2A2A2A;
            viewer->style.size = 12;
            viewer->style.bold = 1;
            viewer->outline = 1;
            viewer->outlineColour = 0xFFFFFF;
            viewer->lineGap = 4;
        }
        AddChild(viewer);
        for (const std::string& line : record.infoLists[k])
            viewer->SendMsg(this, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()));
    }
    if (UINpcSprWnd* npc = tal::quest::MakeNpc(record)) {
        npc->Move(width - npc->width - 40, height - npc->height - 10);
        AddChild(npc);
    }
    Invalidate();
}
