/*
 * Drives a chat history box the way a chat window does and checks the rows, sender names and link
 * buttons it ends up with. Text enters through Say or straight through the insert calls; the box
 * wraps it into rows, with colours and names in parallel vectors and buttons that refer to their
 * row by lineNumber. The fixture creates the tag manager and one item link before each test. The
 * layout tests compare a box that has been filled, trimmed or resized with a fresh one laid out
 * from the same history, so that leftover state shows up as a difference.
 */
#include "ui/controls/UIChatHisBox.h"

#include "3dlib/CTextDC.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"

#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/controls/text/ControlsTextFixture.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class ChatOwner : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // The name arrives as a char pointer inside b; copying it into a string keeps it valid
        // whatever the sender does with its buffer afterwards.
        if (msg == 6 && a == UIChatHisBox::kWhisperTarget) names.emplace_back(reinterpret_cast<const char*>(b));
        return 0;
    }
    std::vector<std::string> names;
};

class UIChatHisBoxTest : public tal::test::ControlsTextFixture {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        SetServiceCodePage(949);
        CTagMgr::CreateInstance();
        owner.Create(400, 300);
        box = new UIChatHisBox;
        box->Setup(0, 0, 320, 140, 0);  // ten rows of 14
        owner.AddChild(box);
        ItemInfo knife;
        knife.SetItemId(1201);
        knife.type = 5;
        knife.refine = 7;
        knife.cards[0] = 4001;
        link = "<ITEML>" + BuildItemLink(knife) + "</ITEML>";
    }
    void TearDown() override {
        CTagMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }

    // What a chat window does with every line.
    void Say(const std::string& text, uint32_t colour = 0xFFFFFF, const char* name = "Orla") {
        box->AddLine(text.c_str(), colour, name);
        // An item tag selects InsertLine; a line with nothing but a navigation tag goes through
        // AddWrappedText.
        if (text.find("<ITEML>") != std::string::npos)
            box->InsertLine(text.c_str(), colour, name);
        else
            box->AddWrappedText(text.c_str(), colour, name);
    }

    // Every item button on a drawn row stands exactly over its caption.
    void ExpectButtonsOverCaptions() {
        // Drawing comes first, so the x and y checked below are those of the current scroll
        // position.
        box->OnDraw();
        int checked = 0;
        for (const auto& line : box->itemButtonLines) {
            for (const UIItemTagButton* button : line) {
                ASSERT_GE(button->lineNumber, 0);
                ASSERT_LT(button->lineNumber, box->GetRowCount());
                const std::string& row = box->rows[static_cast<size_t>(button->lineNumber)];
                // The first match is taken, so this check suits rows that hold a given caption
                // once.
                const size_t at = row.find(button->caption);
                ASSERT_NE(at, std::string::npos) << row;
                // Other calls here pass length 0 to measure a whole string, so a caption at the
                // very start of the row must not be measured that way; its offset is simply 0.
                const int before = at == 0 ? 0 : box->GetTextWidth(row.c_str(), static_cast<int>(at), 0, 12, false, false);
                EXPECT_EQ(button->lineX, before) << row;
                const bool drawn = button->lineNumber >= box->firstRow && button->lineNumber < box->firstRow + box->Page();
                if (drawn) {
                    EXPECT_EQ(button->x, before + 1);
                    // With firstRow 15 and rows of 14, a button on row 17 belongs at y = 2 * 14 +
                    // 2 = 30.
                    EXPECT_EQ(button->y, (button->lineNumber - box->firstRow) * box->rowHeight + 2);
                    ++checked;
                } else {
                    EXPECT_EQ(button->x, -100);
                }
            }
        }
        // Without this the helper would pass on a page that shows no button at all.
        EXPECT_GT(checked, 0);
    }

    ChatOwner owner;
    UIChatHisBox* box = nullptr;
    std::string link;
};

