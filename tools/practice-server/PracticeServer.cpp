#include "PracticeServer.h"
#include "PracticeClient.h"
#include "PracticeRequests.h"
#include "PracticeWebTokens.h"
#include "PracticeNoticeWords.h"
#include "PracticeNaviWords.h"

#include "PracticeCashShop.h"
#include "PracticeCharacters.h"
#include "PracticeEntryQueue.h"
#include "PracticeEquip.h"
#include "PracticeEmblems.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeCompanion.h"
#include "PracticeHomun.h"
#include "PracticeItemBoxes.h"
#include "PracticeItemWindows.h"
#include "PracticeParty.h"
#include "PracticePartySettings.h"
#include "PracticeItems.h"
#include "PracticeMemorial.h"
#include "PracticeMerchant.h"
#include "PracticeMenuBar.h"
#include "PracticeNames.h"
#include "PracticeNotices.h"
#include "PracticeWhispers.h"
#include "PracticeNpc.h"
#include "PracticeQuests.h"
#include "PracticeRecruit.h"
#include "PracticeSocialWords.h"
#include "PracticeTradeForms.h"
#include "PracticeGuildNotices.h"
#include "PracticeBarter.h"
#include "PracticeRefine.h"
#include "PracticeShortcuts.h"
#include "PracticeStatus.h"
#include "PracticeStorage.h"
#include "PracticeStores.h"
#include "PracticeSwapSets.h"
#include "PracticeStallKeeper.h"
#include "PracticeStylist.h"
#include "PracticeRoulette.h"
#include "PracticeAttendance.h"
#include "PracticeVending.h"
#include "PracticePlacedShop.h"
#include "PracticeAchievements.h"
#include "PracticeLimitedTool.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeChance.h"
#include "PracticeScenarioWords.h"
#include "PracticeEffectWords.h"
#include "PracticeDealWords.h"
#include "PracticeItemMerge.h"
#include "PracticeItemResults.h"
#include "PracticeMakingLists.h"
#include "PracticeOlderShopForms.h"
#include "PracticeServerMove.h"
#include "SampleActors.h"
#include "SampleMap.h"
#include "foundation/ByteWriter.h"
#include "foundation/CAES.h"
#include "foundation/SecureZero.h"
#include "network/AppearancePackets.h"
#include "network/CPacketLengthTable.h"
#include "network/NoticePackets.h"
#include "network/SkillPackets.h"
#include "PracticeSkillTree.h"
#include "PracticeSmallWindows.h"
#include "PracticeCaptcha.h"
#include "network/StoragePackets.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace tal::practice {

using namespace tal::net;
namespace pf = tal::platform;

namespace {

constexpr uint32_t kFirstPlacedShopId = 50001;  // the shops set on cells, as actors
constexpr size_t kMaxInput = 16384;      // more unread than this: the client is dropped
constexpr size_t kMaxOutput = 262144;    // more unsent than this: too slow, dropped
constexpr int kAccountSearch = 4096;     // sequence steps tried per stream on a new connection
// A player back at the login screen goes on in the stream of the connection
// that ended, however long the session was and however long the pause: each
// account's last ended stream is kept until it serves that account's login,
// searched a few steps on (packets sent that the server never read).
constexpr int kEndedStreamSearch = 64;
constexpr size_t kAccountLoginSize = 55;
constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint32_t kLingerMs = 10000;    // an answered connection: time for the peer to read it and go
constexpr int kReadsPerStep = 16;        // reads of one client per step, so none holds the loop
constexpr int kChecksPerStep = 1;        // password checks per step: each is a long hash
constexpr uint32_t kFreeNameFailures = 3, kFreeSourceFailures = 10;
constexpr uint32_t kMaxLoginDelayMs = 15000;  // well inside the client's wait for an answer
// However many guesses at a name wait ahead of it, a login is checked within
// this of its arrival, still inside the client's 30 s wait for the answer.
constexpr uint32_t kMaxLoginWaitMs = 20000;
static_assert(kMaxLoginWaitMs >= kMaxLoginDelayMs, "a failure's own wait is never cut short");
constexpr uint32_t kForgetFailuresMs = 600000;
// Past this many failures a name's guesses are refused unchecked until its
// failures are forgotten; the launcher's token still logs its owner in.
constexpr uint32_t kLockedNameFailures = 20;
constexpr size_t kQueuedPerName = 4;  // logins of one name waiting their checks
constexpr uint32_t kSpringNumberEffect = 657;  // a green number, no value changed
constexpr size_t kMaxGates = 4096;
constexpr uint32_t kPauseListenerMs = 100;

bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
uint32_t Later(uint32_t a, uint32_t b) { return Before(a, b) ? b : a; }
uint32_t Earlier(uint32_t a, uint32_t b) { return Before(a, b) ? a : b; }

// The wait after `failures` failed logins: none for the first `free`, then
// 250 ms doubling with each further one.
uint32_t Delay(uint32_t failures, uint32_t free) {
    if (failures < free) return 0;
    return std::min<uint32_t>(kMaxLoginDelayMs, 250u << std::min<uint32_t>(failures - free, 16));
}

// Where an account login's id shows in the streams a returning client can be
// in (the account stage never restarts the sequence; the character and map
// stages do): the sequence just after the login, or none.
std::optional<CPacketIdSequence> FindAccountLogin(uint16_t raw) {
    for (const int restart : {0, 2, 1}) {
        CPacketIdSequence sequence;
        if (restart) sequence.Next(restart);
        for (int step = 0; step < kAccountSearch; ++step)
            if ((raw ^ sequence.Next(0)) == kAccountLogin) return sequence;
    }
    return std::nullopt;
}

// A value nobody can work out from the ones seen before (the keypad's seeds).
bool RandomWord(uint32_t& word) {
    uint8_t bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    word = Word(bytes);
    return true;
}

void Log(const char* format, const char* detail) {
    std::fprintf(stderr, "practice-server: ");
    std::fprintf(stderr, format, detail);
    std::fprintf(stderr, "\n");
}

}  // namespace

PracticeServer::PracticeServer() = default;
PracticeServer::~PracticeServer() { Stop(); }

uint32_t PracticeServer::Now() const { return pf::TimeGetTime(); }

bool PracticeServer::Start(const ServerOptions& options, std::string& error) {
    options_ = options;
    secondPwd_.SetKey(options.secondPwdKey);
    guilds_.SetForms([this](uint32_t accountId) {
        using Forms = tal::practice::PracticeGuilds::Forms;
        const Client* member = OnMapClient(accountId);
        if (member && member->compactGuild) return Forms::kCompact;
        return member && member->SpeaksOlderForms() ? Forms::kNamed : Forms::kById;
    });
    random_.seed(options.seed);
    sessions_.clear();
    placedShops_.clear();
    nextPlacedShopId_ = kFirstPlacedShopId;
    nameGates_.clear();
    sourceGates_.clear();
    store_.SetDigestRounds(options.digestRounds);
    if (!store_.Load(options.storePath, error)) return false;
    width_ = height_ = tal::tools::kSampleGroundCells * 2;
    uint16_t port = 0;  // always a free port
    listener_ = pf::ListenLoopback(port);
    if (listener_ == pf::kNoSocket) {
        error = "cannot listen on 127.0.0.1";
        return false;
    }
    port_ = port;
    // The NPC by the start, the monsters spread over the open field.
    npc_.gid = 30001;
    npc_.x = 42;
    npc_.y = 46;
    npc_.info = {};
    npc_.info.kind = kKindNpc;
    npc_.info.gid = npc_.gid;
    npc_.info.job = tal::tools::kSampleNpc.job;
    npc_.info.name = "Quillon the Keeper";
    portal_ = {};
    portal_.gid = kPortalGid;
    portal_.x = kPortalX;
    portal_.y = kPortalY;
    portal_.info.kind = kKindNpc;
    portal_.info.gid = kPortalGid;
    portal_.info.job = kPortalJob;
    portal_.info.name = "Far Field Gate";
    const char* names[] = {"Bramblehop", "Mossback", "Thistlewing"};
    monsters_.clear();
    for (int i = 0; i < options.monsterCount; ++i) {
        Actor m;
        m.gid = 20001 + static_cast<uint32_t>(i);
        m.x = 44 + 3 * i;
        m.y = 40 + 2 * i;
        m.info.kind = kKindMonster;
        m.info.gid = m.gid;
        m.info.job = tal::tools::kSampleMonsters[static_cast<size_t>(i) % std::size(tal::tools::kSampleMonsters)].job;
        m.info.speed = 200;
        m.info.name = names[i % 3];
        m.info.level = static_cast<int16_t>(3 + 2 * i);
        m.maxHp = m.hp = 60 + 20 * static_cast<uint32_t>(i);
        // The second one is held still and darkened, as a curse shows it.
        if (i == 1) m.option = 0x20;
        m.nextMoveAt = Now() + 1000 + 700 * static_cast<uint32_t>(i);
        monsters_.push_back(m);
    }
    wanderer_ = {};
    wanderer_.gid = kWandererGid;
    wanderer_.x = 50;
    wanderer_.y = 36;
    wanderer_.info.kind = kKindPlayer;
    wanderer_.info.gid = kWandererGid;
    wanderer_.info.job = 0;
    wanderer_.info.hairStyle = 2;
    wanderer_.info.sex = 1;
    wanderer_.info.level = kAuraLevel;
    wanderer_.info.name = "Tamsin Greywillow";
    wanderer_.nextMoveAt = Now() + 1200;
    tradeBot_ = {};
    return true;
}

