#pragma once
// The stand-by window (209): the queue waited in and its two counts, a
// button that leaves the queue and one that only closes the window.
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;
class UITextViewer;

class UIEntryQueueStandByWnd : public UIFrameWnd, public tal::EntryQueueStandByView {
public:
    static constexpr int kWindowId = 209;
    static constexpr int kCancelWaitingId = 0;
    static constexpr int kCloseOnlyId = 1;

    // Sizes, places and fills the window; a window made without it keeps
    // what SetInfo is given and shows nothing of it.
    void InitControls();
    void SetInfo(const std::string& name, int count1, int count2) override;
    bool GetInfo(std::string& name, int& first, int& second) const override;

    void OnDestroy() override {}
    void OnProcess() override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string queueName;
    int32_t count1 = 0;
    int32_t count2 = 0;
    bool infoGiven = false;
    std::array<std::string, 3> lines;
    UITextViewer* view = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIBitmapButton* closeButton = nullptr;
};
