// The world map's canvas: texts and frames over the key colour, through
// which the picture drawn under it shows.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Paints the canvas from back to front over the key colour. OnDraw clears it, then lays down the
// dungeon names, the party frames, the optional monster labels, and the party and hover texts; the
// title bar and its strip come last so that nothing covers them. Map rectangles are held as left,
// top, right and bottom, whereas the box calls take a width and a height, hence the subtractions.
constexpr int kDrawDungeonIdLimit = 100;
constexpr uint32_t kDrawStripColour = 0x00F7DFC6;

// The style's colours may carry a top byte; the canvas takes 0x00BBGGRR.
uint32_t DrawGdi(uint32_t colour) { return colour & 0x00FFFFFF; }

int DrawSize(const std::array<int, 4>& sizes, int screenClass) {
    // A class outside 0..3 takes the nearest entry: 5 reads entry 3, -1 reads entry 0.
    return sizes[static_cast<size_t>(std::clamp(screenClass, 0, 3))];
}

// A dungeon's labels stand on its first map, or on the field without maps.
std::array<int, 4> DrawReferenceRect(const CWorldViewMgr::lcField& field) {
    if (!field.Maps.empty()) {
        const CWorldViewMgr::lcMap& map = *field.Maps.front();
        return {map.Left, map.Top, map.Right, map.Bottom};
    }
    return {field.Left, field.Top, field.Right, field.Bottom};
}

}  // namespace

void UITaMapWnd::DrawCentredOn(const std::array<int, 4>& rect, int y, const std::string& text, int size,
                               uint32_t colour, uint32_t shadow, bool twoShadows) {
    const int w = GetTextWidth(text.c_str(), 0, 0, size, false, false);
    // The inner term is the negative of the left edge and abs turns it round: for a rectangle from
    // 100 to 200 and a text 40 wide, (40 - 300) / 2 = -130 gives x = 130, so the text spans 130 to
    // 170 about the middle, 150.
    const int x = std::abs((w - rect[0] - rect[2]) / 2);
    TextOut(x + 1, y + 1, text.c_str(), 0, 0, size, DrawGdi(shadow), false, false);
    if (twoShadows) TextOut(x - 1, y - 1, text.c_str(), 0, 0, size, DrawGdi(shadow), false, false);
    TextOut(x, y, text.c_str(), 0, 0, size, DrawGdi(colour), false, false);
}

void UITaMapWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawDungeonNames();
    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const std::string here = ModeMapName();
    for (const CWorldViewMgr::lcMark& mark : PartyMarks) {
        if (mark.World != view.CurrentWorld) continue;
        const std::array<int, 4>& r = mark.MapRect;
        DrawRoundBoxFrame(r[0], r[1], r[2] - r[0], r[3] - r[1], mark.Name == here ? kOwnMapFrame : kOtherMapFrame);
    }
    if (ShowMonsters) DrawMonsterInfo();
    // The names box stands beside this frame's preview, not the last one.
    if (HoverMap) PreviewBox = std::make_unique<std::array<int, 4>>(PreviewBoxFor(HoverMap->MapRect, width, height));
    DrawPartyNames();
    DrawHoverInfo();
    const std::array<int, 4>& o = OverlayRect;
    // Puts the key colour back over the overlay's rectangle, wiping the texts and frames drawn
    // there so that the picture below shows. It must therefore follow them; an empty rectangle is
    // skipped.
    if (o[2] > o[0] && o[3] > o[1]) FillBox(o[0], o[1], o[2] - o[0], o[3] - o[1], kColourKey);
    DrawTitleBar(false, "");
    FillBox(0, 16, width, 2, kDrawStripColour);
}

void UITaMapWnd::DrawDungeonNames() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CWorldViewMgr::lcWorld* world = view.GetCurrentWorld();
    if (!world) return;
    const int size = DrawSize(view.DungeonFontSize, view.ScreenClass);
    for (const std::unique_ptr<CWorldViewMgr::lcField>& field : world->Fields) {
        // Ids below 100 are dungeons here; FindAreaMap draws the same line with its own constant,
        // so the two must change together.
        if (field->Id >= kDrawDungeonIdLimit || field->Name.empty()) continue;
        const std::array<int, 4> r = DrawReferenceRect(*field);
        DrawCentredOn(r, r[1] + 2, field->Name, size, view.DungeonTextColor, view.DungeonShadowColor, false);
    }
}

void UITaMapWnd::DrawMonsterInfo() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CWorldViewMgr::lcWorld* world = view.GetCurrentWorld();
    if (!world) return;
    const int mobSize = DrawSize(view.MobFontSize, view.ScreenClass);
    const int levelSize = DrawSize(view.MobLvFontSize, view.ScreenClass);
    const int dungeonSize = DrawSize(view.DungeonFontSize, view.ScreenClass);
    bool atBottom = true;
    for (const std::unique_ptr<CWorldViewMgr::lcField>& field : world->Fields) {
        if (field->Id < kDrawDungeonIdLimit) {
            if (field->Text.empty()) continue;
            const std::array<int, 4> r = DrawReferenceRect(*field);
            // One line below the name: with size 12 and a top of 50 the name stands at 52 and this
            // text at 64.
            DrawCentredOn(r, r[1] + dungeonSize + 2, field->Text, dungeonSize, view.DungeonTextColor,
                          view.DungeonShadowColor, false);
            continue;
        }
        for (const std::unique_ptr<CWorldViewMgr::lcMap>& map : field->Maps) {
            if (map->Label.empty()) continue;
            const std::array<int, 4> r{map->Left, map->Top, map->Right, map->Bottom};
            DrawRoundBoxFrame(r[0], r[1], r[2] - r[0], r[3] - r[1], DrawGdi(view.BoxLineColor));
            // With top 100, bottom 160, mob size 12 and level size 10, the label stands at 145
            // with the level above it at 132, or at 103 with the level below it at 118.
            const int labelTop = atBottom ? r[3] - mobSize - 3 : r[1] + 3;
            const int levelTop = atBottom ? r[3] - mobSize - levelSize - 6 : r[1] + mobSize + 6;
            // Each labelled map switches the side for the next one, even when it has no level
            // text. Both tops must be worked out before this. The side starts at the bottom on
            // every draw, so a map keeps its place from frame to frame.
            atBottom = !atBottom;
            DrawCentredOn(r, labelTop, map->Label, mobSize, view.MobTextColor, view.MobShadowColor, true);
            if (map->LevelLabel.empty()) continue;
            // Measured with the same flags as the drawing below, or the text would sit off centre.
            const int w = GetTextWidth(map->LevelLabel.c_str(), 0, 0, levelSize, true, false);
            const int x = std::abs((w - r[0] - r[2]) / 2);
            DrawTextOutlined(x, levelTop, map->LevelLabel.c_str(), 0, DrawGdi(view.MobLvTextColor),
                             DrawGdi(view.MobLvShadowColor), 0, levelSize, true, false);
        }
    }
}
