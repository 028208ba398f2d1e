/*
 * Shows a skill's description in a box that takes its height from the text. Message 61 leads to
 * Show, which asks the Lua scripts for the text, hands it to the viewer and then resizes viewer
 * and window to the number of rows. shownSkillId remembers the last skill, so asking for it again
 * returns -1 and leaves the text as it is.
 */
#include "ui/windows/common/UISkillDescribeWnd.h"

#include "app/CLanguage.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kDescribeCloseInset = 14;
constexpr int kDescribeHidden = -100;
constexpr int kDescribeUnknownWidth = 33;
constexpr uint32_t kDescribeOuterFrame = 0xC3C3C3;
constexpr uint32_t kDescribeInnerFrame = 0xFFFFFF;

}  // namespace

void UISkillDescribeWnd::OnCreate(int w, int h) {
    viewer = new UITextViewer;
    viewer->Create(w - 6, h - 6);
    viewer->Move(3, 3);
    int red = 0, green = 0, blue = 0;
    GetColorChipColor(2, 2, red, green, blue);
    // Packs opaque alpha on top, then blue, green and red in the lowest byte: red 1, green 2, blue
    // 3 give 0xFF030201.
    viewer->textColour = 0xFF000000u | static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(green) << 8 |
                         static_cast<uint32_t>(red);
    // Show computes both heights from kLineHeight, so the viewer must use the same row height or
    // the text would not fit the box.
    viewer->rowHeight = kLineHeight;
    AddChild(viewer);
    shownSkillId = -1;
    closeButton = MakeCloseButton("ESC", w);
}

void UISkillDescribeWnd::OnDraw() {
    ClearDC(0xFFFF00FF);
    DrawRoundBoxFrame(0, 0, width, height, kDescribeOuterFrame);
    DrawRoundBoxFrame(2, 2, width - 4, height - 4, kDescribeInnerFrame);
}

int UISkillDescribeWnd::Show(int skillId, intptr_t a, intptr_t b, intptr_t c) {
    // Done before the test for a repeated skill, so that c shows or hides the close button even
    // when the text stays.
    if (closeButton) {
        if (c != 0)
            closeButton->Move(kDescribeHidden, kDescribeHidden);
        else
            closeButton->Move(width - kDescribeCloseInset, 3);
    }
    if (skillId == shownSkillId) return -1;
    shownSkillId = skillId;
    if (!viewer) return 0;
    viewer->ClearStrings();
    // The hover form asks the scripts for the short description.
    const int hover = a == 0 && b == 0 && c == 1 ? 1 : 0;
    std::string text;
    // The format passes three integers, job, skill and hover flag, and takes one string back into
    // text.
    if (CallLuaFunction(GetGameState().GetLuaMgr(), "GetSkillDescript", "ddd>s", GetGameState().m_identity.job,
                        skillId, hover, &text)) {
        const std::string shown = ActiveLanguage().GetCharsetTag(true) + text;
        // Only a pointer travels in the message, so the string is kept in a local that lives
        // through the call.
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(shown.c_str()), 0, 0, 1);
    } else {
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>("Unknown Skill"),
                        kDescribeUnknownWidth, 0, 0);
    }
    // Rows are counted after the text is added. Three rows make the viewer 58 high and the window
    // 64; the 6 pixels between them are the 3-pixel margins above and below.
    const int lines = viewer->GetRowCount();
    viewer->Resize(viewer->width, kLineHeight * lines + 4);
    Resize(width, kLineHeight * lines + 10);
    Invalidate();
    UIWindowMgr::GetInstance().BringToTop(this);
    return 0;
}

int UISkillDescribeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgShow) return Show(static_cast<int>(a), b, c, d);
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
