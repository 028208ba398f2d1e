/*
 * Lets a picture be chosen from a list, previews it, and announces it to the server with an
 * answer. Choosing a row loads and compresses the file into imageData; pressing OK checks the
 * answer, the file and that data, asks for confirmation, then sends only the answer and the
 * compressed size. The busy state set at that point blocks further presses until SetBusy(0) is
 * called.
 */
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"

#include "app/CLanguage.h"
#include "foundation/MessageFormat.h"
#include "platform/Fs.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UIString.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"
#include "ui/windows/progress_events_options/events/CaptchaPicture.h"

#include <algorithm>

namespace {

constexpr uint32_t kRegisterRed = 0x0000FF;

void RegisterChat(const std::string& text) { UIWindowMgr::GetInstance().SendMsg(1, text, kRegisterRed, 0); }

int RegisterBox(const std::string& text, int kind) {
    return UIWindowMgr::GetInstance().MessageBox(text, kind, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

}  // namespace

void UICaptchaRegisterWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton(nullptr);

    folderLabel = new UIStaticText;
    folderLabel->Create(240, 16);
    folderLabel->Move(25, 27);
    AddChild(folderLabel);
    folderLabel->SetTextClipped(tal::platform::CurrentDirectory() + "\\" + tal::antibot::kCaptchaFolder + "\\");

    fileList = new UIComboBoxDefWnd;
    fileList->listHeight = 80;
    fileList->backRed = fileList->backGreen = fileList->backBlue = 232;
    fileList->borderRed = fileList->borderGreen = fileList->borderBlue = 100;
    fileList->Create(240, 18);
    fileList->Move(25, 53);
    AddChild(fileList);
    files = tal::antibot::ListCaptchaFiles();
    // Rows are added in the order of files, and ChooseFile uses the row number as an index into
    // files, so the two must stay in step.
    for (const std::string& name : files) fileList->AddItem(name.c_str(), 0);

    preview = new UICaptchaImage;
    preview->Create(tal::antibot::kCaptchaWidth, tal::antibot::kCaptchaHeight);
    preview->Move(35, 81);
    AddChild(preview);

    answerEdit = new UIEditCtrl;
    answerEdit->Create(200, 16);
    answerEdit->Move(30, 183);
    answerEdit->maxLength = kMaxAnswer;
    answerEdit->borderless = 0;
    answerEdit->SetBackColor(255, 255, 255);
    answerEdit->SetFrameColor(0, 0, 0);
    answerEdit->SetTextColor(0, 0, 0, -1);
    AddChild(answerEdit);

    ButtonPictures ok = StemPictures(TAL_UI_FOLDER "btn_ok");
    ok.disabled = TAL_UI_FOLDER "btn_ok_dis.bmp";
    okButton = AddBitmapButton(*this, kOkId, 238, 181, ok, kPressableSize);
    // SetBusy only stores the state while there is no button, so it is applied again to the one
    // just made.
    SetBusy(busy);
}

void UICaptchaRegisterWnd::OnDraw() {
    DrawRoundBox(0, 0, width, height, 0xFFFFFF);
    DrawTitleBar(false, "");
    // A one-pixel frame around the preview: the picture is 220 x 90 at (35, 81), so the frame is
    // 222 x 92 at (34, 80).
    DrawRect(34, 80, 222, 92, 0x000000);
}

void UICaptchaRegisterWnd::SetBusy(int state) {
    busy = state;
    if (okButton) {
        okButton->disabled = state != 0;
        okButton->Invalidate();
    }
}

void UICaptchaRegisterWnd::ChooseFile(int row) {
    if (row < 0 || static_cast<size_t>(row) >= files.size()) return;
    selectedFile = files[static_cast<size_t>(row)];
    if (selectedFile.empty()) return;
    using tal::antibot::CaptchaPicture;
    CaptchaPicture chosen = tal::antibot::LoadCaptchaPicture(selectedFile);
    switch (chosen.result) {
        case CaptchaPicture::kUnreadable: return;
        case CaptchaPicture::kWrongSize: RegisterChat("image size error"); return;
        // The receivers inflate into 39,600 bytes: a larger picture (24 or
        // 16 bits a pixel) could be registered but never shown.
        case CaptchaPicture::kTooLarge: RegisterChat("image too large for a captcha (8 bits a pixel)"); return;
        case CaptchaPicture::kCompressFailed: RegisterChat("compress data size error"); return;
        case CaptchaPicture::kOk: break;
    }
    imageData = std::move(chosen.compressed);
    if (preview) {
        // The pixels are copied because chosen, which owns the loaded picture, is destroyed on
        // return.
        tal::antibot::CopyPicture(preview->picture, *chosen.picture);
        preview->Invalidate();
    }
    Invalidate();
}

void UICaptchaRegisterWnd::Register() {
    const std::string answer = answerEdit ? answerEdit->GetText() : std::string();
    // Counted in bytes: "abc" is refused and "abcd" passes. The edit's maxLength sets the upper
    // bound.
    if (answer.size() <= 3) {
        RegisterBox(MsgStr(kAnswerTooShortMsg), 0);
        return;
    }
    if (selectedFile.empty()) {
        RegisterBox(MsgStr(kNoFileMsg), 0);
        return;
    }
    // A name alone does not prove there is data: selectedFile is set before the file is loaded, so
    // a first choice that was refused leaves imageData empty.
    if (imageData.empty()) {
        RegisterChat("compress data size error");
        return;
    }
    if (RegisterBox(tal::FormatMessageText(MsgStr(kAskRegisterMsg), {answer}), 2) == UIMessageBox::kAnswerNo) return;
    SetBusy(1);
    // The narrowing to 16 bits loses nothing, because PrepareCaptchaPicture refuses a stream whose
    // size would not fit.
    tal::antibot::Send(tal::antibot::BuildRegister(answer, static_cast<uint16_t>(imageData.size())));
    ActiveLanguage().ClearInput();
}

int UICaptchaRegisterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    if (msg == 6 && a == kOkId) {
        // A press during a running registration is still consumed here, but starts nothing.
        if (!busy) Register();
        return 0;
    }
    if (msg == kMsgFileChosen && sender == fileList) {
        ChooseFile(static_cast<int>(a));
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
