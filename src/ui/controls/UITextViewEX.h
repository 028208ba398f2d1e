#pragma once
// A text viewer that shows marked-up text as a flow of word items: each word
// and each "<...<\end>" block is a UIString child, lined up left to right and
// wrapped at the viewer's width, 21 pixels per line, scrolled by lines.
#include "ui/controls/UITextViewer.h"

#include <string>
#include <vector>

class UIString;

class UITextViewEX : public UITextViewer {
public:
    static constexpr int kLineHeight = 21;
    static constexpr int kGap = 5;

    ~UITextViewEX() override = default;

    void Setup(int px, int py, int w, int h, uint8_t isTransparent) override;
    void ClearStrings() override;
    void UpdateScrollBar() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetText(const char* text);

    std::vector<UIString*> items;
    std::vector<std::vector<UIString*>> lines;

private:
    void RemoveItems();
    void ParseText(const std::string& text);
    int AddWords(const std::string& text, int glue, int red, int green, int blue);
    UIString* MakeItem(const std::string& text);
    void LayoutLines();
    int ScrollLines(int newFirst);
};
