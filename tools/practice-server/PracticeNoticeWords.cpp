#include "PracticeNoticeWords.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kWaveBytes = 24;
constexpr uint32_t kPingColour = 0x00FFC040;

}  // namespace

ScenarioReply Who(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kUserCount);
    w.U32(player.playersOnMap);
    return {{w.Bytes()}, {}};
}

ScenarioReply Ping(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kPartyMark);
    w.U32(player.accountId);
    w.I32(argument == "off" ? kPingGone : kPingShown);
    w.I32(player.x);
    w.I32(player.y);
    w.U8(kPingIndex);
    w.U32(kPingColour);
    return {{w.Bytes()}, {}};
}

ScenarioReply Bell(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kSoundNotice);
    w.FixedString(kBellWave, kWaveBytes);
    w.U8(0);   // once
    w.U32(0);  // no repeat term
    w.U32(player.accountId);
    return {{}, {w.Bytes()}};
}

}  // namespace tal::practice
