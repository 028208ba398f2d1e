#pragma once
// A small server for playing and testing the client on one machine: the
// account, character and map stages on one loopback port, the sample map
// with wandering monsters and an NPC, chat to everyone on the map. Single
// threaded: Step waits for the sockets and does all the work.
#include "AccountStore.h"
#include "PracticeBank.h"
#include "PracticeBooking.h"
#include "PracticeSecondPassword.h"
#include "PracticeChatRooms.h"
#include "PracticeCombat.h"
#include "PracticeFriends.h"
#include "PracticeGroundItems.h"
#include "PracticeGuild.h"
#include "PracticeMail.h"
#include "PracticePlacedShop.h"
#include "PracticeTrade.h"
#include "PracticeTradeForms.h"
#include "PracticeTradeBot.h"
#include "PracticeSkillUse.h"
#include "PracticeSkills.h"
#include "PracticeScenarioWords.h"
#include "PracticeSentIds.h"
#include "network/CPacketIdSequence.h"
#include "network/GamePackets.h"
#include "platform/Socket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tal::practice {

struct ServerOptions {
    std::string storePath;  // empty: nothing is saved
    // Each login's web token is written here for the practice web service (empty: not written).
    std::string webTokenDir;
    std::string mapName = "sample";
    int monsterCount = 3;
    // A connection not heard from (or, before its login, not logged in) this long is dropped.
    uint32_t idleTimeoutMs = 60000;
    uint32_t seed = 7;  // the wandering of the monsters and the field's character, nothing else
    // Connections that have not logged in yet (more: the oldest goes), and all.
    size_t maxWaiting = 64;
    size_t maxClients = 512;
    // A status the player gets at each map entry, and how long it lasts (0: none).
    int16_t entryStatus = 16;
    uint32_t entryStatusMs = 60000;
    // A line of the server's (0x0B55) greets each arrival; it opens the chat window.
    bool welcome = false;
    // The meadow's hermit whispers to each arrival and answers whispers to him.
    bool hermit = false;
    // The meadow's neighbours keep party advertisements on the booking board.
    bool bookingNeighbours = false;
    // A character chosen at the list must reach the map within this long;
    // after it the session's ids open nothing.
    uint32_t choiceTimeoutMs = 300000;
    // Rounds of each new password digest: tests, which make an account per
    // session, take few (AccountStore::SetDigestRounds).
    int digestRounds = AccountStore::kDefaultDigestRounds;
    // The keypad's slot-code generator: the client's setting of the same default.
    tal::net::SecondPwdKey secondPwdKey;
};

class PracticeServer {
public:
    PracticeServer();
    ~PracticeServer();

    bool Start(const ServerOptions& options, std::string& error);
    AccountStore& Store() { return store_; }
    uint16_t Port() const { return port_; }
    // Waits at most timeoutMs for the sockets, then serves what came and
    // moves the monsters that are due.
    void Step(int timeoutMs);
    // Tells every client the server closes, sends what is queued (briefly),
    // closes every socket and saves the store.
    void Stop();
    // A one-time token that logs the account in in place of its password
    // (what a launcher hands the client); empty when there is no such account.
    std::string IssueLaunchToken(const std::string& account);
    size_t ClientCount() const { return clients_.size(); }
    void SetBookingNeighbours(bool on) { options_.bookingNeighbours = on; }
    // Where each login's web token is written from now on (empty: not written).
    void SetWebTokenDir(const std::string& dir) { options_.webTokenDir = dir; }
    // The status of each map entry and its time from now on (0: none).
    void SetEntryStatus(int16_t status, uint32_t ms) {
        options_.entryStatus = status;
        options_.entryStatusMs = ms;
    }
    size_t PlayersOnMap() const;
    void SetWelcome(bool on) { options_.welcome = on; }
    void SetHermit(bool on) { options_.hermit = on; }
    // Whether any packet of the id went to a client since the start.
    bool HasSent(uint16_t id) const { return sentIds_.Has(id); }

    // The address every stage names for the next: this server's own.
    static constexpr uint32_t kLoopback = 0x7F000001;
    // The cell where a walk ends in a map change, and where it leads.
    static constexpr int kPortalX = 60, kPortalY = 60;
    static constexpr int kArrivalX = 20, kArrivalY = 20;
    // The portal standing on that cell: an NPC of the warp job, whose ring
    // set the client draws.
    static constexpr uint32_t kPortalGid = 30002;
    static constexpr int16_t kPortalJob = 45;
    // A character wandering the field at the sample settings' base-level
    // limit, so that the level aura circles it.
    static constexpr uint32_t kWandererGid = 40001;
    static constexpr int16_t kAuraLevel = 99;

