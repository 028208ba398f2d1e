// The quest-type labels and the hunting-condition texts, byte for byte.
#include "contents/quest/CRenewQuestMgr.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

// The icon part may stand anywhere in the name, as in "xico_jqx". When two parts occur, the order
// of the label table decides, so "ico_dq+ico_ep" is an episode quest.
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

// Covers the words for the condition flags and the level text after them. Zero leaves one end of
// the level range open, while a negative level, equal levels or a reversed range give no level
// text. Each word ends in a space and the level text starts with one, so two spaces meet in the
// first case.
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
        EXPECT_EQ(CRenewQuestMgr::MakeJobLevelText(c.flags, c.minLevel, c.maxLevel), c.text)
            << std::hex << c.flags << std::dec << " " << c.minLevel << " " << c.maxLevel;
}

TEST(QuestTextTest, EveryConditionBitHasItsWord) {
    // The 23 words, each ending in one space; the element words lose two bytes.
    const uint32_t all = 0x07FFFFF0;
    const std::string text = CRenewQuestMgr::MakeJobLevelText(all, -1, -1);
    size_t expected = 0;
    for (int message = 2263; message <= 2285; ++message)
        expected += MsgStr(message).size() - (message <= 2272 ? 2 : 0) + 1;
    EXPECT_EQ(text.size(), expected);
    EXPECT_EQ(text.find('%'), std::string::npos);
}

}  // namespace

namespace {

// A line is made in two steps, first the target with its levels, then the count. A required count
// of 0 adds no count, and 5 of 5 gives the finished text in place of the numbers.
TEST(QuestTextTest, HuntLinesNameTheTargetItsLevelsAndTheCount) {
    struct Case {
        int32_t target;
        const char* name;
        int lo, hi, current, required;
        std::string text;
    };
    const std::string done = " ( " + MsgStr(2030) + " )";
    const Case cases[] = {
        {1301, "Bramblehop", -1, 99, 1, 5, "Bramblehop ( 1 / 5 )"},
        {1301, "Bramblehop", 10, 0, 0, 3, "Bramblehop Lv.10\xA1\xE3 ( 0 / 3 )"},
        {1301, "Bramblehop", 0, 50, 2, 4, "Bramblehop Lv.50\xA1\xE5 ( 2 / 4 )"},
        {1301, "Bramblehop", 5, 9, 5, 5, "Bramblehop Lv.5~Lv.9" + done},
        {1301, "Bramblehop", 0, 0, 0, 0, "Bramblehop"},
        // A job-and-level entry and an entry naming no monster read as their condition.
        {31999, "", 10, 20, 1, 2, " Lv.10~Lv.20 ( 1 / 2 )"},
        {0, "", 0, 45, 0, 3, " Lv.45\xA1\xE5 ( 0 / 3 )"},
    };
    for (const Case& c : cases) {
        OngoingQuestInfo quest;
        quest.huntCount = 1;
        quest.huntTargetId[0] = c.target;
        quest.huntName[0] = c.name;
        quest.huntMinLevel[0] = static_cast<int16_t>(c.lo);
        quest.huntMaxLevel[0] = static_cast<int16_t>(c.hi);
        EXPECT_EQ(CRenewQuestMgr::AppendHuntCount(CRenewQuestMgr::MakeHuntTargetText(quest, 0), c.current, c.required),
                  c.text)
            << c.target << " " << c.lo << " " << c.hi;
    }
    // An empty quest has slots 0 to 2, so index 3 must be answered without reading the arrays.
    EXPECT_EQ(CRenewQuestMgr::MakeHuntTargetText(OngoingQuestInfo{}, 3), "") << "past the slots";
}

}  // namespace
