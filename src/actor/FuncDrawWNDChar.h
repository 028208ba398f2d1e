#pragma once
// One character figure (body, head, three headgears, a robe) drawn inside a
// window from plain look numbers, not from an actor: a window builds one in
// its OnDraw, draws it once and drops it. The order is fixed (robe, body,
// robe, head, headgear by priority); nothing has depth.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CActRes;
class CSprRes;
class UIWindow;

// Resources of one layer, borrowed from the resource manager.
struct CSpriteResPair {
    virtual ~CSpriteResPair() = default;
    CSprRes* sprite = nullptr;
    CActRes* act = nullptr;
};

class FuncDrawWNDChar {
public:
    enum Slot {
        kRobeBehind = 0,
        kBody = 1,
        kHead = 2,
        kMiddle = 3,
        kTop = 4,
        kBottom = 5,
        kRobeAsHeadgear = 6,
        kRobeOver = 7,
    };

    FuncDrawWNDChar(UIWindow* target, int x, int y, uint8_t sex, int16_t job, int16_t costume, int16_t head,
                    int16_t bottom, int16_t top, int16_t middle, int robe, uint8_t variantJob, int mountVariant,
                    int bodyPalette, int headPalette, int action, int motionIndex, int startTime);
    virtual ~FuncDrawWNDChar();

    // asQuads: screen quads over the window; otherwise copies into its canvas.
    void Draw(int asQuads);
    // Slots back to front.
    std::vector<int> GetLayerOrder();
    void LoadLayerSprites(const std::vector<int>& order);
    CSpriteResPair GetLayerPair(int slot) const;

    bool HelmRobe() const { return helmRobe_; }
    bool RobeOnTop() const { return robeOnTop_; }
    int HeadOffsetX() const { return headOffsetX_; }
    int HeadOffsetY() const { return headOffsetY_; }

private:
    void InitRobeRules();
    int ItemOf(int slot) const;

    UIWindow* target_;
    int x_, y_;
    uint8_t sex_;
    int16_t job_, costume_, head_;
    int16_t bottom_, top_, middle_;
    int robe_;
    uint8_t variantJob_;
    int mountVariant_;
    int bodyPalette_, headPalette_;
    int action_, motionIndex_;
    int startTime_;
    bool helmRobe_ = false;
    bool robeOnTop_ = true;
    std::map<int, CSpriteResPair> layers_;
    std::string bodyPaletteName_, headPaletteName_;
    int headOffsetX_ = 0, headOffsetY_ = 0;
};
