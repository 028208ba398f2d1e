// The one factory of windows by window id: the open window of an id or a new
// one of the id's class, size and place with its layout record, listed in the
// manager. Classes that are not built yet are stood in for by one placeholder
// frame window of the id's size and place.
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/GameModeWindowFlags.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WindowIdTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>

using tal::ui::GetWindowIdRow;
using tal::ui::IfOpen;
using tal::ui::WindowIdRow;

namespace {

// The table is made at the first call, so classes may register even while other static objects are
// still being set up, whatever their order.
std::array<UIWindowMgr::WindowMaker, UIWindowMgr::kWindowIdCount>& Makers() {
    static std::array<UIWindowMgr::WindowMaker, UIWindowMgr::kWindowIdCount> makers;
    return makers;
}

// The registered class of an id, or the placeholder named after the table's class.
UIWindow* NewWindowOf(int id, const char* className) {
    // The id is not checked here and must lie within the table; MakeWindow has tested it before.
    const auto& maker = Makers()[static_cast<size_t>(id)];
    if (maker)
        if (UIWindow* window = maker()) return window;
    // Reached when no class is registered and also when the maker returns null, so callers get a
    // window in either case and don't test for null.
    return new UIPlaceholderWnd(className);
}

// Steps to run on a window when it is opened. BuildWindow calls them for ids 199 and 200 at each
// opening, not only when the window is made.
std::array<UIWindowMgr::OpenStep, UIWindowMgr::kWindowIdCount>& OpenSteps() {
    static std::array<UIWindowMgr::OpenStep, UIWindowMgr::kWindowIdCount> steps;
    return steps;
}

constexpr uint32_t kNoticeColour = 255;
constexpr const char* kMileageBackground = TAL_UI_FOLDER "basic_interface\\mileage_bg1.bmp";
constexpr const char* kSelectBackground = TAL_UI_FOLDER "select_character_ver3\\bg_back1.tga";
constexpr const char* kMakeBackground = TAL_UI_FOLDER "make_character_ver2\\bg_back2.tga";

}  // namespace

// An id outside the table is ignored without a message. A second registration replaces the first,
// and windows already open are not touched.
void UIWindowMgr::RegisterWindowClass(int id, WindowMaker maker) {
    if (id >= 0 && id < kWindowIdCount) Makers()[static_cast<size_t>(id)] = std::move(maker);
}

void UIWindowMgr::RegisterOpenStep(int id, OpenStep step) {
    if (id >= 0 && id < kWindowIdCount) OpenSteps()[static_cast<size_t>(id)] = std::move(step);
}

// False for a valid id means that NewWindowOf will use the placeholder.
bool UIWindowMgr::HasWindowClass(int id) {
    return id >= 0 && id < kWindowIdCount && static_cast<bool>(Makers()[static_cast<size_t>(id)]);
}

// Gives an empty string instead of null for an id without a class, so the result can be used as
// text directly.
const char* UIWindowMgr::WindowClassName(int id) {
    const char* name = GetWindowIdRow(id).className;
    return name ? name : "";
}

bool UIWindowMgr::HasOwnPointer(int id) const { return GetWindowIdRow(id).ownPointer; }

// Returns a reference so that the slot can be set as well as read. Going through it and not
// through m_idWnd keeps ids 53 and 207 on one slot. The id must be within the table.
UIWindow*& UIWindowMgr::IdPointer(int id) {
    // The two party-setting ids share one window.
    if (id == 207) return m_idWnd[53];
    return m_idWnd[static_cast<size_t>(id)];
}

// Forgets pointers but deletes no window and leaves m_windowList as it is.
void UIWindowMgr::ResetWindowPointers() {
    m_idWnd.fill(nullptr);
    m_activeRootWnd = m_captureWnd = m_focusWnd = m_modalWnd = nullptr;
    m_dragMiniPartyWnd = m_hoverWnd = m_lastMessageBox = nullptr;
    m_windowMap.clear();
    // Whisper windows kept over a map change stay known by their partner's
    // name; deleted ones leave the map as they go.
    m_hiddenWindowList.clear();
    m_modelessBoxes.clear();
}

