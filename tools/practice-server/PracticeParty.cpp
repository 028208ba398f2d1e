#include "PracticeParty.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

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

std::vector<uint8_t> BuildPartyMemberHp(uint32_t accountId, int32_t hp, int32_t maxHp) {
    ByteWriter w;
    w.U16(kPartyMemberHp);
    w.U32(accountId);
    w.I32(hp);
    w.I32(maxHp);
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

}  // namespace tal::practice
