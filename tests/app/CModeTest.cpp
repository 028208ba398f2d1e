#include "app/CMode.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(CharsetToCodePage, ForwardsToThePlatformTable) {
    EXPECT_EQ(CharsetToCodePage(129), 949);
    EXPECT_EQ(CharsetToCodePage(255), 1252);
}

std::string g_caption, g_text;
int g_type = -1;

TEST(CMode, ErrorMsgShowsAnErrorBoxInUtf8) {
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int type) {
        g_caption = caption;
        g_text = text;
        g_type = type;
        return 1;
    });
    SetServiceCodePage(949);
    EXPECT_EQ(CMode::ErrorMsg("\xB0\xA1 fail", 0), 1);
    tal::platform::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(g_caption, "Error");
    EXPECT_EQ(g_text, "\xEA\xB0\x80 fail");
    EXPECT_EQ(g_type, 0);
}

}  // namespace
