/*
 * Exercises three kinds of text button by calling their mouse handlers directly, without real
 * input. A parent window records what a button sends it, so clicks are checked as messages, while
 * the navigation link reports through a static handler instead. The buttons are made with new,
 * handed to the parent and not deleted here.
 */
#include "ui/controls/UITextButton.h"

#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Parent : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        sent.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return 0;
    }
    struct Sent {
        int msg, a, b;
        // Lets whole vectors be compared, so a missing, extra or misplaced message fails the test
        // as well.
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
};

class UITextButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        parent.Create(200, 100);
    }
    void TearDown() override {
        // The handler is static and may refer to locals of a finished test, so it is dropped here.
        UINaviLinkButton::SetMapTargetHandler(nullptr);
        UIWindowMgr::ResetInstance();
    }
    Parent parent;
};

TEST_F(UITextButtonTest, CaptionSizesFromTheByteCount) {
    auto* button = new UITextButton;
    parent.AddChild(button);
    button->SetCaption("abcdefghij", 0x82F2E1, 0, 12, true, false);
    EXPECT_EQ(button->width, 76);
    EXPECT_EQ(button->height, 14);
    // SetCaption sets the hover colour to the text colour, so a different hover colour has to be
    // assigned after it.
    EXPECT_EQ(button->hoverColour, 0x82F2E1u);
}

// The right press sends 99, and a left press with its release sends a single 98, both with the
// button's windowId and value.
TEST_F(UITextButtonTest, ClicksAndRightPresses) {
    auto* button = new UITextButton;
    parent.AddChild(button);
    button->SetCaption("Moss Card", 0, 0, 12, false, false);
    button->windowId = 449;
    button->value = 3;
    button->hoverColour = 0x00FF00;
    button->OnRBtnDown(2, 2);
    button->OnRBtnUp(2, 2);  // no capture from a left press: nothing more
    button->OnMouseMove(2, 2);
    EXPECT_EQ(button->currentColour, 0x00FF00u);
    button->OnLBtnDown(2, 2);
    button->OnLBtnUp(2, 2);
    EXPECT_EQ(parent.sent, (std::vector<Parent::Sent>{{99, 449, 3}, {98, 449, 3}}));
    // A position outside the button brings the normal colour back.
    button->OnMouseMove(500, 2);
    EXPECT_EQ(button->currentColour, 0u);
}

// The four characters before the closing tag hold x and y as two base 62 digits each, with lower
// case before upper case: 1a is 1 * 62 + 10 = 72 and 0B is 0 * 62 + 37 = 37. What precedes them is
// the map name.
TEST_F(UITextButtonTest, NavigationLinkSetsTheDestination) {
    std::string map;
    int cx = 0, cy = 0, calls = 0;
    UINaviLinkButton::SetMapTargetHandler([&](const std::string& m, int x, int y) {
        map = m, cx = x, cy = y;
        ++calls;
    });
    auto* link = new UINaviLinkButton;
    parent.AddChild(link);
    link->linkText = "<NAVIL>ferrow1a0B</NAVIL>";
    link->OnLBtnDown(1, 1);
    EXPECT_EQ(map, "ferrow");
    EXPECT_EQ(cx, 72);
    EXPECT_EQ(cy, 37);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
    // A missing tag, a missing map name and an empty text all leave the handler uncalled.
    for (const char* broken : {"<NAVIL>ferrow1a0B", "<NAVIL>1a0B</NAVIL>", "0B</NAVIL>", ""}) {
        link->linkText = broken;
        link->OnLBtnDown(1, 1);
    }
    EXPECT_EQ(calls, 1);
}

// The second style for look 1 is ignored, so x stays 4. For look 2 the centred caption must start
// left of 30, the middle of the 60 wide button.
TEST_F(UITextButtonTest, FirstCaptionStyleOfALookStays) {
    auto* button = new UIBmpTextButton;
    parent.AddChild(button);
    button->Create(60, 20);
    button->SetCaption("Go");
    button->SetCaptionStyle(1, 12, 0xFF, 0, true, 4, 5);
    button->SetCaptionStyle(1, 14, 0xFF00, 1, false, 9, 9);
    button->SetCaptionStyle(2, 12, 0, 0, false, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred);
    ASSERT_EQ(button->styles.size(), 2u);
    EXPECT_EQ(button->styles[0].x, 4);
    EXPECT_GT(button->styles[1].x, 0);
    EXPECT_LT(button->styles[1].x, 30);
}

}  // namespace
