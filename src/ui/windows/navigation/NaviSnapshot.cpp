// The navigation snapshot (replay chunk 23) and the target, entry and link
// records inside it. Replay files are shared: every record is checked
// against the bytes before anything is restored, and a snapshot that fails
// restores nothing.
#include "ui/windows/navigation/NaviSnapshot.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ReplayChunkRecords.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <algorithm>

namespace tal::navi {
namespace {

// These numbers are part of the file format: renumbering one would send the records of existing
// files to another field, or have them skipped as unknown. 8000 and 8001 are taken by the begin
// and end records.
enum SnapshotTag : uint16_t {
    kSnapFlorin = 8002,
    kSnapScroll = 8003,
    kSnapAirship = 8004,
    kSnapPass = 8005,
    kSnapResult = 8006,
    kSnapSelected = 8007,
    kSnapGuided = 8008,
    kSnapWindowA = 8009,
    kSnapWindowB = 8010,
    kSnapSimple = 8011,
    kSnapGuidance = 8012,
    kSnapView = 8013,
    kSnapSearchKind = 8014,
    kSnapSearchText = 8015,
    kSnapPreview = 8016,
    kSnapArrows = 8017,
    kSnapCost = 8018,
    kSnapFinal = 8019,
    kSnapStep = 8020,
    kSnapPath = 8021,
    kSnapLink = 8022,
    kSnapHidden = 8023,
};

// The size must match exactly; a record of another length makes SnapApply fail, which refuses the
// whole snapshot.
bool SnapByte(const ChunkRecord& record, uint8_t& out) {
    if (record.value.size() != 1) return false;
    out = record.value[0];
    return true;
}

bool SnapInt(const ChunkRecord& record, int32_t& out) {
    if (record.value.size() != 4) return false;
    ByteReader r(record.value.data(), 4);
    out = r.I32();
    return true;
}

// The state owns its copy of the record, so it can be decoded after the snapshot bytes are gone.
std::vector<uint8_t> SnapCopy(std::span<const uint8_t> value) { return {value.begin(), value.end()}; }

// One record of the snapshot into the state; false for a malformed one.
bool SnapApply(const ChunkRecord& record, NaviSnapshotState& s) {
    switch (record.key) {
        case kSnapFlorin: return SnapByte(record, s.florinOption);
        case kSnapScroll: return SnapByte(record, s.scrollOption);
        case kSnapAirship: return SnapByte(record, s.airshipOption);
        case kSnapPass: return SnapInt(record, s.passValue);
        case kSnapWindowA: return SnapInt(record, s.windowStateA);
        case kSnapWindowB: return SnapInt(record, s.windowStateB);
        case kSnapSimple: return SnapByte(record, s.simpleMode);
        case kSnapGuidance: return SnapInt(record, s.guidanceState);
        case kSnapView: return SnapInt(record, s.windowView);
        case kSnapSearchKind: return SnapInt(record, s.searchKind);
        case kSnapPreview: return SnapInt(record, s.previewMode);
        case kSnapArrows: return SnapByte(record, s.arrows);
        case kSnapCost: return SnapInt(record, s.routeCost);
        case kSnapFinal: return SnapByte(record, s.finalApproach);
        case kSnapStep: return SnapInt(record, s.stepIndex);
        case kSnapHidden: return SnapByte(record, s.hidden);
        case kSnapSearchText:
            // Read as a zero-terminated text.
            s.searchText = BoundedText(record.value, record.value.size() + 1);
            return true;
        // Results and links may occur many times and are appended in file order, which keeps the
        // list and route order. For the single fields a repeated tag overwrites the earlier value.
        case kSnapResult: s.results.push_back(SnapCopy(record.value)); return true;
        case kSnapSelected: s.selected = SnapCopy(record.value); return true;
        case kSnapGuided: s.guided = SnapCopy(record.value); return true;
        case kSnapLink: s.routeLinks.push_back(SnapCopy(record.value)); return true;
        case kSnapPath: {
            // Four 32-bit values make the 16 bytes: first x, first y, last x, last y.
            if (record.value.size() != 16) return false;
            ByteReader r(record.value.data(), 16);
            for (int32_t& v : s.pathEnds) v = r.I32();
            s.hasPathEnds = true;
            return true;
        }
        default: return true;  // unknown tags are skipped
    }
}

}  // namespace

// The value records may come in any order, as the reader goes by tag; the begin record must be
// first and the end record last. Search text, targets and path ends are left out when there is
// nothing to store, and reading then leaves their defaults.
std::vector<uint8_t> WriteNaviSnapshot(const NaviSnapshotState& s) {
    ChunkRecordWriter w;
    w.Empty(kSnapshotBegin);
    w.U8(kSnapFlorin, s.florinOption);
    w.U8(kSnapScroll, s.scrollOption);
    w.U8(kSnapAirship, s.airshipOption);
    w.I32(kSnapPass, s.passValue);
    for (const std::vector<uint8_t>& link : s.routeLinks) w.Bytes(kSnapLink, link);
    w.I32(kSnapWindowA, s.windowStateA);
    w.I32(kSnapWindowB, s.windowStateB);
    w.U8(kSnapSimple, s.simpleMode);
    w.I32(kSnapView, s.windowView);
    w.I32(kSnapSearchKind, s.searchKind);
    w.I32(kSnapPreview, s.previewMode);
    w.U8(kSnapArrows, s.arrows);
    w.I32(kSnapCost, s.routeCost);
    w.U8(kSnapFinal, s.finalApproach);
    w.I32(kSnapStep, s.stepIndex);
    w.U8(kSnapHidden, s.hidden);
    w.I32(kSnapGuidance, s.guidanceState);
    if (!s.searchText.empty()) w.Text(kSnapSearchText, s.searchText);
    // EncodeTarget gives no bytes for a target without an entry, so such a result is not written.
    for (const std::vector<uint8_t>& result : s.results)
        if (!result.empty()) w.Bytes(kSnapResult, result);
    if (!s.selected.empty()) w.Bytes(kSnapSelected, s.selected);
    if (!s.guided.empty()) w.Bytes(kSnapGuided, s.guided);
    if (s.hasPathEnds) {
        ByteWriter path;
        for (int32_t v : s.pathEnds) path.I32(v);
        w.Bytes(kSnapPath, path.Bytes());
    }
    w.Empty(kSnapshotEnd);
    return w.Take();
}

int ReadNaviSnapshot(std::span<const uint8_t> bytes, NaviSnapshotState& out) {
    ChunkGroupReader reader(bytes, kSnapshotBegin);
    if (!reader.Valid()) return -1;
    // Records are collected in a local state and moved to the caller at the end, so a malformed
    // record halfway through leaves `out` untouched.
    NaviSnapshotState read;
    ChunkRecord record;
    // Follows the reader through the data. The begin record has no value, so the first value
    // record starts one header in; each further record adds a header and its value. After one
    // single-byte record the offset is two headers plus 1.
    size_t offset = kChunkRecordHeader;
    while (reader.Next(record)) {
        if (!SnapApply(record, read)) return -1;
        offset += kChunkRecordHeader + record.value.size();
    }
    // The loop also stops when the data simply runs out, so the tag at this offset tells the two
    // endings apart. The size test comes first to keep the two byte reads inside the data. The tag
    // is stored low byte first: 0x41, 0x1F is 8001.
    read.sawEnd = offset + kChunkRecordHeader <= bytes.size() &&
                  (bytes[offset] | bytes[offset + 1] << 8) == kSnapshotEnd;
    out = std::move(read);
    return reader.Result();
}

}  // namespace tal::navi