bool PracticeServer::Walkable(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const int type = tal::tools::SampleCellType(x, y);
    return type != 1 && type != 5;
}

size_t PracticeServer::PlayersOnMap() const {
    return static_cast<size_t>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->onMap; }));
}

void PracticeServer::Step(int timeoutMs) {
    if (listener_ == pf::kNoSocket) return;
    uint32_t now = Now();
    std::vector<pf::PollItem> items(clients_.size() + 1);
    // Out of descriptors, the listener stays readable: left out for a moment.
    items[0].socket = Before(now, listenerPausedUntil_) ? pf::kNoSocket : listener_;
    for (size_t i = 0; i < clients_.size(); ++i) {
        items[i + 1].socket = clients_[i]->socket;
        items[i + 1].wantWrite = !clients_[i]->out.empty();
    }
    // Monsters, logins and closings are due on their own time: never sleep past one.
    auto until = [&](uint32_t due) { timeoutMs = std::min(timeoutMs, Before(now, due) ? static_cast<int>(due - now) : 0); };
    for (const Actor& m : monsters_) until(m.nextMoveAt);
    until(wanderer_.nextMoveAt);
    until(keeperHeal_.NextAt());
    if (uint32_t wardEnd = 0; skills_.NextExpiry(wardEnd)) until(wardEnd);
    for (const auto& c : clients_) {
        if (const std::optional<uint32_t> due = c->CheckDue()) until(*due);
        if (c->closeAt) until(c->closeAt);
        if (c->statusEndsAt) until(c->statusEndsAt);
    }
    if (items[0].socket == pf::kNoSocket) until(listenerPausedUntil_);
    pf::PollSockets(items, std::max(timeoutMs, 0));
    if (items[0].readable) Accept();
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        Client& client = *clients_[i];
        if (client.socket == pf::kNoSocket) continue;
        if (items[i + 1].readable) Receive(client);
        if (client.socket != pf::kNoSocket && (items[i + 1].writable || !client.out.empty())) Flush(client);
    }
    now = Now();
    CheckLogins(now, kChecksPerStep);
    // A keypad answer serves what came behind it, heard after the time above.
    now = Now();
    MoveMonsters(now);
    if (keeperHeal_.Due(now))
        for (const auto& c : clients_)
            if (c->ready && PracticeKeeperHeal::InReach(npc_.x, npc_.y, c->x, c->y))
                ToMap(PracticeKeeperHeal::HealNotice(npc_.gid, c->accountId), nullptr);
    for (const std::vector<uint8_t>& gone : skills_.Expire(now)) ToMap(gone, nullptr);
    ExpireChoices(now);
    for (auto& client : clients_) {
        if (client->socket == pf::kNoSocket) continue;
        if (client->stage == Stage::Closing && !client->login && client->out.empty()) {
            // The answer is out. The client closes once it has read it; a
            // close from here might reach it with the answer and lose it.
            if (client->closeAt == 0) {
                client->closeAt = now + kLingerMs;
            } else if (!Before(now, client->closeAt)) {
                Drop(*client, "answered");
                continue;
            }
        }
        if (client->statusEndsAt && !Before(now, client->statusEndsAt)) EndEntryStatus(*client);
        if (now - client->lastHeard > options_.idleTimeoutMs) Drop(*client, "silent too long");
    }
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [](const auto& c) { return c->socket == pf::kNoSocket; }),
                   clients_.end());
}

