// The window manager's keyboard: hot-key capture and lookup, the default
// keys (Tab, Enter, Alt, Esc, pages, arrows, Print Screen), the hot-key
// behaviours, chat macros, emotion keys and the interface-hiding cycle.
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "network/CConnection.h"
#include "network/CPacketLengthTable.h"
#include "network/CReplayMgr.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/CClanInfoMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/GameModeWindowFlags.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/ChatModeRule.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

using namespace tal::platform;

namespace {

// These window ids index m_idWnd and also serve as arguments to calls such as GetWindow and
// DeleteWindow, so one value must mean the same window in both.
constexpr int kChatWnd = 1;
constexpr int kHotKeyEditor = 156;
constexpr int kAutoReplyWnd = 116;
constexpr int kBankWnd = 275;
constexpr int kNavigationWnd = 203;
// Windows that never become the last active one but that Esc closes, by
// their close button's control, before it opens the escape menu.
constexpr int kEscClosedUnlisted[] = {kNavigationWnd, 33};
// A control id travels as the first argument of message 6, which is how the keys below press a
// window's own button.
constexpr int kOwnCloseControl = 186;
constexpr int kBasicLayoutControl = 187;  // the basic window's full and compact layouts
constexpr uint16_t kBankRequest = 0x09AB;
constexpr uint16_t kShortcutSetRequest = 0x0B22;
constexpr int kShortcutSetOption = 10;
// The player's interface effect: on while the interface shows, off while hidden.
constexpr int kInterfaceEffect = 164;
const char* const kMessageCaption = kMessageBoxCaption;  // the caption of the game's question boxes

bool Held(int key) { return IsKeyHeld(key); }

// Esc's close of an open window that is never the last active one; the
// storage window goes once the server has closed the storage.
bool PressUnlistedClose(UIWindowMgr& windows) {
    // Order matters: the first of the listed windows found open takes the press, so with both
    // open, one Esc closes the navigation window and the next reaches 33.
    for (const int id : kEscClosedUnlisted)
        if (UIWindow* window = windows.GetWindow(id)) {
            window->SendMsg(nullptr, 6, kOwnCloseControl);
            return true;
        }
    return false;
}

// A key the input method took (229) carries its scan code: the letter key of
// the US layout when lParam is exactly 0x00SS0001.
int ScanCodeLetter(intptr_t lParam) {
    // The mask drops the scan code byte, bits 16 to 23; the rest must be a repeat count of 1 with
    // no flag set. So 0x001E0001 goes on to the tables, while an auto-repeat such as 0x401E0001,
    // with the previous-state bit set, stays VK_PROCESSKEY.
    if ((lParam & 0xFF00FFFF) != 0x00000001) return VK_PROCESSKEY;
    const int scan = static_cast<int>((lParam >> 16) & 0xFF);
    static const char row1[] = "QWERTYUIOP", row2[] = "ASDFGHJKL", row3[] = "ZXCVBNM";
    // The ranges span exactly ten, nine and seven codes, as many as the letters in each row, so an
    // index cannot run past its string. Scan 0x12 gives row1[2], 'E'; an upper-case letter is also
    // that key's virtual-key code.
    if (scan >= 0x10 && scan <= 0x19) return row1[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return row2[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return row3[scan - 0x2C];
    if (scan == 0x33) return VK_OEM_COMMA;
    if (scan == 0x34) return VK_OEM_PERIOD;
    return VK_PROCESSKEY;
}

bool ReplayPlaying() { return g_replayPlaying != 0; }


void ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0) {
    // With no current mode the message is dropped silently, so callers that need an effect must
    // check for a mode first.
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(msg, a, b, 0, 0);
}

// The replay option that lets a behaviour run during playback; -1 for none.
int ReplayOption(int behaviour) {
    switch (behaviour) {
    case 100: return CReplayMgr::kOptionBasicInfo;
    case 101: case 122: case 123: case 124: return CReplayMgr::kOptionEquip;
    case 107: case 109: return CReplayMgr::kOptionItem;
    case 102: return CReplayMgr::kOptionSkill;
    case 104: case 105: return CReplayMgr::kOptionParty;
    case 118: case 119: return CReplayMgr::kOptionChat;
    case 117: return CReplayMgr::kOptionShortcut;
    case 147: return CReplayMgr::kOptionStatus;
    default: return -1;
    }
}

bool ChatHiddenByReplay() { return CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionChat); }

// A request whose length the packet length table fixes: the rest is zeros.
void SendFixedRequest(tal::ByteWriter& w, uint16_t id) {
    // A packet the table does not mark as fixed goes out just as written. For a fixed one, resize
    // sets the exact length: it fills the missing tail with zeros, and would also cut bytes
    // written beyond that length.
    const auto [fixed, length] = PacketLengthTable().Find(id);
    std::vector<uint8_t> bytes = w.Bytes();
    if (fixed == 1 && length > 0) bytes.resize(static_cast<size_t>(length), 0);
    tal::GetGameStateHost().SendPacket(bytes);
}

// Compares addresses only and does not read through the window pointer, so ToggleInterface can use
// it to ask whether a remembered window is still listed.
bool InList(const UIWindow* window, const std::list<UIWindow*>& list) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------

void UIWindowMgr::SendBankRequest() {
    // Asks the server and opens nothing here; the account id directly follows the packet id, and
    // SendFixedRequest sets the final length.
    tal::ByteWriter w;
    w.U16(kBankRequest);
    w.U32(GetGameState().m_identity.accountId);
    SendFixedRequest(w, kBankRequest);
}

// Keys that type no letter: Tab, Enter, Shift, Ctrl, Alt, Caps Lock, Insert and F1 to F12.
// OnKeyDown still offers them to the hot keys while a text field has the focus.
bool UIWindowMgr::IsReservedKey(int key) {
    return key == 9 || key == 13 || key == 16 || key == 17 || key == 18 || key == 20 || key == 45 ||
           (key >= 112 && key <= 123);
}

// Walks the siblings in child order and stops at whichever comes first, the window or a focusable
// sibling. A null window gives false; one without a parent counts as first, having no siblings to
// compare with.
bool UIWindowMgr::IsFirstFocusable(UIWindow* window) {
    if (!window || !window->parent) return window != nullptr;
    for (UIWindow* sibling : window->parent->children) {
        if (sibling == window) return true;
        if (sibling->CanGetFocus()) return false;
    }
    return true;
}

// The mirror of IsFirstFocusable: only focusable siblings after the window make it false. The flag
// is set after the test, so the window does not count as its own successor.
bool UIWindowMgr::IsLastFocusable(UIWindow* window) {
    if (!window || !window->parent) return window != nullptr;
    bool after = false;
    for (UIWindow* sibling : window->parent->children) {
        if (after && sibling->CanGetFocus()) return false;
        if (sibling == window) after = true;
    }
    return true;
}

// Looks at the direct parent alone, so a focus nested deeper inside the chat window counts as
// being in another window. A hidden parent does not count.
bool UIWindowMgr::IsFocusInOtherWindow() const {
    const UIWindow* focus = m_focusWnd;
    return focus && focus->parent && focus->parent != m_idWnd[kChatWnd] && focus->parent->shown;
}

// Records the pressed key and at most one modifier, and returns the kind of press: 0 Esc, 1 a
// modal box over the hot-key editor, 2 a lone modifier key, 3 a pair that is not accepted, 4 a
// usable combination. RunHotKeyBehaviour acts on 4 alone; the editor receives the kind as its
// message.
int UIWindowMgr::CaptureHotKey(int key, intptr_t lParam) {
    // This return comes before the captured pair is touched, so both fields keep the values of the
    // previous press.
    if (m_modalWnd && m_idWnd[kHotKeyEditor]) return 1;
    if (key == VK_PROCESSKEY) key = ScanCodeLetter(lParam);
    m_capturedKey = key;
    m_capturedModifier = 0;
    if (key == VK_ESCAPE) return 0;
    int modifier = 0;
    // One modifier is kept, in the order Alt, Shift, Ctrl, Tab: with Ctrl and Shift both held,
    // pressing A is captured as Shift and A. The key itself is excluded, or a lone Shift would
    // count as its own modifier.
    if (Held(VK_MENU) && key != VK_MENU) modifier = VK_MENU;
    else if (Held(VK_SHIFT) && key != VK_SHIFT) modifier = VK_SHIFT;
    else if (Held(VK_CONTROL) && key != VK_CONTROL) modifier = VK_CONTROL;
    else if (Held(VK_TAB) && key != VK_TAB) modifier = VK_TAB;
    m_capturedModifier = modifier;
    if (modifier == 0) {
        if (key == VK_TAB || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return 2;
        return 4;
    }
    // Tab as the key is accepted with Ctrl alone, and Tab held as the modifier is refused for Alt
    // and Shift.
    if ((key == VK_TAB && modifier != VK_CONTROL) || (key == VK_MENU && modifier == VK_TAB) ||
        (key == VK_SHIFT && modifier == VK_TAB))
        return 3;
    // Makes a pair of modifier keys independent of press order. Holding Ctrl and pressing Alt
    // arrives as key Alt, modifier Ctrl, and is swapped to key Ctrl, modifier Alt, which is what
    // holding Alt and pressing Ctrl gives directly.
    if ((key == VK_MENU && (modifier == VK_CONTROL || modifier == VK_SHIFT)) ||
        (key == VK_CONTROL && (modifier == VK_TAB || modifier == VK_SHIFT)))
        std::swap(m_capturedKey, m_capturedModifier);
    return 4;
}

// Turns the captured pair into a behaviour number, or -1 for none. CaptureHotKey must have run for
// this press, as the key and modifier are read from its fields.
int UIWindowMgr::GetHotKeyBehavior() {
    CGameState& state = GetGameState();
    int behaviour = -1;
    // The script's bindings come first: three numbers go in (keyed option 10, key, modifier) and
    // one comes out. A failed call and an answer of -1 both fall through to the Shift rule below.
    if (CallLuaFunction(state.GetLuaMgr(), "GetBehaviorOfHotKey", "ddd>d", state.GetKeyedOption(10), m_capturedKey,
                        m_capturedModifier, &behaviour) &&
        behaviour != -1)
        return behaviour;
    // With the chat input closed and no other window holding the focus, Shift plus a key the
    // script does not bind falls back to the entry of list 0 for that key alone. The entry's index
    // is itself the behaviour, which RunHotKeyBehaviour maps to a shortcut slot.
    if (m_capturedModifier != VK_SHIFT || m_chatMode != 0 || (m_focusWnd && IsFocusInOtherWindow())) return -1;
    const int n = state.GetHotKeyListSizeDiff(0);
    for (int i = 0; i < n; ++i) {
        // The enabled flags may be fewer than the list's entries; an entry without a flag counts
        // as disabled.
        const bool enabled = static_cast<size_t>(i) < state.m_hotKeyEnabled.size() && state.m_hotKeyEnabled[i];
        if (enabled && state.GetHotKey(0, i).first == m_capturedKey) return i;
    }
    return -1;
}

// Gives the key to the first taker in a fixed order: the modal box, certain open windows by id,
// then the focused window. True means one of them took it, and OnKeyDown then stops before any hot
// key runs. Space comes through here too.
bool UIWindowMgr::OnEnterKey() {
    if (ReplayPlaying()) return false;
    auto send = [](UIWindow* window, int msg = 0) {
        window->SendMsg(nullptr, msg);
        return true;
    };
    if (m_modalWnd) return send(m_modalWnd);
    if (UIWindow* w = GetWindow(48)) return send(w);
    for (int id : {56, 100}) {
        if (UIWindow* w = GetWindow(id)) {
            w->RecordEditState();  // writes only while a replay records
            return send(w);
        }
    }
    for (int id : {17, 16, 26})
        if (UIWindow* w = GetWindow(id)) return send(w);
    // This window gets message 19 where the others get the default 0.
    if (UIWindow* w = GetWindow(260)) return send(w, 19);
    for (int id : {39, 79, 80, 53})
        if (UIWindow* w = GetWindow(id)) return send(w);
    if (m_focusWnd) {
        UIWindow* chat = m_idWnd[kChatWnd];
        const bool inChat = chat && m_focusWnd->IsDescendantOf(chat);
        // Outside the chat window the edit state is recorded before the message goes out, because
        // the window's answer may change or close its fields.
        if (!inChat) m_focusWnd->GetRoot()->RecordEditState();
        if (ChatModeInEffect(*this) && inChat) return false;
        return send(m_focusWnd);
    }
    bool any = false;
    // Works on handles instead of the live list, since one window's answer may close others; a
    // handle that yields null is skipped. These windows do not count as having taken the key, so
    // the result stays false.
    for (const UIWindowHandle& handle : std::vector<UIWindowHandle>(m_windowList.begin(), m_windowList.end())) {
        UIWindow* w = handle.Get();
        if (w && w->RaiseOnClick()) {
            w->GetRoot()->RecordEditState();
            w->SendMsg(nullptr, 0);
            any = true;
        }
    }
    (void)any;
    return false;
}

namespace {

// Sends to each window that accepts RaiseOnClick and returns the last one's answer, or 0 if there
// was none. Handles are collected first because a message may remove windows from the list being
// walked.
int SendToFrames(const std::list<UIWindow*>& list, int msg) {
    int answer = 0;
    std::vector<UIWindowHandle> handles;
    for (UIWindow* w : list) handles.emplace_back(w);
    for (const UIWindowHandle& h : handles)
        if (UIWindow* w = h.Get(); w && w->RaiseOnClick()) answer = w->SendMsg(nullptr, msg);
    return answer;
}

}  // namespace

// The listed windows go before the focus: an open one takes the arrow even while a text field is
// focused. Without either, the message goes to the listed frames. ArrowDown follows the same order
// with message 19.
int UIWindowMgr::ArrowUp() {
    for (int id : {17, 16, 26, 260, 39, 79})
        if (UIWindow* w = GetWindow(id)) return w->SendMsg(nullptr, 18);
    if (m_focusWnd) return m_focusWnd->SendMsg(nullptr, 18);
    return SendToFrames(m_windowList, 18);
}

int UIWindowMgr::ArrowDown() {
    for (int id : {17, 16, 26, 260, 39, 79})
        if (UIWindow* w = GetWindow(id)) return w->SendMsg(nullptr, 19);
    if (m_focusWnd) return m_focusWnd->SendMsg(nullptr, 19);
    return SendToFrames(m_windowList, 19);
}

// Unlike up and down, left and right do not consult the focused window: the choice is between
// windows 128 and 106 and, failing both, the frames.
int UIWindowMgr::ArrowLeft() {
    for (int id : {128, 106})
        if (UIWindow* w = GetWindow(id)) return w->SendMsg(nullptr, 20);
    return SendToFrames(m_windowList, 20);
}

int UIWindowMgr::ArrowRight() {
    for (int id : {128, 106})
        if (UIWindow* w = GetWindow(id)) return w->SendMsg(nullptr, 21);
    return SendToFrames(m_windowList, 21);
}

// Maps a key taken by the input method to a shortcut bar slot by its place on the keyboard, with
// the same lParam test as ScanCodeLetter. The result is false even when a slot was used, so it
// cannot tell the caller that.
bool UIWindowMgr::OnImeShortcutKey(int, intptr_t lParam) {
    const ShortcutKeyMode& mode = GetGameState().m_shortcutKeyMode;
    UIWindow* bar = GetWindow(36);
    if (!mode.on || mode.suspended || !bar) return false;
    if ((lParam & 0xFF00FFFF) != 0x00000001) return false;
    const int scan = static_cast<int>((lParam >> 16) & 0xFF);
    // Nine keys make a row: the upper letters are row 1, the middle row 2, the bottom row 0. For
    // example 0x00200001 has scan 0x20, so the bar gets slot 2 of row 2.
    if (scan >= 0x10 && scan <= 0x18) bar->SendMsg(nullptr, 41, scan - 0x10, 1);
    else if (scan >= 0x1E && scan <= 0x26) bar->SendMsg(nullptr, 41, scan - 0x1E, 2);
    else if (scan >= 0x2C && scan <= 0x34) bar->SendMsg(nullptr, 41, scan - 0x2C, 0);
    return false;
}

bool UIWindowMgr::OnShortcutCharKey(int character) {
    const ShortcutKeyMode& mode = GetGameState().m_shortcutKeyMode;
    UIWindow* bar = GetWindow(36);
    if (!mode.on || mode.suspended || !bar) return false;
    // The array index is the bar's row number, so the bottom keyboard row must stay first. These
    // are the rows OnImeShortcutKey uses, found here by character instead of scan code.
    static const char* const rows[3] = {"ZXCVBNM", "QWERTYUIO", "ASDFGHJKL"};
    // Case and the shifted comma and period are folded away first, so Shift or Caps Lock does not
    // change the slot: 'e' becomes 'E', found at position 2 of row 1.
    int c = character >= 'a' && character <= 'z' ? character - 32 : character;
    if (c == '<') c = ',';
    if (c == '>') c = '.';
    for (int row = 0; row < 3; ++row) {
        const std::string letters = rows[row];
        const size_t at = letters.find(static_cast<char>(c));
        if (c != 0 && at != std::string::npos) {
            bar->SendMsg(nullptr, 41, static_cast<intptr_t>(at), row);
            return false;
        }
    }
    // Comma and period complete the bottom row: its seven letters take slots 0 to 6, these two
    // take 7 and 8.
    if (c == ',') bar->SendMsg(nullptr, 41, 7, 0);
    else if (c == '.') bar->SendMsg(nullptr, 41, 8, 0);
    return false;
}

// ---- Focus cycling ---------------------------------------------------------------------------------

namespace {

// Siblings in child order, including the given window if it can take the focus. Without a focus or
// a parent the result is empty, which makes the callers below clear the focus.
std::vector<UIWindow*> FocusableSiblings(UIWindow* focus) {
    std::vector<UIWindow*> out;
    if (!focus || !focus->parent) return out;
    for (UIWindow* sibling : focus->parent->children)
        if (sibling->CanGetFocus()) out.push_back(sibling);
    return out;
}

}  // namespace

// Does not wrap: from the last sibling, or from a window that is not in the list, the focus is
// cleared. Callers that want to wrap test IsLastFocusable and call FocusFirst instead.
void UIWindowMgr::FocusNext() {
    const std::vector<UIWindow*> list = FocusableSiblings(m_focusWnd);
    auto it = std::find(list.begin(), list.end(), m_focusWnd);
    SetFocus(it != list.end() && it + 1 != list.end() ? *(it + 1) : nullptr);
}

void UIWindowMgr::FocusNextControl() {
    if (!m_focusWnd) return;
    if (IsLastFocusable(m_focusWnd)) FocusFirst();
    else FocusNext();
}

bool UIWindowMgr::IsChatInputFocused() const {
    const UIWindow* chat = m_idWnd[kChatWnd];
    return chat && m_focusWnd && m_focusWnd->parent == chat && m_focusWnd->GetWindowKind() == 2;
}

// The counterpart of FocusNext: from the first sibling the focus is cleared, so the Tab handling
// tests IsFirstFocusable before coming here.
void UIWindowMgr::FocusPrev() {
    const std::vector<UIWindow*> list = FocusableSiblings(m_focusWnd);
    auto it = std::find(list.begin(), list.end(), m_focusWnd);
    SetFocus(it != list.end() && it != list.begin() ? *(it - 1) : nullptr);
}

// First among the siblings of the current focus, not of the whole window tree; with nothing
// focused there is no list to choose from and the focus stays empty.
void UIWindowMgr::FocusFirst() {
    const std::vector<UIWindow*> list = FocusableSiblings(m_focusWnd);
    SetFocus(list.empty() ? nullptr : list.front());
}

void UIWindowMgr::FocusLast() {
    const std::vector<UIWindow*> list = FocusableSiblings(m_focusWnd);
    SetFocus(list.empty() ? nullptr : list.back());
}

// ---- Key entry ------------------------------------------------------------------------------------

bool UIWindowMgr::OnKeyDown(int key, intptr_t keyData, int down) {
    // Text entry is the default; the flag is lowered below when no text field should receive the
    // key, or when a hot key has used it.
    m_passKeyToText = 1;
    if (GetGameMode()) {
        UIWindow* chat = m_idWnd[kChatWnd];
        const UIWindow* focus = m_focusWnd;
        // No text is wanted while the hot-key editor is open, nor with the chat input closed when
        // the focus is absent, without a parent, inside the chat window or under a hidden parent.
        if (m_idWnd[kHotKeyEditor] ||
            (m_chatMode == 0 && (!focus || !focus->parent || (chat && focus->IsDescendantOf(chat)) ||
                                 !focus->parent->shown)))
            m_passKeyToText = 0;
        // Must come before the tests below and before HandleKey, which read the captured key and
        // modifier. Outside the game mode it is skipped, so HandleKey then sees the values of an
        // earlier press.
        const int kind = CaptureHotKey(key, keyData);
        // An open editor takes the press whole, so a key being assigned does not also run its
        // present action.
        if (UIWindow* editor = m_idWnd[kHotKeyEditor]) {
            editor->SendMsg(nullptr, kind);
            return false;
        }
        const bool chatEdit = chat && focus && focus->parent == chat && m_chatMode;
        bool toHotKeys = true;
        // While the player types, a plain key goes to the hot keys only if it is reserved, and a
        // Shift combination does not, as it may be a capital letter. Thus A and Shift+A are left
        // to the text, while F5 and Ctrl+A can still run a behaviour.
        if (chatEdit || IsFocusInOtherWindow()) {
            if (m_capturedModifier == 0)
                toHotKeys = IsReservedKey(m_capturedKey);
            else if (m_capturedModifier == VK_SHIFT)
                toHotKeys = false;
        }
        if (toHotKeys && down) {
            CGameState& state = GetGameState();
            if (key != state.m_lastKey) state.FlushInstantVar1();
            state.m_lastKey = key;
            // Enter and Space are offered to the open windows before the bindings, so confirming a
            // box wins over a behaviour bound to the same key.
            if ((key == VK_RETURN || key == VK_SPACE) && OnEnterKey()) return true;
            if (RunHotKeyBehaviour(kind)) {
                // Reads m_focusWnd again, not the copy taken at the top: the behaviour may have
                // opened a field and focused it, and the key that opened it must not be typed into
                // it.
                const bool chatFocus = chat && m_focusWnd && m_focusWnd->parent == chat;
                if (IsFocusInOtherWindow() || chatFocus) m_passKeyToText = 0;
                return true;
            }
        }
    }
    return HandleKey(key, down);
}

// The default keys, reached when no hot key or confirmation used the press. The result is false in
// every case, even where the key did something.
bool UIWindowMgr::HandleKey(int key, int down) {
    // 9 is Tab and 145 is Scroll Lock, the lowest and highest codes handled in the switch.
    if (key < 9 || key > 145) return false;
    switch (key) {
    case VK_TAB:
        if (Held(VK_CONTROL)) break;
        // A lone Tab belongs to window 140, then to 37, if open; only without them does it move
        // the focus.
        if (m_capturedModifier == 0) {
            if (UIWindow* map = GetWindow(140)) {
                map->SendMsg(nullptr, 6, 177);
                break;
            }
            if (UIWindow* skills = GetWindow(37)) {
                skills->SendMsg(nullptr, 6, 201);
                break;
            }
        }
        if (!m_focusWnd) {
            RestoreFocus();
        } else if (Held(VK_SHIFT)) {
            // The end tests make the cycle wrap: going back from the first sibling leads to the
            // last, where FocusPrev alone would clear the focus.
            if (IsFirstFocusable(m_focusWnd)) FocusLast();
            else FocusPrev();
        } else {
            if (IsLastFocusable(m_focusWnd)) FocusFirst();
            else FocusNext();
        }
        break;
    case VK_RETURN:
        if (down) OnEnterKey();
        break;
    case VK_MENU:
        if (m_capturedModifier == 0)
            if (UIWindow* map = GetWindow(140)) map->SendMsg(nullptr, 6, 204);
        break;
    case VK_ESCAPE:
        // The steps run from the most specific to the most general, and each one that applies ends
        // the case, so one press undoes one thing. Moving a step changes what a press closes when
        // several windows are open.
        if (!down) break;
        {
            // 1: the auto-reply box takes the key alone: the reply stops.
            if (GetWindow(kAutoReplyWnd)) {
                GetGameState().m_autoReplyOn = 0;
                break;
            }
            // 2: the chat input line closes.
            UIWindow* chat = m_idWnd[kChatWnd];
            const bool chatFocus = chat && m_focusWnd && m_focusWnd->parent == chat;
            // The chat window need not hold the focus: being the last active window is enough,
            // provided the input is open and may be changed.
            if ((chatFocus || GetLastActiveId() == kChatWnd) && m_chatMode && m_bCanSetChatMode) {
                m_chatMode = 0;
                if (tal::ui::ChatWindowAccess* access = ChatAccess()) access->LayoutInput();
                break;
            }
            if (EscapeChatPanel()) break;
            // Only the result is set; the box is not deleted here. This has to come before the
            // closing steps, since DeleteWindow refuses most windows while a modal box runs.
            if (m_modalWnd) {
                m_modalResult = kModalShutDown;
                break;
            }
            const int id = GetLastActiveId();
            // During playback only a window whose flag 3 is set may be closed this way; the range
            // test keeps -1 and other stray ids away from the flag lookup.
            if (ReplayPlaying() && !(id >= 0 && id < kWindowIdCount && GetWindowFlag(3, id))) break;
            // Tried before DeleteWindow, because the ids it knows are closed through their own
            // button's control instead of plain deletion.
            if (PressEscapeControl(id)) break;
            if (id != -1 && DeleteWindow(id)) break;
            // Nothing was closed: the escape menu and the leave question stay away under a modal
            // box, without a mode, or while window 16 is open.
            if (m_modalWnd || !GetModeMgr().GetCurMode() || GetWindow(16)) break;
            if (GetGameMode()) {
                if (ReplayPlaying()) break;
                // The navigation and storage windows never become the last
                // active one, so the close above never reaches them: without
                // this the escape menu would open over a window the key left
                // open. Each is closed by its own close button's control.
                if (PressUnlistedClose(*this)) break;
                // Acts as a toggle: a result of true means the menu was open and has now been
                // closed, so none is made.
                if (!DeleteWindow(155)) MakeWindow(155);
                break;
            }
            const bool characterSelect = GetWindow(277) != nullptr;
            const int answer =
                MessageBox(MsgStr(characterSelect ? 3432 : 17), 2, 0, 0, 0, kMessageCaption, 280, 120);
            // 172 is the one answer that goes ahead; any other leaves everything as it was.
            if (answer != 172) break;
            if (characterSelect) {
                ModeMsg(10011);
            } else {
                CTalConnection::GetInstance().Disconnect();
                ModeMsg(2);
            }
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // The page keys go to the active root window and its direct children, not to deeper
        // levels. DeleteWindow clears m_activeRootWnd when that window closes, so the keys then do
        // nothing.
        if (m_activeRootWnd) {
            const int msg = key == VK_PRIOR ? 3 : 4;
            m_activeRootWnd->SendMsg(nullptr, msg);
            for (UIWindow* child : std::list<UIWindow*>(m_activeRootWnd->children)) child->SendMsg(nullptr, msg);
        }
        break;
    case VK_LEFT: ArrowLeft(); break;
    case VK_UP: ArrowUp(); break;
    case VK_RIGHT: ArrowRight(); break;
    case VK_DOWN: ArrowDown(); break;
    case VK_SNAPSHOT:
    case VK_SCROLL:
        if (down) ModeMsg(68);
        break;
    default: break;
    }
    return false;
}

// True means the key is used up, not that a message was sent: for the second group a playing
// replay sends nothing but still returns true, which keeps the caller from going on to
// DeleteWindow.
bool UIWindowMgr::PressEscapeControl(int id) {
    UIWindow* window = id >= 0 ? GetWindow(id) : nullptr;
    if (!window) return false;
    switch (id) {
    case 132: case 181: case 184: case 203: case 281: case 326:
        window->SendMsg(nullptr, 6, 186);
        return true;
    case 22: case 23: case 24: case 25: case 41: case 44: case 161: case 174: case 178:
        if (!ReplayPlaying()) window->SendMsg(nullptr, 6, 170);
        return true;
    default: return false;
    }
}

// Applies when the focused field's direct parent is one of the windows in m_subChatWndMap. That
// parent gets message 0 with the field as sender and 1 as argument.
bool UIWindowMgr::EscapeChatPanel() {
    UIWindow* chat = m_idWnd[kChatWnd];
    if (!chat || !m_focusWnd || !m_focusWnd->parent || m_focusWnd->x == -100) return false;
    UIWindow* parent = m_focusWnd->parent;
    bool panel = false;
    for (const auto& [key, window] : m_subChatWndMap)
        if (window == parent) panel = true;
    if (!panel) return false;
    parent->SendMsg(m_focusWnd, 0, 1);
    return true;
}

// ---- Behaviours ----------------------------------------------------------------------------------

bool UIWindowMgr::IsReplayBehaviourAllowed(int behaviour) const {
    switch (behaviour) {
    case 139: case 140: case 141: case 103: case 108: case 113: case 115: case 120: return true;
    default: break;
    }
    const int option = ReplayOption(behaviour);
    return option >= 0 && CReplayMgr::GetInstance().IsOptionOn(static_cast<CReplayMgr::Option>(option));
}

namespace {
// The map is built on first use, so a step registered during another source file's static
// initialisation does not depend on the order of those files.
std::map<int, UIWindowMgr::HotKeyStep>& HotKeySteps() {
    static std::map<int, UIWindowMgr::HotKeyStep> steps;
    return steps;
}
}  // namespace

// A second registration for the same number replaces the first. Steps are looked up only in the
// switch's default branch, so one registered for a number handled earlier is not run.
void UIWindowMgr::RegisterHotKeyStep(int behaviour, HotKeyStep step) { HotKeySteps()[behaviour] = std::move(step); }

// True means the binding was recognised and the press is used up, even if its action found nothing
// to do, for example because the basic window is closed. False lets OnKeyDown pass the key on to
// HandleKey.
bool UIWindowMgr::RunHotKeyBehaviour(int kind) {
    if (kind != 4) return false;
    const int behaviour = GetHotKeyBehavior();
    if (behaviour == -1) return false;
    if (ReplayPlaying() && !IsReplayBehaviourAllowed(behaviour)) return false;
    CGameState& state = GetGameState();
    if (state.GetKeyedOption(5) > 0) return false;
    // Five rows of nine shortcut slots: behaviour 22 becomes slot 4 (22 % 9) of row 2 (22 / 9).
    if (behaviour >= 0 && behaviour <= 44) {
        if (UIWindow* bar = GetWindow(36)) bar->SendMsg(nullptr, 41, behaviour % 9, behaviour / 9);
        return true;
    }
    auto toggle = [this](int id) {
        if (!DeleteWindow(id)) MakeWindow(id);
    };
    auto basicButton = [this](int control) {
        if (UIWindow* basic = GetWindow(0)) basic->SendMsg(nullptr, 6, control);
    };
    // Taken once, before any action. Many behaviours below require the basic window and do nothing
    // without it.
    const bool basicOpen = GetWindow(0) != nullptr;
    auto replayControl = [this](int control) {
        if (UIWindow* replay = GetWindow(187)) replay->SendMsg(nullptr, 6, control);
    };
    // The menu bar and the basic buttons both toggle the window their button
    // names: one press goes to the first of them, or the window opens and
    // closes again at once.
    auto menuButton = [this](int control) {
        for (int id : {307, 182})
            if (UIWindow* w = GetWindow(id)) {
                w->SendMsg(nullptr, 6, control);
                return;
            }
    };
    switch (behaviour) {
    case 100: basicButton(kBasicLayoutControl); break;
    case 101: basicButton(180); break;
    case 102: basicButton(181); break;
    case 103: basicButton(346); break;
    case 104:
    case 105:
        // Three outcomes: lists open at the wanted page are closed, lists at the other page are
        // switched, and closed lists are made first. Behaviour 105 gives page 1, stored in value
        // and sent as 2.
        if (basicOpen) {
            // Id 69 stands for the friend and party lists (34) at a page: 0 friends, 1 party.
            const int page = behaviour - 104;
            UIWindow* lists = GetWindow(34);
            if (lists && lists->value == page) {
                DeleteWindow(69);
            } else {
                if (!lists) MakeWindow(69);
                // Fetched again, because MakeWindow may have just created it and the earlier
                // pointer is then still null.
                if (UIWindow* made = GetWindow(34)) {
                    made->value = page;
                    made->SendMsg(nullptr, 6, 200, page + 1);
                }
            }
        }
        break;
    case 106: basicButton(199); break;
    case 107: basicButton(232); break;
    case 108: if (basicOpen) toggle(140); break;
    case 109: basicButton(179); break;
    // A guild id above zero selects window 59, otherwise 212; the id is read at each press.
    case 110: if (basicOpen) toggle(GetGuildRoster().guildId > 0 ? 59 : 212); break;
    case 111: if (basicOpen) toggle(87); break;
    case 112: ModeMsg(42, 22); break;
    case 113:
        if (const tal::GameModeWindowFlags* mode = tal::GetGameModeWindowFlags(); !mode || !mode->minimapShown) break;
        // Repeated presses cycle through three looks: opaque (alpha FF) becomes translucent (alpha
        // AA), translucent closes the window, and closed makes it again and returns to opaque if
        // that succeeds.
        if (m_minimapArgb == 0xFFFFFFFF) {
            m_minimapArgb = 0xAAFFFFFF;
        } else if (!DeleteWindow(14)) {
            if (MakeWindow(14)) m_minimapArgb = 0xFFFFFFFF;
        }
        break;
    case 114: if (basicOpen) toggle(86); break;
    case 115: if (basicOpen) toggle(112); break;
    case 116: ToggleInterface(); break;
    case 117: if (UIWindow* bar = GetWindow(36)) bar->SendMsg(nullptr, 6, 201); break;
    case 118: if (basicOpen) ShowWindowById(kChatWnd, m_chatWndShow == 0 ? 1 : 0); break;
    case 119:
        if (UIWindow* chat = m_idWnd[kChatWnd]) {
            if (chat->shown) {
                // Message 2 goes first and may change the chat window's state; the window is
                // hidden only if the state is 0 afterwards.
                chat->SendMsg(nullptr, 2);
                if (chat->state == 0 && !ChatHiddenByReplay()) {
                    m_chatWndShow = 0;
                    chat->SetShow(0);
                    chat->StoreInfo();
                }
            } else {
                if (!ChatHiddenByReplay()) {
                    chat->SetShow(1);
                    BringToTop(chat);
                }
                if (tal::ui::ChatWindowAccess* access = ChatAccess()) access->LayoutInput();
            }
        }
        break;
    case 120: ModeMsg(41); break;
    case 121: ModeMsg(68); break;
    case 122:
        // An existing window is hidden and shown, not deleted and remade as the toggles do, so the
        // object survives between presses.
        if (UIWindow* w = GetWindow(137)) w->SetShow(w->shown ? 0 : 1);
        else MakeWindow(137);
        break;
    case 123: if (basicOpen) toggle(88); break;
    case 124:
        if (basicOpen && state.m_companions.homun.values[HomunculusBlock::kClassId] != -1) toggle(113);
        break;
    case 125:
        if (basicOpen && state.m_companions.merc.values[MercenaryBlock::kClassId] != -1) toggle(125);
        break;
    case 128: if (basicOpen) toggle(68); break;
    // The party test guards only the opening, so a window left open after the party has gone can
    // still be closed.
    case 129:
        if (basicOpen && !DeleteWindow(53) && state.GetPartyMemberCount() > 0) MakeWindow(53);
        break;
    case 131: {
        tal::ui::ChatWindowAccess* access = ChatAccess();
        // Runs only when the focus is in the chat input or nowhere, so it does not pull the player
        // out of another window's text field.
        if (basicOpen && m_bCanSetChatMode && access && (IsChatInputFocused() || !m_focusWnd)) {
            access->ToggleInput();
            if (m_focusWnd) m_focusWnd->SendMsg(nullptr, 0);
        }
        break;
    }
    case 132: if (UIWindow* w = GetWindow(307)) w->SendMsg(nullptr, 60); break;
    case 137: if (basicOpen) ModeMsg(323); break;
    case 138: menuButton(384); break;
    case 139:
        if (ReplayPlaying() && GetWindow(187)) {
            // The control depends on the replay's state: 386 when it is merely loaded, 387 in any
            // other state.
            replayControl(CReplayMgr::GetInstance().GetState() == CReplayMgr::kLoaded ? 386 : 387);
            GetWindow(187)->SendMsg(nullptr, 35);
        }
        break;
    case 140: if (ReplayPlaying()) replayControl(390); break;
    case 141: if (ReplayPlaying()) replayControl(391); break;
    case 142:
        // One press does the first thing that fits: close the navigation window, else press
        // control 185 of the open world map, else open navigation.
        if (UIWindow* navi = GetWindow(203)) navi->SendMsg(nullptr, 6, 186);
        else if (UIWindow* worldMap = GetWindow(140)) worldMap->SendMsg(nullptr, 6, 185);
        else MakeWindow(203);
        break;
    case 144: if (basicOpen) toggle(237); break;
    case 146:
        // Closing is done here, but opening is not: the request goes to the server and no window
        // is made at this point.
        if (!DeleteWindow(kBankWnd)) SendBankRequest();
        break;
    case 147: basicButton(177); break;
    case 148: {
        // Read once, before the bar is told, so the bar's message and the packet name the same
        // set.
        const int set = state.GetKeyedOption(kShortcutSetOption);
        if (UIWindow* bar = GetWindow(36)) bar->SendMsg(nullptr, 143, 1, set);
        tal::ByteWriter w;
        w.U16(kShortcutSetRequest);
        w.U16(static_cast<uint16_t>(set));
        // Only sets 0 and 1 exist; any other reports no page turn.
        w.U8(static_cast<uint8_t>(state.GetShortcutPageOffset(set)));
        SendFixedRequest(w, kShortcutSetRequest);
        break;
    }
    case 149: toggle(270); break;
    case 150:
        // Some maps have no picture to show: say so rather than open an empty map.
        if (state.HasMinimap()) toggle(273);
        else MessageBox(MsgStr(2767), 0, 1, 0, 0, kMessageCaption, 280, 120);
        break;
    case 151: menuButton(461); break;
    case 152: ModeMsg(304); break;
    case 154: toggle(315); break;
    case 155: if (UIWindow* bar = GetWindow(36)) bar->SendMsg(nullptr, 6, 534); break;
    case 157: toggle(324); break;
    // The captcha registration and the bot reporter have no key of their own:
    // their behaviours are their window ids.
    case 284: if (basicOpen) toggle(284); break;
    case 286: if (basicOpen) toggle(286); break;
    default:
        // Behaviours 200 to 209 are the ten chat macros, so 203 sends macro 3.
        if (behaviour >= 200 && behaviour <= 209) {
            SendChatMacroIfMode(behaviour - 200);
            break;
        }
        if (behaviour >= 210 && behaviour <= 219) {
            SendEmotionKey(behaviour);
            break;
        }
        // An empty registered step counts as none and falls through to the log line.
        if (const auto step = HotKeySteps().find(behaviour); step != HotKeySteps().end() && step->second) {
            step->second();
            break;
        }
        // A binding to a behaviour this client does not have: said once, not at every press.
        static std::set<int> told;
        if (told.insert(behaviour).second) tal::Logf("hot-key behaviour %d has no action here", behaviour);
        return false;
    }
    return true;
}

// Picks the mode message for a plain macro. The send mode counts only if the player belongs to
// that group: mode 2 without a guild falls back to 6, the same as any unlisted mode.
int UIWindowMgr::MacroChatMessage(int sendMode, bool inGuild, bool hasPartyMembers, bool inClan) {
    if (sendMode == 2 && inGuild) return 129;
    if (sendMode == 1 && hasPartyMembers) return 66;
    if (sendMode == 3 && inClan) return 289;
    return 6;
}

void UIWindowMgr::SendChatMacroIfMode(int index) {
    if (GetModeMgr().GetCurMode()) SendChatMacro(index);
}

// Sends a stored macro as a chat command or as a chat line. The index must be 0 to 9 and may still
// lie beyond the stored macros, in which case nothing happens. m_chatText is overwritten for
// whatever the mode reads next.
void UIWindowMgr::SendChatMacro(int index) {
    if (index < 0 || index > 9) return;
    CGameState& state = GetGameState();
    const std::vector<std::string>& macros = state.m_pingAndEmotions.emotionKeys;
    if (static_cast<size_t>(index) >= macros.size()) return;
    std::string text = macros[static_cast<size_t>(index)].substr(0, 255);
    // Text with link tags is refused with a message box, a test made only while the basic window
    // is open.
    if (GetWindow(0) && UIWindow::HasLinkTags(text)) {
        MessageBox(MsgStr(3667), 0, 0, 0, 0, kMessageCaption, 280, 120);
        return;
    }
    // A leading slash marks a command. With "/x one two" the word is "/x", and once the parser has
    // run m_chatText holds "one two"; without a space it becomes empty.
    if (!text.empty() && text[0] == '/') {
        const std::string word = text.substr(0, text.find(' '));
        if (state.IsEmotionText(word) != 0) return;
        int command = 0;
        std::array<std::string, 3> args;
        state.ParseChatCommand(text.c_str(), &command, args);
        const size_t space = text.find(' ');
        m_chatText = space == std::string::npos ? std::string() : text.substr(space + 1);
        // The address of a local array is passed, so the receiver has to finish with the arguments
        // before SendMsg returns.
        ModeMsg(42, command, reinterpret_cast<intptr_t>(&args));
        return;
    }
    // The text is stored in the member first because its character pointer goes out with the
    // message; it stays valid until m_chatText changes again.
    m_chatText = text;
    ModeMsg(MacroChatMessage(state.m_chatWindowMaps.sendMode, GetGuildRoster().guildId != 0,
                             state.GetPartyMemberCount() > 0, CClanInfoMgr::Get().m_inClan),
            reinterpret_cast<intptr_t>(m_chatText.c_str()));
}

void UIWindowMgr::SendEmotionKey(int behaviour) {
    if (!GetModeMgr().GetCurMode()) return;
    const int service = GetClientInfo().serviceType;
    // These two service types share one layout of emotions, used by each case below; the others
    // have an emotion on some keys only.
    const bool wide = service == 14 || service == 20;
    int emotion = -1;
    switch (behaviour) {
    case 210:
        emotion = service == 0 || service == 6 ? 13 : service == 12 ? 51 : wide ? 66 : service == 11 ? 64 : -1;
        break;
    case 211: emotion = service == 0 || service == 6 ? 35 : wide ? 67 : -1; break;
    // For example, behaviour 212 gives emotion 48 on services 0 and 7, 13 on 14 and 20, and -1,
    // which sends nothing, anywhere else.
    case 212: emotion = service == 0 || service == 7 ? 48 : wide ? 13 : -1; break;
    case 213: emotion = service == 0 || service == 8 ? 49 : wide ? 35 : -1; break;
    case 214: emotion = service == 0 || service == 8 ? 50 : wide ? 48 : -1; break;
    case 215: emotion = service == 0 ? 51 : wide ? 49 : -1; break;
    case 216: emotion = service == 0 || service == 4 ? 64 : wide ? 50 : -1; break;
    case 217: emotion = service == 0 ? 66 : wide ? 51 : -1; break;
    case 218: emotion = service == 0 ? 67 : wide ? 64 : -1; break;
    default: break;
    }
    if (emotion >= 0) ModeMsg(31, emotion);
}

// Runs a cycle kept in m_hideUiState. From 0 the basic window is notified; in 1 open windows are
// closed, and a press that finds none to close hides the rest; from 2 everything returns. The
// state then goes back to 1, not 0, so later cycles skip the first step.
void UIWindowMgr::ToggleInterface() {
    const tal::GameModeWindowFlags* mode = tal::GetGameModeWindowFlags();
    auto persistent = [mode](const UIWindow* w, int count) { return mode && mode->IsPersistent(w, count); };
    // Drops remembered windows that are no longer listed. This must precede the switch, because
    // restoring calls SetShow through these pointers.
    for (auto it = m_hiddenWindowList.begin(); it != m_hiddenWindowList.end();)
        it = InList(*it, m_windowList) ? std::next(it) : m_hiddenWindowList.erase(it);
    auto basicNotify = [this] {
        if (UIWindow* basic = GetWindow(0)) basic->SendMsg(nullptr, 6, 207);
    };
    // A copy, because the closings below may change m_windowList during the loops.
    const std::list<UIWindow*> windows = m_windowList;
    switch (m_hideUiState) {
    case 0:
        // What shows before the basic window folds up (its closing hides the
        // shortcut bar and the button strip) is what the cycle brings back.
        if (m_hiddenWindowList.empty())
            for (UIWindow* w : windows)
                if (w->shown) m_hiddenWindowList.push_back(w);
        // Taken before the notification, which folds the window; the restoring press compares
        // against this height.
        if (const UIWindow* basic = GetWindow(0)) m_hideUiBasicHeight = basic->height;
        basicNotify();
        m_hideUiState = 1;
        break;
    case 1: {
        bool closed = false;
        for (UIWindow* w : windows) {
            if (!w->shown || !InList(w, m_windowList)) continue;
            // Windows with untracked ids are not closed but remembered for restoring. The others
            // are deleted, so the cycle does not bring them back unless they are made anew.
            if (IsUntrackedId(w->windowId)) {
                if (!InList(w, m_hiddenWindowList)) m_hiddenWindowList.push_back(w);
            } else if (w->windowId >= 0 && w->windowId < kWindowIdCount && DeleteWindow(w->windowId)) {
                closed = true;
            }
        }
        // A press that closed something ends here with the state still 1; hiding waits for a press
        // that finds nothing to close.
        if (closed) {
            // Zero means no height was recorded in this cycle; a height already noted is kept, as
            // the window may have been folded since.
            if (const UIWindow* basic = GetWindow(0); basic && m_hideUiBasicHeight == 0)
                m_hideUiBasicHeight = basic->height;
            basicNotify();
            break;
        }
        for (UIWindow* w : m_windowList)
            if (!persistent(w, 2)) w->SetShow(0);
        // Window 14 is deleted, not just hidden, which is why the restoring press makes it again.
        DeleteWindow(14);
        tal::GetGameStateHost().EndPlayerEffect(kInterfaceEffect);
        m_hideUiState = 2;
        break;
    }
    default: {
        // The press that brings the interface back always does: windows the
        // player opened meanwhile are closed on the way, and the world's own
        // windows (gauges, name plates) that show themselves again, or a
        // window that cannot be closed, no longer hold it hidden.
        for (UIWindow* w : windows) {
            if (!w->shown || !InList(w, m_windowList) || persistent(w, 3) || InList(w, m_hiddenWindowList)) continue;
            if (w->windowId >= 0 && w->windowId < kWindowIdCount && !IsUntrackedId(w->windowId))
                DeleteWindow(w->windowId);
        }
        // The list is not emptied afterwards, so the next cycle starts from the same windows, less
        // those gone by then.
        for (UIWindow* w : m_hiddenWindowList) w->SetShow(1);
        // The basic window folded up at the cycle's start takes its layout
        // back (its layout key's control) with the windows it shows.
        if (UIWindow* basic = GetWindow(0); basic && m_hideUiBasicHeight > 0 && basic->height != m_hideUiBasicHeight)
            basic->SendMsg(nullptr, 6, kBasicLayoutControl);
        // Back to zero, so the next cycle records the height afresh.
        m_hideUiBasicHeight = 0;
        // This window follows its own flag, applied after the loop so that it overrides what the
        // list restored.
        if (UIWindow* w = GetWindow(189)) w->SetShow(m_show189 ? 1 : 0);
        MakeWindow(14);
        tal::GetGameStateHost().LaunchPlayerEffect(kInterfaceEffect);
        m_hideUiState = 1;
        break;
    }
    }
}
