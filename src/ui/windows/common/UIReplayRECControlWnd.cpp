/*
 * Runs the recording controls as a small state machine over mode: idle, recording, options page
 * and name entry. A press changes mode, and Layout then parks all children off the window and
 * brings back those the mode shows, so a control is hidden by its position. A start goes straight
 * to the game mode, or first through name entry when a user-defined name is wanted. During a
 * recording kMsgAnimate drives the picture cycle and the elapsed time. The check boxes write their
 * state through to the file list or the replay manager.
 */
#include "ui/windows/common/UIReplayRECControlWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIReplayButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kRecStartTipMsg = 1977;
constexpr int kRecStopTipMsg = 1978;
constexpr int kRecNameAndStartTipMsg = 1979;
constexpr int kRecOpenOptionsTipMsg = 1980;
constexpr int kRecCloseOptionsTipMsg = 1981;
constexpr int kRecEndTipMsg = 1982;
constexpr int kRecOptionsTitleMsg = 1971;
constexpr int kRecNameNeededMsg = 1972;
constexpr int kRecOptionsCaptionMsg = 1973;
constexpr int kRecNamesCaptionMsg = 1974;
constexpr int kRecNotANameMsg = 2812;
constexpr uint32_t kRecFrameMs = 250;
constexpr uint32_t kRecTimeStepMs = 201;
constexpr int kRecHidden = -100;

const char* const kRecOptionLabels[10] = {"Basicinfo", "Equip",    "Item",     "Skill",  "Guild",
                                       "Party",     "Chatting", "Shortcut", "Status", "ALL"};
// Where the options page shows each box; Guild and Status stay hidden.
constexpr int kRecOptionPlace[10][2] = {{17, 63},   {17, 81},   {17, 99},    {17, 117},  {kRecHidden, kRecHidden},
                                     {104, 81},  {104, 99},  {104, 117},  {kRecHidden, kRecHidden}, {104, 63}};

template <class Button>
Button* MakeRecButton(UIWindow& owner, int id, const char* prefix, int tipMsg) {
    const std::string base = std::string(TAL_UI_FOLDER "replay_interface\\") + prefix;
    auto* button = AddBitmapButton<Button>(owner, id, kRecHidden, kRecHidden,
                                           {base + "a.bmp", base + "a.bmp", base + "b.bmp"}, kPressableSize);
    const std::string tip = MsgStr(tipMsg);
    button->SetToolTip(tip.c_str());
    return button;
}

UICheckBox* RecMakeBox(UIWindow& owner, int w, const char* label, bool checked) {
    auto* box = new UICheckBox;
    box->Create(w, 12);
    box->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", label);
    box->windowId = UIReplayRECControlWnd::kCheckBoxId;
    box->SetCheckQuiet(checked ? 1 : 0);
    box->Move(kRecHidden, kRecHidden);
    owner.AddChild(box);
    return box;
}

UIStaticText* RecMakeWhiteText(UIWindow& owner, int w, const std::string& text) {
    auto* label = new UIStaticText;
    // At least as wide and as high as its first text: the timer's nine
    // figures run to 56 pixels in the Latin face, past a 50-pixel label.
    label->Create(std::max(w, owner.GetTextWidth(text.c_str(), 0, 0, 12, false, false)),
                  std::max(12, owner.GetTextHeight(text.c_str(), 0, 0, 12, false, false)));
    label->SetTextColor(255, 255, 255);
    label->SetText(text, 0);
    label->Move(kRecHidden, kRecHidden);
    owner.AddChild(label);
    return label;
}

void RecModeMsg(int msg) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(msg, 0, 0, 0, 0);
}

bool RecHasItemLink(const std::string& text) {
    return text.find("<ITEML>") != std::string::npos || text.find("</ITEML>") != std::string::npos;
}

}  // namespace

UIReplayRECControlWnd::~UIReplayRECControlWnd() {
    mode = kIdle;
    lastTimeUpdate = 0;
}

// 3725000 ms gives 001:02:05. Hours are taken modulo 1000 so the text keeps its nine characters: a
// 32-bit count of milliseconds can reach 1193 hours, which would show as 193.
std::string UIReplayRECControlWnd::FormatElapsed(uint32_t ms) {
    const uint32_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%03u:%02u:%02u", seconds / 3600 % 1000, seconds / 60 % 60, seconds % 60);
    return text;
}

