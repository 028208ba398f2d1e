#pragma once
// Window 264: a mail being written. The recipient is confirmed with the
// server before anything can be sent; up to five items are attached by
// dragging them from the inventory (the server moves them into the game
// state's reserved records, which this window lists), money is typed with
// its fee shown, and items shift-clicked into the body become "<name>" tags.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBmpTextButton;
class UIEditCtrl3;
class UIEditCtrl_Currency;
class UIEditCtrl_Custom;
class UIItemTagOnMail;
class UIStaticText;

class UITadexComposeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 264;
    static constexpr int kCheckId = 198, kSendId = 330, kBodyId = 476;
    static constexpr int kMsgControl = 6, kMsgRebuild = 23, kMsgAddDragged = 38, kMsgItemLink = 98,
                         kMsgTakeBack = 104;
    static constexpr int kMaxAttachments = 5;
    static constexpr int kBodyMaxLength = 500;
    static constexpr int64_t kItemFee = 2500;

    // What the game mode's send request (message 192) receives.
    struct SendRecord {
        int32_t recipientId = 0;
        std::string recipient;
        std::string title;
        std::string body;
        int64_t money = 0;
    };

    // 2500 for each attached item and 2 % of the money, rounded down.
    static int64_t ComputeFee(int64_t amount, int attachedItems);
    // The money edit's text without its commas, read as a number; 0 for text
    // that is not a number.
    static int64_t ParseAmount(std::string text);

    UITadexComposeWnd();
    ~UITadexComposeWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetRecipientName(const std::string& name);
    void SetRecipientInfo(uint32_t characterId, int job, int level, const std::string& name);
    void AddItemTag(const ItemInfo& item);

    // The attachment under the window point, or a cleared record.
    ItemInfo HitTestAttachment(int px, int py);
    int64_t Amount() const;
    // The checks of the send button; the record when every one passes.
    bool BuildSendRecord(SendRecord& out);

    UIEditCtrl_Custom* recipientEdit = nullptr;
    UIEditCtrl_Custom* confirmedEdit = nullptr;
    UIBmpTextButton* checkButton = nullptr;
    UIStaticText* levelText = nullptr;
    UIStaticText* jobText = nullptr;
    UIStaticText* codeText = nullptr;
    int32_t recipientId = 0;
    UIEditCtrl_Custom* titleEdit = nullptr;
    UIEditCtrl3* bodyEdit = nullptr;
    UIBasicButton* sendButton = nullptr;
    UIEditCtrl_Currency* moneyEdit = nullptr;
    std::vector<ItemInfo> attachments;
    int32_t hitSlot = -1;
    int64_t fee = 0;
    UIItemTagOnMail* itemTags = nullptr;

private:
    void CheckRecipient();
    void Send();
    void Rebuild();
};
