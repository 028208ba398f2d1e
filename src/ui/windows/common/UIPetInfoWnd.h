#pragma once
// The pet's information window (88): name, level, hunger and intimacy of the
// pet the game state knows, its renaming, feeding and command list.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl2;
class UIPetInfoBarGraph;
struct UIWndInfo;

class UIPetInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 88;
    static constexpr int kRenameId = 169;
    static constexpr int kCommandId = 253;
    static constexpr int kFeedAnswerId = 473;
    static constexpr int kCommandListId = 260;
    static constexpr int kEvolutionWindowId = 261;
    // Command list entries.
    static constexpr int kFeedEntry = 452;
    static constexpr int kPerformEntry = 453;
    static constexpr int kTakeOffEntry = 454;
    static constexpr int kReturnEntry = 455;
    static constexpr int kEvolveEntry = 456;
    static constexpr int kAutoFeedEntry = 457;
    // Game-mode requests.
    static constexpr int kNameRequest = 145;
    static constexpr int kActionRequest = 150;

    // An intimacy's text and gauge percentage.
    struct Intimacy {
        int message = 676;
        int percent = 0;
    };
    // The player's displayed job picks the finer bands of low intimacy.
    static Intimacy IntimacyOf(int value, int displayJob);

    ~UIPetInfoWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Recomputes the intimacy text and gauge; redraws when the text changed.
    void Refresh();
    // The name box takes the game state's name.
    void ResetName();

    UIEditCtrl2* nameEdit = nullptr;
    UIWndInfo* record = nullptr;
    UIWindow* renameButton = nullptr;
    UIWindow* commandButton = nullptr;
    UIWindowHandle feedBox;
    UIPetInfoBarGraph* gauge = nullptr;
    std::string intimacyText;

private:
    void Rename();
    void OpenCommandList();
    void OnCommandChosen(int entry, int value);
    void AskFeed();
    void OnFeedAnswer(int button);
};
