/*
 * Builds, lays out and paints the posting window, and runs the capture cycle together with
 * UIControlRectWnd. A capture button hides this window and starts the overlay, which stores the
 * chosen area here and calls CaptureScreen; that saves the picture, resizes the window around it
 * and shows the window again. imagePath links the steps: CaptureScreen sets it, Preview loads it
 * for drawing, and Send passes it on with the text. The layout in Resize and the painting in
 * OnDraw share the same margins and notice wrapping, so they have to change together.
 */
#include "ui/windows/progress_events_options/events/social/UIConnectTwitterWnd.h"

#include "contents/twitter/SnsWindowActions.h"
#include "platform/Fs.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/social/SnsCapture.h"
#include "ui/windows/progress_events_options/events/social/UIControlRectWnd.h"
#include "ui/windows/progress_events_options/events/social/UITwitterEditCtrl3.h"
#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

#define TAL_SNS_FOLDER TAL_UI_FOLDER "sns\\"

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kNoPictureBox = 0xE7E0DF;
constexpr uint32_t kNoPictureText = 0xB3ADAC;
constexpr uint32_t kNoticeColour = 0x713C28;
constexpr int kNoPictureWidth = 300;

// The stem names three pictures: "btn_send" gives btn_send_normal.bmp, btn_send_over.bmp and
// btn_send_press.bmp. The button is made at 0, 0 because Resize places it later.
UIBitmapButton* SnsButton(UIWindow& parent, int id, const char* stem, int toolTipMsg) {
    const std::string base = std::string(TAL_SNS_FOLDER) + stem;
    UIBitmapButton* button = AddBitmapButton(
        parent, id, 0, 0, {base + "_normal.bmp", base + "_over.bmp", base + "_press.bmp"}, kPressableSize);
    button->SetToolTip(MsgStr(toolTipMsg).c_str());
    return button;
}

void SnsBitmap(UIWindow& window, int bx, int by, const char* name) {
    if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(std::string(TAL_SNS_FOLDER) + name))
        window.DrawBitmap(bx, by, bitmap, true);
}

CBitmapRes* SnsPicture(const char* name) { return tal::ui::GetUiBitmap(std::string(TAL_SNS_FOLDER) + name); }

}  // namespace

UIConnectTwitterWnd::~UIConnectTwitterWnd() = default;

