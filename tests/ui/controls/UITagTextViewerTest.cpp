/*
 * Follows a link from tagged text to its action, and checks the scrolling viewer that shows such
 * text. RunLink is first tried by itself with a kind number and string fields. Then a
 * UITagTextViewer gets text through kMsgAddText, makes a button for the link and runs the link
 * when that button is clicked. The handlers installed by RecordLinks turn an action into a line in
 * g_actions, which the tests compare as text. Handlers, page starter and managers are shared
 * state, so the tests put them back at their end.
 */
#include "ui/controls/UITagTextViewer.h"

#include "ControlTestSupport.h"
#include "platform/OpenUrl.h"
#include "script/ItemTablesState.h"
#include "script/ItemInfo.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every link action, as text.
std::vector<std::string> g_actions;

// The navigation line reads map, target kind, option bits, window suppression, x and y, then
// target id, and the expected strings depend on that order. The list is emptied here too, so a
// test must call this before it runs its first link.
void RecordLinks() {
    g_actions.clear();
    LinkHandlers h;
    h.openUrl = [](const std::string& a) {
        g_actions.push_back("url " + a);
        return true;
    };
    h.startNavi = [](const NaviLinkRequest& r) {
        g_actions.push_back("navi " + r.map + " " + std::to_string(r.targetKind) + " " +
                            std::to_string(r.optionBits) + " " + std::to_string(r.suppressWindow) + " " +
                            std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.targetId));
    };
    h.setSearch = [](const std::string& text, int kind, int flag) {
        g_actions.push_back("search " + text + " " + std::to_string(kind) + " " + std::to_string(flag));
    };
    h.showItem = [](const ItemInfo& item) {
        g_actions.push_back("item " + item.itemId + " " + std::to_string(item.type) + " " +
                            std::to_string(item.identified));
    };
    h.showTip = [](int tip) { g_actions.push_back("tip " + std::to_string(tip)); };
    h.showQuest = [](int quest) { g_actions.push_back("quest " + std::to_string(quest)); };
    SetLinkHandlers(std::move(h));
}

// The fields of kind 423 are map, x, y, target kind, option digits, window flag and target id.
// Three fields alone give target kind 2, bits 5 and target 1002. With 1, 111, 0 and 77 after the
// position, the digits become 7 and the window flag 0 turns into suppression 1. Digits of -222
// start a search instead, which drops x and y.
TEST(UILinkRunner, EachKindReachesItsAction) {
    RecordLinks();
    const struct {
        int kind;
        std::vector<std::string> fields;
        const char* action;  // "" for none
    } cases[] = {
        {422, {"https://example.test/help"}, "url https://example.test/help"},
        {422, {""}, ""},
        {422, {}, ""},
        {423, {"frost_fild01", "100", "200"}, "navi frost_fild01 2 5 0 100,200 1002"},
        {423, {"frost_fild01", "1", "2", "7", "-222"}, "search $$DB frost_fild01 7 0"},
        {423, {"frost_fild01", "3", "4", "1", "111", "0", "77"}, "navi frost_fild01 1 7 1 3,4 77"},
        {423, {"frost_fild01", "3", "4", "1", "11", "1"}, "navi frost_fild01 1 6 0 3,4 0"},
        {449, {"501", "3"}, "item 501 3 1"},
        {449, {"501"}, "item 501 0 1"},
        {502, {"42"}, "tip 42"},
        {524, {"1203"}, "quest 1203"},
        {524, {"x"}, "quest 0"},
        {999, {"1"}, ""},
    };
    // The list is cleared for each case, so an empty one means that no handler ran, which the
    // table writes as an empty string.
    for (const auto& c : cases) {
        g_actions.clear();
        RunLink(c.kind, c.fields);
        const std::string got = g_actions.empty() ? "" : g_actions[0];
        EXPECT_EQ(got, c.action) << c.kind;
        EXPECT_LE(g_actions.size(), 1u);
    }
    SetLinkHandlers({});
}

