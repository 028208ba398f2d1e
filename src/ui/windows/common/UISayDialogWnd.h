#pragma once
// The NPC's text (window 16): pages of text in a tagged-text viewer and one
// prompt button, "next" or "close", whose press answers the running mode. The
// login mode uses the same window for its terms, with its own buttons and
// request number.
#include "ui/windows/common/UINpcDialogWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UITagTextViewer;

class UISayDialogWnd : public UINpcDialogWnd {
public:
    static constexpr int kWindowId = 16;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 180;
    static constexpr uint16_t kStateBegin = 22500;
    static constexpr uint16_t kStateLine = 22503;
    static constexpr uint16_t kStateClearOnNext = 22504;
    static constexpr int kNextRequest = 22;
    static constexpr int kCloseRequest = 89;

    ~UISayDialogWnd() override;
    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    UITagTextViewer* viewer = nullptr;    // owned as a child
    std::vector<UIBitmapButton*> buttons;  // owned as children, in the order added
    int32_t requestNumber = kNextRequest;
    int32_t clearOnNextText = 0;

private:
    void OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    void AddButton(int controlId, const char* name);
    void RemoveButton(int controlId);
    void Restore(intptr_t pointer, intptr_t length);
};
