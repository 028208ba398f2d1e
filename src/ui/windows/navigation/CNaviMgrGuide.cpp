// Requests and guidance: a request searches a route and reports it as a chat
// line; the game mode's hooks (move start, map set-up, return to the
// character selection) then follow the player along it.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kGuideWindowId = 203;
constexpr uint32_t kGuideLineColour = 0x62B0FF;
constexpr uint16_t kGuideRecordId = 0x08AE;
constexpr uint16_t kGuideStartSubId = 910;
constexpr uint16_t kGuideMapTargetSubId = 912;
// Three 16-bit header words, name, 6 zeros, kind, two flag bytes, then x, y and class id: 6 + 24 +
// 6 + 4 + 2 + 12 = 54. The encoder and decoder walk the fields in this order, so a new field
// changes both and this size.
constexpr size_t kGuideStartRecordSize = 54;
// 6 header + 24 name + 6 zeros + 2 x 4 for the cell = 44.
constexpr size_t kGuideMapTargetRecordSize = 44;
constexpr size_t kGuideRecordNameBytes = 24;
constexpr int kGuideRecordKind = CReplayMgr::kRecordFollows;  // 41
constexpr uint16_t kGuideAirshipPacket = 0x0A49;
constexpr size_t kGuideAirshipNameBytes = 16;  // 15 and the zero
// 2 for the packet id + 16 for the name + 4 for the item id = 22.
constexpr size_t kGuideAirshipSize = 22;
constexpr size_t kGuideTextBytes = 49;   // a 50-byte buffer and its zero
constexpr size_t kGuideLineBytes = 249;  // a 250-byte buffer and its zero
// Lies above kGuideCellMax, so a cell accepted by ParseNaviCellArg, at most 500, is not taken for
// the whole map.
constexpr int kGuideWholeMapX = 1000;
constexpr int kGuideCellMax = 500;
constexpr int kGuideArriveReach = 5;

// One row of the table ShowResult scans: a result code and its MsgStr number. A code without a row
// is shown as "NoMsg.", so a new code needs a row. Negative codes are failures; StartNavi gives up
// on them.
struct GuideCodeText {
    int code;
    int message;
};

// Codes 9 and 10 take 2313 and 2312, in that order.
constexpr GuideCodeText kGuideCodeTexts[] = {
    {0, 2303},     {1, 2304},     {2, 2305},     {3, 2306},     {4, 2307},     {5, 2308},     {6, 2309},
    {7, 2310},     {8, 2311},     {9, 2313},     {10, 2312},    {11, 2314},    {-100, 2294}, {-99, 2295},
    {-98, 2296},   {-97, 2297},   {-96, 2298},   {-95, 2299},   {-94, 2300},   {-93, 2301},  {-92, 2302},
};

std::string GuideFormat(int message, std::initializer_list<tal::MessageArg> args, size_t limit) {
    return tal::FormatMessageText(MsgStr(message), args, limit);
}

void GuideChatLine(const std::string& text) {
    UIWindowMgr::GetInstance().SendMsg(1, text, kGuideLineColour, 0);
}

// Leading decimal digits of a piece; -1 when it has none.
int GuideLeadingNumber(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Checked on every digit, so value is at most 1,000,000 before a step and 10,000,009 after
        // it, which cannot overflow. "1000001" gives -1, while "12ab" gives 12 because the loop
        // ends at the first other character.
        if (value > 1000000) return -1;
    }
    return static_cast<int>(value);
}

void GuideNameField(tal::ByteWriter& w, const std::string& name, size_t bytes) {
    // A name filling the field would lose its end: one byte stays zero.
    std::string cut = name;
    tal::CutText(cut, bytes - 1);
    w.FixedString(cut, bytes);
}

}  // namespace

// Splits at the first slash and needs text on both sides: "150/200" gives (150, 200), "150/" and
// "501/3" give (-1, -1). Only the leading digits of each side count, so "150/200 x" still reads as
// (150, 200).
std::pair<int, int> ParseNaviCellArg(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return {-1, -1};
    const int x = GuideLeadingNumber(text.substr(0, slash));
    const int y = GuideLeadingNumber(text.substr(slash + 1));
    if (x < 0 || x > kGuideCellMax || y < 0 || y > kGuideCellMax) return {-1, -1};
    return {x, y};
}