// Lightens the skin's chip colour channel by channel, capped at 255 so no sum spills into the next
// byte. Red goes into the low byte: a chip of 100, 150, 200 becomes 177, 198, 210 and packs to
// 0xD2C6B1.
uint32_t UIConnectTwitterWnd::EditBackground() const {
    int r = 0, g = 0, b = 0;
    GetColorChipColor(6, 1, r, g, b);
    r = std::min(r + 77, 255);
    g = std::min(g + 48, 255);
    b = std::min(b + 10, 255);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

void UIConnectTwitterWnd::OnCreate(int, int) {
    closeButton = MakeCloseButton(nullptr);

    // The edit is created before it is coloured, since SetBarBackground does nothing until the
    // edit's own OnCreate has made the bar. The 296 x 84 given here lasts only until the Resize at
    // the end.
    edit = new UITwitterEditCtrl3;
    edit->Create(296, 84);
    edit->maxLength = UITwitterEditCtrl3::kMaxCharacters;
    const uint32_t background = EditBackground();
    edit->SetBackColor(background & 0xFF, background >> 8 & 0xFF, background >> 16 & 0xFF);
    edit->SetTextColor(49, 49, 49, -1);
    edit->SetBarBackground(background);
    AddChild(edit);
    UIWindowMgr::GetInstance().SetFocus(edit);

    wholeScreenButton = SnsButton(*this, kWholeScreenId, "btn_capture", 2954);
    areaButton = SnsButton(*this, kAreaId, "btn_capturePart", 2955);
    sendButton = SnsButton(*this, kSendId, "btn_send", 2956);

    linkBox = new UICheckBox;
    linkBox->Create(90, 12);
    linkBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", " ConnectSns");
    linkBox->windowId = kLinkBoxId;
    linkBox->state = GetGameState().m_snsConnected ? 1 : 0;
    AddChild(linkBox);

    // Until a first capture the controls stand as for the smallest preview;
    // the factory centres the window.
    Resize(tal::sns::kPreviewMinWidth, tal::sns::kPreviewMinHeight);
    placed_ = true;
}

void UIConnectTwitterWnd::FitPreviewSize(int& w, int& h) { tal::sns::FitPreview(w, h); }

void UIConnectTwitterWnd::ClampPreviewSize(int& w, int& h) { tal::sns::ClampPreview(w, h); }

// Resize uses the count to reserve height and OnDraw takes the lines to print. Both must pass the
// same wrap width, or the text would not match the room kept for it. An empty notice or a width of
// 0 or less gives no lines. The count is taken before the lines are moved out.
int UIConnectTwitterWnd::NoticeLines(int wrapWidth, std::vector<std::string>* out) {
    std::vector<std::string> lines;
    const std::string notice = MsgStr(kMsgNotice);
    if (!notice.empty() && wrapWidth > 0) WrapTextToLines(notice.c_str(), lines, wrapWidth, 0, 11, 0);
    const int count = static_cast<int>(lines.size());
    if (out) *out = std::move(lines);
    return count;
}

// With a fitted preview of 300 x 200 and a two-line notice the window is 318 wide and 200 + 27 +
// 82 + 29 + 26 + 17 = 381 high. The edit is then 296 wide and stands at 11, 232; the notice height
// cancels out, so the edit's top is h + 32 however many lines there are. The null checks let this
// run before OnCreate has made the controls.
void UIConnectTwitterWnd::Resize(int w, int h) {
    FitPreviewSize(w, h);
    ClampPreviewSize(w, h);
    const int editWidth = w - 4;
    const int windowWidth = w + 2 * margin;
    const int notice = kNoticeLineHeight * NoticeLines(windowWidth - 2 * margin - kNoticeIndent);
    const int windowHeight = h + 27 + kEditHeight + buttonBarHeight + notice + 17;
    UIWindow::Resize(windowWidth, windowHeight);
    if (closeButton) closeButton->Move(w + 4, 3);
    if (edit) {
        edit->Resize(editWidth, kEditHeight);
        edit->Move((windowWidth - editWidth) / 2,
                   windowHeight - kEditHeight - editBorder - buttonBarHeight - margin - notice - 1);
    }
    if (wholeScreenButton && areaButton && sendButton) {
        const int bw = wholeScreenButton->width, bh = wholeScreenButton->height;
        const int bx = windowWidth - 3 * bw - 13, by = windowHeight - bh - 4;
        wholeScreenButton->Move(bx, by);
        areaButton->Move(bx + bw + 4, by);
        sendButton->Move(bx + 2 * bw + 8, by);
    }
    if (linkBox) {
        const std::string title = MsgStr(kMsgTitle);
        linkBox->Move(GetTextWidth(title.c_str(), 0, 0, 12, false, false) + 11, windowHeight - 20);
    }
    // OnCreate sets placed_ only after its own Resize, so the first placing is left to the factory
    // and later size changes centre the window again.
    if (placed_) {
        const UIWindowMgr& windows = UIWindowMgr::GetInstance();
        Move((windows.GetScreenWidth() - windowWidth) / 2, (windows.GetScreenHeight() - windowHeight) / 2);
    }
    InvalidateTree();
}

// Loads the picture once per path. The path is remembered before the file is read, so a picture
// that fails to load stays null and is not read again at each draw until imagePath changes.
CBitmapRes* UIConnectTwitterWnd::Preview() {
    if (imagePath.empty()) return nullptr;
    if (imagePath != previewPath_) {
        previewPath_ = imagePath;
        preview_.reset();
        std::vector<uint8_t> bytes;
        auto bitmap = std::make_unique<CBitmapRes>();
        if (tal::platform::ReadWholeFile(imagePath, bytes) &&
            bitmap->LoadByExt(imagePath.c_str(), bytes.data(), bytes.size(), false))
            preview_ = std::move(bitmap);
    }
    return preview_.get();
}

void UIConnectTwitterWnd::OnDraw() {
    const std::string title = MsgStr(kMsgTitle);
    ClearDC(kWhite);
    DrawTitleBar(false, title.c_str());
    DrawButtonBar(2, 0, 1);

    // The preview's size comes from the stored capture area, not from the bitmap. An area that is
    // empty after fitting drops the path, so the box with the "no picture" text is drawn instead.
    int previewWidth = right - left, previewHeight = bottom - top;
    FitPreviewSize(previewWidth, previewHeight);
    if (previewWidth < 1 || previewHeight < 1) imagePath.clear();

    const int editTop = edit ? edit->y : height - kEditHeight;
    const int editBottom = edit ? edit->y + edit->height : height;
    if (CBitmapRes* picture = Preview()) {
        DrawBitmapPart((width - previewWidth) / 2, (editTop + 17) / 2 - previewHeight / 2 - 1, previewWidth,
                       previewHeight, picture, false);
    } else {
        const int boxTop = 26, boxHeight = std::max(editTop - editBorder - 1 - boxTop, 0);
        FillBox(margin, boxTop, kNoPictureWidth, boxHeight, kNoPictureBox);
        const std::string none = MsgStr(kMsgNoPicture);
        DrawTextCentered(margin, boxTop + boxHeight / 2 - 7, none.c_str(), kNoPictureWidth, 0, 14, kNoPictureText,
                         false);
    }

    // The notice under the text, with its caution mark and two ornaments.
    const int noticeTop = editBottom + editBorder + margin / 2;
    std::vector<std::string> lines;
    NoticeLines(width - 2 * margin - kNoticeIndent, &lines);
    SnsBitmap(*this, margin - 4, noticeTop, "ico_caution.bmp");
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(margin + kNoticeIndent, noticeTop + static_cast<int>(i) * kNoticeLineHeight, lines[i].c_str(), 0, 0,
                11, kNoticeColour, false, false);
    if (CBitmapRes* ornament = SnsPicture("deco_left.bmp"))
        DrawBitmap(2, noticeTop - ornament->height, ornament, true);
    if (CBitmapRes* ornament = SnsPicture("deco_corner.bmp"))
        DrawBitmap(width - ornament->width - 2, height - buttonBarHeight - ornament->height, ornament, true);

    if (edit) {
        // The text's frame in its own colour.
        FillBox(edit->x - editBorder, edit->y - 3, edit->width + 2 * editBorder, 88, EditBackground());
        // The first draw puts in the tag text with the caret behind it. The check below runs at
        // each draw, so a text the player has deleted completely is replaced by the prompt.
        if (firstDraw) {
            firstDraw = 0;
            edit->SetText(("   #" + MsgStr(kMsgTag) + "#Talvenor").c_str());
            edit->MoveCaretToEnd();
        }
        if (edit->GetTextLength() == 0) edit->SetText(MsgStr(kMsgPrompt).c_str());
    }
    TextOut(5, height - 20, title.c_str(), 0, 0, 12, 0, false, false);
}

// Message 6 carries the control's id in a, and for the link box its new check state in b. Other
// messages and unknown ids go to the base class.
int UIConnectTwitterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIConnectSnsWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kWholeScreenId: StartCapture(UIControlRectWnd::kWholeScreen); return 0;
    case kAreaId: StartCapture(UIControlRectWnd::kArea); return 0;
    case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kWindowId); return 0;
    case kLinkBoxId: tal::twitter::OnConnectCheckClicked(b != 0); return 0;
    case kSendId: Send(); return 0;
    default: return UIConnectSnsWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIConnectTwitterWnd::Send() {
    const std::string text = edit ? edit->GetText() : std::string();
    // The window closes only when OnPostClicked returns true; otherwise text and picture stay for
    // another try. Nothing follows the close message, as it asks the manager to delete this
    // window.
    if (tal::twitter::OnPostClicked(text, imagePath)) SendMsg(this, 6, kCloseId);
}

