#include "PracticeEmblems.h"

#include "PracticeGuild.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <atomic>

namespace tal::practice {
namespace {

std::atomic<uint32_t> g_emblemVersion{0};

}  // namespace

bool TakeEmblemUpload(const uint8_t* packet, size_t size) {
    if (size != 10) return false;
    tal::ByteReader r(packet, size);
    r.U16();
    const uint32_t guildId = r.U32();
    const uint32_t version = r.U32();
    if (!r.Ok() || guildId != kPracticeGuildId || version <= g_emblemVersion.load()) return false;
    g_emblemVersion = version;
    return true;
}

uint32_t PracticeEmblemVersion() { return g_emblemVersion.load(); }

std::vector<uint8_t> BuildActorGuildEmblem(uint32_t actorId) {
    tal::ByteWriter w;
    w.U16(kActorGuildEmblem);
    w.U32(kPracticeGuildId);
    w.U32(g_emblemVersion.load());
    w.U32(actorId);
    return w.Bytes();
}

}  // namespace tal::practice
