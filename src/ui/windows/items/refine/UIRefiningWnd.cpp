/*
 * Runs refining as a small state machine: waiting for an item, ready to choose, a process
 * animation, then a success or failure state. Offering an item only sends a request; the item is
 * placed when SetMaterialList is called with its materials. During the process a second list is
 * parked in the next fields, and the result waits in pending. When the animation ends, OnProcess
 * applies both and moves to the result state. Return or Reset leads back to choosing. The frame
 * counter, the buttons and the drawing all follow the state, so changes to it should restart the
 * clock too.
 */
#include "ui/windows/items/refine/UIRefiningWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CSoundMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/RefineLook.h"
#include "ui/windows/items/refine/UIRefining_BtnAgain.h"
#include "ui/windows/items/refine/UIRefining_BtnRefining.h"
#include "ui/windows/items/refine/UIRefining_BtnReturn.h"
#include "ui/windows/items/refine/UIRefining_Notice.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace tal::refine_ui;

namespace refine_wnd {

constexpr int kTitleMsg = 2966;
constexpr int kCloseCaptionMsg = 218;
constexpr int kNotRefinableMsg = 2970;
constexpr int kTooLittleFlorinMsg = 2968;
constexpr int kTooFewExtraMsg = 2969;
constexpr int kExtraChosenMsg = 2967;
constexpr int kOptionsNameMsg = 2600;
constexpr int kAgainFlorinMsg = 3244;
constexpr int kAgainExtraMsg = 3245;
constexpr int kAgainChangedMsg = 3242;
constexpr int kAgainUsedUpMsg = 3243;
constexpr int kChanceLabelMsg = 2974;
constexpr int kSuccessLineMsg = 2971;
constexpr int kFailLineMsg = 2972;
constexpr int kVanishedMsg = 3246;
constexpr int kSuccessChat = 498;
constexpr int kFailChat = 499;
constexpr int kFailKeepChat = 1537;
constexpr uint32_t kChatColour = Rgb(0, 255, 255);
constexpr uint32_t kTimedMs = 3000;
constexpr uint32_t kAfterResultMs = 5000;
constexpr int kTitleStrip = 17;
constexpr int kEndDrag = 18;
constexpr int kPlacedDragKind = 28;
constexpr int kItemInfoWindow = 12;
constexpr int kItemInfoShow = 24;
constexpr int kColumns = 5;
constexpr int kExtraColumn = 4;
constexpr uint32_t kBodyColour = Rgb(194, 194, 194);
constexpr uint32_t kNameColour = Rgb(23, 33, 70);
constexpr uint32_t kChanceTextColour = Rgb(31, 43, 66);
constexpr uint32_t kChanceValueColour = Rgb(42, 97, 222);
// A duration of 0 marks a notice that is not timed.
constexpr uint32_t kStandingNotice = 0;
constexpr int kRedFlag = 1;
constexpr int kBlueFlag = 0;

// Edges are inclusive on all four sides: the box from 81 to 105 takes 25 pixels, not 24.
struct Box {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Box kItemBox{109, 201, 155, 247};
// These two boxes cover the icons DrawChoosing puts at (81, 150) and (161, 150); hover and right
// click test them, so both places have to move together.
constexpr Box kSelectedIcon{81, 150, 105, 174};
constexpr Box kExtraIcon{161, 150, 185, 174};

// Materials whose failures are worth a word before the player commits.
struct MaterialHint {
    std::initializer_list<int32_t> ids;
    int message;
};
const MaterialHint kHints[] = {
    {{984, 985, 1010, 1011, 7619, 7620}, 2988},
    {{6223, 6224}, 2990},
    {{6225, 6226, 6240, 6241, 6327, 6906, 6910, 6911}, 2989},
};

// Returns the message of the first group holding the id, or 0 for no hint; Choose relies on 0 to
// stay quiet.
int HintFor(uint32_t itemId) {
    for (const MaterialHint& hint : kHints)
        for (int32_t id : hint.ids)
            if (static_cast<uint32_t>(id) == itemId) return hint.message;
    return 0;
}

void Send(const std::vector<uint8_t>& bytes) {
    CTalConnection::GetInstance().Send(static_cast<int>(bytes.size()), bytes.data());
}

void ChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kChatColour, 0); }