void UIReplayRECControlWnd::StoreInfo() {
    if (!record) return;
    record->width = width;
    record->height = height;
    record->x = x;
    record->y = y;
}

void UIReplayRECControlWnd::OnCreate(int, int) {
    startButton = MakeRecButton<UIReplayButton>(*this, kStartId, "btn_start_", kRecStartTipMsg);
    stopButton = MakeRecButton<UIReplayButton>(*this, kStopId, "btn_stop_", kRecStopTipMsg);
    nameAndStartButton = MakeRecButton<UIBitmapButton>(*this, kNameAndStartId, "btn_start_", kRecNameAndStartTipMsg);
    openOptionsButton = MakeRecButton<UIBitmapButton>(*this, kOpenOptionsId, "btn_save_", kRecOpenOptionsTipMsg);
    closeOptionsButton = MakeRecButton<UIBitmapButton>(*this, kCloseOptionsId, "btn_setup_", kRecCloseOptionsTipMsg);
    endButton = MakeRecButton<UIBitmapButton>(*this, kEndId, "btn_close_", kRecEndTipMsg);
    // The picture files count from 1 and the array from 0. The first four pictures form the
    // recording cycle, and the fifth heads the options page.
    for (size_t i = 0; i < frames.size(); ++i) {
        auto* frame = new UIStaticBitmap;
        frame->Create(1, 1);
        frame->SetBitmap(std::string(TAL_UI_FOLDER "replay_interface\\replay_recrun_") + std::to_string(i + 1) + ".bmp");
        frame->Move(kRecHidden, kRecHidden);
        AddChild(frame);
        frames[i] = frame;
    }
    timeText = RecMakeWhiteText(*this, 50, "000:00:00");
    optionsTitle = RecMakeWhiteText(*this, 80, MsgStr(kRecOptionsTitleMsg));
    const CReplayMgr& replay = CReplayMgr::GetInstance();
    for (size_t i = 0; i < optionBoxes.size(); ++i) {
        // The boxes start from the bytes in the replay header, so the page shows the choices
        // already held there; any non-zero byte counts as checked.
        optionBytes[i] = replay.GetHeader().options[i];
        optionBoxes[i] = RecMakeBox(*this, 70, kRecOptionLabels[i], optionBytes[i] != 0);
    }
    const CReplayFileList& files = CReplayFileList::GetInstance();
    nameFlags = {static_cast<uint8_t>(files.useName), static_cast<uint8_t>(files.refuseDuplicate)};
    nameBoxes[kUserDefinedName] = RecMakeBox(*this, 150, "User Defined File Name", nameFlags[kUserDefinedName] != 0);
    nameBoxes[kRepeatedFileCheck] = RecMakeBox(*this, 150, "Repeated File Check", nameFlags[kRepeatedFileCheck] != 0);
    nameBox = new UIEditCtrl;
    nameBox->Create(151, 18);
    nameBox->maxLength = 80;
    nameBox->SetBackColor(232, 232, 232);
    nameBox->toolTip = MsgStr(kRecNameNeededMsg);
    nameBox->Move(kRecHidden, kRecHidden);
    AddChild(nameBox);
    // The controls were all made at the hidden position; this call brings those of the current
    // mode into view.
    Layout();
}

void UIReplayRECControlWnd::HideAll() {
    for (UIWindow* child : GetChildren()) child->Move(kRecHidden, kRecHidden);
}

void UIReplayRECControlWnd::Layout() {
    // The height is reset before the mode is looked at, so leaving the options page shrinks the
    // window again.
    Resize(kWidth, kHeight);
    HideAll();
    auto place = [](UIWindow* control, int px, int py) {
        if (control) control->Move(px, py);
    };
    switch (mode) {
    case kIdle:
    case kRecording: {
        const bool recording = mode == kRecording;
        // The interval starts here, so the time text next changes once kRecTimeStepMs has passed
        // from this moment.
        if (recording) lastTimeUpdate = tal::platform::TimeGetTime();
        place(frames[0], 6, 5);
        place(timeText, 32, 12);
        place(recording ? static_cast<UIWindow*>(stopButton) : startButton, 110, 5);
        place(openOptionsButton, 136, 5);
        place(endButton, 162, 5);
        // Options and closing are disabled during a recording, which leaves the stop button as the
        // way out of it.
        if (openOptionsButton) openOptionsButton->disabled = recording;
        if (endButton) endButton->disabled = recording;
        break;
    }
    case kOptions:
        Resize(kWidth, kOptionsHeight);
        place(frames[4], 6, 5);
        place(closeOptionsButton, 162, 5);
        place(optionsTitle, 42, 12);
        // The hidden Guild and Status boxes are placed like the rest, only at coordinates off the
        // window; checking ALL still sets their bytes.
        for (size_t i = 0; i < optionBoxes.size(); ++i) place(optionBoxes[i], kRecOptionPlace[i][0], kRecOptionPlace[i][1]);
        place(nameBoxes[kUserDefinedName], 17, 160);
        place(nameBoxes[kRepeatedFileCheck], 17, 178);
        break;
    case kNameEntry:
        place(nameAndStartButton, 162, 5);
        place(nameBox, 7, 8);
        UIWindowMgr::GetInstance().SetFocus(nameBox);
        break;
    default: break;
    }
    SendMsg(this, kMsgRefresh);
}

