// The result list as a blob (the window record 911 of a replay): a count,
// then per result its kind, a 20-byte map name, the cell and the text.
// Replay files are shared, so the reader trusts no count or length.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <cstring>

namespace {

constexpr size_t kBlobNameField = 20;
constexpr size_t kBlobFixedBytes = 36;
// The record's 16-bit length counts its 6-byte header too.
constexpr size_t kBlobRecordLimit = 0xFFFF - 6;

// Only results on a map travel, and only names the field holds whole (a
// name of 20 bytes fills it without its zero): a cut name would name
// another map, or none.
const CNavi_Map* BlobMapOf(const NaviTarget& result) {
    const CNavi_Map* map = result.Map();
    if (!map || map->GetName().size() > kBlobNameField) return nullptr;
    return map;
}

}  // namespace

std::vector<uint8_t> CNaviMgr::SerializeResults() const {
    tal::ByteWriter w;
    int32_t count = 0;
    for (const NaviTarget& result : results_)
        if (BlobMapOf(result)) ++count;
    if (count == 0) return {};
    // The count is that of the records written: a reader walks exactly them.
    w.I32(count);
    for (const NaviTarget& result : results_) {
        const CNavi_Map* map = BlobMapOf(result);
        if (!map) continue;
        w.I32(result.kind);
        char name[kBlobNameField] = {};
        std::memcpy(name, map->GetName().data(), map->GetName().size());
        w.Raw(name, kBlobNameField);
        w.I32(result.x);
        w.I32(result.y);
        w.I32(static_cast<int32_t>(result.text.size()));
        w.Raw(result.text.data(), result.text.size());
    }
    return w.Bytes();
}

bool CNaviMgr::RestoreResults(std::span<const uint8_t> blob) {
    if (blob.empty()) return false;
    tal::ByteReader r(blob.data(), blob.size());
    const int32_t count = r.I32();
    if (!r.Ok() || !r.Fits(count, kBlobFixedBytes)) return false;
    std::vector<NaviTarget> restored;
    for (int32_t i = 0; i < count; ++i) {
        NaviTarget result;
        result.kind = r.I32();
        char name[kBlobNameField] = {};
        r.Bytes(name, kBlobNameField);
        result.x = r.I32();
        result.y = r.I32();
        const int32_t n = r.I32();
        if (!r.Ok() || !r.Fits(n, 1)) return false;
        result.text.assign(reinterpret_cast<const char*>(r.Data() + r.Position()), static_cast<size_t>(n));
        r.Skip(static_cast<size_t>(n));
        // A name filling its field ends there.
        CNavi_Map* map = FindMap(std::string(name, strnlen(name, kBlobNameField)));
        // Any other kind would take the map for an NPC or a monster.
        if (!map || (result.kind != 0 && result.kind != 1)) continue;
        result.entry = map;
        restored.push_back(std::move(result));
    }
    if (!r.Ok()) return false;
    results_.swap(restored);
    return true;
}

std::vector<uint8_t> CNaviMgr::ResultsRecordBlob() const {
    std::vector<uint8_t> blob = SerializeResults();
    if (blob.size() <= kBlobRecordLimit) return blob;
    static bool logged = false;
    if (!logged) {
        logged = true;
        tal::Logf("navigation: %zu result bytes do not fit a replay record; not recorded", blob.size());
    }
    return {};
}