// "1/0/1" sets a and c and clears b. The third part is everything after the second slash, read by
// its leading digits. The outputs are written only once all three parts have passed, so a refused
// text leaves the caller's values alone.
bool ParseNaviOptionArg(const std::string& text, bool& a, bool& b, bool& c) {
    const size_t first = text.find('/');
    if (first == std::string::npos) return false;
    const size_t second = text.find('/', first + 1);
    if (second == std::string::npos) return false;
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    int values[3];
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) return false;
        values[i] = GuideLeadingNumber(parts[i]);
        if (values[i] != 0 && values[i] != 1) return false;
    }
    a = values[0] == 1;
    b = values[1] == 1;
    c = values[2] == 1;
    return true;
}

bool NaviGetPlayerCell(int& x, int& y) {
    NaviHost* host = CNaviMgr::GetInstance().GetHost();
    return host && host->PlayerCell(x, y);
}

std::vector<uint8_t> EncodeNaviStartRecord(const NaviRequest& request) {
    tal::ByteWriter w;
    w.U16(kGuideRecordId);
    w.U16(kGuideStartSubId);
    w.U16(static_cast<uint16_t>(kGuideStartRecordSize));
    GuideNameField(w, request.mapName, kGuideRecordNameBytes);
    w.Zeros(6);
    w.I32(request.kind);
    w.U8(request.options);
    w.U8(request.hidden);
    w.I32(request.x);
    w.I32(request.y);
    w.I32(request.classId);
    return w.Bytes();
}

// Fills a local request and copies it out at the end, so a refused record leaves the caller's
// request untouched. The || chain evaluates left to right, which is what keeps the three header
// reads in field order.
bool DecodeNaviStartRecord(const uint8_t* data, size_t size, NaviRequest& request) {
    if (!data || size != kGuideStartRecordSize) return false;
    tal::ByteReader r(data, size);
    if (r.U16() != kGuideRecordId || r.U16() != kGuideStartSubId || r.U16() != kGuideStartRecordSize) return false;
    NaviRequest out;
    out.mapName = r.FixedString(kGuideRecordNameBytes);
    r.Skip(6);
    out.kind = r.I32();
    out.options = r.U8();
    out.hidden = r.U8();
    out.x = r.I32();
    out.y = r.I32();
    out.classId = r.I32();
    if (!r.Ok()) return false;
    request = out;
    return true;
}

std::vector<uint8_t> EncodeNaviMapTargetRecord(const std::string& mapName, int x, int y) {
    tal::ByteWriter w;
    w.U16(kGuideRecordId);
    w.U16(kGuideMapTargetSubId);
    w.U16(static_cast<uint16_t>(kGuideMapTargetRecordSize));
    GuideNameField(w, mapName, kGuideRecordNameBytes);
    w.Zeros(6);
    w.I32(x);
    w.I32(y);
    return w.Bytes();
}

bool DecodeNaviMapTargetRecord(const uint8_t* data, size_t size, std::string& mapName, int& x, int& y) {
    if (!data || size != kGuideMapTargetRecordSize) return false;
    tal::ByteReader r(data, size);
    if (r.U16() != kGuideRecordId || r.U16() != kGuideMapTargetSubId || r.U16() != kGuideMapTargetRecordSize)
        return false;
    std::string name = r.FixedString(kGuideRecordNameBytes);
    r.Skip(6);
    const int rx = r.I32();
    const int ry = r.I32();
    if (!r.Ok()) return false;
    mapName = std::move(name);
    x = rx;
    y = ry;
    return true;
}

std::vector<uint8_t> BuildAirshipMovePacket(const std::string& mapName, int itemId) {
    // A name of 15 bytes passes, one of 16 is refused because no room for the zero would remain.
    // Refusal is an empty vector, which RequestAirshipMove tests for.
    if (mapName.empty() || mapName.size() >= kGuideAirshipNameBytes) return {};
    tal::ByteWriter w;
    w.U16(kGuideAirshipPacket);
    w.FixedString(mapName, kGuideAirshipNameBytes);
    w.I32(itemId);
    return w.Bytes();
}

CNavi_Link* CNaviMgr::GetRouteLink(int index) const {
    if (index < 0 || index >= static_cast<int>(routeLinks_.size())) return nullptr;
    return routeLinks_[static_cast<size_t>(index)];
}