void UIReplayRECControlWnd::OnDraw() {
    ClearToColorKey();
    // The frame is drawn with kHeight rather than the window's own height, so the bar looks the
    // same when the options page makes the window taller. The page is then filled in below it.
    DrawRoundBox(0, 0, width, kHeight, 0xF5B899);
    DrawRect(0, 0, width, kHeight, 0x945A63);
    DrawRect(1, 1, width - 2, kHeight - 2, 0xF7C6AD);
    DrawRect(2, 2, width - 4, kHeight - 4, 0xFFFFFF);
    DrawRect(3, 3, width - 6, kHeight - 6, 0xAD7B84);
    if (mode != kOptions) return;
    FillBox(0, kHeight, width, height - kHeight, 0xDEDEDE);
    FillBox(4, 38, width - 8, 95, 0xFFFFFF);
    FillBox(4, 138, width - 8, 57, 0xFFFFFF);
    const std::string options = MsgStr(kRecOptionsCaptionMsg);
    const std::string names = MsgStr(kRecNamesCaptionMsg);
    DrawTextOutlined(10, 42, options.c_str(), 0, 0x7F3C00, 0xFFFFFF, 0, 12, true, false);
    DrawTextOutlined(10, 142, names.c_str(), 0, 0x7F3C00, 0xFFFFFF, 0, 12, true, false);
}

void UIReplayRECControlWnd::AnimateRecording() {
    const uint32_t now = tal::platform::TimeGetTime();
    for (size_t i = 0; i < 4; ++i)
        if (frames[i]) frames[i]->Move(kRecHidden, kRecHidden);
    // The four pictures were parked just above, so one at most is in view. The remainder runs from
    // 0 to 999 and the index from 0 to 3: a clock of 1620 gives 620 / 250 = 2.
    if (UIStaticBitmap* shown = frames[now % 1000 / kRecFrameMs]) shown->Move(6, 5);
    // The picture is chosen at every call, but the text and the repaint wait until 201 ms have
    // passed. Unsigned subtraction keeps the interval right when the clock wraps.
    if (now - lastTimeUpdate < kRecTimeStepMs) return;
    if (timeText) timeText->SetText(FormatElapsed(now - CReplayMgr::GetInstance().GetStartTime()), 0);
    InvalidateTree();
    lastTimeUpdate = now;
}

void UIReplayRECControlWnd::OnCheckBox(UIWindow* sender, int checked) {
    const uint8_t on = checked != 0 ? 1 : 0;
    CReplayFileList& files = CReplayFileList::GetInstance();
    if (sender == nameBoxes[kUserDefinedName]) {
        files.useName = on != 0;
        nameFlags[kUserDefinedName] = on;
        return;
    }
    if (sender == nameBoxes[kRepeatedFileCheck]) {
        files.refuseDuplicate = on != 0;
        nameFlags[kRepeatedFileCheck] = on;
        return;
    }
    const auto found = std::find(optionBoxes.begin(), optionBoxes.end(), sender);
    // A null sender could match an empty slot of the array, hence the second test.
    if (found == optionBoxes.end() || !sender) return;
    const size_t box = static_cast<size_t>(found - optionBoxes.begin());
    auto isChecked = [&](size_t i) { return optionBoxes[i] && optionBoxes[i]->state == 1; };
    auto setBox = [&](size_t i, int value) {
        // The byte is stored here as well as in the nested call, so it is right even if the box
        // makes no report.
        optionBytes[i] = static_cast<uint8_t>(value);
        // The box reports back through this same rule.
        if (optionBoxes[i]) optionBoxes[i]->SetCheck(value);
    };
    // These rules call each other through SetCheck, but they come to an end: checking Item while
    // Basicinfo is clear runs this method again for Basicinfo, and checking that one triggers
    // nothing further. Clearing Basicinfo clears the others, ALL included. Clearing ALL itself
    // leaves the others as they are.
    if (box == kAll) {
        if (checked == 1)
            for (size_t i = 0; i < kAll; ++i) setBox(i, 1);
    } else if (box == kBasicInfo) {
        if (checked == 0)
            for (size_t i = 1; i <= kAll; ++i) setBox(i, 0);
    } else if (checked == 1 && !isChecked(kBasicInfo)) {
        setBox(kBasicInfo, 1);
    } else if (checked == 0 && isChecked(kAll)) {
        setBox(kAll, 0);
    }
    // The changed box's own byte is written after the rules have run and the whole array is sent
    // then, so the last data handed to the manager includes what the nested calls set.
    optionBytes[box] = on;
    CReplayMgr::GetInstance().SetExtraData(optionBytes.data(), optionBytes.size());
}

