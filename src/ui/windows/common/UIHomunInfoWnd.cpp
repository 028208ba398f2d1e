/*
 * Shows the homunculus kept in the shared game state and lets the player rename, feed or delete
 * it, open its skills and switch automatic feeding. The gauges point straight at the state's
 * values, and the drawing code reads the same block, so the window holds no copy of the figures.
 * Button presses arrive through SendMsg and end as requests to the current mode. Feeding takes two
 * steps: a separate question box is opened, and its answer comes back later as another message.
 * While that box is open, messages from other senders are ignored.
 */
#include "ui/windows/common/UIHomunInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CompanionControls.h"
#include "ui/windows/common/UINormalMB.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using H = HomunculusBlock;

constexpr int kHomunTextSize = 12;
constexpr int kHomunNumberFace = 1;
constexpr int kHomunNumberSize = 14;
constexpr uint32_t kHomunRed = 0x0000FF;
constexpr int kHomunNameLimit = 24;  // bytes; a name must stay below it
constexpr int kHomunExchangeWindow = 31;

CMode* HomunMode() { return GetModeMgr().GetCurMode(); }

HomunculusBlock& Homun() { return GetGameState().m_companions.homun; }

// A class id of -1 stands for having no homunculus.
bool HomunPresent(const HomunculusBlock& homun) { return homun.values[H::kClassId] != -1; }

// Clears the whole buffer and copies at most one byte less than its size, so the stored name
// always ends in a zero. Longer names are cut.
void StoreHomunName(HomunculusBlock& homun, const std::string& name) {
    homun.name.fill(0);
    std::memcpy(homun.name.data(), name.data(), std::min(name.size(), homun.name.size() - 1));
}

}  // namespace

// The question box holds this window as its owner, so it must go too; otherwise it could answer to
// a window that no longer exists.
UIHomunInfoWnd::~UIHomunInfoWnd() {
    if (UIWindow* box = feedBox.Get()) UIWindowMgr::GetInstance().RemoveWindow(box);
}

