#pragma once
// A list box whose texts may hold navigation tags, item tags and item links:
// each tag is shown in a short visible form with an underlined button over
// it that scrolls with the rows and opens the navigation or the item.
#include "script/ItemInfo.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UITextButton.h"

#include <cstdint>
#include <string>
#include <vector>

class UITagButton : public UITextButton {
public:
    static constexpr int kMsgTakeItem = 148;

    void OnLBtnUp(int px, int py) override;

    ItemInfo item;
    std::vector<std::string> fields;
};

class UITagListBox : public UIListBox {
public:
    static constexpr int kMsgAddText = 29;
    static constexpr int kMsgTag = 98;
    static constexpr int kOutlineWidth = 138;

    struct STagInfoV2 {
        int32_t kind = 0;
        int32_t start = 0, end = 0;
        std::string display;
        std::string info;
    };

    UITagListBox();

    void ClearStrings() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnLBtnUp(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void AddText(const char* text, int lineWidth, int barRoom, int byPixels);
    static std::string ConvertTags(const std::string& text, std::vector<STagInfoV2>& infos);
    void AddTaggedText(const std::string& display, const std::vector<STagInfoV2>& infos, int lineWidth);
    void PlaceButtons();

    std::vector<UITagButton*> tagButtons;

private:
    void CreateTagButton(const STagInfoV2& info, int firstRow);
};
