#include "PracticeGuild.h"

#include "network/GuildPackets.h"

namespace tal::practice {
namespace {

constexpr uint32_t kPracticeEmblem = 0;  // no emblem file is sent
constexpr uint32_t kMayInviteAndExpel = 0x11;

}  // namespace

std::vector<std::vector<uint8_t>> PracticeGuildEntryPackets(uint32_t accountId, uint32_t characterId,
                                                            const std::string& name, int job, int level) {
    using namespace tal::net;
    GuildInformation info;
    info.guildId = kPracticeGuildId;
    info.values[0] = 3;   // level
    info.values[1] = 1;   // members
    info.values[2] = 16;  // member limit
    info.values[3] = static_cast<uint32_t>(level);
    info.emblemId = kPracticeEmblem;
    info.guildName = kPracticeGuildName;
    info.masterName = name;
    info.territory = "frost";

    GuildRosterMember self;
    self.accountId = accountId;
    self.characterId = characterId;
    self.words[3] = static_cast<int16_t>(job);
    self.words[4] = static_cast<int16_t>(level);
    self.value1 = 120;
    self.online = 1;
    self.positionId = 0;

    return {BuildGuildBasic({kPracticeGuildId, kPracticeEmblem, kMayInviteAndExpel, 1}), BuildGuildInformation(info),
            BuildGuildRosterList({self}), BuildGuildNotice(kPracticeGuildSubject, kPracticeGuildNotice)};
}

}  // namespace tal::practice
