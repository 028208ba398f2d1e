#pragma once
// The window manager: the single owner of every window. It makes windows by
// window id, keeps the top-level windows in z-order, drives them once per
// frame (input, process, draw), holds capture, focus and the modal box, runs
// modal boxes by re-running the mode's frame, routes chat lines and opens
// whisper windows. A closed window is unlinked at once and deleted at the
// start of the next input pass. Main thread only, except that chat lines may
// be sent from any thread (they reach the chat at the next input pass).
#include "ui/framework/EdgeRect.h"
#include "ui/framework/UIWndInfo.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CBitmapRes;
class CDCBitmap;
class UIPlaceholderWnd;
struct PartyMemberInfo;
class UITadexComposeWnd;  // the mail compose window, built with the windows
struct ItemInfo;
namespace tal::ui {
class ChatWindowAccess;
class MiniPartySlotWindow;
}
class UIWindow;
struct UIDragRecord;

class UIWindowMgr {
public:
    static constexpr int kWindowIdCount = 346;  // ids 0..345
    static constexpr int kMessageBoxId = 551;
    static constexpr int kFlagCount = 8;
    static constexpr size_t kMaxModelessBoxes = 6;
    // Lines from other players arrive without limit while no chat window
    // exists (the oldest give way), and every new whisper partner would open
    // a window: beyond the bound no more open, and their lines go to the chat.
    static constexpr size_t kMaxPendingChatLines = 300;
    static constexpr size_t kMaxWhisperWindows = 16;

    // Modal results.
    static constexpr int kModalQuit = 169;
    static constexpr int kModalBusy = 170;
    static constexpr int kModalShutDown = 173;

    struct ChatLine {
        std::string text;
        uint32_t colour;
    };
    struct LastGeometry {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The argument record of a message box (modal and modeless).
    struct MessageBoxArgs {
        std::string text;
        int kind = 0;
        int flags = 0;       // the button set
        std::string caption;  // the second text
        int timeoutMs = 0;
        int width = 280;
        int height = 120;
        std::string bitmap;  // a picture left of the text; empty for none
    };
    // Builds the window class of an id: the window pieces install theirs;
    // until then a placeholder frame window of the id's size and place.
    using WindowMaker = std::function<UIWindow*()>;

    static UIWindowMgr& GetInstance();
    // Deletes every window and starts over with a new manager (a new run of
    // the interface; tests).
    static void ResetInstance();

    UIWindowMgr();
    ~UIWindowMgr();
    UIWindowMgr(const UIWindowMgr&) = delete;
    UIWindowMgr& operator=(const UIWindowMgr&) = delete;