namespace {

// The longest length that the 16-bit count in front of a text can hold.
constexpr size_t kSnapTextLimit = 0xFFFF;
constexpr int kSnapNavigationWindowId = 203;

void SnapPutText(tal::ByteWriter& w, const std::string& text) {
    // Longer text is cut, so that the stored count and the bytes after it agree; a wrapped count
    // would shift the fields that follow.
    const size_t n = std::min(text.size(), kSnapTextLimit);
    w.U16(static_cast<uint16_t>(n));
    w.Raw(text.data(), n);
}

std::string SnapGetText(tal::ByteReader& r) {
    const uint16_t n = r.U16();
    // The count comes from the file, so it is checked against the bytes left before any are
    // copied. Failing the reader lets the decoders read their fields in a row and test Ok() once
    // at the end.
    if (!r.Has(n)) {
        r.Fail();
        return {};
    }
    std::string text(reinterpret_cast<const char*>(r.Data() + r.Position()), n);
    r.Skip(n);
    return text;
}

std::string SnapMapName(const CNavi_Map* map) { return map ? map->GetName() : std::string(); }

}  // namespace

// The layout is kind, class id, x and y as 32-bit values, then name, second name and map name as
// counted texts. DecodeEntry and DecodeLink read the fields in this same order, so a change here
// needs the same change in both.
std::vector<uint8_t> CNaviMgr::EncodeEntry(const CNavi_Object* entry) const {
    if (!entry) return {};
    tal::ByteWriter w;
    w.I32(entry->GetKind());
    w.I32(entry->GetClassId());
    w.I32(entry->GetPos().first);
    w.I32(entry->GetPos().second);
    SnapPutText(w, entry->GetName());
    SnapPutText(w, entry->GetSecondName());
    SnapPutText(w, SnapMapName(entry->GetMap()));
    return w.Bytes();
}