// Higher layers come first. The list's sort is stable, so windows of the same layer keep their
// order among themselves.
void UIWindowMgr::ResortByLayer() {
    m_windowList.sort([](const UIWindow* a, const UIWindow* b) { return a->drawLayer > b->drawLayer; });
}

// Runs for windows just made and for those found open. When one MakeWindow calls another, the
// outer one finishes last, so its window ends up as the active root.
UIWindow* UIWindowMgr::FinishMake(int id, UIWindow* window) {
    window->windowId = id;
    m_windowMap[id] = window;
    m_activeRootWnd = window->GetRoot();
    return window;
}

UIWindow* UIWindowMgr::MakeWindow(int id) {
    ActivateId(id);
    if (id < 0 || id >= kWindowIdCount || !GetWindowIdRow(id).className) return nullptr;
    // The quest detail window is noted as the quest window it belongs to.
    if (GetWindowIdRow(id).notes & tal::ui::kReplayNote) RecordWindowMade(id == 322 ? 321 : id);
    // Taken before the build so that a window found open can be told from a new one. Only a new
    // one goes through PlaceNewWindow; an open one is not placed again by it. The pointer is
    // merely compared afterwards, as BuildWindow may have deleted the window.
    const UIWindow* open = GetWindowIdRow(id).ownPointer ? IdPointer(id) : GetWindow(id);
    UIWindow* window = BuildWindow(id);
    // Null stands for an opening that was refused, for a window that was closed instead, or for
    // cases that do their own bookkeeping. The id map and the active root are then left alone
    // here.
    if (!window) return nullptr;
    FinishMake(id, window);
    if (window != open) PlaceNewWindow(id, *window);
    return window;
}

