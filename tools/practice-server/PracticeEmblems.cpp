#include "PracticeEmblems.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeCaptcha.h"
#include "PracticeGuild.h"
#include "SampleMap.h"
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

std::vector<uint8_t> BuildOlderGuildEmblem() {
    // A lamp-yellow banner on slate with a dark notch at its foot, 24 x 24.
    constexpr int kSide = 24;
    const std::vector<uint8_t> image = ZlibStream(tal::tools::EncodeBmp24(kSide, kSide, [](int x, int y) -> uint32_t {
        const bool banner = x >= 6 && x < 18 && y >= 3 && y < 21 && !(y >= 16 && x >= 10 && x < 14);
        return banner ? 0xE8C848u : 0x2A3A4Au;
    }));
    if (image.empty()) return {};
    tal::ByteWriter w;
    w.U16(kGuildEmblemImage);
    w.U16(0);
    w.U32(kPracticeGuildId);
    w.U32(kOlderEmblemVersion);
    w.Raw(image.data(), image.size());
    return w.Framed();
}

// ---- The emblem's request of a player on the map ----
namespace {

void EmblemUploaded(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // Only a member changes the guild's emblem, and it shows over the members alone.
    if (!client.ready || !server.InPracticeGuild(client) || !TakeEmblemUpload(r.p, r.n)) return;
    return server.TellGuildEmblems();
}

}  // namespace

void AddEmblemRequests(RequestTable& table) {
    table.Add(kEmblemUploaded, EmblemUploaded);
}

}  // namespace tal::practice
