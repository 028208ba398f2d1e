// The star place question (window 119): ok sends the place kind back.
#include "ui/windows/common/UIStarPlaceAcceptWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kStarPlaceMsg = 1028;
constexpr int kStarLastPlaceMsg = 1263;
constexpr int kStarLastPlace = 10;
constexpr int kStarAnswer = 190;
// The tags of the saved state count from here; the place kind sits at 21702.
constexpr uint16_t kStarBeginTag = 21700;

}  // namespace

void UIStarPlaceAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    // The kind is cut to a signed byte before it is compared, so the text and the later answer
    // work from the same value.
    placeKind = static_cast<int8_t>(a);
    ShowText(MsgStr(placeKind == kStarLastPlace ? kStarLastPlaceMsg : kStarPlaceMsg));
}

void UIStarPlaceAcceptWnd::Answer(bool ok) {
    CloseBox();
    // A refusal sends nothing; the box just closes.
    if (ok) tal::ui::GameModeMsg(kStarAnswer, placeKind);
}

std::vector<uint8_t> UIStarPlaceAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kStarBeginTag);
    // Stored as an unsigned byte and cast back to int8_t in Restore, so -1 is written as 255 and
    // read as -1 again.
    out.U8(kStarBeginTag + 2, static_cast<uint8_t>(placeKind));
    return out.Finish();
}

void UIStarPlaceAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kStarBeginTag, [this](const tal::ui::StateRecord& record) {
        uint8_t kind = 0;
        // Going through Open rebuilds the question's text along with the kind.
        if (record.tag == kStarBeginTag + 2 && record.U8(kind)) Open(static_cast<int8_t>(kind), 0, 0);
    });
}
