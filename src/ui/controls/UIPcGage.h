#pragma once
// Gauges: small bars of fixed colours for hit points, spell points, monsters,
// the player's own values and cast times. They are never hit by the pointer.
#include "ui/framework/UIWindow.h"

#include <cstdint>

class UIGage : public UIWindow {
public:
    bool IsHitTestable() override { return false; }

    uint32_t frameColour = 0x9B1914;
    uint32_t emptyColour = 0x444444;
    uint32_t fillColour = 0x25EA16;
    uint32_t secondColour = 0xDB651D;
    uint32_t lowColour = 0x1616EA;
    uint32_t thirdColour = 0xE1E4FF;
    uint32_t thirdLowColour = 0x1616EA;
    uint32_t spareColour = 0x60C0FF;

protected:
    // A bar's filled part: width x percent / 100 - 2 pixels from (1, barY).
    void FillPart(int percent, int barY, int barHeight, uint32_t colour);
};

class UIPcGage : public UIGage {
public:
    ~UIPcGage() override { NoteOutsideChange(); }

    // Counts the changes to the place, visibility, size or mode (and the
    // ends) of the gauges actors keep over their heads, made by anyone but
    // the keeping actor's own placing (KeeperMove, KeeperShow). The actor's
    // per-tick check compares this count and its own inputs instead of
    // reading the window, which costs a few cache lines a tick.
    static uint32_t OutsideChanges() { return outsideChanges_; }
    // An actor now keeps the gauge: from here on its changes are counted.
    void Keep() { kept_ = true; }
    void KeeperMove(int newX, int newY) { UIGage::Move(newX, newY); }
    void KeeperShow(int flag) { UIGage::SetShow(flag); }
    void Move(int newX, int newY) override {
        UIGage::Move(newX, newY);
        NoteOutsideChange();
    }
    void SetShow(int flag) override {
        UIGage::SetShow(flag);
        NoteOutsideChange();
    }
    void Resize(int w, int h) override {
        UIGage::Resize(w, h);
        NoteOutsideChange();
    }
    void OnCreate(int w, int h) override {
        UIGage::OnCreate(w, h);
        NoteOutsideChange();
    }

    void SetValue(int current, int maximum) {
        cur1 = current;
        max1 = maximum;
        Invalidate();
    }
    void SetValue2(int current, int maximum) {
        cur2 = current;
        max2 = maximum;
        Invalidate();
    }
    // The two-bar flag; the actors also park a hidden gauge at 2.
    void SetMode(int value) {
        if (mode == value) return;
        mode = value;
        NoteOutsideChange();
        Invalidate();
    }
    // Cleared by the actors to keep the gauge hidden.
    bool Enabled() const { return enabled_ != 0; }
    void SetEnabled(bool on) {
        enabled_ = on ? 1 : 0;
        NoteOutsideChange();
    }
    void SetEmptyColor(uint32_t colour) { emptyColour = colour; }

    void OnDraw() override;

    int32_t mode = 0;
    int32_t cur1 = 0, max1 = 0;
    int32_t cur2 = 0, max2 = 0;

private:
    // A gauge no actor has placed yet is in no actor's memory: its changes
    // need no count (new gauges come by the dozen in a crowd).
    void NoteOutsideChange() {
        if (kept_) ++outsideChanges_;
    }

    uint8_t enabled_ = 1;
    bool kept_ = false;
    static inline uint32_t outsideChanges_ = 0;
};

class UIMonsterGage : public UIPcGage {
public:
    UIMonsterGage();
    void OnDraw() override;

    int32_t lowThreshold = 25;
};

// Reads the player's values through pointers at every drawing.
class UIPlayerGage : public UIGage {
public:
    static constexpr int kThirdOnly = 7;
    static constexpr int kThreeBars = 8;

    bool WantsRefresh() override { return true; }
    void SetMode(int value) { mode = value; }
    void SetSources(const int32_t* current, const int32_t* maximum) {
        cur1 = current;
        max1 = maximum;
    }
    void SetSources2(const int32_t* current, const int32_t* maximum) {
        cur2 = current;
        max2 = maximum;
    }
    void SetSources3(const int32_t* current, const int32_t* maximum) {
        cur3 = current;
        max3 = maximum;
    }
    void OnDraw() override;

    int32_t mode = 0;
    const int32_t *cur1 = nullptr, *max1 = nullptr;
    const int32_t *cur2 = nullptr, *max2 = nullptr;
    const int32_t *cur3 = nullptr, *max3 = nullptr;
};

// The cast bar: the progress between its actor's cast start and end.
class UIRechargeGage : public UIGage {
public:
    void SetProgress(uint32_t done, uint32_t all) {
        progress = done;
        total = all;
        Invalidate();
    }
    void OnDraw() override;

    uint32_t progress = 0;
    uint32_t total = 100;
};
