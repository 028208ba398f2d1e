#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

TEST(UIWindowMgr, ChatLinesWaitForTheChatWindow) {
    UIWindowMgr::ResetInstance();
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    size_t before = mgr.PendingChatLines().size();
    mgr.SendMsg(1, "Resource File Loading fail", 255, 0, 0);
    mgr.SendMsg(1, "white", 0, 0, 0);
    mgr.SendMsg(2, "other message", 0, 0, 0);
    auto lines = mgr.PendingChatLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].text, "Resource File Loading fail");
    EXPECT_EQ(lines[before].colour, 255u);
    EXPECT_EQ(lines[before + 1].text, "white");
    EXPECT_EQ(lines[before + 1].colour, 0xFFFFFFu);
}

}  // namespace