    struct Client;
    // What the account stage gave an account: the ids the later stages must show.
    // The map stage takes chosenChar once; a logout ends the session.
    struct Session {
        uint32_t loginId1 = 0, loginId2 = 0;
        uint32_t chosenChar = 0;
        uint32_t chosenAt = 0;  // when chosenChar was chosen
        // Handed over to "another map server": where the next map login places the player.
        std::string handedMap;
        int handedX = 0, handedY = 0;
        int32_t handedHp = 0, handedSp = 0;  // carried over, as the next server would have them
    };
    bool HasSession(uint32_t accountId) const { return sessions_.count(accountId) != 0; }
    struct Actor {
        uint32_t gid = 0;
        tal::net::ActorInfo info;
        int x = 0, y = 0;
        uint32_t nextMoveAt = 0;
        // Monsters: what their appearance carries.
        uint32_t hp = 0, maxHp = 0;
        uint32_t option = 0;
        // A felled monster: when it stands again.
        uint32_t returnsAt = 0;
    };

    // ---- What the families' request handlers (PracticeRequests.h) use of the map ----
    uint32_t Now() const;
    void Flush(Client& client);
    void Drop(Client& client, const char* why);
    void Drop(Client& client, const char* why, uint16_t packetId);
    // The map is loaded: the player gets himself, the map and whoever is on it.
    void ArriveOnMap(Client& client);
    void EnterMap(Client& client, int x, int y);
    // The timed status of a map entry, and its end when it is due.
    void StartEntryStatus(Client& client);
    void EndEntryStatus(Client& client);
    void LeaveMap(Client& client, uint8_t reason);
    // "!fall": the player's HP goes to 0 and the map sees it die.
    void Fall(Client& client);
    // "!rise": a fallen player gets up where it fell, whole again.
    void Rise(Client& client);
    // A scenario word of a packet family, said by the player.
    void PlayScenario(Client& client, const tal::practice::ScenarioWord& word, const std::string& argument);
    tal::practice::ScenarioPlayer ScenarioPlayerOf(Client& client);
    void Deliver(const tal::practice::ScenarioReply& reply, Client& client);
    // The restart at the save point of a fallen player: whole again at the
    // map's start, told by a map change.
    void RiseAtSavePoint(Client& client);
    // The player leaves the others' sight for (x, y), told by the change packet.
    void SendAcross(Client& client, int x, int y, const std::vector<uint8_t>& change);
    // The player is sent to the other map as if on another map server: the
    // session waits for the next map login, which places him there.
    void HandOver(Client& client, bool warp);
    void SendCharList(Client& client);
    void Queue(Client& client, const std::vector<uint8_t>& packet);
    void ToMap(const std::vector<uint8_t>& packet, const Client* except);
    // The on-map client with this account; null when it is not on the map.
    Client* OnMapClient(uint32_t accountId);
    // What follows a purchase from a stall or a placed shop: the buyer's
    // bag and florin, the seller's sale notices and florin.
    void SettlePurchase(Client& buyer, Client* seller, const tal::practice::vending::Purchase& bought);
    // The guild's own news (skills, castles, chat) stays inside it.
    uint32_t GuildOfClient(const Client& client) const;
    bool InPracticeGuild(const Client& client) const;
    void ToGuild(uint32_t guildId, const std::vector<uint8_t>& packet);
    // The answers of mail, rooms, trades and guilds, each to its player on
    // the map; one who is not there gets nothing.
    template <typename Out>
    void DeliverOuts(const std::vector<Out>& outs);
    // The map learns the guild and emblem version of every member in sight;
    // nobody else is told to be in the guild.
    void TellGuildEmblems();
    void MoveMonsters(uint32_t now);
    // One step of a wandering actor when it is due, told to the map.
    void Wander(Actor& actor, uint32_t now);
    // A monster as a version-3 standing appearance, with its gauge.
    std::vector<uint8_t> MonsterAppearance(const Actor& monster) const;
    // A plain attack of the player (0x0437): a blow, and more each interval
    // while he holds it on.
    void Attack(Client& client, uint32_t target, uint8_t action);
    // The player's held attack ends (a stop, a walk, leaving the map).
    void StopAttack(uint32_t accountId) { heldAttacks_.Release(accountId); }
    // A blow of the player on a monster: its HP drops and every player sees
    // the gauge (and the swing with its damage, `shown`). A felled monster
    // falls for the map and gives the player its experience and hunt counts.
    // False when no standing monster has the id.
    bool HitMonster(Client& client, uint32_t gid, int damage, bool shown);
    // The held attacks whose blow is due, and the felled monsters whose time to stand came.
    void DealHeldAttacks(uint32_t now);
    void ReturnFallen(uint32_t now);
    // A new base level: the record the lists read takes it, and the party hears it.
    void TellLevel(Client& client);
    // The party list each member of the shared party led by `leader` gets,
    // and the list of the party of one a player alone leads.
    void TellParty(uint32_t leader);
    std::vector<uint8_t> OwnPartyList(const Client& client) const;
    // A skill request on a monster or a cell, answered to the map.
    void UseSkill(Client& client, const std::vector<uint8_t>& packet);
    // The monster information of a probed monster; null: the one nearest to the player.
    void Probe(Client& client, const Actor* monster);
    bool Walkable(int x, int y) const;
    // Shops set on a cell: whether a cell may take one (0, else the refusal
    // of the open answer), the open request (older: the second map's buying
    // store, told by its older own list), the shop by its actor id, and
    // its end (sign and actor gone for everyone).
    uint8_t PlacedShopCell(int x, int y) const;
    void OpenPlacedShop(Client& client, uint16_t id, const uint8_t* packet, int length, bool older = false);
    tal::practice::placed::PlacedShop* PlacedShopById(uint32_t id);
    void ClosePlacedShop(uint32_t id);
    // The owner leaves the map (map change, logout, disconnect): his shops
    // close as his own close does, a selling shop's goods back in his bag.
    void ClosePlacedShopsOf(Client& owner);
    // 0x0A80: the owner closes the shop; a selling shop's goods go home.
    void CloseOwnPlacedShop(Client& client, const uint8_t* packet, int length);
    // The end of a shop its owner closes or leaves: the goods home, then as ClosePlacedShop.
    void EndPlacedShop(tal::practice::placed::PlacedShop& shop, Client& owner);
    bool SaveStore();
    // The character's bag, purse, storage, cart and attendance from the store
    // (a first session's starter goods are written there once), and back.
    void LoadHoldings(Client& client);
    void SaveHoldings(Client& client);
    // What the web service may let each player on the map change (its
    // guild, its party), written beside the web tokens when it changed.
    void TellWebFacts();
    // The account's kept bank balance, before its first use in this run.
    void SeedBank(uint32_t accountId);
    // A change of the store that stands only once written, so that nothing is
    // reported done that a restart would lose: `apply` makes it (false: no
    // change), and one the store cannot write is undone. True when it stands.
    bool ChangeStore(const std::function<bool()>& apply);
    // The booking board's answers to their players.
    void DeliverBooking(Client& client, const std::vector<PracticeBooking::Out>& answers);
    tal::practice::PracticeMail::Players MailPlayers();
    // The accounts that see the map (room signs, room news).
    std::vector<uint32_t> AccountsOnMap() const;
    // Hands the answers to their players and to the trading bot, whose own
    // requests are answered in turn; then moves the goods of finished trades.
    void DeliverTrade(const std::vector<PracticeTrade::Out>& answers);
    PracticeTrade::Players TradePlayers();
    // The bag of a player on the map or of the bot; null for anyone else.
    PracticeItems* TradeBagOf(uint32_t accountId);
    // The same when the trade with `partner` has ended already: the bot's is the one she keeps for the partner.
    PracticeItems* TradeBagOf(uint32_t accountId, uint32_t partner);
    // What the second map's trade packets tell of the player's partner.
    tal::practice::TradePartnerFacts TradePartnerOf(uint32_t accountId, const std::vector<uint8_t>& bytes);
    void SettleTrades();

