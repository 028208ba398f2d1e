#pragma once
// Window 284: staff register a captcha picture of the captcha folder with
// its answer. The picture is compressed when chosen; the server then asks
// for it and receives it in pieces (0x0A53/0x0A54), and the OK button stays
// disabled from the request until the server's 0x0A55.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICaptchaImage;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;

class UICaptchaRegisterWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 284;
    static constexpr int kOkId = 330;
    static constexpr int kMsgFileChosen = 39;
    static constexpr int kAnswerTooShortMsg = 2872;
    static constexpr int kAskRegisterMsg = 2873;
    static constexpr int kNoFileMsg = 2874;
    static constexpr int kMaxAnswer = 16;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // 1 while a registration runs (the OK button disabled), 0 again once the
    // server finished it.
    void SetBusy(int state);
    // The file of the list's row: compressed and previewed, or refused with
    // a red chat line (the previous picture stays).
    void ChooseFile(int row);
    // The OK button's checks, question and request.
    void Register();

    std::vector<std::string> files;
    std::string selectedFile;
    std::vector<uint8_t> imageData;  // compressed, as it is uploaded
    int busy = 0;
    UIStaticText* folderLabel = nullptr;
    UIComboBoxDefWnd* fileList = nullptr;
    UICaptchaImage* preview = nullptr;
    UIEditCtrl* answerEdit = nullptr;
    UIBitmapButton* okButton = nullptr;
};
