#pragma once
// The skills the server offers to cast or to copy (window 99), by skill id;
// the list kind comes from the server and goes back with the choice.
#include "ui/windows/common/UIItemIdentifyWnd.h"

class UISpellListWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 99;
    static constexpr int kSpellRequest = 163;
    static constexpr int kKindSpellRequest = 256;

    UISpellListWnd();
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::vector<int32_t> skillIds;
    int16_t listKind = 0;

protected:
    void PressOk() override;
    void PressCancel() override;
    bool Handles(int msg) const override;
    void Append(intptr_t a, intptr_t b) override;
    void DrawEntry(int index, int top) override;
    void DrawListTitle() override;

private:
    void Answer(int32_t skillId);
};
