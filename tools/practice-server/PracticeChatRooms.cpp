/*
 * Keeps the open chat rooms and turns each room request into a list of packets with the accounts
 * they go to. Handle changes the rooms and returns that list; ChatRoomRequest passes it to the
 * server for delivery. Two maps must agree: rooms_ holds the rooms with their members, and roomOf_
 * tells which room an account is in, so an account is in one room at most. The member at the front
 * is the owner, and a room is erased with its last member, so a stored room has an owner between
 * calls.
 */
#include "PracticeChatRooms.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <functional>

namespace tal::practice {
namespace {

constexpr size_t kNameBytes = 24;
constexpr size_t kPasswordBytes = 8;
constexpr size_t kTitleBytes = 60;
// The bytes before the title: id 2, length 2, limit 2, public flag 1 and password 8 make 15.
constexpr int kSettingsHeader = 15;

struct RoomSettings {
    uint16_t limit = 0;
    uint8_t isPublic = 0;
    std::string password;
    std::string title;
};

// {u16 id, u16 length, u16 limit, u8 public, 8-byte password, title}.
bool ReadSettings(const std::vector<uint8_t>& packet, RoomSettings& out) {
    if (packet.size() < kSettingsHeader) return false;
    ByteReader r(packet.data(), packet.size());
    // Steps over the id and the length word; the title's length is worked out from the packet's
    // real size.
    r.Seek(4);
    out.limit = r.U16();
    out.isPublic = r.U8();
    out.password = r.FixedString(kPasswordBytes);
    // A packet of 40 bytes leaves 25 for the title, and one of 100 leaves 85, cut to 60. One of
    // exactly 15 leaves none and is refused below for its empty title.
    out.title = r.FixedString(std::min(packet.size() - kSettingsHeader, kTitleBytes));
    return r.Ok() && !out.title.empty() && out.limit >= 2 && out.limit <= 20;
}

// For the answers that carry no length word: the id, then whatever body writes.
std::vector<uint8_t> Bare(uint16_t id, const std::function<void(ByteWriter&)>& body) {
    ByteWriter w;
    w.U16(id);
    body(w);
    return w.Bytes();
}

}  // namespace

std::vector<uint8_t> PracticeChatRooms::Sign(int32_t id, const Room& room) const {
    ByteWriter w;
    w.U16(kSign);
    // 17 is the fixed part: id 2, length 2, owner 4, room 4, limit 2, member count 2 and public
    // flag 1. A title of 5 letters makes 22.
    w.U16(static_cast<uint16_t>(17 + room.title.size()));
    w.U32(room.members.empty() ? 0 : room.members.front().accountId);
    w.U32(static_cast<uint32_t>(id));
    w.U16(room.limit);
    w.U16(static_cast<uint16_t>(room.members.size()));
    w.U8(room.isPublic);
    w.Raw(room.title);
    return w.Bytes();
}

std::vector<uint8_t> PracticeChatRooms::Settings(int32_t id, const Room& room) const {
    std::vector<uint8_t> bytes = Sign(id, room);
    // The changed settings have the sign's layout, so only the id is overwritten, low byte first.
    // A field added to Sign therefore appears here too.
    bytes[0] = static_cast<uint8_t>(kChanged);
    bytes[1] = static_cast<uint8_t>(kChanged >> 8);
    return bytes;
}

void PracticeChatRooms::ToMembers(std::vector<Out>& outs, const Room& room, const std::vector<uint8_t>& bytes) const {
    for (const Member& m : room.members) outs.push_back({m.accountId, bytes});
}

void PracticeChatRooms::ToAll(std::vector<Out>& outs, const std::vector<uint32_t>& onMap,
                              const std::vector<uint8_t>& bytes) const {
    // Members who are on the map are in this list as well, so they get the sign besides their own
    // room packets.
    for (uint32_t account : onMap) outs.push_back({account, bytes});
}

std::vector<std::vector<uint8_t>> PracticeChatRooms::Signs() const {
    std::vector<std::vector<uint8_t>> signs;
    for (const auto& [id, room] : rooms_) signs.push_back(Sign(id, room));
    return signs;
}

std::vector<uint32_t> PracticeChatRooms::RoomMatesOf(uint32_t accountId) const {
    std::vector<uint32_t> mates;
    const auto at = roomOf_.find(accountId);
    if (at == roomOf_.end()) return mates;
    // at() throws if roomOf_ names a room that is gone, so the two maps must be changed together.
    for (const Member& m : rooms_.at(at->second).members) mates.push_back(m.accountId);
    return mates;
}

std::vector<PracticeChatRooms::Out> PracticeChatRooms::Handle(uint32_t from, const std::string& name,
                                                             const std::vector<uint8_t>& packet,
                                                             const std::vector<uint32_t>& onMap) {
    std::vector<Out> outs;
    if (packet.size() < 2) return outs;
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    ByteReader r(packet.data(), packet.size());
    r.Seek(2);
    const auto mine = roomOf_.find(from);
    // The index operator would quietly make an empty room for an unknown id, and front() below
    // needs at least one member. Both rely on Remove clearing the account's entry and erasing
    // emptied rooms.
    Room* room = mine == roomOf_.end() ? nullptr : &rooms_[mine->second];
    const bool owner = room && room->members.front().accountId == from;
    switch (id) {
    case kCreate: {
        RoomSettings settings;
        // Unusable settings, or a player who already sits in a room, get no answer at all.
        if (!ReadSettings(packet, settings) || room) return outs;
        // Titles are compared exactly, against every open room. A taken title answers 2 and a full
        // house of 64 rooms answers 1; when both hold, 2 is sent.
        const bool taken = std::any_of(rooms_.begin(), rooms_.end(),
                                       [&](const auto& entry) { return entry.second.title == settings.title; });
        if (taken || rooms_.size() >= kMaxRooms) {
            outs.push_back({from, Bare(kCreated, [&](ByteWriter& w) { w.U8(taken ? 2 : 1); })});
            return outs;
        }
        // Ids count up from 1, and a closed room's id is not handed out again.
        const int32_t roomId = nextId_++;
        Room& made = rooms_[roomId];
        made.title = settings.title;
        made.password = settings.password;
        made.isPublic = settings.isPublic ? 1 : 0;
        made.limit = settings.limit;
        made.members.push_back({from, name});
        roomOf_[from] = roomId;
        outs.push_back({from, Bare(kCreated, [](ByteWriter& w) { w.U8(0); })});
        ToAll(outs, onMap, Sign(roomId, made));
        return outs;
    }
    case kJoin: {
        const auto roomId = static_cast<int32_t>(r.U32());
        const std::string password = r.FixedString(kPasswordBytes);
        if (!r.Ok() || room) return outs;
        const auto target = rooms_.find(roomId);
        // The refusals sent are 3 for no such room, 0 for a full one and 1 for a wrong password.
        // Since 0 is a real refusal, 0xFF marks admission and is not sent. Fullness is tested
        // before the password, so a wrong password at a full room answers 0.
        uint8_t refusal = 0;
        if (target == rooms_.end()) refusal = 3;
        else if (target->second.members.size() >= target->second.limit) refusal = 0;
        else if (!target->second.isPublic && password != target->second.password) refusal = 1;
        else refusal = 0xFF;
        if (refusal != 0xFF) {
            outs.push_back({from, Bare(kRefused, [&](ByteWriter& w) { w.U8(refusal); })});
            return outs;
        }
        Room& joined = target->second;
        joined.members.push_back({from, name});
        roomOf_[from] = roomId;
        ByteWriter list;
        list.U16(kMembers);
        // The head takes 8 bytes (id 2, length 2, room 4) and each member 28 (kind 4, name 24), so
        // three members make 92.
        list.U16(static_cast<uint16_t>(8 + 28 * joined.members.size()));
        list.U32(static_cast<uint32_t>(roomId));
        for (size_t i = 0; i < joined.members.size(); ++i) {
            // Kind 0 is the owner, who stands at the front; everyone else is 1.
            list.U32(i == 0 ? 0 : 1);
            list.FixedString(joined.members[i].name, kNameBytes);
        }
        outs.push_back({from, list.Bytes()});
        // The newcomer has the whole list, so this goes only to those already inside. The count
        // includes him, as he was added above.
        const std::vector<uint8_t> entered = Bare(kEntered, [&](ByteWriter& w) {
            w.U16(static_cast<uint16_t>(joined.members.size()));
            w.FixedString(name, kNameBytes);
        });
        for (const Member& m : joined.members)
            if (m.accountId != from) outs.push_back({m.accountId, entered});
        // The sign shows the member count, so it is sent anew whenever someone comes in.
        ToAll(outs, onMap, Sign(roomId, joined));
        return outs;
    }
    case kChange: {
        RoomSettings settings;
        if (!owner || !ReadSettings(packet, settings)) return outs;
        room->title = settings.title;
        room->password = settings.password;
        room->isPublic = settings.isPublic ? 1 : 0;
        // The limit cannot fall below the number already inside: with five members, a request for
        // 2 gives 5.
        room->limit = std::max<uint16_t>(settings.limit, static_cast<uint16_t>(room->members.size()));
        ToMembers(outs, *room, Settings(mine->second, *room));
        ToAll(outs, onMap, Sign(mine->second, *room));
        return outs;
    }
    case kRole: {
        const uint32_t value = r.U32();
        const std::string target = r.FixedString(kNameBytes);
        if (!r.Ok() || !owner || value != 0) return outs;
        // The search starts behind the owner, so he cannot hand the room to himself. The step past
        // the front is valid because an owner implies a member there.
        const auto it = std::find_if(room->members.begin() + 1, room->members.end(),
                                     [&](const Member& m) { return m.name == target; });
        if (it == room->members.end()) return outs;
        // A swap, not a shift: A, B, C with the room handed to C becomes C, B, A. The old owner
        // takes the place the new one had.
        std::iter_swap(room->members.begin(), it);
        const auto role = [&](uint32_t kind, const std::string& who) {
            return Bare(kRoleChanged, [&](ByteWriter& w) {
                w.U32(kind);
                w.FixedString(who, kNameBytes);
            });
        };
        ToMembers(outs, *room, role(0, room->members.front().name));
        // name is the player who asked, now an ordinary member; the line before named the new
        // owner.
        ToMembers(outs, *room, role(1, name));
        // The sign carries the owner's account, so the old one is taken down before the new one
        // goes up.
        ToAll(outs, onMap, Bare(kClosed, [&](ByteWriter& w) { w.U32(static_cast<uint32_t>(mine->second)); }));
        ToAll(outs, onMap, Sign(mine->second, *room));
        return outs;
    }
    case kKick: {
        const std::string target = r.FixedString(kNameBytes);
        if (!r.Ok() || !owner) return outs;
        const auto it = std::find_if(room->members.begin() + 1, room->members.end(),
                                     [&](const Member& m) { return m.name == target; });
        if (it == room->members.end()) return outs;
        // The account id is passed by value, so it stays good when Remove erases the member it
        // came from.
        return Remove(it->accountId, true, onMap);
    }
    case kLeave:
        if (!room) return outs;
        return Remove(from, false, onMap);
    default: return outs;
    }
}

// The one way out of a room, shared by kicking, leaving and going away. An account in no room
// yields an empty list.
std::vector<PracticeChatRooms::Out> PracticeChatRooms::Remove(uint32_t accountId, bool kicked,
                                                             const std::vector<uint32_t>& onMap) {
    std::vector<Out> outs;
    const auto mine = roomOf_.find(accountId);
    if (mine == roomOf_.end()) return outs;
    // Copied before the entry is erased, which makes mine unusable.
    const int32_t roomId = mine->second;
    roomOf_.erase(mine);
    Room& room = rooms_[roomId];
    const auto it = std::find_if(room.members.begin(), room.members.end(),
                                 [&](const Member& m) { return m.accountId == accountId; });
    if (it == room.members.end()) return outs;
    // The name and the owner test are taken while the iterator still points at the member; the
    // packets below need them after the erase.
    const std::string name = it->name;
    const bool wasOwner = it == room.members.begin();
    room.members.erase(it);
    // The count is the one after the departure. The leaver is no longer in the list, so he is sent
    // his copy separately.
    const std::vector<uint8_t> left = Bare(kLeft, [&](ByteWriter& w) {
        w.U16(static_cast<uint16_t>(room.members.size()));
        w.FixedString(name, kNameBytes);
        w.U8(kicked ? 1 : 0);
    });
    outs.push_back({accountId, left});
    ToMembers(outs, room, left);
    const std::vector<uint8_t> closed = Bare(kClosed, [&](ByteWriter& w) { w.U32(static_cast<uint32_t>(roomId)); });
    // With nobody left there is no sign to renew: it is closed for everyone and the room goes.
    if (room.members.empty()) {
        ToAll(outs, onMap, closed);
        rooms_.erase(roomId);
        return outs;
    }
    // The erase has moved the next member to the front, which makes him the owner: when A leaves
    // A, B, C, it is B. As in a handover, the old sign is closed before the new one is sent.
    if (wasOwner) {
        ToMembers(outs, room, Bare(kRoleChanged, [&](ByteWriter& w) {
            w.U32(0);
            w.FixedString(room.members.front().name, kNameBytes);
        }));
        ToAll(outs, onMap, closed);
    }
    ToAll(outs, onMap, Sign(roomId, room));
    return outs;
}

std::vector<PracticeChatRooms::Out> PracticeChatRooms::Leave(uint32_t accountId, const std::vector<uint32_t>& onMap) {
    return Remove(accountId, false, onMap);
}

std::vector<uint32_t> PracticeServer::AccountsOnMap() const {
    std::vector<uint32_t> accounts;
    // Players still loading the map are left out and so get no sign changes from here.
    for (const auto& c : clients_)
        if (c->onMap && c->ready) accounts.push_back(c->accountId);
    return accounts;
}

// ---- The rooms' requests of a player on the map ----
namespace {

void ChatRoomRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    server.DeliverOuts(
        server.ChatRooms().Handle(client.accountId, client.character->name, r.packet, server.AccountsOnMap()));
}

}  // namespace

void AddChatRoomRequests(RequestTable& table) {
    table.Add({PracticeChatRooms::kCreate, PracticeChatRooms::kJoin, PracticeChatRooms::kChange,
               PracticeChatRooms::kRole, PracticeChatRooms::kKick, PracticeChatRooms::kLeave},
              ChatRoomRequest);
}

}  // namespace tal::practice