    // ---- The window list and its references ---------------------------------------------
    // AddWindow2 is the same operation.
    int AddWindow(UIWindow* window);
    // The draw layer of the world's own windows (an actor's gauge, name
    // plate, skill tag or speech balloon, a sign on the ground): beneath
    // every interface window, whenever they were made.
    static constexpr int32_t kWorldLayer = 6;
    // Lists the window on the world layer, above the world's older windows
    // and beneath every other window; the list stays sorted by layer.
    int AddWorldWindow(UIWindow* window);
    void AddUniqueWindowRef(UIWindow* window);
    void ForgetUniqueRef(UIWindow* window);
    void BringToTop(UIWindow* window);
    void RaiseCompanionWindow(UIWindow* window);
    UIWindow* GetCapture() const { return m_captureWnd; }
    UIWindow* GetFocus() const { return m_focusWnd; }
    UIWindow* GetModal() const { return m_modalWnd; }
    void KillFocusNotify();
    void RestoreFocus();
    void FocusChatEdit();
    // The deepest shown window under a screen point, searched from the top;
    // tells hover changes.
    UIWindow* FindWindowAt(int x, int y);
    UIWindow* FindWindowBySerial(int serial);
    // Hands a finished drag to the deepest window under the screen point, at
    // the window-local point, after recording the drop (windows with flag 5)
    // and naming the window in the record; false when no window is there.
    bool DropOnWindow(int x, int y, UIDragRecord* drag);
    std::vector<int> GetWindowIds() const;
    void ActivateId(int id);
    void RemoveActiveId(int id);
    bool IsUntrackedId(int id);
    int GetLastActiveId() const { return m_activeIdList.empty() ? -1 : m_activeIdList.front(); }
    int GetWindowFlag(int flag, int id) const;
    void RefreshStateWindows();
    void InvalidateAll();
    void RefreshGuildWindows();
    void RefreshWindow237();
    void RefreshWindow269();
    UIWindow* GetOpenGuildWindow();
    void HideChatWindow();
    void ShowWindows189(int flag);
    bool IsBarterWindowOpen();
    bool IsNameListed(const std::string& name) const;
    void UnsnapWindow(UIWindow* window);
    // The offset that snaps a window to the screen's or another window's
    // edges within 10 pixels; 0 on an axis that does not snap.
    void ComputeSnapOffset(UIWindow* window, int& dx, int& dy, bool excludeGroup);
    void UpdateSnapRect(UIWindow* window);
    void DrawBitmapAt(int x, int y, CBitmapRes* image);
    // Also known as DeleteDragImage.
    void ClearDragImage();
    void SendCancel();
    void BroadcastMessage2(intptr_t a);
    void BroadcastPageUp();
    void BroadcastPageDown();
    void BroadcastMessage33();
    void ResetAllWindowStates();
    static void GetAbsoluteWindowPos(const UIWindow* window, int& x, int& y);
    // Whether a window lies on the screen: inside it, or at its edge on an
    // axis it is larger than the screen on.
    bool IsOnScreen(const UIWindow& window) const;
    // Pulls a window onto the screen (to its top or left edge where it is larger).
    void KeepOnScreen(UIWindow& window);
    // Moves a window that overlaps a shown other beside, under or over it,
    // where that is on the screen.
    void MoveClearOf(UIWindow& window, const UIWindow& other);
    // Packet 0x0202: the id and the 24 name bytes.
    static bool SendNameRequest(const char* name24);
    // Packet 0x09AB: the id and the player's account id (the bank key and the menu bar's bank icon).
    static void SendBankRequest();

    // ---- Closing by id --------------------------------------------------------------------
    // True when a window of the id was open and is queued for deletion; false
    // when none was or a modal box runs.
    bool DeleteWindow(int id);
    void StoreLastGeometry(int id);
    const LastGeometry* GetLastGeometry(int id) const;
    void ClearLastGeometry();
    void RemoveWindowOfId(int id);

    // ---- Modal boxes ------------------------------------------------------------------------
    int MessageBox(const std::string& text, int kind = 0, int flags = 0, int forwardIfBusy = 0, int timeoutMs = 0,
                   const std::string& text2 = {}, int width = 280, int height = 120, uint8_t keepText = 0);
    int AutoReturnMessageBox(const std::string& text, int timeMs);
    // The e-mail box before a character is deleted: the control id that ended
    // it (169 OK, 173 Escape), 170 at once while another modal box runs.
    int EmailAddressBox();
    // The common windows install the e-mail box's class; without one a
    // placeholder of the size stands in.
    using EmailBoxMaker = std::function<UIWindow*()>;
    static void RegisterEmailBoxClass(EmailBoxMaker maker);
    int RunModal(UIWindow* box);
    int RunModalWindow(UIWindow* window);
    // RunModalWindow for the airship trip window, kept for the length of the
    // run: the server's answer to its trip request goes to it alone.
    int RunAirshipWindow(UIWindow* window);
    UIWindow* GetAirshipWindow() const { return m_airshipWnd; }
    // The box's answer; a non-zero value ends the modal run.
    void SetModalResult(int result) { m_modalResult = result; }
    int GetModalResult() const { return m_modalResult; }

    // ---- Per-frame passes ---------------------------------------------------------------------
    // 0: the pointer is over no window; 1: the windows take the mouse;
    // 2: the pointer is over an input-transparent window.
    int ProcessInput();
    void ProcessWindows();
    void ResetFrameState();
    void Draw();
    // Window 182's draw step: its shown buttons' canvases, half see-through.
    void DrawButtonCanvases(UIWindow& window);
    // The deletion step of the input pass alone.
    void DeleteRemovedWindows();
    void SetDragImage(CBitmapRes* bitmap);
    void FreeWindow(UIWindow* window);
    // Unlinks the manager's quick references and queues the window for
    // deletion at the next input pass; never deletes at once.
    void RemoveWindow(UIWindow* window);
    bool IsRemovalQueued(const UIWindow* window) const;
    void SendMouseOutToAll(int x, int y);
    size_t WindowCount() const { return m_windowList.size(); }
    const std::list<UIWindow*>& Windows() const { return m_windowList; }

