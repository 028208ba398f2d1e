/*
 * Builds a strip of sixteen picture buttons, flows them into rows and turns their clicks into
 * window toggles or requests. OnCreate makes the buttons from one table, and LayoutButtons places
 * them by a second table, finding each through ButtonOf. A click comes to SendMsg as message 6
 * with the control id, passes the replay filter while a replay plays, and ends in OnControl.
 * Message 60 lays the strip out again, for which the buttons must already exist.
 */
#include "ui/windows/shortcut/UIButtonsOfBasicWnd.h"

#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// One button's id and picture names. OnCreate joins the interface folder, the stem, a suffix and
// ".bmp", so stem "basic_interface\\info" with suffix "1" ends in "info1.bmp".
struct BasicButtonSpec {
    int controlId;
    const char* stem;       // below the interface folder
    const char* suffixes[3];  // normal, hover, pressed
};
// The order the buttons are made and drawn in.
constexpr BasicButtonSpec kBasicButtons[] = {
    {UIButtonsOfBasicWnd::kInfoId, "basic_interface\\info", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kSkillId, "basic_interface\\skill", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kItemId, "basic_interface\\item", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kMapId, "basic_interface\\map", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kPartyId, "basic_interface\\party", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kGuildId, "basic_interface\\guild", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kQuestId, "basic_interface\\quest", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kOptionId, "basic_interface\\option", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kBookingId, "basic_interface\\booking", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kRecId, "replay_interface\\rec", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kBattleFieldId, "basic_interface\\btn_battle_field", {"1", "2", "3"}},
    {UIButtonsOfBasicWnd::kNavigationId, "navigation_interface\\btn_Navigation", {"_a", "_b", "_c"}},
    {UIButtonsOfBasicWnd::kBankId, "basic_interface\\btn_bank", {"_a", "_b", "_c"}},
    {UIButtonsOfBasicWnd::kStatusId, "basic_interface\\btn_status", {"_a", "_b", "_c"}},
    {UIButtonsOfBasicWnd::kMailId, "basic_interface\\tadexsystem\\renewal\\mail", {"_1", "_2", "_3"}},
    {UIButtonsOfBasicWnd::kAchievementId, "TA_menu_icon\\achievement", {"_1", "_2", "_3"}},
};
// The order they flow in.
constexpr int kBasicFlowOrder[] = {
    UIButtonsOfBasicWnd::kStatusId,     UIButtonsOfBasicWnd::kInfoId,        UIButtonsOfBasicWnd::kSkillId,
    UIButtonsOfBasicWnd::kItemId,       UIButtonsOfBasicWnd::kBookingId,     UIButtonsOfBasicWnd::kPartyId,
    UIButtonsOfBasicWnd::kGuildId,      UIButtonsOfBasicWnd::kBattleFieldId, UIButtonsOfBasicWnd::kQuestId,
    UIButtonsOfBasicWnd::kMapId,        UIButtonsOfBasicWnd::kNavigationId,  UIButtonsOfBasicWnd::kOptionId,
    UIButtonsOfBasicWnd::kBankId,       UIButtonsOfBasicWnd::kRecId,         UIButtonsOfBasicWnd::kMailId,
    UIButtonsOfBasicWnd::kAchievementId,
};
// Used for both x and y, to put a button that is switched off outside the strip.
constexpr int kBasicHidden = -100;

// The windows the buttons open.
constexpr int kBasicStatusWnd = 11;
constexpr int kBasicEscWnd = 155;
constexpr int kBasicItemWnd = 8;
constexpr int kBasicEquipWnd = 10;
constexpr int kBasicSkillWnd = 37;
constexpr int kBasicPartyWnd = 69;
constexpr int kBasicMapWnd = 140;
constexpr int kBasicQuestWnd = 321;
constexpr int kBasicGuildWnd = 59;
constexpr int kBasicGuildHelperWnd = 212;
constexpr int kBasicEntryQueueWnd = 157;
constexpr int kBasicBookingListWnd = 169;
constexpr int kBasicRecControlWnd = 198;
constexpr int kBasicWnd191 = 191;
constexpr int kBasicNavigationWnd = 203;
constexpr int kBasicAchievementWnd = 270;
constexpr int kBasicRefiningWnd = 295;
constexpr int kBasicInboxWnd = 263;
constexpr int kBasicMailRefusedMsg = 2992;
constexpr intptr_t kBasicRed = 0x0000FF;
const char* const kBasicCaption = kMessageBoxCaption;  // the caption of the game's boxes

