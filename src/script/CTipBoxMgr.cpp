/*
 * Fills numbered tips from a Lua script and works out which tip, page and picture position a
 * window should show. While Load runs the script, the static functions at the end check each row
 * and hand it to the matching Add method of the object answered by Loading(). SelectTip and
 * SelectRandomTip copy one stored tip into m_currentTip, go back to page 0 and call PlaceImage,
 * which sets the m_image and m_clip fields. The page queries read that copy, so a row stored later
 * shows only after the tip is selected again. FindTips and SelectRandomTip share m_foundIds, each
 * overwriting the other's result.
 */
#include "script/CTipBoxMgr.h"

#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// "유저인터페이스\" in the game's code page: an image path holding it is a bitmap.
constexpr const char kUiFolder[] = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";

// A grid cell is a third of the picture area each way: 240 / 3 = 80 and 320 / 3 = 106.67. These
// must change together with kAreaWidth and kAreaHeight.
constexpr float kCellWidth = 80.0f;
constexpr float kCellHeight = 106.666664f;
constexpr float kFirstCentreX = 40.0f;
// Half a cell below the top of the area: 17 + 53.33 = 70.33.
constexpr float kFirstCentreY = 70.33333f;
constexpr float kAreaLeft = 1.0f;
constexpr float kAreaTop = 17.0f;

// A double held to the float range (a plain conversion of a larger value is undefined).
float ToMarkerFloat(double value) {
    // NaN passes through as it is, while an infinity ends at the float limit below.
    if (std::isnan(value)) return static_cast<float>(value);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

int32_t IntAt(lua_State* L, int index) { return tal::lua::ToInt(lua_tonumber(L, index)); }

std::string TextAt(lua_State* L, int index) {
    // lua_tostring answers null for a value that is neither string nor number, and a std::string
    // must not be built from null.
    const char* text = lua_tostring(L, index);
    return text ? text : "";
}

// Positions where a character of the text starts hold the match: a byte of
// 0x80 or more leads a pair, so a match never begins on a trail byte.
bool ContainsText(const std::string& title, const std::string& text) {
    // An empty search text matches every title, so FindTips("") answers all listed tips.
    if (text.empty()) return true;
    for (size_t i = 0; i + text.size() <= title.size();) {
        if (title.compare(i, text.size(), text) == 0) return true;
        // For the title bytes B0 41 the step is 2, so a search for "A" (41) does not match inside
        // the pair. A lead byte that ends the title steps by 1.
        i += static_cast<unsigned char>(title[i]) >= 0x80 && i + 1 < title.size() ? 2 : 1;
    }
    return false;
}

}  // namespace

bool CTipBoxMgr::Load() {
    static const luaL_Reg functions[] = {{"AddTip", AddTipFn},
                                         {"AddImgcoord", AddImgcoordFn},
                                         {"AddPageEx", AddPageExFn},
                                         {"AddPage", AddPageFn},
                                         {nullptr, nullptr}};
    tal::lua::FeatureTable table{"System/tipbox.lua", "System/tipbox.lub", "TipBox",
                                 tal::lua::FeatureTable::Verdict::ErrorFound, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

const CTipBoxMgr::lcTip& CTipBoxMgr::GetTip(int32_t id) const {
    // Uses find, because operator[] would store a new empty tip for each unknown id asked for.
    auto it = m_tips.find(id);
    return it == m_tips.end() ? m_emptyTip : it->second;
}

void CTipBoxMgr::SetCurrent(const lcTip& tip) {
    if (&tip != &m_currentTip) m_currentTip = tip;
}

void CTipBoxMgr::SelectTip(int32_t id) {
    m_pageIndex = 0;
    if (auto it = m_tips.find(id); it != m_tips.end()) SetCurrent(it->second);
    PlaceImage();
}

const CTipBoxMgr::lcTip& CTipBoxMgr::SelectRandomTip() {
    // The candidates are gathered in m_foundIds, so the ids of an earlier FindTips are gone and
    // HasFoundTips then speaks of this pick.
    m_foundIds.clear();
    for (const auto& [id, tip] : m_tips)
        if (id < kFirstUnlistedId && tip.listed == 1) m_foundIds.push_back(id);
    m_pageIndex = 0;
    // Without a candidate the box shows nothing rather than taking rand() % 0.
    SetCurrent(m_foundIds.empty() ? m_emptyTip
                                  : m_tips[m_foundIds[static_cast<size_t>(std::rand()) % m_foundIds.size()]]);
    PlaceImage();
    // The reference is to the current tip itself, so its content changes with the next selection.
    return m_currentTip;
}

const std::vector<int32_t>& CTipBoxMgr::FindTips(const std::string& text) {
    m_foundIds.clear();
    for (const auto& [id, tip] : m_tips)
        if (tip.listed == 1 && ContainsText(tip.title, text)) m_foundIds.push_back(id);
    // The caller gets the shared list, not a copy; the next search or random pick rewrites it.
    return m_foundIds;
}

bool CTipBoxMgr::IsLastPage() const {
    // The size is made signed before 1 is taken off: without pages the limit is -1 and page 0
    // already counts as last, where an unsigned size would wrap to a huge number. With 3 pages the
    // answer is true from index 2 on.
    return m_pageIndex >= static_cast<int32_t>(m_currentTip.pages.size()) - 1;
}

std::string CTipBoxMgr::GetPageText() const {
    // A negative page index reads as page 0, which also keeps the cast to size_t below from
    // wrapping.
    const int32_t index = m_pageIndex < 0 ? 0 : m_pageIndex;
    if (static_cast<size_t>(index) >= m_currentTip.pages.size()) return {};
    return m_currentTip.pages[static_cast<size_t>(index)];
}

void CTipBoxMgr::AddTip(int32_t id, const std::string& title, int32_t listed, const std::string& image) {
    // Creates the tip or updates it, so the script may give its rows for one id in any order. A
    // second AddTip for an id replaces these three fields but keeps its pages, markers and image
    // cell.
    lcTip& tip = m_tips[id];
    tip.title = title;
    // Any number but 1 counts as unlisted. A tip made only by the other Add methods also stays at
    // 0, and neither the search nor the random pick finds it.
    tip.listed = listed == 1 ? 1 : 0;
    tip.image = image;
}

void CTipBoxMgr::AddImgcoord(int32_t id, int32_t cell, int32_t scale) {
    lcTip& tip = m_tips[id];
    tip.imageCell = cell;
    tip.imageScale = scale;
}

void CTipBoxMgr::AddPage(int32_t id, const std::string& text) {
    std::string page;
    page.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The four characters a\nb become three, with a real line break in the middle. A backslash
        // at the very end has no partner and is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            page += '\n';
            ++i;
        } else {
            page += text[i];
        }
    }
    m_tips[id].pages.push_back(std::move(page));
}

