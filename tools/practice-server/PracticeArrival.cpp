// The map's arrivals and departures: all a player gets once the map is
// loaded, the entry status, the change of map, the hand-over to the other
// map server, the leaving, and a fall and the rise after it.
#include "PracticeBarter.h"
#include "PracticeClient.h"
#include "PracticeEmblems.h"
#include "PracticeGuildInfo.h"
#include "PracticeMerchant.h"
#include "PracticeNotices.h"
#include "PracticeParty.h"
#include "PracticeQuests.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeRefine.h"
#include "PracticeServerMove.h"
#include "PracticeShortcuts.h"
#include "PracticeStallKeeper.h"
#include "PracticeStylist.h"
#include "PracticeWhispers.h"
#include "SampleActors.h"
#include "SampleMap.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace tal::practice {
namespace {

constexpr uint32_t kSpringNumberEffect = 657;  // a green number, no value changed

}  // namespace

// Runs after every map load, not just the first, so steps meant to happen once are guarded by
// fields of the client such as friendsTold, boxItemsGiven and welcomed. The character is read
// without a test and must be set by then.
void PracticeServer::ArriveOnMap(Client& client) {
    using namespace tal::net;
    // From here on, a player arriving later is shown this one; the loop over the other clients
    // passes over those that are not ready.
    client.ready = true;
    const CharacterRecord& r = *client.character;
    Queue(client, BuildStatusValue(5, r.hp));
    Queue(client, BuildStatusValue(6, r.maxHp));
    Queue(client, BuildStatusValue(7, r.sp));
    Queue(client, BuildStatusValue(8, r.maxSp));
    Queue(client, BuildStatusValue(11, client.status.baseLevel));
    // Set before the entry packets are built from the same status object, since the form may
    // differ from one map's client to the next.
    client.status.olderForms = client.SpeaksOlderForms();
    for (const std::vector<uint8_t>& value : client.status.EntryPackets()) Queue(client, value);
    // A party of one: the player leads it.
    Queue(client, OwnPartyList(client));
    for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
    DeliverOuts(guilds_.Enter({client.accountId, static_cast<uint32_t>(r.charId), r.name, r.job,
                               client.status.baseLevel}));
    // The list marks every friend off line: those here are told on line
    // after it. The friends see him come once a connection, not at each
    // change of map.
    Queue(client, friends_.List(static_cast<uint32_t>(r.charId)));
    // A friend is a character, not an account: if the friend's account is on the map with another
    // character, no notice is sent.
    for (const tal::practice::PracticeFriends::Friend& f : friends_.FriendsOf(static_cast<uint32_t>(r.charId)))
        if (const Client* there = OnMapClient(f.ids.accountId);
            there && there->character && static_cast<uint32_t>(there->character->charId) == f.ids.characterId)
            Queue(client, tal::practice::PracticeFriends::StateNotice(f, tal::practice::kFriendOnLine));
    // The exchange reads the old flag and sets it in one step. A change of map through SendAcross
    // leaves it set; LeaveMap clears it, so the next arrival after a leave is told again.
    if (!std::exchange(client.friendsTold, true))
        DeliverOuts(friends_.Tell({{client.accountId, static_cast<uint32_t>(r.charId)}, r.name},
                                  tal::practice::kFriendOnLine));
    TellWebFacts();
    Queue(client, PracticeSkills::SkillList());
    // The map's spring greets every arrival with the HP it holds, in green.
    Queue(client, BuildNumberEffect(client.accountId, kSpringNumberEffect, static_cast<uint32_t>(r.maxHp), 0));
    // The current cell is held beside info, not taken from it, so each figure is sent from a copy
    // with its cell filled in.
    ActorInfo npc = npc_.info;
    npc.x = npc_.x, npc.y = npc_.y;
    Queue(client, BuildActorStand(npc));
    ActorInfo portal = portal_.info;
    portal.x = portal_.x, portal.y = portal_.y;
    Queue(client, BuildActorStand(portal));
    for (const Actor& m : monsters_) Queue(client, MonsterAppearance(m));
    ActorInfo wanderer = wanderer_.info;
    wanderer.x = wanderer_.x, wanderer.y = wanderer_.y;
    Queue(client, BuildActorStand(wanderer));
    Queue(client, BuildActorStand(tradeBot_.Appearance()));
    Queue(client, PracticeTrade::MoneyPacket(client.items.money));
    // Each pair is introduced both ways here. A client still loading is passed over without loss,
    // because its own arrival runs this loop and finds the newcomer ready.
    for (auto& other : clients_) {
        if (other.get() == &client || !other->onMap || !other->ready) continue;
        ActorInfo info;
        info.gid = other->accountId;
        info.job = other->character->job;
        info.hairStyle = other->character->hairStyle;
        info.sex = other->character->sex;
        info.name = other->character->name;
        info.x = other->x, info.y = other->y;
        Queue(client, BuildActorStand(info));
        // And the newcomer to the others.
        ActorInfo self;
        self.gid = client.accountId;
        self.job = r.job;
        self.hairStyle = r.hairStyle;
        self.sex = r.sex;
        self.name = r.name;
        self.x = client.x, self.y = client.y;
        Queue(*other, BuildActorStand(self));
    }
    StartEntryStatus(client);
    if (options_.welcome) Queue(client, WelcomeLine(r.name));
    // The bar as the account left it, then the slots may be used.
    const AccountShortcuts& held = store_.ShortcutsOf(client.accountId, PracticeShortcutDefaults());
    Queue(client, BuildShortcutList(0, held));
    Queue(client, BuildShortcutList(1, held));
    Queue(client, BuildBare(kSlotsReady));
    // The second map's server hands its own emblem image to the members.
    if (client.SpeaksOlderForms() && InPracticeGuild(client))
        if (const std::vector<uint8_t> emblem = tal::practice::BuildOlderGuildEmblem(); !emblem.empty())
            Queue(client, emblem);
    // The emblems of the guild's members in sight; a member's own to the others.
    if (tal::practice::PracticeEmblemVersion() > 0) {
        // The client is not left out of this loop, so a member also gets the emblem for his own
        // figure; the line after it covers the others.
        for (const auto& other : clients_)
            if (other->onMap && InPracticeGuild(*other))
                Queue(client, tal::practice::BuildActorGuildEmblem(other->accountId));
        if (InPracticeGuild(client)) ToMap(tal::practice::BuildActorGuildEmblem(client.accountId), &client);
    }
    {
        // The keeper borrows the look of the sample figure; only its id, name and cell are its
        // own.
        ActorInfo keeper = npc_.info;
        keeper.gid = tal::practice::kStorageKeeperGid;
        keeper.name = tal::practice::kStorageKeeperName;
        keeper.x = tal::practice::kStorageKeeperX, keeper.y = tal::practice::kStorageKeeperY;
        Queue(client, BuildActorStand(keeper));
    }
    {
        ActorInfo merchant = npc_.info;
        merchant.gid = tal::practice::kMerchantGid;
        merchant.name = tal::practice::kMerchantName;
        merchant.x = tal::practice::kMerchantX, merchant.y = tal::practice::kMerchantY;
        Queue(client, BuildActorStand(merchant));
        // The same copy serves a second figure, so id, name and both coordinates all have to be
        // replaced before it is sent.
        merchant.gid = tal::practice::kParaKeeperGid;
        merchant.name = tal::practice::kParaKeeperName;
        merchant.x = tal::practice::kParaKeeperX, merchant.y = tal::practice::kParaKeeperY;
        Queue(client, BuildActorStand(merchant));
    }
    Queue(client, BuildActorStand(tal::practice::StallKeeper(tal::tools::kSampleNpc.job)));
    for (const std::vector<uint8_t>& bytes : tal::practice::vending::CartPackets(client.stall.cart))
        Queue(client, bytes);
    for (const auto& other : clients_)
        if (other.get() != &client && other->onMap && other->stall.open)
            Queue(client, tal::practice::vending::ShopSign(other->accountId, other->stall));
    for (const tal::practice::placed::PlacedShop& shop : placedShops_) {
        Queue(client, BuildActorStand(tal::practice::placed::ShopActor(shop, tal::tools::kSampleNpc.job)));
        Queue(client, tal::practice::placed::Sign(shop));
    }
    for (const ActorInfo& trader : tal::practice::BarterTraders()) Queue(client, BuildActorStand(trader));
    {
        // An empty map name stands for the server's first map, so a client that never changed map
        // still sees what lies there.
        const std::string here = client.mapName.empty() ? options_.mapName : client.mapName;
        for (const tal::practice::PracticeGroundItems::Lying& lying : groundItems_.Items())
            if (lying.mapName == here) Queue(client, tal::practice::PracticeGroundItems::Appearance(lying));
    }
    Queue(client, tal::practice::BuildHomunSkillList());
    Queue(client, tal::practice::BuildMercenarySkillList());
    for (const ActorInfo& smith : tal::practice::RefineNpcs()) Queue(client, BuildActorStand(smith));
    Queue(client, client.swapSets.List());
    Queue(client, BuildActorStand(tal::practice::Stylist()));
    if (!client.boxItemsGiven) {
        // The bag lists above went out before these goods were added, hence the second sending. If
        // the call returns false, the next map load tries again.
        client.boxItemsGiven = tal::practice::GiveItemBoxItems(client.items);
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
    }
    for (const std::vector<uint8_t>& update : client.achievements.EnterMap(static_cast<int32_t>(std::time(nullptr))))
        Queue(client, update);
    client.marshHunted = 1;  // what the list below says
    for (const std::vector<uint8_t>& out : client.skillTree.Enter()) Queue(client, out);
    {
        // The badge shows at once; the calendar opens while today is not checked.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        client.attendance.EnterMap(now);
        Queue(client, client.attendance.Mileage(now));
        const int64_t today = tal::practice::PracticeAttendance::DayOf(now);
        if (!client.attendance.CheckedOn(today)) Queue(client, client.attendance.Notice(today));
    }
    if (InPracticeGuild(client)) {
        Queue(client, tal::practice::BuildGuildSkillList());
        Queue(client, tal::practice::BuildGuildCastleList());
    }
    if (!client.scenarios.leftClan) {
        Queue(client, tal::practice::BuildPracticeClan(options_.mapName + ".gat"));
        // The count travels in 16 bits and is capped first; without the cap 70000 clients would be
        // told as 4464.
        Queue(client, tal::practice::BuildPracticeClanCounts(static_cast<uint16_t>(std::min<size_t>(clients_.size(), 0xFFFF))));
    }
    {
        // The welcome is asked for with the flag as it stood, and only then is the flag set.
        // Saving at once keeps a later session from being welcomed again.
        const bool unread =
            mail_.Welcome(static_cast<uint32_t>(client.character->charId), !client.welcomed);
        if (!client.welcomed) {
            client.welcomed = true;
            SaveHoldings(client);
        }
        if (unread) Queue(client, tal::practice::PracticeMail::NewMailNotice());
        Queue(client, tal::practice::PracticeMail::CountNotice(
                          client.accountId, mail_.MailCount(static_cast<uint32_t>(client.character->charId))));
    }
    Queue(client, tal::practice::BuildQuestList(client.SpeaksOlderForms()));
    Queue(client, tal::practice::BuildQuestProgress(1, client.SpeaksOlderForms()));
    if (options_.bookingNeighbours) booking_.AddNeighbours(static_cast<int32_t>(std::time(nullptr)));
    // ---- chat rooms at entry ----
    for (const std::vector<uint8_t>& sign : chatRooms_.Signs()) Queue(client, sign);
    // ---- whispers at entry ----
    if (options_.hermit) Queue(client, HermitWhisper(HermitGreeting()));
    // ---- party settings and emotions at entry ----
    Queue(client, tal::practice::BuildPartyOptions(client.partyOptions));
    // ---- companions and monster information at entry ----
    for (const std::vector<uint8_t>& bytes : tal::practice::PetAtEntry(client.pet)) Queue(client, bytes);
    Queue(client, tal::practice::BuildHomunStatus(client.homun));
    // Zero means no end is set yet. Later map loads find the value and restate the same end
    // instead of prolonging the contract.
    if (client.merc.contractEnd == 0) client.merc.contractEnd = static_cast<int32_t>(tal::platform::TimeNow() + 1800);
    Queue(client, tal::practice::BuildMercenaryStatus(client.merc));
    // ---- the bank and the book at entry ----
    // ---- tips at entry ----
    // ---- replays at entry ----
}

