#include "ui/controls/UITextViewer.h"

#include "ControlTestSupport.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
        SetLinkHandlers({});
        CTagMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }
    void Add(const char* text, int width = 0) {
        viewer->SendMsg(nullptr, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text), width);
    }
    tal::test::MsgRecorder window;
    UITextViewer* viewer = nullptr;
    std::vector<std::string> opened;
};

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
    EXPECT_EQ(button->x, viewer->GetTextWidth("Visit ", 0, 0, 12, false, false) + 2);
    EXPECT_EQ(button->y, 3);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/hall"}));
}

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

TEST_F(UITextViewerTest, ScrollingShowsOnlyTheLinksOfVisibleRows) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Row " + std::to_string(i) + " <QUEST>q" + std::to_string(i) + "<INFO>" +
                                         std::to_string(i) + "</INFO></QUEST>\n";
    Add(text.c_str(), 60);
    ASSERT_EQ(viewer->links.size(), 12u);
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

}  // namespace
