/*
 * Holds what the item box windows share: building and sending their packets, checking numbers from
 * their tables, naming and drawing candidate items, and showing notices and balloons. Packet
 * builders only return bytes; sending is a separate step. A notice travels as a message to the
 * box, while BoxNotice keeps the text and its start time, and its owner passes the current time to
 * each call. Drags begin and end through the common drag host and game mode messages.
 */
#include "ui/windows/items/itembox/LeporeBoxParts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "platform/Socket.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace tal::itembox {
namespace {

constexpr int kOptionNameMsg = 2600;
constexpr size_t kNameBuffer = 260;
constexpr uint32_t kNoticeColour = 0xFF0000;
constexpr uint32_t kGreyText = 0x969696;
constexpr uint32_t kTextShadow = 0xE0E0E0;

}  // namespace

std::vector<uint8_t> BuildMakeRequest(uint32_t boxItemId, const std::vector<ItemInfo>& contents) {
    tal::ByteWriter w;
    w.U16(kMakeRequest);
    // The length counts the whole packet: 2 bytes of id, 2 of length and 4 of box id, then 4 for
    // each item. Three items give 20.
    w.U16(static_cast<uint16_t>(8 + 4 * contents.size()));
    w.U32(boxItemId);
    for (const ItemInfo& item : contents) {
        w.U16(static_cast<uint16_t>(item.index));
        w.U16(static_cast<uint16_t>(item.count));
    }
    return w.Bytes();
}

// This request has a fixed size of 8 bytes, so unlike the make request it carries no length field.
std::vector<uint8_t> BuildUpgradeRequest(uint32_t boxItemId, int32_t inventoryIndex) {
    tal::ByteWriter w;
    w.U16(kUpgradeRequest);
    w.U32(boxItemId);
    w.U16(static_cast<uint16_t>(inventoryIndex));
    return w.Bytes();
}

std::vector<uint8_t> BuildCloseNotice(uint16_t packetId) {
    tal::ByteWriter w;
    w.U16(packetId);
    // The id is followed by zeros up to the size registered for the packet. Raising the size to at
    // least 2 keeps the subtraction from going negative and turning into a huge size_t.
    w.Zeros(static_cast<size_t>(std::max(CConnection::GetPacketSize(packetId), 2) - 2));
    return w.Bytes();
}

