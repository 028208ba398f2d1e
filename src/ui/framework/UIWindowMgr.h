#pragma once
// The window manager. Only the chat-line message exists yet: lines sent
// before a chat window exists are kept until one does.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class UITadexComposeWnd;  // the mail compose window, built with the windows
class UIWindow;

class UIWindowMgr {
public:
    struct ChatLine {
        std::string text;
        uint32_t colour;
    };

    static UIWindowMgr& GetInstance();

    // Message 1 prints text as a chat line in colour (0 = white); message 4
    // records the loading percentage of a map (arg3); other messages are not
    // handled yet and answer 0.
    int SendMsg(int message, const std::string& text, uint32_t colour, int arg3, int arg4);

    std::vector<ChatLine> PendingChatLines() const;

    // The manager owns the windows added to its list. RemoveWindow drops a
    // window from the list and queues it for deletion at the next input pass
    // (DeleteRemovedWindows); the caller clears its own pointer.
    void AddWindow2(UIWindow* window);
    void RemoveWindow(UIWindow* window);
    void DeleteRemovedWindows();
    size_t WindowCount() const { return windows_.size(); }
    bool IsRemovalQueued(const UIWindow* window) const;
    int loadingPercent = -1;

    // The replay's interface chunks 19 (the drag-all word) and 20 (empty);
    // the readers answer as the replay chunk readers do (-1: refused).
    std::vector<uint8_t> MakeDragAllRecords() const;
    int ReadDragAllRecords(std::span<const uint8_t> bytes);
    std::vector<uint8_t> MakeEmptyUIRecords() const;
    int ReadEmptyUIRecords(std::span<const uint8_t> bytes) const;

    // Set and tested by the NPC shop windows before the item-count window opens.
    int32_t m_isDragAll = 0;

    // Read by the feeding schedules (main thread): the mail compose window
    // while it is open (null otherwise), and non-zero while feeding is not allowed.
    UITadexComposeWnd* mailComposeWnd = nullptr;
    int feedingBlocked = 0;

private:
    mutable std::mutex mutex_;
    std::vector<ChatLine> pending_;
    std::vector<UIWindow*> windows_;
    std::vector<UIWindow*> removed_;
};
