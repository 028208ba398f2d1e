#pragma once
// The ammunition and making recipes to choose from (window 94), by item id;
// the list kind comes from the server and goes back with the choice.
#include "ui/windows/common/UIItemIdentifyWnd.h"

class UIMakingArrowListWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 94;
    static constexpr uint16_t kStateBegin = 22100;
    static constexpr uint16_t kStateKind = 22102;
    static constexpr uint16_t kStateItem = 22103;
    static constexpr int kArrowRequest = 153;
    static constexpr int kMakingRequest = 207;

    UIMakingArrowListWnd();
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    int16_t listKind = 0;

protected:
    void PressOk() override;
    void PressCancel() override;
    void Append(intptr_t a, intptr_t b) override;
    void Restore(intptr_t pointer, intptr_t length) override;

private:
    void Answer(int32_t itemId);
};
