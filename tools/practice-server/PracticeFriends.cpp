/*
 * Keeps who is friends with whom, by character id, and serves the friend requests of players on
 * the map. Ask parks the asker under the asked account; Answer settles that request and writes the
 * friendship into both characters' lists; Part and Forget take it out of both again, so the two
 * sides stay mirrored. The class builds packets but sends none: FriendRequest finds the clients
 * concerned and queues the notices for them.
 */
#include "PracticeFriends.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {
namespace {

constexpr size_t kFriendNameField = 24;

bool HasFriend(const std::vector<PracticeFriends::Friend>& list, uint32_t charId) {
    return std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.ids.characterId == charId; });
}

// Takes one name out of one list only, so both sides need a call of their own. A list that runs
// empty loses its map entry too, which keeps an owner without friends out of the map.
void DropFriend(std::map<uint32_t, std::vector<PracticeFriends::Friend>>& all, uint32_t owner, uint32_t charId) {
    auto it = all.find(owner);
    if (it == all.end()) return;
    std::erase_if(it->second, [&](const auto& f) { return f.ids.characterId == charId; });
    if (it->second.empty()) all.erase(it);
}

}  // namespace

void PracticeFriends::Ask(uint32_t askedAccount, FriendIds asker) { asks_[askedAccount] = asker; }

bool PracticeFriends::Answer(const Friend& asked, const Friend& asker, bool yes) {
    auto ask = asks_.find(asked.ids.accountId);
    // An answer that names another asker, or another character of the same account, leaves the
    // waiting request as it is.
    if (ask == asks_.end() || ask->second.accountId != asker.ids.accountId ||
        ask->second.characterId != asker.ids.characterId)
        return false;
    // The request is spent before the yes is looked at, so a refusal or a full list also uses it
    // up and the asker must ask again.
    asks_.erase(ask);
    if (!yes || asked.ids.characterId == asker.ids.characterId) return false;
    std::vector<Friend>& mine = friends_[asked.ids.characterId];
    std::vector<Friend>& theirs = friends_[asker.ids.characterId];
    // Already friends: the answer still counts as a yes, but no second entry is written.
    if (HasFriend(mine, asker.ids.characterId)) return true;
    // With 39 friends the fortieth still fits; at 40 on either side neither list changes.
    if (mine.size() >= kMostFriends || theirs.size() >= kMostFriends) {
        // The lookups by [] above made an entry for a character who had none; an empty one is
        // taken out again.
        if (mine.empty()) friends_.erase(asked.ids.characterId);
        if (theirs.empty()) friends_.erase(asker.ids.characterId);
        return false;
    }
    mine.push_back(asker);
    theirs.push_back(asked);
    return true;
}

void PracticeFriends::Part(uint32_t charA, uint32_t charB) {
    DropFriend(friends_, charA, charB);
    DropFriend(friends_, charB, charA);
}

void PracticeFriends::Forget(uint32_t charId) {
    auto it = friends_.find(charId);
    if (it == friends_.end()) return;
    // Copied first, since the erase destroys the list that tells whose lists still hold this
    // character.
    const std::vector<Friend> gone = it->second;
    friends_.erase(it);
    for (const Friend& f : gone) DropFriend(friends_, f.ids.characterId, charId);
}

size_t PracticeFriends::CountOf(uint32_t charId) const {
    auto it = friends_.find(charId);
    return it == friends_.end() ? 0 : it->second.size();
}

std::vector<PracticeFriends::Friend> PracticeFriends::FriendsOf(uint32_t charId) const {
    auto it = friends_.find(charId);
    return it == friends_.end() ? std::vector<Friend>{} : it->second;
}

std::vector<uint8_t> PracticeFriends::List(uint32_t charId) const {
    tal::ByteWriter w;
    w.U16(kFriendList);
    w.U16(0);
    if (auto it = friends_.find(charId); it != friends_.end())
        for (const Friend& f : it->second) {
            w.U32(f.ids.accountId);
            w.U32(f.ids.characterId);
            // At most 23 bytes of the name go into the 24-byte field, so a long name does not fill
            // it to the end.
            w.FixedString(f.name.substr(0, kFriendNameField - 1), kFriendNameField);
        }
    return w.Framed();
}

std::vector<PracticeFriends::Out> PracticeFriends::Tell(const Friend& who, uint8_t state) const {
    std::vector<Out> outs;
    if (auto it = friends_.find(who.ids.characterId); it != friends_.end())
        for (const Friend& f : it->second) outs.push_back({f.ids.accountId, StateNotice(who, state)});
    return outs;
}

std::vector<uint8_t> PracticeFriends::StateNotice(const Friend& who, uint8_t state) {
    tal::ByteWriter w;
    w.U16(kFriendState);
    w.U32(who.ids.accountId);
    w.U32(who.ids.characterId);
    w.U8(state);
    w.FixedString(who.name.substr(0, kFriendNameField - 1), kFriendNameField);
    return w.Bytes();
}

// ---- The friends' requests of a player on the map ----
namespace {

void FriendRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const FriendIds self{client.accountId, static_cast<uint32_t>(client.character->charId)};
    if (r.id == kFriendRequest) {
        std::string name;
        if (!ReadFriendRequest(r.p, r.n, name)) return;
        // The asked player is found by exact character name among the ready clients; the asker
        // himself is passed over, and a name not found gets no reply.
        for (auto& other : server.Clients())
            if (other.get() != &client && other->ready && other->character->name == name) {
                server.Friends().Ask(other->accountId, self);
                return server.Queue(*other, BuildFriendAsked(self, client.character->name));
            }
        return;
    }
    FriendIds other;
    bool accepted = true;
    // An answer carries the asker's ids and a yes or no, a removal the ids alone. One that cannot
    // be read is dropped before anything changes.
    if (r.id == kFriendAnswer ? !ReadFriendAnswer(r.p, r.n, other, accepted) : !ReadFriendIds(r.p, r.n, other)) return;
    for (auto& c : server.Clients()) {
        if (c.get() == &client || !c->ready || c->accountId != other.accountId) continue;
        if (r.id == kFriendDelete) {
            server.Friends().Part(self.characterId, other.characterId);
            server.Queue(client, BuildFriendRemoved(other));
            return server.Queue(*c, BuildFriendRemoved(self));
        }
        // Only the one who asked is befriended, by his own character.
        if (!server.Friends().Answer({self, client.character->name}, {other, c->character->name}, accepted)) return;
        // Reached on a yes that held, also between players who were friends already; each side is
        // sent the other's ids and name.
        server.Queue(client, BuildFriendAdded(other, c->character->name));
        return server.Queue(*c, BuildFriendAdded(self, client.character->name));
    }
    // A friend who is not on line still goes from the player's own list.
    if (r.id == kFriendDelete) {
        server.Friends().Part(self.characterId, other.characterId);
        server.Queue(client, BuildFriendRemoved(other));
    }
}

}  // namespace

void AddFriendRequests(RequestTable& table) {
    table.Add({kFriendRequest, kFriendAnswer, kFriendDelete}, FriendRequest);
}

}  // namespace tal::practice