    // ---- Replays ---------------------------------------------------------------------------
    // The interface chunks 19 (the drag-all word), 18 (the state bytes of the
    // listed windows with flag 7, bottom to top) and 20 (empty); the readers
    // answer as the replay chunk readers do (-1: refused). Reading chunk 18
    // makes each window and hands it its state with message 123.
    std::vector<uint8_t> MakeDragAllRecords() const;
    int ReadDragAllRecords(std::span<const uint8_t> bytes);
    std::vector<uint8_t> MakeUIStateRecords() const;
    int ReadUIStateRecords(std::span<const uint8_t> bytes);
    std::vector<uint8_t> MakeEmptyUIRecords() const;
    int ReadEmptyUIRecords(std::span<const uint8_t> bytes) const;
    // Into a replay being recorded with its window-event switches on: a
    // window made, a window closed (only 315, 321 and 322 are).
    void RecordWindowMade(int id);
    void RecordWindowClosed(int id);
    // Playback of one window event record: made (909), closed (914) and the
    // edit texts (902) of an open window; false for a record it does not apply.
    bool PlayWindowRecord(std::span<const uint8_t> record);

    // ---- Message entry -----------------------------------------------------------------------
    // 1/19 chat line (text, colour, value, extra); 2 chat message 15; 3 show
    // the chat window; 4 loading window message 17; 5 chat room line; 6/7
    // logs; 8/9 input-method candidates; 10 close them; 14 whisper window
    // (name, tag text, code text as const char*); 154 to every whisper
    // window. 1 only when message 14 opened a window.
    int SendMsg(int msg, const std::string& text = {}, intptr_t arg = 0, intptr_t value = 0, intptr_t extra = 0);
    // Also known as AddWhisperTargetName: the selection stays.
    void AddWhisperName(const std::string& name);
    std::vector<ChatLine> PendingChatLines() const;
    // The chat window takes the waiting lines over when it is made.
    std::vector<ChatLine> TakePendingChatLines();
    void SetChatText(const std::string& text) { m_chatText = text; }
    size_t WhisperWindowCount() const { return m_whisperWndMap.size(); }
    UIWindow* GetWhisperWindow(const std::string& name) const;

    // ---- Numbers ------------------------------------------------------------------------------
    static std::string IntToStr(int value, int digits);
    static std::string FormatNumber(int value, bool grouped, bool plusSign);
    static std::string FormatNumber64(int64_t value, bool plusSign);

    // ---- The factory -----------------------------------------------------------------------
    UIWindow* MakeWindow(int id);
    void ResetWindowPointers();
    // The window pieces install their classes here; null puts the placeholder back.
    static void RegisterWindowClass(int id, WindowMaker maker);
    // Whether a class was registered for the id (else the factory makes a placeholder).
    static bool HasWindowClass(int id);
    // The pieces above the framework install the clean-up of their stores
    // that closing a window by its id runs after the manager's own (the
    // roulette's, for id 269).
    using CloseStep = std::function<void()>;
    static void RegisterCloseStep(int id, CloseStep step);
    // The step a window family runs each time the factory opens a window of
    // the id, also one already open (the keypads build their keys there).
    using OpenStep = std::function<void(UIWindow&)>;
    static void RegisterOpenStep(int id, OpenStep step);
    // A hot-key behaviour that a window family carries out itself (the
    // social posting key's, 153); null takes it away.
    using HotKeyStep = std::function<void()>;
    static void RegisterHotKeyStep(int behaviour, HotKeyStep step);
    // The class name the factory table gives an id ("" for an id without a case).
    static const char* WindowClassName(int id);

