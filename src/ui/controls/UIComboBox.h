#pragma once
// Drop-down lists: list boxes that follow the pointer with their selection
// and report the row under it on release (message 39) to a target window or
// their parent; and the combo controls that hold such a list below a
// selection text and a drop-down button and grow to show it.
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIBitmapButton;
class UIStaticText;

// What the drop-down lists share over either list-box base.
// A row's entry of a per-row list, or null outside it.
template <class T>
const T* RowAt(const std::vector<T>& list, int row) {
    return row >= 0 && static_cast<size_t>(row) < list.size() ? &list[static_cast<size_t>(row)] : nullptr;
}

template <class List>
class UIComboList : public List {
public:
    static constexpr int kMsgChosen = 39;
    static constexpr int kMsgAdd = 31;
    static constexpr int kMsgTarget = 83;
    static constexpr int kNoWindow = 346;
    static constexpr int kPopupWindowId = 26;

    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnDraw() override;
    void Resize(int w, int h) override;
    void UpdateScrollBar() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t targetId = kNoWindow;

protected:
    virtual const std::string* RowText(int row) const = 0;
    virtual uint32_t RowColour(int) const { return 0; }
    // Message 31.
    virtual void AddRow(intptr_t a, intptr_t b, intptr_t c) = 0;
    // The message 39 to the target window, or to the parent when asked.
    virtual void Report(bool parentToo);
    void DrawBox();
    void DrawRowTexts(bool centred);
    bool invalidateRoot_ = false;
};

class UIComboBox : public UIComboList<UIListBox> {
protected:
    const std::string* RowText(int row) const override;
    void AddRow(intptr_t a, intptr_t, intptr_t) override;
};

class UIComboBoxEx : public UIComboList<UIListBoxEx> {
public:
    UIComboBoxEx() { invalidateRoot_ = true; }

protected:
    const std::string* RowText(int row) const override { return RowAt(rows, row); }
    uint32_t RowColour(int row) const override;
    void AddRow(intptr_t a, intptr_t b, intptr_t) override;
};

// The slim drop-down list of the agency and login windows: a thin bar,
// fixed colours and optionally centred rows.
class UIComboBoxEx2 : public UIComboBoxEx {
public:
    static constexpr int kNaviBar = 7;
    static constexpr uint32_t kFrame = 0xC59582;
    static constexpr uint32_t kInside = 0xFCF4F0;
    static constexpr uint32_t kSelection = 0xF8D5C4;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void Resize(int w, int h) override;

    int32_t alignment = 0;  // 0 left, 1 centred
};

// The item store's sort list: drawn from whole-list bitmaps, telling only
// its parent.
class UIItemStoreComboBox : public UIComboBoxEx {
public:
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;

    uint8_t theme = 0;  // 0 blue, 1 pink
};

class UIComboBoxID : public UIComboList<UIListBoxID> {
public:
    UIComboBoxID() { invalidateRoot_ = true; }
    std::map<int32_t, int32_t> extraValues;

protected:
    const std::string* RowText(int row) const override { return RowAt(rows, row); }
    void AddRow(intptr_t a, intptr_t b, intptr_t c) override;
    void Report(bool parentToo) override;
};

// The combo controls' drop-down button (id 258) from its three faces at the
// top right of a control w wide, and the shadowed selection text left of it
// at (2, 3) showing `none`; both added to the owner.
UIBitmapButton* AddComboDropButton(UIWindow& owner, const std::string& normal, const std::string& hover,
                                   const std::string& pressed, int w);
UIStaticText* AddComboSelectionText(UIWindow& owner, const UIWindow& button, int w, const char* none);

// The combo control: a selection text, a drop-down button (id 258) and a
// drop-down list below them that shows while the control is open.
class UIComboBoxDefWnd : public UIWindow {
public:
    static constexpr int kButtonId = 258;
    static constexpr int kMsgToggle = 6;
    static constexpr int kMsgOpened = 23;
    static constexpr int kMsgChosen = 39;
    static constexpr int kMsgShowRow = 57;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void AddItem(const char* text, uint32_t colour);
    void SelectItem(int index);
    std::string GetSelectedText() const;

    UIBitmapButton* button = nullptr;
    UIComboBoxEx* list = nullptr;
    UIStaticText* text = nullptr;
    uint8_t noBorder = 0;
    uint8_t open = 0;
    int32_t backRed = 255, backGreen = 255, backBlue = 255;
    int32_t borderRed = 0, borderGreen = 0, borderBlue = 0;
    int32_t listHeight = 40;

protected:
    void ShowRow(int row);
    void Toggle();
    // The drop-down button (id 258) from its three faces, at the top right.
    void AddDropButton(const std::string& normal, const std::string& hover, const std::string& pressed, int w);
    // The shadowed selection text left of the button, showing no selection.
    void AddSelectionText(int w);
};

// A combo control whose owner names its button and background bitmaps.
class UIComboBox_BmpWnd : public UIComboBoxDefWnd {
public:
    // Instead of Create: the size, the button bitmaps base + "_out/_over/_press.bmp"
    // and the background bitmap.
    void CreateWithBitmaps(int w, int h, const std::string& buttonBase, const std::string& backgroundName);
    void OnDraw() override;

    std::string background;
};

// A see-through combo control with the slim list, in the agency's or the
// login screen's bitmaps, its text optionally centred.
class UIComboBoxDef2Wnd : public UIComboBoxDefWnd {
public:
    void OnCreate(int w, int h) override;
    void OnDraw() override;

    int32_t look = 0;  // 0 agency, 1 login
    int32_t alignment = 0;
    int32_t textYOffset = 0;
    int32_t lastCentredX = 0;

private:
    int CentredX();
};

// The item store's sort box: opens upward at x 214 of its window.
class UIItemStoreComboBoxWnd : public UIComboBoxDefWnd {
public:
    static constexpr int kStoreX = 214;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    uint8_t theme = 0;

private:
    void ToggleUpward();
};
