// Whispers routed to their windows by the player's options, and the sub-chat
// history windows kept by key.
#include "app/CSoundMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr const char* kNewMessageSound = "..\\..\\BGM\\Msg_NewMsg.wav";
// "버튼소리.wav"
constexpr const char* kButtonSound = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";
constexpr uint32_t kWhisperNoticeColour = 0xFFFF;

}  // namespace

// Returns 1 only when the text was handed to a registered whisper window. That happens even with
// both options off, if a window for the name is already there.
int UIWindowMgr::OnWhisperReceived(const std::string& name, const std::string& text, intptr_t n, uint32_t charId) {
    CGameState& gs = GetGameState();
    const auto& options = gs.m_options;
    const bool isFriend = gs.IsFriendName(name);
    int opened = 0;
    if ((options.m_isShowWhisperWnd && !isFriend) || (options.m_isShowWhisperWnd_Friend && isFriend)) {
        std::string tag;
        // The first match wins. Friends and guild members found by character id get a tag; the two
        // later name tests only print a notice in the chat and leave the tag empty.
        if (isFriend) {
            tag = MsgStr(102);
        } else if (gs.IsInGuildMemberListByChar(static_cast<int32_t>(charId))) {
            tag = "GuildMember";
        } else if (gs.IsFriendNameCI(name)) {
            SendMsg(1, MsgStr(917), kWhisperNoticeColour);
        } else if (gs.IsGuildMemberName(name)) {
            SendMsg(1, MsgStr(919), kWhisperNoticeColour);
        }
        const std::string code = CGameState::NumberToDigitCode(charId);
        // A whisper that arrives opens its window without taking the keys
        // from the line the player is typing (or from the chat line's Enter).
        UIWindow* const typing = m_focusWnd;
        // The tag and code travel as addresses of local strings, valid only during this call. Only
        // a result of 1 leads to the focus being restored and a sound being played.
        opened = SendMsg(14, name, reinterpret_cast<intptr_t>(tag.c_str()), reinterpret_cast<intptr_t>(code.c_str()));
        if (opened == 1 && m_focusWnd != typing) SetFocus(typing);
        if (opened == 1)
            if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
                // The new message sound plays whenever its file exists; the option decides only
                // about the button sound used in its place.
                if (CResMgr::GetInstance().Exists(kNewMessageSound))
                    sound->PlayWave(kNewMessageSound, 0, 0, 0, 250, 40, 1.0f);
                else if (options.m_isPlayWhisperOpenSound)
                    sound->PlayWave(kButtonSound, 0, 0, 0, 250, 40, 1.0f);
            }
    }
    // Stands after the opening step, so a whisper under the player's own name may open a window
    // but its text is not delivered from here.
    if (const char* own = gs.GetCharName(); own && name == own) return 0;
    // Depends on the general option alone: a window opened only through the friend option doesn't
    // add the name.
    if (options.m_isShowWhisperWnd && opened) AddWhisperName(name);
    // Looked up after the open message, so a window that registered itself while opening is found
    // and receives this first text.
    auto it = m_whisperWndMap.find(name);
    if (it == m_whisperWndMap.end()) return 0;
    it->second->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(text.c_str()), n, 2);
    BringToTop(it->second);
    return 1;
}

// The first window registered for a name stays: emplace ignores a second one until the name is
// unregistered.
void UIWindowMgr::RegisterWhisperWindow(const std::string& name, UIWindow* window) {
    if (window) m_whisperWndMap.emplace(name, window);
}

void UIWindowMgr::UnregisterWhisperWindow(const std::string& name) { m_whisperWndMap.erase(name); }

namespace {

// The static inside the function is built on first use, so a maker can be registered during
// start-up whatever order the files are initialised in.
UIWindowMgr::SubChatMaker& SubChatWindowMaker() {
    static UIWindowMgr::SubChatMaker maker;
    return maker;
}

}  // namespace

void UIWindowMgr::RegisterSubChatWindowClass(SubChatMaker maker) { SubChatWindowMaker() = std::move(maker); }

UIWindow* UIWindowMgr::OpenSubChatWindow(const SubChatPlace& place) {
    return MakeSubChatWnd(place.key, place.x, place.y, place.w, place.h);
}

UIWindow* UIWindowMgr::MakeSubChatWnd(int number, int x, int y, int w, int h) {
    if (x == -1 && y == -1) {
        // With both coordinates at -1 the windows are staggered by number: number 2 opens at (120,
        // 140).
        x = number * 10 + 100;
        y = number * 20 + 100;
    }
    if (w == 0 || w > m_screenWidth) w = 300;
    if (h == 0 || h > m_screenHeight) h = 95;
    // A place beyond the right edge is pulled back by the window's width: on a screen 800 wide, x
    // 900 with w 300 becomes 500.
    if (x > m_screenWidth) x = m_screenWidth - w;
    if (y > m_screenHeight) y = 100;
    // A reference to the map's own slot, so the assignments below register the window. A window
    // already there keeps its size and place and is only shown again.
    UIWindow*& window = m_subChatWndMap[number];
    if (!window) {
        const SubChatMaker& maker = SubChatWindowMaker();
        window = maker ? maker(number) : nullptr;
        // Without a registered maker, or when it returns null, a placeholder fills the slot, so
        // the calls below have a window to work on.
        if (!window) window = new UIPlaceholderWnd("UISubChatHisWnd");
        window->Create(w, h);
        window->Move(x, y);
        AddWindow(window);
    }
    window->SetShow(1);
    return window;
}

UIWindow* UIWindowMgr::GetSubChatWnd(int number) const {
    auto it = m_subChatWndMap.find(number);
    return it == m_subChatWndMap.end() ? nullptr : it->second;
}

// Closes the gaps in key order: keys 1, 4 and 7 become 0, 1 and 2. A window without the sub-chat
// interface gets its new key but isn't told its number.
void UIWindowMgr::RenumberSubChatWnds() {
    std::map<int, UIWindow*> renumbered;
    int number = 0;
    for (const auto& [old, window] : m_subChatWndMap) {
        if (auto* access = dynamic_cast<tal::ui::SubChatWindowAccess*>(window)) access->SetSubChatNumber(number);
        renumbered.emplace(number++, window);
    }
    m_subChatWndMap = std::move(renumbered);
}

void UIWindowMgr::SetWhisperTarget(const std::string& name) {
    if (tal::ui::ChatWindowAccess* chat = ChatAccess()) chat->SetWhisperTarget(name);
}

void UIWindowMgr::CloseSubChatWindow(int key) {
    auto it = m_subChatWndMap.find(key);
    if (it == m_subChatWndMap.end()) return;
    UIWindow* window = it->second;
    // The entry goes before the window is removed, so the map never holds a pointer to a removed
    // window.
    m_subChatWndMap.erase(it);
    RemoveWindow(window);
}
