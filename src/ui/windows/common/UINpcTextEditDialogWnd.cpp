/*
 * Asks for a line of text for an NPC, in which the player's items may be linked.
 * AddMegaphoneItemTag makes the tag control with the first link, and OnDraw rebuilds its tags from
 * the edit's text and drops the control when none is left. On OK, OnButton cuts the text to one
 * line, runs the word and link checks, and then gives the current mode the NPC's id, the plain
 * text and, if there is one, the linked form.
 */
#include "ui/windows/common/UINpcTextEditDialogWnd.h"

#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"

#include <string>

namespace {

using namespace tal::ui::npc;

constexpr int kNpcTextFilteredMsg = 14;
constexpr int kNpcTextLinkRefusedMsg = 3042;
constexpr intptr_t kNpcTextRefusalColour = 255;
// What a replayed OK puts into the edit: "temporary".
constexpr char kNpcTextReplayStandIn[] = "\xC0\xD3\xBD\xC3";

// The match is case-sensitive, and a single tag without its partner is enough.
bool NpcTextHasLinkTags(const std::string& text) {
    for (const char* tag : {"<ITEML>", "</ITEML>", "<NAVIL>", "</NAVIL>"})
        if (text.find(tag) != std::string::npos) return true;
    return false;
}

}  // namespace

UINpcTextEditDialogWnd::UINpcTextEditDialogWnd() = default;
UINpcTextEditDialogWnd::~UINpcTextEditDialogWnd() = default;

void UINpcTextEditDialogWnd::OnCreate(int w, int h) {
    MakeEditAndOk(w, h, kTextMaxChars, kEditId);
    UIWindowMgr::GetInstance().SetFocus(edit);
}

void UINpcTextEditDialogWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, width, height);
    if (!tagCtrl || !edit) return;
    // The text may have been edited since the last draw, so the tags are built anew here. Once the
    // control is dropped, OnButton finds no linked text from it, and the next link creates a fresh
    // one.
    tagCtrl->SetSourceText(edit->GetText(), edit->width);
    tagCtrl->BuildText();
    if (tagCtrl->tags.empty()) tagCtrl.reset();
}

bool UINpcTextEditDialogWnd::AddMegaphoneItemTag(const ItemInfo& item) {
    if (!edit) return false;
    // If the link is refused below, the control stays until the next OnDraw finds it without tags.
    if (!tagCtrl) tagCtrl = std::make_unique<UIItemTagOnMegaPhone>(this, edit);
    if (!tagCtrl->CanAddTag(item.GetDisplayName(), edit->width / 2)) return false;
    // CanAddTag left the text with the new caption in the source text.
    edit->SetText(tagCtrl->sourceText.c_str());
    edit->MoveCaretToEnd();
    tagCtrl->AddItemTag(item, kTagColour);
    Invalidate();
    return true;
}

int UINpcTextEditDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Button messages are taken before the RefusedForMail check, so that check does not hold them
    // back.
    if (msg == 6) {
        OnButton(a, b, c, d);
        return 0;
    }
    if (RefusedForMail()) return 0;
    if (msg == 28) {
        npcId = static_cast<int64_t>(static_cast<uint32_t>(a));
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UINpcTextEditDialogWnd::RefuseLinks() {
    edit->SetText("");
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kNpcTextLinkRefusedMsg), kNpcTextRefusalColour, 0, 0);
}

void UINpcTextEditDialogWnd::OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Recorded before the early returns, so a press that is refused further down is recorded as
    // well.
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if (!edit) return;
    // During a replay the edit is filled here so that an OK gets past the return for empty text
    // below.
    if (CReplayMgr::GetInstance().GetState() == CReplayMgr::kPlaying) edit->SetText(kNpcTextReplayStandIn);
    if (a != kOkControl) return;
    std::string text = edit->GetText();
    if (text.empty()) return;
    if (const size_t stop = text.find_first_of("\r\n"); stop != std::string::npos) {
        text.resize(stop);
        edit->SetText(text.c_str());
    }
    // The window stays open with the text in red, so the player can change it and press OK again.
    if (CMannerFilter::GetInstance().ContainsWord(text.c_str())) {
        edit->SetTextColor(255, 0, 0, -1);
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kNpcTextFilteredMsg), kNpcTextRefusalColour, 0, 0);
        return;
    }
    const std::string composed = edit->GetComposedText();
    const std::string linked = tagCtrl ? tagCtrl->composed : std::string();
    // Links can come from the edit's composed text or from the tag control, but just one source
    // may be in use; typed tags or both sources together are refused.
    if (NpcTextHasLinkTags(text) || (!composed.empty() && !linked.empty())) {
        RefuseLinks();
        return;
    }
    std::string sent;
    bool hasLinked = false;
    if (!composed.empty()) {
        sent = composed, hasLinked = true;
    } else if (!linked.empty()) {
        const CTagMgr* tags = CTagMgr::GetInstance();
        if (tags && tags->HasForeignItemLink(linked)) {
            edit->SetText("");
            return;
        }
        sent = linked, hasLinked = true;
    }
    const int64_t npc = npcId;
    // The mode gets raw pointers to text and sent, which live only until this method returns, so a
    // receiver has to copy what it keeps. The last argument is 0 when nothing is linked.
    CurrentModeMsg(kTextRequest, static_cast<intptr_t>(npc), reinterpret_cast<intptr_t>(text.c_str()),
                   hasLinked ? reinterpret_cast<intptr_t>(sent.c_str()) : 0);
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}
