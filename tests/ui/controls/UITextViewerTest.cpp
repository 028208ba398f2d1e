/*
 * Tests a row-based text viewer that strips link tags, wraps by byte count and lays buttons over
 * the link captions. Text enters through kMsgAddText with an optional width and may pass an
 * installed chat converter on its way to the rows. The resulting rows and links are read directly,
 * and clicking a button runs its link through the installed handlers. ClearStrings stands between
 * two texts in one test, since rows and links would otherwise add up.
 */
#include "ui/controls/UITextViewer.h"

#include "ControlTestSupport.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the web link gets a handler, which writes to a member of the fixture.
class UITextViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ASSERT_TRUE(CTagMgr::CreateInstance());
        LinkHandlers h;
        h.openUrl = [this](const std::string& a) {
            opened.push_back(a);
            return true;
        };
        SetLinkHandlers(std::move(h));
        window.Create(400, 300);
        viewer = new UITextViewer;
        viewer->Create(300, 90);  // five rows of 18
        window.AddChild(viewer);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        // The handler refers to this fixture, so it must be gone before the fixture is destroyed.
        SetLinkHandlers({});
        CTagMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }
    // A width of 0 selects the viewer's own wrap width, and kOutlineWidth switches to outline
    // mode; other values are a row length in bytes.
    void Add(const char* text, int width = 0) {
        viewer->SendMsg(nullptr, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text), width);
    }
    tal::test::MsgRecorder window;
    UITextViewer* viewer = nullptr;
    std::vector<std::string> opened;
};

// At the default of 35 bytes a row, 80 characters give rows of 35, 35 and 10. Outline mode fits
// 38.
TEST_F(UITextViewerTest, SplitsAtTheByteWidth) {
    const std::string text(80, 'a');
    Add(text.c_str());
    ASSERT_EQ(viewer->GetRowCount(), 3);
    EXPECT_EQ(viewer->rows[0].size(), 35u);
    viewer->ClearStrings();
    Add(text.c_str(), UITextViewer::kOutlineWidth);
    EXPECT_EQ(viewer->rows[0].size(), 38u);
    EXPECT_EQ(viewer->outlineMode, 1);
    viewer->ClearStrings();
    Add("see <URL>here<INFO>https://example.test</INFO></URL>", UITextViewer::kOutlineWidth);
    EXPECT_TRUE(viewer->links.empty()) << "outline mode makes no links";
}

TEST_F(UITextViewerTest, WebLinkButtonOverItsCaptionOpensTheAddress) {
    Add("Visit <URL>the hall<INFO>https://example.test/hall</INFO></URL>");
    ASSERT_EQ(viewer->GetRowCount(), 1);
    EXPECT_EQ(viewer->rows[0], "Visit the hall");
    ASSERT_EQ(viewer->links.size(), 1u);
    UITextButton* button = viewer->links[0].button;
    EXPECT_EQ(button->caption, "the hall");
    // The button starts where the text before the caption ends, plus a 2 pixel inset. Measuring
    // with the viewer's own function keeps the check independent of the font.
    EXPECT_EQ(button->x, viewer->GetTextWidth("Visit ", 0, 0, 12, false, false) + 2);
    EXPECT_EQ(button->y, 3);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/hall"}));
}

// The converter is called after the URL tags and INFO parts are gone, but while the QUEST tags are
// still there. The exclamation mark it adds ends up in the row, and links are still found although
// the text was changed.
TEST_F(UITextViewerTest, ChatConversionSeesTheTextBetweenTheStrippersAndTheQuestTag) {
    std::vector<std::string> seen;
    int owner = 0, stranger = 0;
    tal::ui::SetChatTextConverter(&owner, [&](const std::string& text) {
        seen.push_back(text);
        return text + "!";
    });
    // The address passed in identifies the owner, so this call with another address leaves the
    // converter in place.
    tal::ui::ClearChatTextConverter(&stranger);
    ASSERT_TRUE(tal::ui::HasChatTextConverter()) << "only its owner removes it";
    Add("Ask <URL>Osric<INFO>https://example.test</INFO></URL> of <QUEST>the ford<INFO>7</INFO></QUEST>", 200);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "Ask Osric of <QUEST>the ford</QUEST>") << "the quest tag is stripped after it";
    ASSERT_EQ(viewer->GetRowCount(), 1);
    EXPECT_EQ(viewer->rows[0], "Ask Osric of the ford!");
    EXPECT_EQ(seen.size(), 6u) << "the display text and each kind's working copy";
    ASSERT_EQ(viewer->links.size(), 2u);

    // Removal must come before the local list goes out of scope, as the converter refers to it.
    // The unchanged count of 6 below shows that later text is no longer converted.
    tal::ui::ClearChatTextConverter(&owner);
    EXPECT_FALSE(tal::ui::HasChatTextConverter());
    viewer->ClearStrings();
    Add("Ask <URL>Osric<INFO>https://example.test</INFO></URL>", 200);
    EXPECT_EQ(viewer->rows[0], "Ask Osric");
    EXPECT_EQ(seen.size(), 6u);
}

