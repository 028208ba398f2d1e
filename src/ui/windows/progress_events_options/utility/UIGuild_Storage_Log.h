#pragma once
// The guild storage log window (window 253): ten log entries a page, with an
// in or out icon, the item, the amount and the entry's two texts, under three
// tabs (every entry, put in, taken out) and page buttons. It only pages
// through GuildStorageLog's lists, whose sizes it takes when it is made.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <string>
#include <vector>

class UIStaticText;
class UITabControl;
struct GuildStorageLogEntry;

class UIGuild_Storage_Log : public UIFrameWnd {
public:
    static constexpr int kWindowId = 253;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kPrevId = 231;
    static constexpr int kNextId = 203;
    static constexpr int kCloseButtonId = 169;
    static constexpr uint32_t kCurrentTabFill = 0xC89623;

    UIGuild_Storage_Log();
    ~UIGuild_Storage_Log() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Fills the rows of the current page once after a page or tab change;
    // draws the page text every time.
    void FillRows();
    // "%02d / %02d" of the page and the current tab's page count.
    std::string PageText() const;

    std::array<std::array<UIStaticText*, 4>, kRowsPerPage> rows{};
    int curTab = 0;
    UITabControl* tabs = nullptr;
    int page = 1;
    std::array<int, 3> pageCounts{};
    int nextEntry = 0;
    int nextRow = 1;
    std::array<int, 3> counts{};
    std::vector<int> rowKinds;
    uint32_t generation = 0;  // of the log the window was made for

private:
    const std::vector<GuildStorageLogEntry>& TabList() const;
    void TurnTo(int newPage);
};