// Ids with special needs are handled in the switch. A case that returns skips the table's open
// rule and bothPaths; one that breaks goes on to them. So a check put before a break works in
// addition to the table, not in its place.
UIWindow* UIWindowMgr::BuildWindow(int id) {
    const WindowIdRow& row = GetWindowIdRow(id);
    const int W = m_screenWidth, H = m_screenHeight;
    // Not constant, because a case may change the size before buildDefault reads it; the lambdas
    // take these by reference.
    int w = row.width, h = row.height;
    if (row.notes & tal::ui::kScreenSize) {
        w = W;
        h = H;
    } else if (row.notes & tal::ui::kQuarterScreen) {
        w = W / 4;
        h = H / 4;
    }
    // The place depends on the window's size as well as the screen's, so a case with a size of its
    // own has to ask again with that size.
    auto placeOf = [&](int ww, int hh) {
        return Point{row.x.Resolve(W, ww, 640), row.y.Resolve(H, hh, 480)};
    };
    // Null for a row that names no layout record.
    auto record = [&]() -> UIWndInfo* { return row.layout ? &GetWndInfo(row.layout) : nullptr; };
    // Rows with kMsg34NullEveryCall get message 34 with 0 and no record at all. For a placeholder
    // the record's place is applied here as well; a registered class is only sent the message.
    auto sendRecord = [&](UIWindow* window) {
        if (row.notes & tal::ui::kMsg34NullEveryCall) {
            window->SendMsg(nullptr, 34, 0);
            return;
        }
        UIWndInfo* info = record();
        if (!info) return;
        // The chat room takes its record as message 53: its 34 is the room.
        window->SendMsg(nullptr, id == 28 ? 53 : 34, reinterpret_cast<intptr_t>(info));
        if (auto* placeholder = dynamic_cast<UIPlaceholderWnd*>(window)) PlaceFromRecord(placeholder, row.layout, *info);
    };
    // The side effects shared by a new window and one found open: mark the record as shown, close
    // one window, open another. A negative id in the row means there is none. The show mark is
    // what case 0 reads for some windows to open them again.
    auto bothPaths = [&](UIWindow* window) {
        if ((row.notes & tal::ui::kSetsShow) && record()) record()->show = 1;
        if (row.closes >= 0) DeleteWindow(row.closes);
        if (row.alsoMakes >= 0) MakeWindow(row.alsoMakes);
        return window;
    };
    // The common build: construct, create, place, list, record, show.
    auto build = [&](int ww, int hh, bool move, Point at) -> UIWindow* {
        UIWindow* window = NewWindowOf(id, row.className);
        // Stored before Create and the messages, so that code running inside them already finds
        // the window under its id.
        if (row.ownPointer) IdPointer(id) = window;
        window->Create(ww, hh);
        if (row.notes & tal::ui::kShowBeforeList) window->SetShow(1);
        if (move) window->Move(at.x, at.y);
        // The record is sent after Move in either order, so a place taken from it replaces the
        // table's. The note only decides whether the window is already listed at that moment.
        if (row.notes & tal::ui::kMsg34BeforeList) sendRecord(window);
        AddWindow(window);
        if (row.notes & (tal::ui::kLayer5 | tal::ui::kLayer1)) {
            // With both notes set, layer 5 wins. The list has to be sorted again because the layer
            // is changed after the window was added.
            window->drawLayer = row.notes & tal::ui::kLayer5 ? 5 : 1;
            ResortByLayer();
        }
        if (row.notes & tal::ui::kShowBeforeMsg34) window->SetShow(1);
        if (!(row.notes & tal::ui::kMsg34BeforeList)) sendRecord(window);
        if (row.notes & tal::ui::kSnap) CSnapMgr::GetInstance().AddMember(window);
        // This has the last word: a row with kMadeHidden ends up hidden even if one of the earlier
        // notes has shown the window.
        window->SetShow((row.notes & tal::ui::kMadeHidden) ? 0 : 1);
        return window;
    };
    // An x axis of kind kKeep leaves out the Move, and with it the table's y.
    auto buildDefault = [&]() { return build(w, h, row.x.kind != tal::ui::WindowAxis::kKeep, placeOf(w, h)); };
    // With kFrameOpenCheck an open window of another kind than 1 counts as not open, so the
    // table's rule doesn't apply to it and a new one is built.
    auto openWindow = [&]() -> UIWindow* {
        UIWindow* open = row.ownPointer ? IdPointer(id) : GetWindow(id);
        if (open && (row.notes & tal::ui::kFrameOpenCheck) && open->GetWindowKind() != 1) return nullptr;
        return open;
    };

    switch (id) {
    case 127: {
        // Wider for more than twelve characters: nine figures to a row.
        const int wide = GetGameState().m_looks.characterCount > 12 ? 783 : w;
        return build(wide, h, true, placeOf(wide, h));
    }
    case 0: {
        if (!IdPointer(0)) {
            UIWindow* basic = NewWindowOf(0, row.className);
            IdPointer(0) = basic;
            basic->Create(220, 55);
            basic->Move(0, 0);
            AddWindow(basic);
            // Has to come before the menu is placed: the record can move the window, and the menu
            // is put directly below where it then stands.
            sendRecord(basic);
            CSnapMgr::GetInstance().SetAnchor(basic);
            if (UIWindow* menu = MakeWindow(307)) {
                int sx = 0, sy = 0;
                GetAbsoluteWindowPos(basic, sx, sy);
                menu->Move(sx, sy + basic->height);
            }
        }
        // From here on the steps run at every call, not only when the window was just made.
        UIWindow* basic = IdPointer(0);
        basic->SetShow(1);
        const std::pair<int, const char*> reopen[] = {{8, "ITEMWNDINFO"},     {10, "EQUIPWNDINFO"},
                                                      {11, "STATUSWNDINFO"},  {13, "OPTIONWNDINFO"},
                                                      {37, "SKILLLISTWNDINFO"}, {321, "QUESTWNDINFO"}};
        // Each of these is opened only if its record says it was shown.
        for (const auto& [other, prefix] : reopen)
            if (GetWndInfo(prefix).show) MakeWindow(other);
        if (const tal::GameModeWindowFlags* mode = tal::GetGameModeWindowFlags(); mode && mode->minimapZoomAtStart)
            MakeWindow(14);
        ShowWindowById(1, m_chatWndShow);
        ShowWindowById(36, GetWndInfo("SHORTCUTWNDINFO").show);
        ShowWindowById(15, 0);
        if (GetWndInfo("MESSENGERGROUPWNDINFO").show) MakeWindow(69);
        if (!GetGameState().m_achievements.tracked.empty()) MakeWindow(271);
        if (m_macroReporterOpen == 1) MakeWindow(286);
        return basic;
    }
    case 1: {
        UIWindow* chat = IdPointer(1);
        if (!chat) {
            chat = NewWindowOf(1, row.className);
            IdPointer(1) = chat;
            // Size and place come from the manager's own members here, not from the table or a
            // layout record.
            chat->Create(600, m_chatWndHeight);
            chat->Move(m_chatWndX, m_chatWndY);
            AddWindow(chat);
            chat->SetShow(1);
            // The chat window takes over the lines that waited for it.
            for (const ChatLine& line : TakePendingChatLines())
                chat->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(line.text.c_str()), line.colour);
        }
        // Sent at each call, for a new chat window after the waiting lines have been handed over.
        chat->SendMsg(nullptr, 34, 0);
        return chat;
    }
    case 34:
        // Window 69 goes first, then the table's rule decides about 34. Case 69 below leads back
        // here, so asking for either id ends up at window 34.
        DeleteWindow(69);
        break;
    case 40:
        // Vending is refused on maps that forbid it: the map properties arrive with the world's table.
        break;
    case 51: {
        if (UIWindow* open = IdPointer(51)) {
            open->SetShow(1);
            return open;
        }
        // Sits in the bottom right corner: on a 1024 x 768 screen the tall form is at 904, 556 and
        // the flat one at 732, 734.
        const int cw = m_tallCandidateWnd ? 120 : 292, ch = m_tallCandidateWnd ? 212 : 34;
        return build(cw, ch, true, {W - cw, H - ch});
    }
    case 59: {
        GetWndInfo("GUILDWNDINFO").Validate("GUILDWNDINFO", W, H);
        // Read after Validate, so the tab is taken from the checked record. Tabs 0 to 6 lead to
        // windows 60 to 66, for example tab 3 to window 63; any other value opens nothing.
        const int tab = GetWndInfo("GUILDWNDINFO").extra[0];
        return tab >= 0 && tab <= 6 ? MakeWindow(60 + tab) : nullptr;
    }
    case 69: {
        UIWindow* messenger = MakeWindow(34);
        // The second value of the message depends on the record: 2 when extra[0] is set and 1
        // otherwise.
        if (messenger) messenger->SendMsg(nullptr, 6, 200, GetWndInfo("MESSENGERGROUPWNDINFO").extra[0] ? 2 : 1);
        // Null although a window was opened: the inner MakeWindow has already entered it under 34,
        // and it must not be entered under 69 too.
        return nullptr;
    }
    case 78: {
        if (UIWindow* open = IdPointer(78)) {
            // An open window gets -1 with message 34 in place of a record, before it is shown
            // again.
            open->SendMsg(nullptr, 34, -1);
            open->SetShow(1);
            return open;
        }
        return buildDefault();
    }
    // Nothing is shown of a pet the player does not have.
    case 88:
        if (GetGameState().m_pet.classId == -1) return nullptr;
        break;
    case 113:
        if (GetGameState().m_companions.homun.values[HomunculusBlock::kClassId] == -1) return nullptr;
        break;
    case 125:
        if (GetGameState().m_companions.merc.values[MercenaryBlock::kClassId] == -1) return nullptr;
        break;

    case 137: {
        if (GetGameState().m_memorialDungeon.name.empty()) return nullptr;
        UIWindow* memorial = IdPointer(137);
        if (!memorial) {
            // Both coordinates must be zero or more to count as a remembered place; otherwise the
            // window starts at 0, 310.
            const bool remembered = m_memorialWndX >= 0 && m_memorialWndY >= 0;
            memorial = build(200, 150, true, remembered ? Point{m_memorialWndX, m_memorialWndY} : Point{0, 310});
            // The whisper windows stay over a map change and stand at the
            // left too: the memorial window does not open over one of them.
            for (const auto& [partner, whisper] : m_whisperWndMap) MoveClearOf(*memorial, *whisper);
        }
        memorial->SetShow(1);
        GetGameState().m_memorialDungeon.state = 1;
        return memorial;
    }
    case 267: {
        if (UIWindow* open = GetWindow(267)) return open;
        if (const CBitmapRes* back = tal::ui::GetUiBitmap(kMileageBackground)) {
            // The window takes the picture's size. With window 190 open it starts 292 from the
            // right edge; otherwise its right side ends 340 before that edge, so a picture 140
            // wide on a screen of 1024 starts at 544.
            const Point at = IdPointer(190) ? Point{W - 292, 11} : Point{W - back->width - 340, 12};
            return build(back->width, back->height, true, at);
        }
        return build(150, 70, true, {W - 480, 12});
    }
    case 140: {
        UIWindow* map = openWindow();
        if (map)
            map->SetShow(1);
        else
            map = buildDefault();
        // The order matters: window 203 is raised after the map and so stays above it.
        BringToTop(map);
        if (UIWindow* navigation = IdPointer(203)) BringToTop(navigation);
        return map;
    }
    case 146: case 147: case 148: case 149: case 150: case 151: case 152: case 309: {
        // Ids 146 to 152 give 0 to 6, and 309 continues with 7. The number picks the record, so
        // 309 uses ITEMSTOREWNDINFO_7.
        const int index = id == 309 ? 7 : id - 146;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "ITEMSTOREWNDINFO_%d", index);
        UIWindow* sub = IdPointer(id);
        if (!sub) {
            sub = NewWindowOf(id, row.className);
            IdPointer(id) = sub;
            sub->Create(140, 145);
            // Only 309 is given a place here. It is set before the record is sent, so a place from
            // the record can still replace it.
            if (id == 309) sub->Move(CenterX640(200), ScaleToHeight(200));
            AddWindow(sub);
            UIWndInfo& info = GetWndInfo(prefix);
            sub->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&info));
            if (auto* placeholder = dynamic_cast<UIPlaceholderWnd*>(sub)) PlaceFromRecord(placeholder, prefix, info);
        }
        sub->SetShow(1);
        return sub;
    }
    case 155:
        // Window 155 is not opened while 285 exists.
        if (IdPointer(285)) return nullptr;
        break;
    case 156: case 158: case 159: case 165: case 166: case 167: case 181: case 182: case 183: case 191: {
        // May return a window that was open already, which is why it is shown here and not there.
        UIWindow* window = MakeWindowFromLua(id);
        if (window) window->SetShow(1);
        return window;
    }
    case 199:
    case 200: {
        UIWindow* keypad = IdPointer(id);
        if (!keypad) {
            // The space left beside and above the keypad. On a 1024 x 768 screen this is 484 by
            // 403, and KeypadPlace picks x from 243 to 483 and y from 202 to 402.
            const int rx = W - 540, ry = H - 365;
            keypad = build(540, 365, true, KeypadPlace(rx, ry));
        }
        keypad->SetShow(1);
        if (const auto& step = OpenSteps()[static_cast<size_t>(id)]) step(*keypad);
        return keypad;
    }
    case 204: {
        if (!IdPointer(204)) {
            UIWindow* quest = NewWindowOf(204, row.className);
            IdPointer(204) = quest;
            quest->Create(250, 400);
            quest->Move(m_screenWidth - 320, 150);
            quest->drawLayer = 5;
            AddWindow(quest);
            // The layer was set before the window was added, but the list still has to be sorted
            // to bring it to its place among the layers.
            ResortByLayer();
            sendRecord(quest);
            // Set by hand because the null returned below keeps FinishMake from doing it.
            quest->windowId = 204;
        }
        // Made once, never returned and never entered in the id map.
        return nullptr;
    }
    case 53:
        // The experience group only exists in a party.
        if (!openWindow() && GetGameState().GetPartyMemberCount() != 0) h = 245;
        break;
    case 273: {
        if (IdPointer(273)) return nullptr;
        UIWndInfo& info = GetWndInfo("MINIMAPWNDINFO");
        // The record holds no size until the saved layout is read.
        const int mw = info.width > 0 ? info.width : 128, mh = info.height > 0 ? info.height : 128;
        // Not moved here, so the place is left to the record sent during the build.
        return build(mw, mh, false, {0, 0});
    }
    case 274: {
        if (IdPointer(274)) return nullptr;
        return build(250, 42, true, {GetMouse().GetXPos(), GetMouse().GetYPos()});
    }
    case 275:
        // Windows 275 and 295 exclude each other: here 275 is refused while 295 is open, and case
        // 295 closes 275.
        if (GetWindow(295)) {
            SendMsg(1, MsgStr(3014), kNoticeColour);
            return nullptr;
        }
        break;
    case 277:
    case 278: {
        // Both character screens lie on a background picture listed beneath them.
        // The selection screen takes the picture's size; without the picture
        // it keeps the 640 x 480 of the screen it was drawn for, so that the
        // window is still shown and owned.
        const bool select = id == 277;
        int bw = select ? 640 : 1028, bh = select ? 480 : 768;
        if (select)
            if (const CBitmapRes* back = tal::ui::GetUiBitmap(kSelectBackground)) {
                bw = back->width;
                bh = back->height;
            }
        // One screen at a time: the last one's picture goes before this one's.
        if (UIWindow* old = FindLiveWindow(m_charScreenBackground)) RemoveWindow(old);
        UIControlKit* kit = GetControlKit();
        UIWindow* background =
            kit ? kit->NewImageWindow(select ? kSelectBackground : kMakeBackground, select ? 5 : 1) : nullptr;
        // Covers both a missing control kit and a kit that returns no window.
        if (!background) background = new UIPlaceholderWnd("UIRPImageWnd");
        background->Create(bw, bh);
        // The creation picture is wider than a small screen: at a width of 1024 it starts at -4
        // and runs off both sides. The selection picture is centred.
        background->Move(select ? (W - bw) / 2 : (W - 1028) / 2 - 2, select ? (H - bh) / 2 : (H - 768) / 2);
        AddWindow(background);
        // Noted so that the next character screen can remove this picture; it gets no window id of
        // its own here.
        m_charScreenBackground = background->serial;
        UIWindow* front = NewWindowOf(id, row.className);
        if (select) {
            IdPointer(277) = front;
            front->Create(bw, bh);
            // Lies exactly over the background, with the same size, so places inside it match
            // places on the picture.
            front->Move(background->x, background->y);
        } else {
            front->Create(794, 422);
            front->Move((W - 794) / 2, (H - 422) / 2 - 70);
        }
        AddWindow(front);
        front->SetShow(1);
        return front;
    }
    case 289: {
        UIWindow* open = GetWindow(289);
        if (!open) {
            Point at{W - 200, 200};
            // Goes 20 pixels below window 273 and level with its left edge if that one exists,
            // otherwise to the fixed place near the right edge.
            if (UIWindow* minimap = IdPointer(273)) at = {minimap->x, minimap->y + minimap->height + 20};
            open = build(150, 100, true, at);
        }
        open->SetShow(1);
        return open;
    }
    case 291:
        if (UIWindow* open = GetWindow(291)) {
            open->SetShow(1);
            BringToTop(open);
            return open;
        }
        return buildDefault();
    case 295: {
        const int x0 = (W - 264) / 2, y0 = (H - 346) / 2;
        // The second window stands at the right side of this one with their bottom edges level: on
        // a 1024 x 768 screen both end at y = 557.
        if (UIWindow* inventory = MakeWindow(8)) inventory->Move(x0 + 264, y0 + 346 - inventory->height);
        if (UIWindow* inbox = GetWindow(263)) {
            DeleteWindow(264);
            DeleteWindow(265);
            inbox->SendMsg(nullptr, 6, 186);
            SendMsg(1, MsgStr(2991), kNoticeColour);
        }
        if (GetWindow(275)) {
            DeleteWindow(275);
            SendMsg(1, MsgStr(3013), kNoticeColour);
        }
        // Tested only now, so the steps above also run when the window is already open, and window
        // 8 is then put back beside it.
        if (UIWindow* open = GetWindow(295)) return open;
        return build(264, 346, true, {x0, y0});
    }
    case 306:
    case 314: {
        if (GetWindow(id)) return nullptr;
        // Both are placed relative to window 203. Without it the base 200, 200 gives 313, 411 for
        // id 306 and 472, 200 for id 314.
        Point base{200, 200};
        if (UIWindow* navigation = IdPointer(203)) base = {navigation->x, navigation->y};
        return id == 306 ? build(158, 102, true, {base.x + 113, base.y + 211})
                         : build(150, 338, true, {base.x + 272, base.y});
    }
    case 322: {
        if (UIWindow* open = GetWindow(322)) {
            open->SetShow(1);
            return open;
        }
        Point at = placeOf(342, 412);
        if (UIWindow* quest = GetWindow(321)) {
            at = {quest->x + quest->width, quest->y};
            // No room to the right: the other side of the quest window, and
            // never past an edge of the screen.
            if (at.x + 342 > W && quest->x - 342 >= 0) at.x = quest->x - 342;
            // Needed when neither side has room: with the quest window at x = 200 and 600 wide on
            // a screen of 1024, 800 becomes 682. The inner max keeps the upper limit from falling
            // below 0 on a small screen, which clamp doesn't allow.
            at.x = std::clamp(at.x, 0, std::max(0, W - 342));
            at.y = std::clamp(at.y, 0, std::max(0, H - 412));
        }
        return build(342, 412, true, at);
    }
    case 333: {
        if (UIWindow* open = GetWindow(333)) return open;
        Point at = placeOf(358, 275);
        if (UIWindow* shop = IdPointer(41)) at = {shop->x + shop->width + 5, shop->y};
        UIWindow* note = NewWindowOf(333, row.className);
        note->Create(358, 275);
        note->Move(at.x, at.y);
        // The window gets this number with message 34 before it is listed. As it isn't built
        // through the common build, no layout record follows.
        note->SendMsg(nullptr, 34, 3221);
        AddWindow(note);
        note->SetShow(1);
        return note;
    }
    default:
        break;
    }

    // The table's open rule.
    if (row.ifOpen != IfOpen::kNew) {
        if (UIWindow* open = openWindow()) {
            switch (row.ifOpen) {
            case IfOpen::kShown:
            case IfOpen::kShownByFlag:
                open->SetShow(1);
                if (row.notes & tal::ui::kMsg34NullEveryCall) open->SendMsg(nullptr, 34, 0);
                // Window 286 is sent its record again each time it is shown, not only when it is
                // made.
                if (id == 286) open->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(record()));
                return bothPaths(open);
            case IfOpen::kReturned:
                return bothPaths(open);
            case IfOpen::kHidden:
                // Asking for an open window of this kind hides it. It is still returned, but the
                // side effects of bothPaths are left out.
                open->SetShow(0);
                return open;
            case IfOpen::kNull:
                return nullptr;
            case IfOpen::kClosed:
                DeleteWindow(id);
                return nullptr;
            case IfOpen::kRemade:
                // Id 99 is removed through its pointer and its slot cleared by hand, where the
                // others go by id. Either way the break leads on to the build below.
                if (id == 99) {
                    RemoveWindow(open);
                    IdPointer(99) = nullptr;
                } else {
                    DeleteWindow(id);
                }
                break;
            default:
                break;
            }
        }
    }
    UIWindow* window = buildDefault();
    // Case 0 reads this to open the window again.
    if (id == 286) m_macroReporterOpen = 1;
    return bothPaths(window);
}

