// The styling shop: the changes its purchase panel lists and prices, the
// purchase request as the server reads it, the pages and the look carried
// between them, and the close notice.
#include "InventoryTestSupport.h"
#include "StylingTestSupport.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "support/TestServer.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/windows/items/styling/UI2ndCostumeCheckBox.h"
#include "ui/windows/items/styling/UI2ndCostumeWnd.h"
#include "ui/windows/items/styling/UIBasicStylingWnd.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopButton.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace styling_test {

// Drives the styling shop from outside: a test opens the window, alters the look held by a page's
// preview, by field or by window message, and has the page's panel draw. The draw turns the
// difference between that look and the player's own into the change list, the line boxes and the
// state of the buy button, so nothing is checked on the panel before OnDraw has run. Money, bank,
// job, own looks and inventory come from the shared game state and are set before the draw that
// reads them. The request is checked both as built bytes and as received by a local server.
class UIStylingShopWndTest : public StylingFixture {
protected:
    // Null when the manager makes no window or one of another type, so a test that checks the
    // result stops there instead of crashing.
    UIStylingShopWnd* Open() { return dynamic_cast<UIStylingShopWnd*>(mgr().MakeWindow(UIStylingShopWnd::kWindowId)); }
    UIBasicStylingWnd* Hair(UIStylingShopWnd& shop) {
        return dynamic_cast<UIBasicStylingWnd*>(shop.GetPage(UIStylingShopWnd::kBasicTab));
    }
    // The body inside a game mode that answers every message box with answer.
    std::vector<std::string> WithBoxes(int answer, const std::function<void()>& body) {
        // Takes what the body sends to the mode. Callers get just the box texts back.
        std::vector<inventory_test::Sent> sent;
        inventory_test::Host host;
        std::vector<std::string> boxes;
        // The answer is a static shared by every run, so it is set before the body starts and put
        // back to Ok afterwards. Otherwise a No from one test would answer the boxes of the next.
        inventory_test::InventoryMode::answer = answer;
        inventory_test::RunInInventoryMode(body, sent, host, boxes);
        inventory_test::InventoryMode::answer = UIMessageBox::kAnswerOk;
        return boxes;
    }
    // A single identified item ready for the inventory. The index is the caller's, so two items of
    // one case must be given different ones.
    static ItemInfo Item(int32_t id, int32_t index) {
        ItemInfo item;
        item.SetItemId(id);
        item.index = index;
        item.count = 1;
        item.identified = 1;
        item.type = 3;
        return item;
    }
};

// The listed changes after each step, and what the panel makes of them.
TEST_F(UIStylingShopWndTest, ThePanelListsEachChangeOnceAndPricesIt) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIBasicStylingWnd* page = Hair(*shop);
    ASSERT_TRUE(page && page->preview && page->panel);
    UIShowInfoWnd& panel = *page->panel;
    StylingLook& look = page->preview->look;
    // Chosen to lie between one price and the sum of two: 700 or 900 can be paid alone, 700 + 900
    // = 1,600 cannot.
    GetGameState().m_identity.money = 1000;
    struct Step {
        const char* what;
        std::function<void()> change;
        // Change numbers in ascending order, whichever change was made first: 1 hair colour, 2
        // hair style, 4 top accessory, 7 costume.
        std::vector<int32_t> listed;
        // False for an empty list too, so the buy button is off when there is nothing to buy.
        bool allPayable;
        int buyValue;  // 0 enabled
    };
    // The rows build on one another, because each lambda writes to the same look. Row five still
    // has hair style 2 on, so it asks 900 + 5,100 = 6,000 of 1,000 florin. Moving or dropping a
    // row changes what the later ones expect. In the last row goods 555 are not in the table, so
    // they add neither a line nor a price.
    const Step steps[] = {
        {"the player's own look", [] {}, {}, false, 1},
        {"hair colour 2 (700)", [&] { look.headPaletteNum = 2; }, {1}, true, 0},
        {"then hair style 2 (900): 1,600 passes the florin", [&] { look.headStyle = 2; }, {1, 2}, false, 1},
        {"hair colour back: the list is made again", [&] { look.headPaletteNum = 1; }, {2}, true, 0},
        {"a costume change (5,100) cannot be paid", [&] { look.bodyStyle = 1; }, {2, 7}, false, 1},
        {"the costume back", [&] { look.bodyStyle = 0; }, {2}, true, 0},
        {"an accessory of the table", [&] { look.topAccNum = 5, look.topAccGoods = 2205; }, {2, 4}, false, 1},
        {"taken off again", [&] { look.topAccNum = 0, look.topAccGoods = 0; }, {2}, true, 0},
        {"an accessory the table does not sell", [&] { look.midAccNum = 6, look.midAccGoods = 555; }, {2}, true, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // The list and the button are brought up to date by the draw. Without it the checks below
        // would read the previous step.
        panel.OnDraw();
        EXPECT_EQ(panel.Changes(), step.listed) << step.what;
        EXPECT_EQ(panel.allPayable, step.allPayable) << step.what;
        EXPECT_EQ(shop->buyButton->value, step.buyValue) << step.what;
    }
}