void PlaySound(const char* name) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(name, 0, 0, 0, 250, 40, 1.0f);
}

std::string ItemName(int32_t itemId) {
    ItemInfo item;
    item.SetItemId(itemId);
    // The item is marked identified before its name is asked for, since it is built from an id and
    // has no inventory entry behind it.
    item.identified = 1;
    char buffer[260] = {};
    item.GetItemName(buffer, sizeof buffer);
    return buffer;
}

void Balloon(const std::string& text, int sx, int sy) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, 0xFFFFFFFF, 0);
}

}  // namespace refine_wnd

using namespace refine_wnd;

UIRefiningWnd::UIRefiningWnd() = default;
UIRefiningWnd::~UIRefiningWnd() = default;

// The table is indexed by state number, so its entries must stay in the order of the states. A
// number outside it gives 0 frames, which makes OnProcess leave early and OnDraw fall back to
// frame 0.
int UIRefiningWnd::FrameCount(int s) {
    constexpr int kFrames[] = {4, 3, 14, 17, 20, 20, 20};
    return s >= 0 && s <= kFailOther ? kFrames[s] : 0;
}

// Columns repeat every 49 pixels but only the first 47 count, leaving a two-pixel gap. For x = 57
// the column is 0; x = 58 still divides to 0 but lies past 57, so the answer is -1; x = 60 gives
// column 1. The last column ends at 253.
int UIRefiningWnd::SlotAt(int x, int y) {
    if (x < 11 || x > 253 || y < 55 || y > 107) return -1;
    const int c = (x - 11) / 49;
    return c < kColumns && x <= 57 + 49 * c ? c : -1;
}

std::vector<RefineMaterial> UIRefiningWnd::ReadMaterials(std::span<const uint8_t> records) {
    std::vector<RefineMaterial> list;
    // Whole records only: the division drops a cut-off tail, and the reader is given just the
    // bytes that are counted.
    const size_t count = records.size() / kMaterialSize;
    list.reserve(count);
    tal::ByteReader r(records.data(), count * kMaterialSize);
    for (size_t i = 0; i < count; ++i) {
        RefineMaterial m;
        m.itemId = r.U32();
        m.chance = r.U8();
        m.cost = r.I32();
        list.push_back(m);
    }
    return list;
}

// Two 16-bit words, request number then inventory index, four bytes in all. The server reads by
// position, so the order of the writes is the format.
std::vector<uint8_t> UIRefiningWnd::BuildPlaceRequest(int itemIndex) {
    tal::ByteWriter w;
    w.U16(kPlaceRequest);
    w.U16(static_cast<uint16_t>(itemIndex));
    return w.Bytes();
}

// Nine bytes: request number and index as 16-bit words, the material id as 32 bits, then one byte
// that is 1 when the extra item goes along.
std::vector<uint8_t> UIRefiningWnd::BuildRefineRequest(int itemIndex, uint32_t materialId, bool withExtra) {
    tal::ByteWriter w;
    w.U16(kRefineRequest);
    w.U16(static_cast<uint16_t>(itemIndex));
    w.U32(materialId);
    w.U8(withExtra ? 1 : 0);
    return w.Bytes();
}

std::vector<uint8_t> UIRefiningWnd::BuildCloseRequest() {
    tal::ByteWriter w;
    w.U16(kCloseRequest);
    return w.Bytes();
}

void UIRefiningWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");
    auto* bottomClose = new UIBasicButton;
    bottomClose->Create(56, 20);
    bottomClose->SetCaption(56, MsgStr(kCloseCaptionMsg).c_str());
    bottomClose->Move(204, 322);
    // This id comes back as the first argument of message 6, where SendMsg maps it to Close.
    bottomClose->windowId = kBottomCloseControl;
    AddChild(bottomClose);

    // Each button names its own pictures; its labels need at least this room.
    refineButton = new UIRefining_BtnRefining;
    PlaceBitmapButton(*refineButton, *this, kRefineControl, 84, 262, MinButtonSize(96, 48));
    returnButton = new UIRefining_BtnReturn;
    PlaceBitmapButton(*returnButton, *this, kReturnControl, 20, 267, MinButtonSize(102, 48));
    againButton = new UIRefining_BtnAgain;
    PlaceBitmapButton(*againButton, *this, kAgainControl, 142, 267, MinButtonSize(102, 52));
    notice = new UIRefining_Notice;
    notice->Create(194, 22);
    notice->Move(6, 322);
    AddChild(notice);
    defaultControlId = kRefineControl;
    // Comes after the three buttons exist, because the helper passes over those that are still
    // null.
    ButtonsForChoosing();
    RestartClock();
}

