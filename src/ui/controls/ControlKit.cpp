#include "ui/controls/ControlKit.h"

#include "ui/controls/ModeBalloonHost.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/framework/UIControlKit.h"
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
        w = b ? b->largestWidth : 0;
        h = b ? b->largestHeight : 0;
    }
    void SetToolTip(UIWindow* control, const char* text) override {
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
        if (auto* c = dynamic_cast<UICheckBox*>(box); c && height > 0) c->labelSize = height;
    }
    UIWindow* NewCaptionButton(int width, const char* caption) override {
        auto* button = new UIBasicButton;
        button->Create(width, button->height);
        button->SetCaption(width, caption ? caption : "");
        return button;
    }
};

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
    if (GetControlKit() == &g_kit) SetControlKit(nullptr);
    if (&GetBalloonHost() == &g_balloons) SetBalloonHost(nullptr);
    UIWindowMgr::RegisterWindowClass(UIComboBoxWnd::kWindowId, nullptr);
    UIWindowMgr::RegisterWindowClass(UIComboBoxIDWnd::kWindowId, nullptr);
    UIWindowMgr::RegisterWindowClass(UIRoundBoxTooltipWnd::kWindowId, nullptr);
}

}  // namespace tal::ui