// The text holds a backslash and an n, not a real line break. Because it also holds a link, the
// pair is turned into a break, which puts the link on row 1.
TEST_F(UITextViewerTest, EscapesResolveInACopyOfTheCallersText) {
    // A literal: the viewer must not write into it.
    static const char kText[] = "First\\nthen <NAVI>the ford<INFO>frost_fild01,5,6</INFO></NAVI>";
    Add(kText);
    EXPECT_EQ(std::string(kText).find("\\n"), 5u);
    ASSERT_EQ(viewer->GetRowCount(), 2);
    EXPECT_EQ(viewer->rows[1], "then the ford");
    ASSERT_EQ(viewer->links.size(), 1u);
    EXPECT_EQ(viewer->links[0].row, 1);
    EXPECT_EQ(viewer->links[0].button->params, (std::vector<std::string>{"frost_fild01", "5", "6"}));
    viewer->ClearStrings();
    Add("no link\\nhere");
    EXPECT_EQ(viewer->GetRowCount(), 1) << "without a link the escape stays";
}

// Each row has its own link, so the rows of the shown buttons reveal which part of the text is in
// view.
TEST_F(UITextViewerTest, ScrollingShowsOnlyTheLinksOfVisibleRows) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Row " + std::to_string(i) + " <QUEST>q" + std::to_string(i) + "<INFO>" +
                                         std::to_string(i) + "</INFO></QUEST>\n";
    Add(text.c_str(), 60);
    ASSERT_EQ(viewer->links.size(), 12u);
    // Rows come out in the order of the links, so front() is the topmost visible one.
    const auto shown = [&] {
        std::vector<int> rows;
        for (const auto& link : viewer->links)
            if (link.button->shown) rows.push_back(link.row);
        return rows;
    };
    const int page = viewer->Page();
    EXPECT_EQ(static_cast<int>(shown().size()), page);
    EXPECT_EQ(shown().front(), 0);
    viewer->OnWheel(-1);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front(), viewer->firstRow);
    EXPECT_GT(viewer->firstRow, 0);
}

// The first piece gets firstRoom bytes and later ones 32, so 70 letters become 32, 32 and 6. A cut
// prefers a space, which stays at the end of the piece: "the old mill by the " fills exactly 20.
// Further spaces at the cut are dropped, as is a newline. A word that is too long is cut inside,
// and no room at all gives an empty first piece, so that the caption begins on the next row.
TEST(UITextViewerTipboxTest, CaptionsAreCutToFollowTheRowWrap) {
    using Pieces = std::vector<std::string>;
    const struct {
        std::string caption;
        int firstRoom;
        Pieces pieces;
    } cases[] = {
        {"short", 32, {"short"}},
        {"the old mill by the river and its wheel", 20, {"the old mill by the ", "river and its wheel"}},
        {"ends here\nthen more", 32, {"ends here", "then more"}},
        {"spaces    between", 8, {"spaces  ", "between"}},
        {"abcdefghij", 4, {"abcd", "efghij"}},
        {"mill", 0, {"", "mill"}},
        {std::string(70, 'x'), 32, {std::string(32, 'x'), std::string(32, 'x'), std::string(6, 'x')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UITextViewer::SplitTipboxCaption(c.caption, c.firstRoom), c.pieces) << c.caption;
}

// "See " takes 4 of the 32 bytes and the caption has 36, so it must run on to a second row.
TEST_F(UITextViewerTest, SplitTipboxCaptionGivesOneButtonPerRow) {
    viewer->splitTipboxCaptions = 1;
    Add("See <TIPBOX>the ferryman's rules of the crossing<INFO>12</INFO></TIPBOX> now.", 32);
    ASSERT_GE(viewer->GetRowCount(), 2);
    ASSERT_EQ(viewer->links.size(), 2u);
    EXPECT_EQ(viewer->links[0].row, 0);
    EXPECT_EQ(viewer->links[1].row, 1);
    // The second piece begins at the left edge of its row, where just the 2 pixel inset remains.
    EXPECT_EQ(viewer->links[1].x, 2);
    for (const auto& link : viewer->links) {
        // Both buttons carry the tip kind and the same parameter, so a click on either half opens
        // tip 12.
        EXPECT_EQ(link.button->windowId, 502);
        ASSERT_EQ(link.button->params.size(), 1u);
        EXPECT_EQ(link.button->params[0], "12");
    }
    // Joined together, the pieces must give the full caption, including the space at the cut.
    EXPECT_EQ(viewer->links[0].button->caption + viewer->links[1].button->caption,
              "the ferryman's rules of the crossing");

    viewer->ClearStrings();
    viewer->splitTipboxCaptions = 0;
    Add("See <TIPBOX>the ferryman's rules of the crossing<INFO>12</INFO></TIPBOX> now.", 32);
    EXPECT_EQ(viewer->links.size(), 1u) << "off: one button as for item links";
}

}  // namespace
