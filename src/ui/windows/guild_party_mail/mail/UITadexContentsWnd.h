#pragma once
// One received mail (window 265): sender, title, the body in a read-only
// edit, the attached items and money with a button to take each, delete
// and reply. It shows the mail manager's current mail; the attachments are
// the game state's reserved item records that the read reply filled.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UITadexEditCtrl3;

class UITadexContentsWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 265;
    static constexpr int kBodyId = 489, kItemsId = 174, kMoneyId = 175, kDeleteId = 196, kReplyId = 290;
    static constexpr int kCloseId = 186;
    static constexpr int kSlots = 5;

    // The read mail's items go with the window that shows them.
    ~UITadexContentsWnd() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetMail(const std::string& newSender, const std::string& newTitle, const std::string& body,
                 int attachmentCount, int64_t newMoney, int flags);
    void SetItemsButtonDisabled(int flag);
    void SetMoneyButtonDisabled(int flag);
    void OnItemsTaken();
    void OnMoneyTaken();
    // The attachment slot under the point, -1 for none.
    int HitSlot(int x, int y) const;

    UITadexEditCtrl3* bodyEdit = nullptr;
    std::string sender;
    std::string title;
    int64_t money = 0;
    std::vector<ItemInfo> attachments;
    int32_t hitSlot = -1;
    UIBitmapButton* itemsButton = nullptr;
    UIBitmapButton* moneyButton = nullptr;
    UIBasicButton* deleteButton = nullptr;
    UIBasicButton* replyButton = nullptr;
    uint8_t noReply = 0;
};