// The guard lets a fall count once until the player rises. The player stays on the map and ready;
// only his HP and the dead flag change.
void PracticeServer::Fall(Client& client) {
    using namespace tal::net;
    if (client.dead) return;
    client.dead = true;
    client.character->hp = 0;
    Queue(client, BuildStatusValue(5, 0));
    Queue(client, BuildActorVanish(client.accountId, 1));
    ToMap(BuildActorVanish(client.accountId, 1), &client);
}

// Rises where he fell, with full HP. Nobody is left out of the last notice, so the player sees his
// own figure rise as well.
void PracticeServer::Rise(Client& client) {
    using namespace tal::net;
    if (!client.dead) return;
    client.dead = false;
    client.character->hp = client.character->maxHp;
    Queue(client, BuildStatusValue(5, client.character->hp));
    ToMap(tal::practice::BuildActorRisen(client.accountId), nullptr);
}

void PracticeServer::RiseAtSavePoint(Client& client) {
    using namespace tal::net;
    // Also requires a loaded map, so a request during a change of map does nothing.
    if (!client.dead || !client.ready) return;
    client.dead = false;
    client.character->hp = client.character->maxHp;
    const int x = tal::tools::kSampleStartCellX, y = tal::tools::kSampleStartCellY;
    // The start cell belongs to the first map, so the client is put there whichever map he fell
    // on. His new HP needs no packet here: ArriveOnMap sends it once the map is loaded.
    client.mapName = options_.mapName;
    // The ".gat" ending goes only into the packet. The client's own map name stays bare, because
    // it is compared with the bare names elsewhere.
    SendAcross(client, x, y, BuildMapChange({options_.mapName + ".gat", x, y}));
}

