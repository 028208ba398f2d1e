/*
 * Rich-text pieces and a few small drawing controls. A text element is set once from markup: the
 * parser fills colour, link, image and text, the control is sized from the result, and drawing,
 * cursor and click then read those same fields. A link opens the monster window, an image opens
 * the item window. The remaining controls draw a held picture, a stacked texture or filled boxes
 * laid out as a grid.
 */
#include "ui/controls/UIString.h"

#include "gamestate/CGameState.h"
#include "ui/controls/ControlBitmaps.h"
#include "script/ItemInfo.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdlib>

namespace {

constexpr int kIconSize = 24;
constexpr int kMsgShowMonster = 62;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A string made up entirely of characters from the set comes back empty.
std::string Trim(const std::string& s, const char* set) {
    const size_t from = s.find_first_not_of(set);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(set) - from + 1);
}

// Reads two hex digits at the given place, or 0 when the string ends too soon: "FF80" gives 255,
// 128 and 0 for places 0, 2 and 4.
int HexPair(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    return static_cast<int>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16));
}

}  // namespace

// Sets only the fields the markup names; the others keep what they held. Leading spaces and tabs
// are dropped before the text is examined.
void UIString::ParseMarkup(const std::string& given) {
    const size_t start = given.find_first_not_of(" \t");
    const std::string t = start == std::string::npos ? std::string() : given.substr(start);
    if (t.empty() || t[0] != '<') {
        text = t;
        return;
    }
    // Repeated '<' at the front are skipped. With no usable '>' the tag runs to the end of the
    // string.
    const size_t open = t.find_first_not_of('<');
    const size_t close = t.find('>');
    const std::string tag = open == std::string::npos || close == std::string::npos || close < open
                                ? t.substr(std::min(open, t.size()))
                                : t.substr(open, close - open);
    // Every step moves forward through the tag and a value without its
    // closing delimiter ends the reading: the tag is never read again.
    size_t pos = 0;
    // For <image="501">Potion the tag is image="501": the name ends at '=', the value lies between
    // the quotes, and reading resumes behind the closing quote, here the end of the tag. The text
    // becomes "Potion".
    while (pos < tag.size()) {
        const size_t eq = tag.find('=', pos);
        if (eq == std::string::npos) break;
        const std::string name = Trim(tag.substr(pos, eq - pos), " \t");
        if (name.empty()) break;
        size_t next = eq + 1;
        if (name == "image" || name == "link" || name == "font") {
            const size_t q1 = tag.find('"', eq + 1);
            const size_t q2 = q1 == std::string::npos ? std::string::npos : tag.find('"', q1 + 1);
            if (q2 == std::string::npos) break;
            const std::string value = Trim(tag.substr(q1 + 1, q2 - q1 - 1), " \t\"");
            if (name == "image") image = value;
            if (name == "font") font = value;
            if (name == "link") {
                link = value;
                // A link turns the text blue. A color attribute that follows it in the tag
                // replaces this blue; one placed earlier is overwritten.
                red = 10, green = 10, blue = 255;
            }
            next = q2 + 1;
        } else if (name == "color" || name == "size") {
            // The value is the word behind the first blank after '=', so "color= FF8000" gives
            // 255, 128, 0. If no blank follows, reading stops and the fields set so far remain.
            size_t from = eq + 1;
            while (from < tag.size() && !Blank(tag[from])) ++from;
            if (from >= tag.size()) break;
            ++from;
            size_t end = from;
            while (end < tag.size() && !Blank(tag[end])) ++end;
            const std::string value = tag.substr(from, end - from);
            if (name == "color") {
                red = HexPair(value, 0);
                green = HexPair(value, 2);
                blue = HexPair(value, 4);
            } else {
                size = std::atoi(value.c_str());
            }
            // This may land one past the tag's end, which the loop condition catches.
            next = end + 1;
        }
        pos = next;
    }
    if (close == std::string::npos) {
        // An unclosed tag leaves no text to show, but the attributes read from it stay set.
        text.clear();
        return;
    }
    const size_t end = t.find('<', close + 1);
    // The text stops at the next '<', so a closing tag and whatever follows it are left out.
    text = t.substr(close + 1, end == std::string::npos ? std::string::npos : end - close - 1);
}

