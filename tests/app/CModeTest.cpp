#include "app/CMode.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(CharsetToCodePage, Table) {
    const int table[][2] = {{128, 932},  {129, 949},  {134, 936},  {136, 950}, {161, 1253}, {162, 1254},
                            {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                            {238, 1250}, {0, 1252},   {1, 1252},   {255, 1252}};
    for (const auto& row : table) EXPECT_EQ(CharsetToCodePage(row[0]), row[1]) << row[0];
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
