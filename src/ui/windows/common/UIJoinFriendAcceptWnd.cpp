// The friend request box (window 109): its question holds the name itself.
#include "ui/windows/common/UIJoinFriendAcceptWnd.h"

#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kFriendQuestionMsg = 818;
constexpr int kFriendAnswer = 175;
// The name is saved under this tag plus 2, that is 21602; GetStateData and Restore must agree on
// it.
constexpr uint16_t kFriendBeginTag = 21600;

}  // namespace

void UIJoinFriendAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    // Both ids are kept only to be sent back by Answer; the question itself needs just the name.
    accountId = static_cast<uint32_t>(a);
    characterId = static_cast<uint32_t>(b);
    // The text is copied into the member, so the caller's buffer need not outlive this call. Null
    // leaves the name empty.
    shownName = c ? reinterpret_cast<const char*>(c) : "";
    ShowText(tal::FormatMessageText(MsgStr(kFriendQuestionMsg), {shownName}));
}

void UIJoinFriendAcceptWnd::Answer(bool ok) {
    CloseBox();
    tal::ui::AcceptModeMsg(kFriendAnswer, accountId, characterId, ok ? 1 : 0);
}

std::vector<uint8_t> UIJoinFriendAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kFriendBeginTag);
    out.Text(kFriendBeginTag + 2, shownName);
    return out.Finish();
}

void UIJoinFriendAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kFriendBeginTag, [this](const tal::ui::StateRecord& record) {
        if (record.tag != kFriendBeginTag + 2) return;
        // This local string keeps the characters alive while Open copies them from the bare
        // pointer.
        const std::string name = record.Text();
        Open(0, 0, reinterpret_cast<intptr_t>(name.c_str()));
    });
}