void PracticeServer::Accept() {
    for (;;) {
        uint32_t peer = 0;
        int error = 0;
        pf::SocketHandle socket = pf::Accept(listener_, &peer, &error);
        if (socket == pf::kNoSocket) {
            if (pf::IsOutOfDescriptors(error)) {
                // Only a freed descriptor helps; the one waiting longest for a login gives its own.
                DropOldestWaiting(true);
                listenerPausedUntil_ = Now() + kPauseListenerMs;
            }
            return;
        }
        size_t live = 0, waiting = 0;
        for (const auto& c : clients_) {
            if (c->socket == pf::kNoSocket) continue;
            ++live;
            if (!c->LoggedIn()) ++waiting;
        }
        if (live >= options_.maxClients) {
            pf::SystemSockets().Close(socket);
            continue;
        }
        // Full of logins waiting their checks: the newcomer goes, not one of them.
        if (waiting >= options_.maxWaiting && !DropOldestWaiting(false)) {
            pf::SystemSockets().Close(socket);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->socket = socket;
        client->source = peer;
        client->lastHeard = Now();
        clients_.push_back(std::move(client));
    }
}

bool PracticeServer::HasRoomForPlayer(uint32_t accountId) const {
    // The places kept for logins are never taken by players.
    const size_t reserve = std::min(options_.maxWaiting, options_.maxClients / 2);
    size_t players = 0;
    for (const auto& c : clients_)
        if (c->socket != pf::kNoSocket && c->LoggedIn() && c->accountId != accountId) ++players;
    return players + reserve < options_.maxClients;
}

bool PracticeServer::DropOldestWaiting(bool evenQueued) {
    // Clients are kept in the order they came. One whose login already waits
    // its check goes only when a descriptor must be freed and nothing else
    // waits: fresh connections must not push a player's login out.
    Client* oldestQueued = nullptr;
    for (auto& c : clients_) {
        if (c->socket == pf::kNoSocket || c->LoggedIn()) continue;
        if (!c->login) {
            Drop(*c, "crowded out");
            return true;
        }
        if (!oldestQueued) oldestQueued = c.get();
    }
    if (!oldestQueued || !evenQueued) return false;
    Drop(*oldestQueued, "crowded out");
    return true;
}

void PracticeServer::ReleaseLogin(Client& client) {
    const std::string name = client.login->account;
    tal::SecureZero(client.login->password.data(), client.login->password.size());
    client.login.reset();
    auto it = nameGates_.find(name);
    if (it == nameGates_.end()) return;
    // The name's queue is what still waits: a guess that never got its check holds no place in it.
    Gate& gate = it->second;
    gate.next = gate.rested;
    for (const auto& c : clients_)
        if (c.get() != &client && c->socket != pf::kNoSocket && c->login && c->login->account == name)
            gate.next = Later(gate.next, c->login->due + Delay(gate.failures, kFreeNameFailures));
}

void PracticeServer::ExpireChoices(uint32_t now) {
    std::erase_if(sessions_, [&](const auto& entry) {
        return entry.second.chosenChar != 0 && now - entry.second.chosenAt > options_.choiceTimeoutMs;
    });
}

void PracticeServer::Receive(Client& client) {
    uint8_t buffer[4096];
    for (int reads = 0; reads < kReadsPerStep; ++reads) {
        pf::SocketIo io = pf::SystemSockets().Recv(client.socket, buffer, sizeof buffer);
        if (io.status == pf::SocketStatus::Ok) {
            // An answered connection has nothing more to say.
            if (client.stage == Stage::Closing) continue;
            client.in.insert(client.in.end(), buffer, buffer + io.count);
            if (client.in.size() > kMaxInput) return Drop(client, "sent too much");
            continue;
        }
        if (io.status == pf::SocketStatus::WouldBlock) break;
        return Drop(client, "went away");
    }
    Serve(client);
}

void PracticeServer::Serve(Client& client) {
    std::vector<uint8_t> packet;
    // Nothing is taken past a keypad request that waits for its check.
    while (client.socket != pf::kNoSocket && !client.keypad && TakePacket(client, packet)) {
        Handle(client, packet);
        if (client.socket != pf::kNoSocket && client.LoggedIn()) client.lastHeard = Now();
    }
}

bool PracticeServer::TakePacket(Client& client, std::vector<uint8_t>& packet) {
    if (client.stage == Stage::Closing || client.in.size() < 2) return false;
    const uint16_t raw = static_cast<uint16_t>(client.in[0] | (client.in[1] << 8));
    // Nothing about the client changes until a whole packet is taken.
    CPacketIdSequence after = client.sequence;
    Stage stage = client.stage;
    uint16_t id = 0;
    std::optional<uint32_t> continued;  // the account whose ended stream the login goes on in
    if (stage == Stage::New) {
        // The stage shows in which sequence turns the first id into a login.
        CPacketIdSequence trial;
        trial.Next(2);
        if ((raw ^ trial.Next(0)) == kCharServerLogin) {
            stage = Stage::Char, after = trial, id = kCharServerLogin;
        } else if (trial.Next(1), (raw ^ trial.Next(0)) == kMapLogin) {
            stage = Stage::Map, after = trial, id = kMapLogin;
        } else {
            const std::optional<CPacketIdSequence> fresh = FindAccountLogin(raw);
            if (!fresh && !MayContinueLogin(raw)) {
                Drop(client, "sent no login");
                return false;
            }
            // The remembered stream to go on in is the one of the account the login names.
            if (client.in.size() < kAccountLoginSize) return false;
            std::vector<uint8_t> login(client.in.begin(), client.in.begin() + kAccountLoginSize);
            login[0] = static_cast<uint8_t>(kAccountLogin);
            login[1] = static_cast<uint8_t>(kAccountLogin >> 8);
            AccountLogin named;
            const Account* account = ReadAccountLogin(login.data(), static_cast<int>(login.size()), named)
                                         ? store_.CheckAccountName(named.account)
                                         : nullptr;
            tal::SecureZero(login.data(), login.size());
            tal::SecureZero(named.password.data(), named.password.size());
            if (account && FindContinuedLogin(account->accountId, raw, after)) {
                continued = account->accountId;
            } else if (fresh) {
                after = *fresh;
            } else {
                Drop(client, "sent no login");
                return false;
            }
            stage = Stage::Account, id = kAccountLogin;
        }
    } else {
        id = static_cast<uint16_t>(raw ^ after.Next(0));
    }
    const auto [kind, size] = PacketLengthTable().Find(id);
    size_t length = static_cast<size_t>(size);
    if (kind == -1) {
        Drop(client, "sent an unknown packet", id);
        return false;
    }
    if (kind == 0) {
        if (client.in.size() < 4) return false;
        length = client.in[2] | (client.in[3] << 8);
        if (length < static_cast<size_t>(size) || length < 4) {
            Drop(client, "sent a bad length");
            return false;
        }
    }
    if (client.in.size() < length) return false;
    // An ended stream serves one login.
    if (continued) endedStreams_.erase(*continued);
    client.sequence = after;
    client.stage = stage;
    packet.assign(client.in.begin(), client.in.begin() + static_cast<std::ptrdiff_t>(length));
    packet[0] = static_cast<uint8_t>(id);
    packet[1] = static_cast<uint8_t>(id >> 8);
    client.in.erase(client.in.begin(), client.in.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

void PracticeServer::RememberStream(const Client& client) {
    // Bounded by the accounts: one stream each, the latest.
    endedStreams_[client.accountId] = client.sequence;
}

bool PracticeServer::FindContinuedLogin(uint32_t accountId, uint16_t raw, CPacketIdSequence& after) const {
    const auto it = endedStreams_.find(accountId);
    if (it == endedStreams_.end()) return false;
    CPacketIdSequence sequence = it->second;
    for (int step = 0; step < kEndedStreamSearch; ++step)
        if ((raw ^ sequence.Next(0)) == kAccountLogin) {
            after = sequence;
            return true;
        }
    return false;
}

bool PracticeServer::MayContinueLogin(uint16_t raw) const {
    CPacketIdSequence ignored;
    for (const auto& entry : endedStreams_)
        if (FindContinuedLogin(entry.first, raw, ignored)) return true;
    return false;
}

void PracticeServer::Handle(Client& client, const std::vector<uint8_t>& packet) {
    switch (client.stage) {
        case Stage::Account: return HandleAccount(client, packet);
        case Stage::Char: return HandleChar(client, packet);
        case Stage::Map: return HandleMap(client, packet);
        default: return;
    }
}

void PracticeServer::HandleAccount(Client& client, const std::vector<uint8_t>& packet) {
    const uint8_t* p = packet.data();
    const int n = static_cast<int>(packet.size());
    uint32_t ignored = 0;
    if (ReadU32Command(p, n, kLoginKeepAlive, ignored)) return;
    AccountLogin login;
    if (!ReadAccountLogin(p, n, login)) return Drop(client, "sent a bad account packet");
    Client::PendingLogin pending;
    pending.account = login.account;
    AesDecryptBlock24(login.password.data(), reinterpret_cast<uint8_t*>(pending.password.data()), kPasswordField);
    tal::SecureZero(login.password.data(), login.password.size());
    const uint32_t now = Now();
    for (auto* gates : {&nameGates_, &sourceGates_}) {
        if (gates->size() < kMaxGates) continue;
        std::erase_if(*gates, [&](const auto& g) { return g.second.failures == 0 || now - g.second.lastFail > kForgetFailuresMs; });
        if (gates->size() >= kMaxGates) gates->clear();  // flooded with names: start over rather than grow
    }
    // A launcher's token is compared, not hashed: it goes ahead of every guess.
    if (IsLaunchToken(pending.account, pending.password.data())) {
        pending.due = now;
        client.login = std::move(pending);
        client.stage = Stage::Closing;
        client.in.clear();
        return;
    }
    Gate& name = GateOf(nameGates_, login.account, now);
    const Gate& source = GateOf(sourceGates_, std::to_string(client.source), now);
    // A name past its failures is not checked any more until they are forgotten,
    // and a name holds only a few places in the queue: the rest are refused unheard.
    size_t queued = 0;
    for (const auto& c : clients_)
        if (c.get() != &client && c->socket != pf::kNoSocket && c->login && c->login->account == login.account) ++queued;
    if (name.failures >= kLockedNameFailures || queued >= kQueuedPerName) {
        tal::SecureZero(pending.password.data(), pending.password.size());
        Queue(client, BuildAccountRefuse(name.failures >= kLockedNameFailures ? kRefuseWrongPassword : kRefuseBusy, ""));
        client.stage = Stage::Closing;
        client.in.clear();
        return Flush(client);
    }
    // Guesses at one name wait their turn one after another, but never so
    // long that a flood of them keeps the name's owner out.
    pending.due = Earlier(Later(now, Later(name.next, source.next)), now + kMaxLoginWaitMs);
    name.next = pending.due + Delay(name.failures, kFreeNameFailures);
    client.login = std::move(pending);
    // One login per connection: whatever follows it is not read.
    client.stage = Stage::Closing;
    client.in.clear();
}

PracticeServer::Gate& PracticeServer::GateOf(std::map<std::string, Gate>& gates, const std::string& key, uint32_t now) {
    auto [it, made] = gates.try_emplace(key);
    Gate& gate = it->second;
    if (made || (gate.failures != 0 && now - gate.lastFail > kForgetFailuresMs)) gate = {0, now, now, now};
    return gate;
}

void PracticeServer::CheckLogins(uint32_t now, int budget) {
    for (; budget > 0; --budget) {
        Client* next = nullptr;
        for (auto& c : clients_) {
            const std::optional<uint32_t> due = c->CheckDue();
            if (c->socket != pf::kNoSocket && due && !Before(now, *due) && (!next || Before(*due, *next->CheckDue())))
                next = c.get();
        }
        if (!next) return;
        if (next->login) Answer(*next);
        else AnswerKeypad(*next);
    }
}

void PracticeServer::AnswerKeypad(Client& client) {
    std::vector<uint8_t> packet = std::move(client.keypad->packet);
    client.keypad.reset();
    uint32_t seed = 0;
    if (!RandomWord(seed)) {
        tal::SecureZero(packet.data(), packet.size());
        return Drop(client, "left without a keypad seed");
    }
    const PracticeSecondPassword::Reply reply = secondPwd_.Answer(
        client.secondPwd, client.accountId, packet.data(), static_cast<int>(packet.size()), seed,
        [this](const std::function<bool()>& apply) { return ChangeStore(apply); });
    tal::SecureZero(packet.data(), packet.size());
    Queue(client, reply.packet);
    if (reply.close) client.stage = Stage::Closing;
    Serve(client);  // what came behind it
    if (client.socket != pf::kNoSocket) Flush(client);
}

void PracticeServer::Answer(Client& client) {
    Client::PendingLogin& login = *client.login;
    std::string password(login.password.data());
    const auto gate = nameGates_.find(login.account);
    const bool locked = gate != nameGates_.end() && gate->second.failures >= kLockedNameFailures &&
                        Now() - gate->second.lastFail <= kForgetFailuresMs;
    const Account* account = locked ? nullptr : store_.CheckLogin(login.account, password);
    // An old digest is made again while the password is at hand; one the
    // store cannot keep stays as it was.
    if (account && store_.IsDigestOld(*account)) {
        ChangeStore([&] { return store_.RenewDigest(login.account, password); });
        account = store_.CheckAccountName(login.account);
    }
    for (auto it = launchTokens_.begin(); !account && it != launchTokens_.end(); ++it) {
        if (it->first != login.account || it->second.size() != password.size() ||
            CRYPTO_memcmp(it->second.data(), password.data(), password.size()) != 0)
            continue;
        account = store_.CheckAccountName(login.account);
        launchTokens_.erase(it);  // good once
        break;
    }
    tal::SecureZero(password.data(), password.size());
    const uint32_t now = Now();
    const std::string name = login.account;
    tal::SecureZero(login.password.data(), login.password.size());
    client.login.reset();
    if (!account) {
        for (auto [gates, key, freeFailures] :
             {std::tuple{&nameGates_, name, kFreeNameFailures},
              std::tuple{&sourceGates_, std::to_string(client.source), kFreeSourceFailures}}) {
            Gate& gate = GateOf(*gates, key, now);
            ++gate.failures;
            gate.lastFail = now;
            gate.rested = now + Delay(gate.failures, freeFailures);
            gate.next = Later(gate.next, gate.rested);
        }
        Queue(client, BuildAccountRefuse(kRefuseWrongPassword, ""));
        return Flush(client);
    }
    // Ids nobody can work out from others they have seen: the later stages take nothing else.
    uint8_t ids[8];
    if (RAND_bytes(ids, sizeof ids) != 1) {
        Queue(client, BuildAccountRefuse(kRefuseBusy, ""));
        return Flush(client);
    }
    nameGates_.erase(name);
    Session& session = sessions_[account->accountId];
    session.loginId1 = Word(ids) | 1;
    session.loginId2 = Word(ids + 4) | 1;
    session.chosenChar = 0;
    tal::SecureZero(ids, sizeof ids);
    AccountAccept accept;
    accept.accountId = account->accountId;
    accept.loginId1 = session.loginId1;
    accept.loginId2 = session.loginId2;
    accept.sex = account->sex;
    IssueWebToken(options_.webTokenDir, account->accountId, accept.webToken);
    accept.servers.push_back({kLoopback, port_, "Practice Meadow", static_cast<uint16_t>(PlayersOnMap()), 0, 0});
    Queue(client, BuildAccountAccept(accept));
    tal::SecureZero(accept.webToken.data(), accept.webToken.size());
    Flush(client);
}

void PracticeServer::EndSession(Client& client) {
    if (client.sessionId == 0 || client.keepsSession) return;
    auto it = sessions_.find(client.accountId);
    // A newer login of the account has its own ids: this one's end is not its logout.
    if (it != sessions_.end() && it->second.loginId1 == client.sessionId) sessions_.erase(it);
    client.sessionId = 0;
}

bool PracticeServer::IsLaunchToken(const std::string& account, const char* password) const {
    const size_t size = std::strlen(password);
    for (const auto& [name, token] : launchTokens_)
        if (name == account && token.size() == size && CRYPTO_memcmp(token.data(), password, size) == 0) return true;
    return false;
}

std::string PracticeServer::IssueLaunchToken(const std::string& account) {
    if (!store_.CheckAccountName(account)) return {};
    static const char* digits = "0123456789abcdefghjkmnpqrstuvwxyz";
    uint8_t bytes[20];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    std::string token;
    for (uint8_t b : bytes) token += digits[b % 32];
    launchTokens_.emplace_back(account, token);
    return token;
}

void PracticeServer::SendCharList(Client& client) {
    CharList list;
    list.maxSlots = AccountStore::kSlots;
    list.keepChoice = store_.IsMerging(client.accountId) ? 1 : 0;
    for (const StoredCharacter* c : store_.CharactersOf(client.accountId)) list.characters.push_back(c->record);
    Queue(client, BuildCharList(list));
}

void PracticeServer::HandleChar(Client& client, const std::vector<uint8_t>& packet) {
    const uint8_t* p = packet.data();
    const int n = static_cast<int>(packet.size());
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    if (client.accountId == 0) {
        CharServerLogin login;
        auto it = ReadCharServerLogin(p, n, login) ? sessions_.find(login.accountId) : sessions_.end();
        uint32_t seed = 0, echo = 0;
        if (it == sessions_.end() || it->second.loginId1 != login.loginId1 || it->second.loginId2 != login.loginId2 ||
            !RandomWord(seed) || !RandomWord(echo)) {
            Queue(client, BuildByteCommand(kCharRefuse, 0));
            client.stage = Stage::Closing;
            return;
        }
        if (!HasRoomForPlayer(login.accountId)) {
            Queue(client, BuildByteCommand(kCharRefuse, 0));
            client.stage = Stage::Closing;
            return;
        }
        // One list connection per account: a newer one ends the older, whose
        // end is then no logout of the session.
        for (auto& other : clients_) {
            if (other.get() == &client || other->stage != Stage::Char || other->accountId != login.accountId) continue;
            other->sessionId = 0;
            Drop(*other, "logged in again");
        }
        client.accountId = login.accountId;
        client.sessionId = login.loginId1;
        // The account id without a packet id, then the list.
        Queue(client, {static_cast<uint8_t>(login.accountId), static_cast<uint8_t>(login.accountId >> 8),
                       static_cast<uint8_t>(login.accountId >> 16), static_cast<uint8_t>(login.accountId >> 24)});
        SendCharList(client);
        const std::vector<uint8_t> demand = secondPwd_.Start(client.secondPwd, client.accountId, seed, echo);
        if (!demand.empty()) Queue(client, demand);
        return;
    }
    // Answered in its turn among the checks (CheckLogins).
    if (tal::net::IsSecondPwdRequest(id)) {
        client.keypad = Client::PendingKeypad{packet, Now()};
        return;
    }
    // Nothing of the account is served until its second password is given.
    if (client.secondPwd.pending && id != kLoginKeepAlive) return Queue(client, BuildByteCommand(kCharRefuse, 1));
    switch (id) {
        case kLoginKeepAlive: return;
        case kCharSelect: {
            uint8_t slot = 0;
            ReadByteCommand(p, n, kCharSelect, slot);
            // A session gone (a newer login, an expired choice) is not made again without ids.
            auto session = sessions_.find(client.accountId);
            if (session == sessions_.end() || session->second.loginId1 != client.sessionId)
                return Queue(client, BuildByteCommand(kCharRefuse, 1));
            for (const StoredCharacter* c : store_.CharactersOf(client.accountId)) {
                if (c->record.slot != slot) continue;
                session->second.chosenChar = static_cast<uint32_t>(c->record.charId);
                session->second.chosenAt = Now();
                client.keepsSession = true;  // the map stage takes over
                Queue(client, BuildCharChosen({static_cast<uint32_t>(c->record.charId), c->record.mapName.empty()
                                                   ? options_.mapName + ".gat" : c->record.mapName,
                                               kLoopback, port_}));
                return;
            }
            return Queue(client, BuildByteCommand(kCharRefuse, 1));
        }
        case kCharMake: {
            CharMake make;
            CharacterRecord made;
            int result = 3;
            if (ReadCharMake(p, n, make) && !ChangeStore([&] {
                    result = store_.MakeCharacter(client.accountId, make, made);
                    return result == 0;
                }) && result == 0)
                result = 3;  // not written
            if (result != 0) return Queue(client, BuildByteCommand(kCharMakeRefuse, static_cast<uint8_t>(result - 1)));
            return Queue(client, BuildCharMade(made));
        }
        case kKeepCharacters: {
            uint32_t accountId = 0;
            std::vector<uint32_t> keep;
            if (ReadKeepRequest(p, n, accountId, keep) && accountId == client.accountId &&
                store_.IsMerging(client.accountId)) {
                std::vector<uint32_t> before;
                for (const StoredCharacter* c : store_.CharactersOf(client.accountId))
                    before.push_back(static_cast<uint32_t>(c->record.charId));
                if (ChangeStore([&] { return store_.KeepCharacters(client.accountId, keep); }))
                    for (uint32_t gone : before)
                        if (!store_.FindCharacter(gone)) {
                            DeliverOuts(mail_.DropBox(gone, MailPlayers()));
                            friends_.Forget(gone);
                        }
            }
            return SendCharList(client);
        }
        case kRenameRequest: {
            uint32_t charId = 0;
            std::string name;
            int result = 2;
            if (ReadRenameRequest(p, n, charId, name) && !ChangeStore([&] {
                    result = store_.RenameCharacter(client.accountId, charId, name);
                    return result == 0;
                }) && result == 0)
                result = 4;  // not written
            return Queue(client, RenameAnswer(static_cast<uint32_t>(result)));
        }
        case kCharDelete: {
            uint32_t charId = 0;
            std::string confirmation;
            // It keeps no addresses: any typed confirmation will do, none will not.
            if (ReadCharDelete(p, n, charId, confirmation) && !confirmation.empty() &&
                ChangeStore([&] { return store_.DeleteCharacter(client.accountId, charId); })) {
                // Its mail goes with it; what others sent goes back to them.
                DeliverOuts(mail_.DropBox(charId, MailPlayers()));
                friends_.Forget(charId);
                return Queue(client, BuildBare(kCharDeleted));
            }
            return Queue(client, BuildByteCommand(kCharDeleteRefuse, 0));
        }
        default:
            return Drop(client, "sent a packet of another stage", id);
    }
}

void PracticeServer::HandleMap(Client& client, const std::vector<uint8_t>& packet) {
    const uint8_t* p = packet.data();
    const int n = static_cast<int>(packet.size());
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    if (!client.character) {
        MapLogin login;
        auto it = ReadMapLogin(p, n, login) ? sessions_.find(login.accountId) : sessions_.end();
        StoredCharacter* character = it == sessions_.end() ? nullptr : store_.FindCharacter(login.charId);
        if (!character || it->second.loginId1 != login.loginId1 || it->second.chosenChar == 0 ||
            it->second.chosenChar != login.charId || character->accountId != login.accountId ||
            Now() - it->second.chosenAt > options_.choiceTimeoutMs)
            return Drop(client, "sent a map login without a session");
        if (!HasRoomForPlayer(login.accountId)) return Drop(client, "found the server full");
        it->second.chosenChar = 0;  // one map login per choice
        const std::string handedMap = std::exchange(it->second.handedMap, std::string());
        for (auto& other : clients_) {
            if (other.get() == &client || !other->onMap || other->accountId != login.accountId) continue;
            other->sessionId = 0;  // the session goes on here
            Drop(*other, "logged in again");
        }
        client.accountId = login.accountId;
        client.sessionId = login.loginId1;
        client.character = character->record;
        LoadHoldings(client);
        client.status.Begin(*client.character);
        if (!handedMap.empty()) {
            client.mapName = handedMap;
            const tal::net::CharacterRecord& record = *client.character;
            client.character->hp = std::clamp<int32_t>(it->second.handedHp, 1, std::max<int32_t>(1, record.maxHp));
            client.character->sp =
                static_cast<int16_t>(std::clamp<int32_t>(it->second.handedSp, 0, std::max<int32_t>(0, record.maxSp)));
            EnterMap(client, it->second.handedX, it->second.handedY);
        } else {
            EnterMap(client, tal::tools::kSampleStartCellX, tal::tools::kSampleStartCellY);
        }
        Queue(client, BuildMapAccept({Now(), client.x, client.y, 4}));
        return;
    }
    const RequestHandler handler = MapRequestTable().Find(id);
    if (!handler) return Drop(client, "sent a packet of another stage", id);
    handler(*this, client, {packet, p, n, id});
}

void PracticeServer::ArriveOnMap(Client& client) {
    client.ready = true;
    const CharacterRecord& r = *client.character;
    Queue(client, BuildStatusValue(5, r.hp));
    Queue(client, BuildStatusValue(6, r.maxHp));
    Queue(client, BuildStatusValue(7, r.sp));
    Queue(client, BuildStatusValue(8, r.maxSp));
    Queue(client, BuildStatusValue(11, client.status.baseLevel));
    client.status.olderForms = client.SpeaksOlderForms();
    for (const std::vector<uint8_t>& value : client.status.EntryPackets()) Queue(client, value);
    // A party of one: the player leads it.
    PartyListMember self;
    self.accountId = client.accountId;
    self.charId = static_cast<uint32_t>(r.charId);
    self.name = r.name;
    self.mapName = (client.mapName.empty() ? options_.mapName : client.mapName) + ".gat";
    self.role = 0;
    self.job = static_cast<uint16_t>(r.job);
    self.baseLevel = static_cast<uint16_t>(r.baseLevel);
    // The second map speaks the older form, without character ids.
    Queue(client, client.SpeaksOlderForms() ? tal::practice::BuildOlderPartyList(kPracticePartyName, {self})
                                            : BuildPartyList(kPracticePartyName, {self}));
    for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
    DeliverOuts(guilds_.Enter({client.accountId, static_cast<uint32_t>(r.charId), r.name, r.job,
                               client.status.baseLevel}));
    // The list marks every friend off line: those here are told on line
    // after it. The friends see him come once a connection, not at each
    // change of map.
    Queue(client, friends_.List(static_cast<uint32_t>(r.charId)));
    for (const tal::practice::PracticeFriends::Friend& f : friends_.FriendsOf(static_cast<uint32_t>(r.charId)))
        if (const Client* there = OnMapClient(f.ids.accountId);
            there && there->character && static_cast<uint32_t>(there->character->charId) == f.ids.characterId)
            Queue(client, tal::practice::PracticeFriends::StateNotice(f, tal::practice::kFriendOnLine));
    if (!std::exchange(client.friendsTold, true))
        DeliverOuts(friends_.Tell({{client.accountId, static_cast<uint32_t>(r.charId)}, r.name},
                                  tal::practice::kFriendOnLine));
    TellWebFacts();
    Queue(client, PracticeSkills::SkillList());
    // The map's spring greets every arrival with the HP it holds, in green.
    Queue(client, BuildNumberEffect(client.accountId, kSpringNumberEffect, static_cast<uint32_t>(r.maxHp), 0));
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
        for (const auto& other : clients_)
            if (other->onMap && InPracticeGuild(*other))
                Queue(client, tal::practice::BuildActorGuildEmblem(other->accountId));
        if (InPracticeGuild(client)) ToMap(tal::practice::BuildActorGuildEmblem(client.accountId), &client);
    }
    {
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
    Queue(client, tal::practice::BuildHomunSkillList());
    Queue(client, tal::practice::BuildMercenarySkillList());
    for (const ActorInfo& smith : tal::practice::RefineNpcs()) Queue(client, BuildActorStand(smith));
    Queue(client, client.swapSets.List());
    Queue(client, BuildActorStand(tal::practice::Stylist()));
    if (!client.boxItemsGiven) {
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
        Queue(client, tal::practice::BuildPracticeClanCounts(static_cast<uint16_t>(std::min<size_t>(clients_.size(), 0xFFFF))));
    }
    {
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
    if (client.merc.contractEnd == 0) client.merc.contractEnd = static_cast<int32_t>(pf::TimeNow() + 1800);
    Queue(client, tal::practice::BuildMercenaryStatus(client.merc));
    // ---- the bank and the book at entry ----
    // ---- tips at entry ----
    // ---- replays at entry ----
}

void PracticeServer::DeliverBooking(Client& client, const std::vector<PracticeBooking::Out>& answers) {
    for (const PracticeBooking::Out& out : answers) {
        if (out.to == PracticeBooking::To::kSelf) {
            Queue(client, out.bytes);
            continue;
        }
        for (auto& other : clients_)
            if (other->onMap && other->ready && (out.to == PracticeBooking::To::kAll || other.get() != &client))
                Queue(*other, out.bytes);
    }
}

tal::practice::PracticeMail::Players PracticeServer::MailPlayers() {
    tal::practice::PracticeMail::Players players;
    players.findByName = [this](const std::string& name) -> std::optional<tal::practice::PracticeMail::Character> {
        const StoredCharacter* stored = store_.FindCharacterByName(name);
        if (!stored) return std::nullopt;
        const tal::net::CharacterRecord& c = stored->record;
        return tal::practice::PracticeMail::Character{static_cast<uint32_t>(c.charId), static_cast<uint16_t>(c.job),
                                                      static_cast<uint16_t>(c.baseLevel), c.name};
    };
    players.onlineAccountOf = [this](const std::string& name) -> uint32_t {
        for (const auto& other : clients_)
            if (other->onMap && other->ready && other->character && other->character->name == name)
                return other->accountId;
        return 0;
    };
    return players;
}

PracticeTrade::Players PracticeServer::TradePlayers() {
    PracticeTrade::Players players;
    players.nameOf = [this](uint32_t accountId) -> std::string {
        if (accountId == PracticeTradeBot::kGid) return PracticeTradeBot::Name();
        for (auto& other : clients_)
            if (other->onMap && other->ready && other->accountId == accountId) return other->character->name;
        return {};
    };
    players.itemIdOf = [this](uint32_t accountId, uint16_t index) -> int32_t {
        if (const PracticeItems* bag = TradeBagOf(accountId))
            for (const tal::net::ListItem& item : bag->Items())
                if (static_cast<uint16_t>(item.index) == index) return static_cast<int32_t>(item.itemId);
        return 0;
    };
    players.moneyOf = [this](uint32_t accountId) -> int64_t {
        const PracticeItems* bag = TradeBagOf(accountId);
        return bag ? bag->money : 0;
    };
    players.holds = [this](uint32_t accountId, const std::vector<PracticeTrade::Offer>& offers, int64_t money) {
        PracticeItems* bag = TradeBagOf(accountId);
        if (!bag || money > bag->money) return false;
        std::map<uint16_t, int32_t> offered;  // by index, summed
        for (const PracticeTrade::Offer& offer : offers) {
            const tal::net::ListItem* held = bag->Find(offer.index);
            if (!held || static_cast<int32_t>(held->itemId) != offer.itemId) return false;
            const bool equipment = held->type != PracticeItems::kUsableType;
            int32_t& sum = offered[offer.index];
            // Equipment goes whole, once; a stack as far as it reaches.
            if (equipment ? sum != 0 : int64_t{sum} + offer.count > held->count) return false;
            sum += offer.count;
        }
        return true;
    };
    return players;
}

tal::practice::TradePartnerFacts PracticeServer::TradePartnerOf(uint32_t accountId, const std::vector<uint8_t>& bytes) {
    tal::practice::TradePartnerFacts facts;
    const uint32_t partner = trade_.PartnerOf(accountId);
    if (Client* other = OnMapClient(partner); other && other->character) {
        facts.number = static_cast<uint32_t>(other->character->charId);
        facts.level = static_cast<uint16_t>(std::clamp<int>(other->status.baseLevel, 0, 0xFFFF));
    }
    // An offer names its item by id: the partner's own of that id tells the rest.
    if (bytes.size() >= 6 && (bytes[0] | bytes[1] << 8) == PracticeTrade::kPartnerItem)
        if (PracticeItems* bag = TradeBagOf(partner)) {
            const uint32_t itemId = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<uint32_t>(bytes[5]) << 24;
            for (const tal::net::ListItem& item : bag->Items())
                if (item.itemId == itemId) facts.item = &item;
        }
    return facts;
}

PracticeItems* PracticeServer::TradeBagOf(uint32_t accountId) {
    if (accountId == PracticeTradeBot::kGid) return &tradeBot_.bag;
    Client* holder = OnMapClient(accountId);
    return holder ? &holder->items : nullptr;
}

std::vector<uint32_t> PracticeServer::AccountsOnMap() const {
    std::vector<uint32_t> accounts;
    for (const auto& c : clients_)
        if (c->onMap && c->ready) accounts.push_back(c->accountId);
    return accounts;
}

void PracticeServer::DeliverTrade(const std::vector<PracticeTrade::Out>& answers) {
    // The bot's answers come back through the trade in the order she sends
    // them; a bound keeps a fault in her rules from looping.
    constexpr int kBotRequestBound = 32;
    std::deque<std::vector<uint8_t>> botRequests;
    const auto deliver = [&](const std::vector<PracticeTrade::Out>& outs) {
        for (const PracticeTrade::Out& out : outs)
            if (out.to == PracticeTradeBot::kGid)
                for (std::vector<uint8_t>& request : tradeBot_.React(out.bytes))
                    botRequests.push_back(std::move(request));
        // The bot's id is no account's: what is hers reaches no connection.
        static_assert(PracticeTradeBot::kGid < AccountStore::kFirstAccountId);
        for (const PracticeTrade::Out& out : outs) {
            Client* to = OnMapClient(out.to);
            if (!to) continue;
            if (!to->SpeaksOlderForms()) {
                Queue(*to, out.bytes);
                continue;
            }
            Queue(*to, tal::practice::TradeInSecondMapForm(out.bytes, TradePartnerOf(out.to, out.bytes)));
        }
    };
    deliver(answers);
    for (int handled = 0; !botRequests.empty() && handled < kBotRequestBound; ++handled) {
        const std::vector<uint8_t> request = std::move(botRequests.front());
        botRequests.pop_front();
        deliver(trade_.Handle(PracticeTradeBot::kGid, request, TradePlayers()));
    }
    SettleTrades();
}

void PracticeServer::SettleTrades() {
    std::set<uint32_t> changed;
    for (const PracticeTrade::Settled& settled : trade_.TakeSettled()) {
        PracticeItems* giver = TradeBagOf(settled.giver);
        PracticeItems* taker = TradeBagOf(settled.taker);
        if (!giver || !taker) continue;
        for (const PracticeTrade::Offer& offer : settled.items) {
            tal::net::ListItem item;
            if (giver->Take(offer.index, offer.count, item)) taker->Put(item);
        }
        const int64_t money = std::clamp<int64_t>(settled.money, 0, giver->money);
        giver->money = static_cast<int32_t>(giver->money - money);
        taker->money = static_cast<int32_t>(std::min<int64_t>(taker->money + money, INT32_MAX));
        changed.insert(settled.giver);
        changed.insert(settled.taker);
    }
    for (auto& other : clients_) {
        if (!other->onMap || !changed.count(other->accountId)) continue;
        for (const std::vector<uint8_t>& list : other->items.InventoryLists()) Queue(*other, list);
        Queue(*other, PracticeTrade::MoneyPacket(other->items.money));
    }
}

void PracticeServer::PlayScenario(Client& client, const tal::practice::ScenarioWord& word, const std::string& argument) {
    tal::practice::ScenarioPlayer player = ScenarioPlayerOf(client);
    const tal::net::CharacterRecord before = *client.character;
    const tal::practice::ScenarioReply reply = word.run(player, client.scenarios, argument);
    Deliver(reply, client);
    if (reply.holdingsChanged) SaveHoldings(client);
    // A new look is the guild's news too: the members' lists show it.
    const tal::net::CharacterRecord& now = *client.character;
    if (now.hairStyle != before.hairStyle || now.hairColour != before.hairColour || now.sex != before.sex)
        DeliverOuts(guilds_.LookChanged(static_cast<uint32_t>(now.charId), static_cast<int16_t>(now.hairStyle),
                                        static_cast<int16_t>(now.hairColour), static_cast<int16_t>(now.sex)));
}

tal::practice::ScenarioPlayer PracticeServer::ScenarioPlayerOf(Client& client) {
    tal::practice::ScenarioPlayer player;
    player.accountId = client.accountId;
    player.charId = static_cast<uint32_t>(client.character->charId);
    player.x = client.x;
    player.y = client.y;
    player.mapName = client.mapName.empty() ? options_.mapName : client.mapName;
    player.olderForms = client.SpeaksOlderForms();
    player.dead = client.dead;
    player.serverTick = Now();
    player.character = &*client.character;
    player.items = &client.items;
    player.parameters = client.status.parameters;
    player.playersOnMap = static_cast<uint32_t>(PlayersOnMap());
    for (const auto& other : clients_)
        if (other->onMap && other->ready && other->character &&
            (other->mapName.empty() ? options_.mapName : other->mapName) == player.mapName)
            player.namesOnMap.push_back(other->character->name);
    // Monsters walk the meadow only.
    if (const uint32_t gid = tal::practice::NearestActorGid(monsters_, client.x, client.y); gid != 0 && !player.olderForms)
        for (const Actor& m : monsters_)
            if (m.gid == gid) {
                player.monsterInSight = true, player.nearestMonsterHp = m.hp;
                player.nearestMonsterGid = m.gid, player.nearestMonsterMaxHp = m.maxHp;
                player.nearestMonsterX = m.x, player.nearestMonsterY = m.y;
            }
    // The wanderer walks the meadow only; on the other map the player casts.
    player.castingNeighbour = player.olderForms ? client.accountId : wanderer_.gid;
    player.neighbourName = player.olderForms ? client.character->name : wanderer_.info.name;
    player.cashShop = &client.cashShop;
    player.roulette = &client.roulette;
    player.swapSets = &client.swapSets;
    player.making = &client.making;
    player.merge = &client.merge;
    player.dealWords = &client.dealWords;
    return player;
}

void PracticeServer::Deliver(const tal::practice::ScenarioReply& reply, Client& client) {
    for (const std::vector<uint8_t>& bytes : reply.toPlayer) Queue(client, bytes);
    for (const std::vector<uint8_t>& bytes : reply.toMap) ToMap(bytes, nullptr);
}

void PracticeServer::Fall(Client& client) {
    if (client.dead) return;
    client.dead = true;
    client.character->hp = 0;
    Queue(client, BuildStatusValue(5, 0));
    Queue(client, BuildActorVanish(client.accountId, 1));
    ToMap(BuildActorVanish(client.accountId, 1), &client);
}

void PracticeServer::Rise(Client& client) {
    if (!client.dead) return;
    client.dead = false;
    client.character->hp = client.character->maxHp;
    Queue(client, BuildStatusValue(5, client.character->hp));
    ToMap(tal::practice::BuildActorRisen(client.accountId), nullptr);
}

void PracticeServer::RiseAtSavePoint(Client& client) {
    if (!client.dead || !client.ready) return;
    client.dead = false;
    client.character->hp = client.character->maxHp;
    const int x = tal::tools::kSampleStartCellX, y = tal::tools::kSampleStartCellY;
    client.mapName = options_.mapName;
    SendAcross(client, x, y, BuildMapChange({options_.mapName + ".gat", x, y}));
}

void PracticeServer::StartEntryStatus(Client& client) {
    if (options_.entryStatusMs == 0) return;
    StatusChange change;
    change.gid = client.accountId;
    change.status = options_.entryStatus;
    change.total = change.remaining = options_.entryStatusMs;
    // Still running over a map change: restated on the next map with what
    // is left of it, in the form that only starts.
    if (client.statusEndsAt != 0 && Before(Now(), client.statusEndsAt)) {
        change.remaining = client.statusEndsAt - Now();
        return Queue(client, BuildStatusStart(change));
    }
    Queue(client, BuildStatusChange(change));
    client.statusEndsAt = std::max<uint32_t>(Now() + options_.entryStatusMs, 1);
}

void PracticeServer::EndEntryStatus(Client& client) {
    client.statusEndsAt = 0;
    StatusChange change;
    change.gid = client.accountId;
    change.status = options_.entryStatus;
    change.state = 0;
    Queue(client, BuildStatusChange(change));
}

void PracticeServer::EnterMap(Client& client, int x, int y) {
    client.x = x;
    client.y = y;
    client.onMap = true;
    client.ready = false;
}

void PracticeServer::SendAcross(Client& client, int x, int y, const std::vector<uint8_t>& change) {
    ToMap(BuildActorVanish(client.accountId, 3), &client);
    // The goods come home before the change: the next map's entry lists the
    // bag. The owner is still on the map, so the sign's end reaches him too.
    ClosePlacedShopsOf(client);
    client.x = x, client.y = y;
    client.ready = false;
    Queue(client, change);
}

void PracticeServer::HandOver(Client& client, bool warp) {
    auto session = sessions_.find(client.accountId);
    if (session == sessions_.end() || session->second.loginId1 != client.sessionId || !client.character) return;
    const bool onFirst = client.mapName.empty() || client.mapName == options_.mapName;
    const std::string next = onFirst ? tal::tools::kSampleSecondMap : options_.mapName;
    session->second.chosenChar = static_cast<uint32_t>(client.character->charId);
    session->second.chosenAt = Now();
    session->second.handedMap = next;
    session->second.handedX = kArrivalX;
    session->second.handedY = kArrivalY;
    session->second.handedHp = client.character->hp;
    session->second.handedSp = client.character->sp;
    client.keepsSession = true;  // the next map login goes on with these ids
    // The meadow's server speaks the newest form, the second map's the older.
    const uint16_t form = warp ? tal::practice::kServerMoveWarp
                               : onFirst ? tal::practice::kServerMove : tal::practice::kServerMoveOld;
    Queue(client, tal::practice::BuildServerMove(form, {next + ".gat", kArrivalX, kArrivalY, kLoopback, port_}));
}

void PracticeServer::LeaveMap(Client& client, uint8_t reason) {
    if (!client.onMap) return;
    client.onMap = false;
    if (client.character) {
        DeliverOuts(guilds_.Leave(static_cast<uint32_t>(client.character->charId)));
        DeliverOuts(friends_.Tell({{client.accountId, static_cast<uint32_t>(client.character->charId)}, client.character->name},
                                  tal::practice::kFriendOffLine));
        client.friendsTold = false;
    }
    client.ready = false;
    client.statusEndsAt = 0;
    ToMap(BuildActorVanish(client.accountId, reason), &client);
    ClosePlacedShopsOf(client);
    SaveHoldings(client);
}

void PracticeServer::TellWebFacts() {
    if (options_.webTokenDir.empty()) return;
    for (auto& c : clients_) {
        if (!c->onMap || !c->character || c->socket == pf::kNoSocket) continue;
        const uint32_t charId = static_cast<uint32_t>(c->character->charId);
        WebFacts facts;
        facts.name = c->character->name;
        facts.guild = guilds_.GuildOf(charId);
        facts.master = guilds_.IsMaster(charId);
        facts.partyLeader = c->partyLeader ? c->partyLeader : c->accountId;
        // Written only when they change: guild requests come fast.
        if (c->webFacts == facts) continue;
        if (WriteWebFacts(options_.webTokenDir, c->accountId, facts)) c->webFacts = facts;
    }
}

void PracticeServer::SeedBank(uint32_t accountId) {
    if (const std::optional<int64_t> kept = store_.BankOf(accountId)) bank_.Seed(accountId, *kept);
}

void PracticeServer::LoadHoldings(Client& client) {
    const uint32_t charId = static_cast<uint32_t>(client.character->charId);
    if (const StoredHoldings* held = store_.HoldingsOf(charId)) {
        client.items = PracticeItems(held->bag);
        client.items.money = held->money;
        client.storage.Restore(held->storage);
        client.stall.cart = PracticeItems(held->cart);
        client.attendance.daysChecked = held->daysChecked;
        client.attendance.lastDay = held->lastDay;
        client.attendance.points = held->points;
        client.welcomed = held->welcomed;
        client.cashShop.cash = held->cash;
        client.cashShop.freeCash = held->freeCash;
        client.roulette.balances = held->spins;
        client.achievements.Restore(held->achievements);
        client.boxItemsGiven = true;
        return;
    }
    // A character's first session: the starter goods, once.
    client.boxItemsGiven = tal::practice::GiveItemBoxItems(client.items);
    SaveHoldings(client);
}

void PracticeServer::SaveHoldings(Client& client) {
    if (!client.character) return;
    StoredHoldings held;
    held.money = client.items.money;
    held.bag = client.items.Items();
    held.storage = client.storage.stacks;
    held.cart = client.stall.cart.Items();
    held.daysChecked = client.attendance.daysChecked;
    held.lastDay = client.attendance.lastDay;
    held.points = client.attendance.points;
    held.welcomed = client.welcomed;
    held.cash = client.cashShop.cash;
    held.freeCash = client.cashShop.freeCash;
    held.spins = client.roulette.balances;
    held.achievements = client.achievements.Keep();
    store_.SetHoldings(static_cast<uint32_t>(client.character->charId), held);
    SeedBank(client.accountId);
    store_.SetBank(client.accountId, bank_.BalanceOf(client.accountId));
    SaveStore();
}

uint8_t PracticeServer::PlacedShopCell(int x, int y) const {
    namespace placed = tal::practice::placed;
    if (!Walkable(x, y)) return placed::kCellRefused;
    for (const placed::PlacedShop& shop : placedShops_)
        if (std::abs(shop.x - x) <= 1 && std::abs(shop.y - y) <= 1) return placed::kTooClose;
    std::vector<std::pair<int, int>> taken = {{npc_.x, npc_.y},
                                              {portal_.x, portal_.y},
                                              {tal::practice::kStorageKeeperX, tal::practice::kStorageKeeperY},
                                              {tal::practice::kMerchantX, tal::practice::kMerchantY},
                                              {tal::practice::kParaKeeperX, tal::practice::kParaKeeperY},
                                              {tal::practice::kStallKeeperX, tal::practice::kStallKeeperY}};
    for (const std::vector<ActorInfo>& group :
         {tal::practice::BarterTraders(), tal::practice::RefineNpcs(), std::vector<ActorInfo>{tal::practice::Stylist()}})
        for (const ActorInfo& npc : group) taken.emplace_back(npc.x, npc.y);
    for (const auto& client : clients_)
        if (client->onMap) taken.emplace_back(client->x, client->y);
    for (const auto& [tx, ty] : taken)
        if (tx == x && ty == y) return placed::kCellRefused;
    return placed::kOpened;
}

void PracticeServer::OpenPlacedShop(Client& client, uint16_t id, const uint8_t* packet, int length, bool older) {
    namespace placed = tal::practice::placed;
    const bool buying = id == placed::kOpenBuying;
    auto cell = [this](int x, int y) { return PlacedShopCell(x, y); };
    const bool owns = std::any_of(placedShops_.begin(), placedShops_.end(),
                                  [&](const placed::PlacedShop& s) { return s.ownerAccount == client.accountId; });
    // One shop on the map per character.
    placed::OpenAnswer answer;
    if (!owns)
        answer = buying ? placed::OpenBuying(packet, length, client.items.money, nextPlacedShopId_, cell)
                        : placed::OpenVending(packet, length, client.items, nextPlacedShopId_, cell);
    // The older buying store is told by its own list alone.
    if (!older || !answer.shop) Queue(client, placed::OpenResult(buying, answer.result));
    if (!answer.shop) return;
    ++nextPlacedShopId_;
    placed::PlacedShop& shop = placedShops_.emplace_back(std::move(*answer.shop));
    shop.ownerAccount = client.accountId;
    shop.ownerName = client.character->name;
    if (!buying)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
    Queue(client, older && buying ? tal::practice::older::OwnBuyingList(shop) : placed::OwnList(shop));
    ToMap(BuildActorStand(placed::ShopActor(shop, tal::tools::kSampleNpc.job)), nullptr);
    ToMap(placed::Sign(shop), nullptr);
}

void PracticeServer::CloseOwnPlacedShop(Client& client, const uint8_t* packet, int length) {
    // Only the owner closes a shop; the owner's window is gone already,
    // so a refusal has nothing to answer.
    tal::practice::placed::PlacedShop* shop = PlacedShopById(tal::practice::placed::ClosedShopId(packet, length));
    if (!shop || shop->ownerAccount != client.accountId) return;
    const bool goodsCome = !shop->buying;
    EndPlacedShop(*shop, client);
    if (goodsCome)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) Queue(client, list);
}

void PracticeServer::EndPlacedShop(tal::practice::placed::PlacedShop& shop, Client& owner) {
    if (!shop.buying) tal::practice::placed::ReturnGoods(shop, owner.items);
    ClosePlacedShop(shop.id);
}

void PracticeServer::ClosePlacedShopsOf(Client& owner) {
    // The owner's bag and florin live with his connection and his place on
    // the map: a shop he left would sell goods nobody holds.
    std::vector<uint32_t> owned;
    for (const tal::practice::placed::PlacedShop& shop : placedShops_)
        if (shop.ownerAccount == owner.accountId) owned.push_back(shop.id);
    for (uint32_t id : owned)
        if (tal::practice::placed::PlacedShop* shop = PlacedShopById(id)) EndPlacedShop(*shop, owner);
}

tal::practice::placed::PlacedShop* PracticeServer::PlacedShopById(uint32_t id) {
    for (tal::practice::placed::PlacedShop& shop : placedShops_)
        if (shop.id == id) return &shop;
    return nullptr;
}

void PracticeServer::ClosePlacedShop(uint32_t id) {
    const auto it = std::find_if(placedShops_.begin(), placedShops_.end(),
                                 [id](const tal::practice::placed::PlacedShop& s) { return s.id == id; });
    if (it == placedShops_.end()) return;
    placedShops_.erase(it);
    ToMap(tal::practice::vending::ShopSignGone(id), nullptr);
    ToMap(BuildActorVanish(id, 0), nullptr);
}

void PracticeServer::Queue(Client& client, const std::vector<uint8_t>& packet) {
    if (client.socket == pf::kNoSocket) return;
    if (client.out.size() + packet.size() > kMaxOutput) return Drop(client, "reads too slowly");
    sentIds_.Note(packet);
    client.out.insert(client.out.end(), packet.begin(), packet.end());
}

void PracticeServer::ToMap(const std::vector<uint8_t>& packet, const Client* except) {
    for (auto& client : clients_)
        if (client.get() != except && client->onMap && client->ready) Queue(*client, packet);
}

uint32_t PracticeServer::GuildOfClient(const Client& client) const {
    return client.character ? guilds_.GuildOf(static_cast<uint32_t>(client.character->charId)) : 0;
}

bool PracticeServer::InPracticeGuild(const Client& client) const {
    return GuildOfClient(client) == tal::practice::kPracticeGuildId;
}

void PracticeServer::ToGuild(uint32_t guildId, const std::vector<uint8_t>& packet) {
    if (guildId == 0) return;
    for (auto& client : clients_)
        if (client->onMap && client->ready && GuildOfClient(*client) == guildId) Queue(*client, packet);
}

PracticeServer::Client* PracticeServer::OnMapClient(uint32_t accountId) {
    for (auto& other : clients_)
        if (other->onMap && other->accountId == accountId) return other.get();
    return nullptr;
}

void PracticeServer::SettlePurchase(Client& buyer, Client* seller, const tal::practice::vending::Purchase& bought) {
    for (const std::vector<uint8_t>& list : buyer.items.InventoryLists()) Queue(buyer, list);
    Queue(buyer, PracticeTrade::MoneyPacket(buyer.items.money));
    if (!seller) return;
    const bool older = seller->SpeaksOlderForms();
    for (const std::vector<uint8_t>& sold : bought.sold) Queue(*seller, older ? tal::practice::older::SaleNotice(sold) : sold);
    Queue(*seller, PracticeTrade::MoneyPacket(seller->items.money));
}

void PracticeServer::TellGuildEmblems() {
    for (const auto& actor : clients_)
        if (actor->onMap && InPracticeGuild(*actor))
            ToMap(tal::practice::BuildActorGuildEmblem(actor->accountId), nullptr);
}

void PracticeServer::Flush(Client& client) {
    while (!client.out.empty()) {
        pf::SocketIo io = pf::SystemSockets().Send(client.socket, client.out.data(), static_cast<int32_t>(client.out.size()));
        if (io.status == pf::SocketStatus::Ok && io.count > 0) {
            client.out.erase(client.out.begin(), client.out.begin() + io.count);
            continue;
        }
        if (io.status == pf::SocketStatus::WouldBlock || io.status == pf::SocketStatus::NotConnected) return;
        return Drop(client, "went away");
    }
}

// The id, so that a drop in play can be traced to the window that sent it.
void PracticeServer::Drop(Client& client, const char* why, uint16_t packetId) {
    char text[96];
    std::snprintf(text, sizeof text, "%s (packet 0x%04X)", why, packetId);
    Drop(client, text);
}

void PracticeServer::Drop(Client& client, const char* why) {
    if (client.socket == pf::kNoSocket) return;
    if (client.stage != Stage::Closing || client.onMap) Log("client dropped: %s", why);
    if (client.login) ReleaseLogin(client);
    // A character or map login was accepted: the client may come back in this stream.
    if (client.accountId != 0) RememberStream(client);
    DeliverTrade(trade_.Leave(client.accountId));
    mail_.Leave(client.accountId, client.items);
    if (client.onMap) DeliverOuts(chatRooms_.Leave(client.accountId, AccountsOnMap()));
    LeaveMap(client, 2);
    EndSession(client);
    pf::SystemSockets().Close(client.socket);
    client.socket = pf::kNoSocket;
    client.out.clear();
}

void PracticeServer::MoveMonsters(uint32_t now) {
    for (Actor& m : monsters_) Wander(m, now);
    Wander(wanderer_, now);
}

void PracticeServer::Wander(Actor& m, uint32_t now) {
    if (static_cast<int32_t>(now - m.nextMoveAt) < 0) return;
    std::uniform_int_distribution<int> step(-4, 4), pause(1500, 3500);
    m.nextMoveAt = now + static_cast<uint32_t>(pause(random_));
    const int x = std::clamp(m.x + step(random_), 30, 70), y = std::clamp(m.y + step(random_), 30, 70);
    if (!Walkable(x, y) || (x == m.x && y == m.y)) return;
    ToMap(BuildActorMove({m.gid, {m.x, m.y, x, y, 8, 8}, now}), nullptr);
    m.x = x;
    m.y = y;
}

std::vector<uint8_t> PracticeServer::MonsterAppearance(const Actor& monster) const {
    Appearance a;
    a.id = kActorStandingV3;
    a.objectType = monster.info.kind;
    a.gid = monster.gid;
    a.speed = monster.info.speed;
    a.job = monster.info.job;
    a.option = monster.option;
    a.x = monster.x;
    a.y = monster.y;
    a.level = monster.info.level;
    a.maxHp = monster.maxHp;
    a.hp = monster.hp;
    a.gaugeFlag = 1;
    a.name = monster.info.name;
    return BuildAppearance(a);
}

int32_t PracticeServer::HitMonster(uint32_t gid) {
    constexpr uint32_t kDamage = 7;
    for (Actor& m : monsters_) {
        if (m.gid != gid) continue;
        // A practice monster falls and stands up whole at once: its last HP
        // counts as felled for the hunting quests.
        const bool fell = m.hp <= kDamage;
        m.hp = fell ? m.maxHp : m.hp - kDamage;
        ToMap(BuildHpGauge(m.gid, m.hp, m.maxHp), nullptr);
        return fell ? m.info.job : 0;
    }
    return 0;
}

void PracticeServer::Probe(Client& client, const Actor* monster) {
    // The chat word probes the monster nearest to the player.
    if (!monster) {
        auto distance = [&](const Actor& m) { return std::abs(m.x - client.x) + std::abs(m.y - client.y); };
        auto nearest = std::min_element(monsters_.begin(), monsters_.end(),
                                        [&](const Actor& a, const Actor& b) { return distance(a) < distance(b); });
        if (nearest == monsters_.end()) return;
        monster = &*nearest;
    }
    Queue(client, tal::practice::BuildMonsterInformation(
                      {monster->info.job, monster->info.level, static_cast<int32_t>(monster->hp)}));
}

void PracticeServer::UseSkill(Client& client, const std::vector<uint8_t>& packet) {
    if (!client.ready) return;
    const int n = static_cast<int>(packet.size());
    uint16_t level = 0, skill = 0, x = 0, y = 0;
    uint32_t target = 0;
    if (ReadSkillOnCellRequest(packet.data(), n, level, skill, x, y) && Walkable(x, y)) {
        for (const std::vector<uint8_t>& notice : skills_.Ward(client.accountId, skill, level, x, y, Now()))
            ToMap(notice, nullptr);
        return;
    }
    if (!ReadSkillOnActorRequest(packet.data(), n, level, skill, target)) return;
    auto monster = std::find_if(monsters_.begin(), monsters_.end(), [&](const Actor& m) { return m.gid == target; });
    if (monster == monsters_.end()) return;
    if (skill == tal::practice::kMonsterProbeSkill) return Probe(client, &*monster);
    const auto notices = skills_.Strike(client.accountId, skill, level, target, monster->x, monster->y, Now());
    if (notices.empty()) return;
    for (const std::vector<uint8_t>& notice : notices) ToMap(notice, nullptr);
    Queue(client, PracticeSkills::StrikeCooldown());
}

bool PracticeServer::SaveStore() {
    std::string error;
    if (store_.Save(error)) return true;
    Log("%s", error.c_str());
    return false;
}

bool PracticeServer::ChangeStore(const std::function<bool()>& apply) {
    const AccountStore before = store_;
    if (!apply()) return false;
    if (SaveStore()) return true;
    store_ = before;
    return false;
}

void PracticeServer::Stop() {
    if (listener_ == pf::kNoSocket) return;
    for (auto& client : clients_)
        if (client->socket != pf::kNoSocket && client->closeAt == 0) Queue(*client, BuildByteCommand(kDisconnectNotice, 0));
    // A short grace for the goodbyes; a client that does not read loses it.
    const uint32_t until = pf::TimeGetTime() + 200;
    for (int round = 0; round < 40 && Before(pf::TimeGetTime(), until); ++round) {
        bool pending = false;
        for (auto& client : clients_)
            if (client->socket != pf::kNoSocket && !client->out.empty()) Flush(*client), pending = true;
        if (!pending) break;
        std::vector<pf::PollItem> none;
        pf::PollSockets(none, 5);
    }
    for (auto& client : clients_)
        if (client->socket != pf::kNoSocket) pf::SystemSockets().Close(client->socket), client->socket = pf::kNoSocket;
    clients_.clear();
    pf::SystemSockets().Close(listener_);
    listener_ = pf::kNoSocket;
    SaveStore();
}

}  // namespace tal::practice
