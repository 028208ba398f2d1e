#pragma once
// The chat windows' inputs with their recall lists: the chat line keeps the
// last sent lines (Up and Down browse them, the half-typed line waits at the
// end) and may carry item tags; the whisper target keeps the typed names.
#include "ui/controls/UIEditCtrl.h"

#include <memory>
#include <string>
#include <vector>

class UIItemTagOnChat;
struct ItemInfo;

class UIChatEditCtrl : public UIEditCtrl {
public:
    static constexpr size_t kHistoryLines = 30;
    static constexpr uint32_t kTagColour = 0x12B8A4;

    UIChatEditCtrl();
    ~UIChatEditCtrl() override;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;

    // A line was sent: store it and show the next newer line (or nothing).
    int HistoryForward();
    static int HasItemLink(const std::string& s);
    static int HasNaviLink(const std::string& s);
    void AddItemTag(const ItemInfo& item);

    std::vector<std::string> history;
    std::string pendingLine;
    int32_t historyCursor = 0;
    std::unique_ptr<UIItemTagOnChat> itemTags;

private:
    void Recall(int step);
};

class UIWhisperEditCtrl : public UIEditCtrl {
public:
    static constexpr size_t kNames = 30;

    int OnKillFocus() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    void SetText(const char* newText) override;
    void RememberName();

    std::vector<std::string> names;
    int32_t nameCursor = 0;
};