// A length of 0 turns the entry status off altogether. Otherwise this either starts it in full or
// restates what is left, and statusEndsAt is what carries it from one map to the next.
void PracticeServer::StartEntryStatus(Client& client) {
    using namespace tal::net;
    if (options_.entryStatusMs == 0) return;
    StatusChange change;
    change.gid = client.accountId;
    change.status = options_.entryStatus;
    change.total = change.remaining = options_.entryStatusMs;
    // Still running over a map change: restated on the next map with what
    // is left of it, in the form that only starts.
    if (client.statusEndsAt != 0 && static_cast<int32_t>(Now() - client.statusEndsAt) < 0) {
        change.remaining = client.statusEndsAt - Now();
        return Queue(client, BuildStatusStart(change));
    }
    Queue(client, BuildStatusChange(change));
    // Zero is kept for "none running", so an end that would wrap to exactly 0 is stored as 1.
    client.statusEndsAt = std::max<uint32_t>(Now() + options_.entryStatusMs, 1);
}

// Forgets the end time as well as telling the client; otherwise the next map load could restate a
// status that has already ended.
void PracticeServer::EndEntryStatus(Client& client) {
    using namespace tal::net;
    client.statusEndsAt = 0;
    StatusChange change;
    change.gid = client.accountId;
    change.status = options_.entryStatus;
    change.state = 0;
    Queue(client, BuildStatusChange(change));
}