// Frame and time are reset as a pair. A new state with an old frame number could start past the
// end of its own, shorter animation.
void UIRefiningWnd::RestartClock() {
    lastStep = tal::platform::TimeGetTime();
    frame = 0;
}

void UIRefiningWnd::ButtonsForChoosing() {
    if (refineButton) {
        refineButton->SetEnabled(true);
        // The button is up but unusable until OnProcess finds both an item and a selection and
        // clears this mark.
        refineButton->disabled = true;
    }
    if (returnButton) returnButton->SetEnabled(false);
    if (againButton) againButton->SetEnabled(false);
}

void UIRefiningWnd::ShowTimed(int message, uint32_t ms) {
    if (notice) notice->SetNotice(MsgStr(message), ms, kRedFlag);
}

void UIRefiningWnd::ShowStanding(int message) {
    if (notice) notice->SetNotice(MsgStr(message), kStandingNotice, kBlueFlag);
}

int UIRefiningWnd::HeldCount(int32_t itemId) const {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, itemId, false);
    // Index 0 means the inventory gave no such item, so its count is not read.
    return item.index != 0 ? item.count : 0;
}

// Looks the item up and stores its finished display name in extraText, which DrawNameLine later
// draws. False means the inventory has nothing at that index; callers then leave their state
// alone.
bool UIRefiningWnd::Composed(int itemIndex, ItemInfo& out) {
    GetGameState().GetInventoryItemByIndex(out, itemIndex);
    if (out.index == 0) return false;
    std::string name = tal::ui::BuildItemNameParts(this, out, false, 0).text;
    if (name.size() > 259) tal::CutText(name, 259);
    // An identified item with options has its name wrapped in a message that also takes the number
    // of options; the limit of 259 is kept here as well.
    if (out.identified && out.optionCount > 0)
        name = tal::FormatMessageText(MsgStr(kOptionsNameMsg), {name, static_cast<int>(out.optionCount)}, 259);
    out.extraText = name;
    return true;
}

// Does two jobs by state. While waiting or ready it places the item and starts a fresh choice; in
// the other states it only parks the list, so the running animation and its selection are not
// disturbed before ApplyResult.
void UIRefiningWnd::SetMaterialList(int itemIndex, const std::vector<RefineMaterial>& list, int extra) {
    if (state == kWaiting || state == kReady) {
        // A refused item only raises the notice: whatever was placed before stays, with its
        // materials and selection.
        if (itemIndex == -1 || list.empty()) {
            ShowTimed(kNotRefinableMsg, kTimedMs);
            return;
        }
        ItemInfo item;
        if (!Composed(itemIndex, item)) return;
        placed = item;
        materials = list;
        // An old selection is an index into the old list, so it is dropped along with it.
        selection = -1;
        extraCount = extra;
        extraChosen = 0;
        if (notice) notice->Clear();
        state = kReady;
        pending = kNoResult;
        RestartClock();
        ButtonsForChoosing();
        requestPending = 0;
        Invalidate();
        return;
    }
    // A parked list must belong to the placed item. Index 0 is turned away as well, because that
    // is the index of an empty placement and would otherwise match it.
    if (itemIndex != placed.index || itemIndex == 0) return;
    ItemInfo item;
    if (!Composed(itemIndex, item)) return;
    nextItem = item;
    nextMaterials = list;
    nextExtraCount = extra;
}

