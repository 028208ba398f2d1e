#pragma once
// The small scrolling list the server asks the player to pick one entry of
// (window 73: an item to appraise). The other item lists change the title,
// the rows and the request.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;
struct UIWndInfo;

class UIItemIdentifyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 73;
    static constexpr int kOkControl = 169;
    static constexpr int kCancelControl = 170;
    static constexpr int kRowHeight = 32;
    static constexpr int kRowsTop = 34;
    static constexpr uint16_t kStateBegin = 22300;
    static constexpr uint16_t kStateList = 22303;
    static constexpr uint16_t kListPacket = 0x0177;
    static constexpr int kIdentifyRequest = 121;

    explicit UIItemIdentifyWnd(int windowId = kWindowId);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnUp(int, int) override {}
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    const ItemInfo& GetItemAt(int index, bool& found) const;
    const ItemInfo& GetSelectedItem(bool& found) const { return GetItemAt(selected, found); }
    void UpdateScrollBar();
    int HitTestRow(int px, int py) const;
    std::vector<uint16_t> CopyItemIndexes() const;
    int EntryCount() const { return static_cast<int>(entries.size()); }

    UIScrollBar* scrollBar = nullptr;
    int firstRow = 0;
    int selected = -1;
    int columns = 1;
    int visibleRows = 4;
    bool scrollNeeded = false;
    std::vector<ItemInfo> entries;
    std::string title;
    UIWndInfo* layout = nullptr;
    int windowKind = kWindowId;

protected:
    // The request of each button; the selection is checked by the caller.
    virtual void PressOk();
    virtual void PressCancel();
    // Messages the list answers; the others go to the frame window.
    virtual bool Handles(int msg) const;
    virtual void Append(intptr_t a, intptr_t b);
    virtual void DrawEntry(int index, int top);
    virtual void DrawListTitle();
    // Message 123: the window's own state records.
    virtual void Restore(intptr_t pointer, intptr_t length);
    void AppendInventoryItem(int32_t index);
    void AttachLayout(UIWndInfo* record);
    void Close();
    // The pseudo-packet of the inventory indexes the replay keeps.
    std::vector<uint8_t> IndexListPacket(uint16_t packetId) const;
    // Fills the list from such a pseudo-packet; lengths are checked.
    void FillFromIndexPacket(std::span<const uint8_t> packet);

private:
    int ScrollTo(int row);
};
