#include "foundation/MessageFormat.h"
#include "platform/CodePage.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(int number) { return tal::platform::ToUtf8(949, MsgStr(number)); }

TEST(MsgStr, BuiltInTextsInCodePage949) {
    EXPECT_EQ(Utf8(581), "무명");
    EXPECT_EQ(Utf8(2020),
              " 청소년 보호법에 따라, 잠시 후 0시 부터 6시 까지 만 16세 미만 고객님들의 게임 이용이 제한됩니다.");
    EXPECT_EQ(Utf8(3481), "순위를 가져오고 있습니다...");
}

TEST(MsgStr, TimeFormatsTakeTheirIntegers) {
    EXPECT_EQ(tal::platform::ToUtf8(949, tal::FormatMessageText(MsgStr(2348), {2024, 3, 9, 23, 5, 0})),
              "셧다운제도에 의해 고객님의 게임제한 시간은 2024-03-09 23:05:00에 게임이 종료될 예정입니다.");
    EXPECT_EQ(tal::platform::ToUtf8(949, tal::FormatMessageText(MsgStr(2349), {2, 7})),
              "고객님의 계정은 선택적 셧다운이 적용된 계정이며, 잔여시간은 02시간 07분입니다. 게임 이용에 "
              "참고해주시기 바랍니다.");
}

TEST(MsgStr, NumbersWithoutATextGiveAPlaceholderWithTheNumber) {
    for (int number : {2985, 3280, 3550, 3551, 591, 0, -1, 99999})
        EXPECT_EQ(MsgStr(number), "[Msg " + std::to_string(number) + "]");
}

}  // namespace
