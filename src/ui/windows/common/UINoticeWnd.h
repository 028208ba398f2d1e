#pragma once
// The notice window (93): the news beside the program ("notice_patch.txt") in
// pages of 19 lines with a scroll bar, and how far the player read it, kept
// between runs in one byte ("notice_read.txt"). A notice already read to its
// end closes itself unseen. The file is read once per opening.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/common/NoticeText.h"

#include <array>
#include <cstdint>
#include <string>

class UIScrollBar;
class UIStaticText;

class UINoticeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 93;
    static constexpr int kOkId = 169, kBackId = 231, kNextId = 203;
    static constexpr int kRows = tal::ui::NoticeText::kRows;
    static constexpr uint8_t kReadToEnd = 255;
    static constexpr const char* kNoticeFile = "notice_patch.txt";
    static constexpr const char* kCheckFile = "notice_check.txt";
    static constexpr const char* kReadFile = "notice_read.txt";

    UINoticeWnd();

    void OnCreate(int w, int h) override;
    void OnDestroy() override {}
    void OnDraw() override;
    void OnMouseHover(int, int) override {}
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void ShowPage();
    // The byte OK saves for the current page and top line.
    int SavedPosition() const;

    std::array<UIStaticText*, kRows> lineTexts{};
    int lineCount = 20;
    int lastPage = 0;
    int currentPage = 0;
    std::array<int, tal::ui::NoticeText::kMaxPages> pageStarts{};
    std::array<int, tal::ui::NoticeText::kMaxPages> pageEnds{};
    int topLine = 0;
    UIScrollBar* scrollBar = nullptr;
    tal::ui::NoticeText notice;
    bool closing = false;  // queued for deletion by OnCreate

private:
    int Scroll(int step);
    void TurnPage(int delta);
    void PressOk();
};
