#pragma once
// One join request on show (window 326): the applicant's job icon, level and
// name, accept or reject, and a box that blocks the applicant on rejection.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UICheckBox;
class UIStaticText;
class UITextViewer;
struct JoinRequestRecord;

class UIRequestJoinPartyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 326;
    static constexpr int kAcceptId = 526;
    static constexpr int kRejectId = 527;
    static constexpr int kCloseId = 186;
    static constexpr int kBlockId = 198;
    static constexpr int kMsgShow = 56;
    static constexpr int kAnswerRequest = 264;

    UIRequestJoinPartyWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Show(const JoinRequestRecord& record);

    UITextViewer* requestView = nullptr;
    UITextViewer* blockNotice = nullptr;
    UICheckBox* blockBox = nullptr;
    UIBitmapButton* jobIcon = nullptr;
    UIStaticText* levelText = nullptr;
    uint32_t GID = 0;
    uint32_t AID = 0;
    uint16_t job = 0;
    uint16_t level = 0;

private:
    void Answer(bool accept);
};