void UIWindowMgr::PlaceFromRecord(UIPlaceholderWnd* window, const char* kind, UIWndInfo& info) {
    // A stand-in checks the record as its window would: a stored place that
    // does not fit this screen gives way to the kind's default. A record that
    // holds no size yet (no layout read) leaves the table's place.
    if (info.width <= 0 && info.height <= 0) return;
    // This record has a check of its own; the others are checked by their kind's name. Either
    // check comes before ApplyLayout, which takes the place from the corrected record.
    if (std::strcmp(kind, "NAVIGATIONWNDINFO") == 0)
        info.ClampNavigation(m_screenWidth, m_screenHeight);
    else
        info.Validate(kind, m_screenWidth, m_screenHeight);
    window->ApplyLayout(info);
}

UIWindowMgr::Point UIWindowMgr::KeypadPlace(int rx, int ry) {
    // A screen too small for the keypad's range leaves no random place to draw:
    // it is centred. The place is drawn from a seeded generator, not from the
    // C library's predictable sequence.
    if (rx < 4 || ry < 4) return {rx / 2, ry / 2};
    // Seeded once, at the first keypad, and then kept, so later places continue the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    // Both ends can be drawn. The test above keeps the lower end from passing the upper one: at 4
    // the range is just 3 to 3.
    std::uniform_int_distribution<int> px(rx / 2 + 1, rx - 1), py(ry / 2 + 1, ry - 1);
    return {px(generator), py(generator)};
}

