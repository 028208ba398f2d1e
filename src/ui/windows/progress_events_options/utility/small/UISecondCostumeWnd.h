#pragma once
// The dress room: the player tries head palettes, head styles, body palettes
// and dresses (lists from the scripts) on a turning preview of the own
// character. Nothing is sent to the server.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIComboBoxDefWnd;
class UIListBoxNavi;

struct DressChoice {
    std::string name;
    int32_t id = 0;
};

class UISecondCostumeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 259;
    static constexpr int kListId = 321;
    static constexpr int kTurnLeftId = 212;
    static constexpr int kTurnRightId = 211;
    enum Category { kHeadPalette = 0, kHeadStyle = 1, kBodyPalette = 2, kDress = 3 };

    UISecondCostumeWnd();

    bool WantsRefresh() override { return true; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The id of the category's chosen entry; 0 when the list is empty or the
    // index lies outside it.
    int32_t ChosenId(int category) const;
    void RefillList(int category);

    UIComboBoxDefWnd* categoryCombo = nullptr;
    UIListBoxNavi* nameList = nullptr;
    int32_t category = kHeadPalette;
    std::array<int32_t, 4> chosen{};
    std::array<std::vector<DressChoice>, 4> lists;
    uint32_t startTime = 0;
    int32_t direction = 0;

private:
    void LoadLists();
    void FindCurrentChoices();
};
