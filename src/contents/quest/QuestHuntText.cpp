// The quest-type label and the one-line text of a hunting condition.
#include "contents/quest/CRenewQuestMgr.h"

#include "script/MsgStr.h"


namespace {

struct LabelRule {
    const char* iconPart;
    const char* label;
};

// The first rule whose text the icon name holds wins.
constexpr LabelRule kLabelRules[] = {
    {"ico_ep", "EPISODE QUEST"}, {"ico_dq", "DAILY QUEST"}, {"ico_lq", "LOCAL QUEST"},
    {"ico_jq", "JOB QUEST"},     {"ico_gq", "GUIDE QUEST"}, {"ico_ev", "EVENT QUEST"},
};

// One bit of a hunting entry's condition flags and the message number of the word shown for it.
struct ConditionWord {
    uint32_t bit;
    int message;
    bool element;  // element words end in a number format that is dropped
};

// Table order decides the order of the words, not the bit value: flags 0x00020010 give message
// 2263 first and then 2275.
constexpr ConditionWord kConditionWords[] = {
    {0x00020000, 2263, true},  {0x00040000, 2266, true},  {0x00080000, 2264, true},  {0x00100000, 2265, true},
    {0x00200000, 2269, true},  {0x00400000, 2268, true},  {0x00800000, 2267, true},  {0x01000000, 2270, true},
    {0x02000000, 2272, true},  {0x04000000, 2271, true},  {0x00000010, 2275, false}, {0x00000020, 2273, false},
    {0x00000040, 2274, false}, {0x00000080, 2282, false}, {0x00000100, 2277, false}, {0x00000200, 2279, false},
    {0x00000400, 2280, false}, {0x00000800, 2278, false}, {0x00001000, 2281, false}, {0x00002000, 2283, false},
    {0x00004000, 2276, false}, {0x00008000, 2285, false}, {0x00010000, 2284, false},
};

// Code-page-949 bytes of the up and down marks, whatever the service's code page.
constexpr const char kAtLeastMark[] = "\xA1\xE3";
constexpr const char kAtMostMark[] = "\xA1\xE5";

// A job-and-level requirement; 0 is any monster of the entry's condition.
constexpr int32_t kJobLevelTarget = 31999;
constexpr int kHuntDoneMessage = 2030;

}  // namespace

// The match is case-sensitive and may lie anywhere in the icon name. A name that holds none of the
// parts, an empty one included, gets the normal label.
std::string CRenewQuestMgr::MakeTypeLabel(const std::string& iconName) {
    for (const LabelRule& rule : kLabelRules)
        if (iconName.find(rule.iconPart) != std::string::npos) return rule.label;
    return "NORMAL QUEST";
}

// Builds the condition words first and the level range after them. Levels 10 and 0 give " Lv.10"
// with the up mark, 10 and 20 give " Lv.10~Lv.20", 0 and 20 give " Lv.20" with the down mark. The
// default of -1 in both adds no level part.
std::string CRenewQuestMgr::MakeJobLevelText(uint32_t flags, int minLevel, int maxLevel) {
    std::string text;
    if (flags != 0)
        for (const ConditionWord& word : kConditionWords) {
            if (!(flags & word.bit)) continue;
            std::string part = MsgStr(word.message);
            // Drops the last two bytes, the number format. The size test keeps the unsigned
            // subtraction from wrapping on a shorter message.
            if (word.element && part.size() >= 2) part.resize(part.size() - 2);
            text += part;
            text += ' ';
        }
    if (minLevel > 0 && maxLevel == 0)
        text += " Lv." + std::to_string(minLevel) + kAtLeastMark;
    else if (minLevel > 0 && maxLevel != 0 && minLevel < maxLevel)
        text += " Lv." + std::to_string(minLevel) + "~Lv." + std::to_string(maxLevel);
    else if (minLevel == 0 && maxLevel > 0)
        text += " Lv." + std::to_string(maxLevel) + kAtMostMark;
    return text;
}

// Picks between the condition text and the monster's name for one slot. A slot outside the three
// gives an empty text, which also keeps the array reads below in range.
std::string CRenewQuestMgr::MakeHuntTargetText(const OngoingQuestInfo& quest, size_t slot) {
    if (slot >= OngoingQuestInfo::kHuntSlots) return {};
    const int lo = quest.huntMinLevel[slot];
    const int hi = quest.huntMaxLevel[slot];
    const int32_t target = quest.huntTargetId[slot];
    if (target == kJobLevelTarget || (target == 0 && quest.huntName[slot].empty()))
        return MakeJobLevelText(quest.huntConditionFlags[slot], lo, hi);
    // Reached with a name to show, even for target 0, or with another target number whose name may
    // be empty.
    std::string text = quest.huntName[slot];
    // A negative bound, the default, means that no range was given, so the name stands alone. A
    // bound of 0 is an open end: 10 and 0 give " Lv.10" with the up mark, and 0 and 0 add nothing.
    if (lo < 0 || hi < 0) return text;
    if (lo > 0 && hi > 0)
        text += " Lv." + std::to_string(lo) + "~Lv." + std::to_string(hi);
    else if (lo > 0)
        text += " Lv." + std::to_string(lo) + kAtLeastMark;
    else if (hi > 0)
        text += " Lv." + std::to_string(hi) + kAtMostMark;
    return text;
}

// A count of 3 with 10 required adds " ( 3 / 10 )"; 10 of 10 adds the done message in the brackets
// instead. A negative requirement is treated like 0.
std::string CRenewQuestMgr::AppendHuntCount(const std::string& text, int current, int required) {
    if (required <= 0) return text;
    if (current == required) return text + " ( " + MsgStr(kHuntDoneMessage) + " )";
    return text + " ( " + std::to_string(current) + " / " + std::to_string(required) + " )";
}