    // The map's shared parts, as the handlers reach them.
    const ServerOptions& Options() const { return options_; }
    std::vector<std::unique_ptr<Client>>& Clients() { return clients_; }
    const std::vector<Actor>& Monsters() const { return monsters_; }
    const Actor& Npc() const { return npc_; }
    const Actor& Wanderer() const { return wanderer_; }
    PracticeBooking& Booking() { return booking_; }
    PracticeTrade& Trade() { return trade_; }
    tal::practice::PracticeMail& Mail() { return mail_; }
    tal::practice::PracticeChatRooms& ChatRooms() { return chatRooms_; }
    tal::practice::PracticeGuilds& Guilds() { return guilds_; }
    tal::practice::PracticeFriends& Friends() { return friends_; }
    tal::practice::PracticeBank& Bank() { return bank_; }
    tal::practice::PracticeGroundItems& GroundItems() { return groundItems_; }

private:
    // Failed logins of one account name or one source address: each failure
    // past the free ones doubles the wait before the next is checked.
    struct Gate {
        uint32_t failures = 0;
        uint32_t next = 0;      // no check before this time: the failures' wait, then the guesses queued
        uint32_t lastFail = 0;
        uint32_t rested = 0;    // the end of the failures' wait alone
    };

    void Accept();
    // Drops the connection waiting longest that holds no queued login, or
    // (evenQueued) the oldest queued one; false when none went.
    bool DropOldestWaiting(bool evenQueued);
    bool IsLaunchToken(const std::string& account, const char* password) const;
    // Whether the account's player may log in: places are kept for logins,
    // and the account's own connections give theirs to it.
    bool HasRoomForPlayer(uint32_t accountId) const;
    // A queued account login that goes away unchecked: its place in the name's queue is given back.
    void ReleaseLogin(Client& client);
    // Sessions whose chosen character never reached the map in time are forgotten.
    void ExpireChoices(uint32_t now);
    // Up to `budget` of the waiting account logins and keypad requests, the
    // longest waiting first: each is a long hash.
    void CheckLogins(uint32_t now, int budget);
    void Answer(Client& client);
    void AnswerKeypad(Client& client);
    Gate& GateOf(std::map<std::string, Gate>& gates, const std::string& key, uint32_t now);
    void EndSession(Client& client);
    void Receive(Client& client);
    // Handles the client's whole packets, up to a keypad request that waits its check.
    void Serve(Client& client);
    bool TakePacket(Client& client, std::vector<uint8_t>& packet);
    // An ended connection's stream, kept for its account's returning login.
    void RememberStream(const Client& client);
    // Whether an account login goes on in the account's remembered stream,
    // with the sequence just after the login in `after`.
    bool FindContinuedLogin(uint32_t accountId, uint16_t raw, CPacketIdSequence& after) const;
    // Whether the first id may be a login that goes on in any remembered stream.
    bool MayContinueLogin(uint16_t raw) const;
    void Handle(Client& client, const std::vector<uint8_t>& packet);
    void HandleAccount(Client& client, const std::vector<uint8_t>& packet);
    void HandleChar(Client& client, const std::vector<uint8_t>& packet);
    void HandleMap(Client& client, const std::vector<uint8_t>& packet);

