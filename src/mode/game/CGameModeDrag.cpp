// The game mode's drag: the one record of the item or skill under the
// pointer, its end, the release that drops it on a window, and the drops a
// playing replay makes again.
#include "mode/game/CGameMode.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/CSkillInfo.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// A BeginDrag method overwrites the shared dragRecord, the drag lasts while that record is active,
// and EndDrag clears it. Windows reach these methods through the host object below, which only
// forwards to the mode. ReleaseDrag offers the record to the window at the point and, if none
// takes it, sends the mode a message. The drawing code reads the same record, while dragReleased
// tells a drag still held from one already let go.
constexpr int kItemCountWnd = 15;
constexpr int kReleasedOnWorld = 17;
constexpr int kEndDrag = 18;
constexpr int kDragIconHalf = 12;
constexpr uint32_t kDragIconColour = 0xC0FFFFFF;  // the held icon shows a little of what lies under it
constexpr float kDragIconDepth = 0.0999f;

// Keeps a plain reference to the mode, so it must not outlive it.
class GameModeDragHost final : public tal::ui::DragHost {
public:
    explicit GameModeDragHost(CGameMode& mode) : mode_(mode) { tal::ui::SetDragHost(this); }
    ~GameModeDragHost() override {
        // A newer host may have registered itself before this one dies; the check leaves that
        // registration alone.
        if (tal::ui::GetDragHost() == this) tal::ui::SetDragHost(nullptr);
    }
    UIDragRecord& GetDragRecord() override { return mode_.dragRecord; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        mode_.BeginDragItem(kind, item, count, slot);
    }
    void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) override {
        mode_.BeginDragSkill(kind, skillId, name, level, slot);
    }
    void BeginDragBarterItem(int kind, const ItemInfo& item, int count, int entryKey) override {
        mode_.BeginDragBarterItem(kind, item, count, entryKey);
    }
    bool CheckDraggedSpecialItem() override { return mode_.CheckDraggedSpecialItem(); }

private:
    CGameMode& mode_;
};

void HideItemCountWindow() { UIWindowMgr::GetInstance().ShowWindowById(kItemCountWnd, 0); }

}  // namespace

// Construction already registers the host, so the caller must keep the returned pointer: dropping
// it unregisters the host at once.
std::unique_ptr<tal::ui::DragHost> CGameMode::MakeDragHost(CGameMode& mode) {
    return std::make_unique<GameModeDragHost>(mode);
}

void CGameMode::BeginDragItem(int kind, const ItemInfo& item, int count, int slot) {
    // Index 0 means no item. Returning before anything is touched leaves a running drag as it was.
    if (item.index == 0) return;
    HideItemCountWindow();
    dragReleased = false;
    UIDragRecord& d = dragRecord;
    // Fields not written below, such as isSkill and skillLevel, would otherwise keep the values of
    // the previous drag.
    d.Clear();
    d.sourceKind = kind;
    d.itemIndex = item.index;
    d.count = count;
    d.amountFlag = count == 1 ? 1 : 0;
    d.setSlot = slot;
    d.itemType = item.type;
    d.price = item.price;
    d.dealPrice = item.secondPrice;
    d.identified = item.identified;
    d.itemName = item.itemId;
    d.displayName = item.GetDisplayName();
    const char* resource = item.GetResourceName();
    // A std::string must not be assigned a null pointer, so a missing name becomes an empty one.
    d.resourceName = resource ? resource : "";
    std::copy(std::begin(item.cards), std::end(item.cards), d.cards);
    d.refineLevel = item.refine;
    // Clamped before narrowing: -1 gives 0 options, and a count above kMaxOptions is cut to it,
    // which bounds the loop below.
    d.optionCount = static_cast<uint8_t>(std::clamp<int32_t>(item.optionCount, 0, UIDragRecord::kMaxOptions));
    for (int i = 0; i < d.optionCount; ++i) d.options[i] = {item.options[i].id, item.options[i].value, item.options[i].param};
}