void UIHomunInfoWnd::OnCreate(int, int) {
    MakeCloseButton("");
    CGameState& state = GetGameState();
    HomunculusBlock& homun = Homun();
    // A homunculus without a name gets its job name. This is written into the shared state, not
    // just the field, so other readers of the block see it as well.
    if (homun.NameText().empty()) {
        const char* job = state.GetJobName(homun.values[H::kClassId], -1);
        StoreHomunName(homun, job ? job : "");
    }
    nameEdit = new UIEditCtrl2;
    nameEdit->Create(80, 16);
    nameEdit->Move(135, 22);
    nameEdit->maxLength = 50;
    nameEdit->SetBackColor(232, 232, 232);
    AddChild(nameEdit);
    ResetName();
    lastButton = tal::ui::MakeCompanionButton(*this, kDeleteId, 187, 44, "btn_del");
    lastButton = tal::ui::MakeCompanionButton(*this, kSkillsId, 232, 44, "btn_skill");
    lastButton = tal::ui::MakeCompanionButton(*this, kFeedId, 210, 105, "btn_feed");
    lastButton = tal::ui::MakeCompanionButton(*this, kRenameId, 232, 21, "btn_rewrite");
    auto makeHomunGauge = [&](int gy, size_t current, size_t maximum) {
        auto* gauge = new UIBarGraphHomun;
        gauge->Create(85, 9);
        gauge->Move(117, gy);
        // The gauge keeps addresses inside the game state's block, so the block must stay in place
        // for as long as the gauge exists.
        gauge->SetValuePointers(&homun.values[current], &homun.values[maximum]);
        AddChild(gauge);
        return gauge;
    };
    hpGauge = makeHomunGauge(73, H::kHp, H::kMaxHp);
    spGauge = makeHomunGauge(88, H::kSp, H::kMaxSp);
    auto makeBar = [&](int gy, size_t current, size_t maximum, bool keepColour) {
        auto* gauge = new UIBarGraph4;
        gauge->Create(102, 6);
        gauge->Move(101, gy);
        gauge->SetValuePointers(&homun.values[current], &homun.values[maximum]);
        gauge->noWarning = keepColour ? 1 : 0;
        AddChild(gauge);
        return gauge;
    };
    expGauge = makeBar(119, H::kExp, H::kExpNext, true);
    hungerGauge = makeBar(145, H::kHunger, H::kMaxHunger, false);
    autoFeedBox = new UICheckBox;
    autoFeedBox->SetBitmaps(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp");
    autoFeedBox->Create(12, 12);
    autoFeedBox->Move(210, 142);
    autoFeedBox->windowId = kAutoFeedId;
    autoFeedBox->SetCheckQuiet(state.m_autoFeed.homun == 1 ? 1 : 0);
    AddChild(autoFeedBox);
}

// Puts the stored name back into the field, discarding what was typed.
void UIHomunInfoWnd::ResetName() {
    if (!nameEdit) return;
    nameEdit->SetText(Homun().NameText().c_str());
    nameEdit->Invalidate();
}

void UIHomunInfoWnd::OnDraw() {
    const HomunculusBlock& homun = Homun();
    const auto& v = homun.values;
    // Without the background picture the window is filled with a plain colour, so the texts still
    // have something to stand on.
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\homuninfo_bg.bmp"))
        DrawBitmap(0, 0, back, false);
    else
        ClearDC(0xF7F7F7);
    DrawRoundBox(0, height - 40, width, 40, 0xFFFFFF);
    auto text = [&](int tx, int ty, const std::string& s, uint32_t colour = 0) {
        if (!s.empty()) TextOut(tx, ty, s.c_str(), 0, 0, kHomunTextSize, colour, false, false);
    };
    auto right = [&](int tx, int ty, const std::string& s) {
        DrawTextRight(tx, ty, s.c_str(), 0, kHomunNumberFace, kHomunNumberSize, 0, false);
    };
    text(5, 2, MsgStr(936));
    text(100, 24, MsgStr(407));
    text(100, 47, MsgStr(408));
    text(100, 105, MsgStr(1019));
    text(100, 131, MsgStr(585));
    text(100, 159, MsgStr(586));
    text(140, 159, ":");
    // Seven consecutive values, 18 pixels apart from y 24 to y 132; the attack speed below
    // continues the column at 150. It is worked out from the stored attack delay.
    for (int i = 0; i < 7; ++i) right(79, 24 + 18 * i, std::to_string(v[H::kFirstStatus + static_cast<size_t>(i)]));
    right(79, 150, std::to_string(AttackSpeedOf(v[H::kAttackDelay])));
    // With bit 0 of the name flag set, the name is drawn as text, twice and one pixel apart.
    if (v[H::kNameFlag] & 1) {
        text(135, 24, homun.NameText(), 0x00FF00);
        text(136, 24, homun.NameText(), 0x1E1E1E);
    }
    text(135, 47, std::to_string(v[H::kLevel]));
    // Everything below needs a living entry in the block; without one only the labels and the
    // figures above are shown.
    if (!HomunPresent(homun)) return;
    right(200, 104, std::to_string(v[H::kExpNext]));
    right(200, 130, std::to_string(v[H::kHunger]) + " / 100");
    text(150, 159, MsgStr(tal::ui::HomunIntimacyMessage(v[H::kIntimacy])));
    std::vector<std::string> lines;
    std::vector<bool> breaks;
    // The wrap width is what remains to the right of x 225 less a margin of 4, and is kept at 1 or
    // more so that a narrow window cannot make it zero or negative.
    WordWrapText(MsgStr(3279).c_str(), lines, breaks, std::max(1, width - 225 - 4));
    for (size_t i = 0; i < lines.size(); ++i) text(225, 136 + 13 * static_cast<int>(i), lines[i]);
    lines.clear();
    breaks.clear();
    WordWrapText(MsgStr(3284).c_str(), lines, breaks, std::max(1, width - 16));
    for (size_t i = 0; i < lines.size(); ++i) text(8, 180 + 13 * static_cast<int>(i), lines[i], kHomunRed);
}

void UIHomunInfoWnd::StoreInfo() { tal::ui::StoreCompanionRecord(*this, record); }

// A refused name stays in the field for correction, while a declined question restores the old
// one. An accepted name is sent and also stored locally at once, without waiting for an answer.
void UIHomunInfoWnd::Rename() {
    const std::string name = nameEdit ? nameEdit->GetText() : std::string();
    switch (tal::ui::AskCompanionRename(name, kHomunNameLimit, 938, 2977)) {
        case tal::ui::RenameAnswer::kRefused: return;
        case tal::ui::RenameAnswer::kDeclined: ResetName(); return;
        case tal::ui::RenameAnswer::kAccepted: break;
    }
    if (CMode* mode = HomunMode()) mode->SendMsg(kNameRequest, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    StoreHomunName(Homun(), name);
    Invalidate();
}

// Acts only on a yes. The request goes out first, then the local status is cleared, and the skill
// window is closed before this one.
void UIHomunInfoWnd::AskDelete() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.MessageBox(MsgStr(955), 2, 0, 0, 0, kMessageBoxCaption) != UINormalMB::kYes) return;
    if (CMode* mode = HomunMode()) mode->SendMsg(kActionRequest, 2, 0, 0, 0);
    CGameState& state = GetGameState();
    state.ClearHomunStatus();
    state.m_companions.homunSeen = 0;
    mgr.DeleteWindow(kSkillWindowId);
    // No member may be touched after this call.
    mgr.DeleteWindow(kWindowId);  // last: this ends the window
}