void UIReplayRECControlWnd::NameAndStart() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::string name = nameBox ? nameBox->GetText() : std::string();
    // Each refusal returns with mode still at name entry, so the player can correct the text and
    // press again.
    if (name.empty()) {
        windows.MessageBox(MsgStr(kRecNameNeededMsg), 0);
        return;
    }
    // A name that is no plain file name of the folder is refused like a link.
    if (RecHasItemLink(name) || !CReplayFileList::GetInstance().SetName(name.c_str())) {
        windows.MessageBox(MsgStr(kRecNotANameMsg), 0);
        return;
    }
    windows.SetFocus(nullptr);
    nameBox->SetText("");
    RecModeMsg(kModeStartRecording);
    // The message is a request, so the manager's state tells whether a recording began. If it is
    // still idle, the name box stays up, now empty and without the focus.
    if (CReplayMgr::GetInstance().GetState() == CReplayMgr::kIdle) return;
    mode = kRecording;
    Layout();
}

int UIReplayRECControlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
    case 6:
        switch (a) {
        case kCheckBoxId: OnCheckBox(sender, static_cast<int>(b)); return 0;
        case kStartId:
            // When a user-defined name is wanted the game mode is not told yet; NameAndStart does
            // that once a name has been accepted.
            if (nameFlags[kUserDefinedName]) {
                mode = kNameEntry;
            } else {
                mode = kRecording;
                RecModeMsg(kModeStartRecording);
            }
            Layout();
            return 0;
        case kStopId:
            // The display returns to idle before the game mode is told, unlike a start, where the
            // message goes out before Layout.
            mode = kIdle;
            Layout();
            RecModeMsg(kModeStopRecording);
            return 0;
        case kNameAndStartId: NameAndStart(); return 0;
        case kOpenOptionsId:
            mode = kOptions;
            Layout();
            return 0;
        case kCloseOptionsId:
            mode = kIdle;
            Layout();
            return 0;
        case kEndId:
            mode = kIdle;
            windows.DeleteWindow(kWindowId);
            return 0;
        default: return 0;
        }
    case kMsgAttachRecord: {
        record = reinterpret_cast<UIWndInfo*>(a);
        if (!record) return 0;
        const int sw = windows.GetScreenWidth(), sh = windows.GetScreenHeight();
        UIWndInfo& r = *record;
        // A record with no size, a negative corner, or a corner that would push the window past
        // the right or bottom edge gets the default place and size. On a screen 800 wide, a record
        // 200 wide may have an x of up to 600.
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x > sw - r.width || r.y > sh - r.height) {
            r.x = kDefaultX;
            r.y = kDefaultY;
            r.width = kWidth;
            r.height = kHeight;
        }
        Move(r.x, r.y);
        return 0;
    }
    case kMsgRefresh: InvalidateTree(); return 0;
    case kMsgKeepPosition: {
        CReplayMgr& replay = CReplayMgr::GetInstance();
        // The position goes to the replay manager, a single shared object, so it can be read after
        // this window is gone.
        replay.controlWindowX = x;
        replay.controlWindowY = y;
        return 0;
    }
    case kMsgAnimate: AnimateRecording(); return 0;
    // These two messages end here, so the base window does not see them.
    case 123:
    case 236: return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
