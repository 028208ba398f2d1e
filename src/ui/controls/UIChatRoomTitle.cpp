/*
 * Keeps its own copy of the room record that comes in by message; drawing and double clicks work
 * from that copy, so the sender's record is not needed afterwards. The room's kind decides three
 * things: whether the counts are shown, which icon is drawn and what a double click does.
 */
#include "ui/controls/UIChatRoomTitle.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kNoCounts = 3;

CBitmapRes* Piece(const char* name) { return tal::ui::GetUiBitmap(std::string(kUiFolder) + name); }

}  // namespace

int UIChatRoomTitle::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgTitle: {
        const auto* record = reinterpret_cast<const ChatRoomTitleRecord*>(a);
        if (!record) return 0;
        room = *record;
        fontKind = static_cast<int32_t>(b);
        // Only the first line of the title is kept: "Tea\rcakes" becomes "Tea", shown as "Tea
        // (2/8)" with 2 of 8 members.
        const size_t cr = room.title.find('\r');
        if (cr != std::string::npos) room.title.resize(cr);
        ShowTitle(room.kind == kNoCounts ? room.title
                                         : tal::FormatMessageText("%s (%d/%d)", {room.title, room.members, room.limit}));
        return 0;
    }
    case 6:
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIChatRoomTitle::OnLBtnDblClk(int, int) {
    if (room.kind == kNoCounts) return;
    if (room.kind == 0) {
        if (UIWindow* password = UIWindowMgr::GetInstance().MakeWindow(kPasswordWindow))
            password->SendMsg(nullptr, kMsgPasswordRoom, room.roomId);
        return;
    }
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeJoinRoom, room.roomId, 0, 0, 0);
}

void UIChatRoomTitle::OnDraw() {
    ClearDC(kColourKey);
    const auto width0 = [](CBitmapRes* b) { return b ? b->width : 0; };
    const auto height0 = [](CBitmapRes* b) { return b ? b->height : 0; };
    CBitmapRes* lu = Piece("sysbox_lu.bmp");
    CBitmapRes* ru = Piece("sysbox_ru.bmp");
    CBitmapRes* mu = Piece("sysbox_mu.bmp");
    CBitmapRes* ld = Piece("sysbox_ld.bmp");
    CBitmapRes* rd = Piece("sysbox_rd.bmp");
    CBitmapRes* md = Piece("sysbox_md.bmp");
    CBitmapRes* arrow = Piece("sysbox_arr_l.bmp");
    // Rounded up so that the 12 wide tiles leave no gap between the ends: a width of 100 gives 87
    // / 12 = 7 tiles, from 12 to 96.
    const int pieces = (width - 24 + 11) / 12;
    DrawBitmap(0, 0, lu, false);
    DrawBitmap(width - width0(ru), 0, ru, false);
    for (int i = 0; i < pieces; ++i) DrawBitmap(12 + 12 * i, 0, mu, false);
    // The box ends 6 pixels above the window's bottom; the arrow alone reaches down to it.
    DrawBitmap(0, height - height0(ld) - 6, ld, false);
    DrawBitmap(width - width0(rd), height - height0(rd) - 6, rd, false);
    for (int i = 0; i < pieces; ++i) DrawBitmap(12 + 12 * i, height - height0(md) - 6, md, false);
    DrawBitmap(width / 2 - width0(arrow) / 2, height - height0(arrow), arrow, false);
    DrawBitmap(3, 3, Piece(room.kind != 0 ? "chat_open.bmp" : "chat_close.bmp"), true);
}
