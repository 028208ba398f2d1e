/*
 * Runs the cart of items the player wants converted. The game state's sell list holds the picks,
 * and the pressed button decides which mode message goes out with listKind, after which both
 * conversion windows close and the shop lists are emptied. Rebuild keeps listKind up to date, and
 * GetStateData and Restore carry it through a saved window state as a tagged record.
 */
#include "ui/windows/items/npcshop/UIItemSellWnd2.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"

using namespace tal::npcshop;

void UIItemSellWnd2::Rebuild(intptr_t kind) {
    // Kind 0 is a plain refresh, so the kind learned earlier is kept; OnButton must still send it.
    if (kind != 0) listKind = static_cast<uint32_t>(kind);
    UIItemSellWnd::Rebuild(kind);
}

void UIItemSellWnd2::OnButton(int id) {
    CGameState& state = GetGameState();
    if (id == kButtonOk) {
        if (state.GetSellListCount() == 0) return;
        const bool yes = Ask(MsgStr(kConfirmMsg), 2) == kYes;
        // A no counts as a cancel. The message goes out before ClearShopLists, while the picks
        // still exist.
        ModeMsg(yes ? kModeConvert : kModeConvertCancel, static_cast<intptr_t>(listKind));
    } else if (id == kButtonCancel) {
        ModeMsg(kModeConvertCancel, static_cast<intptr_t>(listKind));
    } else {
        return;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kConvertListWnd);
    // This is the cart itself, so nothing after this line touches a member.
    windows.DeleteWindow(kConvertCartWnd);
    state.ClearShopLists();
}

std::vector<uint8_t> UIItemSellWnd2::GetStateData() {
    std::vector<uint8_t> bytes = EmptyRecords({kBeginTag});
    tal::ByteWriter w;
    w.U16(kListKindTag);
    w.U32(4);
    w.U32(listKind);
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    const std::vector<uint8_t> end = EmptyRecords({kEndTag});
    bytes.insert(bytes.end(), end.begin(), end.end());
    return bytes;
}

void UIItemSellWnd2::Restore(intptr_t buffer, intptr_t length) {
    const auto bytes = tal::ui::StatePayload(buffer, length);
    // The tag is stored low byte first: 20800 is 0x5140, so the payload must begin with 0x40,
    // 0x51. Anything else, or fewer than two bytes, leaves the windows as they are.
    if (bytes.size() < 2 || bytes[0] != (kBeginTag & 0xFF) || bytes[1] != (kBeginTag >> 8)) return;
    if (UIWindow* list = Make(kConvertListWnd)) {
        list->SendMsg(nullptr, kMsgMode, 1);
        list->SendMsg(nullptr, kMsgRebuild);
    }
    WalkRecords(bytes, kBeginTag, [this](uint16_t tag, std::span<const uint8_t> value) {
        if (tag == kEndTag) return true;
        // A list kind of another width is not one this cart sent: ignored.
        if (tag == kListKindTag && value.size() == 4) {
            tal::ByteReader r(value.data(), value.size());
            listKind = r.U32();
            SendTo(kConvertListWnd, kMsgRebuild, static_cast<intptr_t>(listKind));
        }
        return false;
    });
}

std::string UIItemSellWnd2::BalloonText(const ItemInfo& item) const {
    const std::string head = item.GetDisplayName() + " " + std::to_string(item.count) + " " + MsgStr(kUnitWordMsg);
    const std::string deal = Thousands(item.secondPrice);
    if (item.price == item.secondPrice) return head + " " + deal + " Florin";
    return head + " " + std::to_string(item.price) + " -> " + deal + " Florin";
}

void UIItemSellWnd2::DrawRow(const ItemInfo& item, int row) {
    const int top = CellY(row);
    DrawItemIconWithCount(44, top + 4, item, false, false);
    DrawItemNameParts(76, top + 12, item, 0, 12);
}