TEST_F(UIChatHisBoxTest, ThreeHundredLinesWithLinks) {
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0)
            Say("Orla : see " + link + " line " + std::to_string(i));
        else
            Say("Orla : plain line " + std::to_string(i));
        most = std::max(most, box->rows.size());
        ASSERT_EQ(box->rowColours.size(), box->rows.size());
        ASSERT_EQ(box->rowNames.size(), box->rows.size());
    }
    // One above 240 leaves room for a line that adds two rows to 239.
    EXPECT_LE(most, 241u);
    EXPECT_LE(box->sourceTexts.size(), 240u);
    // 300 lines of at least one row each can end below 240 rows only if old ones were dropped.
    EXPECT_LT(box->rows.size(), 240u);
    EXPECT_EQ(box->rows.back(), "Orla : plain line 299");
    // Following the bottom.
    EXPECT_EQ(box->firstRow, box->GetRowCount() - box->Page());
    ExpectButtonsOverCaptions();

    // A narrower box lays the history out again; the buttons follow.
    box->Resize(200, 140, true);
    EXPECT_EQ(box->width, 200);
    ExpectButtonsOverCaptions();
    // Scrolling seven rows up changes which rows are on the page, so the buttons have to be placed
    // anew.
    box->SendMsg(box->verticalBar, 7, -7);
    ExpectButtonsOverCaptions();
}

TEST_F(UIChatHisBoxTest, HalvesTheDisplayAt240Rows) {
    for (int i = 0; i < 240; ++i) box->InsertLine(("r" + std::to_string(i)).c_str(), 0, "Orla");
    ASSERT_EQ(box->GetRowCount(), 240);
    // The 241st row drops the older half first: r0 to r119 go, 120 rows stay, and the new one
    // makes 121.
    box->InsertLine("new", 0, "Orla");
    EXPECT_EQ(box->GetRowCount(), 121);
    EXPECT_EQ(box->rows.front(), "r120");
    EXPECT_EQ(box->rowNames.size(), 121u);
}

TEST_F(UIChatHisBoxTest, ScrolledUpBoxStaysWhereItIs) {
    for (int i = 0; i < 30; ++i) box->InsertLine(("r" + std::to_string(i)).c_str(), 0, "Orla");
    EXPECT_EQ(box->firstRow, 20);
    box->SendMsg(box->verticalBar, 7, -5);
    // A view at the bottom would move on to 31 - 10 = 21; this one, five rows higher, must stay at
    // 20 - 5 = 15.
    box->InsertLine("more", 0, "Orla");
    EXPECT_EQ(box->firstRow, 15);
}

TEST_F(UIChatHisBoxTest, WrappedRowsKeepTheSenderName) {
    std::string longText;
    for (int i = 0; i < 20; ++i) longText += "word" + std::to_string(i) + " ";
    Say(longText, 0xFF, "Brell");
    ASSERT_GT(box->GetRowCount(), 1);
    // y = 17 falls in the second row (17 / 14 = 1), a continuation of the wrapped line, so the
    // name must be stored for that row too and not just for the first.
    box->OnLBtnDown(5, 14 + 3);
    box->OnLBtnDblClk(5, 14 + 3);
    ASSERT_EQ(owner.names.size(), 1u);
    EXPECT_EQ(owner.names[0], "Brell");
}

TEST_F(UIChatHisBoxTest, UndecodableLinksStayText) {
    Say("see <ITEML>000020zz&00</ITEML> and <ITEML>broken");
    EXPECT_TRUE(box->itemButtonLines.empty() || box->itemButtonLines[0].empty());
    // The rows are joined because wrapping may split the kept tag text between two of them.
    std::string all;
    for (const std::string& row : box->rows) all += row;
    EXPECT_NE(all.find("<ITEML>000020zz&00</ITEML>"), std::string::npos);
}

TEST_F(UIChatHisBoxTest, NavigationLinksGetButtons) {
    Say("meet at <NAVIL>ferrow9696</NAVIL> soon");
    ASSERT_EQ(box->naviButtonLines.size(), 1u);
    const UINaviLinkButton* button = box->naviButtonLines[0][0];
    // The button's caption takes the place of the whole tag in the row, and the button starts
    // where the text before it ends.
    EXPECT_EQ(button->caption, "<ferrow 564,564>");
    EXPECT_EQ(box->rows[0], "meet at <ferrow 564,564> soon");
    EXPECT_EQ(button->lineX, box->GetTextWidth("meet at ", 0, 0, 12, false, false));
    // An unclosed link keeps the line.
    Say("lost <NAVIL>ferrow");
    EXPECT_EQ(box->rows.back(), "lost <NAVIL>ferrow");
}

