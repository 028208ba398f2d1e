// The places of the player's party on the world map and the box of the
// members' names beside the preview.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

// Party members are grouped into one mark per map, and the names of the hovered mark are listed
// beside the preview. RebuildPartyMarks fills PartyMarks with the help of FindPartyMarkMap, and
// ClearPartyMarks empties them together with the hover state that depends on them. DrawPartyNames
// needs both HoverPartyMark and PreviewBox, and leaves NamesBox for DrawWorldView to shade.
constexpr int kPartyNamesSize = 12;
constexpr uint32_t kPartyOwnNameColour = 0x008080F0;
constexpr uint32_t kPartyNameColour = 0x00FFFFFF;
constexpr uint32_t kPartyBoxColour = 0x00FFFFFF;

}  // namespace

// Needs mark.Name filled in. The worlds are searched in order and the first that has the map wins;
// on false, World and MapRect are left untouched.
bool UITaMapWnd::FindPartyMarkMap(CWorldViewMgr::lcMark& mark) {
    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    for (size_t i = 0; i < view.Worlds.size(); ++i) {
        const CWorldViewMgr::lcMap* map = view.Worlds[i]->HasMap(mark.Name);
        if (!map) continue;
        mark.World = static_cast<int>(i);
        mark.MapRect = {map->Left, map->Top, map->Right, map->Bottom};
        return true;
    }
    return false;
}

// Only appends. Run on marks that are still filled, it would find each member's mark again and
// list the name twice, so ClearPartyMarks has to come first.
void UITaMapWnd::RebuildPartyMarks() {
    CGameState& state = GetGameState();
    const int n = state.GetPartyMemberCount();
    // Without a party the player's own character gets a mark on the current map.
    if (n <= 0) {
        CWorldViewMgr::lcMark mark;
        mark.Name = ModeMapName();
        const char* own = state.GetCharName();
        mark.Members.push_back(own ? own : "");
        if (FindPartyMarkMap(mark)) PartyMarks.push_back(std::move(mark));
        return;
    }
    for (int i = 0; i < n; ++i) {
        const PartyMemberInfo member = state.GetPartyMemberAt(i);
        if (member.accountId == 0 || member.state != 0) continue;
        // Members on the same map share one mark: three members on two maps make two marks, one
        // with two names. A map that no world contains gets no mark, so its members are left out.
        auto shared = std::find_if(PartyMarks.begin(), PartyMarks.end(),
                                   [&](const CWorldViewMgr::lcMark& mark) { return mark.Name == member.mapName; });
        if (shared != PartyMarks.end()) {
            shared->Members.push_back(member.name);
            continue;
        }
        CWorldViewMgr::lcMark mark;
        mark.Name = member.mapName;
        mark.Members.push_back(member.name);
        if (FindPartyMarkMap(mark)) PartyMarks.push_back(std::move(mark));
    }
}

void UITaMapWnd::ClearPartyMarks() {
    PartyMarks.clear();
    PreviewTexture = nullptr;
    // This pointer refers to an element of the container just emptied and must go with it.
    HoverPartyMark = nullptr;
    HoverMap.reset();
    NamesBox.reset();
    PreviewBox.reset();
}

void UITaMapWnd::DrawPartyNames() {
    // Dropped before the test, so that DrawWorldView stops shading the box once no party mark is
    // hovered.
    NamesBox.reset();
    if (!HoverPartyMark || !PreviewBox) return;
    const std::list<std::string>& names = HoverPartyMark->Members;
    const int h = GetTextHeight(" ", 0, 0, kPartyNamesSize, true, false);
    int w = 0;
    for (const std::string& name : names) w = std::max(w, GetTextWidth(name.c_str(), 0, 0, kPartyNamesSize, true, false));
    const int n = static_cast<int>(names.size());
    const std::array<int, 4>& preview = *PreviewBox;
    const std::array<int, 4>& mark = HoverPartyMark->MapRect;

    const int boxWidth = w + 10;
    // Three names at a text height of 12 need (12 + 3) * 3 + 7 = 52 pixels.
    const int boxHeight = (h + 3) * n + 7;
    // A preview that ends before the map's right edge was put on the map's left by PreviewBoxFor,
    // so the names go further left still.
    const bool leftOfPreview = preview[2] < mark[2];
    int left = leftOfPreview ? preview[0] - 10 - boxWidth : preview[2] + 10;
    int top = preview[1];
    // A box that would pass the window's right edge moves to the left of the map. As boxWidth is w
    // + 10, it then ends 10 pixels before the map.
    if (left + boxWidth > width)
        left = mark[0] - w - 20;
    else if (!leftOfPreview)
        top = preview[1] + 17;
    if (top + boxHeight > height) top = height - boxHeight + 10;

    const char* own = GetGameState().GetCharName();
    int k = 0;
    for (const std::string& name : names) {
        const bool mine = own && name == own;
        TextOut(left + 5, top + 5 + k * (h + 3), name.c_str(), 0, 0, kPartyNamesSize,
                mine ? kPartyOwnNameColour : kPartyNameColour, true, false);
        ++k;
    }
    // Holds left, top, width and height, unlike PreviewBox, which holds four edges.
    NamesBox = std::make_unique<std::array<int, 4>>(std::array<int, 4>{left, top, boxWidth, boxHeight});
    DrawRoundBoxFrame(left, top, boxWidth, boxHeight, kPartyBoxColour);
}