void UIConnectTwitterWnd::SetLinked(int state) {
    if (linkBox) linkBox->SetCheckQuiet(state ? 1 : 0);
}

// The window hides first so that it is not in the picture. CaptureScreen shows it again once the
// overlay has handed over its area; without an overlay nothing would, so it is shown here.
void UIConnectTwitterWnd::StartCapture(int mode) {
    SetShow(0);
    auto* overlay = dynamic_cast<UIControlRectWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIControlRectWnd::kWindowId));
    if (overlay) overlay->Start(mode);
    else SetShow(1);
}

// Needs SetCaptureRect to have run first. A click without a drag gives a height of 0 and skips the
// saving. A failed save clears imagePath and returns to the smallest layout, and the window is
// shown again on each path.
void UIConnectTwitterWnd::CaptureScreen() {
    const int areaWidth = right - left, areaHeight = bottom - top;
    if (areaWidth >= 1 && areaHeight >= 1) {
        const std::string folder = tal::sns::CaptureFolder();
        // No folder, no picture: the window comes back as it was.
        const std::string path = folder.empty() ? std::string() : tal::sns::NextCapturePath(folder, tal::sns::CaptureCounter());
        if (!path.empty()) {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            if (tal::sns::SaveScreenArea(path, left, top, right, bottom)) {
                imagePath = path;
                windows.SendMsg(1, path + " is Saved.", kSavedColour);
                Resize(areaWidth, areaHeight);
            } else {
                windows.SendMsg(1, path + " failed to save", kSavedColour);
                imagePath.clear();
                Resize(tal::sns::kPreviewMinWidth, tal::sns::kPreviewMinHeight);
            }
        }
    }
    SetShow(1);
    Invalidate();
}
