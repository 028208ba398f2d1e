#include "PracticeChatWords.h"

#include "PracticeBarter.h"
#include "PracticeCharacters.h"
#include "PracticeClient.h"
#include "PracticeEquip.h"
#include "PracticeGuildInfo.h"
#include "PracticeGuildNotices.h"
#include "PracticeNotices.h"
#include "PracticeOlderShopForms.h"
#include "PracticePlacedShop.h"
#include "PracticeQuests.h"
#include "PracticeRequests.h"
#include "PracticeServerMove.h"
#include "PracticeSmallWindows.h"
#include "network/GamePackets.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tal::practice {

// ---- The chat of a player on the map ----
namespace {

void ChatSaid(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    std::string text;
    if (!tal::net::ReadChatRequest(r.p, r.n, text)) return;
    // The speaker's name is the server's to say, not the client's.
    const std::string& name = client.character->name;
    const std::string prefix = name + " : ";
    const std::string line = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    if (line.empty()) return;
    if (std::string argument; client.ready) {
        if (const ScenarioWord* word = FindScenarioWord(line, argument))
            return server.PlayScenario(client, *word, argument);
    }
    if (IsSmallWindowWord(line) && client.ready) {
        const bool older = client.SpeaksOlderForms();
        for (const std::vector<uint8_t>& out : SmallWindowWordReply(line, older))
            if (!out.empty()) server.Queue(client, out);
        return;
    }
    if (IsWarpWord(line) && client.ready) {
        client.mapName = server.Options().mapName;
        return server.SendAcross(client, kWarpX, kWarpY, WarpTo(server.Options().mapName));
    }
    if (bool warp = false; IsHopWord(line, warp) && client.ready && !client.dead) return server.HandOver(client, warp);
    if (std::string looked; IsLookWord(line, looked) && client.ready) {
        // Only a character in sight: on the speaker's own map.
        const auto mapOf = [&](const PracticeServer::Client& c) {
            return c.mapName.empty() ? server.Options().mapName : c.mapName;
        };
        const PracticeServer::Client* shown = looked.empty() ? &client : nullptr;
        for (const auto& other : server.Clients())
            if (!shown && other->onMap && other->ready && other->character && other->character->name == looked &&
                mapOf(*other) == mapOf(client))
                shown = other.get();
        if (shown) server.Queue(client, BuildWornEquipment(*shown->character, shown->items));
        return;
    }
    if (IsHouseWord(line) && client.ready && server.InPracticeGuild(client)) {
        const std::vector<uint8_t> notice = BuildGuildHouseNotice();
        if (!notice.empty()) server.Queue(client, notice);
        return;
    }
    // The guild's short notices reach the speaker's guild, from a member only.
    if (IsGuildNoticeWord(line) && client.ready) {
        const std::vector<uint8_t> notice = GuildNoticeFor(line, client.character->name);
        if (!notice.empty()) server.ToGuild(server.GuildOfClient(client), notice);
        return;
    }
    // "!roster" ("!roster off"): the guild's members in the compact records
    // from now on (in the map's forms again), the list restated in them.
    if ((line == "!roster" || line == "!roster off") && client.ready && server.GuildOfClient(client) != 0) {
        client.compactGuild = line == "!roster";
        const tal::net::CharacterRecord& c = *client.character;
        return server.DeliverOuts(server.Guilds().Restate(
            {client.accountId, static_cast<uint32_t>(c.charId), c.name, c.job, client.status.baseLevel}));
    }
    if (IsSiegeWord(line) && client.ready && server.InPracticeGuild(client)) {
        const SiegeTurn turn = TurnSiege();
        for (auto& member : server.Clients())
            if (member->onMap && member->ready && server.InPracticeGuild(*member)) {
                server.Queue(*member, BuildCastleChange(turn, member->accountId));
                server.Queue(*member, BuildCastleLine(turn));
            }
        return;
    }
    if (IsNaviWord(line) && client.ready)
        return server.Queue(client, NaviTo(tal::tools::kSampleSecondMap, kNaviGoalX, kNaviGoalY));
    if (IsFallWord(line) && client.ready) return server.Fall(client);
    if (IsRiseWord(line) && client.ready) return server.Rise(client);
    if (const int age = VaultWordAge(line); age != 0 && client.ready) {
        for (const std::vector<uint8_t>& out : client.storage.OpenInAge(age)) server.Queue(client, out);
        return;
    }
    if (placed::IsShopWord(line) && client.ready) return server.Queue(client, placed::VendingSetup(client.items));
    if (placed::IsBuyShopWord(line) && client.ready)
        return server.Queue(client, client.SpeaksOlderForms() ? older::BuyingSetup() : placed::BuyingSetup());
    if (PracticeStatus::IsLevelUpWord(line) && client.ready) {
        for (const std::vector<uint8_t>& rise : client.status.LevelUp()) server.Queue(client, rise);
        return;
    }
    if (IsStoreSearchWord(line) && client.ready) return server.Queue(client, StoreSearchOpen(client.storeSearch));
    if (IsMemorialWord(line) && client.ready)
        return server.Queue(client, NextMemorialStep(client.memorial, static_cast<uint32_t>(tal::platform::TimeNow())));
    if (IsSlotMachineWord(line) && client.ready) return server.Queue(client, SlotMachineOpen(1));
    if (IsAppraiseWord(line) && client.ready) {
        for (const auto& bytes : AppraiseOffer(client.items, client.itemWindows)) server.Queue(client, bytes);
        return;
    }
    if (IsGiftWord(line) && client.ready) return server.Queue(client, Gift(client.items));
    if (IsBarterWord(line) && client.ready) return server.Queue(client, BuildBarterOffer());
    if (IsExpandedBarterWord(line) && client.ready) return server.Queue(client, BuildExpandedBarterOffer());
    if (IsProbeWord(line) && client.ready) return server.Probe(client, nullptr);
    if (IsToolWord(line) && client.ready) return server.Queue(client, PracticeLimitedTool::Open());
    if (IsCaptchaWord(line) && client.ready) {
        for (const std::vector<uint8_t>& bytes : client.captcha.Ask()) server.Queue(client, bytes);
        return;
    }
    if (IsCaptchaPreviewWord(line) && client.ready) {
        for (const std::vector<uint8_t>& bytes : client.captcha.Preview()) server.Queue(client, bytes);
        return;
    }
    if (IsEffectWord(line) && client.ready) {
        const EffectWordTargets targets{client.accountId, NearestActorGid(server.Monsters(), client.x, client.y)};
        for (const auto& out : EffectWordReply(line, targets, client.effectWalk)) server.Queue(client, out);
        return;
    }
    if (IsQuestWord(line) && client.ready) {
        for (const std::vector<uint8_t>& bytes : QuestWordStep(client.questStep, client.SpeaksOlderForms()))
            server.Queue(client, bytes);
        return;
    }
    const std::string said = IsItemLinkWord(line) ? WithItemLink(line) : line;
    server.Queue(client, tal::net::BuildChatOwn(prefix + said));
    // A room's talk stays in the room.
    if (const std::vector<uint32_t> mates = server.ChatRooms().RoomMatesOf(client.accountId); !mates.empty()) {
        for (auto& other : server.Clients())
            if (other.get() != &client && other->onMap &&
                std::find(mates.begin(), mates.end(), other->accountId) != mates.end())
                server.Queue(*other, tal::net::BuildChatOther(client.accountId, prefix + said));
        return;
    }
    for (auto& other : server.Clients())
        if (other.get() != &client && other->onMap && other->ready)
            server.Queue(*other, tal::net::BuildChatOther(client.accountId, prefix + said));
}

}  // namespace

void AddChatRequests(RequestTable& table) {
    table.Add(tal::net::kChatRequest, ChatSaid);
}

}  // namespace tal::practice
