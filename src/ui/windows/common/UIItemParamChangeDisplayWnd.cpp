/*
 * Adds up the two table values of the worn items, works out what both sums would be with a
 * candidate item put on, and draws old and new numbers with a marker between them. Message 64
 * names the candidate and message 60 asks for a fresh count; both end in Recompute, which fills
 * the fields OnDraw reads. Message 34 hands over the layout record that StoreInfo writes back to,
 * so StoreInfo does nothing before it.
 */
#include "ui/windows/common/UIItemParamChangeDisplayWnd.h"

#include "gamestate/CGameState.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <string>

namespace {

constexpr int kParamWornPositions = 8;
constexpr int kParamAttackMsg = 269;
constexpr int kParamDefenceMsg = 270;
// Sets the defence half to the right of the attack half: columns 20, 70 and 110 become 152, 202
// and 242, and the marker moves by the same 132.
constexpr int kParamDefenceShift = 132;

// The two table values of an item, when it has exactly two.
bool ParamPair(int32_t itemId, int32_t& attack, int32_t& defence) {
    const ITEM_DESC* entry = GetItemTableEntry(itemId);
    if (entry->params.size() != 2) return false;
    attack = entry->params[0];
    defence = entry->params[1];
    return true;
}

}  // namespace

// Counts once at creation, so the first draw already has sums to show.
void UIItemParamChangeDisplayWnd::OnCreate(int, int) { SendMsg(this, 60); }

void UIItemParamChangeDisplayWnd::Recompute() {
    const CGameState& state = GetGameState();
    currentAttack = currentDefence = 0;
    // Gathers the location bits met so far. An item with mask 6 found at two positions adds its
    // values the first time; the second time 6 & 6 is not zero, so it is passed over.
    int32_t counted = 0;
    for (int position = 0; position < kParamWornPositions; ++position) {
        ItemInfo worn;
        state.GetEquipItem(worn, position);
        if (worn.index == 0 || worn.count != 1) continue;
        const int32_t mask = GetItemTableEntry(worn.GetItemId())->equipLocation;
        int32_t attack = 0, defence = 0;
        // An item covering two positions is counted once.
        if ((mask & counted) == 0 && ParamPair(worn.GetItemId(), attack, defence)) {
            currentAttack += attack;
            currentDefence += defence;
        }
        counted |= mask;
    }
    ItemInfo candidate;
    candidate.itemId = candidateId;
    ParamPair(candidate.GetItemId(), candidateAttack, candidateDefence);
    const int32_t candidateMask = GetItemTableEntry(candidate.GetItemId())->equipLocation;
    // The first worn item sharing a location bit with the candidate counts as the one it replaces,
    // and the search ends there. With no such item both values stay 0.
    replacedAttack = replacedDefence = 0;
    for (int position = 0; position < kParamWornPositions; ++position) {
        ItemInfo worn;
        state.GetEquipItem(worn, position);
        if (worn.index == 0 || worn.count != 1) continue;
        if ((GetItemTableEntry(worn.GetItemId())->equipLocation & candidateMask) == 0) continue;
        if (!ParamPair(worn.GetItemId(), replacedAttack, replacedDefence)) replacedAttack = replacedDefence = 0;
        break;
    }
    // With 50 worn, 20 of it from the replaced item, and a candidate of 35, the new sum is 35 + 50
    // - 20 = 65.
    newAttack = candidateAttack + currentAttack - replacedAttack;
    newDefence = candidateDefence + currentDefence - replacedDefence;
    Invalidate();
}

// A rise gives a triangle with its tip at the top, a fall one with its tip at the bottom. No
// change gives two triangles that together fill the flat bar from (90, 13) to (98, 17), before dx
// is added.
void UIItemParamChangeDisplayWnd::DrawMarker(int dx, int32_t before, int32_t after) {
    if (after > before) {
        FillTriangle(94 + dx, 11, 90 + dx, 19, 98 + dx, 19, 0x0000FF);
    } else if (after < before) {
        FillTriangle(90 + dx, 11, 98 + dx, 11, 94 + dx, 19, 0xFF0000);
    } else {
        FillTriangle(90 + dx, 13, 98 + dx, 13, 98 + dx, 17, 0x505050);
        FillTriangle(90 + dx, 13, 98 + dx, 17, 90 + dx, 17, 0x505050);
    }
}

void UIItemParamChangeDisplayWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, width, height);
    auto text = [&](int tx, const std::string& s) { TextOut(tx, 10, s.c_str(), static_cast<int>(s.size()), 0, 12, 0, false, false); };
    text(20, MsgStr(kParamAttackMsg));
    text(70, std::to_string(currentAttack));
    DrawMarker(0, currentAttack, newAttack);
    text(110, std::to_string(newAttack));
    text(152, MsgStr(kParamDefenceMsg));
    text(202, std::to_string(currentDefence));
    DrawMarker(kParamDefenceShift, currentDefence, newDefence);
    text(242, std::to_string(newDefence));
}

void UIItemParamChangeDisplayWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

int UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 34: {
            // The pointer itself is kept, so the record has to stay alive for as long as StoreInfo
            // may write to it.
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            if (!layout->IsValid("ITEMPARAMCHANGEDISPLAYWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight()))
                layout->SetDefault("ITEMPARAMCHANGEDISPLAYWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(layout->x, layout->y);
            return 0;
        }
        case 60:
            Recompute();
            return 0;
        case 64:
            candidateId = a ? reinterpret_cast<const char*>(a) : "";
            candidateIdentified = b != 0 ? 1 : 0;
            Recompute();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