    ServerOptions options_;
    AccountStore store_;
    tal::platform::SocketHandle listener_ = tal::platform::kNoSocket;
    uint32_t listenerPausedUntil_ = 0;  // out of descriptors: accept nothing before
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<Actor> monsters_;
    std::vector<Actor> fallen_;  // felled, waiting to stand again
    tal::practice::HeldAttacks heldAttacks_;
    PracticeSkills skills_;
    PracticeBooking booking_;
    PracticeSecondPassword secondPwd_{store_};
    PracticeTrade trade_;
    tal::practice::PracticeMail mail_;
    tal::practice::PracticeChatRooms chatRooms_;
    tal::practice::PracticeGuilds guilds_;  // every player's guilds, shared
    tal::practice::PracticeFriends friends_;  // the friendships of this run
    tal::practice::PracticeTradeBot tradeBot_;
    tal::practice::PracticeBank bank_;  // balances by account
    tal::practice::PracticeGroundItems groundItems_;  // what the players dropped
    // The map requests nobody answers that were logged already.
    std::set<uint16_t> unansweredLogged_;
    Actor npc_;
    Actor portal_;
    Actor wanderer_;
    tal::practice::PracticeKeeperHeal keeperHeal_;
    std::mt19937 random_;  // from options_.seed: wandering only, never a value a player must not guess
    int width_ = 0, height_ = 0;
    std::vector<tal::practice::placed::PlacedShop> placedShops_;
    uint32_t nextPlacedShopId_ = 0;
    std::vector<std::pair<std::string, std::string>> launchTokens_;  // account, token
    std::map<uint32_t, Session> sessions_;  // by account id
    // By account: the stream of its last ended connection, just after the last packet taken.
    std::map<uint32_t, CPacketIdSequence> endedStreams_;
    std::map<std::string, Gate> nameGates_, sourceGates_;
    tal::practice::SentIdLog sentIds_;
};

}  // namespace tal::practice