// What entry points to depends on kind: for 0 and 1 it is the map itself, for 2, 3 and 6 an object
// lying on a map. Casting by the wrong kind would misread the record, so a new kind needs its own
// branch here.
std::string CNaviMgr::GetSelectedMapName() const {
    const NaviTarget& t = selectedTarget_;
    if (!t.entry) return {};
    if (t.kind == 0 || t.kind == 1) return t.Map()->GetName();
    if (t.kind == 2 || t.kind == 3 || t.kind == 6) {
        const CNavi_Map* map = t.Object()->GetMap();
        return map ? map->GetName() : std::string();
    }
    return {};
}

// An open window is laid out again and redrawn whatever make says; make matters only when none is
// open.
void CNaviMgr::RefreshNaviWindow(bool make) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* window = windows.GetWindow(kGuideWindowId)) {
        if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(window)) navigation->UpdateLayout();
        window->Invalidate();
        return;
    }
    if (make) windows.MakeWindow(kGuideWindowId);
}

// Resolves the request to a table record before changing any member, so an unknown map, NPC or
// monster leaves running guidance as it was. Then the target is stored as both guided and
// selected, because Search reads guidedTarget_ and the window shows the selection.
bool CNaviMgr::StartNavi(const NaviRequest& request) {
    if (request.kind < 0 || request.kind > 4 || request.mapName.empty()) return false;
    CNavi_Map* map = FindMap(request.mapName);
    // A second try with the resource manager's resolved name, for a map the tables hold under
    // another name than the request gives.
    if (!map) map = FindMap(CResMgr::GetInstance().ResolveMapName(request.mapName));
    if (!map) return false;
    NaviTarget target;
    target.kind = request.kind;
    std::string text = map->GetName();
    switch (request.kind) {
        case 2: {
            CNavi_Object* npc = map->FindNpcAt(request.x, request.y);
            if (!npc) {
                ShowResult(-94, 1);
                return false;
            }
            target.entry = npc;
            text += " " + npc->GetName();
            break;
        }
        case 3: {
            CNavi_Object* monster = map->FindMonsterByClass(request.classId);
            if (!monster) {
                ShowResult(-94, 1);
                return false;
            }
            target.entry = monster;
            text += " " + monster->GetName();
            break;
        }
        case 0:
        case 1:
            target.entry = map;
            break;
        default:
            return false;
    }
    guidedTarget_ = target;
    selectedTarget_ = target;
    searchText_ = text;
    hiddenFlag_ = request.hidden;
    // Keeps the three option bits: 13 & 7 = 5, paid transfers and airships without scrolls.
    SetRouteOptions(request.options & 7);
    const int code = Search(request.x, request.y);
    ShowResult(code, 1);
    if (code < 0) return false;
    RefreshWorldMap(kWorldMapSelection | kWorldMapResults | kWorldMapRoute);
    windowView_ = 1;
    if (UIWindowMgr::GetInstance().GetWindow(kGuideWindowId)) {
        // With the window already open, a hidden request stops being hidden and the window is
        // refreshed.
        hiddenFlag_ = 0;
        RefreshNaviWindow(false);
    } else if (hiddenFlag_ == 0) {
        UIWindowMgr::GetInstance().MakeWindow(kGuideWindowId);
    }
    // Reached only with a code of 0 or more, so failed requests do not enter the replay.
    RecordStartNavi(request);
    return true;
}

// Tries the cheapest answer first: already there (11), then a path on this map, then a route
// across maps. The code returned in the last two cases comes from UpdateGuidance, which places the
// player on what was found, not from the search itself.
int CNaviMgr::Search(int x, int y) {
    if (IsAtTarget(guidedTarget_, x, y)) return 11;
    routeStepIndex_ = -1;
    const int inMap = TryInMapRoute(guidedTarget_, x, y);
    if (inMap == 9) {
        arrowFlag_ = 1;
        finalApproach_ = 1;
        locationMarker_ = 1;
        guidanceState_ = 2;
    }
    // Only -99, not reachable on this map, leads to the cross-map search. Its failure code goes
    // straight back, since there is no new route to place the player on.
    if (inMap == -99) {
        const int across = SearchAcrossMaps(guidedTarget_, x, y);
        if (across != 0) return across;
    }
    return UpdateGuidance();
}

