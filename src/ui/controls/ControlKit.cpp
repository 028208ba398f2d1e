/*
 * Builds and drives this library's controls for callers that hold only plain UIWindow pointers.
 * Each setter casts the pointer back to the concrete control and does nothing when the window is
 * null or of another type. New controls are returned without a parent, so the caller has to place
 * them. One kit object and one balloon host serve the whole program: installing publishes their
 * addresses and registers the pop-up classes, and uninstalling takes both back.
 */
#include "ui/controls/ControlKit.h"

#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/ModeBalloonHost.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIControlKit.h"
#include "ui/controls/UIString.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::ui {
namespace {

class ControlsKit : public UIControlKit {
public:
    UIWindow* NewBitmapButton() override { return new UIBitmapButton; }
    void SetBitmap(UIWindow* button, int state, const std::string& name) override {
        if (auto* b = dynamic_cast<UIBitmapButton*>(button)) b->SetBitmapName(name, state);
    }
    void GetBitmapSize(UIWindow* button, int& w, int& h) override {
        const auto* b = dynamic_cast<UIBitmapButton*>(button);
        // Both outputs are written on every path; a window that is no bitmap button reports 0 by
        // 0.
        w = b ? b->largestWidth : 0;
        h = b ? b->largestHeight : 0;
    }
    void SetToolTip(UIWindow* control, const char* text) override {
        // Buttons and check boxes each have a SetToolTip of their own, so the two types are tried
        // in turn.
        if (auto* b = dynamic_cast<UIButton*>(control)) b->SetToolTip(text);
        else if (auto* c = dynamic_cast<UICheckBox*>(control)) c->SetToolTip(text);
    }
    UIWindow* NewCheckBox() override { return new UICheckBox; }
    void SetBitmapsAndLabel(UIWindow* box, const std::string& checked, const std::string& unchecked,
                            const char* label) override {
        if (auto* c = dynamic_cast<UICheckBox*>(box)) c->SetBitmapsAndLabel(checked, unchecked, label);
    }
    void SetCheck(UIWindow* box, bool checked) override {
        if (auto* c = dynamic_cast<UICheckBox*>(box)) c->SetCheck(checked ? 1 : 0);
    }
    // The label keeps the one face check boxes draw with; only its height changes.
    void SetLabelFont(UIWindow* box, int height, const char*) override {
        // A height of zero or less leaves the label as it is. The size is stored before FitToLabel
        // so that the fit works from the new height.
        if (auto* c = dynamic_cast<UICheckBox*>(box); c && height > 0) {
            c->labelSize = height;
            c->FitToLabel();
        }
    }
    UIWindow* NewCaptionButton(int width, const char* caption) override {
        auto* button = new UIBasicButton;
        // The height passed is the one the new button already has; only the width comes from the
        // caller.
        button->Create(width, button->height);
        button->SetCaption(width, caption ? caption : "");
        return button;
    }
    UIWindow* NewTextViewer(int w, int h, uint32_t colour) override {
        auto* viewer = new UITextViewer;
        // Transparent: the box body shows behind the text.
        viewer->Setup(0, 0, w, h, 1);
        viewer->textColour = colour;
        return viewer;
    }
    void SetViewerText(UIWindow* viewer, const std::string& text, int lineWidth) override {
        auto* v = dynamic_cast<UITextViewer*>(viewer);
        if (!v) return;
        // The message adds text, so the former strings must be cleared first or the viewer would
        // show both. It carries only the address of the caller's string.
        v->ClearStrings();
        v->SendMsg(nullptr, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), lineWidth, 0, 0);
    }
    std::vector<std::string> GetViewerLines(UIWindow* viewer) override {
        const auto* v = dynamic_cast<UITextViewer*>(viewer);
        // The caller gets a copy of the rows, which later changes to the viewer do not touch.
        return v ? v->rows : std::vector<std::string>{};
    }
    UIWindow* NewLinkButton(const std::string& caption, int fontHeight, uint32_t colour, uint32_t hoverColour) override {
        auto* button = new UITextButton;
        // This interface is given no size for the button, so it starts at 1 by 1 before the
        // caption is set.
        button->Create(1, 1);
        button->SetCaption(caption, colour, 0, fontHeight, false, false);
        button->hoverColour = hoverColour;
        return button;
    }
    UIWindow* NewImageWindow(const std::string& texture, int layers) override {
        return new UIRPImageWnd(texture, layers);
    }
    UIWindow* NewStaticBitmap(const std::string& name) override {
        auto* picture = new UIStaticBitmap;
        picture->Create(1, 1);
        picture->SetBitmap(name);
        return picture;
    }
    UIWindow* NewBarGraph(int w, int h, uint32_t background, uint32_t fill) override {
        auto* bar = new UIBarGraph2;
        bar->Create(w, h);
        // Red is the low byte and blue the third: 0x00102030 gives red 48, green 32 and blue 16.
        // The shift binds tighter than the mask, so each part ends up within 0 to 255.
        bar->backRed = static_cast<int>(background & 0xFF), bar->backGreen = static_cast<int>(background >> 8 & 0xFF);
        bar->backBlue = static_cast<int>(background >> 16 & 0xFF);
        bar->fillRed = static_cast<int>(fill & 0xFF), bar->fillGreen = static_cast<int>(fill >> 8 & 0xFF);
        bar->fillBlue = static_cast<int>(fill >> 16 & 0xFF);
        bar->SetRatio(0);
        return bar;
    }
    void SetBarRatio(UIWindow* bar, float percent) override {
        if (auto* b = dynamic_cast<UIBarGraph2*>(bar)) b->SetRatio(percent);
    }
    float GetBarRatio(UIWindow* bar) override {
        const auto* b = dynamic_cast<UIBarGraph2*>(bar);
        // A window that is no bar reads as 0, the same as an empty bar.
        return b ? b->percent : 0;
    }
    std::string ShowLinks(const std::string& text) override {
        // The chat conversion runs first and its result feeds the navigation link step, which is
        // skipped while there is no tag manager.
        std::string shown = ConvertChatText(text);
        if (const CTagMgr* tags = CTagMgr::GetInstance()) shown = tags->ConvertNaviLink(shown);
        return shown;
    }
};

// Static storage keeps both addresses valid until program exit, and lets UninstallControlKit
// recognise its own objects by address.
ControlsKit g_kit;
ModeBalloonHost g_balloons;

}  // namespace

void InstallControlKit() {
    SetControlKit(&g_kit);
    SetBalloonHost(&g_balloons);
    UIComboBoxWnd::Register();
    UIComboBoxIDWnd::Register();
    UIRoundBoxTooltipWnd::Register();
}

void UninstallControlKit() {
    // The kit and the host are withdrawn only while they are still the ones installed here, so a
    // replacement set by other code stays. The window classes below are cleared without such a
    // test.
    if (GetControlKit() == &g_kit) SetControlKit(nullptr);
    if (&GetBalloonHost() == &g_balloons) SetBalloonHost(nullptr);
    UIWindowMgr::RegisterWindowClass(UIComboBoxWnd::kWindowId, nullptr);
    UIWindowMgr::RegisterWindowClass(UIComboBoxIDWnd::kWindowId, nullptr);
    UIWindowMgr::RegisterWindowClass(UIRoundBoxTooltipWnd::kWindowId, nullptr);
}

}  // namespace tal::ui