// Enters a state and restarts its animation. The second argument is the outcome to show when the
// process animation ends; the waiting and ready states throw it away. Result states return early,
// so the buttons ApplyResult has just set are not overwritten by ButtonsForChoosing.
void UIRefiningWnd::SetState(int newState, int pendingResult) {
    // Only the states of the table exist; anything else would index past it.
    if (newState < kWaiting || newState > kFailOther) return;
    state = newState;
    pending = pendingResult;
    RestartClock();
    switch (newState) {
        case kSuccess: ChatLine(kSuccessChat); Invalidate(); return;
        case kFail: case kFailOther: ChatLine(kFailChat); Invalidate(); return;
        case kFailKeep: ChatLine(kFailKeepChat); Invalidate(); return;
        case kWaiting: case kReady: pending = kNoResult; break;
        default: break;
    }
    ButtonsForChoosing();
    Invalidate();
}

// Empties the window back to the waiting state without sending anything to the server. The
// selection goes with the materials it indexes, and the index is zeroed because 0 is how an empty
// item is recognised elsewhere.
void UIRefiningWnd::Reset() {
    requestPending = 0;
    placed.Clear();
    placed.index = 0;
    selection = -1;
    materials.clear();
    extraChosen = 0;
    extraCount = 0;
    if (notice) notice->Clear();
    if (refineButton) refineButton->cost = 0;
    state = kWaiting;
    pending = kNoResult;
    RestartClock();
    ButtonsForChoosing();
    Invalidate();
    Invalidate();
}

// Takes over what was parked during the process and decides whether another try is possible. It
// must run before the state changes, since it reads the outcome from pending, and SetState
// overwrites that.
void UIRefiningWnd::ApplyResult() {
    if (notice) notice->Clear();
    placed = nextItem;
    if (refineButton) refineButton->SetEnabled(false);
    if (returnButton) returnButton->SetEnabled(true);
    if (againButton) againButton->SetEnabled(true);
    const bool success = pending == kSuccess;
    if (returnButton) returnButton->SetLook(success);
    if (againButton) {
        againButton->SetLook(success);
        // After this failure the item is gone, as Return and the name line also assume, so there
        // is nothing to refine again.
        if (pending == kFail) againButton->disabled = true;
    }
    const bool selected = HasSelection();
    // Id and cost are copied out now because the list is replaced further down; the id is what
    // carries the choice from the old list to the new one.
    const uint32_t selectedId = selected ? materials[static_cast<size_t>(selection)].itemId : 0;
    const int32_t selectedCost = selected ? materials[static_cast<size_t>(selection)].cost : 0;
    size_t found = nextMaterials.size();
    if (selected)
        for (size_t i = 0; i < nextMaterials.size(); ++i)
            if (nextMaterials[i].itemId == selectedId) {
                found = i;
                break;
            }
    // The checks go on after a refusal, so this can run several times in one pass; the message set
    // last is the one from the latest failed check.
    auto disableAgain = [&](int message) {
        ShowTimed(message, kAfterResultMs);
        if (againButton) againButton->disabled = true;
    };
    // Without a selection the cost is 0, so a purse that is not negative passes.
    if (GetGameState().m_identity.money < selectedCost)
        disableAgain(kAgainFlorinMsg);
    else if (againButton)
        againButton->cost = selectedCost;
    extraCount = nextExtraCount;
    if (extraChosen) {
        if (nextExtraCount == 0) {
            extraChosen = 0;
            disableAgain(kAgainChangedMsg);
        } else {
            ShowStanding(kExtraChosenMsg);
            // The amount needed may have changed with the new list. If 3 are needed now and 2 are
            // held, the extra is unchosen and the again button is blocked.
            if (HeldCount(extraItemId) < extraCount) {
                extraChosen = 0;
                disableAgain(kAgainExtraMsg);
            }
        }
    }
    if (nextMaterials.empty()) {
        materials.clear();
        selection = -1;
        disableAgain(kNotRefinableMsg);
    } else {
        // Compares ids regardless of order: the sizes must match and each old id must turn up in
        // the new list. Chance and cost may differ, as they can after a refine.
        bool same = materials.size() == nextMaterials.size();
        for (size_t i = 0; same && i < materials.size(); ++i)
            same = std::any_of(nextMaterials.begin(), nextMaterials.end(),
                               [&](const RefineMaterial& m) { return m.itemId == materials[i].itemId; });
        materials = nextMaterials;
        if (againButton)
            againButton->chance = HasItem() && HasSelection() ? materials[static_cast<size_t>(selection)].chance : 0;
        if (!same) {
            selection = -1;
            disableAgain(kAgainChangedMsg);
        } else {
            // Moves the selection to the row where the same material now stands. If it was row 0
            // and is now row 2, found is 2; without an earlier choice found equals the size and
            // the selection becomes -1.
            selection = found < materials.size() ? static_cast<int>(found) : -1;
            if (HasSelection()) {
                const int32_t id = static_cast<int32_t>(materials[static_cast<size_t>(selection)].itemId);
                const std::string name = ItemName(id);
                if (againButton && !name.empty()) againButton->SetToolTip(name.c_str());
                // The try just made may have used the last one.
                if (HeldCount(id) <= 0) disableAgain(kAgainUsedUpMsg);
            }
        }
    }
    requestPending = 0;
    Invalidate();
}