TEST_F(UIStylingShopWndTest, LinesThatCannotBePaidAreUncheckedWithTheirReason) {
    UIStylingShopWnd* shop = Open();
    UIBasicStylingWnd* page = Hair(*shop);
    UIShowInfoWnd& panel = *page->panel;
    StylingLook& look = page->preview->look;
    // A reference into the shared state, so the money and bank set per case are what the next draw
    // sees.
    IdentityState& identity = GetGameState().m_identity;
    struct Case {
        const char* what;
        int32_t money;
        int64_t bank;
        std::vector<int32_t> held;
        int32_t headStyle;
        int checked;
        std::string tip;
    };
    // Style 2 costs 900 florin and style 3 takes coupon 11701. With 100 florin the line is
    // unchecked either way, but the tip differs: a bank of 100 cannot cover 900, a bank of 5,000
    // can. In the same way, holding box 7110 changes the tip and leaves the line unchecked.
    const Case cases[] = {
        {"florin enough", 1000, 0, {}, 2, 1, ""},
        {"florin short, bank short", 100, 100, {}, 2, 0, "M2780"},
        {"florin short, the bank holds it", 100, 5000, {}, 2, 0, "M2820"},
        {"the coupon held", 0, 0, {11701}, 3, 1, ""},
        {"no coupon", 0, 0, {}, 3, 0, "M2814"},
        {"no coupon but its box", 0, 0, {7110}, 3, 0, "M2815"},
    };
    for (const Case& c : cases) {
        // Removes the coupon or box of the case before, which would otherwise pay for this one or
        // change its tip.
        GetGameState().ClearInventoryAndEquip();
        int16_t index = 2;
        for (int32_t id : c.held) GetGameState().AddInventoryItem(Item(id, index++), false);
        identity.money = c.money;
        identity.bankBalance = c.bank;
        look.headStyle = c.headStyle;
        panel.OnDraw();
        ASSERT_EQ(panel.Changes(), std::vector<int32_t>{kStylingHeadStyle}) << c.what;
        EXPECT_EQ(panel.lineBoxes[0]->state, c.checked) << c.what;
        EXPECT_EQ(panel.lineBoxes[0]->toolTip, c.tip) << c.what;
        // Back to the style the preview started with and drawn again, so the next case starts from
        // an empty list.
        look.headStyle = 1;
        panel.OnDraw();
    }
}

TEST_F(UIStylingShopWndTest, AFelynHairStyleThatCannotBeColouredDropsTheColour) {
    // Set before the window is made, so whatever the page reads while it is being created already
    // sees this job.
    GetGameState().m_identity.job = kFelynJob;
    UIStylingShopWnd* shop = Open();
    UIBasicStylingWnd* page = Hair(*shop);
    UIShowInfoWnd& panel = *page->panel;
    StylingLook& look = page->preview->look;
    look.headStyle = 2;
    look.headPaletteNum = 3;
    panel.OnDraw();
    // Style 2 takes colour, so both lines stand. This is the state from which the next step drops
    // one.
    EXPECT_EQ(panel.Changes(), (std::vector<int32_t>{kStylingHeadPalette, kStylingHeadStyle}));
    // FelynHeadStyle 1 cannot be coloured.
    GetGameState().m_looks.own.hairStyle = 2;
    look.headStyle = 1;
    panel.OnDraw();
    EXPECT_EQ(panel.Changes(), (std::vector<int32_t>{kStylingHeadStyle})) << "the whole list made again without it";
    // The colour grid refuses the same style with a box.
    const std::vector<std::string> boxes = WithBoxes(UIMessageBox::kAnswerOk, [&] {
        // The second button stands for colour 2, since button 2 gives colour 3 in the page test
        // below. The colour staying at 3 therefore shows that the click was refused and not merely
        // repeated.
        page->SendMsg(page->colourButtons[1], 6, UIDisplayCharacter::kColourChosen);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"M2834"});
    EXPECT_EQ(look.headPaletteNum, 3);
}

