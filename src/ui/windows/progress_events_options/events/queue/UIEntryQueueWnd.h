#pragma once
// The entry-queue window (157): the queues the client knows, the details of
// the one chosen, and the applications alone, with the party or with the
// guild, each checked here and confirmed before it goes to the server.
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEntryQueueListBox;
class UIStaticText;
struct EntryQueueInfo;
struct UIWndInfo;

class UIEntryQueueWnd : public UIFrameWnd, public tal::EntryQueueListView {
public:
    static constexpr int kWindowId = 157;
    static constexpr int kApplyAloneId = 0;
    static constexpr int kApplyPartyId = 1;
    static constexpr int kApplyGuildId = 2;
    static constexpr int kHelpId = 3;
    static constexpr int kCloseAltId = 4;
    static constexpr int kListId = 5;
    static constexpr int kLines = 7;

    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Makes the record the manager's current one and shows its details; null
    // shows empty values.
    void ShowRecord(EntryQueueInfo* record);
    // False without a current record; else asks "<display name> <text>" and
    // answers whether the player said yes.
    bool ConfirmApply(const std::string& text);
    int GetSelectedRow() const override;
    // The message that refuses an application by one of the apply buttons, 0
    // when the player may apply.
    static int ApplyRefusal(int control);
    // The detail line i of a record (0..6), as the value texts show it.
    static std::string DetailText(const EntryQueueInfo& record, int line);

    std::array<UIBitmapButton*, 3> applyButtons{};
    UIBitmapButton* helpButton = nullptr;
    std::array<UIStaticText*, kLines> labels{};
    std::array<UIStaticText*, kLines> values{};
    UIEntryQueueListBox* list = nullptr;
    UIWndInfo* layout = nullptr;

private:
    void Apply(int control);
};
