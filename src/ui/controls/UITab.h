#pragma once
// Tab strips. UITab is a column of tabs drawn as one picture per chosen tab;
// UITabControl is a strip of text tabs in one of four orientations that can
// mark tabs as new, report drags and rename a tab in place. Both tell their
// window the chosen tab with message 22.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIEditCtrl;

class UITab : public UIWindow {
public:
    static constexpr int kMsgTab = 22;
    static constexpr int kMsgSetTab = 13;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The picture of the current tab; empty for an unknown set.
    std::string BitmapName() const;

    int32_t tabCount = 3;
    int32_t bitmapSet = 0;
};

class UITabControl : public UIWindow {
public:
    static constexpr int kMsgTab = 22;
    static constexpr int kMsgDrawn = 116;  // also a rename accepted
    static constexpr int kMsgDrag = 117;
    static constexpr uint32_t kDefaultFill = 0xFFFFFF;
    static constexpr uint32_t kDefaultBorder = 0xC3C3C3;
    static constexpr int kParkedAt = -100;
    static constexpr int kRefusedNameMsg = 1577;

    enum Orientation { kOpenRight = 0, kOpenDown = 1, kOpenLeft = 2, kOpenUp = 3 };

    struct Look {
        int orientation = kOpenDown;
        int thickness = 20;
        int extraLength = 0;
        bool equalLengths = false;
        bool noFill = false;
        bool renamable = false;
        uint32_t curFill = 0, otherFill = 0, curBorder = 0, otherBorder = 0;
        uint32_t curText = 0, otherText = 0;
    };

    UITabControl();

    void Setup(const Look& look);
    void AddTab(const std::string& caption);
    void Relayout();
    void ResizeToTabs();
    void RemoveTab(int index);
    void RemoveAllTabs();
    void SetCurTab(int index);
    void SetNewMark(int index, bool on);
    void SetTabFill(int index, int32_t colour);
    int GetTabCount() const { return static_cast<int>(captions.size()); }
    int HitTab(int px, int py) const;
    // Where tab i starts along the strip: tabs overlap by one pixel.
    int TabStart(int index) const;
    bool Renaming() const;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t curTab = -1;
    int32_t orientation = kOpenDown;
    int32_t thickness = 0;
    int32_t extraLength = 0;
    bool equalLengths = false;
    uint32_t curFill = kDefaultFill, otherFill = kDefaultFill;
    uint32_t curBorder = kDefaultBorder, otherBorder = kDefaultBorder;
    uint32_t curText = 0, otherText = 0;
    bool renamable = false;
    bool noFill = false;
    int32_t dragX = 0, dragY = 0;
    std::vector<std::string> captions;
    std::vector<int32_t> fills;
    std::vector<int32_t> lengths;
    UIEditCtrl* renameEdit = nullptr;
    int32_t fontSize = 12;
    std::vector<bool> newMarks;

private:
    bool Row() const { return orientation == kOpenDown || orientation == kOpenUp; }
    int Measure(const std::string& caption);
    int VerticalHeight(const std::string& caption);
    void EndRename();
    void Commit();
    void FillTab(int index, int bx, int by, int w, int h, uint32_t colour);
    void Border(int bx, int by, int w, int h, uint32_t colour);
    void DrawTab(int index, int start);
};