void SendToServer(const std::vector<uint8_t>& packet) {
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

// Returns false without sending if there is no socket, the connection has an error, or sending is
// suppressed.
bool SendCloseNoticeWhileConnected(uint16_t packetId) {
    CTalConnection& connection = CTalConnection::GetInstance();
    if (connection.GetSocket() == tal::platform::kNoSocket || connection.GetErrorFlag() != 0 ||
        connection.IsSendSuppressed())
        return false;
    SendToServer(BuildCloseNotice(packetId));
    return true;
}

bool AcceptTableValue(const char* table, const char* key, double value, int low, int high, int& out) {
    // The fraction is cut off after the check, so with high 10 a value of 10.9 is accepted as 10
    // and 11 is refused. Converting high to double before adding 1 avoids integer overflow. On
    // refusal out keeps its old value.
    if (std::isfinite(value) && value >= low && value < static_cast<double>(high) + 1.0) {
        out = static_cast<int>(std::trunc(value));
        return true;
    }
    // One line per table and key: a box opened again repeats none.
    static std::set<std::string> logged;
    const std::string where = std::string(table ? table : "") + "." + (key ? key : "");
    if (logged.insert(where).second)
        tal::Logf("item box table %s: %g is outside %d..%d and is refused", where.c_str(), value, low, high);
    return false;
}

std::string DisplayName(UIFrameWnd* window, const ItemInfo& item) {
    std::string name = tal::ui::BuildItemNameParts(window, item, false, 0).text;
    // The name is cut to 259 bytes, one less than the buffer size, which leaves room for a
    // terminator.
    if (name.size() > kNameBuffer - 1) name.resize(kNameBuffer - 1);
    return name;
}

std::string CandidateName(UIFrameWnd* window, const ItemInfo& item) {
    std::string name = DisplayName(window, item);
    // The option count is added after DisplayName has cut the name, so the result can be longer
    // than 259 bytes.
    if (item.identified && item.optionCount > 0)
        name = tal::FormatMessageText(MsgStr(kOptionNameMsg), {name, static_cast<int64_t>(item.optionCount)});
    return name;
}

bool HasInsertedCard(const ItemInfo& item) {
    if (!item.IsEquipType() || item.IsPetEgg() || item.IsForged()) return false;
    // The smaller of the two limits keeps the loop inside the card array. An item with no slots
    // gives false whatever its card fields hold.
    const int slots = std::min(item.GetSlotCount(), ItemInfo::kCardSlots);
    for (int i = 0; i < slots; ++i)
        if (item.cards[i] > 0) return true;
    return false;
}

std::string BoxBitmap(const char* name) { return std::string(TAL_UI_FOLDER "lepore\\") + name; }

UIBitmapButton* MakeBoxButton(UIWindow& parent, const char* stem, int controlId, int x, int y) {
    const std::string base = BoxBitmap(stem);
    const ButtonPictures pictures{base + "_out.bmp", base + "_over.bmp", base + "_press.bmp", base + "_dis.bmp"};
    return AddBitmapButton(parent, controlId, x, y, KeepMissingNames(pictures), kPressableSize);
}

void SetButtonDisabled(UIWindow& window, UIBitmapButton* button, bool disabled) {
    if (!button) return;
    button->disabled = disabled;
    button->Invalidate();
    window.Invalidate();
}

void BoxNotice::Set(const char* newText, uint32_t now) {
    start = now;
    text = newText ? newText : "";
}

void BoxNotice::Expire(uint32_t now) {
    // The comparison is strict, so the text survives the moment when exactly kNoticeDuration has
    // passed and goes at the next tick.
    if (!text.empty() && start + kNoticeDuration < now) text.clear();
}

void BoxNotice::Draw(UIWindow& window, uint32_t now) const {
    if (!Showing(now) || text.empty()) return;
    window.DrawBitmap(6, 229, tal::ui::GetUiBitmap(BoxBitmap("icon_notify.bmp")), true);
    window.TextOut(25, 230, text.c_str(), 0, 0, 12, kNoticeColour, false, false);
}

void SendNotice(UIWindow* box, const std::string& text) {
    // The pointer is valid only during the call, so the box must copy the text, as BoxNotice::Set
    // does.
    if (box) box->SendMsg(nullptr, kMsgNotice, reinterpret_cast<intptr_t>(text.c_str()));
}

void DrawCandidateRow(UIFrameWnd& row, const ItemInfo& item, bool selected, bool unusable) {
    // The fill must come first, since it wipes the row; the selection picture, the icon and the
    // text are then laid over it.
    row.FillBox(0, 0, row.width, row.height, kListColour);
    if (selected) row.DrawBitmap(32, 0, tal::ui::GetUiBitmap(BoxBitmap("list_selected_item.bmp")), true);
    if (unusable)
        row.DrawItemIconScaled(1, 4, 3, item, item.identified != 0, false);
    else
        row.DrawItemIconWithCount(4, 3, item, false, false);
    // The row shows the text stored in extraText, so that must be filled in before the row is
    // drawn.
    const std::string shown = row.MakeDisplayText(item.extraText.c_str(), 100, 0, 12, 0);
    row.DrawTextShadow(36, 9, shown.c_str(), 0, unusable ? kGreyText : 0x000000, kTextShadow, 0, 12, false);
}

void ShowBalloonAt(UIWindow& window, const std::string& text, int x, int y) {
    if (text.empty()) return;
    // ToScreen changes its arguments in place, so it works on copies of the window coordinates.
    int sx = x, sy = y;
    window.ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, 0xFFFFFFFF, 0);
}

void BeginBoxDrag(int kind, const ItemInfo& item, int count) {
    if (g_replayPlaying) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(kind, item, count, -1);
}

void EndDrag() { tal::ui::GameModeMsg(kEndDragMsg); }

}  // namespace tal::itembox
