// The cash shop's packets reaching the real window 318: the opening at a tab
// with its balances and goods, the limited sale, and cut or arbitrary bodies
// of every cash packet, which change nothing they cannot read.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/Registry.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cash_window_packets_test {

using Bytes = std::vector<uint8_t>;

// Patches the finished packet's size into bytes 2 and 3, low byte first. The writer must already
// hold an id and a placeholder word there, so at least four bytes.
Bytes Sized(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

class CashShopWindowPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shop keeps its tab in the registry: a store of the test's own.
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // Has to follow the change of directory, so that the registry is read again from the new
        // place.
        tal::platform::ReloadRegistry();
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        // Drops windows left by an earlier test before the screen size is set and the real window
        // classes are registered.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        RegisterItemFamilyWindows();
        GetGameState().ClearAllCashTabs();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGameState().ClearAllCashTabs();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // Looked up afresh on each call, since a packet may close the shop; null means that it is not
    // open.
    static UICashShopWnd* Shop() {
        return dynamic_cast<UICashShopWnd*>(UIWindowMgr::GetInstance().GetWindow(UICashShopWnd::kWindowId));
    }

    tal::test::TempDir dir{true};
    tal::test::TempDir config;
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(CashShopWindowPacketsTest, TheShopOpensAtTheServersTabWithItsGoodsAndSale) {
    tal::ByteWriter list;
    // The goods arrive before the shop is opened. They wait in the game state's tab 3, and the
    // window picks them up when it opens there.
    list.U16(0x08CA), list.U16(0), list.I16(2), list.U16(3);
    list.U32(11701), list.U32(120), list.U32(2205), list.U32(900);
    ASSERT_TRUE(Dispatch(Sized(list)));
    tal::ByteWriter open;
    // Two balances and then the tab, which the window takes as its cash, points and current tab.
    open.U16(0x0B6E), open.U32(900), open.U32(40), open.U32(3);
    ASSERT_TRUE(Dispatch(open.Bytes()));
    UICashShopWnd* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab, 3);
    EXPECT_EQ(shop->cash, 900);
    EXPECT_EQ(shop->points, 40);
    ASSERT_EQ(shop->ShownGoods().size(), 2u);
    EXPECT_EQ(shop->ShownGoods()[1].bindWord, 3) << "the server's tab goes back with a purchase";

    // Presses a tab button by message, as a click would, so that the sale below arrives while its
    // tab is on show.
    shop->SendMsg(shop->tabButtons[9], UICashShopWnd::kMsgControl, UICashShopWnd::kTabId);
    tal::ByteWriter sale;
    // The zero in second place is the length that Sized fills in. Six words after the six-byte
    // head make one sale record, 30 bytes in all.
    sale.U16(0x0B4D), sale.U16(0), sale.U16(0);
    for (uint32_t v : {7110u, 5u, 0u, 60u, 1700000000u, 1800000000u}) sale.U32(v);
    ASSERT_TRUE(Dispatch(Sized(sale)));
    ASSERT_EQ(shop->ShownGoods().size(), 1u) << "the sale's list rebuilds the open tab";
    EXPECT_EQ(shop->ShownGoods()[0].bindWord, 8);
    EXPECT_EQ(shop->perPage, 6);
}

TEST_F(CashShopWindowPacketsTest, CutAndArbitraryBodiesReachTheWindowSafely) {
    tal::ByteWriter open;
    open.U16(0x0845), open.U32(500), open.U32(50);
    ASSERT_TRUE(Dispatch(open.Bytes()));
    ASSERT_NE(Shop(), nullptr);
    // A fixed seed makes the bodies the same on each run, so a failure can be repeated.
    uint32_t seed = 0x2545F491u;
    auto next = [&seed] {
        // A linear congruential step that relies on unsigned wrap-around. The top byte is used
        // because the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    for (uint16_t id : {0x0845, 0x0A2B, 0x0B6E, 0x08D3, 0x0849, 0x08CA, 0x0B4D}) {
        // The handler is called directly with each length from 0 to 64, so short bodies reach its
        // own checks without passing through DispatchPacket.
        const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(id);
        ASSERT_NE(route, nullptr) << id;
        for (int length = 0; length <= 64; ++length) {
            Bytes body(static_cast<size_t>(length));
            for (uint8_t& b : body) b = next();
            // The id is put in when there is room for it. The two packets with a length word also
            // get their true length, so that a mismatch there does not end the handling before the
            // counts and records are looked at.
            if (length >= 2) body[0] = static_cast<uint8_t>(id), body[1] = static_cast<uint8_t>(id >> 8);
            if (length >= 4 && (id == 0x08CA || id == 0x0B4D))
                body[2] = static_cast<uint8_t>(length), body[3] = 0;
            route->handler(mode, body.data(), length, route->form);
            // An opening packet closes a shop that is already open, so removed windows are
            // destroyed after each body and the next one can open a new shop.
            UIWindowMgr::GetInstance().DeleteRemovedWindows();
        }
    }
    // Whatever arrived, the shop answers as a shop when it is open.
    if (UICashShopWnd* shop = Shop()) {
        // Forces the shown goods to be built again from whatever the arbitrary lists left in the
        // game state.
        shop->SendMsg(nullptr, UICashShopWnd::kMsgRebuild);
        EXPECT_LE(shop->ShownGoods().size(), 64u);
    }
}

}  // namespace cash_window_packets_test
