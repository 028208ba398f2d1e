#include "PracticeServer.h"
#include "PracticeCharacters.h"
#include "PracticeClient.h"
#include "PracticeCompanion.h"
#include "PracticeRequests.h"
#include "PracticeWebTokens.h"
#include "SampleActors.h"
#include "SampleMap.h"
#include "foundation/CAES.h"
#include "foundation/SecureZero.h"
#include "network/AppearancePackets.h"
#include "network/CPacketLengthTable.h"
#include "network/NoticePackets.h"
#include "network/SkillPackets.h"
#include "platform/Clock.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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
// Past this many failures a name's logins are checked one a minute until its
// failures are forgotten, and the others told to try later: its owner waits
// a minute, a guesser gets a guess a minute. The launcher's token passes at once.
constexpr uint32_t kSlowedNameFailures = 20;
constexpr uint32_t kSlowedCheckMs = 60000;
constexpr size_t kQueuedPerName = 4;  // logins of one name waiting their checks
// A new connection's time to send its login before another may crowd it out.
constexpr uint32_t kLoginGraceMs = 2000;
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
        m.gid = tal::practice::kFirstMonsterId + static_cast<uint32_t>(i);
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
    for (const Actor& m : fallen_) until(m.returnsAt);
    if (const std::optional<uint32_t> blow = heldAttacks_.NextAt()) until(*blow);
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
    DealHeldAttacks(now);
    ReturnFallen(now);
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
    // Clients are kept in the order they came. An answered one goes first,
    // then a fresh one past its grace for sending its login. One whose login
    // waits its check, or a fresh one inside its grace, goes only when a
    // descriptor must be freed: fresh connections must not push a player's
    // login out, nor one the player has just opened.
    const uint32_t now = Now();
    Client *stale = nullptr, *young = nullptr, *queued = nullptr;
    for (auto& c : clients_) {
        if (c->socket == pf::kNoSocket || c->LoggedIn()) continue;
        if (c->login) {
            if (!queued) queued = c.get();
        } else if (c->stage == Stage::Closing) {
            Drop(*c, "crowded out");
            return true;
        } else if (now - c->lastHeard >= kLoginGraceMs) {
            if (!stale) stale = c.get();
        } else if (!young) {
            young = c.get();
        }
    }
    Client* victim = stale ? stale : !evenQueued ? nullptr : young ? young : queued;
    if (!victim) return false;
    Drop(*victim, "crowded out");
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
    // A name holds only a few places in the queue, a name past its failures
    // one place a minute, and names of no account a few places between them
    // all: the rest are told to try later, unheard (never that the password
    // is wrong).
    pending.knownName = store_.CheckAccountName(login.account) != nullptr;
    size_t queued = 0, queuedUnknown = 0;
    for (const auto& c : clients_) {
        if (c.get() == &client || c->socket == pf::kNoSocket || !c->login) continue;
        if (c->login->account == login.account) ++queued;
        if (!c->login->knownName) ++queuedUnknown;
    }
    const bool slowed = name.failures >= kSlowedNameFailures;
    if (queued >= kQueuedPerName || (slowed && (queued > 0 || now - name.lastFail < kSlowedCheckMs)) ||
        (!pending.knownName && queuedUnknown >= std::max<size_t>(1, options_.maxWaiting / 8))) {
        tal::SecureZero(pending.password.data(), pending.password.size());
        Queue(client, BuildAccountRefuse(kRefuseBusy, ""));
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
    // A name past its failures is checked once a minute, whatever was queued
    // before it got there; a launcher's token is no guess.
    if (const auto gate = nameGates_.find(login.account);
        gate != nameGates_.end() && gate->second.failures >= kSlowedNameFailures &&
        Now() - gate->second.lastFail < kSlowedCheckMs && !IsLaunchToken(login.account, login.password.data())) {
        tal::SecureZero(login.password.data(), login.password.size());
        client.login.reset();
        Queue(client, BuildAccountRefuse(kRefuseBusy, ""));
        return Flush(client);
    }
    std::string password(login.password.data());
    const Account* account = store_.CheckLogin(login.account, password);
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
        client.status.Begin(*client.character);
        LoadHoldings(client);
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
    if (handler) return handler(*this, client, {packet, p, n, id});
    if (IsOtherStageRequest(id)) return Drop(client, "sent a packet of another stage", id);
    // A framed request this server has no answer for: the client goes on
    // without one, and the log names it once a run.
    if (unansweredLogged_.insert(id).second) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", id);
        Log("ignored a map request nobody answers (packet %s)", text);
    }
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

PracticeServer::Client* PracticeServer::OnMapClient(uint32_t accountId) {
    for (auto& other : clients_)
        if (other->onMap && other->accountId == accountId) return other.get();
    return nullptr;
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
    for (auto& client : clients_) {
        // What the players on the map hold goes to the store as a leaving would write it.
        if (client->onMap) SaveHoldings(*client);
        if (client->socket != pf::kNoSocket) pf::SystemSockets().Close(client->socket), client->socket = pf::kNoSocket;
    }
    clients_.clear();
    pf::SystemSockets().Close(listener_);
    listener_ = pf::kNoSocket;
    SaveStore();
}

}  // namespace tal::practice