TEST_F(UIChatHisBoxTest, OnlyRowsWithButtonsKeepAnEntry) {
    // Continuation rows and links that do not decode leave no entry behind:
    // entries are walked on every draw and dropped only with their buttons.
    for (int i = 0; i < 1000; ++i) Say("Orla : <ITEML>000020zz&00</ITEML> " + std::to_string(i));
    EXPECT_TRUE(box->itemButtonLines.empty());
    std::string longLinked = "Orla :";
    for (int i = 0; i < 12; ++i) longLinked += " word" + std::to_string(i);
    // The words on both sides are there to make each line wrap, with its button on just one of the
    // rows.
    for (int i = 0; i < 300; ++i) Say(longLinked + " " + link + longLinked);
    EXPECT_LE(box->itemButtonLines.size(), box->rows.size());
    for (const auto& line : box->itemButtonLines) EXPECT_FALSE(line.empty());
    ExpectButtonsOverCaptions();
}

TEST_F(UIChatHisBoxTest, AForgedMakerIdFromALinkWrapsInsteadOfOverflowing) {
    // The pending ids belong to the shared game state, so they are emptied before the exact
    // comparison below and again at the end for later tests.
    GetGameState().m_noticeState.pendingNameIds.clear();
    ItemInfo made;
    made.SetItemId(1201);
    made.identified = 1;
    made.cards[0] = 254;  // made by a player
    made.cards[2] = 7;
    made.cards[3] = 2147483647;
    Say("Orla : <ITEML>" + BuildItemLink(made) + "</ITEML>");
    ASSERT_EQ(box->itemButtonLines.size(), 1u);
    // cards[3] gives the upper part and cards[2] the lower: 0x7FFFFFFF << 16 leaves 0xFFFF0000 in
    // 32 bits, and adding 7 gives 0xFFFF0007, which is -65529 as a signed id. In unsigned
    // arithmetic the lost bits are well defined.
    const uint32_t maker = (0x7FFFFFFFu << 16) + 7u;
    EXPECT_EQ(box->itemButtonLines[0][0]->makerId, static_cast<int32_t>(maker));
    EXPECT_EQ(GetGameState().m_noticeState.pendingNameIds, (std::set<uint32_t>{maker}))
        << "the caption waits for the maker's name";
    GetGameState().m_noticeState.pendingNameIds.clear();
}

TEST_F(UIChatHisBoxTest, WithoutTheTagManagerNavigationLinesStayWhole) {
    // TearDown calls DestroyInstance once more after this, so a second call has to be accepted.
    CTagMgr::DestroyInstance();
    Say("go <NAVIL>ferrow9696</NAVIL> now");
    EXPECT_EQ(box->rows.back(), "go <NAVIL>ferrow9696</NAVIL> now");
    EXPECT_TRUE(box->naviButtonLines.empty());
}

}  // namespace