void CTipBoxMgr::AddPageEx(int32_t id, const lcMarker& marker) {
    if (marker.kind == -1 || id <= 0) return;
    m_tips[id].markers.push_back(marker);
}

void CTipBoxMgr::PlaceImage() {
    // Only the kind is reset here; position, size and resource keep their earlier values, so
    // m_imageKind has to be tested before they are used.
    if (m_currentTip.image.empty()) {
        m_imageKind = kNoImage;
        return;
    }
    // Cells count from 1, left to right and then down. Cell 5 gives column 4 % 3 = 1 and row 4 / 3
    // = 1, hence the centre (120, 177), the middle of the area.
    const int32_t cell = m_currentTip.imageCell;
    // Wide arithmetic: the cell comes straight from the script.
    const int64_t column = (static_cast<int64_t>(cell) - 1) % 3, row = (static_cast<int64_t>(cell) - 1) / 3;
    const float centreX = static_cast<float>(column) * kCellWidth + kFirstCentreX;
    const float centreY = static_cast<float>(row) * kCellHeight + kFirstCentreY;
    // Percent to factor: 50 becomes 0.5. A tip without an AddImgcoord row has scale 0, so its
    // picture gets no width or height.
    const float s = static_cast<float>(m_currentTip.imageScale) * 0.01f;
    if (m_currentTip.image.find(kUiFolder) != std::string::npos) PlaceBitmap(centreX, centreY, s);
    else PlaceSprite(centreX, centreY, s);
}

void CTipBoxMgr::PlaceBitmap(float centreX, float centreY, float s) {
    const std::string name = m_currentTip.image + ".bmp";
    CResMgr& res = CResMgr::GetInstance();
    auto* bitmap = res.ExistsByName(name) ? dynamic_cast<CBitmapRes*>(res.GetByName(name)) : nullptr;
    // Leaves before any member is written, so the earlier placement stays whole rather than mixing
    // two pictures. The cast also yields null for a resource of another class.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return;
    const float w = static_cast<float>(bitmap->width), h = static_cast<float>(bitmap->height);
    float x = centreX - w * 0.5f * s, y = centreY - h * 0.5f * s;
    // A clip beyond the int range means nothing of the picture shows anyway.
    auto clip = [](float amount) { return amount < 2e9f ? static_cast<int32_t>(amount) : 2000000000; };
    // The part left of the area is remembered before x is moved to the edge. A bitmap 200 wide at
    // scale 0.5 in cell 1 starts at 40 - 50 = -10, so the clip is 11 and x becomes 1. Moving x
    // first would always give a clip of 0.
    m_clipX = x < kAreaLeft ? clip(kAreaLeft - x) : 0;
    if (x < kAreaLeft) x = kAreaLeft;
    m_clipY = y < kAreaTop ? clip(kAreaTop - y) : 0;
    if (y < kAreaTop) y = kAreaTop;
    m_imageX = x, m_imageY = y;
    // The full scaled size, not reduced by the clip.
    m_imageWidth = w * s, m_imageHeight = h * s;
    m_imageResource = name;
    m_imageScale = s;
    m_imageKind = kImageBitmap;
}

