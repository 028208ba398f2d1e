/*
 * Serves a tool window that looks up sample items by name and keeps one entry for each item.
 * Handle reads the request id, checks the fields and returns the answer packets; a search, add or
 * delete of the wrong size gets none. The entries map is the tool's only state: adding and
 * deleting change it, searching and closing leave it alone. LimitedToolRequest queues whatever
 * Handle returns.
 */
#include "PracticeLimitedTool.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "SampleRouletteAssets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"


namespace tal::practice {
namespace {

constexpr size_t kToolNameBytes = 50;

// The sample items the tool knows by name: the roulette's prizes.
uint32_t ItemIdOfName(const std::string& name) {
    for (const tal::tools::SampleRoulettePrize& prize : tal::tools::kSampleRoulettePrizes)
        if (name == prize.name) return static_cast<uint32_t>(prize.itemId);
    // 0 stands for no match, which Handle turns into a result of 1 in its answer.
    return 0;
}

bool KnownItem(uint32_t itemId) {
    for (const tal::tools::SampleRoulettePrize& prize : tal::tools::kSampleRoulettePrizes)
        if (static_cast<uint32_t>(prize.itemId) == itemId) return true;
    return false;
}

std::vector<uint8_t> KindAnswer(uint16_t id, uint16_t kind) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(kind);
    return w.Bytes();
}

}  // namespace

bool IsToolWord(const std::string& line) { return line == "!tool"; }

std::vector<uint8_t> PracticeLimitedTool::Open() {
    tal::ByteWriter w;
    w.U16(kToolOpen);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> PracticeLimitedTool::Handle(const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    if (!r.Ok()) return {};
    switch (id) {
        case kToolSearch: {
            const std::string name = r.FixedString(kToolNameBytes);
            // The packet must be exactly 52 bytes: 2 for the id and 50 for the name field.
            if (!r.Ok() || length != 2 + kToolNameBytes) return {};
            const uint32_t itemId = ItemIdOfName(name);
            tal::ByteWriter w;
            w.U16(kToolFound);
            w.U16(itemId ? 0 : 1);  // 1: no such item
            w.U32(itemId);
            return {w.Bytes()};
        }
        case kToolAdd: {
            const uint32_t itemId = r.U32();
            Entry entry;
            entry.count = r.U32();
            entry.start = r.U32();
            entry.end = r.U32();
            // The id and four 32-bit fields make 2 + 4 * 4 = 18 bytes.
            if (!r.Ok() || length != 18) return {};
            // A count of 30000 is still accepted, while equal start and end times are refused.
            const bool sound = KnownItem(itemId) && entry.count >= 1 && entry.count <= 30000 && entry.end > entry.start;
            if (!sound) return {KindAnswer(kToolAdded, kRefused)};
            // emplace leaves an existing entry as it was, so a second add changes nothing; the
            // entry has to be deleted before new values are kept.
            if (!entries.emplace(itemId, entry).second) return {KindAnswer(kToolAdded, kTaken)};
            return {KindAnswer(kToolAdded, kKept)};
        }
        case kToolDelete: {
            const uint32_t itemId = r.U32();
            if (!r.Ok() || length != 6) return {};
            // erase returns how many entries went, so the answer is 0 for a deletion and 1 when
            // the item had none.
            return {KindAnswer(kToolDeleted, entries.erase(itemId) ? 0 : 1)};
        }
        case kToolClose: {
            tal::ByteWriter w;
            w.U16(kToolClosed);
            return {w.Bytes()};
        }
        default:
            return {};
    }
}

// ---- The limited tool's requests of a player on the map ----
namespace {

void LimitedToolRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    for (const std::vector<uint8_t>& answer : client.limitedTool.Handle(r.p, static_cast<size_t>(r.n)))
        server.Queue(client, answer);
}

}  // namespace

void AddLimitedToolRequests(RequestTable& table) {
    table.Add({kToolSearch, kToolAdd, kToolDelete, kToolClose}, LimitedToolRequest);
}

}  // namespace tal::practice