void CNaviMgr::RecordStartNavi(const NaviRequest& request) const {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    if (replay.GetState() != CReplayMgr::kRecording) return;
    replay.RecordBytes(EncodeNaviStartRecord(request), kGuideRecordKind);
}

void CNaviMgr::RecordMapTarget(const std::string& mapName, int x, int y) const {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    if (replay.GetState() != CReplayMgr::kRecording) return;
    replay.RecordBytes(EncodeNaviMapTargetRecord(mapName, x, y), kGuideRecordKind);
}

// Changes the selection, not guidedTarget_, so picking another map while guiding does not redirect
// the guidance. The record is written only once the map is known. A call with cell 150, 200 builds
// the map name followed by " 150,200" as text; x = 1000 uses the name alone.
bool CNaviMgr::SetMapTarget(const std::string& mapName, int x, int y) {
    CNavi_Map* map = FindMap(mapName);
    if (!map) return false;
    RecordMapTarget(mapName, x, y);
    NaviTarget target;
    target.entry = map;
    if (x == kGuideWholeMapX) {
        target.kind = 1;
        target.text = map->GetName();
    } else {
        target.kind = 0;
        target.x = x;
        target.y = y;
        target.text = tal::FormatMessageText("%s %d,%d", {map->GetName(), x, y}, kGuideTextBytes);
    }
    tal::CutText(target.text, kGuideTextBytes);
    selectedTarget_ = target;
    windowView_ = 0;
    simpleMode_ = 0;
    hiddenFlag_ = 0;
    // State 2 is kept, so a selection made on the way does not stop the guidance.
    if (guidanceState_ != 2) guidanceState_ = 1;
    BuildPreview();
    UIWindowMgr::GetInstance().MakeWindow(kGuideWindowId);
    if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(UIWindowMgr::GetInstance().GetWindow(kGuideWindowId))) {
        navigation->StartFade(255);
        navigation->UpdateLayout();
        navigation->LayoutSearch();
        navigation->Invalidate();
    }
    RefreshWorldMap(kWorldMapSelection | kWorldMapResults);
    return true;
}

// Works out afresh where the player stands relative to the goal, so it can be called after each
// map change. It returns 6 or 8 on reaching a map or monster target, 7 or 9 with a walking path to
// an NPC or cell, 4 or 5 for a route step, -93 for a map without a record and -96 when nothing
// fits.
int CNaviMgr::UpdateGuidance() {
    CNavi_Map* current = LookUpCurrentMap();
    arrowFlag_ = 0;
    finalApproach_ = 0;
    locationMarker_ = 0;
    if (!current) return -93;
    int px = 0, py = 0;
    if (!NaviGetPlayerCell(px, py)) px = py = 0;
    const int code = -96;
    if (GetGoalMap() == current) {
        // Copied because Arrive clears guidedTarget_ through Reset, and the code returned
        // afterwards still depends on the kind.
        const int kind = guidedTarget_.kind;
        if (kind != 0 && kind != 2) {
            Arrive();
            return kind == 1 ? 6 : kind == 3 ? 8 : -96;
        }
        const auto [gx, gy] = GetGoalPos();
        // Once the goal can be walked to, the link route is dropped. Without a path the code goes
        // on to the route steps, since a link may still lead round to the goal's part of the map.
        if (FindPathInMap(px, py, gx, gy, true)) {
            routeLinks_.clear();
            routeStepIndex_ = -1;
            // Straight steps along both axes, not the length of the path: from (100, 100) to (110,
            // 95) the cost is 10 + 5 = 15.
            routeCost_ = std::abs(px - gx) + std::abs(py - gy);
            selectedTarget_ = guidedTarget_;
            BuildPreview();
            arrowFlag_ = 1;
            finalApproach_ = 1;
            locationMarker_ = 1;
            guidanceState_ = 2;
            return kind == 0 ? 9 : 7;
        }
    }
    if (!FindRouteStep(current, px, py)) return code;
    guidanceState_ = 2;
    const CNavi_Link* first = GetRouteLink(0);
    if (routeStepIndex_ == 0 && first && first->GetKind() == kNaviKindScroll) return 4;
    return 5;
}

