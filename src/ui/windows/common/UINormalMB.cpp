/*
 * Setup builds the whole box in one pass: strings, size and centred position first, then the
 * optional picture, the text viewer and the buttons. A press comes back to SendMsg as message 6
 * with the button's id, where a registered callback takes precedence over the owner. Message 57
 * swaps the viewer's text later, and other messages go on to UIFrameWnd.
 */
#include "ui/windows/common/UINormalMB.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kDefaultTitleMsg = 3700;
constexpr int kTextTop = 22;
constexpr int kPictureLeft = 10;
constexpr int kButtonRowFromBottom = 24;
constexpr int kOneButtonFromRight = 46;
constexpr int kOkFromRight = 91;
constexpr float kCharWidth = 7.5f;

}  // namespace

// The three strings end up in members or child controls. A null text becomes empty, and a null
// title falls back to message 3700.
void UINormalMB::Setup(SetupRecord setup) {
    owner = UIWindowHandle(setup.owner);
    text = setup.text ? setup.text : "";
    title = setup.title ? setup.title : MsgStr(kDefaultTitleMsg);
    const int w = setup.width, h = setup.height;
    Create(w, h);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    Move(static_cast<int>((mgr.GetScreenWidth() - w) * 0.5), static_cast<int>((mgr.GetScreenHeight() - h) * 0.5));

    // Keeps 10 pixels free on both sides of the text. In a box 280 wide without a picture the
    // viewer starts at 10 and is 260 wide; a picture 50 wide gives textLeft 60, so it starts at 70
    // and is 200 wide.
    int textLeft = 0;
    if (setup.picture) {
        auto* picture = new UIStaticBitmap;
        picture->Create(1, 1);
        picture->SetBitmap(setup.picture);
        picture->Move(kPictureLeft, kTextTop);
        AddChild(picture);
        textLeft = kPictureLeft + picture->width;
    }

    viewer = new UITextViewer;
    viewer->Setup(textLeft + 10, kTextTop, w - textLeft - 20, h - 55, 1);
    viewer->textColour = GetColorChipGdi(2, 2);
    viewer->Invalidate();
    AddChild(viewer);
    // The last argument is the line width in characters, taken from the box width: 280 / 7.5 is
    // cut to 37. It ignores the picture.
    viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()),
                    static_cast<int>(static_cast<float>(w) / kCharWidth));

    const int row = h - kButtonRowFromBottom;
    switch (setup.buttonSet) {
    case kSetOk:
        AddButton(kOkOnly, "btn_ok", w - kOneButtonFromRight, row);
        defaultControlId = kOkOnly;
        break;
    case kSetOkCancel:
        AddButton(kYes, "btn_ok", w - kOkFromRight, row);
        AddButton(kNo, "btn_cancel", w - kOneButtonFromRight, row);
        cancelControlId = kNo;
        // A value such as 256 has a zero low byte and so makes Cancel the default.
        defaultControlId = (setup.okIsDefault & 0xFF) != 0 ? kYes : kNo;
        break;
    case kSetCancel:
        AddButton(kCancelOnly, "btn_cancel", w - kOneButtonFromRight, row);
        defaultControlId = kCancelOnly;
        break;
    default:
        break;  // no buttons: only the opener closes the box
    }
}

void UINormalMB::AddButton(int id, const char* stem, int bx, int by) {
    AddBitmapButton(*this, id, bx, by, StemPictures(std::string(TAL_UI_FOLDER) + stem));
}

// A second call for the same id replaces the first; a null function leaves the answer to the
// owner.
void UINormalMB::SetButtonCallback(int id, ButtonCallback function) { callbacks[id] = function; }

void UINormalMB::OnDraw() {
    const int top = DrawTitleBar(false, title.c_str());
    DrawBody(top, 0, nullptr);
}

int UINormalMB::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6: {
        // Enter and Escape arrive here too; only the first answer counts.
        if (answered) return 0;
        // Set before the answer goes out, so a message 6 arriving while the callback or owner runs
        // is dropped.
        answered = true;
        const int id = static_cast<int>(a);
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        const auto it = callbacks.find(id);
        if (it != callbacks.end() && it->second) {
            it->second();
        } else if (UIWindow* to = owner.Get(); to && !mgr.IsRemovalQueued(to)) {
            // An owner already closed, or closing, hears nothing.
            to->SendMsg(this, 6, kAnswerId, id, 0, 0);
        }
        // Comes after the answer because the owner receives this box as the sender. Any id ends
        // the box, even one without a button.
        mgr.RemoveWindow(this);
        return 0;
    }
    // Changes only what the viewer shows: GetText still returns the text from Setup. A null
    // pointer clears the box, and the wrap is a fixed 38 characters whatever the width.
    case kMsgReplaceText:
        if (!viewer) return 0;
        viewer->ClearStrings();
        viewer->SendMsg(this, UITextViewer::kMsgAddText, a ? a : reinterpret_cast<intptr_t>(""), kReplaceWrap);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