std::vector<uint8_t> CNaviMgr::EncodeLink(const CNavi_Link* link) const {
    if (!link) return {};
    // A link record is an entry record with the destination cell and map name appended. GetMap is
    // virtual, so a scroll link stores the map the player is on.
    std::vector<uint8_t> bytes = EncodeEntry(link);
    tal::ByteWriter w;
    w.I32(link->GetDestPos().first);
    w.I32(link->GetDestPos().second);
    SnapPutText(w, link->GetDestMapName());
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    return bytes;
}

// The record is the kind followed by a map name without a count, or by an entry record. A map
// target named ru_in01 takes 4 + 7 = 11 bytes. The target's own x, y and text are not stored.
std::vector<uint8_t> CNaviMgr::EncodeTarget(const NaviTarget& target) const {
    if (!target.entry) return {};
    tal::ByteWriter w;
    w.I32(target.kind);
    if (const CNavi_Map* map = target.Map()) {
        w.Raw(map->GetName());
    } else if (target.kind == 2 || target.kind == 3) {
        const std::vector<uint8_t> entry = EncodeEntry(target.Object());
        w.Raw(entry.data(), entry.size());
    }
    return w.Bytes();
}

NaviTarget CNaviMgr::DecodeTarget(std::span<const uint8_t> record) const {
    NaviTarget target;
    tal::ByteReader r(record.data(), record.size());
    const int32_t kind = r.I32();
    // A record shorter than four bytes gives the empty target of kind -1. Past this test
    // subspan(4) is within the record.
    if (!r.Ok()) return target;
    target.kind = kind;
    const std::span<const uint8_t> rest = record.subspan(4);
    if (kind == 0 || kind == 1) {
        // The map name has no count because it fills the rest of the record.
        target.entry = FindMap(std::string(rest.begin(), rest.end()));
        // A map that is not in the tables leaves the entry null. Callers must test the entry and
        // not the kind, as kinds 2 and 3 keep their kind when the lookup fails.
        if (!target.entry) target.kind = 0;
    } else if (kind == 2 || kind == 3) {
        // Only NPCs and monsters carry an entry record.
        target.entry = DecodeEntry(rest);
    }
    return target;
}

