// The short guidance texts, the preview of the selected target (a map
// picture with a marker or the target's look) and its information lines.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "app/CMode.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "platform/CodePage.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <string>

namespace {

// Builds what the navigation shows as text and preview. The step texts take the current link of
// the route through StepLink, or the goal when no route is being followed and guidanceState_ is 2;
// each text is also kept in a cache member. BuildPreview works on selectedTarget_: it has
// BuildInfoLines fill infoLines_ first, then chooses the picture, the sprite files and the marker.
// Long names are broken into several lines by AddTitleLines.
constexpr size_t kTextsBytes = 49;  // a 50-byte buffer and its zero
constexpr int kTextsMapField = 5001;
constexpr int kTextsMapDungeon = 5005;
constexpr int kTextsScrollPicture = 5004;
constexpr float kTextsPreviewSize = 126.0f;
constexpr int kTextsTitleBuffer = 100;  // UTF-16 units with the zero
constexpr int kTextsTitleLine = 11;
constexpr size_t kTextsTitleLineBytes = 39;
constexpr int kTextsTitleX = 141;
constexpr int kTextsTitleY = 46;
constexpr int kTextsLineX = 142;
constexpr int kTextsLineStep = 14;
constexpr uint32_t kTextsBossShadow = 0xC8C8C8;
constexpr uint32_t kTextsBossText = 0x0000FF;

// "몬스터\" and the scroll picture, in the resource layer's code page.
constexpr const char* kTextsMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\";
constexpr const char* kTextsScrollBmp = TAL_UI_FOLDER "collection\\\xBA\xD2\xC0\xC7\xC1\xD6\xB9\xAE\xBC\xAD.bmp";
constexpr const char* kTextsInteriorBmp = TAL_UI_FOLDER "navigation_interface\\Interior.bmp";
constexpr const char* kTextsNoImageBmp = TAL_UI_FOLDER "navigation_interface\\NoImage.bmp";

std::string TextsFormat(const char* format, std::initializer_list<tal::MessageArg> args) {
    return tal::FormatMessageText(format, args, kTextsBytes);
}

// The text's characters in the service's code page, up to the limit of
// wide units (each character of these code pages is one unit).
std::vector<std::string> TextsUnits(const std::string& text, int limit) {
    std::vector<std::string> units;
    const int codePage = ServiceCodePage();
    const int size = static_cast<int>(text.size());
    // Stepping by whole characters keeps a multi-byte character from being split between two
    // lines.
    for (int i = 0; i < size && static_cast<int>(units.size()) < limit;) {
        const int n = tal::platform::CharBytes(codePage, text.data() + i, size - i);
        units.push_back(text.substr(static_cast<size_t>(i), static_cast<size_t>(n)));
        i += n;
    }
    return units;
}

}  // namespace

// True means that a route is being followed, even if the link comes back null because the step
// lies past its end. Callers therefore check the link separately and turn to the goal only on
// false.
bool CNaviMgr::StepLink(CNavi_Link*& link) const {
    link = nullptr;
    if (routeLinks_.empty() || routeStepIndex_ < 0) return false;
    link = GetRouteLink(routeStepIndex_);
    return true;
}

std::string CNaviMgr::GetShortStepText() {
    CNavi_Link* link = nullptr;
    std::string text;
    if (StepLink(link)) {
        if (link) {
            const CNavi_Map* from = link->GetMap();
            const auto [x, y] = link->GetPos();
            // Past the route's end the text stays empty and, unlike in GetStepText, the empty text
            // replaces the cached one.
            text = TextsFormat("%s %d %d...", {from ? from->GetName() : std::string(), x, y});
        }
    } else if (guidanceState_ == 2 && GetGoalMap()) {
        const auto [x, y] = GetGoalPos();
        text = TextsFormat("%s %d %d...", {GetGoalMap()->GetName(), x, y});
    }
    shortStepTextCache_ = text;
    return shortStepTextCache_;
}

std::string CNaviMgr::GetStepText() {
    CNavi_Link* link = nullptr;
    std::string text;
    if (StepLink(link)) {
        // Past the route's end: empty, and the last text is kept.
        if (!link) return {};
        const CNavi_Map* from = link->GetMap();
        const auto [x, y] = link->GetPos();
        text = TextsFormat("%s %d %d", {from ? from->GetName() : std::string(), x, y});
    } else if (guidanceState_ == 2 && GetGoalMap()) {
        const auto [x, y] = GetGoalPos();
        text = TextsFormat("%s %d %d", {GetGoalMap()->GetName(), x, y});
    }
    stepTextCache_ = text;
    return stepTextCache_;
}

std::string CNaviMgr::GetStepMapText() {
    CNavi_Link* link = nullptr;
    std::string text;
    if (StepLink(link)) {
        if (link && link->GetMap()) text = link->GetMap()->GetDisplayName();
    } else if (guidanceState_ == 2 && GetGoalMap()) {
        text = GetGoalMap()->GetDisplayName();
    }
    // The other texts are limited by TextsFormat; a display name does not pass through it and has
    // to be cut here.
    tal::CutText(text, kTextsBytes);
    stepMapTextCache_ = text;
    return stepMapTextCache_;
}

