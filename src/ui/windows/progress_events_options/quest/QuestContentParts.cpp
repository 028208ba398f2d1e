/*
 * Builds widgets for the detail contents of a quest. AddLabel and AddPicture place their widget
 * and add it to the content window, while MakeNpc leaves placing and adding to its caller. The
 * height AddPicture returns lets a caller stack parts by adding it to a running y.
 */
#include "ui/windows/progress_events_options/quest/QuestContentParts.h"

#include "resource/CBitmapRes.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "ui/controls/UIScrollWnd.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"

namespace tal::quest {

UIStaticText* AddLabel(UIScrollWnd& content, const std::string& text, int lx, int ly, int r, int g, int b) {
    auto* label = new UIStaticText;
    label->Create(content.GetTextWidth(text.c_str(), 0, 0, 12, true, false) + 4, 12);
    label->SetTextColor(r, g, b);
    label->SetText(text, 0);
    label->Move(lx, ly);
    content.AddChild(label);
    return label;
}

int AddPicture(UIScrollWnd& content, const std::string& file, int px, int py) {
    const std::string name = QuestPicture(file);
    const CBitmapRes* bitmap = tal::ui::GetUiBitmap(name);
    // Checked before anything is created: a missing bitmap adds no child, and the 0 makes a
    // caller's running y move on by its own margin alone.
    if (!bitmap) return 0;
    auto* picture = new UIStaticBitmap;
    picture->Create(bitmap->width, bitmap->height);
    picture->SetBitmap(name);
    picture->Move(px, py);
    content.AddChild(picture);
    return bitmap->height;
}

UINpcSprWnd* MakeNpc(const RenewQuestInfo& record) {
    if (record.spriteName.empty()) return nullptr;
    auto* npc = new UINpcSprWnd;
    npc->SetSprite(UINpcSprWnd::kDefaultWidth, UINpcSprWnd::kDefaultHeight, record.spriteName);
    if (!record.spriteParam.empty()) npc->SetNaviTarget(record.spriteParam, record.spriteValue1, record.spriteValue2);
    return npc;
}

}  // namespace tal::quest
