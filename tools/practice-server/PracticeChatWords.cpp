/*
 * Turns a line of chat into a server action or into speech. ChatSaid strips the speaker's name,
 * tries the scenario words and then runs the handlers of ChatWords in order until one returns
 * true. A line nobody claims goes to the speaker's chat room or, outside a room, to the other
 * players on the map. The handlers test the line themselves: true means it was dealt with, even if
 * there was nothing to show, and false lets it go on and in the end be spoken aloud.
 */
#include "PracticeChatWords.h"

#include "PracticeBarter.h"
#include "PracticeCaptcha.h"
#include "PracticeCharacters.h"
#include "PracticeClient.h"
#include "PracticeCompanion.h"
#include "PracticeEffectWords.h"
#include "PracticeEquip.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeGuildNotices.h"
#include "PracticeItemWindows.h"
#include "PracticeLimitedTool.h"
#include "PracticeMemorial.h"
#include "PracticeNotices.h"
#include "PracticeOlderShopForms.h"
#include "PracticePlacedShop.h"
#include "PracticeQuests.h"
#include "PracticeRequests.h"
#include "PracticeScenarioWords.h"
#include "PracticeServerMove.h"
#include "PracticeSmallWindows.h"
#include "PracticeStatus.h"
#include "PracticeStorage.h"
#include "PracticeStores.h"
#include "SampleMap.h"
#include "network/GamePackets.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tal::practice {
namespace {

using Client = PracticeServer::Client;

// "!illust", "!illustoff", "!warplist", "!dressroom".
bool SmallWindowsWord(const ChatLine& said) {
    if (!IsSmallWindowWord(said.line)) return false;
    // The client's packet forms decide how the windows are built. An empty packet in the reply is
    // skipped, yet the word still counts as answered.
    const bool older = said.client.SpeaksOlderForms();
    for (const std::vector<uint8_t>& out : SmallWindowWordReply(said.line, older))
        if (!out.empty()) said.server.Queue(said.client, out);
    return true;
}

bool WarpWord(const ChatLine& said) {
    if (!IsWarpWord(said.line)) return false;
    // The goal is the server's own map, whichever map the client was on, and the client's record
    // is changed before the crossing is sent.
    said.client.mapName = said.server.Options().mapName;
    said.server.SendAcross(said.client, kWarpX, kWarpY, WarpTo(said.server.Options().mapName));
    return true;
}

// "!hop", "!hop warp"; not by a fallen player.
bool HopWord(const ChatLine& said) {
    bool warp = false;
    // For a fallen player this returns false, so his line is not swallowed but goes on like
    // ordinary chat.
    if (!IsHopWord(said.line, warp) || said.client.dead) return false;
    said.server.HandOver(said.client, warp);
    return true;
}

// "!look", "!look NAME": only a character in sight, on the speaker's own map.
bool LookWord(const ChatLine& said) {
    std::string looked;
    if (!IsLookWord(said.line, looked)) return false;
    const std::string& meadow = said.server.Options().mapName;
    // An empty map name stands for the server's own map. Without this, a player with no name set
    // and one with that map's name written out would count as being on different maps.
    const auto mapOf = [&meadow](const Client& c) { return c.mapName.empty() ? meadow : c.mapName; };
    // A bare word shows the speaker himself. As shown is then already set, the loop below changes
    // nothing; with a name given, the first match is kept.
    const Client* shown = looked.empty() ? &said.client : nullptr;
    for (const auto& other : said.server.Clients())
        if (!shown && other->onMap && other->ready && other->character && other->character->name == looked &&
            mapOf(*other) == mapOf(said.client))
            shown = other.get();
    // If nobody in sight has the name, nothing is sent, but the line is still used up and not
    // spoken.
    if (shown) said.server.Queue(said.client, BuildWornEquipment(*shown->character, shown->items));
    return true;
}

// A member of the practice guild only.
bool HouseWord(const ChatLine& said) {
    // Said by someone outside the practice guild, the word is not claimed here and the line goes
    // on.
    if (!IsHouseWord(said.line) || !said.server.InPracticeGuild(said.client)) return false;
    const std::vector<uint8_t> notice = BuildGuildHouseNotice();
    if (!notice.empty()) said.server.Queue(said.client, notice);
    return true;
}

// "!guildresult", "!guildcall", "!guildline": the guild's short notices
// reach the speaker's guild, from a member only.
bool GuildNoticeWord(const ChatLine& said) {
    if (!IsGuildNoticeWord(said.line)) return false;
    // The notice is made out in the name of the speaker's character, and an empty one is not sent
    // on.
    const std::vector<uint8_t> notice = GuildNoticeFor(said.line, said.client.character->name);
    if (!notice.empty()) said.server.ToGuild(said.server.GuildOfClient(said.client), notice);
    return true;
}

// "!roster" ("!roster off"), in a guild: its members in the compact records
// from now on (in the map's forms again), the list restated in them.
bool RosterWord(const ChatLine& said) {
    // Both forms must match to the letter: "!roster on" is not taken, and neither form is taken
    // from a player whose guild id is 0.
    if ((said.line != "!roster" && said.line != "!roster off") || said.server.GuildOfClient(said.client) == 0)
        return false;
    Client& client = said.client;
    // Set before the list is restated, so that the list goes out in the form just chosen:
    // "!roster" turns the compact records on, and the only other line that gets here turns them
    // off.
    client.compactGuild = said.line == "!roster";
    const tal::net::CharacterRecord& c = *client.character;
    // The member record is put together from the character and the live status; the base level
    // comes from the status, not from the character record.
    said.server.DeliverOuts(said.server.Guilds().Restate(
        {client.accountId, static_cast<uint32_t>(c.charId), c.name, c.job, client.status.baseLevel}));
    return true;
}

// A member of the practice guild only; every member on the map sees the turn.
bool SiegeWord(const ChatLine& said) {
    if (!IsSiegeWord(said.line) || !said.server.InPracticeGuild(said.client)) return false;
    // The siege is turned once, outside the loop. Turning it per member would show each of them a
    // different state. The castle change is built for each account, while the line of text is the
    // same for all.
    const SiegeTurn turn = TurnSiege();
    for (auto& member : said.server.Clients())
        if (member->onMap && member->ready && said.server.InPracticeGuild(*member)) {
            said.server.Queue(*member, BuildCastleChange(turn, member->accountId));
            said.server.Queue(*member, BuildCastleLine(turn));
        }
    return true;
}

bool NaviWord(const ChatLine& said) {
    if (!IsNaviWord(said.line)) return false;
    said.server.Queue(said.client, NaviTo(tal::tools::kSampleSecondMap, kNaviGoalX, kNaviGoalY));
    return true;
}

bool FallWord(const ChatLine& said) {
    if (!IsFallWord(said.line)) return false;
    said.server.Fall(said.client);
    return true;
}

bool RiseWord(const ChatLine& said) {
    if (!IsRiseWord(said.line)) return false;
    said.server.Rise(said.client);
    return true;
}

// "!vault N": the storage in the form of age N.
bool VaultWord(const ChatLine& said) {
    // Age 0 is the answer for a line that is not this word, so it cannot be used as a real storage
    // age.
    const int age = VaultWordAge(said.line);
    if (age == 0) return false;
    for (const std::vector<uint8_t>& out : said.client.storage.OpenInAge(age)) said.server.Queue(said.client, out);
    return true;
}

bool ShopWord(const ChatLine& said) {
    if (!placed::IsShopWord(said.line)) return false;
    said.server.Queue(said.client, placed::VendingSetup(said.client.items));
    return true;
}

bool BuyShopWord(const ChatLine& said) {
    if (!placed::IsBuyShopWord(said.line)) return false;
    said.server.Queue(said.client, said.client.SpeaksOlderForms() ? older::BuyingSetup() : placed::BuyingSetup());
    return true;
}

bool LevelUpWord(const ChatLine& said) {
    if (!PracticeStatus::IsLevelUpWord(said.line)) return false;
    // The level is raised first, so that what is told to others and what is saved come after the
    // change.
    for (const std::vector<uint8_t>& rise : said.client.status.LevelUp()) said.server.Queue(said.client, rise);
    said.server.TellLevel(said.client);
    said.server.SaveHoldings(said.client);
    return true;
}

bool StoreSearchWord(const ChatLine& said) {
    if (!IsStoreSearchWord(said.line)) return false;
    // The search state belongs to the client, not to the server, so players' searches do not mix.
    said.server.Queue(said.client, StoreSearchOpen(said.client.storeSearch));
    return true;
}

bool MemorialWord(const ChatLine& said) {
    if (!IsMemorialWord(said.line)) return false;
    // The memorial's state is kept on the client and handed in with the present time, cut to 32
    // bits.
    said.server.Queue(said.client,
                      NextMemorialStep(said.client.memorial, static_cast<uint32_t>(tal::platform::TimeNow())));
    return true;
}

bool SlotsWord(const ChatLine& said) {
    if (!IsSlotMachineWord(said.line)) return false;
    // The 1 is what the client sends back when it starts the machine; SlotMachineStart reads it
    // but does not act on it.
    said.server.Queue(said.client, SlotMachineOpen(1));
    return true;
}

bool AppraiseWord(const ChatLine& said) {
    if (!IsAppraiseWord(said.line)) return false;
    // The client's itemWindows state goes in with the bag, so the offer is tied to this player.
    for (const auto& bytes : AppraiseOffer(said.client.items, said.client.itemWindows))
        said.server.Queue(said.client, bytes);
    return true;
}

bool GiftWord(const ChatLine& said) {
    if (!IsGiftWord(said.line)) return false;
    said.server.Queue(said.client, Gift(said.client.items));
    return true;
}

bool BarterWord(const ChatLine& said) {
    if (!IsBarterWord(said.line)) return false;
    said.server.Queue(said.client, BuildBarterOffer());
    return true;
}

bool ExpandedBarterWord(const ChatLine& said) {
    if (!IsExpandedBarterWord(said.line)) return false;
    said.server.Queue(said.client, BuildExpandedBarterOffer());
    return true;
}

bool ProbeWord(const ChatLine& said) {
    if (!IsProbeWord(said.line)) return false;
    said.server.Probe(said.client, nullptr);
    return true;
}

bool ToolWord(const ChatLine& said) {
    if (!IsToolWord(said.line)) return false;
    said.server.Queue(said.client, PracticeLimitedTool::Open());
    return true;
}

bool CaptchaWord(const ChatLine& said) {
    if (!IsCaptchaWord(said.line)) return false;
    // The captcha's state lives on the client, so one player's question does not touch another's.
    for (const std::vector<uint8_t>& bytes : said.client.captcha.Ask()) said.server.Queue(said.client, bytes);
    return true;
}

bool CaptchaPreviewWord(const ChatLine& said) {
    if (!IsCaptchaPreviewWord(said.line)) return false;
    for (const std::vector<uint8_t>& bytes : said.client.captcha.Preview()) said.server.Queue(said.client, bytes);
    return true;
}

// "!effect", "!effectmob", "!effects".
bool EffectsWord(const ChatLine& said) {
    if (!IsEffectWord(said.line)) return false;
    Client& client = said.client;
    // An effect can be aimed at the speaker or at the monster nearest to where he stands. Both
    // targets are worked out for every effect word, whichever of them the word uses.
    const EffectWordTargets targets{client.accountId, NearestActorGid(said.server.Monsters(), client.x, client.y)};
    for (const auto& out : EffectWordReply(said.line, targets, client.effectWalk)) said.server.Queue(client, out);
    return true;
}

bool QuestWord(const ChatLine& said) {
    if (!IsQuestWord(said.line)) return false;
    // The quest step is held per client, and the reply is built in the forms that client speaks.
    for (const std::vector<uint8_t>& bytes : QuestWordStep(said.client.questStep, said.client.SpeaksOlderForms()))
        said.server.Queue(said.client, bytes);
    return true;
}

void ChatSaid(PracticeServer& server, Client& client, const MapRequest& r) {
    std::string text;
    // A packet that cannot be read as chat is dropped without an answer.
    if (!tal::net::ReadChatRequest(r.p, r.n, text)) return;
    // The speaker's name is the server's to say, not the client's.
    const std::string& name = client.character->name;
    const std::string prefix = name + " : ";
    // The prefix is taken off only if it is exactly the speaker's own. From Ann, "Ann : !warp"
    // becomes "!warp", while "Bob : hi" stays whole and goes out as "Ann : Bob : hi".
    const std::string line = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    // Nothing but the prefix was sent, so there is nothing to answer or to say.
    if (line.empty()) return;
    // A player still loading the map says nothing a word answers.
    if (client.ready) {
        std::string argument;
        // Scenario words come before the table: a line found here does not reach the handlers of
        // ChatWords, so a new word there must not have the same text.
        if (const ScenarioWord* word = FindScenarioWord(line, argument))
            return server.PlayScenario(client, *word, argument);
        // The first handler to return true ends the matter and nothing is spoken. The words listed
        // in the table are not compared here; each handler decides by its own test.
        for (const ChatWord& word : ChatWords())
            if (word.answer({server, client, line})) return;
    }
    // Links are put in only once the line is known to be speech, so the handlers above see the
    // line as it was typed.
    const std::string said = IsItemLinkWord(line) ? WithItemLink(line) : line;
    // The speaker gets his line in a packet of its own kind, which is why both loops below leave
    // him out.
    server.Queue(client, tal::net::BuildChatOwn(prefix + said));
    // A room's talk stays in the room.
    if (const std::vector<uint32_t> mates = server.ChatRooms().RoomMatesOf(client.accountId); !mates.empty()) {
        // The list of mates includes the speaker, so it is not empty even when he sits alone in
        // his room. His words then reach nobody else, because the return below keeps them from the
        // open map.
        for (auto& other : server.Clients())
            if (other.get() != &client && other->onMap &&
                std::find(mates.begin(), mates.end(), other->accountId) != mates.end())
                server.Queue(*other, tal::net::BuildChatOther(client.accountId, prefix + said));
        return;
    }
    // Outside a room, players who are still loading the map are passed over.
    for (auto& other : server.Clients())
        if (other.get() != &client && other->onMap && other->ready)
            server.Queue(*other, tal::net::BuildChatOther(client.accountId, prefix + said));
}

}  // namespace

