#pragma once
// The form that creates a chat room (id 27): title, member limit, room kind,
// public or private with a password. Its checks are shared with the form
// that changes the current room's settings (id 30), which derives from it.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/common/ChatRoomInfo.h"

#include <string>
#include <vector>

class UIBitmapButton;
class UIEditCtrl;
class UIRadioBtn;
class UIStaticText;

class UIChatRoomMakeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 27;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kCloseId = 186;
    static constexpr int kRadioId = 200;
    static constexpr int kLimitDropId = 213;
    static constexpr int kKindDropId = 214;
    static constexpr int kComboWindow = 26;
    static constexpr int kMaxTitleChars = 36;
    static constexpr int kMaxPasswordChars = 8;
    static constexpr int kMinPasswordChars = 4;
    static constexpr int kMsgChosen = 39;
    static constexpr int kMsgRoom = 34;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The message that refuses the entries, or 0 when they pass.
    static int CheckEntries(const std::string& title, bool isPrivate, const std::string& password, int serviceType);
    // The room the form describes (member count 0, room id -1).
    ChatRoomInfo BuildRoom() const;

    std::string caption;
    UIEditCtrl* titleEdit = nullptr;
    UIEditCtrl* passwordEdit = nullptr;
    UIRadioBtn* radios[2] = {nullptr, nullptr};
    UIStaticText* limitText = nullptr;
    UIStaticText* kindText = nullptr;
    UIWindow* closeButton = nullptr;
    int privateChosen = 0;
    int listShown = 0;
    int memberLimit = 20;
    int roomKind = 0;
    bool refused = false;  // the player may not open a room now
    std::vector<std::string> limitLabels;
    std::vector<std::string> kindLabels;
    std::vector<int> limitValues;
    std::vector<int> kindValues;

protected:
    // This form's id and the game-mode message its OK sends.
    virtual int FormId() const { return kWindowId; }
    virtual int RequestMessage() const { return 43; }
    // A modal refusal; tests answer it themselves.
    virtual void Refuse(int message);
    void PressOk();
    void ChooseRadio(UIWindow* sender);
    void OpenDropDown(int list);
    void TellRadios();
};
