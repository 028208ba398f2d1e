#pragma once
// The list of places a warp skill can lead to (window 39): one row per
// destination, then "cancel"; the pick goes back with the skill id.
#include "ui/windows/common/UINpcDialogWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIListBox;

class UIChooseWarpWnd : public UINpcDialogWnd {
public:
    static constexpr int kWindowId = 39;
    static constexpr uint16_t kStateBegin = 21950;
    static constexpr uint16_t kStateDestination = 21953;
    static constexpr int kWarpRequest = 74;

    UIChooseWarpWnd();
    ~UIChooseWarpWnd() override;
    void OnCreate(int w, int h) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The row a destination shows.
    static std::string RowTextOf(const std::string& destination);

    UIListBox* list = nullptr;  // owned as a child
    int32_t skillId = 0;
    std::vector<std::string> destinations;

private:
    void OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    void Answer(const std::string& destination);
    void Restore(intptr_t pointer, intptr_t length);
};
