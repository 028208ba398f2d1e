/*
 * Checks UIStaticText and UISlotBitmap by placing them in a parent window that records what
 * reaches it. The text tests compare the shown text with the label's width, while the mouse and
 * slot tests compare the recorded presses and messages. The code page is set before any text is
 * cut, because it decides which bytes belong together.
 */
#include "ui/controls/UIStaticText.h"

#include "app/CMode.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the owning window: it keeps the message number and first two values, drops the
// rest, and answers 0.
class Parent : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        sent.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return 0;
    }
    void OnLBtnDown(int px, int py) override { presses.push_back({px, py}); }
    struct Sent {
        int msg, a, b;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> presses;
};

class UIStaticTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        // In code page 949 a pair such as B0 A1 is one character, which the cutting test relies
        // on.
        SetServiceCodePage(949);
        parent.Create(300, 100);
    }
    void TearDown() override { UIWindowMgr::ResetInstance(); }
    Parent parent;
};

TEST_F(UIStaticTextTest, CutsToItsWidth) {
    auto* label = new UIStaticText;
    parent.AddChild(label);
    label->Create(10, 14);
    const std::string text = "Frostvale Watch";
    const int full = label->GetTextWidth(text.c_str(), 0, 0, 12, false, false);
    ASSERT_GT(full, 20);
    // At exactly the text's width nothing is cut; one pixel less is enough to bring the dots,
    // which count towards the width themselves. The full text is kept beside the shown one.
    label->Resize(full, 14);
    label->SetTextClipped(text);
    EXPECT_EQ(label->clipped, 0);
    EXPECT_EQ(label->shownText, text);
    label->Resize(full - 1, 14);
    label->SetTextClipped(text);
    EXPECT_EQ(label->clipped, 1);
    ASSERT_GT(label->shownText.size(), 3u);
    EXPECT_EQ(label->shownText.substr(label->shownText.size() - 3), "...");
    EXPECT_LE(label->GetTextWidth(label->shownText.c_str(), 0, 0, 12, false, false), full - 1);
    EXPECT_EQ(label->fullText, text);

    // Double-byte characters go whole; a single byte that does not fit stays.
    label->Resize(1, 14);
    label->SetTextClipped("\xB0\xA1\xB0\xA2\xB0\xA3");
    EXPECT_EQ(label->shownText, "...");  // whole characters go, two bytes at a time
    // A lone single-byte character is kept even though "W..." is wider than the one-pixel label.
    label->SetTextClipped("W");
    EXPECT_EQ(label->shownText, "W...");
    // A number is shown whole in the same narrow label and clears the mark left by the cut text.
    label->SetNumber(-42);
    EXPECT_EQ(label->shownText, "-42");
    EXPECT_EQ(label->clipped, 0);
}

TEST_F(UIStaticTextTest, PassesTheMouseOn) {
    auto* label = new UIStaticText;
    parent.AddChild(label);
    label->Create(50, 14);
    label->Move(20, 30);
    label->OnLBtnDown(3, 4);
    ASSERT_EQ(parent.presses.size(), 1u);
    // The label lies at (20, 30), so (3, 4) becomes (23, 34) for the parent.
    EXPECT_EQ(parent.presses[0], std::make_pair(23, 34));
}

TEST_F(UIStaticTextTest, SlotsReportTheirNumber) {
    auto* slot = new UISlotBitmap(3);
    parent.AddChild(slot);
    slot->Create(40, 40);
    slot->windowId = 7;
    EXPECT_EQ(slot->addButton, nullptr);
    slot->OnLBtnDown(1, 1);
    slot->OnRBtnDown(1, 1);
    slot->OnLBtnDblClk(1, 1);
    // There is no add button, so its message is handed in directly. It goes up as the last entry,
    // {6, 188, 3}, with the slot number 3.
    slot->SendMsg(nullptr, 6, UISlotBitmap::kAddButtonId);
    // Four calls make six messages, and their order counts. The slot number 3 travels with message
    // 13, the window id 7 with two of the messages numbered 6.
    EXPECT_EQ(parent.sent, (std::vector<Parent::Sent>{{13, 3, 0}, {6, 7, 0}, {13, 3, 0}, {6, 7, 211}, {6, 169, 0},
                                                      {6, 188, 3}}));
    slot->SendMsg(nullptr, 13, 1);
    EXPECT_EQ(slot->state, 1);
}

}  // namespace
