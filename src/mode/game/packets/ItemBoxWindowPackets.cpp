// The server packets that open and answer the synthesis and upgrade item boxes.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"

#include <cstdint>
#include <string>

namespace tal::packets {
namespace {

constexpr int kNotEnoughMsg = 2897;

template <typename Box>
Box* OpenBox() {
    return dynamic_cast<Box*>(UIWindowMgr::GetInstance().GetWindow(Box::kWindowId));
}

// 0x0A4E: the synthesis box opens on a box item; an open box stays as it is.
bool ItemBoxOnSynthesisOpen(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t itemId = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(UILeporeBoxWnd::kWindowId)) return true;
    if (auto* box = dynamic_cast<UILeporeBoxWnd*>(windows.MakeWindow(UILeporeBoxWnd::kWindowId))) box->SetBox(itemId);
    return true;
}

// 0x0A50: the answer to a make request.
bool ItemBoxOnSynthesisResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int result = r.U16();
    if (!r.Ok()) return false;
    UILeporeBoxWnd* box = OpenBox<UILeporeBoxWnd>();
    if (result != 0 && box) box->SetWaiting(false);
    if (result == 0) {
        UIWindowMgr::GetInstance().DeleteWindow(UILeporeBoxWnd::kWindowId);
    } else if ((result == 5 || result == 7) && box) {
        const std::string text = MsgStr(kNotEnoughMsg);
        box->SendMsg(nullptr, tal::itembox::kMsgNotice, reinterpret_cast<intptr_t>(text.c_str()));
    }
    return true;
}

// 0x0AB4: the upgrade box opens on a box item; an open box stays as it is.
bool ItemBoxOnUpgradeOpen(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t itemId = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(UILeporeUpgradeBoxWnd::kWindowId)) return true;
    if (UIWindow* box = windows.MakeWindow(UILeporeUpgradeBoxWnd::kWindowId))
        box->SendMsg(nullptr, tal::itembox::kMsgRebuild, itemId);
    return true;
}

// 0x0AB7: the answer to an upgrade request.
bool ItemBoxOnUpgradeResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int result = r.U16();
    if (!r.Ok()) return false;
    if (result != 0) {
        if (UILeporeUpgradeBoxWnd* box = OpenBox<UILeporeUpgradeBoxWnd>()) box->SetWaiting(false);
    } else {
        UIWindowMgr::GetInstance().DeleteWindow(UILeporeUpgradeBoxWnd::kWindowId);
    }
    return true;
}

}  // namespace

void AddItemBoxWindowHandlers(PacketTable& table) {
    table.Add(0x0A4E, ItemBoxOnSynthesisOpen);
    table.Add(0x0A50, ItemBoxOnSynthesisResult);
    table.Add(0x0AB4, ItemBoxOnUpgradeOpen);
    table.Add(0x0AB7, ItemBoxOnUpgradeResult);
}

}  // namespace tal::packets
