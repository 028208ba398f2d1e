#pragma once
// A still picture of an NPC (the first frame of its sprite's first action)
// in a small child window; a click starts the navigation to the NPC's map
// position when one was given. Quest windows make it; it has no window id.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;

class UINpcSprWnd : public UIWindow {
public:
    static constexpr int kDefaultWidth = 75;
    static constexpr int kDefaultHeight = 145;
    // Scrolls and the airship, no florin.
    static constexpr uint8_t kNaviOptions = 5;
    static constexpr int kNaviExtra = 1002;

    UINpcSprWnd() = default;
    ~UINpcSprWnd() override;

    void OnDraw() override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Loads "npc\<name>.act" and ".spr" and creates the window in the first
    // image's size, or in the default size when either file or every image is missing.
    void SetSprite(int defaultWidth, int defaultHeight, const std::string& name);
    void SetNaviTarget(const std::string& mapName, int targetX, int targetY);

    std::string naviMap;
    CActRes* act = nullptr;
    CSprRes* spr = nullptr;
    int32_t naviX = 0;
    int32_t naviY = 0;
};
