#pragma once
// The item tags of one host edit: each tagged item shows in the host's text
// as a "<name>" caption with a button over it, and the text to send has
// each caption replaced by the item's link. The control is never a window
// of the tree; the host feeds it its text and width every time it draws.
#include "script/ItemInfo.h"
#include "ui/controls/UIEditCtrl.h"

#include <string>
#include <vector>

class UIItemTagButton;

struct ItemTagRecord {
    UIWindowHandle button;
    std::string idDigits;  // at most 63
    std::string name;      // at most 127
    std::string payload;   // at most 255
    int32_t order = 0;
    UIItemTagButton* Button() const;
};

class UIItemTagCtrl : public UIEditCtrl {
public:
    static constexpr size_t kMaxTags = 3;

    ~UIItemTagCtrl() override;

    // 51..54
    virtual bool CanAddTag(const std::string& name, int hostWidth);
    virtual void AttachTagButton(UIItemTagButton* button);
    virtual void DetachTagButton(UIItemTagButton* button);
    virtual void PlaceTagButton(UIItemTagButton*, const std::string&, int) {}

    void AddItemTag(const ItemInfo& item, uint32_t colour);
    std::string MakeTagCaption(const std::string& name);
    void SetSourceText(const std::string& s, int hostWidthPx) {
        sourceText = s;
        hostWidth = hostWidthPx;
    }
    void BuildText();
    void RemoveAllTags();

    int32_t syncedTagCount = 0;
    std::vector<ItemTagRecord> tags;
    std::string sourceText;
    std::string composed;
    int32_t hostWidth = 0;

protected:
    // The edit whose text carries the captions; the caret is kept out of a
    // caption only while that edit has the focus.
    virtual UIEditCtrl* HostEdit();
    bool HostFocused();
    std::string CutName(const std::string& name);
    std::string Caption(const std::string& name) { return "<" + CutName(name) + ">"; }
    bool SyncTags();
    bool CheckTagCaption(size_t index);
    void EraseTag(size_t index);
};

// Tags of the chat, whisper and chat-room lines: the buttons stand on the
// keyboard-focus edit.
class UIItemTagOnChat : public UIItemTagCtrl {
public:
    bool CanAddTag(const std::string& name, int hostWidth) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& visible, int x) override;
};

class UIEditCtrl3;

// Tags of a mail text: the buttons stand on the compose window over the
// lines of its multi-line body.
class UIItemTagOnMail : public UIItemTagCtrl {
public:
    UIItemTagOnMail(UIWindow* composeWindow, UIEditCtrl3* body);
    ~UIItemTagOnMail() override;
    bool CanAddTag(const std::string& name, int hostWidth) override;
    void AttachTagButton(UIItemTagButton* button) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& visible, int x) override;
    int SetLines(const std::vector<std::string>& lineTexts);

    std::vector<std::string> lineTexts;

protected:
    UIEditCtrl* HostEdit() override;

private:
    UIWindowHandle window_;
    UIWindowHandle body_;
};

// Tags of a megaphone text: the buttons stand on the megaphone window over
// its single-line edit.
class UIItemTagOnMegaPhone : public UIItemTagCtrl {
public:
    static constexpr int kMegaPhoneEditId = 477;

    UIItemTagOnMegaPhone(UIWindow* megaphoneWindow, UIEditCtrl* edit);
    ~UIItemTagOnMegaPhone() override;
    bool CanAddTag(const std::string& name, int hostWidth) override;
    void AttachTagButton(UIItemTagButton* button) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& visible, int x) override;

    int32_t captionWidth = 0;

protected:
    UIEditCtrl* HostEdit() override;

private:
    UIWindowHandle window_;
    UIWindowHandle edit_;
};
