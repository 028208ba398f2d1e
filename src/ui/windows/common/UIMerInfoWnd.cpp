/*
 * Draws the mercenary's data straight from the block in the game state, which is read afresh at
 * each draw instead of being copied into the window. Creation fills in a missing name, makes the
 * two buttons and hands the gauges the addresses of the live values. Clicks arrive as message 6
 * and close the window, toggle the skill list or ask about dismissal. Message 34 attaches the
 * saved window record that StoreInfo later passes on.
 */
#include "ui/windows/common/UIMerInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/LocalTime.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CompanionControls.h"
#include "ui/windows/common/UINormalMB.h"

#include <algorithm>
#include <ctime>

namespace {

using M = MercenaryBlock;

constexpr int kMerTextSize = 12;
constexpr int kMerNumberFace = 1;
constexpr int kMerNumberSize = 14;
constexpr size_t kMerContractTextBytes = 128;

MercenaryBlock& Mercenary() { return GetGameState().m_companions.merc; }

// Conversions the pattern may use; anything else (a width, a locale
// modifier, a lone '%') leaves the contract unshown rather than guessed.
bool MerSafePattern(const std::string& pattern) {
    static const std::string kAllowed = "aAbBdHImMpSyYjeTDFRn%";
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Steps onto the character after the percent sign, so a doubled percent is taken as one
        // pair. "%Y-%m" passes, "%5d" fails at the 5, and "100%" fails because nothing follows the
        // sign.
        if (++i >= pattern.size() || kAllowed.find(pattern[i]) == std::string::npos) return false;
    }
    return true;
}

}  // namespace

std::string UIMerInfoWnd::ContractText(const std::string& pattern, int32_t endTime) {
    if (pattern.empty() || !MerSafePattern(pattern)) return {};
    tal::platform::LocalFields fields;
    if (!tal::platform::ToLocalFields(endTime, fields)) return {};
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = fields.daylight;
    std::mktime(&local);  // fills the week day and the year day
    char out[kMerContractTextBytes] = {};
    // strftime returns 0 when the text and its terminator do not fit in the buffer, so an overlong
    // result comes back as an empty string and not as a cut one.
    const size_t n = std::strftime(out, sizeof out, pattern.c_str(), &local);
    return std::string(out, n);
}

void UIMerInfoWnd::OnCreate(int, int) {
    MakeCloseButton("");
    MercenaryBlock& merc = Mercenary();
    // A nameless mercenary takes its job's name. It is written into the shared block, so other
    // readers of the block see it too.
    if (merc.NameText().empty()) {
        const char* job = GetGameState().GetJobName(merc.values[M::kClassId], -1);
        const std::string name = job ? job : "";
        // string::copy adds no terminator, so the array is zeroed first and its last byte is left
        // out of the copy. A longer name is cut to fit.
        merc.name.fill(0);
        name.copy(merc.name.data(), merc.name.size() - 1);
    }
    lastButton = tal::ui::MakeCompanionButton(*this, kDismissId, 187, 44, "btn_fired");
    lastButton = tal::ui::MakeCompanionButton(*this, kSkillsId, 232, 44, "btn_skill");
    auto makeGauge = [&](int gy, size_t current, size_t maximum) {
        auto* gauge = new UIBarGraphPlayer;
        gauge->Create(85, 9);
        gauge->Move(117, gy);
        // The gauge gets addresses inside the game state's block, not copies, so the block has to
        // outlive the gauge.
        gauge->SetValuePointers(&merc.values[current], &merc.values[maximum]);
        AddChild(gauge);
        return gauge;
    };
    hpGauge = makeGauge(73, M::kHp, M::kMaxHp);
    spGauge = makeGauge(88, M::kSp, M::kMaxSp);
}