// Only asks the server; the item appears when SetMaterialList is called. An unidentified item is
// turned down here with a notice and no request goes out.
void UIRefiningWnd::Offer(int itemIndex) {
    if (state != kWaiting && state != kReady) return;
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, itemIndex);
    if (item.index == 0) return;
    if (item.identified)
        Send(BuildPlaceRequest(itemIndex));
    else
        ShowTimed(kNotRefinableMsg, kTimedMs);
}

void UIRefiningWnd::Refine() {
    // One request at a time: the flag set below is cleared by a newly placed list, by Reset or by
    // ApplyResult.
    if (requestPending || !HasItem()) return;
    // The button is disabled without a choice; "again" can get here without one.
    if (!HasSelection()) return;
    const RefineMaterial& material = materials[static_cast<size_t>(selection)];
    // Exact money is enough: 2000 held against a cost of 2000 goes through.
    if (GetGameState().m_identity.money < material.cost) {
        ShowTimed(kTooLittleFlorinMsg, kTimedMs);
        return;
    }
    requestPending = 1;
    Send(BuildRefineRequest(placed.index, material.itemId, extraChosen != 0));
}

// Leaves a result. After the failure that destroys the item the window empties; otherwise the item
// and its updated materials stay, and only the choices are cleared.
void UIRefiningWnd::Return() {
    if (notice) notice->Clear();
    selection = -1;
    extraChosen = 0;
    if (state == kFail) {
        Reset();
        return;
    }
    state = kReady;
    pending = kNoResult;
    RestartClock();
    ButtonsForChoosing();
    Invalidate();
}

void UIRefiningWnd::Close() {
    // The server is told first; deleting the window comes last because it is the window running
    // this code.
    Send(BuildCloseRequest());
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

int UIRefiningWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        switch (a) {
            case kRefineControl: Refine(); break;
            // Replays a press of the refine button, so a repeat goes through the same pending,
            // selection and money checks.
            case kAgainControl: SendMsg(this, 6, kRefineControl); break;
            case kBottomCloseControl:
            case kTitleCloseControl: Close(); break;
            case kReturnControl: Return(); break;
            default: break;
        }
    } else if (msg == kMsgOffer) {
        if (state == kWaiting || state == kReady) {
            if (GetGameState().IsEquippedInSet5Or6(static_cast<int32_t>(a))) {
                tal::ui::GameModeMsg(kEndDrag);
                // Such an item is not offered. The drag is ended here, and -1 tells the caller
                // that the message went no further.
                return -1;
            }
            Offer(static_cast<int>(a));
        }
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIRefiningWnd::DragAndDrop(int x, int y, void* dragRecord) {
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag && kItemBox.Holds(x, y) && drag->sourceKind == UIDragRecord::kInventory)
        SendMsg(this, kMsgOffer, drag->itemIndex);
    // Ends the drag even when the drop missed the box or came from another source, so the item
    // does not stay on the cursor.
    tal::ui::GameModeMsg(kEndDrag);
}

// Materials fill the columns from the left, and the extra item has the fifth to itself. With five
// materials column 4 is a material and the extra cannot be reached. On false the id is left as it
// was, so callers test the answer first.
bool UIRefiningWnd::ColumnItem(int column, int32_t& itemId) const {
    if (column < 0) return false;
    if (column < static_cast<int>(materials.size())) {
        itemId = static_cast<int32_t>(materials[static_cast<size_t>(column)].itemId);
        return true;
    }
    if (column == kExtraColumn && extraCount >= 1) {
        itemId = extraItemId;
        return true;
    }
    return false;
}