TEST_F(UIStylingShopWndTest, ThePurchaseRequestCarriesEachCheckedLinesPosition) {
    GetGameState().m_identity.job = kFelynJob;
    GetGameState().m_looks.own.hairStyle = 2;
    UIStylingShopWnd* shop = Open();
    UIBasicStylingWnd* page = Hair(*shop);
    UIShowInfoWnd& panel = *page->panel;
    StylingLook& look = page->preview->look;
    // An empty list gives no bytes at all, not a request full of zeros.
    EXPECT_TRUE(panel.BuildPurchase().empty()) << "nothing listed";
    look.headPaletteNum = 3;         // HeadPalette position 3
    look.headStyle = 3;              // FelynHeadStyle position 3: the coupon's, not held
    look.bodyPaletteNum = 2;         // FelynBodyPalette position 2
    look.bottomAccNum = 7, look.bottomAccGoods = 26003;  // BottomAccessory's third goods
    look.bodyStyle = 1;              // FelynBodyStyle position 2
    panel.OnDraw();
    ASSERT_EQ(panel.Changes().size(), 5u);
    // Box 1 belongs to the second listed change, the hair style, because the lines follow the
    // order of the change list.
    EXPECT_EQ(panel.lineBoxes[1]->state, 0) << "the coupon is not held";
    // Two leading bytes, then seven 16-bit positions with the low byte first: hair colour 3, hair
    // style 0, body colour 2, two accessories 0, bottom accessory 3, costume 2. The unchecked
    // style keeps its place as 0, so the positions after it do not shift.
    EXPECT_EQ(panel.BuildPurchase(), (std::vector<uint8_t>{0xFC, 0x0A, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 2, 0}));
    // The five changes stay listed but none is checked, which must give the same empty result as
    // having no changes.
    for (UICheckBox* box : panel.lineBoxes) box->SetCheckQuiet(0);
    EXPECT_TRUE(panel.BuildPurchase().empty()) << "no checked line";
}

TEST_F(UIStylingShopWndTest, TheLookTravelsBetweenPagesAndTheCostumeBoxesFollowIt) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->tabs.size(), 4u);
    UIBasicStylingWnd* hair = Hair(*shop);
    auto* costume = dynamic_cast<UI2ndCostumeWnd*>(shop->GetPage(UIStylingShopWnd::kSecondCostumeTab));
    ASSERT_TRUE(hair && costume);
    EXPECT_EQ(shop->GetShownPage(), hair);
    EXPECT_EQ(hair->colourButtons.size(), 3u);
    // Steps the hair style from 1 to 2 through the preview's own control, so the handover below
    // carries a look made by messages and not by direct writes.
    hair->preview->SendMsg(nullptr, 6, UIDisplayCharacter::kNextHairStyle);
    hair->SendMsg(hair->colourButtons[2], 6, UIDisplayCharacter::kColourChosen);
    EXPECT_EQ(hair->preview->look.headPaletteNum, 3);
    // Leaving the hair page hands its look to the costume page. The two previews are separate
    // objects, so each field is checked on the new one.
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kSecondCostumeTab);
    EXPECT_EQ(shop->GetShownPage(), costume);
    EXPECT_EQ(costume->preview->look.headStyle, 2);
    EXPECT_EQ(costume->preview->look.headPaletteNum, 3);
    // The boxes are set from the look that arrived: costume 0 checks the basic box and leaves the
    // second one clear.
    EXPECT_EQ(costume->basicBox->state, 1);
    EXPECT_EQ(costume->secondBox->state, 0);
    // Checking the second costume; a click on the checked box changes nothing.
    costume->secondBox->OnLBtnDown(1, 1);
    EXPECT_EQ(costume->preview->look.bodyStyle, 1);
    EXPECT_EQ(costume->basicBox->state, 0);
    // The two boxes act as one choice. A second click must not clear the box, or neither costume
    // would be chosen.
    costume->secondBox->OnLBtnDown(1, 1);
    EXPECT_EQ(costume->secondBox->state, 1);
    costume->panel->OnDraw();
    EXPECT_EQ(costume->panel->Changes(),
              (std::vector<int32_t>{kStylingHeadPalette, kStylingHeadStyle, kStylingBodyStyle}));
    // The route goes from the costume page over the favourites to the hair page. Costume 1 must
    // survive a page that has no part in the handover.
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kMyStyleTab);
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kBasicTab);
    EXPECT_EQ(hair->preview->look.bodyStyle, 1) << "the favourites page neither gives nor takes a look";
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kSecondCostumeTab);
    EXPECT_EQ(costume->secondBox->state, 1);

    // Outside the second-costume jobs the tab only redraws.
    GetGameState().m_identity.job = 1;
    // Starts from the hair page, so a refused tab can be told from one that opened: the shown page
    // must still be this one.
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kBasicTab);
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kSecondCostumeTab);
    EXPECT_EQ(shop->GetShownPage(), hair);
}

