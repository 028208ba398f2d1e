/*
 * Writes and reads both forms of the skill-use notice, which differ in their id and in the width
 * of the value; the fields around it are the same.
 */
#include "network/SkillUsePackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::net {

std::vector<uint8_t> BuildSkillUseNotice(const SkillUseNotice& notice) {
    ByteWriter w;
    w.U16(kSkillUseNotice);
    w.U16(notice.skillId);
    w.I32(notice.value);
    w.U32(notice.target);
    w.U32(notice.source);
    w.U8(notice.result);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildSkillUseNoticeShort(const SkillUseNotice& notice) {
    ByteWriter w;
    w.U16(kSkillUseNoticeShort);
    w.U16(notice.skillId);
    // A value of 40000 leaves here as 0x9C40 and reads back as -25536.
    w.I16(static_cast<int16_t>(notice.value));
    w.U32(notice.target);
    w.U32(notice.source);
    w.U8(notice.result);
    return std::move(w.Bytes());
}

bool ReadSkillUseNotice(const uint8_t* packet, int length, SkillUseNotice& notice) {
    if (!packet || length < 2) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    const uint16_t id = r.U16();
    if (id == kSkillUseNoticeShort) {
        // Longer packets pass and the excess is ignored; a short one returns before notice is
        // touched.
        if (length < kSkillUseNoticeShortLength) return false;
        notice.skillId = r.U16();
        // The int16_t step carries the sign: 0xFFFF becomes -1, not 65535.
        notice.value = static_cast<int16_t>(r.U16());
    } else if (id == kSkillUseNotice) {
        if (length < kSkillUseNoticeLength) return false;
        notice.skillId = r.U16();
        notice.value = static_cast<int32_t>(r.U32());
    } else {
        return false;
    }
    notice.target = r.U32();
    notice.source = r.U32();
    notice.result = r.U8();
    return r.Ok();
}

}  // namespace tal::net