namespace {

TEST_F(UIChatHisBoxTest, WordWrappedBoxCanStopFollowing) {
    auto* quiet = new UIChatHisBox3;
    quiet->Setup(0, 0, 200, 70, 0);
    owner.AddChild(quiet);
    quiet->followNewLines = 0;
    for (int i = 0; i < 12; ++i) quiet->InsertWordWrappedLine(("r" + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(quiet->firstRow, 0);
    EXPECT_EQ(quiet->rowNames.size(), quiet->rows.size());
    quiet->followNewLines = 1;
    // The view still stands at row 0 here. A scroll of 100, more than the twelve rows there are,
    // takes it to the last page, from where the next line is followed.
    quiet->SendMsg(quiet->verticalBar, 7, 100);
    quiet->InsertWordWrappedLine(("see " + link).c_str(), 0xFF);
    EXPECT_EQ(quiet->firstRow, quiet->GetRowCount() - quiet->Page());
    EXPECT_EQ(quiet->rowColours.size(), quiet->rows.size());
}

}  // namespace

namespace {

// A line of the history numbered i: plain, long enough to wrap, or linked.
std::string MixedLine(int i, const std::string& link) {
    std::string text = "Tessaly : line " + std::to_string(i);
    if (i % 4 == 1)
        for (int w = 0; w < 9 + i % 5; ++w) text += " ^00FF00word" + std::to_string(w * i % 97);
    if (i % 7 == 3) text += " " + link + " at <NAVIL>ferrow9696</NAVIL>";
    return text;
}

class ChatHistoryLayoutTest : public UIChatHisBoxTest {
protected:
    void TearDown() override {
        // The text language is shared by all boxes, so a font chosen in a test must not outlive
        // it.
        SetTextLanguage(TextLanguage{});
        UIChatHisBoxTest::TearDown();
    }

    // Colours differ from line to line and names alternate, so a row paired with the wrong line
    // fails the comparison.
    void SayMixed(int i) { Say(MixedLine(i, link), 0x100000u + static_cast<uint32_t>(i), i % 2 ? "Tessaly" : "Ruan"); }

    // The box's display against a box of the same size that lays the same
    // history out from nothing.
    void ExpectSameAsFreshLayout() {
        auto* fresh = new UIChatHisBox;
        fresh->Setup(0, 0, box->width, box->height, 0);
        owner.AddChild(fresh);
        fresh->CopyHistory(*box);
        // Two empty displays would compare equal and prove nothing.
        ASSERT_FALSE(fresh->rows.empty());
        EXPECT_EQ(box->rows, fresh->rows);
        EXPECT_EQ(box->rowColours, fresh->rowColours);
        EXPECT_EQ(box->rowNames, fresh->rowNames);
        EXPECT_EQ(box->itemButtonLines.size(), fresh->itemButtonLines.size());
        EXPECT_EQ(box->naviButtonLines.size(), fresh->naviButtonLines.size());
        owner.RemoveChild(fresh, 1);
    }
};

TEST_F(ChatHistoryLayoutTest, TrimmedHistoryShowsWhatAFreshLayoutShows) {
    int trims = 0;
    for (int i = 0; i < 760; ++i) {
        const size_t before = box->sourceTexts.size();
        SayMixed(i);
        // Each Say adds one source line, so a smaller count afterwards means that older lines were
        // dropped.
        const bool trimmed = box->sourceTexts.size() < before;
        trims += trimmed ? 1 : 0;
        if (trimmed || i % 97 == 0) {
            // An ASSERT inside the helper returns from the helper alone; this macro makes it end
            // the test as well.
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsFreshLayout()) << "line " << i;
        }
    }
    EXPECT_GE(trims, 4);
}

TEST_F(ChatHistoryLayoutTest, AnotherWidthOrFontWrapsTheHistoryAgain) {
    struct Case {
        const char* what;
        std::function<void(UIChatHisBox&)> change;
    };
    const Case cases[] = {
        {"narrower", [](UIChatHisBox& b) { b.Resize(190, b.height, true); }},
        {"wider", [](UIChatHisBox& b) { b.Resize(380, b.height, true); }},
        {"larger font",
         [](UIChatHisBox& b) {
             TextLanguage larger;
             larger.fontKind = 5;  // face 0 draws three points larger
             SetTextLanguage(larger);
             // The width cases lay the box out again through Resize; a changed language needs this
             // explicit call.
             b.Relayout();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTextLanguage(TextLanguage{});
        // The cases share one box, so each starts by going back to the default font and the width
        // of 320.
        box->Resize(320, 140, true);
        for (int i = 0; i < 300; ++i) SayMixed(i);
        const std::vector<std::string> before = box->rows;
        c.change(*box);
        EXPECT_NE(box->rows, before) << "the change must move the line breaks";
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsFreshLayout());
        // Later trims keep to the new layout.
        for (int i = 300; i < 560; ++i) SayMixed(i);
        // The 260 lines added since the change exceed the 240 sources the history keeps, so a trim
        // must have run under the new layout.
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsFreshLayout());
    }
}

}  // namespace