    // ---- Services ------------------------------------------------------------------------------
    UIWindow* GetWindow(int id);
    bool ShowWindowById(int id, int flag);
    void OpenMessageBox(const MessageBoxArgs& args);
    size_t ModelessBoxCount() const { return m_modelessBoxes.size(); }
    UIWindow* SetCapture(UIWindow* window);
    void ReleaseCapture() { m_captureWnd = nullptr; }
    void SetActiveRoot(UIWindow* window);
    UIWindow* GetActiveRoot() const { return m_activeRootWnd; }
    int SetFocus(UIWindow* window);
    // The next child of the focus window's parent that takes the focus, from the last back to the first.
    void FocusNextControl();
    // The focus is one of the chat window's own input edits.
    bool IsChatInputFocused() const;
    void SetScreenSize(int width, int height);
    void RefreshItemWindows();
    void InvalidateAndClearList();
    void SetShow189(int flag);
    void ShowWindowsOfId(int id, int flag);
    bool DeleteWindowUnless251(int id);
    int ResetSessionFlags(uint8_t kind, int value);
    void ClearChatInput();
    // The chat window's input line and partner list; null without a chat window.
    tal::ui::ChatWindowAccess* ChatAccess() const;
    void CancelNavigationGuide();
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    // A ground click that moves the player: the navigation window takes its
    // small form when the check its family installs says so.
    using NaviMinimizeCheck = bool (*)(UIWindow* navigationWindow);
    static void SetNaviMinimizeCheck(NaviMinimizeCheck check);
    // The world map's picture under its canvas: the draw pass runs it for
    // window 140 after the window's backdrop and before its canvas. The
    // world-map family installs it; null draws none.
    using WorldViewOverlay = void (*)(UIWindow& worldMap);
    static void SetWorldViewOverlay(WorldViewOverlay overlay);
    void AutoMinimizeNavigation();
    void OnChatWindowCreated() {}
    int ScaleX640(int x) const { return x * m_screenWidth / 640; }
    int CenterX640(int x) const { return x + (m_screenWidth - 640) / 2; }
    int CenterY480(int y) const { return y + (m_screenHeight - 480) / 2; }
    void RemoveAllWindows();
    // alsoKeep: one more window id that outlives the change (a replay's playback control).
    void RemoveWindowsKeepChat(int alsoKeep = -1);
    // The layout record of a kind (by its registry prefix), made on first use.
    UIWndInfo& GetWndInfo(const std::string& prefix);

    // ---- Whisper routing and sub-chat windows ----------------------------------------------------
    // A whisper line (the packet handlers' ShowWhisperLine, "<name> : <text>"):
    // its window opened by the player's options, the text handed to it. 1 when
    // a whisper window took it, else the caller prints it in the chat.
    int OnWhisperReceived(const std::string& name, const std::string& text, intptr_t n, uint32_t charId);
    void RegisterWhisperWindow(const std::string& name, UIWindow* window);
    // Also known as RemoveWhisperWindow.
    void UnregisterWhisperWindow(const std::string& name);
    // The partner's window saves its conversation (its message 48, entry 0).
    void SaveWhisperLog(const std::string& name);
    // The common windows install the whisper window class; without one a
    // placeholder of the size stands in.
    using WhisperMaker = std::function<UIWindow*()>;
    static void RegisterWhisperWindowClass(WhisperMaker maker);
    // A shift-clicked item goes into the open mail's body; the mail family
    // installs the step, so the item windows never include the mail window.
    using MailItemTagStep = void (*)(UITadexComposeWnd* compose, const ItemInfo& item);
    static void RegisterMailItemTagStep(MailItemTagStep step);
    void AddMailItemTag(const ItemInfo& item);
    struct SubChatPlace {
        int key = 0;
        int x = -1, y = -1, w = 0, h = 0;
    };
    UIWindow* OpenSubChatWindow(const SubChatPlace& place);
    // Also known as RemoveSubChatWnd.
    void CloseSubChatWindow(int key);
    // Chat sub-window n, made when missing (-1, -1 cascades it; a zero or
    // oversized width or height takes 300 x 95) and shown.
    UIWindow* MakeSubChatWnd(int number, int x, int y, int width, int height);
    UIWindow* GetSubChatWnd(int number) const;
    const std::map<int, UIWindow*>& SubChatWnds() const { return m_subChatWndMap; }
    // Numbers the sub-windows 0.. in their present order.
    void RenumberSubChatWnds();
    // The chat family installs the sub-window class (the number it shows).
    using SubChatMaker = std::function<UIWindow*(int number)>;
    static void RegisterSubChatWindowClass(SubChatMaker maker);
    // Adds a name to the chat window's whisper-target list and selects it.
    void SetWhisperTarget(const std::string& name);

