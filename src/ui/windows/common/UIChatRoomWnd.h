#pragma once
// The chat room as its members see it (id 28): title line, the room's
// history, the member list, an input line and a close button. The owner's
// pop-up menu changes the settings, hands the ownership on and kicks; every
// member can save the history. The window asks the game mode for everything
// and shows what the handlers tell it; the game mode keeps the current room.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/common/ChatRoomInfo.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class UIChatEditCtrl;
class UIChatHisBox2;
class UIMemberListBox;
class UIResizer;
class UIStaticText;
struct UIWndInfo;

class UIChatRoomWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 28;
    static constexpr int kMinWidth = 280, kMaxWidth = 512;
    static constexpr int kMinHeight = 120, kMaxHeight = 384;
    static constexpr int kSizeStep = 32;
    static constexpr int kInputId = 479;
    static constexpr int kSendId = 169;
    static constexpr int kCloseId = 186;
    static constexpr int kHistoryNameId = 332;
    static constexpr int kMaxInputChars = 70;
    static constexpr size_t kMaxSpeakerBytes = 24;
    static constexpr size_t kMaxSentBytes = 255;
    static constexpr uint32_t kOwnerColour = 0x808000;
    // Window messages.
    static constexpr int kMsgResize = 14;
    static constexpr int kMsgRoom = 34;
    static constexpr int kMsgLine = 37;
    static constexpr int kMsgClearMembers = 43;
    static constexpr int kMsgAddMember = 44;
    static constexpr int kMsgRemoveMember = 45;
    static constexpr int kMsgRole = 46;
    static constexpr int kMsgMenuChosen = 48;
    static constexpr int kMsgMenu = 49;
    static constexpr int kMsgLayout = 53;
    static constexpr int kMsgRestore = 123;
    // Menu actions.
    enum Action { kKick = 0, kMakeOwner = 1, kChangeSettings = 2, kShowInfo = 3, kSaveLog = 11, kAddFriend = 21 };

    struct MenuEntry {
        std::string label;
        int action = 0;
    };

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void Move(int newX, int newY) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The size a grip request becomes: each side held within its bounds and
    // rounded down to the smallest plus whole steps of 32.
    static void SnapSize(int w, int h, int& outW, int& outH);
    // The speaker of a room line: the name inside an entry or exit notice,
    // else what stands before " :" at bytes 1 to 23; empty for none (and for
    // the player's own name). Never longer than 24 bytes.
    static std::string SpeakerName(const std::string& line, const std::string& ownName);
    // Writes the history to the first free name made of the room title
    // (tal::ui::WriteNumberedLog); the path, or "" when nothing was written.
    std::string SaveChatLog();
    // The folder the Chat folder is made in; tests point it elsewhere.
    static std::string& LogBaseFolder();

    // The selected member's name, or "" with none selected.
    std::string SelectedMember() const;
    int RoleOf(const std::string& name) const;

    ChatRoomInfo room;
    UIResizer* grip = nullptr;
    UIChatEditCtrl* input = nullptr;
    UIChatHisBox2* history = nullptr;
    UIMemberListBox* memberList = nullptr;
    UIWindow* closeButton = nullptr;
    UIStaticText* titleLine = nullptr;
    std::map<std::string, int> members;
    std::vector<MenuEntry> menu;
    UIWndInfo* layout = nullptr;

protected:
    // A modal box; tests answer it themselves.
    virtual void ShowBox(const std::string& text);

private:
    void LayoutChildren();
    void SetRoom(const ChatRoomInfo& info);
    void RefreshTitle();
    void AddChatLine(const char* text, uint32_t colour);
    void AddMember(const std::string& name, int role);
    void RebuildMemberList();
    void SendInputLine();
    void BuildMenu();
    void RunMenuAction(int index);
    void ResizeTo(int w, int h);
    void ApplyLayout(UIWndInfo* info);
    void Restore(std::span<const uint8_t> payload);
};