// Picks the link to walk to next. A step whose previous link ends exactly at the player's cell
// comes first, then the first link, then the other links on this map from the route's end
// backwards. Each needs a walking path, so a link behind a wall is passed over.
bool CNaviMgr::FindRouteStep(CNavi_Map* map, int px, int py) {
    if (routeLinks_.empty() || !map) return false;
    BindCurrentGround();
    auto select = [this](int i) {
        routeStepIndex_ = i;
        SelectRouteStep(i);
        arrowFlag_ = 1;
        return true;
    };
    std::vector<int> candidates;
    for (int i = static_cast<int>(routeLinks_.size()) - 1; i >= 1; --i) {
        CNavi_Link* link = routeLinks_[static_cast<size_t>(i)];
        if (link->GetMap() != map) continue;
        const auto [lx, ly] = link->GetPos();
        // The player has just come through link i - 1, so link i is next. In a route of three
        // links, standing where link 1 ends selects step 2. The cell decides between links when
        // the route crosses the same map twice.
        if (routeLinks_[static_cast<size_t>(i - 1)]->GetDestPos() == std::make_pair(px, py)) {
            if (FindPathInMap(px, py, lx, ly, true)) return select(i);
        } else {
            candidates.push_back(i);
        }
    }
    CNavi_Link* first = routeLinks_.front();
    if (first->GetMap() == map) {
        const auto [lx, ly] = first->GetPos();
        if (FindPathInMap(px, py, lx, ly, true)) return select(0);
    }
    for (int i : candidates) {
        const auto [lx, ly] = routeLinks_[static_cast<size_t>(i)]->GetPos();
        if (FindPathInMap(px, py, lx, ly, true)) return select(i);
    }
    arrowFlag_ = 0;
    // A scroll needs no walk, so the step counts without a path and the arrow stays off.
    if (first->GetKind() == kNaviKindScroll) {
        routeStepIndex_ = 0;
        SelectRouteStep(0);
        return true;
    }
    return false;
}

// Shows a step by selecting its link as kind 6. An index outside the route falls back to the
// guided target, so the preview then shows the destination.
void CNaviMgr::SelectRouteStep(int index) {
    selectedTarget_ = guidedTarget_;
    if (index >= 0 && index < static_cast<int>(routeLinks_.size())) {
        selectedTarget_.kind = 6;
        selectedTarget_.entry = routeLinks_[static_cast<size_t>(index)];
    }
    BuildPreview();
}

void CNaviMgr::Arrive() {
    // Has to come before the state is set, since Reset puts guidanceState_ to 0. A window that is
    // not hidden then gets state 1; hidden guidance ends idle.
    Reset(false);
    windowView_ = 0;
    if (hiddenFlag_ == 0) {
        guidanceState_ = 1;
        RefreshNaviWindow(false);
    }
    GuideChatLine(MsgStr(2309));
}

void CNaviMgr::OnPlayerMoveTo(int x, int y) {
    if (guidanceState_ != 2) return;
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kGuideWindowId)) window->Invalidate();
    const auto [gx, gy] = GetGoalPos();
    // Each axis is tested by itself: with the goal at (100, 100), (105, 95) arrives and (106, 100)
    // does not. finalApproach_ limits this to a goal with a walking path, and Arrive clears it, so
    // the arrival is announced once.
    if (finalApproach_ && std::abs(x - gx) <= kGuideArriveReach && std::abs(y - gy) <= kGuideArriveReach) Arrive();
}

void CNaviMgr::ResumeAfterMapChange() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (guidanceState_ == 1) {
        BuildPreview();
        windows.MakeWindow(kGuideWindowId);
    } else if (guidanceState_ == 2) {
        // The old step belongs to the map just left, so it is worked out again before reporting.
        // UpdateGuidance may itself end the guidance here when the goal was the new map or a
        // monster on it.
        ShowResult(UpdateGuidance(), 1);
        if (hiddenFlag_ == 0) windows.MakeWindow(kGuideWindowId);
    }
}