    // ---- The pinned party members (a column at the left of the screen) -------------------------
    struct IconColumn {
        int top = 0, rows = 1, columns = 1;
    };
    IconColumn GetIconColumn();
    void LayoutMiniPartyColumn();
    void AddIconWindow(UIWindow* window);
    int GetFreeIconSlot();
    UIWindow* FindIconWindowByKey(int slot);
    UIWindow* FindIconWindowByMember(uint32_t accountId);
    bool IsIconMember(uint32_t accountId);
    // A member dropped on slot: the windows from there on move down one slot
    // each until one is free; out receives the slot the dropped member takes.
    void ShiftIconSlots(uint32_t dropped, int& out, int slot, const PartyMemberInfo* excluded = nullptr);
    void RemoveAllIconWindows();
    void RebuildIconWindows();
    void CreateIconWindows();
    void AddPendingItem(uint32_t accountId);
    void SetDragMiniPartyWnd(UIWindow* window);
    bool IsDraggingIconWindow() const;
    void MoveDragMiniPartyWnd(int x, int y);
    void CloseIconWindowIfDone();
    void CancelDragMiniPartyWnd();
    void NotifyIconWindowOfRecord(uint32_t accountId, intptr_t a, intptr_t b);
    size_t IconWindowCount() const { return m_miniPartyWndList.size(); }
    // The party windows install the pinned member's window class.
    using MiniPartyMaker = std::function<tal::ui::MiniPartySlotWindow*()>;
    static void RegisterMiniPartyWindowClass(MiniPartyMaker maker);
    tal::ui::MiniPartySlotWindow* NewMiniPartyWindow();
    UIWindow* MakeIconWindowForTest(const PartyMemberInfo& member, int slot) { return MakeIconWindow(member, slot); }
    int m_miniPartyCellWidth = 151;
    int m_miniPartyCellHeight = 37;

    // ---- The login screen's background --------------------------------------------------------
    // The pieces' places as the player dragged them; they last the whole run.
    struct LoginBackground {
        int16_t stripX = 0, stripY = 0;  // the strip block
        int16_t spareX = 0, spareY = 0;
        int16_t tapeY = 0;    // the tape row's offset
        int16_t tapeTop = 0;  // its top edge as last drawn
        int16_t labelX = 0, labelY = 0;
        int16_t spare2X = 0, spare2Y = 0;
        uint8_t selected = 0;  // 0 none, 1..5
        int32_t gradeW = 203, gradeH = 115;
        int32_t gradeX = 0, gradeY = 0;  // 0: not placed yet
    };
    void DrawLoginBackground();
    void DrawMaskText();
    // The piece under a left press (later tests win); true when one is hit.
    bool PickLoginPiece(int mx, int my);
    void DragLoginPiece(int dx, int dy);
    const LoginBackground& GetLoginBackground() const { return m_loginBg; }
    // Members whose pinned windows the next input pass frees.
    std::vector<uint32_t> m_miniPartyRemoveList;
    // The service's option that picks the second tile set and the spare piece.
    int m_loginServiceOption = 0;

    // ---- The saved layout (settings store) -------------------------------------------------
    // Every record its default, once per process (no layout stored yet).
    void SetDefaultLayout();
    void LoadLayout();
    void SaveLayout();
    // The 36 shortcut slots of a character (its slot number on the account).
    void LoadShortcutItems(int charSlot);
    void SaveShortcutItems(int charSlot);
    void LoadSkillUseLevels(int charSlot);
    static std::string ShortcutSubkey(const std::string& serverName);

    // Every window's destructor tells the manager, which forgets it wherever
    // it is still named, so that no freed window is reached through a
    // reference or matched by a later window at the same address.
    void OnWindowDestroyed(UIWindow* window);

