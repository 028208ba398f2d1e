// Feeds each input to the practice server's guild requests, from the master
// of the sample guild or from a member, with a third player on the map. The
// first byte picks the request id and the player, the rest is the request
// after its id, from a buffer of exactly its length.
#include "FuzzPracticePacket.h"
#include "PracticeGuild.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kGuildFuzzIds[] = {0x014D, 0x014F, 0x0155, 0x0159, 0x015B, 0x015D, 0x0161,
                                      0x0165, 0x0168, 0x016B, 0x016E, 0x0172, 0x0183};
const tal::practice::GuildPlayer kGuildFuzzPlayers[] = {
    {3001, 150001, "Oriel", 7, 60}, {3002, 150002, "Brannoc", 4, 40}, {3003, 150003, "Tamsin", 4, 30}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static tal::practice::PracticeGuilds* guilds = [] {
        auto* made = new tal::practice::PracticeGuilds;
        for (const auto& player : kGuildFuzzPlayers) made->Enter(player);
        return made;
    }();
    const auto& from = kGuildFuzzPlayers[(data[0] / std::size(kGuildFuzzIds)) % std::size(kGuildFuzzPlayers)];
    const std::vector<uint8_t> packet = tal::fuzz::PracticePacket(kGuildFuzzIds, data, size, 1);
    const auto find = [](uint32_t account) -> const tal::practice::GuildPlayer* {
        for (const auto& player : kGuildFuzzPlayers)
            if (player.accountId == account) return &player;
        return nullptr;
    };
    for (const auto& out : guilds->Handle(from, packet.data(), packet.size(), find))
        if (out.bytes.size() < 2) __builtin_trap();
    return 0;
}