void CNaviMgr::Reset(bool clearResults) {
    ResetResults(clearResults);
    guidedTarget_.Clear();
    selectedTarget_.Clear();
    ClearRoute();
    finalApproach_ = 0;
    routeStepIndex_ = -1;
    arrowFlag_ = 0;
    ClearInMapPath();
    ClearRouteDots();
    guidanceState_ = 0;
    SetPassValue(0);
    previewMode_ = 0;
    previewPicture_.clear();
    // The preview pointers are only set to null, as the caches own what they point to.
    previewTexture_ = nullptr;
    previewMarker_ = {-1, -1};
    previewSprite_.clear();
    previewAct_.clear();
    previewSprRes_ = nullptr;
    previewActRes_ = nullptr;
    ClearInfoLines();
}

void CNaviMgr::OnRestart() {
    locationMarker_ = 0;
    ResetGoal();
}

// Stops following the route but keeps the selected target and its preview, hence state 1 where
// Reset goes to 0.
void CNaviMgr::ClearGuidance() {
    guidedTarget_.Clear();
    finalApproach_ = 0;
    ClearRoute();
    routeStepIndex_ = -1;
    arrowFlag_ = 0;
    ClearInMapPath();
    ClearRouteDots();
    guidanceState_ = 1;
}

void CNaviMgr::ClearSelection() {
    selectedTarget_.Clear();
    BuildPreview();
    ClearInfoLines();
}

// Kinds 0 to 3 are places to go. Kind 6 is a link set by SelectRouteStep, a step on the way and
// not a destination, and gets its own code, -92.
int CNaviMgr::UseSelectedAsTarget() {
    const int kind = selectedTarget_.kind;
    if (kind >= 0 && kind <= 3 && selectedTarget_.entry) {
        guidedTarget_ = selectedTarget_;
        return 0;
    }
    return kind == 6 ? -92 : -97;
}

bool CNaviMgr::SetGuidanceState(int state) {
    if (state < 0 || state > 2) return false;
    guidanceState_ = state;
    return true;
}

void CNaviMgr::ShowResult(int code, int mode) {
    std::string text = "NoMsg.";
    for (const GuideCodeText& entry : kGuideCodeTexts)
        if (entry.code == code) text = MsgStr(entry.message);
    if (mode == 0 || mode == 1) {
        GuideChatLine(GuideFormat(2315, {text}, kGuideLineBytes));
        // Only code 5 names a link to use, and the index is the one FindRouteStep stored last.
        // ShowResult therefore has to follow UpdateGuidance directly; an index of -1 gives null
        // and no further lines.
        const CNavi_Link* link = code == 5 ? GetRouteLink(routeStepIndex_) : nullptr;
        if (link) {
            const int kind = link->GetKind();
            // A range test, so it relies on the transfer kinds being numbered next to each other.
            if (kind >= kNaviKindNpcTransfer && kind <= kNaviKindFlorinTransfer) {
                GuideChatLine(GuideFormat(2316, {link->GetName()}, kGuideLineBytes));
                if (const CNavi_Map* dest = link->GetDestMap()) {
                    const std::string place = tal::FormatMessageText(" %s[ %s ] ",
                                                                     {dest->GetDisplayName(), dest->GetName()},
                                                                     kGuideLineBytes);
                    GuideChatLine(GuideFormat(2317, {place}, kGuideLineBytes));
                }
            } else if (kind == kNaviKindAirship) {
                GuideChatLine(GuideFormat(2316, {link->GetName()}, kGuideLineBytes));
                GuideChatLine(MsgStr(2319));
            } else {
                GuideChatLine(MsgStr(2320));
            }
        }
    }
    if (mode == 0 || mode == 2) UIWindowMgr::GetInstance().MessageBox(text, 0, 1, 0, 0, kMessageBoxCaption, 280, 120);
}

bool CNaviMgr::RequestAirshipMove(const std::string& mapName, int itemId) {
    if (mapName.empty()) return false;
    const std::vector<uint8_t> packet = BuildAirshipMovePacket(mapName, itemId);
    // Sends only when the connection's size for this packet is also 22; on a mismatch the player
    // gets the chat line instead.
    if (packet.empty() || CConnection::GetPacketSize(kGuideAirshipPacket) != static_cast<int>(kGuideAirshipSize)) {
        // A cut name would send the player to another place.
        GuideChatLine(GuideFormat(2315, {MsgStr(2294)}, kGuideLineBytes));
        return false;
    }
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
    return true;
}