CNavi_Object* CNaviMgr::DecodeEntry(std::span<const uint8_t> record) const {
    tal::ByteReader r(record.data(), record.size());
    const int32_t kind = r.I32();
    r.I32();  // class id: the tables are searched by cell or name
    const int32_t x = r.I32();
    const int32_t y = r.I32();
    const std::string name = SnapGetText(r);
    // The second name is read just to get past it to the map name.
    SnapGetText(r);
    const std::string mapName = SnapGetText(r);
    if (!r.Ok() || !((kind >= 100 && kind <= 198) || (kind >= 300 && kind <= 398))) return nullptr;
    const CNavi_Map* map = FindMap(mapName);
    if (!map) return nullptr;
    // Kinds up to 104 are looked up as NPCs by cell, and the name must agree too, so kind 101 at a
    // cell now held by another name gives null. Higher kinds go by name, giving the first monster
    // so called on the map; their x and y play no part.
    if (kind <= 104) {
        CNavi_Object* npc = map->FindNpcAt(x, y);
        return npc && npc->GetName() == name ? npc : nullptr;
    }
    return map->FindMonsterByName(name.c_str());
}

CNavi_Link* CNaviMgr::DecodeLink(std::span<const uint8_t> record) const {
    tal::ByteReader r(record.data(), record.size());
    const int32_t kind = r.I32();
    const int32_t classId = r.I32();
    const int32_t x = r.I32();
    const int32_t y = r.I32();
    const std::string name = SnapGetText(r);
    const std::string secondName = SnapGetText(r);
    const std::string mapName = SnapGetText(r);
    const int32_t destX = r.I32();
    const int32_t destY = r.I32();
    const std::string destName = SnapGetText(r);
    // Ok() covers the reads above, so no value of a truncated record is used for a lookup.
    if (!r.Ok() || kind < 199 || kind > 299) return nullptr;
    CNavi_Map* map = FindMap(mapName);
    CNavi_Map* dest = FindMap(destName);
    if (!map || !dest) return nullptr;
    // The probe is a temporary that carries the saved values into the comparison. What is returned
    // is the table's own link, which the map owns, so the pointer outlives this call.
    const CNavi_Link probe(kind, classId, name.c_str(), secondName.c_str(), x, y, map, dest, destX, destY);
    return map->FindSameLink(probe);
}

std::vector<uint8_t> CNaviMgr::SaveState() const {
    tal::navi::NaviSnapshotState s;
    s.windowStateA = windowStateA_;
    s.windowStateB = windowStateB_;
    s.searchKind = searchKind_;
    s.searchText = searchText_;
    for (const NaviTarget& result : results_) s.results.push_back(EncodeTarget(result));
    SaveGuidanceState(s);
    return tal::navi::WriteNaviSnapshot(s);
}

int CNaviMgr::RestoreState(std::span<const uint8_t> bytes) {
    // The window is closed and the state reset before the bytes are read. A refused snapshot
    // therefore returns -1 with the manager reset, not with its earlier state.
    UIWindowMgr::GetInstance().DeleteWindow(kSnapNavigationWindowId);
    ResetForRestore();
    tal::navi::NaviSnapshotState s;
    const int offset = tal::navi::ReadNaviSnapshot(bytes, s);
    if (offset < 0) return -1;
    windowStateA_ = s.windowStateA;
    windowStateB_ = s.windowStateB;
    searchKind_ = s.searchKind;
    searchText_ = s.searchText;
    results_.clear();
    for (const std::vector<uint8_t>& record : s.results) {
        NaviTarget result = DecodeTarget(record);
        // A result whose map or entry is not found in the tables is dropped; the others keep their
        // order.
        if (result.entry) results_.push_back(std::move(result));
    }
    RestoreGuidanceState(s);
    return offset;
}

void CNaviMgr::ResetForRestore() { Reset(true); }