TEST_F(UIStylingShopWndTest, TheMoneyLineShowsTheFlorinWithSeparators) {
    // Set before Open, since the text is read below without a draw in between.
    GetGameState().m_identity.money = 1234567;
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop->moneyLine, nullptr);
    // Message texts read here as M and their number, so M2773 is the label and the rest is the
    // formatted amount.
    EXPECT_EQ(shop->moneyLine->shownText, "M2773 1,234,567 Florin");
}

// The buy button behind its question, and the close button, as the server reads them.
TEST_F(UIStylingShopWndTest, BuyingSendsThePurchaseOnlyOnYesAndClosingSendsTheNotice) {
    tal::test::TestServer server;
    ASSERT_TRUE(server.Start());
    // Made anew before connecting, so no count from an earlier test reaches this connection.
    CPacketIdSequence::DestroyInstance();
    CPacketIdSequence::CreateInstance();
    CTalConnection& connection = CTalConnection::GetInstance();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    UIStylingShopWnd* shop = Open();
    UIBasicStylingWnd* hair = Hair(*shop);
    hair->preview->look.headPaletteNum = 2;
    hair->panel->OnDraw();
    // Makes sure the button is enabled, or the clicks below would prove nothing about the
    // question.
    ASSERT_EQ(shop->buyButton->value, 0);
    // The question comes up and is answered No. That nothing was sent shows at the end, where the
    // server's first packet is the purchase from the Yes.
    std::vector<std::string> boxes = WithBoxes(UIMessageBox::kAnswerNo, [&] {
        shop->SendMsg(shop->buyButton, 6, UIStylingShopWnd::kBuyControl);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"M2818"});
    boxes = WithBoxes(UIMessageBox::kAnswerYes, [&] {
        shop->SendMsg(shop->buyButton, 6, UIStylingShopWnd::kBuyControl);
    });
    EXPECT_EQ(boxes.size(), 1u);
    // Closing removes the window, so neither shop nor hair may be used from here on.
    shop->SendMsg(nullptr, 6, UIStylingShopWnd::kCloseControl);
    EXPECT_EQ(UIStylingShopWnd::Find(), nullptr);
    // The connection moves its data only when polled, so polling goes on while the server waits
    // for both packets.
    EXPECT_TRUE(server.DriveUntil([&] { return server.ReceivedCount() >= 2; }, [&] { connection.Poll(); }));
    const std::vector<tal::test::TestServer::Bytes> got = server.Received();
    // Connection, server and sequence are taken down before the count is asserted. A failed ASSERT
    // returns at once and would leave them running for the next test.
    connection.Disconnect();
    connection.ClearBuffers();
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    ASSERT_EQ(got.size(), 2u) << "nothing for the No";
    // Hair colour 2 in the first position and zeros in the other six: 2 + 7 × 2 = 16 bytes.
    EXPECT_EQ(got[0], (tal::test::TestServer::Bytes{0xFC, 0x0A, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(got[1], (tal::test::TestServer::Bytes{0x48, 0x0A}));
}

}  // namespace styling_test
