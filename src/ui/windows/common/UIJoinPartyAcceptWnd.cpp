// The party invitation box (window 35).
#include "ui/windows/common/UIJoinPartyAcceptWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kPartyQuestionMsg = 94;
constexpr int kPartyAnswer = 60;
constexpr uint16_t kPartyBeginTag = 21750;

}  // namespace

// Takes the id that Answer sends back in a, and the name as a character pointer in b. Null in b
// gives an empty name.
void UIJoinPartyAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    id = static_cast<uint32_t>(a);
    shownName = b ? reinterpret_cast<const char*>(b) : "";
    ShowText(Bracketed(shownName, kPartyQuestionMsg));
}

void UIJoinPartyAcceptWnd::Answer(bool ok) {
    CloseBox();
    tal::ui::AcceptModeMsg(kPartyAnswer, id, ok ? 1 : 0);
}

std::vector<uint8_t> UIJoinPartyAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kPartyBeginTag);
    // Saves the bare name under tag 21752, without the question around it; Restore has Open build
    // the question again.
    out.Text(kPartyBeginTag + 2, shownName);
    return out.Finish();
}

void UIJoinPartyAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kPartyBeginTag, [this](const tal::ui::StateRecord& record) {
        if (record.tag != kPartyBeginTag + 2) return;
        const std::string name = record.Text();
        // The pointer is good only while the local string lives, which is enough because Open
        // copies the text into shownName.
        Open(0, reinterpret_cast<intptr_t>(name.c_str()), 0);
    });
}