void UIString::SetString(int w, int h, const char* given) {
    Create(w, h);
    const std::string t = given ? given : "";
    // A lone line break bypasses the parser and gets a fixed 5 by 5 box instead of a measured one.
    if (t == "\n") {
        Resize(5, 5);
        text = t;
        return;
    }
    ParseMarkup(t);
    const int tw = GetTextWidth(text.c_str(), 0, 0, 12, false, false);
    if (!image.empty())
        Resize(tw + kIconSize, kIconSize);
    else
        Resize(tw, GetTextHeight(text.c_str(), 0, 0, 12, false, false));
}

void UIString::OnDraw() {
    if (text.empty()) return;
    uint32_t colour = static_cast<uint32_t>(blue & 0xFF) << 16 | static_cast<uint32_t>(green & 0xFF) << 8 |
                      static_cast<uint32_t>(red & 0xFF);
    int tx = 0, ty = 0;
    if (!image.empty()) {
        std::string path;
        CGameState::GetItemBmpPath(image, path, false);
        CBitmapRes* icon = LoadControlBitmap(path, false);
        // When the icon cannot be loaded, the text is not drawn either.
        if (!icon) return;
        DrawBitmap(0, 0, icon, true);
        const char* end = text.c_str() + text.size();
        for (const char* p = FindColorCode(text.c_str(), end); p; p = FindColorCode(p + 7, end))
            ParseColorCode(p, colour);
        tx = kIconSize;
        ty = 7;
    }
    DrawColorCodeTextShadow(tx, ty, text.c_str(), 0, colour, 0, 12, true);
}

void UIString::OnMouseShape(int, int) {
    // The condition matches the two cases OnLBtnUp acts on, so the cursor changes exactly where a
    // click does something.
    if (!link.empty() || !image.empty()) SetModeCursor(kCursorActive);
}

void UIString::OnLBtnUp(int, int) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // A link wins over an image when both are set.
    if (!link.empty()) {
        UIWindow* monster = mgr.MakeWindow(kMonsterWindowId);
        if (!monster) return;
        monster->SendMsg(nullptr, kMsgShowMonster, reinterpret_cast<intptr_t>(link.c_str()), 1);
        const UIWindow* quest = mgr.GetWindow(kQuestWindowId);
        const int qx = quest ? quest->x : 0, qy = quest ? quest->y : 0;
        const int px = parent ? parent->x : 0, py = parent ? parent->y : 0;
        // Adds up the quest window, parent and element positions, then shifts by 100 and -60: with
        // x values 200, 10 and 5 the window goes to x 315. A missing quest window or parent counts
        // as 0.
        monster->Move(qx + px + x + 100, qy + py + y - 60);
    } else if (!image.empty()) {
        ItemInfo item;
        // Cleared first, so the record carries nothing but the item id set below.
        item.Clear();
        item.itemId = image;
        ShowItemWindow(item);
    }
}

void UICaptchaImage::OnDraw() {
    if (picture.width > 0 && picture.height > 0) DrawBitmap(0, 0, &picture, true);
}

void UICaptchaImage::OnMouseHover(int, int) {
    if (toolTip.empty()) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(toolTip, sx, sy);
}

void UIRPImageWnd::OnDraw() {
    SetQuad(width, height, 0);
    for (int i = 0; i < layers; ++i) AddTextureQuad(0, 0, textureName.c_str(), 0xFFFFFFFF, 0, 0);
}

void TableBox::OnDraw() {
    // The fill starts one pixel in from the left and top, so neighbouring boxes do not merge into
    // one surface.
    const int rect[4] = {1, 1, width - 1, height - 1};
    FillRect(fillColour, rect);
}

void MakeTableGrid(UIWindow& window, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return;
    // Whole-number division leaves the remainder uncovered: a window 100 wide with 3 columns gets
    // boxes of 33 and one spare pixel at the right. Boxes already in the window are not removed,
    // so a second call adds another set.
    const int w = window.width / columns, h = window.height / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* box = new TableBox;
            box->Create(w, h);
            box->Move(c * w, r * h);
            window.AddChild(box);
        }
    window.Invalidate();
}
