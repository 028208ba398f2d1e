// The server packets that open and feed the refine window, the repair and weapon-refine choice lists and the make-target windows.
#include "actor/CPlayer.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/UIItemRepairWnd.h"
#include "ui/windows/items/refine/UIMakeTargetListWnd.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"
#include "ui/windows/items/refine/UIWeaponRefineWnd.h"
#include "world/CWorld.h"

#include <iterator>
#include <span>
#include <string>

namespace tal::packets {
namespace {

constexpr uint32_t kRefineGood = 0xFFFF00;  // RGB(0, 255, 255)
constexpr uint32_t kRefineBad = 0x0000FF;   // RGB(255, 0, 0)
constexpr uint32_t kUpgradeColours[] = {0xFFFF00, 0xCDCD00, 0xC8C8FF, 0xC8C8FF};
constexpr int kProcessState = 2;
constexpr int kFirstResultState = 3;
constexpr int kMaterialHeader = 7;
constexpr int kMakeTargetRecordSize = 16;
constexpr int kEmptyListMessage = 424;

void RefineChatLine(const std::string& text, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0); }

void LaunchOnPlayer(CGameMode& mode, int effectId) {
    if (CPlayer* player = mode.world ? mode.world->GetPlayer() : nullptr) player->LaunchEffect(effectId);
}

UIRefiningWnd* RefiningWindow() {
    return dynamic_cast<UIRefiningWnd*>(UIWindowMgr::GetInstance().GetWindow(UIRefiningWnd::kWindowId));
}

void ShowEmptyChoiceList() {
    // Modeless: a modal box would run frames, and their packets, inside this
    // handler. A server repeating the list opens no more than the manager holds.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.ModelessBoxCount() >= UIWindowMgr::kMaxModelessBoxes) return;
    UIWindowMgr::MessageBoxArgs box;
    box.text = MsgStr(kEmptyListMessage);
    box.caption = kMessageBoxCaption;
    box.width = 280;
    box.height = 120;
    windows.OpenMessageBox(box);
}

UIWindow* ReopenWindow(int windowId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(windowId);
    return windows.MakeWindow(windowId);
}

// 0x0AA0: the refine window opens.
bool OnRefineOpen(CGameMode&, const uint8_t*, int, int) {
    UIWindowMgr::GetInstance().MakeWindow(UIRefiningWnd::kWindowId);
    return true;
}

// 0x0AA2: the materials that refine the item offered.
bool OnRefineMaterials(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint16_t index = r.U16();
    const int extra = r.U8();
    if (!r.Ok()) return false;
    UIRefiningWnd* window = RefiningWindow();
    if (!window) return true;
    // The count is a byte on the server's side: a longer list wraps as it does there.
    const size_t count = static_cast<size_t>(RecordCount(length, kMaterialHeader, UIRefiningWnd::kMaterialSize)) % 256;
    const std::span<const uint8_t> records(packet + kMaterialHeader, count * UIRefiningWnd::kMaterialSize);
    window->SetMaterialList(index == 0xFFFF ? -1 : index, UIRefiningWnd::ReadMaterials(records), extra);
    return true;
}

void SetItemRefine(int32_t index, int32_t refine) {
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByIndex(item, index);
    if (item.index == 0) return;
    item.refine = refine;
    state.UpdateInventoryItem(item, true);
}

// 0x0188: a refine result; the refine window plays it when it is open.
bool OnRefineResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.I16();
    const int32_t index = reader.I16();
    const int32_t refine = reader.I16();
    if (!reader.Ok()) return false;
    SetItemRefine(index, refine);
    if (UIRefiningWnd* window = RefiningWindow()) {
        if (result >= 0 && result <= 3) window->SetState(kProcessState, kFirstResultState + result);
        return true;
    }
    struct Shown {
        int effect, message;
    };
    constexpr Shown kShown[] = {{154, 498}, {155, 499}, {155, 1537}};
    if (result < 0 || result > 2) return true;
    LaunchOnPlayer(mode, kShown[result].effect);
    RefineChatLine(MsgStr(kShown[result].message), kRefineGood);
    return true;
}

// 0x01FC: the items that can be repaired; the window keeps each 23-byte record.
bool OnRepairList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, UIItemRepairWnd::kRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = ReopenWindow(UIItemRepairWnd::kWindowId);
    for (int i = 0; window && i < count; ++i)
        window->SendMsg(nullptr, ItemChoiceListWnd::kMsgAppend,
                        reinterpret_cast<intptr_t>(packet + 4 + i * UIItemRepairWnd::kRecordSize));
    return true;
}

// 0x01FE: a repair result.
bool OnRepairResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 4);
    const uint8_t result = reader.U8();
    if (!reader.Ok()) return false;
    if (result == 0) RefineChatLine(MsgStr(813), kRefineGood);
    if (result == 1) RefineChatLine(MsgStr(814), kRefineBad);
    return true;
}

// 0x0221: the weapons that can be refined; a second list joins an open window.
bool OnWeaponRefineList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, UIItemRepairWnd::kRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(UIWeaponRefineWnd::kWindowId);
    for (int i = 0; window && i < count; ++i) {
        ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(4 + i * UIItemRepairWnd::kRecordSize));
        const int32_t index = reader.I16();
        const int32_t itemId = static_cast<int32_t>(reader.U32());
        window->SendMsg(nullptr, ItemChoiceListWnd::kMsgAppend, itemId, index);
    }
    return true;
}

// 0x0223: a weapon refine result, told with the item's name.
bool OnWeaponRefineResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const uint32_t result = reader.U32();
    const int32_t itemId = static_cast<int32_t>(reader.U32());
    if (!reader.Ok()) return false;
    if (result > 3) return true;
    ItemInfo item;
    item.SetItemId(itemId);
    item.identified = 1;
    RefineChatLine(tal::FormatMessageText(MsgStr(911 + static_cast<int>(result)), {item.GetDisplayName()}),
                   kUpgradeColours[result]);
    return true;
}

// 0x018D: the items a making skill offers.
bool OnMakeTargetList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, kMakeTargetRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = ReopenWindow(UIMakeTargetListWnd::kWindowId);
    for (int i = 0; window && i < count; ++i) {
        ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(4 + i * kMakeTargetRecordSize));
        window->SendMsg(nullptr, ItemChoiceListWnd::kMsgAppend, static_cast<int32_t>(reader.U32()));
    }
    return true;
}

// 0x018F: a make's result: an effect on the player by the result.
bool OnMakeResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.U16();
    reader.U32();
    if (!reader.Ok()) return false;
    constexpr int kEffects[] = {154, 155, 305, 306, 1015, 1016, 1017, 1018};
    if (result >= static_cast<int>(std::size(kEffects))) return true;
    const int effect = kEffects[result];
    CPlayer* player = mode.world ? mode.world->GetPlayer() : nullptr;
    if (!player) return true;
    // The effect of these results starts again.
    if (result >= 2 && player->HasEffect(effect)) player->SendMsg(nullptr, 109, effect);
    player->LaunchEffect(effect);
    return true;
}

}  // namespace

void AddRefineWindowHandlers(PacketTable& table) {
    table.Add(0x0AA0, OnRefineOpen);
    table.Add(0x0AA2, OnRefineMaterials);
    table.Add(0x0188, OnRefineResult);
    table.Add(0x01FC, OnRepairList);
    table.Add(0x01FE, OnRepairResult);
    table.Add(0x0221, OnWeaponRefineList);
    table.Add(0x0223, OnWeaponRefineResult);
    table.Add(0x018D, OnMakeTargetList);
    table.Add(0x018F, OnMakeResult);
}

}  // namespace tal::packets
