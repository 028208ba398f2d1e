#pragma once
// Windows that carry text over the world and over other windows: speech and
// tool-tip balloons, the achievement banner and the server list's one-line
// colour-coded balloon. They never take the pointer.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The face of a speaker's chat font kind (1..9); 0 is the default face.
int FaceOfFontKind(int kind);

class UIBalloonText : public UIWindow {
public:
    bool IsHitTestable() override { return false; }
    void OnProcess() override { ++frameCount; }
    void OnDraw() override;

    void AddLine(const std::string& text);
    void SetLineText(const std::string& text, int index);
    virtual void Relayout() {}

    uint8_t unusedByte = 0;
    int32_t fontHeight = 12;
    std::vector<std::string> lines;
    uint32_t textColour = 0xFFFFFF;
    uint32_t secondColour = 0;  // outline or shadow
    uint8_t flagByte = 0;
    int16_t textStyle = 0;  // the speaker's chat font kind
    uint8_t codedText = 0;  // colour codes and item-name tokens inside
    int32_t frameCount = 0;
};

class UITransBalloonText : public UIBalloonText {
public:
    void Resize(int w, int h) override;
    void Move(int newX, int newY) override;
    bool GetShadeBox(UIShadeBox& out) override;
    void OnCreate(int w, int h) override;
    bool DoDraw(bool force) override;
    void OnDraw() override;

    // Lines of at most wrapBytes bytes; false (nothing changed) for an empty text.
    bool SetText(std::string_view text, int wrapBytes);
    void AddColoredLine(const std::string& text, uint32_t colour);
    void SetColoredLine(const std::string& text, uint32_t colour);
    void SetFontHeight(int h);
    void SetBoxColor(uint32_t argb) { shade.colour = argb; }
    void Relayout() override;

    UIShadeBox shade;
    std::vector<uint32_t> lineColours;
    uint32_t borderColour = 0x5C5C5C;

protected:
    uint32_t LineColour(size_t i) const;

private:
    // The canvas follows the size when the balloon is first drawn: a balloon
    // replaced before any frame never paints one.
    bool canvasStale_ = false;
    // What the lines were last laid out from: the same text again, in the
    // same face and size, keeps its lines and measures.
    bool IsLaidOut(std::string_view text, int wrapBytes) const;
    std::string laidText_;
    int laidWrap_ = 0;
    int16_t laidStyle_ = 0;
    int32_t laidFontHeight_ = 0;
    uint8_t laidCoded_ = 0;
    // The lines and size that layout gave, to know them untouched since.
    std::vector<std::string> laidLines_;
    int laidWidth_ = 0, laidHeight_ = 0;
    bool haveLaidOut_ = false;
};

class UIAchBalloonText : public UITransBalloonText {
public:
    bool SetText(const std::string& text, int wrapBytes);
    void OnDraw() override;
    int32_t fontFace = 0;
};

class UIColorTransBalloonText : public UITransBalloonText {
public:
    void OnDraw() override;
};
