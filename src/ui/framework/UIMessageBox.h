#pragma once
// The message box the window manager runs modally or opens modeless. Least
// seam for the common windows: text, the second text as a caption, OK (172)
// and, for kinds other than 0, Cancel (173) buttons; a modal box stores the
// pressed button's id as the manager's modal result, a modeless one closes
// itself. The common windows fill in its looks.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIMessageBox : public UIFrameWnd {
public:
    static constexpr int kOkId = 172;
    static constexpr int kCancelId = 173;
    static constexpr int kCloseId = 169;

    UIMessageBox() = default;

    // Creates the box at the size, centred as the 640 x 480 layout puts it.
    void Init(const std::string& text, int kind, int flags, int timeoutMs, const std::string& text2, int w, int h,
              uint8_t modal, UIWindow* owner);
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    const std::string& Text() const { return text_; }
    bool KeepsText() const { return keepText_; }
    int Kind() const { return kind_; }
    // The button of an id, for the input tests; null when the box has none.
    UIWindow* Button(int id) const;

protected:
    virtual void OnButton(int id);

    std::string text_;
    std::string caption_;
    int kind_ = 0;
    int timeoutMs_ = 0;
    uint8_t modal_ = 0;
    bool keepText_ = false;
};

// A box that answers by itself (172) once its time has passed; a non-zero
// time shows the whole seconds left through the text as a format.
class UIMessageBoxAutoreturn : public UIMessageBox {
public:
    void Setup(const std::string& text, int timeMs);
    void OnProcess() override;
    void OnDraw() override;

private:
    uint32_t start_ = 0;
    int shownSeconds_ = -1;
};