    // ---- Keys (UIWindowMgrKeys.cpp) -------------------------------------------------------
    // CaptureHotKey: 0 Esc, 1 refused, 2 lone modifier, 3 forbidden, 4 accepted.
    int CaptureHotKey(int key, intptr_t lParam);
    int GetHotKeyBehavior();
    bool OnEnterKey();
    int ArrowUp();
    int ArrowDown();
    int ArrowLeft();
    int ArrowRight();
    bool OnImeShortcutKey(int key, intptr_t lParam);
    bool OnShortcutCharKey(int character);
    static bool IsReservedKey(int key);
    static bool IsFirstFocusable(UIWindow* window);
    static bool IsLastFocusable(UIWindow* window);
    bool IsFocusInOtherWindow() const;
    // True when the key was consumed.
    bool OnKeyDown(int key, intptr_t keyData, int down);
    bool HandleKey(int key, int down);
    bool RunHotKeyBehaviour(int kind);
    void SendChatMacro(int index);
    // The mode message a macro goes out with: guild 129, party 66, clan 289,
    // else normal chat 6; each needs its channel to exist.
    static int MacroChatMessage(int sendMode, bool inGuild, bool hasPartyMembers, bool inClan);
    void SendChatMacroIfMode(int index);
    void ToggleInterface();
    void SendEmotionKey(int behaviour);
    void FocusNext();
    void FocusPrev();
    void FocusFirst();
    void FocusLast();
    bool PressEscapeControl(int id);
    bool EscapeChatPanel();
    bool IsReplayBehaviourAllowed(int behaviour) const;
    // The macro detector's answer edit while it exists (paste is refused there).
    UIWindow* m_macroAnswerEdit = nullptr;

    // ---- Fields other parts read and write --------------------------------------------------
    int m_capturedKey = 0;
    int m_capturedModifier = 0;
    std::list<int> m_activeIdList;
    int m_lastClickedId = -1;
    uint8_t m_chatMode = 0;
    uint8_t m_passKeyToText = 0;
    uint8_t m_bCanSetChatMode = 1;
    int m_chatWndX = 0;
    int m_chatWndY = 0;
    int m_chatWndHeight = 98;
    int m_chatWndShow = 1;
    int m_chatWndStatus = 1;
    float m_minimapZoomWnd = 1.0f;
    int m_itemStoreWndNum = 0;
    uint32_t m_minimapArgb = 0xAAFFFFFF;
    int m_isDrawCompass = 1;
    // Set and tested by the NPC shop windows before the item-count window opens.
    int32_t m_isDragAll = 0;
    // Read by the feeding schedules (main thread): the mail compose window
    // while it is open (null otherwise), and non-zero while feeding is not allowed.
    UITadexComposeWnd* mailComposeWnd = nullptr;
    int feedingBlocked = 0;
    // The candidate window is the tall one for the Japanese input language.
    int m_tallCandidateWnd = 0;
    UIWindow* m_savedCaptureRoot = nullptr;
    uint8_t m_deleteSavedCaptureRoot = 0;
    int m_lastMouseX = -1;
    int m_lastMouseY = -1;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::string m_chatText;
    // The whisper being sent: the game mode builds its request from it.
    std::string m_pendingWhisperText;
    // The login screen's language: set for the first language, clear for
    // English; the tip-of-the-day loader reads it.
    uint8_t m_loginFirstLanguage = 0;
    int m_hideUiState = 0;
    // The basic window's height when the interface-hiding cycle began: the
    // cycle's end gives it back its layout (0: none to give back).
    int m_hideUiBasicHeight = 0;
    int m_refreshDone = 0;
    uint8_t m_show189 = 1;
    // The remembered shown flags of the shortcut bar (36), of 46 and of 276.
    int m_shortcutShow = 1;
    int m_show46 = 0;
    int m_show276 = 0;
    // The chat window's stuck-on flag and the two sub-chat windows' open flags.
    uint8_t m_chatWndStickOn = 0;
    uint8_t m_onStSubChat = 0;
    uint8_t m_onBtSubChat = 0;
    // Where the memorial dungeon window was left (-1: not yet).
    int32_t m_memorialWndX = -1;
    int32_t m_memorialWndY = -1;
    // Window 286 (the macro reporter) reopens at the next start of play while set.
    int16_t m_macroReporterOpen = 0;

private:
    struct Queued {
        UIWindow* window;
        int serial;
    };
    struct Point {
        int x, y;
    };

