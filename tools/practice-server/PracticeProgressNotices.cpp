/*
 * Builds the packets that answer chat words about progress and settings, filled mostly with fixed
 * practice values. Each handler writes its packets with a ByteWriter and hands them back in a
 * ScenarioReply; nothing is sent from here. Where a word has an older form, player.olderForms
 * picks the packet's id and its layout together, so a change to one needs a look at the other. The
 * trained level in ScenarioMemory is what lasts from one word to the next.
 */
#include "PracticeProgressNotices.h"

#include "foundation/ByteWriter.h"

#include <iterator>

namespace tal::practice {
namespace {

constexpr uint16_t kGainKind = 1;
constexpr uint32_t kNoticeColour = 0x0000FFFF;
// The strike and the ward, the same ids as kCooldownSkill and kCooldownWardSkill. Kept at 32 bits
// for the newer form; the older one narrows them to 16.
constexpr int32_t kChoiceSkills[] = {5, 12};

}  // namespace

// An explicit argument wins over the map's age: "1" gives 2 settings even when olderForms is
// false. Other text, empty included, falls back to 3 or 4.
int DisplaySettingCount(const std::string& argument, bool olderForms) {
    if (argument == "1") return 2;
    if (argument == "2") return 3;
    if (argument == "3") return 4;
    return olderForms ? 3 : 4;
}

ScenarioReply DisplaySettings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    const int count = DisplaySettingCount(argument, player.olderForms);
    tal::ByteWriter w;
    // Id and count belong together: 2 settings make a packet of 4 bytes, 3 one of 5, 4 one of 6.
    w.U16(count == 2 ? kDisplaySettingsOldest : count == 3 ? kDisplaySettingsOlder : kDisplaySettings);
    // Equipment shown to others, and the rest off.
    w.U8(1);
    for (int i = 1; i < count; ++i) w.U8(0);
    return {{w.Bytes()}, {}};
}

ScenarioReply StrikeCooldown(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    // Tested before the map's age, so "all" gives the same packet on older and newer maps.
    if (argument == "all") {
        // Every cooldown at once: the strike's and the ward's.
        w.U16(kCooldownAll);
        w.U16(0);
        for (uint16_t skill : {kCooldownSkill, kCooldownWardSkill}) {
            w.U16(skill);
            w.U32(kCooldownMs);
            w.U32(kCooldownMs);
        }
        return {{w.Framed()}, {}};
    }
    if (player.olderForms) {
        w.U16(kCooldownQuiet);
        w.U16(0);
        w.U16(kCooldownSkill);
        w.U32(kCooldownMs);
        return {{w.Framed()}, {}};
    }
    w.U16(kCooldownWithTotal);
    w.U16(kCooldownSkill);
    w.U32(kCooldownMs);
    w.U32(kCooldownMs);
    return {{w.Bytes()}, {}};
}

ScenarioReply LearnSkill(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kSkillAdded);
    w.U16(kLearnedSkill);
    w.U32(1);   // aimed at a monster
    w.U16(1);   // level
    w.U16(6);   // SP
    w.U16(1);   // range
    w.U8(1);    // may be raised
    return {{w.Bytes()}, {}};
}

ScenarioReply BorrowSkill(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kExtraSkill);
    w.U16(kBorrowedSkill);
    w.U32(4);   // on oneself
    w.I16(kBorrowedLevel);
    w.I16(10);  // SP
    w.I16(0);   // range
    w.FixedString("PRACTICE_LENT", 24);
    w.U8(0);
    return {{w.Bytes()}, {}};
}

// One remembered level serves both companions, so their packets agree. From 0 the words give 2, 3,
// 4, 5, then 2 again.
ScenarioReply TrainCompanions(ScenarioPlayer&, ScenarioMemory& memory, const std::string&) {
    // Each word one level above the entry list's, up to the most, then from the second again.
    memory.companionLevel = static_cast<uint8_t>(
        memory.companionLevel < 2 || memory.companionLevel >= kMostCompanionLevel ? 2 : memory.companionLevel + 1);
    ScenarioReply reply;
    for (const auto& [id, skill] : {std::pair{kHomunSkillUpdate, kTrainedHomunSkill}, {kMercSkillUpdate, kTrainedMercSkill}}) {
        tal::ByteWriter w;
        w.U16(id);
        w.U16(skill);
        w.I16(memory.companionLevel);
        w.I16(5);  // SP
        w.I16(1);  // range
        w.U8(1);
        reply.toPlayer.push_back(w.Bytes());
    }
    return reply;
}

std::vector<uint8_t> BuildGainLine(uint32_t accountId, int32_t base, int32_t job) {
    tal::ByteWriter w;
    w.U16(kGainLine);
    w.U32(accountId);
    w.I32(base);
    w.I32(job);
    w.U16(kGainKind);
    w.U16(0);
    return w.Bytes();
}

ScenarioReply Gain(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    return {{BuildGainLine(player.accountId, 120, 80)}, {}};
}

ScenarioReply Notice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    const std::string text = argument.substr(0, kMostNoticeBytes);
    tal::ByteWriter w;
    w.U16(kFormattedMessage);
    // The 10 is id, length, message and colour (2 + 2 + 2 + 4), the 1 the zero ending the text:
    // five bytes of text give 16.
    w.U16(static_cast<uint16_t>(10 + text.size() + 1));
    w.U16(kNoticeMessage);
    w.U32(kNoticeColour);
    w.ZString(text);
    return {{w.Bytes()}, {}};
}

ScenarioReply SkillChoice(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    if (player.olderForms) {
        w.U16(kSkillChoiceOld);
        w.U16(0);
        w.U32(kSkillChoiceValue);
        for (int32_t id : kChoiceSkills) w.U16(static_cast<uint16_t>(id));
        return {{w.Framed()}, {}};
    }
    w.U16(kSkillChoice);
    // Two skills give 4 + 4 * 2 = 12 bytes; the size follows the array when skills are added.
    w.U16(static_cast<uint16_t>(4 + 4 * std::size(kChoiceSkills)));
    for (int32_t id : kChoiceSkills) w.I32(id);
    return {{w.Bytes()}, {}};
}

}  // namespace tal::practice