// Decimal places act as switches: hundreds give 1, tens 2 and units 4, so 101 becomes 1 + 4 = 5.
// The negative number gives no bits.
TEST(UILinkRunner, OptionDigits) {
    const int cases[][2] = {{111, 7}, {1, 4}, {101, 5}, {11, 6}, {0, 0}, {100, 1}, {10, 2}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(NaviOptionBits(c[0]), c[1]) << c[0];
}

// With empty handlers, kind 422 falls back to the default opener, which passes an accepted address
// to the starter set here. The starter only records it, so the test opens no browser.
TEST(UILinkRunner, OnlyWebAddressesReachTheDefaultOpener) {
    SetLinkHandlers({});
    std::vector<std::string> started;
    tal::platform::SetWebPageStarter([&started](const std::string& address) {
        started.push_back(address);
        return true;
    });
    // The default opener refuses these before starting anything.
    for (const char* address : {"file:///etc/passwd", "\\\\host\\share\\run.exe", "javascript:alert(1)",
                                "C:\\Windows\\system32\\cmd.exe", "http://", "https://a b.test"})
        RunLink(422, {address});
    EXPECT_TRUE(started.empty());
    RunLink(422, {"https://example.test/board"});
    EXPECT_EQ(started, (std::vector<std::string>{"https://example.test/board"}));
    // The starter holds a reference to the local list, so it has to go before the test returns.
    tal::platform::SetWebPageStarter(nullptr);
}

class UITagTextViewerTest : public ::testing::Test {
protected:
    // Managers and item tables are renewed before the viewer is built, so it starts without state
    // from an earlier test. The size of 200 by 60 is the base of the numbers below.
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ItemTables() = ItemTablesState();
        ASSERT_TRUE(CTagMgr::CreateInstance());
        RecordLinks();
        window.Create(300, 200);
        viewer = new UITagTextViewer;
        viewer->Create(200, 60);
        window.AddChild(viewer);
    }
    // The children go while the tag and window managers still exist; in another order the viewer
    // would be torn down without them.
    void TearDown() override {
        window.DeleteAllChildren();
        SetLinkHandlers({});
        CTagMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }
    // Link buttons sit among the other scrolled windows, so their type tells them apart. Null
    // means that no link was made.
    UITextButton* FirstButton() {
        for (const auto& [w, spot] : viewer->scrolled)
            if (auto* b = dynamic_cast<UITextButton*>(w)) return b;
        return nullptr;
    }
    tal::test::MsgRecorder window;
    UITagTextViewer* viewer = nullptr;
};

// Wrap width is 200 less 3 and 13, so 184. The first text starts at y 4, a later one 6 pixels
// below the content height measured before it was added.
TEST_F(UITagTextViewerTest, TextsStackOneGapBelowTheContent) {
    EXPECT_EQ(viewer->scrollBar->shown, 0);
    viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>("first"));
    EXPECT_EQ(viewer->wrapWidth, 200 - 3 - 13);
    ASSERT_EQ(viewer->scrolled.size(), 1u);
    const UIWindow* first = viewer->scrolled.begin()->first;
    EXPECT_EQ(first->x, 3);
    EXPECT_EQ(first->y, 4);
    const int bottom = viewer->GetContentHeight();
    viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>("second"));
    int secondY = 0;
    // The second window is found by not being the first, so the test does not depend on the
    // container's order.
    for (const auto& [w, spot] : viewer->scrolled)
        if (w != first) secondY = static_cast<int>(spot.y);
    EXPECT_EQ(secondY, bottom + 6);
    // A null text is ignored: the count stays at two.
    viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText, 0);
    EXPECT_EQ(viewer->texts.size(), 2u);

    viewer->ClearText();
    EXPECT_TRUE(viewer->scrolled.empty());
    viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>("again"));
    EXPECT_EQ(viewer->scrolled.begin()->first->y, 4);
}

// Message 7 moves by a pixel amount and returns the distance really covered, as the offset is kept
// between 0 and the content height less 60. Were the content 200 high, the wheel would bring the
// offset to 10, the huge step would return 130 and stop at 140, and the way back would return
// -140.
TEST_F(UITagTextViewerTest, ScrollsWithinTheContent) {
    for (int i = 0; i < 8; ++i)
        viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>("a line of text"));
    const int content = viewer->GetContentHeight();
    ASSERT_GT(content, 60);
    EXPECT_EQ(viewer->scrollBar->shown, 1);
    EXPECT_EQ(viewer->SendMsg(nullptr, 9), 0) << "already at the top";
    viewer->OnWheel(-1);
    EXPECT_EQ(viewer->offset, 10);
    EXPECT_EQ(viewer->SendMsg(nullptr, 7, 100000), content - 60 - 10);
    EXPECT_EQ(viewer->offset, content - 60);
    const auto& [w, spot] = *viewer->scrolled.begin();
    // The spot keeps the unscrolled position; the window itself is shifted by the offset.
    EXPECT_EQ(w->y, static_cast<int>(spot.y) - viewer->offset);
    EXPECT_EQ(viewer->SendMsg(nullptr, 7, -100000), -(content - 60));
}

// The INFO part is split at its commas into the link's fields and stays out of the caption. Three
// fields leave the others at their defaults, hence 2, 5, 0 and 1002 in the result.
TEST_F(UITagTextViewerTest, LinkClicksRunTheirKind) {
    viewer->SendMsg(nullptr, UITagTextViewer::kMsgAddText,
                    reinterpret_cast<intptr_t>("Ask <NAVI>the keeper<INFO>frost_fild01,120,80</INFO></NAVI>."));
    UITextButton* button = FirstButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->caption, "the keeper");
    // The button's own click reaches the viewer as message 98.
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_EQ(g_actions, (std::vector<std::string>{"navi frost_fild01 2 5 0 120,80 1002"}));
}

TEST_F(UITagTextViewerTest, MagentaBackgroundRedrawsTheParent) {
    viewer->background = 0xFF00FF;
    // Cleared first, so that the mark seen afterwards can only come from this draw.
    window.dirty = 0;
    viewer->OnDraw();
    EXPECT_EQ(window.dirty, 1);
}

}  // namespace