// On the map but not yet ready: the client still has to load, and ArriveOnMap sets the flag when
// it has.
void PracticeServer::EnterMap(Client& client, int x, int y) {
    client.x = x;
    client.y = y;
    client.onMap = true;
    client.ready = false;
}

// A move within the same connection. The client stays on the map, so unlike LeaveMap it tells
// neither guild nor friends and keeps the entry status running. Clearing ready holds back what
// needs a loaded map until ArriveOnMap.
void PracticeServer::SendAcross(Client& client, int x, int y, const std::vector<uint8_t>& change) {
    using namespace tal::net;
    ToMap(BuildActorVanish(client.accountId, 3), &client);
    // The goods come home before the change: the next map's entry lists the
    // bag. The owner is still on the map, so the sign's end reaches him too.
    ClosePlacedShopsOf(client);
    client.x = x, client.y = y;
    client.ready = false;
    Queue(client, change);
}

// Prepares the session for a new connection and tells the client where to go. Nothing happens
// unless the session exists, carries this client's login id and a character is chosen.
void PracticeServer::HandOver(Client& client, bool warp) {
    using namespace tal::net;
    auto session = sessions_.find(client.accountId);
    if (session == sessions_.end() || session->second.loginId1 != client.sessionId || !client.character) return;
    // There are two maps to go between: from the first one, or from an empty name, the way leads
    // to the second, and from anywhere else back to the first.
    const bool onFirst = client.mapName.empty() || client.mapName == options_.mapName;
    const std::string next = onFirst ? tal::tools::kSampleSecondMap : options_.mapName;
    session->second.chosenChar = static_cast<uint32_t>(client.character->charId);
    session->second.chosenAt = Now();
    session->second.handedMap = next;
    session->second.handedX = kArrivalX;
    session->second.handedY = kArrivalY;
    // HP and SP are written to the session beside the target cell, so the next map login can go on
    // with the present values.
    session->second.handedHp = client.character->hp;
    session->second.handedSp = client.character->sp;
    client.keepsSession = true;  // the next map login goes on with these ids
    // The meadow's server speaks the newest form, the second map's the older.
    const uint16_t form = warp ? tal::practice::kServerMoveWarp
                               : onFirst ? tal::practice::kServerMove : tal::practice::kServerMoveOld;
    Queue(client, tal::practice::BuildServerMove(form, {next + ".gat", kArrivalX, kArrivalY, kLoopback, port_}));
}

// Does nothing for a client that is not on the map, so calling it twice tells guild and friends
// only once.
void PracticeServer::LeaveMap(Client& client, uint8_t reason) {
    using namespace tal::net;
    if (!client.onMap) return;
    client.onMap = false;
    if (client.character) {
        DeliverOuts(guilds_.Leave(static_cast<uint32_t>(client.character->charId)));
        DeliverOuts(friends_.Tell({{client.accountId, static_cast<uint32_t>(client.character->charId)}, client.character->name},
                                  tal::practice::kFriendOffLine));
        client.friendsTold = false;
    }
    client.ready = false;
    // The next arrival then starts the entry status in full instead of restating a remainder.
    client.statusEndsAt = 0;
    heldAttacks_.Release(client.accountId);
    ToMap(BuildActorVanish(client.accountId, reason), &client);
    // The shops close before the holdings are saved, so goods that come home from them are in what
    // is kept.
    ClosePlacedShopsOf(client);
    SaveHoldings(client);
}

}  // namespace tal::practice