const std::vector<ChatWord>& ChatWords() {
    // Built once, at the first call, and shared from then on. An entry holds a word, its handler
    // and any further words that handler answers. Adding a word here is not enough: the handler
    // must recognise it too. "!barter" and "!barter2" have separate handlers, so their tests must
    // not both accept one line, or the earlier entry would take it.
    static const std::vector<ChatWord> words = {
        {"!illust", SmallWindowsWord, {"!illustoff", "!warplist", "!dressroom"}},
        {"!warp", WarpWord},
        {"!hop", HopWord},
        {"!look", LookWord},
        {"!house", HouseWord},
        {"!guildline", GuildNoticeWord, {"!guildresult", "!guildcall"}},
        {"!roster", RosterWord},
        {"!siege", SiegeWord},
        {"!navi", NaviWord},
        {"!fall", FallWord},
        {"!rise", RiseWord},
        {"!vault", VaultWord},
        {"!shop", ShopWord},
        {"!buyshop", BuyShopWord},
        {"!levelup", LevelUpWord},
        {"!storesearch", StoreSearchWord},
        {"!memorial", MemorialWord},
        {"!slots", SlotsWord},
        {"!appraise", AppraiseWord},
        {"!gift", GiftWord},
        {"!barter", BarterWord},
        {"!barter2", ExpandedBarterWord},
        {"!probe", ProbeWord},
        {"!tool", ToolWord},
        {"!captcha", CaptchaWord},
        {"!captchapreview", CaptchaPreviewWord},
        {"!effects", EffectsWord, {"!effect", "!effectmob"}},
        {"!quest", QuestWord},
    };
    return words;
}

// ---- The chat of a player on the map ----
void AddChatRequests(RequestTable& table) {
    // All chat comes in through this one request; the words have no packets of their own here.
    table.Add(tal::net::kChatRequest, ChatSaid);
}

}  // namespace tal::practice
