// What closing a window by its id does beyond removing it: one row per id
// (or run of ids) whose kind needs a clean-up; every other id takes the
// common removal.
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Maps a window id to the routine that closes it, through a table indexed by id and filled once
// from a compact list of id ranges. RunCloseRow looks up the entry, runs its step and then clears
// the shown flag of the layout record the entry names. The step does the whole close: it removes
// the window through the manager, reports through result, and sends messages or resets game state
// around that. What a step does before the removal needs the window still there or must come
// first; what it does after often depends on the window being gone.
struct UIWindowMgr::CloseRows {
    using Step = UIWindowMgr::CloseFn;
    // Both ends are inclusive, so a single id is written twice, as in {8, 8, ...}.
    struct Row {
        constexpr Row(int from, int to, Step what, const char* flag = nullptr)
            : first(from), last(to), step(what), shownFlag(flag) {}
        int first;
        int last;
        // Has to do the removal itself and report it in result, because RunCloseRow removes
        // nothing for an id that has an entry.
        Step step;
        // The layout record whose shown flag the close clears; null: none.
        const char* shownFlag;
    };

    // The id goes out low byte first: 0x0A03 is sent as 03 then 0A, with no payload after it.
    static void SendTwoByteRequest(uint16_t id) {
        tal::GetGameStateHost().SendPacket({static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)});
    }
    // Shared by Messenger and MiniParty. The pointer is nulled after the removal so that a second
    // call returns at the test instead of removing the same window again.
    static void DropMiniPartyDrag(UIWindowMgr& m) {
        if (!m.m_dragMiniPartyWnd) return;
        m.RemoveWindow(m.m_dragMiniPartyWnd);
        m.m_dragMiniPartyWnd = nullptr;
    }

    static void Common(UIWindowMgr& m, int id, bool& result) { m.CommonDelete(id, result); }
    static void Generic(UIWindowMgr& m, int id, bool& result) { m.GenericDelete(id, result); }
    // Other goes first and its outcome is dropped; result speaks for id alone.
    template <int Other>
    static void CloseFirst(UIWindowMgr& m, int id, bool& result) {
        m.DeleteWindow(Other);
        m.CommonDelete(id, result);
    }
    // Two windows that close each other: the second close finds the first's
    // pointer already cleared, so the pair stops there.
    template <int Other>
    static void ThenClose(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        if (m.IsOpen(Other)) m.DeleteWindow(Other);
    }
    // Message is a mode message number, not a window id: the 309 in row 335 has nothing to do with
    // window 309, which has a row of its own.
    template <int Message>
    static void ModeMessageFirst(UIWindowMgr& m, int id, bool& result) {
        m.ModeMessage(Message);
        m.CommonDelete(id, result);
    }
    static void StoreInfoFirst(UIWindowMgr& m, int id, bool& result) {
        // StoreInfo is called on the live window, so it has to precede the removal; with no window
        // there is nothing to store.
        if (UIWindow* window = m.GetWindow(id)) window->StoreInfo();
        m.CommonDelete(id, result);
    }

    static void Chat(UIWindowMgr& m, int id, bool& result) {
        m.DeleteWindow(26);
        m.CommonDelete(id, result);
        m.m_chatWndShow = 0;
    }
    static void Inventory(UIWindowMgr& m, int id, bool& result) {
        // Closing the inventory is seeing its new items.
        if (m.GetWindow(id)) {
            // Inside the test, so a close request that finds no inventory leaves the new flags as
            // they are.
            GetGameState().ClearInventoryNewFlags();
            if (UIWindow* menu = m.GetWindow(307)) menu->SendMsg(nullptr, 6, 271, 179);
        }
        m.CommonDelete(id, result);
    }
    static void Equipment(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        // The titles gained meanwhile have been seen.
        GetGameState().m_achievements.newTitles.clear();
    }
    static void NpcDeal(UIWindowMgr& m, int id, bool& result) {
        // Rows 23 to 25 share this step, and each id tests its own pointer. With none set, no
        // message goes out and result keeps the caller's value.
        if (!m.IdPointer(id)) return;
        m.ModeMessage(291);
        m.CommonDelete(id, result);
    }
    static void Messenger(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.DeleteWindow(53);
        m.DeleteWindow(68);
        DropMiniPartyDrag(m);
    }
    static void SkillDescription(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.m_show46 = 0;
    }
    static void GuildTabs(UIWindowMgr& m, int, bool& result) {
        // Id 59 stands for the whole group 60 to 66. One tab closed is enough to make result true;
        // if none was, result is left alone.
        for (int tab = 60; tab <= 66; ++tab)
            if (m.DeleteWindow(tab)) result = true;
        if (m.IsOpen(26)) m.DeleteWindow(26);
    }
    // Id 69 closes window 34, the one Messenger handles, and stores its info while it still
    // exists. The id passed in is not used.
    static void MiniParty(UIWindowMgr& m, int, bool& result) {
        if (UIWindow* messenger = m.GetWindow(34)) messenger->StoreInfo();
        result = m.DeleteWindow(34);
        DropMiniPartyDrag(m);
    }
    static void PetEggList(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.ModeMessage(146, -1);
    }
    static void MemorialDungeon(UIWindowMgr& m, int id, bool& result) {
        GetGameState().ResetMemorialDungeon();
        m.CommonDelete(id, result);
    }
    // Ids 146 to 152 map to boxes 0 to 6 by subtraction, so 150 unticks box 4; 309 lies outside
    // that run and is given box 7. If window 33 is not open the cast yields null and no box is
    // touched.
    static void StorageCategory(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        // A close that found no window has no box to untick (and unticking
        // the box closes the window by its id again).
        if (!result) return;
        if (auto* storage = dynamic_cast<UIFrameWnd*>(m.GetWindow(33)))
            storage->SetIndexedCheck(id == 309 ? 7 : static_cast<size_t>(id - 146), false);
    }
    static void HotKeys(UIWindowMgr& m, int id, bool& result) {
        // Without a window the call does nothing, and result stays as the caller set it.
        if (m.GetWindow(id)) m.CommonDelete(id, result);
    }
    static void StoreSearch(UIWindowMgr& m, int id, bool& result) {
        m.GenericDelete(id, result);
        GetGameState().ResetStoreSearch();
        GetGameState().m_storeSearch.open = 0;
    }
    static void ReplayControl(UIWindowMgr& m, int id, bool& result) {
        // IdPointer gives access to the slot itself, so the pointer is copied out before the slot
        // is nulled; in the other order RemoveWindow would be handed null.
        UIWindow* window = m.IdPointer(id);
        m.IdPointer(id) = nullptr;
        m.RemoveWindow(window);
        result = true;
    }
    static void PartySetting(UIWindowMgr& m, int, bool& result) { result = m.DeleteWindow(53); }
    // The open test must stay ahead of CommonDelete, since after the removal it would no longer
    // hold and message 292 would not be sent.
    static void ParaPurchase(UIWindowMgr& m, int id, bool& result) {
        // Only an open para shop is closed on the server.
        if (m.IsOpen(id)) m.ModeMessage(292);
        m.CommonDelete(id, result);
    }
    static void ParaResult(UIWindowMgr& m, int id, bool& result) {
        // Same message as ParaPurchase, but also only while there is a game mode.
        if (GetGameMode() && m.IsOpen(id)) m.ModeMessage(292);
        m.CommonDelete(id, result);
    }
    static void MailInbox(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        // Window 307 is told only when 262 was open and has just been closed, not on each close of
        // the inbox.
        if (!m.IsOpen(262)) return;
        m.DeleteWindow(262);
        if (UIWindow* menu = m.GetWindow(307)) menu->SendMsg(nullptr, 6, 271, 461);
    }
    static void MailCompose(UIWindowMgr& m, int id, bool& result) {
        // Removal waits for the frame's end; the mail is closed from now on.
        m.mailComposeWnd = nullptr;
        SendTwoByteRequest(0x0A03);
        // The counts are the records of the mail being written, so they are cleared only after the
        // items have been returned.
        GetGameState().ReturnReservedItems();
        GetGameState().ClearReservedItemCounts();
        m.CommonDelete(id, result);
    }
    static void Roulette(UIWindowMgr& m, int id, bool& result) {
        SendTwoByteRequest(0x0A1D);
        m.CommonDelete(id, result);
    }
    static void RoundTooltip(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.m_show276 = 0;
    }
    static void MacroDetector(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.m_macroAnswerEdit = nullptr;
    }
    static void MacroReporter(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        m.m_macroReporterOpen = 0;
    }
    static void GraphicSettings(UIWindowMgr& m, int id, bool& result) {
        m.GenericDelete(id, result);
        // Window 26 follows only if this call really closed the settings; GuildTabs, by contrast,
        // closes it whatever its result.
        if (result && m.IsOpen(26)) m.DeleteWindow(26);
    }
    static void CashShop(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        // The close notice only for a shop that was open: the opening packets
        // try a close first.
        if (result) SendTwoByteRequest(0x084A);
    }
    static void ExpandedBarterPurchase(UIWindowMgr& m, int id, bool& result) {
        m.ModeMessage(322);
        m.CommonDelete(id, result);
        // Row 341 in turn closes 342, but 342 has already been removed above, so the pair ends
        // here.
        if (m.IsOpen(341)) m.DeleteWindow(341);
    }
    static void CharacterScreen(UIWindowMgr& m, int id, bool& result) {
        m.CommonDelete(id, result);
        // Looked up through FindLiveWindow, so a background that is already gone is skipped. The
        // member is zeroed afterwards, and since ids 277 and 278 share this step, closing the
        // second finds no background left to remove.
        if (UIWindow* background = FindLiveWindow(m.m_charScreenBackground)) m.RemoveWindow(background);
        m.m_charScreenBackground = 0;
    }

    // The defaults are what an id without a row gets: the common removal and no flag to clear.
    struct Entry {
        Step step = &Common;
        const char* shownFlag = nullptr;
    };
    // Every id in kRows must lie from 0 to kWindowIdCount - 1, because the fill indexes the array
    // unchecked. Should two rows cover the same id, the later one wins. The table is built on the
    // first call and only read after that.
    static const std::array<Entry, kWindowIdCount>& ById() {
        // The read mail (265) keeps the reserved counts: they are the records of
        // a mail being written, and a draft keeps its attachments.
        static constexpr Row kRows[] = {
            {1, 1, &Chat},
            {8, 8, &Inventory, "ITEMWNDINFO"},
            {10, 10, &Equipment, "EQUIPWNDINFO"},
            {11, 11, &Common, "STATUSWNDINFO"},
            {12, 12, &ThenClose<234>},
            {23, 25, &NpcDeal},
            {34, 34, &Messenger, "MESSENGERGROUPWNDINFO"},
            {37, 37, &CloseFirst<46>, "SKILLLISTWNDINFO"},
            {40, 40, &Common, "MERCHANTITEMWNDINFO"},
            {41, 41, &CloseFirst<42>},
            {46, 46, &SkillDescription},
            {59, 59, &GuildTabs},
            {60, 66, &StoreInfoFirst},
            {69, 69, &MiniParty},
            {90, 90, &PetEggList},
            {114, 114, &Common, "SKILLLIST114"},
            {126, 126, &Common, "SKILLLIST126"},
            {130, 131, &StoreInfoFirst},
            {137, 137, &MemorialDungeon},
            {146, 152, &StorageCategory},
            {156, 156, &HotKeys},
            {174, 174, &CloseFirst<175>},
            {181, 181, &StoreSearch},
            {187, 187, &ReplayControl},
            {207, 207, &PartySetting},
            {212, 212, &StoreInfoFirst},
            {234, 234, &ThenClose<12>},
            {237, 237, &StoreInfoFirst},
            {255, 255, &ParaPurchase},
            {256, 256, &ParaResult},
            {263, 263, &MailInbox},
            {264, 264, &MailCompose},
            {269, 269, &Roulette},
            {276, 276, &RoundTooltip},
            {277, 278, &CharacterScreen},
            {285, 285, &MacroDetector},
            {286, 286, &MacroReporter},
            {305, 305, &GraphicSettings},
            {309, 309, &StorageCategory},
            {318, 318, &CashShop},
            {321, 321, &Generic, "QUESTWNDINFO"},
            {323, 324, &StoreInfoFirst},
            {335, 335, &ModeMessageFirst<309>},
            {341, 341, &ThenClose<342>},
            {342, 342, &ExpandedBarterPurchase},
            {345, 345, &StoreInfoFirst},
        };
        static const std::array<Entry, kWindowIdCount> table = [] {
            std::array<Entry, kWindowIdCount> byId{};
            // Each range is spread over its ids: {146, 152, ...} fills seven entries with the same
            // step and flag.
            for (const Row& row : kRows)
                for (int id = row.first; id <= row.last; ++id) byId[static_cast<size_t>(id)] = {row.step, row.shownFlag};
            return byId;
        }();
        return table;
    }
};

void UIWindowMgr::RunCloseRow(int id, bool& result) {
    // Ids outside the table have no entry and take GenericDelete. The negative test matters
    // because the cast to size_t below would turn -1 into a huge index.
    if (id < 0 || id >= kWindowIdCount) {
        GenericDelete(id, result);
        return;
    }
    const CloseRows::Entry& entry = CloseRows::ById()[static_cast<size_t>(id)];
    entry.step(*this, id, result);
    // Runs after the step and does not look at result, so the record ends up as not shown even
    // when no window was found to close.
    if (entry.shownFlag) GetWndInfo(entry.shownFlag).show = 0;
}