void UIRefiningWnd::Choose(int column) {
    if (column < 0) return;
    if (column < static_cast<int>(materials.size())) {
        const RefineMaterial& material = materials[static_cast<size_t>(column)];
        // A material the player does not hold cannot be chosen; the earlier selection stays.
        if (HeldCount(static_cast<int32_t>(material.itemId)) < 1) return;
        selection = column;
        if (refineButton) refineButton->cost = material.cost;
        // A sure refine needs no warning, and with the extra chosen its standing notice is kept
        // instead of being replaced by the hint.
        if (material.chance < 100 && !extraChosen)
            if (const int hint = HintFor(material.itemId)) ShowStanding(hint);
    } else if (column == kExtraColumn && extraCount >= 1) {
        if (HeldCount(extraItemId) < extraCount) {
            ShowTimed(kTooFewExtraMsg, kTimedMs);
        } else {
            // A second click takes the extra back out, and the notice with it.
            extraChosen = extraChosen ? 0 : 1;
            if (extraChosen)
                ShowStanding(kExtraChosenMsg);
            else if (notice)
                notice->Clear();
        }
    }
    Invalidate();
}

void UIRefiningWnd::OnLBtnDown(int x, int y) {
    // Only the title strip is passed to the frame; presses below it are handled here alone.
    if (y < kTitleStrip) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (state == kReady && HasItem() && kItemBox.Holds(x, y))
        if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(kPlacedDragKind, placed, 1, -1);
}

void UIRefiningWnd::OnLBtnUp(int x, int y) {
    if (y < kTitleStrip) {
        UIFrameWnd::OnLBtnUp(x, y);
        return;
    }
    // Choices are made on release. A point outside the slots gives -1, which Choose ignores.
    if (state == kReady) Choose(SlotAt(x, y));
}

void UIRefiningWnd::OnLBtnDblClk(int x, int y) {
    if (HasItem() && kItemBox.Holds(x, y)) Reset();
}

void UIRefiningWnd::OnMouseHover(int x, int y) {
    if (state != kReady) return;
    int sx = 0, sy = 0;
    if (HasSelection() && kSelectedIcon.Holds(x, y)) {
        sx = kSelectedIcon.left, sy = kSelectedIcon.top;
        ToScreen(sx, sy);
        Balloon(ItemName(static_cast<int32_t>(materials[static_cast<size_t>(selection)].itemId)), sx, sy - 20);
        return;
    }
    if (extraChosen && kExtraIcon.Holds(x, y)) {
        sx = kExtraIcon.left, sy = kExtraIcon.top;
        ToScreen(sx, sy);
        Balloon(ItemName(extraItemId), sx, sy - 20);
        return;
    }
    const int column = SlotAt(x, y);
    int32_t id = 0;
    // Nothing is shown for an empty column, and the id is valid only once ColumnItem has said yes.
    if (!ColumnItem(column, id) || (column >= static_cast<int>(materials.size()) && extraCount <= 0)) return;
    // The balloon starts 20 pixels above the slot row at 55. For column 2 the left edge is 11 + 98
    // = 109, before the change to screen coordinates.
    sx = 11 + 49 * column, sy = 35;
    ToScreen(sx, sy);
    Balloon(ItemName(id), sx, sy);
}

void UIRefiningWnd::ShowItemInfo(const ItemInfo& item) {
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kItemInfoWindow))
        info->SendMsg(this, kItemInfoShow, reinterpret_cast<intptr_t>(&item), 0);
}

void UIRefiningWnd::OnRBtnUp(int x, int y) {
    if (y < kTitleStrip) return;
    if (state == kReady) {
        int32_t id = 0;
        bool hit = false;
        if (HasSelection() && kSelectedIcon.Holds(x, y)) {
            id = static_cast<int32_t>(materials[static_cast<size_t>(selection)].itemId);
            hit = true;
        } else if (extraChosen && kExtraIcon.Holds(x, y)) {
            id = extraItemId;
            hit = true;
        } else if (ColumnItem(SlotAt(x, y), id)) {
            ItemInfo held;
            GetGameState().GetInventoryItemByItemId(held, id, false);
            // Details need a real inventory entry, so a material that is offered but not held
            // opens nothing.
            if (held.index != 0) ShowItemInfo(held);
            return;
        }
        if (hit) {
            ItemInfo held;
            GetGameState().GetInventoryItemByItemId(held, id, false);
            ShowItemInfo(held);
            return;
        }
    }
    if (HasItem() && kItemBox.Holds(x, y)) ShowItemInfo(placed);
}

