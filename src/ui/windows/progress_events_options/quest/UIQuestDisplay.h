#pragma once
// The quest display (204): a frameless see-through overlay at the right of
// the screen listing up to five watched active quests with their objective
// counts, straight from the quest manager. A right click on a quest's title
// line opens a menu: its details, or its activation toggled on the server.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OngoingQuestInfo;
struct UIWndInfo;

class UIQuestDisplay : public UIWindow {
public:
    static constexpr int kWindowId = 204;
    static constexpr int kMaxEntries = 5;
    static constexpr int kMsgAttachInfo = 34;
    static constexpr int kMsgMenu = 49;
    static constexpr int kMsgChosen = 48;
    static constexpr int kCmdToggle = 48;
    static constexpr int kCmdDetails = 49;
    // Cut to this many bytes, "..." after.
    static constexpr size_t kSummaryBytes = 30;

    bool IsInputTransparent() override { return true; }
    void StoreInfo() override;
    void OnDraw() override;
    void OnRBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    static bool IsListed(const OngoingQuestInfo& quest);
    // The summary as the overlay shows it: links and colours stripped, cut.
    static std::string SummaryLine(const std::string& summary);
    // An objective's line with its count; empty when nothing is required.
    static std::string ObjectiveLine(const OngoingQuestInfo& quest, size_t slot);
    // The manager's index of the listed quest whose title line holds y, or -1.
    static int QuestRowAt(int py);

    int32_t highlightedQuestId = 0;
    int32_t selectedRow = -1;
    std::vector<std::pair<std::string, int>> menuEntries;
    UIWndInfo* savedInfo = nullptr;

private:
    void OpenMenu();
    void OnChosen(int entry);
};