void CNaviMgr::SaveGuidanceState(tal::navi::NaviSnapshotState& s) const {
    // The option bits are stored as separate bytes, so the file does not depend on the values of
    // the kRoute flags; RestoreGuidanceState puts them together again.
    const int options = GetRouteOptions();
    s.florinOption = (options & kRouteFlorin) ? 1 : 0;
    s.scrollOption = (options & kRouteScroll) ? 1 : 0;
    s.airshipOption = (options & kRouteAirship) ? 1 : 0;
    s.passValue = GetPassValue();
    for (const CNavi_Link* link : RouteLinks()) s.routeLinks.push_back(EncodeLink(link));
    s.simpleMode = simpleMode_;
    s.windowView = windowView_;
    s.previewMode = previewMode_;
    s.arrows = arrowFlag_;
    s.routeCost = GetRouteCost();
    s.finalApproach = finalApproach_;
    s.stepIndex = routeStepIndex_;
    s.hidden = hiddenFlag_;
    s.guidanceState = guidanceState_;
    s.selected = EncodeTarget(selectedTarget_);
    s.guided = EncodeTarget(guidedTarget_);
    const std::vector<NaviPathCell>& path = GetInMapPath();
    // Two cells are needed for a path with distinct ends in the list. Just the ends are kept: a
    // path from 10, 10 to 14, 12 is stored as 10, 10, 14, 12.
    if (path.size() >= 2) {
        s.hasPathEnds = true;
        s.pathEnds = {path.front().x, path.front().y, path.back().x, path.back().y};
    }
}

void CNaviMgr::RestoreGuidanceState(const tal::navi::NaviSnapshotState& s) {
    SetRouteOptions((s.florinOption ? kRouteFlorin : 0) | (s.scrollOption ? kRouteScroll : 0) |
                    (s.airshipOption ? kRouteAirship : 0));
    SetPassValue(s.passValue);
    std::vector<CNavi_Link*> route;
    // Links that the tables do not know are left out, which shortens the route: of three links
    // with one dropped, two remain, and a saved step 2 becomes -1 below. The route must be set
    // before the step is checked.
    for (const std::vector<uint8_t>& record : s.routeLinks)
        if (CNavi_Link* link = DecodeLink(record)) route.push_back(link);
    SetRouteLinks(std::move(route));
    // The byte may hold any value in a file; flags are brought back to 0 or 1.
    simpleMode_ = s.simpleMode ? 1 : 0;
    windowView_ = s.windowView;
    previewMode_ = s.previewMode;
    arrowFlag_ = s.arrows ? 1 : 0;
    SetRouteCost(s.routeCost);
    finalApproach_ = s.finalApproach ? 1 : 0;
    // A step outside the restored route would name no link.
    routeStepIndex_ = s.stepIndex >= 0 && s.stepIndex < GetRouteLength() ? s.stepIndex : -1;
    hiddenFlag_ = s.hidden ? 1 : 0;
    // A guidance state that the setter refuses falls back to 0, which starts neither the preview
    // nor the guidance below.
    if (!SetGuidanceState(s.guidanceState)) guidanceState_ = 0;
    if (!s.selected.empty()) selectedTarget_ = DecodeTarget(s.selected);
    if (!s.guided.empty()) guidedTarget_ = DecodeTarget(s.guided);
    // The goal is set again only if a path was saved and the guided target was found, since the
    // branches below use its entry without a null test.
    if (s.hasPathEnds && guidedTarget_.entry) {
        const NaviTarget& g = guidedTarget_;
        if (g.kind == 0) {
            // A target record does not hold the chosen cell, so the last cell of the saved path
            // stands in for it.
            SetGoal(g.Map(), s.pathEnds[2], s.pathEnds[3]);
        } else if (g.kind == 1) {
            SetGoal(g.Map(), -1, -1);
        } else if (g.kind == 2) {
            SetGoal(g.Object()->GetMap(), g.Object()->GetPos().first, g.Object()->GetPos().second);
        } else if (g.kind == 3) {
            // A monster's position pair is its level and attributes, so it must not be used as a
            // goal cell; -1, -1 is passed as for a whole map.
            SetGoal(g.Object()->GetMap(), -1, -1);
        }
        BindCurrentGround();
    }
    // Without the end record the values above stay restored, but no preview, guidance update or
    // window is started.
    if (!s.sawEnd) return;
    if (guidanceState_ == 1) {
        BuildPreview();
        UIWindowMgr::GetInstance().MakeWindow(kSnapNavigationWindowId);
    } else if (guidanceState_ == 2) {
        ShowResult(UpdateGuidance(), 1);
        // The hidden flag holds back the window in state 2 alone; the guidance result is shown
        // before it is tested.
        if (!hiddenFlag_) UIWindowMgr::GetInstance().MakeWindow(kSnapNavigationWindowId);
    }
}