    UIWindow*& IdPointer(int id);
    bool HasOwnPointer(int id) const;
    bool IsOpen(int id);
    bool IsListed(const UIWindow* window) const;
    void CommonDelete(int id, bool& result);
    void GenericDelete(int id, bool& result);
    // The per-id clean-ups of DeleteWindow, a row table (UIWindowMgrCloseRows.cpp).
    struct CloseRows;
    using CloseFn = void (*)(UIWindowMgr&, int id, bool& result);
    void RunCloseRow(int id, bool& result);
    void ModeMessage(int msg, intptr_t a = 0);
    void SaveAndClearCapture();
    // Lists a box made by a modal call and runs it with capture and focus taken away.
    int RunMessageBox(UIWindow* box);
    void ResortByLayer();
    UIWindow* BuildWindow(int id);
    UIWindow* MakeWindowFromLua(int id);
    void PlaceFromRecord(UIPlaceholderWnd* window, const char* kind, UIWndInfo& info);
    static Point KeypadPlace(int rx, int ry);
    int ScaleToHeight(int y) const { return y * m_screenHeight / 480; }
    UIWindow* FinishMake(int id, UIWindow* window);
    // A new window of the id: on the screen, and clear of the fixed windows
    // when it opened at its kind's default place.
    void PlaceNewWindow(int id, UIWindow& window);
    void KeepClearOfFixedWindows(UIWindow& window);
    bool IsDefaultPlace(const char* kind);
    void MoveWindowTo(UIWindow& window, int x, int y);
    UIWindow* OpenWhisperWindow(const std::string& name, const char* tag, const char* code);
    void AddChatLine(int msg, const std::string& text, uint32_t colour, intptr_t value, intptr_t extra);
    void DispatchMouse(int mx, int my, int& result);
    void StoreAndDelete(UIWindow* window);

    std::map<int, UIWindow*> m_windowMap;
    std::list<UIWindow*> m_windowList;
    std::vector<Queued> m_deleteList;
    std::vector<UIWindow*> m_uniqueWindowList;
    // Keyed by the windows' serial numbers: the walk order of the edge snapping.
    std::map<int, std::pair<UIWindow*, EdgeRect>> m_snapRectMap;
    UIWindow* m_captureWnd = nullptr;
    UIWindow* m_focusWnd = nullptr;
    UIWindow* m_modalWnd = nullptr;
    UIWindow* m_airshipWnd = nullptr;
    UIWindow* m_hoverWnd = nullptr;
    UIWindow* m_activeRootWnd = nullptr;
    UIWindow* m_lastMessageBox = nullptr;
    UIWindow* m_dragMiniPartyWnd = nullptr;
    // The picture listed beneath a character screen (277, 278); it goes with the screen.
    int m_charScreenBackground = 0;  // its serial number
    std::array<UIWindow*, kWindowIdCount> m_idWnd{};
    int m_modalResult = 0;
    CDCBitmap* m_dragImage = nullptr;
    // Canvases drawn once (DrawBitmapAt), kept until the frame that shows them is over.
    std::vector<std::unique_ptr<CDCBitmap>> m_frameCanvases;
    std::map<int, UIWindow*> m_subChatWndMap;
    std::map<std::string, UIWindow*> m_whisperWndMap;
    std::list<UIWindow*> m_hiddenWindowList;
    std::map<std::string, UIWndInfo> m_layout;
    void InitLoginBackground();
    UIWindow* MakeIconWindow(const PartyMemberInfo& member, int slot);
    // The input pass frees the pinned windows of members queued for removal.
    void FreeRemovedIconWindows();
    LoginBackground m_loginBg;
    bool m_defaultLayoutDone = false;
    std::vector<UIWindow*> m_modelessBoxes;
    std::array<std::array<int, kFlagCount>, kWindowIdCount> m_wndFlags{};
    std::map<int, LastGeometry> m_lastGeometryMap;
    int m_prevHoverSerial = 0;
    int m_hoverSerial = 0;
    std::list<UIWindow*> m_miniPartyWndList;
    struct OffThreadLine {
        int msg;
        std::string text;
        uint32_t colour;
    };
    void DeliverOffThreadLines();

    std::thread::id m_mainThread = std::this_thread::get_id();
    mutable std::mutex m_chatLinesLock;
    std::deque<ChatLine> m_pendingChatLines;
    std::deque<OffThreadLine> m_offThreadLines;
};