void CGameMode::BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) {
    HideItemCountWindow();
    dragReleased = false;
    UIDragRecord& d = dragRecord;
    d.Clear();
    d.sourceKind = kind;
    // For a skill, itemIndex holds the skill id; isSkill tells readers such as DragIconPath which
    // meaning applies.
    d.itemIndex = skillId;
    d.itemName = name;
    d.skillLevel = level;
    d.setSlot = slot;
    d.isSkill = 1;
}

void CGameMode::BeginDragBarterItem(int kind, const ItemInfo& item, int count, int entryKey) {
    HideItemCountWindow();
    dragReleased = false;
    UIDragRecord& d = dragRecord;
    d.Clear();
    d.sourceKind = kind;
    d.count = count;
    d.amountFlag = count == 1 ? 1 : 0;
    d.itemName = item.itemId;
    const char* resource = item.GetResourceName();
    d.resourceName = resource ? resource : "";
    d.itemType = item.type;
    d.identified = item.identified;
    d.refineLevel = item.refine;
    // The entry is told apart by this key; itemIndex is left as Clear set it.
    d.entryKey = entryKey;
}

void CGameMode::EndDrag() {
    dragRecord.Clear();
    dragReleased = false;
    HideItemCountWindow();
}

bool CGameMode::CheckDraggedSpecialItem() {
    const std::string& special = specialDragItem.itemId;
    // Skills are ruled out because their itemName holds a skill name, not an item id.
    if (special.empty() || !dragRecord.IsActive() || dragRecord.isSkill || dragRecord.itemName != special) return false;
    SendMsg(kEndDrag, 0, 0, 0, 0);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // With the maximum of modeless boxes open the notice is dropped, but the answer is still true.
    if (windows.ModelessBoxCount() < UIWindowMgr::kMaxModelessBoxes) {
        UIWindowMgr::MessageBoxArgs box;
        box.text = specialDragItem.notice;
        windows.OpenMessageBox(box);
    }
    return true;
}

void CGameMode::ReleaseDrag(int x, int y) {
    if (!dragRecord.IsActive()) return;
    // The drag was let go already and waits for its count: a click on the
    // count window (its number field, its button) is the window's own.
    const UIWindow* count = UIWindowMgr::GetInstance().GetWindow(kItemCountWnd);
    // Both conditions matter: a first release goes on even with the count window shown, and once
    // that window is hidden a later release tries the drop again.
    if (dragReleased && count && count->shown) return;
    // Set before the drop, so an EndDrag reached from it has the last word; set afterwards, the
    // flag would stay true beside a cleared record.
    dragReleased = true;
    if (!UIWindowMgr::GetInstance().DropOnWindow(x, y, &dragRecord)) SendMsg(kReleasedOnWorld, 0, 0, 0, 0);
}

std::string CGameMode::DragIconPath() const {
    const UIDragRecord& d = dragRecord;
    // An empty path tells DrawDragIcon to draw nothing.
    if (!d.IsActive()) return {};
    std::string path;
    if (d.isSkill)
        CGameState::MakeItemBmpPath(GetSkillIdName(d.itemIndex), path);
    else
        CGameState::GetItemBmpPath(d.itemName, path, d.identified != 0);
    return path;
}

void CGameMode::DrawDragIcon() {
    const std::string path = DragIconPath();
    if (path.empty()) return;
    CTexture* texture = CTexMgr::GetInstance().GetTexture(path.c_str(), 1, 0);
    if (!texture) return;
    const int x = GetMouse().GetXPos(), y = GetMouse().GetYPos();
    float u1 = 1.0f, v1 = 1.0f;
    UsedFraction(texture, u1, v1);
    // Centred on the pointer: at 100, 50 the quad runs from 88, 38 to 112, 62.
    DrawTexturedQuad({x - kDragIconHalf, y - kDragIconHalf, x + kDragIconHalf, y + kDragIconHalf}, 0, kDragIconDepth,
                     kDragIconColour, texture, 0.0f, 0.0f, u1, v1);
}

bool CGameMode::OnReplayWindowRecord(std::span<const uint8_t> record) {
    if (PlayNaviResultsRecord(record)) return true;
    if (PlayNaviReplayRecord(record)) return true;
    // Reached when neither navigation handler took the record; a false answer makes ReceiveReplay
    // log it.
    return CReplayMgr::GetInstance().PlayWindowRecord(record);
}
