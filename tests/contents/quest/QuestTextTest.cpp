// The quest-type labels and the hunting-condition texts, byte for byte.
#include "contents/quest/CRenewQuestMgr.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestTextTest, TypeLabelsFollowTheFirstMatchingIconPart) {
    struct Case {
        const char* icon;
        const char* label;
    };
    const Case cases[] = {
        {"ico_ep_01", "EPISODE QUEST"},
        {"quest_ico_dq", "DAILY QUEST"},
        {"ico_lq", "LOCAL QUEST"},
        {"xico_jqx", "JOB QUEST"},
        {"ico_gq", "GUIDE QUEST"},
        {"ico_ev", "EVENT QUEST"},
        {"ico_dq+ico_ep", "EPISODE QUEST"},  // the table's order, not the name's
        {"ICO_EP", "NORMAL QUEST"},          // letter case counts
        {"", "NORMAL QUEST"},
        {"ico_zz", "NORMAL QUEST"},
    };
    for (const Case& c : cases) EXPECT_EQ(CRenewQuestMgr::MakeTypeLabel(c.icon), c.label) << c.icon;
}

TEST(QuestTextTest, HuntConditionTextIsByteExact) {
    const std::string water = "\xBC\xF6\xBC\xD3\xBC\xBA";  // the element word without its "%d"
    const std::string undead = "\xBE\xF0\xB5\xA5\xB5\xE5";
    const std::string small = "\xBC\xD2\xC7\xFC";
    const std::string dragon = "\xBF\xEB\xC1\xB7";
    struct Case {
        uint32_t flags;
        int minLevel, maxLevel;
        std::string text;
    };
    const Case cases[] = {
        {0x00020010, 10, 0, water + " " + small + " " + " Lv.10\xA1\xE3"},
        {0, 0, 45, " Lv.45\xA1\xE5"},
        {0, 10, 20, " Lv.10~Lv.20"},
        {0, 0, 0, ""},
        {0, 30, 20, ""},
        {0, 10, -1, ""},
        {0, -1, 5, ""},
        {0, 7, 7, ""},
        // Elements before sizes before races, whatever the bit values.
        {0x04010010, -1, -1, undead + " " + small + " " + dragon + " "},
        // Bits 0x1-0x8 and above 0x04000000 add nothing.
        {0xF800000F, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRenewQuestMgr::MakeHuntConditionText(c.flags, c.minLevel, c.maxLevel), c.text)
            << std::hex << c.flags << std::dec << " " << c.minLevel << " " << c.maxLevel;
}

TEST(QuestTextTest, EveryConditionBitHasItsWord) {
    // The 23 words, each ending in one space; the element words lose two bytes.
    const uint32_t all = 0x07FFFFF0;
    const std::string text = CRenewQuestMgr::MakeHuntConditionText(all, -1, -1);
    size_t expected = 0;
    for (int message = 2263; message <= 2285; ++message)
        expected += MsgStr(message).size() - (message <= 2272 ? 2 : 0) + 1;
    EXPECT_EQ(text.size(), expected);
    EXPECT_EQ(text.find('%'), std::string::npos);
}

}  // namespace