void UIRefiningWnd::OnProcess() {
    if (notice) notice->OnProcess();
    // Lifts the mark set by ButtonsForChoosing once an item and a selection are both there. Choose
    // itself does not enable the button; it happens on the next pass through here.
    if (state == kReady && refineButton && refineButton->disabled && HasItem() && HasSelection()) {
        refineButton->disabled = false;
        refineButton->cost = materials[static_cast<size_t>(selection)].cost;
        refineButton->Invalidate();
    }
    const int count = FrameCount(state);
    if (frame >= count) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps around. At most one
    // frame is taken per call, so a late call slows the animation instead of skipping frames, and
    // the exact tests for the sounds at 7 and 12 cannot be jumped over.
    if (now - lastStep <= static_cast<uint32_t>(frameDelay)) return;
    ++frame;
    if (state == kProcess && frame == 7) PlaySound("effect\\refine\\bs_refine_1.wav");
    if (state == kProcess && frame == 12) PlaySound("effect\\refine\\bs_refine_2.wav");
    if (frame >= count) {
        // The end of an animation is handled by state: waiting starts over, while ready, success
        // and failure go back to a late frame so their opening is not replayed. A 20-frame
        // failure, for example, ends up alternating between 18 and 19.
        switch (state) {
            case kWaiting: frame = 0; break;
            case kReady: frame = 2; break;
            case kSuccess: frame = 13; break;
            case kProcess: {
                PlaySound(pending == kSuccess ? "effect\\refine\\bs_refine_success.wav"
                                              : "effect\\refine\\bs_refine_failed.wav");
                // ApplyResult still needs pending, so it comes before SetState, which moves into
                // that outcome and clears it.
                ApplyResult();
                SetState(pending, kNoResult);
                // Leaves at once because SetState has already reset the frame and the clock.
                return;
            }
            default: frame = 18; break;
        }
    }
    lastStep = now;
    Invalidate();
}

void UIRefiningWnd::OnDraw() {
    ClearDC(kColourKey);
    FillBox(0, kTitleStrip, 264, 302, kBodyColour);
    char name[64] = {};
    // Keeps the number within the pictures of the current state, and at 0 for a state without
    // frames.
    const int shownFrame = std::clamp(frame, 0, std::max(FrameCount(state) - 1, 0));
    switch (state) {
        case kWaiting: std::snprintf(name, sizeof name, "bg_refining_wait_%02d.bmp", shownFrame); break;
        case kReady:
            // Ready has two sets of pictures, picked by whether an extra item is offered at all;
            // the process below picks by whether it was chosen.
            std::snprintf(name, sizeof name, "bg_refining%s_ready_%02d.bmp", extraCount > 0 ? "A" : "B", shownFrame);
            break;
        case kProcess:
            // Frames 0 to 8 of the process differ with and without the extra; from 9 on one shared
            // set is used.
            if (shownFrame <= 8)
                std::snprintf(name, sizeof name, "bg_refining%s_process_%02d.bmp", extraChosen ? "A" : "B", shownFrame);
            else
                std::snprintf(name, sizeof name, "bg_refining_process_%02d.bmp", shownFrame);
            break;
        case kSuccess: std::snprintf(name, sizeof name, "bg_refining_success_%02d.bmp", shownFrame); break;
        default: std::snprintf(name, sizeof name, "bg_refining_fail_%02d.bmp", shownFrame); break;
    }
    DrawBitmap(1, kTitleStrip, tal::ui::GetUiBitmap(Picture(name)), true);
    if (state == kReady) DrawChoosing();
    if (HasItem()) DrawItemIconByName(120, 212, placed, false);
    DrawNameLine();
    DrawChanceLine();
    DrawButtonBar(2, 0, 1);
    DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
}

