#pragma once
// The pet evolution window (window 261): the pet and what it evolves into,
// with their pictures, the materials the recipe asks for, and OK to send the
// evolution request when the bag holds every material.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <utility>
#include <vector>

class UITextButton;

class UIPetEvolutionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 261;
    static constexpr int kMsgPair = 142;
    static constexpr int kOkButtonId = 169;
    static constexpr int kCancelButtonId = 170;
    static constexpr int kItemDescriptionWindow = 12;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Checks the bag and the pet, then sends; false when nothing was sent.
    bool RequestEvolution();

    std::vector<UITextButton*> materialButtons;
    int32_t currentEgg = -1;
    int32_t targetEgg = -1;
    std::vector<std::pair<int32_t, int32_t>> materials;  // item id, count

private:
    void SetPair(int32_t current, int32_t target);
    void ClearButtons();
    UITextButton* MakeTextButton(const std::string& caption, int id);
    void DrawPetPicture(int32_t egg, bool rightAligned);
    std::vector<UITextButton*> nameButtons_;
};
