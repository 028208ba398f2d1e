#pragma once
// The book (106): a book item's text page by page, 19 lines a page, with a
// bookmark per server, character and book in the registry; or, read aloud,
// hidden while a balloon at the top of the screen and the chat window show
// one line every four seconds.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UITextViewer;

class UIBookWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 106;
    static constexpr int kMsgOpen = 94;
    static constexpr int kMsgShowPage = 92;
    static constexpr int kMsgReadAloud = 93;
    static constexpr int kMsgClose = 114;
    static constexpr int kMsgLeftKey = 20;
    static constexpr int kMsgRightKey = 21;
    static constexpr int kReadMode = 272;
    static constexpr int kBookmarkId = 341;
    static constexpr int kPrevPageId = 339;
    static constexpr int kNextPageId = 340;
    static constexpr int kLinesPerPage = 19;
    static constexpr uint32_t kReadAloudMs = 4000;
    static constexpr uint32_t kReadAloudColour = 0xE1E4FF;
    // The book name's buffer: 99 bytes and the terminating zero.
    static constexpr size_t kBookNameBytes = 100;
    // Each of the server and character names in the bookmark's key.
    static constexpr size_t kKeyNameBytes = 64;

    ~UIBookWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // "book\<id>.txt" (the language folder first for service type 10), localised.
    static std::string BookFileName(const std::string& idText);
    // The registry key of the player's bookmarks; a "\" or "%" in the server
    // or character name is escaped, so that neither makes or reaches another key.
    static std::string BookmarkKey();
    static int ReadBookmark(const std::string& bookName);
    void SaveBookmark();
    static std::string StripColorCodes(const std::string& line);
    // Display lines of the file's text; the "%RRGGBB" header sets the page colour.
    void LoadText(const std::string& text);

    UITextViewer* viewer = nullptr;
    UIWindowHandle balloon;
    std::string bookName;
    int32_t lineCount = 0;
    int32_t pageCount = 0;
    int32_t page = 1;
    int32_t readLine = 0;
    uint32_t readTime = 0;
    bool readAloud = false;
    int32_t pageRed = 0, pageGreen = 0, pageBlue = 0;
    std::vector<std::string> lines;

private:
    void Open(const char* idText, intptr_t mode, int requestedPage);
    void ShowPage(int requested);
    void SwitchReadAloud(int requested);
    // 0: the bookmark; beyond the last page: the first.
    int ResolvePage(int requested) const;
    void RemoveBalloon();
    void CloseBook();
    uint32_t PageColourGdi() const;
};
