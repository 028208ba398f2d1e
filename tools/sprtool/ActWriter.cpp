/*
 * Serialises an ActFile into one byte buffer in a single forward pass: a header, then actions,
 * their motions and the clips of each motion, then event names and delays. Lists inside the
 * actions carry their count in front, and the version decides which fields exist, so the order of
 * writes is the format itself.
 */
#include "ActWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::vector<uint8_t> BuildAct(const ActFile& a) {
    ByteWriter w;
    w.U16(0x4341);
    w.U16(a.version);
    w.U16(static_cast<uint16_t>(a.actions.size()));
    w.Zeros(10);
    for (const auto& action : a.actions) {
        w.U32(static_cast<uint32_t>(action.size()));
        for (const ActMotionSpec& m : action) {
            for (int32_t v : m.range1) w.I32(v);
            for (int32_t v : m.range2) w.I32(v);
            w.U32(static_cast<uint32_t>(m.clips.size()));
            for (const ActClipSpec& c : m.clips) {
                w.I32(c.x);
                w.I32(c.y);
                w.I32(c.spriteIndex);
                w.U32(c.flags);
                // Before 0x200 a clip ends after these four fields; the continue skips the rest of
                // the clip, not of the motion.
                if (a.version < 0x200) continue;
                w.Raw(c.colour, 4);
                w.F32(c.scaleX);
                if (a.version >= 0x204) w.F32(c.scaleY);
                w.I32(c.angle);
                w.I32(c.spriteType);
                if (a.version >= 0x205) {
                    w.U32(c.width);
                    w.U32(c.height);
                }
            }
            if (a.version >= 0x200) w.I32(m.eventId);
            if (a.version >= 0x203) {
                w.U32(static_cast<uint32_t>(m.attachPoints.size()));
                for (const ActAttachSpec& p : m.attachPoints) {
                    w.U32(0);
                    w.I32(p.x);
                    w.I32(p.y);
                    w.I32(p.attribute);
                }
            }
        }
    }
    if (a.version >= 0x201) {
        w.U32(static_cast<uint32_t>(a.events.size()));
        for (const std::string& e : a.events) w.FixedString(e, 40);
    }
    if (a.version >= 0x202) {
        // Runs over the actions, not the delays, so surplus delays are dropped and an empty list
        // gives 4.0 throughout.
        for (size_t i = 0; i < a.actions.size(); ++i) w.F32(i < a.delays.size() ? a.delays[i] : 4.0f);
    }
    return std::move(w.Bytes());
}

}  // namespace tal::tools
