#include "PracticeParty.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

bool ReadPartyInviteAnswer(const uint8_t* packet, int length, uint32_t& partyId, bool& accepted) {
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
        const int64_t shown = top <= kTop ? hp : static_cast<int64_t>(hp) * kTop / top;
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
    return r.Ok() && !name.empty();
}

bool ReadFriendAnswer(const uint8_t* packet, int length, FriendIds& asker, bool& accepted) {
    if (length < 14) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    asker.accountId = r.U32();
    asker.characterId = r.U32();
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

}  // namespace tal::practice
