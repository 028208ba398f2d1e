/*
 * Keeps the raw bytes of a monster record and decodes them whenever a value is needed, so the
 * window holds no second copy that could fall out of step. The fill message stores the bytes and
 * asks for a redraw; OnDraw then shows the texts, the nine resistance boxes and the sprite. The
 * name comes from the target remembered at creation, or from the record's class when the target
 * has none. Hovering over a name too wide for its place shows it in full.
 */
#include "ui/windows/common/UIMonsterInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/MsgStr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstring>

namespace {

constexpr int kMonsterTextSize = 12;
constexpr int kFirstElementMsg = 414;
// Overlaps the element names on purpose of numbering: resist[0] takes message 415, the name of
// element 1, so element 0 has no box.
constexpr int kFirstResistMsg = 415;
constexpr const char* kRaces[] = {"Unknown", "Undead", "Animal", "Plant", "Insect",
                                  "Marine",  "Devil",  "Human",  "Angel", "Dragon"};
struct BoxPlace {
    int x, y;
};
// Filled column by column. The boxes are 70 by 16, which leaves 10 pixels between columns and 2
// between rows.
constexpr BoxPlace kResistBoxes[9] = {{120, 110}, {120, 128}, {120, 146}, {200, 110}, {200, 128},
                                      {200, 146}, {280, 110}, {280, 128}, {280, 146}};

}  // namespace

void UIMonsterInfoWnd::OnCreate(int, int) {
    MakeBitmapButton(kOkId, width - 46, height - 24, "btn_ok", "", true);
    defaultControlId = kOkId;
    // Taken once: a later change of the game state's target does not rename a window already open.
    targetId = GetGameState().m_monsterInfoTarget;
}

UIMonsterInfoWnd::Values UIMonsterInfoWnd::ReadValues() const {
    tal::ByteReader r(record.data(), record.size());
    Values v;
    // The fields are read in sequence, so their order and widths must match the record. The first
    // two bytes are read just to step over them; the values up to the element end at byte 20, and
    // one byte for each resistance follows.
    r.U16();
    v.classId = r.I16();
    v.level = r.I16();
    v.size = r.I16();
    v.hp = r.I32();
    v.defence = r.I16();
    v.race = r.I16();
    v.magicDefence = r.I16();
    v.element = r.I16();
    for (uint8_t& value : v.resist) value = r.U8();
    return v;
}

std::string UIMonsterInfoWnd::FullName() const {
    std::string name = tal::GetGameStateHost().GetActorName(targetId);
    // Information that came without a probe of ours (or whose monster has
    // gone) has no target to name it: the class names it instead.
    if (name.empty()) {
        const char* className = GetGameState().GetJobName(ReadValues().classId, -1);
        if (className) name = className;
    }
    // Drops everything from the first '#', so "Wolf#2" is shown as "Wolf".
    if (const size_t hash = name.find('#'); hash != std::string::npos) name.resize(hash);
    return name;
}

// Sizes 0 to 2 use messages 443 to 445; other values give an empty text, which OnDraw skips.
std::string UIMonsterInfoWnd::SizeText(int size) { return size >= 0 && size <= 2 ? MsgStr(443 + size) : ""; }

std::string UIMonsterInfoWnd::RaceText(int race) { return race >= 0 && race <= 9 ? kRaces[race] : ""; }

// The remainder by 20 picks the name: 43 gives 3 and so message 417, while 15 stays 15 and names
// nothing.
std::string UIMonsterInfoWnd::ElementText(int element) {
    // A negative element leaves a negative remainder, which names nothing.
    const int kind = element % 20;
    return kind >= 0 && kind <= 9 ? MsgStr(kFirstElementMsg + kind) : "";
}

void UIMonsterInfoWnd::DrawValueBox(int bx, int by, const char* name, int value, uint32_t border, uint32_t fill) {
    const std::string text = std::string(name ? name : "") + ":" + std::to_string(value);
    // The full box is painted in the border colour and then covered one pixel inside, leaving a
    // frame. The text uses the border colour too.
    FillBox(bx, by, 70, 16, border);
    FillBox(bx + 1, by + 1, 68, 14, fill);
    const int tw = GetTextWidth(text.c_str(), 0, 0, kMonsterTextSize, false, false);
    // Centres the text: one 40 pixels wide starts (70 - 40) / 2 = 15 pixels into the box.
    TextOut(bx + (70 - tw) / 2, by + 2, text.c_str(), 0, 0, kMonsterTextSize, border, false, false);
}

