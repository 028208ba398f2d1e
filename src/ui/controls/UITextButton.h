#pragma once
// Buttons whose face is text: a caption drawn in a colour that changes on
// hover (the base of the link and tag buttons), the navigation-link button,
// and image buttons with captions.
#include "ui/controls/UIButton.h"

#include <functional>
#include <string>
#include <vector>

class UITextButton : public UIButton {
public:
    static constexpr int kMsgLinkClick = 98;
    static constexpr int kMsgRightClick = 99;

    UITextButton() = default;

    void OnDraw() override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;

    void SetCaption(const std::string& text, uint32_t colour, int face, int size, bool isOutlined,
                    bool isUnderlined);
    void FitToCaption();
    // As FitToCaption, then cut with "..." to a smaller width and sized to it.
    void FitCaption(int boxWidth, int boxHeight);
    void CenterIn(int boxWidth, int boxHeight);
    std::string GetParam(size_t index) const { return index < params.size() ? params[index] : std::string(); }
    int GetParamCount() const { return static_cast<int>(params.size()); }

    uint32_t currentColour = 0;
    uint32_t normalColour = 0;
    uint32_t hoverColour = 0;
    uint32_t outlineColour = 0xFFFFFF;
    bool outlined = false;
    bool underlined = false;
    int fontSize = 12;
    int fontFace = 0;
    std::string shownCaption;
    std::vector<std::string> params;

protected:
    // The release half for message msg (98 left, 99 right).
    void Release(int px, int py, int msg);
};

// A caption over a navigation link; a press sets the navigation target.
class UINaviLinkButton : public UITextButton {
public:
    // What a press asks of the navigation: map name and cell.
    using MapTargetHandler = std::function<void(const std::string& map, int x, int y)>;
    static void SetMapTargetHandler(MapTargetHandler handler);

    void OnLBtnDown(int px, int py) override;
    std::string GetLinkText() const { return linkText; }

    std::string linkText;
    int32_t lineX = 0;
    int32_t lineNumber = 0;
};

class UIBmpTextButton : public UIBitmapButton {
public:
    struct CaptionStyle {
        int look = 0;
        int x = 0, y = 0;
        int size = 12;
        int bold = 0;
        uint32_t colour = 0;
        bool shadow = false;
    };
    static constexpr int kCentred = -1000;

    void SetCaption(const std::string& text) {
        caption = text;
        Invalidate();
    }
    void SetCaptionStyle(int look, int size, uint32_t colour, int bold, bool shadow, int sx, int sy);
    void OnDraw() override;
    // The caption of a look (0 normal .. 3 disabled) in its first style, or
    // centred with the look's fixed colours; image radio buttons draw theirs so too.
    static void DrawCaption(UIWindow& target, const std::string& text, const std::vector<CaptionStyle>& styles,
                            int look);

    std::vector<CaptionStyle> styles;
};

class UIBmpTextButton2 : public UIBitmapButton {
public:
    struct CaptionRecord {
        std::string text;
        int unused = 0;
        int x = 0, y = 0;
        int size = 12;
        bool bold = false;
        uint32_t colour = 0;
        bool shadow = false;
    };

    void SetCaptionRecord(const CaptionRecord& record, int index);
    bool GetCaptionRecord(int index, CaptionRecord& out) const;
    void SetCaptionText(int index, const std::string& text);
    void OnDraw() override;

    std::vector<CaptionRecord> records;
};