void UIMerInfoWnd::OnDraw() {
    const MercenaryBlock& merc = Mercenary();
    const auto& v = merc.values;
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\homuninfo_bg.bmp"))
        DrawBitmap(0, 0, back, false);
    else
        ClearDC(0xF7F7F7);
    auto text = [&](int tx, int ty, const std::string& s, uint32_t colour = 0) {
        if (!s.empty()) TextOut(tx, ty, s.c_str(), 0, 0, kMerTextSize, colour, false, false);
    };
    auto right = [&](int tx, int ty, const std::string& s) {
        DrawTextRight(tx, ty, s.c_str(), 0, kMerNumberFace, kMerNumberSize, 0, false);
    };
    text(5, 2, MsgStr(tal::ui::MercenaryTitleMessage(v[M::kClassId])));
    text(100, 24, MsgStr(407));
    text(100, 47, MsgStr(408));
    text(100, 111, MsgStr(1184));
    text(100, 135, MsgStr(1185));
    text(100, 159, MsgStr(1186));
    text(230, 133, MsgStr(1187));
    // Seven consecutive status values, 18 pixels apart, from y 24 down to 132.
    for (int i = 0; i < 7; ++i) right(79, 24 + 18 * i, std::to_string(v[M::kFirstStatus + static_cast<size_t>(i)]));
    // A shorter delay shows as a higher number: a delay of 500 gives (2000 - 500) / 10 = 150.
    right(79, 150, std::to_string((2000 - v[M::kAttackDelay]) / 10));
    // The grey copy goes first, one pixel to the right, so that the black name lies over it as if
    // shaded.
    text(136, 24, merc.NameText(), 0x646464);
    text(135, 24, merc.NameText());
    text(135, 47, std::to_string(v[M::kLevel]));
    // Without a class the window stops here: the labels, status values, name and level are drawn,
    // but no points, contract or counts.
    if (v[M::kClassId] == -1) return;
    auto pair = [&](int ty, int current, int maximum) {
        const std::string s = std::to_string(current) + " / " + std::to_string(maximum);
        // Large values would run into the gauge or past the window's edge:
        // they take a smaller size and end at the edge instead.
        int size = kMerNumberSize;
        int w = GetTextWidth(s.c_str(), 0, kMerNumberFace, size, false, false);
        if (218 + w > width - 4) {
            size = kMerNumberSize - 3;
            w = GetTextWidth(s.c_str(), 0, kMerNumberFace, size, false, false);
        }
        // Prefers x 218, moves left to end 4 pixels before the edge, but goes no further left than
        // 205. In a window 280 wide, a text of 65 starts at 280 - 4 - 65 = 211.
        const int tx = std::max(205, std::min(218, width - 4 - w));
        TextOut(tx, ty, s.c_str(), 0, kMerNumberFace, size, 0, false, false);
    };
    pair(70, v[M::kHp], v[M::kMaxHp]);
    pair(85, v[M::kSp], v[M::kMaxSp]);
    text(155, 111, ContractText(MsgStr(1260), v[M::kContractEnd]), 0x0000FF);
    text(170, 133, std::to_string(v[M::kLoyalty]));
    text(170, 157, std::to_string(v[M::kSummonCount]));
    text(245, 157, std::to_string(v[M::kKillCount]));
}

// Uses the record that message 34 attached; it is null until that message has come.
void UIMerInfoWnd::StoreInfo() { tal::ui::StoreCompanionRecord(*this, record); }

// Any answer but yes leaves everything as it was. After a yes the request goes to the current mode
// first, then the local mercenary data is cleared, and the skill list closes along with this
// window.
void UIMerInfoWnd::AskDismiss() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.MessageBox(MsgStr(1370), 2, 0, 0, 0, kMessageBoxCaption) != UINormalMB::kYes) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kActionRequest, 2, 0, 0, 0);
    GetGameState().ClearMercenaryStatus();
    GetGameState().m_companions.mercSeen = 0;
    mgr.DeleteWindow(kSkillWindowId);
    mgr.DeleteWindow(kWindowId);  // last: this ends the window
}

int UIMerInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
    case 0:
        return 0;
    case 6:
        // Recorded before the switch, because closing and dismissing delete this window and
        // nothing may use it afterwards.
        RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        switch (a) {
        case kRenameId: Invalidate(); break;
        case kCloseId: mgr.DeleteWindow(kWindowId); break;
        case kSkillsId:
            // Works as a toggle: when there was no skill window to delete, one is made.
            if (!mgr.DeleteWindow(kSkillWindowId)) mgr.MakeWindow(kSkillWindowId);
            break;
        case kDismissId: AskDismiss(); break;
        default: break;
        }
        return 0;
    case 34:
        // The record is kept as a pointer for StoreInfo; the window does not free it here.
        record = tal::ui::AttachCompanionRecord(*this, a, "MERINFOWNDINFO");
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
