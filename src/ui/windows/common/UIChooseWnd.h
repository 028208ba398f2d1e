#pragma once
// The NPC's menu (window 17): one row per menu item the server sent, hidden
// items left out but still counted, so the answer is the item's position in
// the menu text.
#include "ui/windows/common/UINpcDialogWnd.h"

#include <cstdint>
#include <vector>

class UIListBox;

class UIChooseWnd : public UINpcDialogWnd {
public:
    static constexpr int kWindowId = 17;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;
    static constexpr uint16_t kStateBegin = 21900;
    static constexpr uint16_t kStateRow = 21903;
    static constexpr int kMenuRequest = 23;
    static constexpr int kCloseNpcWindows = 40;
    // At most this many digits name an item after "^nItemID^".
    static constexpr size_t kMaxItemIdDigits = 9;

    ~UIChooseWnd() override;
    void OnCreate(int w, int h) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The row a menu item shows: its text, or the name of the item it names.
    static std::string RowTextOf(const std::string& item);

    int32_t itemCounter = -1;
    static constexpr int kLastAnswerable = 254;
    std::vector<int32_t> itemIndexes;
    UIListBox* list = nullptr;  // owned as a child

private:
    void AddItem(const char* text);
    void OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    void Restore(intptr_t pointer, intptr_t length);
};