void CTipBoxMgr::PlaceSprite(float centreX, float centreY, float s) {
    const std::string resource = "sprite\\" + m_currentTip.image;
    CResMgr& res = CResMgr::GetInstance();
    const std::string file = resource + ".spr";
    auto* sprite = res.ExistsByName(file) ? dynamic_cast<CSprRes*>(res.GetByName(file)) : nullptr;
    const CSprImage* image = nullptr;
    // Images of group 0 are preferred; group 1 is asked only when group 0 is empty.
    if (sprite) image = sprite->GetImageCount(0) > 0 ? sprite->GetImage(0, 0) : sprite->GetImage(1, 0);
    if (!image) return;
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    float x = centreX - w * 0.5f * s, y = centreY - h * 0.5f * s;
    // Unlike a bitmap, a sprite is moved back inside the right and bottom limits instead of being
    // clipped. At 100 wide in cell 3 it starts at 150 and would end at 250, so x becomes 140.
    if (x + w * s > kAreaWidth) x -= x + w * s - kAreaWidth;
    if (y + h * s > kAreaHeight) y -= y + h * s - kAreaHeight;
    m_imageX = x, m_imageY = y;
    m_imageWidth = w * s, m_imageHeight = h * s;
    // Clears what an earlier bitmap may have left, since a sprite has no clip.
    m_clipX = m_clipY = 0;
    // Kept without ".spr", whereas PlaceBitmap keeps the name with its ".bmp".
    m_imageResource = resource;
    m_imageScale = s;
    m_imageKind = kImageSprite;
}

// The functions read their arguments counted from the top of the stack, the
// way the tip scripts are written; their texts are the ones the scripts test.
int CTipBoxMgr::AddTipFn(lua_State* L) {
    tal::lua::PadArguments(L, 4);
    // Lua's own rules apply in these checks: a number passes as a string, and a string that reads
    // as a number passes as a number.
    if (!lua_isstring(L, -1)) return tal::lua::RowRefused(L, "4th argment is must string");
    if (!lua_isnumber(L, -2)) return tal::lua::RowRefused(L, "3nd argment is must number");
    if (!lua_isstring(L, -3)) return tal::lua::RowRefused(L, "2st argment is must string");
    // lua_tonumber gives 0 for anything that is not numeric, so this one test refuses both a wrong
    // type and the id 0.
    if (lua_tonumber(L, -4) == 0) return tal::lua::RowRefused(L, "1st argment is must number");
    Loading()->AddTip(IntAt(L, -4), TextAt(L, -3), IntAt(L, -2), TextAt(L, -1));
    return tal::lua::RowGood(L);
}

int CTipBoxMgr::AddImgcoordFn(lua_State* L) {
    tal::lua::PadArguments(L, 3);
    if (!lua_isnumber(L, -1)) return tal::lua::RowRefused(L, "3nd argment is must number");
    if (!lua_isnumber(L, -2)) return tal::lua::RowRefused(L, "2nd argment is must number");
    if (!lua_isnumber(L, -3)) return tal::lua::RowRefused(L, "1st argment is must number");
    Loading()->AddImgcoord(IntAt(L, -3), IntAt(L, -2), IntAt(L, -1));
    return tal::lua::RowGood(L);
}

int CTipBoxMgr::AddPageFn(lua_State* L) {
    tal::lua::PadArguments(L, 2);
    if (!lua_isnumber(L, -2)) return tal::lua::RowRefused(L, "2st argment is must number");
    if (!lua_isstring(L, -1)) return tal::lua::RowRefused(L, "1th argment is must string");
    Loading()->AddPage(IntAt(L, -2), TextAt(L, -1));
    return tal::lua::RowGood(L);
}

int CTipBoxMgr::AddPageExFn(lua_State* L) {
    tal::lua::PadArguments(L, 8);
    static const char* const kTexts[] = {"8nd argment is must number", "7nd argment is must number",
                                         "6st argment is must number", "5st argment is must number",
                                         "4st argment is must number", "3st argment is must number",
                                         "2st argment is must number", "1st argment is must number"};
    // Checks from the last argument back to the first, so kTexts must stay in that order: i = 0
    // tests index -1, the 8th argument.
    for (int i = 0; i < 8; ++i)
        if (!lua_isnumber(L, -1 - i)) return tal::lua::RowRefused(L, kTexts[i]);
    lcMarker marker;
    // The script's order is id, kind, blink, x1, y1, x2, y2, value; the id at -8 goes to AddPageEx
    // separately.
    marker.kind = IntAt(L, -7);
    marker.blink = IntAt(L, -6);
    marker.x1 = IntAt(L, -5);
    marker.y1 = IntAt(L, -4);
    marker.x2 = IntAt(L, -3);
    marker.y2 = IntAt(L, -2);
    marker.value = ToMarkerFloat(lua_tonumber(L, -1));
    Loading()->AddPageEx(IntAt(L, -8), marker);
    return tal::lua::RowGood(L);
}
