/*
 * Keeps a list of skill ids, draws a row for each and sends the one chosen back with GameModeMsg4.
 * Message 27 brings the list kind and Append adds one skill per call; PressOk and PressCancel both
 * close the window and then go through Answer. The kind decides which request Answer uses, so it
 * has to be set before the player chooses.
 */
#include "ui/windows/common/UISpellListWnd.h"

#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/NpcDialogCommon.h"

namespace {

constexpr int kSpellTitleMsg = 697;

}  // namespace

UISpellListWnd::UISpellListWnd() : UIItemIdentifyWnd(kWindowId) { title = MsgStr(kSpellTitleMsg); }

bool UISpellListWnd::Handles(int msg) const {
    switch (msg) {
        case 6: case 7: case 9: case 10: case 27: case 31: case 60: return true;
        default: return false;
    }
}

int UISpellListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 27) return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
    listKind = static_cast<int16_t>(a);
    return 0;
}

void UISpellListWnd::Append(intptr_t a, intptr_t) {
    skillIds.push_back(static_cast<int32_t>(a));
    // An empty entry goes in beside each id so that both lists grow together; DrawEntry takes its
    // texts from skillIds, by the same index.
    entries.emplace_back();
    SendMsg(this, 60);
}

void UISpellListWnd::Answer(int32_t skillId) {
    // Kind 0 sends request 163 with a zero behind the id. Another kind sends 256 and repeats the
    // kind, so kind 3 with skill 40 goes out as 256, 40, 3.
    if (listKind == 0)
        tal::ui::npc::GameModeMsg4(kSpellRequest, skillId, 0);
    else
        tal::ui::npc::GameModeMsg4(kKindSpellRequest, skillId, listKind);
}

void UISpellListWnd::PressOk() {
    // Without a row the choice is given up, as Cancel does: no id from
    // outside the list reaches the server.
    const bool inList = selected >= 0 && selected < static_cast<int>(skillIds.size());
    const int32_t skill = inList ? skillIds[static_cast<size_t>(selected)] : 0;
    Close();
    Answer(skill);
}

void UISpellListWnd::PressCancel() {
    Close();
    Answer(0);
}

void UISpellListWnd::DrawListTitle() { DrawTitleBar(true, title.c_str()); }

void UISpellListWnd::DrawEntry(int index, int top) {
    // Rows past the end of the ids draw nothing.
    if (index < 0 || index >= static_cast<int>(skillIds.size())) return;
    const int32_t skill = skillIds[static_cast<size_t>(index)];
    const std::string resource = GetSkillIdName(skill);
    if (CBitmapRes* icon = tal::ui::GetUiBitmap(TAL_UI_FOLDER "item\\" + resource + ".bmp")) DrawBitmap(8, top + 34, icon, true);
    const std::string name = GetSkillName(skill);
    TextOut(40, top + 38, name.c_str(), static_cast<int>(name.size()), 0, 12, 0, false, false);
}