void UIMonsterInfoWnd::OnDraw() {
    const uint32_t label = GetColorChipGdi(22, 2), back = GetColorChipGdi(2, 2);
    ClearDC(back);
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const std::string title = MsgStr(406);
    TextOut(17, 3, title.c_str(), 0, 0, kMonsterTextSize, 0xFFFFFF, false, false);
    TextOut(16, 2, title.c_str(), 0, 0, kMonsterTextSize, 0x000000, false, false);

    const Values v = ReadValues();
    auto text = [&](int tx, int ty, const std::string& s) {
        if (!s.empty()) TextOut(tx, ty, s.c_str(), 0, 0, kMonsterTextSize, 0x000000, false, false);
    };
    const std::string name = FullName();
    // Each row holds a label's message and position; its value is drawn 40 pixels to the right.
    // The name is laid out for kNameWidth, the limit that OnMouseHover also tests.
    const struct {
        int msg, lx, ly;
        std::string value;
    } rows[] = {
        {407, 120, 30, MakeDisplayText(name.c_str(), kNameWidth, 0, kMonsterTextSize, 0)},
        {408, 120, 50, std::to_string(v.level)},
        {409, 120, 70, std::to_string(v.hp)},
        {270, 120, 90, std::to_string(v.defence)},
        {410, 260, 30, SizeText(v.size)},
        {411, 260, 50, RaceText(v.race)},
        {412, 260, 70, std::to_string(v.magicDefence)},
        {413, 260, 90, ElementText(v.element)},
    };
    for (const auto& row : rows) {
        text(row.lx, row.ly, MsgStr(row.msg));
        text(row.lx + 40, row.ly, row.value);
    }
    for (int k = 0; k < 9; ++k)
        DrawValueBox(kResistBoxes[k].x, kResistBoxes[k].y, MsgStr(kFirstResistMsg + k).c_str(), v.resist[k], label,
                     back);

    const char* className = GetGameState().GetJobName(v.classId, -1);
    // The sprite comes last, so a missing class name or file costs just the picture and the values
    // remain.
    if (!className || !*className) return;
    CResMgr& resources = CResMgr::GetInstance();
    const std::string base = std::string("\xB8\xF3\xBD\xBA\xC5\xCD\\") + className;  // the monster folder
    const std::string spr = base + ".spr", act = base + ".act";
    if (!resources.ExistsByName(spr) || !resources.ExistsByName(act)) return;
    const auto* sprite = dynamic_cast<CSprRes*>(resources.GetByName(spr));
    const auto* actions = dynamic_cast<CActRes*>(resources.GetByName(act));
    // The casts give null for a resource of another type, so both are checked before drawing.
    if (sprite && actions) DrawSpriteFrame(sprite, actions, 2, 19, 116, 152, 0, true, nullptr);
}

void UIMonsterInfoWnd::OnMouseHover(int px, int py) {
    // The area covers the name's value, which is drawn from x 160, y 30.
    if (px < 161 || px > 259 || py < 31 || py > 41) return;
    const std::string name = FullName();
    if (GetTextWidth(name.c_str(), 0, 0, kMonsterTextSize, false, false) <= kNameWidth) return;
    int sx = px, sy = py;
    // Converts the copies in place, since the balloon is given screen coordinates and the hover
    // point is relative to the window.
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(name, sx, sy, 0xFFFFFFFFu, 0);
}

int UIMonsterInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgFill:
        // Copies as many bytes as the record holds, so the sender must supply at least that many.
        // A null pointer keeps the old record.
        if (const auto* packet = reinterpret_cast<const uint8_t*>(a)) std::memcpy(record.data(), packet, record.size());
        Invalidate();
        return 0;
    case 6:
        if (a == kOkId) UIWindowMgr::GetInstance().RemoveWindow(this);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