std::string CNaviMgr::GetShortDestinationText() {
    std::string text;
    if (const CNavi_Map* goal = GetGoalMap()) {
        const auto [x, y] = GetGoalPos();
        // A goal without an exact cell has -1 as its position and is shown by name alone. Column 0
        // is treated the same way.
        text = x <= 0 ? TextsFormat(">.%s", {goal->GetName()}) : TextsFormat(">.%s %d %d", {goal->GetName(), x, y});
    }
    shortDestinationTextCache_ = text;
    return shortDestinationTextCache_;
}

std::string CNaviMgr::GetDestinationText() {
    std::string text;
    if (const CNavi_Map* goal = GetGoalMap()) {
        const auto [x, y] = GetGoalPos();
        const std::string label = MsgStr(3585);
        text = x < 1 ? TextsFormat("[%s] %s", {label, goal->GetName()})
                     : TextsFormat("[%s] -> %s %d %d", {label, goal->GetName(), x, y});
    }
    destinationTextCache_ = text;
    return destinationTextCache_;
}

// Everything from the previous preview is dropped first, so a false return leaves no old picture,
// sprite or marker behind. A picture that fails to load is not a failure: it is replaced and the
// result is still true.
bool CNaviMgr::BuildPreview() {
    previewMarker_ = {-1, -1};
    previewSprite_.clear();
    previewAct_.clear();
    previewSprRes_ = nullptr;
    previewActRes_ = nullptr;
    previewTexture_ = nullptr;
    previewPicture_.clear();
    const NaviTarget& target = selectedTarget_;
    if (!target.entry || !BuildInfoLines()) return false;
    previewMode_ = 1;
    int type = 0;
    std::string name;
    const CNavi_Map* map = nullptr;
    if (target.kind == 0 || target.kind == 1) {
        map = target.Map();
        type = map->GetType();
        name = map->GetName();
    } else if (target.kind == 6) {
        const CNavi_Object* link = target.Object();
        if (link->GetKind() == kNaviKindScroll) {
            type = kTextsScrollPicture;
            name = link->GetName();
        } else if ((map = link->GetMap()) != nullptr) {
            type = map->GetType();
            name = map->GetName();
        }
    } else {
        const CNavi_Object* object = target.Object();
        if ((map = object->GetMap()) != nullptr) {
            type = map->GetType();
            name = map->GetName();
        }
        // Mode 2 is for targets shown by their look, mode 1 for maps and links. The map picture is
        // chosen in both modes.
        previewMode_ = 2;
        if (object->GetClassId() >= 0 && (target.kind == 2 || target.kind == 3)) {
            const char* job = GetGameState().GetJobName(object->GetClassId(), -1);
            const std::string look = job ? job : "";
            const std::string npcFolder = "npc\\";
            // Both folders are tried, the one that fits the target's kind first, so an NPC that
            // uses a monster's look is still found, and the other way round.
            const std::string folders[2] = {target.kind == 2 ? npcFolder : kTextsMonsterFolder,
                                            target.kind == 2 ? kTextsMonsterFolder : npcFolder};
            CResMgr& res = CResMgr::GetInstance();
            for (const std::string& folder : folders) {
                if (look.empty()) break;
                const std::string spr = folder + look + ".spr";
                const std::string act = folder + look + ".act";
                // The sprite and its actions must both exist in the same folder; a folder with
                // only one of them is passed over.
                if (!res.Exists(spr.c_str()) || !res.Exists(act.c_str())) continue;
                previewSprite_ = spr;
                previewAct_ = act;
                previewSprRes_ = dynamic_cast<CSprRes*>(res.Get(spr.c_str()));
                previewActRes_ = dynamic_cast<CActRes*>(res.Get(act.c_str()));
                break;
            }
        }
    }
    if (type == kTextsMapField || type == kTextsMapDungeon) {
        previewPicture_ = std::string(TAL_UI_FOLDER) + "map\\" + name + ".bmp";
    } else if (type == kTextsScrollPicture) {
        previewPicture_ = kTextsScrollBmp;
    } else {
        previewPicture_ = kTextsInteriorBmp;
    }
    previewTexture_ = CTexMgr::GetInstance().GetTexture(previewPicture_.c_str(), 1, 0);
    // A texture no wider than one pixel counts as not loaded.
    const bool loaded = previewTexture_ && previewTexture_->width > 1;
    // The marker is scaled to the map's size, so it only makes sense on a real map picture.
    // Without one it stays at -1, -1.
    if (loaded && (type == kTextsMapField || type == kTextsMapDungeon)) {
        if (target.kind == 0) {
            NaviPoint at;
            // A negative target cell means that none was given; the goal's map and position are
            // used in its place.
            if (target.x < 0 && GetGoalMap())
                at = MapCellToSquare(GetGoalMap(), GetGoalPos().first, GetGoalPos().second, kTextsPreviewSize);
            else
                at = MapCellToSquare(map, target.x, target.y, kTextsPreviewSize);
            previewMarker_ = {at.x, at.y};
        } else if (target.kind == 2 || target.kind == 6) {
            const auto [x, y] = target.Object()->GetPos();
            const NaviPoint at = MapCellToSquare(target.Object()->GetMap(), x, y, kTextsPreviewSize);
            previewMarker_ = {at.x, at.y};
        }
    }
    if (!loaded) {
        previewPicture_ = kTextsNoImageBmp;
        previewTexture_ = CTexMgr::GetInstance().GetTexture(previewPicture_.c_str(), 1, 0);
    }
    return true;
}

