#pragma once
// The controls the frame windows' builders make (bitmap buttons, check
// boxes, caption buttons) live in the controls library above this one; it
// installs a kit here at start-up. Without a kit the builders make nothing.
#include <cstdint>
#include <string>
#include <vector>

class UIWindow;

class UIControlKit {
public:
    virtual ~UIControlKit() = default;

    // A bitmap button without pictures. Each state picture set (0 normal,
    // 1 hover, 2 pressed) grows the size the button keeps to the largest one.
    virtual UIWindow* NewBitmapButton() = 0;
    virtual void SetBitmap(UIWindow* button, int state, const std::string& name) = 0;
    virtual void GetBitmapSize(UIWindow* button, int& w, int& h) = 0;
    // null: none.
    virtual void SetToolTip(UIWindow* control, const char* text) = 0;

    virtual UIWindow* NewCheckBox() = 0;
    // Resizes the box to the picture's width plus the label's.
    virtual void SetBitmapsAndLabel(UIWindow* box, const std::string& checked, const std::string& unchecked,
                                    const char* label) = 0;
    virtual void SetCheck(UIWindow* box, bool checked) = 0;
    virtual void SetLabelFont(UIWindow* box, int height, const char* face) = 0;

    // A text button created at its own size.
    virtual UIWindow* NewCaptionButton(int width, const char* caption) = 0;

    // A one-line text label created at w x h in the label's default colour;
    // null from a kit without labels.
    virtual UIWindow* NewStaticText(int /*w*/, int /*h*/, const std::string& /*text*/) { return nullptr; }
    virtual void SetTextColour(UIWindow* /*label*/, int /*red*/, int /*green*/, int /*blue*/) {}

    // A read-only text area of w x h drawing its lines in the colour
    // (0xAABBGGRR); null from a kit without one.
    virtual UIWindow* NewTextViewer(int /*w*/, int /*h*/, uint32_t /*colour*/) { return nullptr; }
    // Clears the area's lines, then adds the text cut at lineWidth characters a line.
    virtual void SetViewerText(UIWindow* /*viewer*/, const std::string& /*text*/, int /*lineWidth*/) {}
    virtual std::vector<std::string> GetViewerLines(UIWindow* /*viewer*/) { return {}; }
    // A text link that reports a release with message 98 and its id.
    virtual UIWindow* NewLinkButton(const std::string& /*caption*/, int /*fontHeight*/, uint32_t /*colour*/,
                                    uint32_t /*hoverColour*/) {
        return nullptr;
    }
    // A picture sized to itself.
    virtual UIWindow* NewStaticBitmap(const std::string& /*name*/) { return nullptr; }
    // The character screens' background: a texture drawn `layers` times over.
    virtual UIWindow* NewImageWindow(const std::string& /*texture*/, int /*layers*/) { return nullptr; }
    // A filled bar showing a percentage, in 0x00BBGGRR colours.
    virtual UIWindow* NewBarGraph(int /*w*/, int /*h*/, uint32_t /*background*/, uint32_t /*fill*/) { return nullptr; }
    virtual void SetBarRatio(UIWindow* /*bar*/, float /*percent*/) {}
    virtual float GetBarRatio(UIWindow* /*bar*/) { return 0; }
    // A text's links in the form a window shows them: the chat window's
    // conversion while it exists, then the first navigation link's visible form.
    virtual std::string ShowLinks(const std::string& text) { return text; }
};

void SetControlKit(UIControlKit* kit);
UIControlKit* GetControlKit();