// DeleteWindow's result tells whether a window was there to close; only when there was none is one
// made. A second click on the same button therefore closes what the first one opened.
void BasicToggle(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (!mgr.DeleteWindow(id)) mgr.MakeWindow(id);
}

}  // namespace

void UIButtonsOfBasicWnd::OnCreate(int, int) {
    // The loop runs over the button array and indexes the table with the same number, so
    // kBasicButtons needs at least kButtonCount entries. A new button needs a table row, a higher
    // count and a place in kBasicFlowOrder, or it stays at 0, 0.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const BasicButtonSpec& spec = kBasicButtons[i];
        const std::string stem = std::string(TAL_UI_FOLDER) + spec.stem;
        UIBitmapButton* button = AddBitmapButton(*this, spec.controlId, 0, 0,
                                                 {stem + spec.suffixes[0] + ".bmp", stem + spec.suffixes[1] + ".bmp",
                                                  stem + spec.suffixes[2] + ".bmp"});
        button->StartFade(kFadeAlpha);
        buttons[i] = button;
    }
    // Runs after the loop because the flow needs the size of each button, and its order differs
    // from the order of making.
    LayoutButtons();
    StartFade(kFadeAlpha);
}

UIBitmapButton* UIButtonsOfBasicWnd::ButtonOf(int controlId) const {
    for (UIBitmapButton* button : buttons)
        if (button && button->windowId == controlId) return button;
    // Reached for an id that has no button in the strip, such as kToggle191Id.
    return nullptr;
}

// Walks the flow order with x and y as the next free place. In a window 100 wide with buttons of
// 30 by 20, the first three go to x 0, 30 and 60; after the third, 60 + 2 * 30 exceeds 100, so the
// fourth starts at 0, 20.
void UIButtonsOfBasicWnd::LayoutButtons() {
    const bool battleField = GetGameState().m_options.m_bShowBattleFieldIcon != 0;
    const int w = width;
    int x = 0, y = 0;
    for (int control : kBasicFlowOrder) {
        UIBitmapButton* button = ButtonOf(control);
        if (!button) continue;
        if (control == kBattleFieldId) {
            button->shown = battleField ? 1 : 0;
            // A hidden battle-field button skips the step that advances x, so the buttons after it
            // close the gap.
            if (!battleField) {
                button->Move(kBasicHidden, kBasicHidden);
                continue;
            }
        }
        button->Move(x, y);
        const int bw = button->width, bh = button->height;
        // Asks whether another button of this same width would still fit beside the current one.
        // The next button's own width is not looked at, so the flow relies on buttons of about
        // equal width.
        if (w < x + 2 * bw) {
            x = 0;
            y += bh;
        } else {
            x += bw;
        }
        // The window only grows here and keeps its width. After a wrap y already stands on the new
        // row, so the height covers that row before its first button is placed.
        if (height < y + bh) Resize(w, y + bh);
    }
}

// Writes a two-byte packet id and then a four-byte account id, six bytes in all. The order is the
// packet's layout and must stay.
std::vector<uint8_t> UIButtonsOfBasicWnd::BuildBankRequest(uint32_t accountId) {
    tal::ByteWriter w;
    w.U16(kBankRequest);
    w.U32(accountId);
    return w.Bytes();
}

int UIButtonsOfBasicWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Layout is handled before the replay test, so the strip can be rearranged during a replay
    // too.
    if (msg == kMsgLayout) {
        LayoutButtons();
        return 0;
    }
    // Other messages end here with 0 and do not reach the base class.
    if (msg != 6) return 0;
    if (g_replayPlaying && !PassesReplay(static_cast<int>(a))) return 0;
    return OnControl(static_cast<int>(a));
}

bool UIButtonsOfBasicWnd::PassesReplay(int controlId) {
    const CReplayMgr& replay = CReplayMgr::GetInstance();
    // With this option off, no button works during a replay, not even the map and quest buttons
    // let through below.
    if (!replay.IsOptionOn(CReplayMgr::kOptionAll)) return false;
    if (controlId == kMapId || controlId == kQuestId) return true;
    // The replay manager is asked by the button's control id, not by the id of the window the
    // button opens.
    return !replay.IsWindowBlocked(controlId);
}

int UIButtonsOfBasicWnd::OnControl(int controlId) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (controlId) {
    case kStatusId: BasicToggle(kBasicStatusWnd); return 0;
    case kOptionId: BasicToggle(kBasicEscWnd); return 0;
    case kItemId: BasicToggle(kBasicItemWnd); return 0;
    case kInfoId: BasicToggle(kBasicEquipWnd); return 0;
    case kSkillId: BasicToggle(kBasicSkillWnd); return 0;
    case kPartyId: BasicToggle(kBasicPartyWnd); return 0;
    case kMapId: BasicToggle(kBasicMapWnd); return 0;
    case kQuestId: BasicToggle(kBasicQuestWnd); return 0;
    // A guild id above 0 opens window 59; 0, meaning no guild, opens window 212.
    case kGuildId: BasicToggle(GetGuildRoster().guildId > 0 ? kBasicGuildWnd : kBasicGuildHelperWnd); return 0;
    // A missing queue manager counts as not waiting, so the button then toggles the entry queue
    // window.
    case kBattleFieldId:
        // While a queue is waited in, the button asks the server where the wait stands.
        if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance(); queues && queues->waiting != 0)
            queues->SendCurrentQueueName();
        else
            BasicToggle(kBasicEntryQueueWnd);
        return 0;
    case kBookingId: BasicToggle(kBasicBookingListWnd); return 0;
    case kRecId:
        // The recording controls can be toggled only while the replay manager is idle; in any
        // other state a message box appears and the window is left alone.
        if (CReplayMgr::GetInstance().GetState() == CReplayMgr::kIdle)
            BasicToggle(kBasicRecControlWnd);
        else
            mgr.MessageBox("REC End please", 0, 1, 0, 0, kBasicCaption, 280, 120);
        return 0;
    // No entry of kBasicButtons has this id, so it takes a message 6 from elsewhere to get here.
    case kToggle191Id: BasicToggle(kBasicWnd191); return 0;
    case kNavigationId:
        // An open navigation window gets its own close command instead of being deleted from here,
        // so its own message handler decides what closing involves.
        if (UIWindow* navigation = mgr.GetWindow(kBasicNavigationWnd))
            navigation->SendMsg(this, 6, kCloseId);
        else
            mgr.MakeWindow(kBasicNavigationWnd);
        return 0;
    case kBankId: {
        const std::vector<uint8_t> packet = BuildBankRequest(GetGameState().m_identity.accountId);
        // The length comes from the connection's packet table and must equal the six bytes built
        // above.
        const int length = CConnection::GetPacketSize(kBankRequest);
        // The table's length is what goes; a table that disagrees sends nothing.
        if (length == static_cast<int>(packet.size())) CTalConnection::GetInstance().Send(length, packet.data());
        return 0;
    }
    case kAchievementId: BasicToggle(kBasicAchievementWnd); return 0;
    case kMailId:
        // While window 295 is open the inbox is left as it is, and a message line is sent instead.
        if (mgr.GetWindow(kBasicRefiningWnd))
            mgr.SendMsg(1, MsgStr(kBasicMailRefusedMsg), kBasicRed);
        else
            BasicToggle(kBasicInboxWnd);
        return 0;
    default:
        return 0;
    }
}