// Opens the question without waiting for it; the answer arrives through SendMsg as kFeedAnswerId.
// An existing box blocks a second one.
void UIHomunInfoWnd::AskFeed() {
    if (feedBox) return;
    auto* box = new UINormalMB;
    UINormalMB::SetupRecord setup;
    setup.owner = this;
    // Kept in a named string because setup.text only points into it and must stay valid through
    // Setup.
    const std::string question = MsgStr(601);
    setup.text = question.c_str();
    box->Setup(setup);
    UIWindowMgr::GetInstance().AddWindow(box);
    feedBox = UIWindowHandle(box);
}

void UIHomunInfoWnd::OnFeedAnswer(int button) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Emptied before the answer is looked at, so SendMsg accepts other senders again and AskFeed
    // can open a new box, whatever the answer was.
    feedBox = UIWindowHandle();  // the box queues itself for deletion once it has answered
    if (button != UINormalMB::kYes) return;
    // Feeding is refused while the exchange window is open; the player gets a message in red and
    // no request is sent.
    if (mgr.GetWindow(kHomunExchangeWindow)) {
        mgr.SendMsg(1, MsgStr(3551), kHomunRed);
        return;
    }
    if (CMode* mode = HomunMode()) mode->SendMsg(kActionRequest, 1, 0, 0, 0);
}

int UIHomunInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Only the open question box gets through here, so the other buttons have no effect until it
    // is answered. The box must therefore pass itself as the sender.
    if (UIWindow* box = feedBox.Get(); box && sender != box) return 0;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
    case 0:
        return 0;
    case 6:
        // Recorded before the switch, because closing or deleting can end this window; after those
        // cases nothing here uses a member.
        RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        switch (a) {
        case kRenameId: Rename(); break;
        case kCloseId: mgr.DeleteWindow(kWindowId); break;
        case kAutoFeedId: GetGameState().SendHomunAutoFeedConfig(b > 0 ? 1 : 0); break;
        case kSkillsId:
            // Works as a toggle: if there was a skill window to delete, the press closed it,
            // otherwise one is made.
            if (!mgr.DeleteWindow(kSkillWindowId)) mgr.MakeWindow(kSkillWindowId);
            break;
        case kFeedId: AskFeed(); break;
        case kDeleteId: AskDelete(); break;
        case kFeedAnswerId: OnFeedAnswer(static_cast<int>(b)); break;
        default: break;
        }
        return 0;
    case 34:
        // The attached record is kept so that StoreInfo can pass it on later.
        record = tal::ui::AttachCompanionRecord(*this, a, "HOMUNINFOWNDINFO");
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