// Returns false only when nothing is selected. Kinds without a case, such as links, give an empty
// list but still true, and BuildPreview relies on that to go on to their picture.
bool CNaviMgr::BuildInfoLines() {
    ClearInfoLines();
    const NaviTarget& target = selectedTarget_;
    if (!target.entry) return false;
    auto line = [this](int key, int y, std::string text) {
        NaviInfoLine info;
        info.key = key;
        info.x = kTextsLineX;
        info.y = y;
        info.text = std::move(text);
        infoLines_.push_back(std::move(info));
    };
    switch (target.kind) {
        case 1:
            AddTitleLines(1, kTextsTitleX, kTextsTitleY, target.Map()->GetDisplayName());
            break;
        case 2: {
            const CNavi_Object* npc = target.Object();
            AddTitleLines(2, kTextsTitleX, kTextsTitleY, npc->GetName());
            const auto [x, y] = npc->GetPos();
            line(2, 149, TextsFormat("( %d %d )", {x, y}));
            break;
        }
        case 3: {
            const CNavi_Object* monster = target.Object();
            AddTitleLines(2, kTextsTitleX, kTextsTitleY, monster->GetName());
            // For a monster the position pair is reused: the first value is the level and the
            // second packs race, size and element into its three lowest bytes. 0x2B0203 gives
            // element 43, size 2 and race 3.
            const auto [level, word] = monster->GetPos();
            const uint32_t bits = static_cast<uint32_t>(word);
            const int element = static_cast<int>((bits >> 16) & 0xFF);
            const int race = static_cast<int>(bits & 0xFF);
            const int size = static_cast<int>((bits >> 8) & 0xFF);
            const int elementKind = element % 10;
            line(2, 77, TextsFormat("Lv. %d", {level}));
            // The last decimal digit of the element picks the message and the value divided by 20
            // fills it in: 43 gives message 2262 + 3 = 2265 with 43 / 20 = 2. Digit 0 has its own
            // message, 2272.
            line(2, 93,
                 tal::FormatMessageText(MsgStr(elementKind == 0 ? 2272 : 2262 + elementKind), {element / 20},
                                        kTextsBytes));
            // Races 1 to 9 map to messages 2276 to 2284; 0 and anything above 9 share 2285.
            line(2, 109, MsgStr(race >= 1 && race <= 9 ? 2275 + race : 2285));
            line(2, 125, MsgStr(size == 1 ? 2273 : size == 2 ? 2274 : 2275));
            if (monster->GetKind() == kNaviKindBoss) {
                line(2, 149, MsgStr(2230));
                // The colours go to the line added just before, so no other line may be inserted
                // between.
                infoLines_.back().shadowColour = kTextsBossShadow;
                infoLines_.back().textColour = kTextsBossText;
            }
            break;
        }
        case 0:
            AddTitleLines(1, kTextsTitleX, kTextsTitleY, target.Map()->GetName());
            line(1, 149, TextsFormat("( %d %d )", {target.x, target.y}));
            break;
        default:
            break;
    }
    return true;
}

// Breaks "[" and the text into lines of 11 characters, 14 pixels apart, and returns the number of
// lines. A name of 24 characters makes 25 with the bracket: lines of 11, 11 and 3 at y, y + 14 and
// y + 28. Characters beyond the first 99, bracket included, are dropped.
int CNaviMgr::AddTitleLines(int key, int x, int y, const std::string& text) {
    const std::vector<std::string> units = TextsUnits("[" + text, kTextsTitleBuffer - 1);
    int lines = 0;
    for (size_t at = 0; at < units.size(); at += kTextsTitleLine, ++lines) {
        std::string piece;
        for (size_t i = at; i < units.size() && i < at + kTextsTitleLine; ++i) piece += units[i];
        tal::CutText(piece, kTextsTitleLineBytes);
        NaviInfoLine info;
        info.key = key;
        info.x = x;
        info.y = y + kTextsLineStep * lines;
        info.text = std::move(piece);
        infoLines_.push_back(std::move(info));
    }
    // The closing bracket is added after the cutting, so a shortened title still ends with it; it
    // is not counted in the byte limit of the line.
    if (lines > 0) infoLines_.back().text += "]";
    return lines;
}
