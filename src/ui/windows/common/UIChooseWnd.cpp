/*
 * Lists the items of an NPC menu and answers with the position of the one picked. Message 27 hands
 * each item to AddItem, which counts it even when it is not shown, and itemIndexes maps each
 * visible row back to that count. OK sends the one-based position and cancel sends -1, both with
 * the npcId that message 28 set. Message 123 feeds recorded rows through AddItem again.
 */
#include "ui/windows/common/UIChooseWnd.h"

#include "foundation/Log.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace tal::ui::npc;

constexpr int kChooseHiddenMsg = 666;
constexpr char kChooseItemPrefix[] = "^nItemID^";
constexpr int kChooseListX = 12;
constexpr int kChooseListY = 26;
constexpr int kChooseListShade = 240;
constexpr int kChooseDefaultX = 200;
constexpr int kChooseDefaultY = 300;
constexpr int kChooseSayWindow = 16;

}  // namespace

UIChooseWnd::~UIChooseWnd() = default;

void UIChooseWnd::OnCreate(int w, int h) {
    list = new UIListBox;
    list->Create(std::max(w - 24, 20), std::max(h - 55, 30));
    list->Move(kChooseListX, kChooseListY);
    list->windowId = kOkControl;
    list->backRed = list->backGreen = list->backBlue = kChooseListShade;
    AddChild(list);
    AddBitmapButton(*this, kOkControl, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelControl, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    defaultControlId = kOkControl;
}

int UIChooseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Asked before the switch, so a refusal drops every message, those meant for the base class
    // included.
    if (RefusedForMail()) return 0;
    switch (msg) {
        case 6:
            OnButton(a, b, c, d);
            return 0;
        case 18:
        case 19:
            if (list) list->SendMsg(sender, msg, a, b, c, d);
            return 0;
        case 27:
            AddItem(reinterpret_cast<const char*>(a));
            return 0;
        case 28:
            npcId = static_cast<uint32_t>(a);
            return 0;
        case 34:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a), kChooseDefaultX, kChooseDefaultY, kWidth, kHeight);
            return 0;
        case 123:
            Restore(a, b);
            return 0;
        default:
            return UINpcDialogWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// An item such as "^nItemID^501" yields the digits 501 and so the name of item 501; text after the
// digits is dropped. Without the prefix or without digits the item is shown as it stands, and id 0
// gives an empty row.
std::string UIChooseWnd::RowTextOf(const std::string& item) {
    const size_t prefix = std::strlen(kChooseItemPrefix);
    if (item.compare(0, prefix, kChooseItemPrefix) != 0) return item;
    size_t digits = 0;
    while (prefix + digits < item.size() && item[prefix + digits] >= '0' && item[prefix + digits] <= '9') ++digits;
    if (digits == 0) return item;
    // Nine digits reach at most 999999999, which fits an int, so the stoi below cannot throw for
    // range.
    if (digits > kMaxItemIdDigits) {
        tal::Logf("NPC menu: an item id of %zu digits refused", digits);
        return {};
    }
    const int id = std::stoi(item.substr(prefix, digits));
    if (id == 0) return {};
    ItemInfo info;
    info.Clear();
    info.SetItemId(id);
    char name[256] = {};
    info.GetItemName(name, sizeof name);
    return name;
}

void UIChooseWnd::AddItem(const char* text) {
    if (!text) return;
    // Counted before the filters, so items left out keep their place. The counter starts at -1:
    // with the second of three items hidden, itemIndexes holds 0 and 2, and picking the second row
    // answers 3.
    ++itemCounter;
    // The answer is one byte and 255 is the cancel: an item past the 254th
    // could not be answered as itself, so it is not offered.
    if (itemCounter + 1 > kLastAnswerable) return;
    const std::string item(text);
    const std::string hidden = MsgStr(kChooseHiddenMsg);
    // Searching for an empty text succeeds in every string, so without the empty check a blank
    // marker would hide the whole menu.
    if (!hidden.empty() && item.find(hidden) != std::string::npos) return;
    const std::string row = RowTextOf(item);
    if (list) list->AddString(row.c_str());
    // Added once for each AddString call, even for an empty row text, to keep row numbers and
    // itemIndexes in step.
    itemIndexes.push_back(itemCounter);
}

void UIChooseWnd::OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if (a == kOkControl) {
        if (!AcceptClick()) return;
        // With no row to pick, OK acts as cancel; otherwise a missing selection is ignored and the
        // menu stays open.
        if (itemIndexes.empty()) {
            SendMsg(nullptr, 6, kCancelControl);
            return;
        }
        if (!list || list->selectedRow < 0 || list->selectedRow >= static_cast<int>(itemIndexes.size())) return;
        // The NPC id and the choice are copied out before DeleteWindow, as both come from members
        // of this window.
        const uint32_t npc = npcId;
        const int choice = itemIndexes[static_cast<size_t>(list->selectedRow)] + 1;
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        GameModeMsg4(kMenuRequest, choice, npc);
    } else if (a == kCancelControl) {
        // Cancel does not delete the window itself but asks the game mode to close the NPC windows
        // after the answer. Cut to one byte, -1 is the 255 kept free by AddItem.
        const uint32_t npc = npcId;
        GameModeMsg4(kMenuRequest, -1, npc);
        GameModeMsg4(kCloseNpcWindows);
    }
}

std::vector<uint8_t> UIChooseWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    if (list)
        for (const std::string& row : list->rows) writer.Text(kStateRow, row);
    return writer.Finish();
}

void UIChooseWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    const std::vector<uint8_t> payload(given.begin(), given.end());
    // The texts are gathered first and owned here, so the pointers given to AddItem stay valid
    // during each call.
    std::vector<std::string> rows;
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        if (record.tag == kStateRow) rows.push_back(record.Text());
    });
    for (const std::string& row : rows) AddItem(row.c_str());
    if (UIWindow* say = UIWindowMgr::GetInstance().GetWindow(kChooseSayWindow)) say->SendMsg(nullptr, 32);
}
