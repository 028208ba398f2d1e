#pragma once
// The item tags of one host edit: each tagged item shows in the host's text
// as a "<name>" caption with a button over it, and the text to send has
// each caption replaced by the item's link. The control is never a window
// of the tree; the host feeds it its text and width every time it draws.
#include "ui/controls/ItemInfo.h"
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