// Size and place come from the script, while the class is fixed here by id. An id without a class
// below gives null unless its window is already open.
UIWindow* UIWindowMgr::MakeWindowFromLua(int id) {
    int w = 0, h = 0, x = 0, y = 0;
    // One number goes in and four come back, in the order width, height, x, y. A failed call ends
    // here, even if the window is open.
    if (!CallLuaFunction(GetGameState().GetLuaMgr(), "GetWindowInfo", "d>dddd", id, &w, &h, &x, &y)) return nullptr;
    // The script's place is meant for a screen of 1024 x 768 and is scaled: x = 512 becomes 960 at
    // a width of 1920. Width and height are not scaled.
    const int sx = x * m_screenWidth / 1024, sy = y * m_screenHeight / 768;
    if (UIWindow* open = GetWindow(id)) return open;
    const char* className = nullptr;
    switch (id) {
    case 156: className = "UIHotKeyWnd"; break;
    case 159: className = "UIQuikSlotWnd"; break;
    case 181: className = "UISerachStoreInfoWnd"; break;
    case 182: className = "UIButtonsOfBasicWnd"; break;
    default: return nullptr;
    }
    // The flag comes back on map entry even when the window could not be made.
    if (id == 181) GetGameState().m_storeSearch.open = 1;
    UIWindow* window = NewWindowOf(id, className);
    if (id == 156) IdPointer(156) = window;
    int px, py;
    if (const LastGeometry* last = GetLastGeometry(id)) {
        px = last->x;
        py = last->y;
    } else {
        px = GetGameState().GetOptionValue("", sx);
        py = GetGameState().GetOptionValue("", sy);
    }
    // Set before Create, so the window already knows its id while it sets itself up.
    window->windowId = id;
    window->Create(w, h);
    // Checked after Create because it needs the window's real size: at 200 wide on a screen of
    // 1024, px may go up to 824. A place that would leave the window partly outside gives way to
    // the script's.
    if (px < 0 || px > m_screenWidth - window->width || py < 0 || py > m_screenHeight - window->height) {
        px = sx;
        py = sy;
    }
    window->Move(px, py);
    AddWindow(window);
    if (id == 159) {
        UIWndInfo& info = GetWndInfo("QUICKSLOTWNDINFO");
        window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&info));
    }
    return window;
}
