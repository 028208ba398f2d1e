/*
 * Reads and builds the party and friend packets and carries out the requests of shared parties. A
 * party has no object of its own: it is the set of clients whose partyLeader holds the same
 * account id, and 0 there means no shared party. PartyRequest changes that field on the clients
 * concerned and then calls TellParty, which finds the members by it, so the field must be settled
 * on them before that call. The packet readers return false for a packet that is too short.
 */
#include "PracticeParty.h"

#include "PracticeClient.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"

#include <algorithm>
#include <vector>

namespace tal::practice {

bool ReadPartyInviteAnswer(const uint8_t* packet, int length, uint32_t& partyId, bool& accepted) {
    // Id 2, party id 4 and answer 1 make the 7 bytes needed; a longer packet is accepted and its
    // tail ignored.
    if (length < 7) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    partyId = r.U32();
    accepted = r.U8() != 0;
    return r.Ok();
}

bool ReadPartyAccount(const uint8_t* packet, int length, uint32_t& accountId) {
    if (length < 6) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    accountId = r.U32();
    return r.Ok();
}

std::vector<uint8_t> BuildPartyMemberHp(uint32_t accountId, int32_t hp, int32_t maxHp, bool olderForm) {
    ByteWriter w;
    w.U16(olderForm ? kPartyMemberHpOld : kPartyMemberHp);
    w.U32(accountId);
    if (olderForm) {
        // Sixteen bits hold less: both cut alike, so the gauge stays true to the part.
        constexpr int32_t kTop = 0x7FFF;
        const int32_t top = std::max(maxHp, 1);
        const int32_t shownMax = std::clamp(maxHp, 0, kTop);
        // With 50000 of 100000 HP the gauge shows 50000 * 32767 / 100000 = 16383 of 32767, still
        // half. The product is taken in 64 bits because it would overflow 32 bits for any HP above
        // 65538.
        const int64_t shown = top <= kTop ? hp : static_cast<int64_t>(hp) * kTop / top;
        // Negative HP is shown as 0 and HP above the maximum as the maximum.
        w.I16(static_cast<int16_t>(std::clamp<int64_t>(shown, 0, shownMax)));
        w.I16(static_cast<int16_t>(shownMax));
        return w.Bytes();
    }
    w.I32(hp);
    w.I32(maxHp);
    return w.Bytes();
}

std::vector<uint8_t> BuildPartyLeaderChanged(uint32_t oldLeader, uint32_t newLeader) {
    ByteWriter w;
    w.U16(kPartyLeaderChanged);
    w.U32(oldLeader);
    w.U32(newLeader);
    return w.Bytes();
}

std::vector<uint8_t> BuildPartyMemberLeft(uint32_t accountId) {
    ByteWriter w;
    w.U16(kPartyMemberLeft);
    w.U32(accountId);
    w.FixedString("", 24);
    w.U8(0);
    return w.Bytes();
}

bool ReadFriendRequest(const uint8_t* packet, int length, std::string& name) {
    if (length < 26) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    name = r.FixedString(24);
    // An empty name counts as a failed read, so a caller has no blank name to look up.
    return r.Ok() && !name.empty();
}

bool ReadFriendAnswer(const uint8_t* packet, int length, FriendIds& asker, bool& accepted) {
    if (length < 14) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    asker.accountId = r.U32();
    asker.characterId = r.U32();
    // Just the value 1 means yes. Any other value is a refusal, yet the function still returns
    // true because the packet itself was readable.
    accepted = r.U32() == 1;
    return r.Ok();
}

bool ReadFriendIds(const uint8_t* packet, int length, FriendIds& ids) {
    if (length < 10) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    ids.accountId = r.U32();
    ids.characterId = r.U32();
    return r.Ok();
}

std::vector<uint8_t> BuildFriendAsked(FriendIds asker, const std::string& name) {
    ByteWriter w;
    w.U16(kFriendAsked);
    w.U32(asker.accountId);
    w.U32(asker.characterId);
    // Cutting at 23 characters leaves the last byte of the 24-byte field for the terminator.
    w.FixedString(name.substr(0, 23), 24);
    return w.Bytes();
}

std::vector<uint8_t> BuildFriendAdded(FriendIds other, const std::string& name) {
    ByteWriter w;
    w.U16(kFriendAdded);
    w.U16(0);
    w.U32(other.accountId);
    w.U32(other.characterId);
    w.FixedString(name.substr(0, 23), 24);
    return w.Bytes();
}

std::vector<uint8_t> BuildFriendRemoved(FriendIds other) {
    ByteWriter w;
    w.U16(kFriendRemoved);
    w.U32(other.accountId);
    w.U32(other.characterId);
    return w.Bytes();
}

// ---- The party lists ----

// Every member of a shared party hears the list and the others' HP.
void PracticeServer::TellParty(uint32_t leader) {
    // The list is completed in a first pass over the clients and sent in a second, so the first
    // member served already sees the last one.
    std::vector<tal::net::PartyListMember> members;
    for (auto& c : clients_)
        if (c->ready && c->partyLeader == leader) {
            tal::net::PartyListMember m;
            m.accountId = c->accountId;
            m.charId = static_cast<uint32_t>(c->character->charId);
            m.name = c->character->name;
            // An empty map name on a client stands for the server's default map.
            m.mapName = (c->mapName.empty() ? options_.mapName : c->mapName) + ".gat";
            // The party's id is its leader's account id, so this comparison alone finds the
            // leader, who gets role 0.
            m.role = c->accountId == leader ? 0 : 1;
            m.job = static_cast<uint16_t>(c->character->job);
            m.baseLevel = static_cast<uint16_t>(c->character->baseLevel);
            members.push_back(m);
        }
    const std::vector<uint8_t> list = tal::net::BuildPartyList(kPracticePartyName, members);
    TellWebFacts();
    for (auto& c : clients_)
        if (c->ready && c->partyLeader == leader) {
            // Each member gets the list before the HP of the others, whose account ids the list
            // introduces. Three members make three lists and six HP packets.
            Queue(*c, list);
            for (auto& o : clients_)
                if (o.get() != c.get() && o->ready && o->partyLeader == leader)
                    Queue(*c, BuildPartyMemberHp(o->accountId, o->character->hp, o->character->maxHp,
                                                 c->SpeaksOlderForms()));
        }
}

// Describes the client as the leader of a party of one, whatever its partyLeader says; TellLevel
// therefore calls it just for a client without a shared party.
std::vector<uint8_t> PracticeServer::OwnPartyList(const Client& client) const {
    const tal::net::CharacterRecord& r = *client.character;
    tal::net::PartyListMember self;
    self.accountId = client.accountId;
    self.charId = static_cast<uint32_t>(r.charId);
    self.name = r.name;
    self.mapName = (client.mapName.empty() ? options_.mapName : client.mapName) + ".gat";
    self.role = 0;
    self.job = static_cast<uint16_t>(r.job);
    self.baseLevel = static_cast<uint16_t>(r.baseLevel);
    // The second map speaks the older form, without character ids.
    return client.SpeaksOlderForms() ? BuildOlderPartyList(kPracticePartyName, {self})
                                     : tal::net::BuildPartyList(kPracticePartyName, {self});
}

void PracticeServer::TellLevel(Client& client) {
    if (!client.character) return;
    // Both kinds of list take the level from the character record, so the record must be brought
    // up to date before either is built.
    client.character->baseLevel = static_cast<int16_t>(client.status.baseLevel);
    if (client.partyLeader != 0) return TellParty(client.partyLeader);
    Queue(client, OwnPartyList(client));
}

// ---- The party's requests of a player on the map ----
namespace {

// Tells the requests apart by elimination: an invitation answer, then a hand-over, and whatever
// remains is treated as leaving. Another id registered for this handler would need its own branch
// first, or it would take the player out of the party.
void PartyRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    if (r.id == kPartyInviteAnswer) {
        uint32_t partyId = 0;
        bool accepted = false;
        if (!ReadPartyInviteAnswer(r.p, r.n, partyId, accepted) || !accepted) return;
        // The party id in an invitation is the inviter's account id, so the inviter is looked up
        // by it and must still be connected and ready.
        for (auto& host : server.Clients())
            if (host.get() != &client && host->ready && host->accountId == partyId) {
                // The first acceptance turns the inviter into a leader. An inviter already in a
                // party brings the newcomer into that one: if account 7 belongs to the party of 3,
                // the newcomer's partyLeader becomes 3.
                if (host->partyLeader == 0) host->partyLeader = host->accountId;
                client.partyLeader = host->partyLeader;
                return server.TellParty(client.partyLeader);
            }
        return;
    }
    const uint32_t leader = client.partyLeader;
    if (leader == 0) return;
    if (r.id == kPartyLeaderRequest) {
        uint32_t heir = 0;
        // The lead can be given away by the present leader alone, and to an account that is
        // already in the party.
        if (!ReadPartyAccount(r.p, r.n, heir) || client.accountId != leader) return;
        bool member = false;
        for (auto& c : server.Clients()) member = member || (c->partyLeader == leader && c->accountId == heir);
        if (!member) return;
        // The members hear of the hand-over, then get the list it changed.
        for (auto& c : server.Clients())
            if (c->partyLeader == leader) {
                // Members not yet ready are moved to the new leader too, though they get no
                // notice; left on the old id they would drop out of the party.
                c->partyLeader = heir;
                if (c->ready) server.Queue(*c, BuildPartyLeaderChanged(leader, heir));
            }
        return server.TellParty(heir);
    }
    // Leaving: the rest keep the party, led by the first of them when the leader went.
    client.partyLeader = 0;
    server.TellWebFacts();
    // The leaver's partyLeader is already 0, so the loop below passes him by and he needs his own
    // notice here.
    server.Queue(client, BuildPartyMemberLeft(client.accountId));
    uint32_t next = 0;
    for (auto& c : server.Clients())
        if (c->partyLeader == leader) {
            server.Queue(*c, BuildPartyMemberLeft(client.accountId));
            // If 5 leads 5, 8 and 9 and leaves, the first one found, say 8, takes over. If 8
            // leaves instead, 5 stays the leader.
            if (next == 0) next = leader == client.accountId ? c->accountId : leader;
        }
    // No member was found, so the party has ended and there is nobody to tell.
    if (next == 0) return;
    for (auto& c : server.Clients())
        if (c->partyLeader == leader) c->partyLeader = next;
    return server.TellParty(next);
}

// Each player leads a party of one: nobody else hears it.
void PartyChat(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddPartyRequests(RequestTable& table) {
    table.Add({kPartyInviteAnswer, kPartyLeaveRequest, kPartyLeaderRequest}, PartyRequest);
    table.Add(tal::net::kPartyChatRequest, PartyChat);
}

}  // namespace tal::practice
