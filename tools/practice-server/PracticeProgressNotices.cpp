#include "PracticeProgressNotices.h"

#include "foundation/ByteWriter.h"

#include <iterator>

namespace tal::practice {
namespace {

constexpr uint16_t kGainKind = 1;
constexpr uint32_t kNoticeColour = 0x0000FFFF;
constexpr int32_t kChoiceSkills[] = {5, 12};

}  // namespace

int DisplaySettingCount(const std::string& argument, bool olderForms) {
    if (argument == "1") return 2;
    if (argument == "2") return 3;
    if (argument == "3") return 4;
    return olderForms ? 3 : 4;
}

ScenarioReply DisplaySettings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    const int count = DisplaySettingCount(argument, player.olderForms);
    tal::ByteWriter w;
    w.U16(count == 2 ? kDisplaySettingsOldest : count == 3 ? kDisplaySettingsOlder : kDisplaySettings);
    // Equipment shown to others, and the rest off.
    w.U8(1);
    for (int i = 1; i < count; ++i) w.U8(0);
    return {{w.Bytes()}, {}};
}

ScenarioReply StrikeCooldown(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kCooldownWithTotal);
    w.U16(kCooldownSkill);
    w.U32(kCooldownMs);
    w.U32(kCooldownMs);
    return {{w.Bytes()}, {}};
}

ScenarioReply Gain(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kGainLine);
    w.U32(player.accountId);
    w.I32(120);
    w.I32(80);
    w.U16(kGainKind);
    w.U16(0);
    return {{w.Bytes()}, {}};
}

ScenarioReply Notice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    const std::string text = argument.substr(0, kMostNoticeBytes);
    tal::ByteWriter w;
    w.U16(kFormattedMessage);
    w.U16(static_cast<uint16_t>(10 + text.size() + 1));
    w.U16(kNoticeMessage);
    w.U32(kNoticeColour);
    w.ZString(text);
    return {{w.Bytes()}, {}};
}

ScenarioReply SkillChoice(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kSkillChoice);
    w.U16(static_cast<uint16_t>(4 + 4 * std::size(kChoiceSkills)));
    for (int32_t id : kChoiceSkills) w.I32(id);
    return {{w.Bytes()}, {}};
}

}  // namespace tal::practice