void UIRefiningWnd::DrawChoosing() {
    if (HasSelection()) {
        const std::string select = "slot_select_blue" + std::to_string(selection) + ".bmp";
        DrawBitmap(11 + 49 * selection, 55, tal::ui::GetUiBitmap(Picture(select)), true);
    }
    // 207 is 11 + 49 * 4, the left edge of the fifth column, where ColumnItem and Choose expect
    // the extra.
    if (extraChosen) DrawBitmap(207, 55, tal::ui::GetUiBitmap(Picture("slot_select_red.bmp")), true);
    char text[64] = {};
    for (size_t c = 0; c < materials.size() && c < static_cast<size_t>(kColumns); ++c) {
        const int32_t id = static_cast<int32_t>(materials[c].itemId);
        const int held = HeldCount(id);
        DrawItemIconOfName(22 + 49 * static_cast<int>(c), 69, std::to_string(id), true);
        // Shows held against needed, with the held number in red when there is none: 0 gives
        // "^CA152E0^000000/1" and 3 gives "3^000000/1".
        std::snprintf(text, sizeof text, "%s%d^000000/1", held <= 0 ? "^CA152E" : "", held);
        DrawColorTextLine(10 + 49 * static_cast<int>(c), 107, text, 48, 6, kFontFace, 12, 0, 0);
    }
    if (HasSelection())
        DrawItemIconOfName(81, 150, std::to_string(materials[static_cast<size_t>(selection)].itemId), true);
    // Drawn only while the fifth column is free of materials, the same rule ColumnItem follows, so
    // what is seen is what a click reaches.
    if (extraItemId > 0 && extraCount > 0 && materials.size() <= static_cast<size_t>(kExtraColumn)) {
        const int held = HeldCount(extraItemId);
        DrawItemIconOfName(218, 69, std::to_string(extraItemId), true);
        std::snprintf(text, sizeof text, "%s%d^000000/%d", held < extraCount ? "^CA152E" : "", held, extraCount);
        DrawColorTextLine(206, 107, text, 48, 6, kFontFace, 12, 0, 0);
        if (extraChosen) DrawItemIconOfName(161, 150, std::to_string(extraItemId), true);
    }
}

// Picks the line under the item from the state. Waiting and process leave it empty and draw
// nothing; the failure that destroys the item shows a message in place of its name.
void UIRefiningWnd::DrawNameLine() {
    std::string line;
    int top = 249;
    if (state == kReady) {
        line = placed.extraText;
        top = 246;
    } else if (state == kSuccess || state == kFailKeep || state == kFailOther) {
        line = placed.extraText;
    } else if (state == kFail) {
        line = MsgStr(kVanishedMsg);
    }
    if (line.empty()) return;
    DrawTextCentered(0, top, line.c_str(), width, kFontFace, 12, kNameColour, true);
}

void UIRefiningWnd::DrawChanceLine() {
    constexpr int kTop = 31;
    // The chance stays up for process frames 0 to 3, then the line goes blank until a result is
    // shown.
    if (state == kWaiting || state == kReady || (state == kProcess && frame <= 3)) {
        const std::string label = MsgStr(kChanceLabelMsg);
        const int chance = HasSelection() ? materials[static_cast<size_t>(selection)].chance : 0;
        const std::string percent = std::to_string(chance) + "%";
        const std::string pair = label + " " + percent;
        const int pairWidth = GetTextWidth(pair.c_str(), 0, kFontFace, 12, true, false);
        // Label and value are centred as one piece but drawn apart to get two colours. With a
        // width of 264 and a pair 100 wide, the label starts at 82 and the value ends at 182.
        const int left = (width - pairWidth) / 2;
        TextOut(left, kTop, label.c_str(), 0, kFontFace, 12, kChanceTextColour, true, false);
        DrawTextRight(left + pairWidth, kTop, percent.c_str(), 0, kFontFace, 12, kChanceValueColour, true);
        return;
    }
    // The process has no line of its own, and all the failure states share one.
    const int message = state == kSuccess ? kSuccessLineMsg : state == kProcess ? 0 : kFailLineMsg;
    if (message == 0) return;
    DrawTextCentered(0, kTop, MsgStr(message).c_str(), width, kFontFace, 12, kChanceTextColour, true);
}
