// The signs over a chat room's owner and over a shop: their titles as shown
// (counts, cut, masked), what a click asks of the mode, and their drawing.
#include "3dlib/CDCBitmap.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/controls/UIChatRoomTitle.h"
#include "ui/controls/UIMerchantShopTitle.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Reads one canvas pixel, drops the top byte and swaps the lowest byte with the third, so
// 0xFF304050 comes back as 0x504030. The window needs a canvas and the point must lie inside it,
// as nothing here checks either.
uint32_t TitleRgb(const UIWindow& w, int x, int y) {
    const uint32_t p = w.canvas->pixels[y * w.canvas->width + x];
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

// The titles read the word filter, options, pictures and search result from global objects, so
// setup and teardown put these back around each test.
class UIActorTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        CResMgr::GetInstance().UnloadAll();
        // Cached pictures are dropped along with the loaded files, so a bitmap from an earlier
        // test cannot stand in for one written here.
        tal::ui::PurgeUiBitmaps();
        CMannerFilter::GetInstance().ClearWords();
        // The one filtered word; it shows as four asterisks in the expected titles.
        CMannerFilter::GetInstance().AddWord("grol");
        GetGameState().m_options.oneClickShop = 0;
    }
    void TearDown() override {
        CMannerFilter::GetInstance().ClearWords();
        GetGameState().m_options.oneClickShop = 0;
        // The drawing test picks owner 4001, and this undoes the pick for whatever runs next.
        GetGameState().m_storeSearch.pickedOwnerId = -1;
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UIWindowMgr::ResetInstance();
    }
    // Runs body in a mode that keeps the requests it is sent.
    std::vector<std::pair<int, int>> Requests(const std::function<void()>& body) {
        std::vector<std::pair<int, int>> sent;
        tal::test::RunInGameMode(body, [&](int msg, intptr_t a, intptr_t) {
            sent.emplace_back(msg, static_cast<int>(a));
            return 0;
        });
        return sent;
    }
};

TEST_F(UIActorTitleTest, ChatRoomTitlesShowTheirCountsAndAskToJoin) {
    // Three kinds of room: the first shows 3 of 20 and asks to join with its id, 77. The second is
    // cut at the carriage return, shows no count and asks for nothing. The third has its filtered
    // word masked and still asks, with 79.
    const struct {
        ChatRoomTitleRecord room;
        std::string shown;
        std::vector<std::pair<int, int>> onDoubleClick;
    } cases[] = {
        {{"Ferrow riders", "", 1, 3, 20, 77}, "Ferrow riders (3/20)", {{45, 77}}},
        {{"Quiet\rsecond line", "", 3, 3, 20, 78}, "Quiet", {}},
        {{"grol den", "", 2, 1, 5, 79}, "**** den (1/5)", {{45, 79}}},
    };
    for (const auto& c : cases) {
        UIChatRoomTitle title;
        title.Create(140, 34);
        // The message carries the record's address as an integer, so the record has to live
        // through the call.
        title.SendMsg(34, reinterpret_cast<intptr_t>(&c.room), 0);
        ASSERT_NE(title.label, nullptr);
        EXPECT_EQ(title.label->fullText, c.shown);
        EXPECT_EQ(Requests([&] { title.OnLBtnDblClk(5, 5); }), c.onDoubleClick) << c.shown;
    }
}

TEST_F(UIActorTitleTest, ShopTitlesAskForTheirOwnersShop) {
    // The constructor value picks the request, 84 for 0 and 272 for 1. With the one-click option
    // on, a single press already asks for the shop and a right press sends 245.
    const struct {
        int buying;
        bool oneClick;
        std::vector<std::pair<int, int>> onPress, onDoubleClick, onRightPress;
    } cases[] = {
        {0, false, {}, {{84, 4001}}, {}},
        {1, false, {}, {{272, 4001}}, {}},
        {0, true, {{84, 4001}}, {{84, 4001}}, {{245, 0}}},
    };
    for (const auto& c : cases) {
        GetGameState().m_options.oneClickShop = c.oneClick ? 1 : 0;
        UIMerchantShopTitle title(c.buying);
        title.Create(140, 34);
        EXPECT_EQ(title.windowId, 189);
        // Here message 34 carries plain text, not a record as for the chat room. The title is both
        // cut at the carriage return and masked.
        title.SendMsg(34, reinterpret_cast<intptr_t>("Cheap grol\rhidden"), 0);
        // Message 28 hands over the owner's id, which comes back as the value in the shop
        // requests.
        title.SendMsg(28, 4001, 0);
        EXPECT_EQ(title.label->fullText, "Cheap ****");
        EXPECT_EQ(Requests([&] { title.OnLBtnDown(5, 5); }), c.onPress);
        EXPECT_EQ(Requests([&] { title.OnLBtnDblClk(5, 5); }), c.onDoubleClick);
        EXPECT_EQ(Requests([&] { title.OnRBtnDown(5, 5); }), c.onRightPress);
    }
}

TEST_F(UIActorTitleTest, TitlesDraw) {
    tal::test::TempDir dir{true};
    const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
    // A picture in a single colour, so any point inside a drawn piece can be checked without
    // knowing its exact place.
    const auto flat = [](int w, int h, uint32_t argb) {
        return tal::test::WriteBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
    };
    for (const char* piece : {"lu", "ru", "mu", "ld", "rd", "md"})
        dir.Write(ui + "sysbox_" + piece + ".bmp", flat(12, 12, 0xFF304050));
    dir.Write(ui + "sysbox_arr_l.bmp", flat(10, 6, 0xFF605040));
    dir.Write(ui + "chat_open.bmp", flat(20, 20, 0xFF00A000));
    dir.Write(ui + "shop.bmp", flat(20, 20, 0xFFA00000));

    UIChatRoomTitle room;
    room.Create(140, 34);
    const ChatRoomTitleRecord record{"Ferrow riders", "", 1, 3, 20, 77};
    room.SendMsg(34, reinterpret_cast<intptr_t>(&record), 0);
    room.OnDraw();
    // The expected values are the file colours with their outer bytes swapped by TitleRgb: the box
    // piece 0x304050 reads as 0x504030, and the arrow 0x605040 as 0x405060.
    EXPECT_EQ(TitleRgb(room, 60, 2), 0x504030u) << "the top row of the box";
    EXPECT_EQ(TitleRgb(room, 5, 5), 0x00A000u) << "the open room's icon";
    EXPECT_EQ(TitleRgb(room, 70, 31), 0x405060u) << "the pointer below";

    UIMerchantShopTitle shop(0);
    shop.Create(140, 34);
    shop.SendMsg(28, 4001, 0);
    shop.OnDraw();
    EXPECT_EQ(TitleRgb(shop, 5, 5), 0x0000A0u) << "the shop's icon";
    EXPECT_EQ(TitleRgb(shop, 60, 20), 0xFFFFFFu);
    // Matches the owner id sent by message 28. The title has to be drawn again, since the canvas
    // still holds the unpicked look.
    GetGameState().m_storeSearch.pickedOwnerId = 4001;
    shop.OnDraw();
    EXPECT_EQ(TitleRgb(shop, 60, 20), 0x7DFAFFu) << "the shop the search picked";
}

}  // namespace
