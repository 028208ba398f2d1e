/*
 * Lists friends or party members as rows, one tab at a time, and turns clicks, menu choices and
 * buttons into whispers, invitations, targeting and dragging. Refresh copies the members from the
 * game state into rows; Relayout fits the window to whole rows; UpdateScroll and PlaceGauges
 * settle the scroll position and the HP gauges. OnDraw paints from the same copies and also
 * positions the job icons and some buttons. Mouse input sets selected through HitTestRow, and the
 * menu and Action work on that row. A change of tab or layout kind must be followed by Relayout,
 * because row height depends on both.
 */
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIPcGage.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "ui/windows/guild_party_mail/party/UIDragMiniPartyWnd.h"
#include "ui/windows/guild_party_mail/party/UIJobIconButton.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <algorithm>
#include <cmath>

namespace {

namespace party = tal::ui::party;

constexpr int kFriendTab = 0;
constexpr int kPartyTab = 1;
constexpr int kLayoutMsg = 14;
constexpr int kLayoutControl = 7;
constexpr int kHotKeyWindow = 156;
constexpr int kWorldMapWindow = 140;
constexpr int kPartySettingWindow = 53;
constexpr int kPartyFormWindow = 207;
constexpr int kInviteWindow = 208;
constexpr int kFriendOptionWindow = 68;
constexpr int kBoardWindow = 324;
constexpr int kDragSource = 29;

constexpr int kFriendsMsg = 102;
constexpr int kPartyMsg = 103;
constexpr int kMembersMsg = 3231;
constexpr int kNamelessMsg = 581;
constexpr int kNamelessRefusedMsg = 3041;
constexpr int kInfoMsg = 191;
constexpr int kNotLeaderMsg = 2070;
constexpr int kFriendWhisperMsg = 360;
constexpr int kFriendNameCardMsg = 2808;
constexpr int kFriendDeleteMsg = 351;
constexpr int kFriendInviteMsg = 1330;
const char* const kNameless = "<NAMELESS>";

constexpr uint32_t kOfflineText = 0xA38A86;
constexpr uint32_t kLevelText = 0x493A37;
constexpr uint32_t kPinnedRow = 0xFFE8DD;

struct ButtonSpec {
    int id;
    int partyTip, friendTip;
};
// The position in this table is also the index into buttons, the number in the picture name and
// the place in the button strip, so entries cannot be reordered alone. Entries 5 and 6 share an id
// and are told apart by the sending button. SelectTab spells out the tooltip numbers of entries 3
// and 4 again, so a change to those belongs in both places.
constexpr ButtonSpec kButtons[10] = {{529, 3514, 98},   {217, 99, 99},     {218, 100, 100},  {219, 101, 355},
                                     {220, 97, 351},    {362, 1626, 1626}, {362, 1627, 1627}, {430, 2054, 2054},
                                     {431, 2055, 2055}, {432, 2056, 2056}};

std::string BasicBitmap(const std::string& rest) { return std::string(TAL_UI_FOLDER) + "basic_interface\\" + rest; }

// Red and blue exchanged: the records keep 0xAARRGGBB, the canvas takes 0xBBGGRR.
uint32_t RowColour(uint32_t argb) { return (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF); }

void SetButtonFaces(UIBitmapButton* button, const std::string& normal, const std::string& hover,
                    const std::string& pressed) {
    button->largestWidth = button->largestHeight = 0;
    button->SetBitmapName(normal, 0);
    button->SetBitmapName(hover, 1);
    button->SetBitmapName(pressed, 2);
}

bool IsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

}  // namespace

UIMessengerGroupWnd::~UIMessengerGroupWnd() = default;

void UIMessengerGroupWnd::OnCreate(int w, int h) {
    layout = {Layout{5, 5, 34}, Layout{4, 1, 27}};
    minButton = MakeMiniButton("");
    maxButton = AddBitmapButton(*this, kFullId, w - 28, 3,
                                {party::PartyBitmapName("btn_titlebar_maximum_out.bmp"),
                                 party::PartyBitmapName("btn_titlebar_maximum_over.bmp"),
                                 party::PartyBitmapName("btn_titlebar_maximum_press.bmp")},
                                kPressableSize);
    const std::string defaultIcon = party::PartyBitmapName("icon_jobs_4046.bmp");
    // Gauge and icon i belong to rows[i], counted from the start of the list and not from the
    // first visible line. They wait off screen at -100 until PlaceGauges and OnDraw bring them in.
    for (size_t i = 0; i < kRowSlots; ++i) {
        gauges[i] = new UIPcGage;
        gauges[i]->Create(60, 5);
        gauges[i]->UIWindow::Move(-100, -100);
        AddChild(gauges[i]);
        jobIcons[i] = new UIJobIconButton;
        for (int face = 0; face < 3; ++face) jobIcons[i]->bitmapNames[face] = defaultIcon;
        jobIcons[i]->Create(50, 50);
        jobIcons[i]->UIWindow::Move(-100, -100);
        AddChild(jobIcons[i]);
    }
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 17, 1, h - 58);
    AddChild(scrollBar);
    tab = kPartyTab;
    auto makeTab = [&](int tw, int tx, int caption) {
        auto* radio = new UIRadioBtn;
        radio->Create(tw, 12);
        radio->UIWindow::Move(tx, h - 16);
        radio->SetText(MsgStr(caption).c_str());
        AddChild(radio);
        return radio;
    };
    tabFriends = makeTab(48, 4, kFriendsMsg);
    tabParty = makeTab(GetTextWidth(MsgStr(kPartyMsg).c_str(), 0, 0, 12, false, false) + 13, 64, kPartyMsg);
    // The radio buttons do not follow the tab field by themselves; both states are sent
    // explicitly, here and again in SelectTab.
    tabFriends->SendMsg(this, UIRadioBtn::kMsgSetState, 0);
    tabParty->SendMsg(this, UIRadioBtn::kMsgSetState, 1);
    title = new UIStaticText;
    title->Create(w - 57, 15);
    title->UIWindow::Move(16, 2);
    AddChild(title);
    closeButton = MakeCloseButton("Alt+Z");
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons 0 and 2 start disabled; SetBoardButton enables button 0 when the party tab is
        // refreshed. For i = 3 the loop gives picture stem mesbtn_04, x = 5 + 78 = 83 and id 219.
        const bool disabledFace = i == 0 || i == 2;
        const std::string stem = BasicBitmap("mesbtn_0" + std::to_string(i + 1));
        const ButtonPictures pictures = disabledFace ? SamePictures(stem + "_disable.bmp") : StemPictures(stem);
        UIBitmapButton* button =
            AddBitmapButton(*this, kButtons[i].id, 5 + 26 * static_cast<int>(i), h - 40, pictures, kPressableSize);
        button->disabled = disabledFace;
        button->SetToolTip(MsgStr(kButtons[i].partyTip).c_str());
        buttons[i] = button;
    }
    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(kLayoutControl);
    resizer->SetBitmap(std::string(TAL_UI_FOLDER) + "btn_resize.bmp");
    resizer->SetColors(kColourKey, kColourKey);
    resizer->UIWindow::Move(w - 15, h - 15);
    AddChild(resizer);
    // This comes last because message 23 runs Refresh, which uses the gauges, icons, title and
    // buttons made above.
    SendMsg(this, 23);
}

void UIMessengerGroupWnd::StoreInfo() {
    if (!layoutInfo) return;
    layoutInfo->width = width, layoutInfo->height = height, layoutInfo->x = x, layoutInfo->y = y;
    // The tab and the layout kind travel in the record's extra fields; message 34 reads the kind
    // back from extra[1].
    layoutInfo->extra[0] = tab;
    layoutInfo->extra[1] = layoutKind;
}

// The requested width is ignored: the layout kind fixes it at 273 or 243 and sets a minimum
// height. The height is then cut to whole rows. Of the 58 pixels not used by rows, 17 lie above
// them and 41 below. In the narrow party layout a height of 179 leaves 121 for rows of 27; the 13
// left over are cut, giving 166 and four rows, provided kMaxVisibleRows is no lower.
void UIMessengerGroupWnd::Relayout(int w, int h) {
    if (layoutKind == 0) {
        w = 273;
        h = std::max(h, 326);
    } else {
        w = 243;
        h = std::max(h, 179);
    }
    rowHeight = tab == kFriendTab ? kFriendRowHeight : layout[static_cast<size_t>(layoutKind)].rowHeight;
    if ((h - 58) / rowHeight > kMaxVisibleRows) h = kMaxVisibleRows * rowHeight + 58;
    h -= (h - 58) % rowHeight;
    // A new size changes how many rows fit, so the list goes back to its top. A call that leaves
    // the size alone keeps the scroll position.
    if (w != width || h != height) {
        firstRow = 0;
        Resize(w, h);
    }
    const int barLength = h - 58;
    if (scrollBar) scrollBar->Resize(scrollBar->width, barLength);
    visibleRows = tab == kPartyTab ? barLength / rowHeight : (h - 180) / rowHeight + 5;
    visibleRows = std::clamp(visibleRows, 1, kMaxVisibleRows);
    if (closeButton) closeButton->Move(w - 14, 3);
    if (scrollBar) scrollBar->UIWindow::Move(w - 15, 17);
    if (resizer) resizer->UIWindow::Move(w - 15, h - 15);
    // The two size buttons share one spot in the title bar; the layout kind decides which of them
    // is enabled.
    if (auto* mini = dynamic_cast<UIButton*>(minButton)) {
        mini->Move(w - 28, 3);
        mini->SetEnabled(layoutKind == 0);
    }
    if (maxButton) {
        maxButton->UIWindow::Move(w - 28, 3);
        maxButton->SetEnabled(layoutKind == 1);
    }
    if (tabFriends) tabFriends->UIWindow::Move(4, h - 16);
    if (tabParty) tabParty->UIWindow::Move(64, h - 16);
    for (size_t i = 0; i < 7; ++i)
        if (buttons[i]) buttons[i]->UIWindow::Move(5 + 26 * static_cast<int>(i), h - 40);
    // The two lock buttons share the sixth place of the strip, 5 + 26 * 5 = 135, and the one that
    // does not apply is moved off screen. This has to follow the loop above, which gives both of
    // them ordinary places. Buttons 7 to 9 are placed by OnDraw instead.
    const bool locked = party::Locked();
    if (buttons[5]) buttons[5]->UIWindow::Move(locked ? 135 : -100, locked ? h - 40 : -100);
    if (buttons[6]) buttons[6]->UIWindow::Move(locked ? -100 : 135, locked ? -100 : h - 40);
    if (title) {
        title->Resize(w - 57, 12);
        title->UIWindow::Move(16, 3);
    }
    // UpdateScroll needs the new visibleRows and rowHeight, and DockSettings needs the new width,
    // so both wait until the size is final.
    UpdateScroll();
    DockSettings();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
    Invalidate();
}

// Picks the window that sits beside the list for the current tab. On the party tab the settings
// window wins over the form window. The result is null when nothing suitable is open, so callers
// test it.
UIWindow* UIMessengerGroupWnd::DockedWindow() const {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (tab == kFriendTab) return windows.GetWindow(kFriendOptionWindow);
    if (UIWindow* settings = windows.GetWindow(kPartySettingWindow)) return settings;
    return windows.GetWindow(kPartyFormWindow);
}

// Puts the companion window two pixels to the right of this one with the tops level. ToScreen
// turns the local origin into the screen position in place.
void UIMessengerGroupWnd::DockSettings() {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    if (UIWindow* docked = DockedWindow()) docked->Move(sx + width + 2, sy);
}

// Rebuilds rows from the game state as copies; a change there is not seen here until the next
// Refresh. Invalid entries are skipped, so a row index need not equal the game state's index. The
// selected index is left as it is, and GetRowMember answers an empty member if it now lies past
// the end.
void UIMessengerGroupWnd::Refresh() {
    CGameState& state = GetGameState();
    rows.clear();
    // Gauges are parked first because PlaceGauges returns early on the friend tab and would leave
    // them standing over the friend rows. On the party tab UpdateScroll brings the needed ones
    // back.
    for (UIPcGage* gauge : gauges)
        if (gauge) gauge->UIWindow::Move(-100, -100);
    if (tab == kFriendTab) {
        for (int i = 0; i < state.GetFriendCount(); ++i)
            if (PartyMemberInfo m = state.GetFriendAt(i); m.valid) rows.push_back(std::move(m));
        rowHeight = kFriendRowHeight;
    } else {
        for (int i = 0; i < state.GetPartyMemberCount(); ++i)
            if (PartyMemberInfo m = state.GetPartyMemberAt(i); m.valid) rows.push_back(std::move(m));
        rowHeight = layout[static_cast<size_t>(layoutKind)].rowHeight;
        size_t i = 0;
        for (const PartyMemberInfo& m : rows) {
            if (i >= kRowSlots) break;
            int current = 0, maximum = 0;
            // A value is stored just for online members whose HP can be read. PlaceGauges makes
            // the same test and hides the gauge otherwise, so an old value is not shown.
            if (GetGameMode() && m.state == 0 && party::MemberHp(m, current, maximum))
                gauges[i]->SetValue(current, maximum);
            UIJobIconButton* icon = jobIcons[i];
            icon->offline = m.state == 0 ? 0 : 1;
            const std::string name = party::JobIconName(m);
            // Normal, hover and pressed use the same picture, so the icon does not change under
            // the pointer.
            for (int face = 0; face < 3; ++face) icon->bitmapNames[face] = name;
            icon->Invalidate();
            ++i;
        }
    }
    UpdateScroll();
    Invalidate();
    if (title) {
        const std::string text = tab == kFriendTab
                                     ? FormatString("%s(%d/%d)", MsgStr(kFriendsMsg).c_str(), static_cast<int>(rows.size()), kMaxFriends)
                                 : state.m_effectWindowWords.partyName.empty()
                                     ? MsgStr(kPartyMsg)
                                     : FormatString("%s(%s)", MsgStr(kPartyMsg).c_str(), state.m_effectWindowWords.partyName.c_str());
        title->SetTextClipped(text);
    }
    if (UIWindow* hotKeys = UIWindowMgr::GetInstance().GetWindow(kHotKeyWindow)) hotKeys->SendMsg(this, 60);
    // The world map's party marks follow the member list.
    if (tab != kFriendTab)
        if (UIWindow* worldMap = UIWindowMgr::GetInstance().GetWindow(kWorldMapWindow)) worldMap->SendMsg(this, 60);
    SetBoardButton();
}

// Runs at the end of Refresh, so button 0 follows the tab. On the friend tab the disabled picture
// is also set as face 3, and the party tab replaces faces 0 to 2 and clears the disabled flag
// again.
void UIMessengerGroupWnd::SetBoardButton() {
    UIBitmapButton* board = buttons[0];
    if (!board) return;
    if (tab == kPartyTab) {
        SetButtonFaces(board, BasicBitmap("mesbtn_partymaster_01.bmp"), BasicBitmap("mesbtn_partymaster_01_a.bmp"),
                       BasicBitmap("mesbtn_partymaster_01_b.bmp"));
        board->disabled = false;
        board->SetToolTip(MsgStr(kButtons[0].partyTip).c_str());
    } else {
        const std::string face = BasicBitmap("mesbtn_01_disable.bmp");
        SetButtonFaces(board, face, face, face);
        board->SetBitmapName(face, 3);
        board->disabled = true;
        board->SetToolTip(MsgStr(kButtons[0].friendTip).c_str());
    }
    board->Invalidate();
}

void UIMessengerGroupWnd::UpdateScroll() {
    const int count = static_cast<int>(rows.size());
    // Rounds up, so a partly filled line still counts: seven entries in two columns make four
    // lines. The column count must not be zero.
    const int lines = (count + columns - 1) / columns;
    const int overflow = lines - visibleRows;
    scrollShown = overflow > 0 ? 1 : 0;
    if (scrollBar) {
        if (overflow > 0) {
            scrollBar->SetRange(overflow, visibleRows, lines);
            // With 12 lines and 7 visible the overflow is 5, so firstRow may run from 0 to 5. The
            // clamp pulls the view back when members have left and the old position would show
            // blank lines.
            firstRow = std::clamp(firstRow, 0, lines - visibleRows);
            scrollBar->SetPos(firstRow);
        } else {
            firstRow = 0;
            scrollBar->SetRange(0, visibleRows, lines);
        }
        scrollBar->Invalidate();
    }
    PlaceGauges();
}

// Moves each gauge to its row's current line or off screen. It must run after a change to rows,
// firstRow, visibleRows or rowHeight, because gauges are child windows with their own position and
// do not scroll with the painted rows.
void UIMessengerGroupWnd::PlaceGauges() {
    if (tab != kPartyTab || !GetGameMode()) return;
    int i = 0;
    for (const PartyMemberInfo& m : rows) {
        if (i >= kRowSlots) break;
        UIPcGage* gauge = gauges[static_cast<size_t>(i)];
        const int visible = i - firstRow;
        if (visible < 0 || visible >= visibleRows || !m.valid) {
            gauge->UIWindow::Move(-100, -100);
        } else {
            // The gauge sits about three quarters down its row, below the 17 pixel title. With
            // rows of 34 the offset is 25, so the first line's gauge is at y = 42 and the second's
            // at 76.
            gauge->UIWindow::Move(47, static_cast<int>(rowHeight * 0.76) + visible * rowHeight + 17);
            int current = 0, maximum = 0;
            // Offline members and those whose HP cannot be read lose the gauge again. OnDraw takes
            // a negative gauge x as the sign to leave out the HP figures too.
            if (m.state != 0 || !party::MemberHp(m, current, maximum))
                gauge->UIWindow::Move(-100, -100);
            else
                gauge->SetEmptyColor(0x444444);
        }
        ++i;
    }
}

// An index outside the list yields a default member instead of failing, so callers can pass -1 or
// an outdated row and then check valid.
PartyMemberInfo UIMessengerGroupWnd::GetRowMember(int index) const {
    if (index < 0 || index >= static_cast<int>(rows.size())) return {};
    return *std::next(rows.begin(), index);
}

// Finds the row under a point and, as a side effect, stores it in selected; a miss sets selected
// to -1. Callers keep the old value and redraw if it changed.
PartyMemberInfo UIMessengerGroupWnd::HitTestRow(int px, int py) {
    selected = -1;
    if (px < 2 || px > width - 2) return {};
    if (py > 16 && py < visibleRows * rowHeight + 17) {
        // With rows of 34 and firstRow at 2, a press at y = 60 is (60 - 17) / 34 = 1 line down,
        // which is row 3. The test below rejects the blank lines under a short list.
        const int index = (py - 17) / rowHeight + firstRow;
        if (index < static_cast<int>(rows.size())) {
            selected = index;
            return GetRowMember(index);
        }
    }
    return {};
}

// Builds the name with the map in brackets, or the bare name for an offline member or an unknown
// map. The cut flag reports that the text was shortened, which OnMouseHover uses to decide on a
// balloon.
std::string UIMessengerGroupWnd::PartyRowText(const PartyMemberInfo& m, bool& cut) {
    const std::string full = m.mapName.empty() || m.state != 0
                                 ? m.name
                                 : FormatString("%s(%s)", m.name.c_str(), party::MapDisplayName(m).c_str());
    // The room for text ends before the status mark at 80 percent of the width: 273 gives 218.4 -
    // 80, so 138 pixels, and 243 gives 114.
    const std::string shown = MakeDisplayText(full.c_str(), static_cast<int>(width * 0.8 - 80), 0, 12, 1);
    cut = shown != full;
    return shown;
}

// Prefers the looked-up player name in the game mode, then the stored one. If both are empty the
// result ends in the nameless marker, which OnDraw strips before painting.
std::string UIMessengerGroupWnd::FriendName(const PartyMemberInfo& m) {
    CGameState& state = GetGameState();
    std::string name = GetGameMode() && m.valid ? GetPlayerName(m.characterId) : m.name;
    if (name.empty()) name = m.name;
    if (name.empty()) return MsgStr(kNamelessMsg) + kNameless;
    // OnDraw calls this for each visible friend, so painting can update the game state: a name the
    // friend list does not know yet is written back under the character id.
    if (!state.IsFriendName(name)) state.UpdateFriendState(m.characterId, name);
    return name;
}

// Besides painting, this lays out child windows: the job icons follow the visible rows, and
// buttons 7 to 9 appear according to party membership. A change to either therefore needs an
// Invalidate before it shows.
void UIMessengerGroupWnd::OnDraw() {
    DrawTitleBar(false, "");
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    DrawRect(0, 17, width, height - 38, 0xC0C0C0);
    DrawButtonBar(0, 0, 1);
    const int barY = height - 40;
    CBitmapRes* mid = tal::ui::GetUiBitmap(BasicBitmap("mesbtn_mid.bmp"));
    for (int bx = 7; bx < width - 7; bx += 7) DrawBitmap(bx, barY, mid, true);
    DrawBitmap(0, barY, tal::ui::GetUiBitmap(BasicBitmap("mesbtn_left.bmp")), true);
    if (CBitmapRes* right = tal::ui::GetUiBitmap(BasicBitmap("mesbtn_right.bmp")))
        DrawBitmap(width - right->width, barY, right, true);
    if (tab == kFriendTab && layoutKind == 0) {
        DrawBitmap(147, 36, tal::ui::GetUiBitmap(party::PartyBitmapName("img_friend1.bmp")), true);
        DrawBitmap(99, 193, tal::ui::GetUiBitmap(party::PartyBitmapName("img_friend2.bmp")), true);
    }
    // All icons leave the window first, so those of rows scrolled out of view, or of the party tab
    // while friends are shown, are not left behind.
    for (UIJobIconButton* icon : jobIcons)
        if (icon) icon->UIWindow::Move(-100, -100);
    const Layout& row = layout[static_cast<size_t>(layoutKind)];
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    // index counts rows from the start of the list and picks the gauge and icon; visible counts
    // painted entries and gives the position. They differ as soon as the list is scrolled.
    int index = 0, visible = 0;
    for (const PartyMemberInfo& m : rows) {
        if (index < firstRow) {
            ++index;
            continue;
        }
        if (visible >= visibleRows) break;
        const int rx = row.x + visible % columns * 32;
        const int top = visible / columns * rowHeight + 17;
        const uint32_t colour = RowColour(m.colour);
        const bool offline = m.state != 0;
        if (tab == kPartyTab) {
            // The pinned background goes first so that the selection colour covers it when a row
            // is both.
            if (windows.IsIconMember(m.accountId)) FillBox(0, top + 2, width, rowHeight, kPinnedRow);
            if (index == selected) FillBox(0, top + 2, width, rowHeight, GetColorChipGdi(6, 2));
            if (index < kRowSlots) {
                UIJobIconButton* icon = jobIcons[static_cast<size_t>(index)];
                icon->SetToolTip(state.GetJobName(m.job, -1));
                icon->UIWindow::Move(rx, row.y + top);
            }
            if (m.role == 0)
                DrawBitmap(rx + 2, row.y + top - 8, tal::ui::GetUiBitmap(party::PartyBitmapName("ico_partyCrown.bmp")), true);
            const std::string level = FormatString("Lv.%d", m.baseLevel);
            TextOut(rx + 28, row.y + top + 3, level.c_str(), 0, 0, 12, offline ? kOfflineText : kLevelText, true, false);
            bool cut = false;
            const std::string text = PartyRowText(m, cut);
            const int levelWidth = GetTextWidth(level.c_str(), 0, 0, 12, true, false);
            TextOut(levelWidth + rx + 33, row.y + top + 3, text.c_str(), 0, 0, 12, offline ? kOfflineText : colour, true,
                    false);
            if (index < kRowSlots && !offline) {
                const UIPcGage* gauge = gauges[static_cast<size_t>(index)];
                // PlaceGauges has parked the gauge at a negative x if there is no HP to show.
                if (gauge->x >= 0) {
                    const std::string hp = FormatString("%d/%d", gauge->cur1, gauge->max1);
                    TextOut(gauge->x + 66, gauge->y - 2, hp.c_str(), 0, 0, 10, 0, false, false);
                }
            }
            const char* mark = offline ? "icon_party_off.bmp" : party::IsPlayer(m) ? "icon_party_me.bmp" : "icon_party_on.bmp";
            DrawBitmap(static_cast<int>(width * 0.8), static_cast<int>(rowHeight * 0.65 + top),
                       tal::ui::GetUiBitmap(party::PartyBitmapName(mark)), true);
        } else {
            std::string name = FriendName(m);
            // When the marker is absent find returns npos, and substr then keeps the whole name.
            name = name.substr(0, name.find(kNameless));
            if (index == selected)
                FillBox(rx + 17, top + 4, GetTextWidth(name.c_str(), 0, 0, 12, false, false) + 3, 16, GetColorChipGdi(6, 2));
            TextOut(rx + 19, top + 6, name.c_str(), 0, 0, 12, colour, false, false);
            if (!offline) DrawBitmap(rx + 2, top + 4, tal::ui::GetUiBitmap(BasicBitmap("grp_online.bmp")), true);
        }
        ++index;
        ++visible;
    }
    if (tab == kPartyTab) {
        TextOut(width - 96, height - 16, MsgStr(kMembersMsg).c_str(), 0, 0, 12, 0, false, false);
        DrawBitmap(width - 58, height - 18, tal::ui::GetUiBitmap(party::PartyBitmapName("bg_partymember.bmp")), true);
        const std::string count = FormatString("%d/%d", state.GetPartyMemberCount(), kMaxParty);
        TextOut(width - 51, height - 16, count.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    }
    const bool inParty = state.GetPartyMemberCount() != 0;
    // Places 161 and 187 continue the 26 pixel strip as its seventh and eighth positions. Buttons
    // 7 and 9 share 161 without clashing, since one needs an empty party and the other a party.
    auto place = [&](size_t i, bool shown, int bx) {
        if (buttons[i]) buttons[i]->UIWindow::Move(shown ? bx : -100, shown ? height - 40 : -100);
    };
    place(9, tab == kPartyTab && inParty, 161);
    place(8, tab == kPartyTab && inParty, 187);
    place(7, tab == kPartyTab && !inParty, 161);
}

// A press in the title bar goes to the frame and fades the docked window, which OnLBtnUp restores.
// A press on a row selects it, targets an online member and, on the party tab, may begin a drag.
void UIMessengerGroupWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) {
        UIFrameWnd::OnLBtnDown(px, py);
        if (UIWindow* docked = DockedWindow()) docked->StartFade(128);
        return;
    }
    const int before = selected;
    const PartyMemberInfo m = HitTestRow(px, py);
    if (selected != before) Invalidate();
    if (!m.valid || m.state != 0 || !GetGameMode()) return;
    tal::ui::PartyWindowHost* host = tal::ui::GetPartyWindowHost();
    // Targeting comes before the lock and pin tests, so it also works in a locked window, for a
    // pinned member and on the friend tab.
    if (host) host->TargetPartyMember(m.accountId);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A drag can end in pinning the member to the slot column, so it is not offered for someone
    // already pinned or while the window is locked.
    if (tab != kPartyTab || party::Locked() || windows.IsIconMember(m.accountId)) return;
    if (host) host->SetPendingSource(kDragSource, selected);
    if (windows.IsDraggingIconWindow()) return;
    auto* drag = new UIDragMiniPartyWnd(m);
    // Create must come before MoveGauge and SetHp, because the drag window's gauge is made in its
    // OnCreate and both calls do nothing without it.
    drag->Create(width, rowHeight);
    drag->UIWindow::Move(-1000, -1000);
    windows.SetDragMiniPartyWnd(drag);
    drag->sourceRow = selected;
    drag->layoutKind = layoutKind;
    // The same offset as in PlaceGauges but without the 17 pixel title and the line position,
    // since the drag window holds a single row.
    drag->MoveGauge(47, static_cast<int>(rowHeight * 0.76));
    // Turns the press into a point inside the row, so the copy keeps its place under the pointer.
    // In a single column with rows of 34, firstRow 2 and row 3 selected, y = 60 gives 60 - 34 - 17
    // = 9.
    drag->SetGrabOffset(px, py - (selected - firstRow * columns) / columns * rowHeight - 17);
    int current = 0, maximum = 0;
    if (party::MemberHp(m, current, maximum))
        drag->SetHp(current, maximum);
    else
        drag->RemoveGauge();
}

// Undoes the title bar fade whether or not the press began there, then lets the window manager
// finish a pending icon window drag.
void UIMessengerGroupWnd::OnLBtnUp(int px, int py) {
    UIFrameWnd::OnLBtnUp(px, py);
    if (UIWindow* docked = DockedWindow()) docked->StartFade(255);
    UIWindowMgr::GetInstance().CloseIconWindowIfDone();
}

// The frame may have moved the window during a drag, so the docked window is set beside it again.
void UIMessengerGroupWnd::OnMouseMove(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    DockSettings();
}

// Acts on the row that the preceding press selected; the position of the double click itself is
// not examined.
void UIMessengerGroupWnd::OnLBtnDblClk(int, int) {
    if (!party::Locked()) Action(kWhisperId, nullptr);
}

void UIMessengerGroupWnd::OnRBtnUp(int px, int py) {
    if (party::Locked()) return;
    const int before = selected;
    // The row is picked before the menu opens, because OpenMenu builds its entries for the
    // selected row.
    HitTestRow(px, py);
    if (selected != before) Invalidate();
    if (selected >= 0) OpenMenu();
}

void UIMessengerGroupWnd::OnWheel(int delta) {
    if (!scrollShown) return;
    // The step stays below the visible count so that a known row remains in view: 3 visible rows
    // move by 2, and 4 or more move by 3. A negative delta moves down the list.
    const int step = visibleRows < 4 ? visibleRows - 1 : 3;
    Scroll(delta < 0 ? step : -step);
}

// Hovering goes through HitTestRow, so on the party tab it moves the selection as a click would.
// The full text is offered just for rows whose painted text was shortened.
void UIMessengerGroupWnd::OnMouseHover(int px, int py) {
    if (tab != kPartyTab || !GetGameMode()) return;
    const int before = selected;
    const PartyMemberInfo m = HitTestRow(px, py);
    if (selected != before) Invalidate();
    if (!m.valid) return;
    bool cut = false;
    PartyRowText(m, cut);
    if (!cut) return;
    const std::string full = m.mapName.empty() || m.state != 0
                                 ? m.name
                                 : FormatString("%s(%s)", m.name.c_str(), party::MapDisplayName(m).c_str());
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    const std::string level = FormatString("Lv.%d", m.baseLevel);
    // Repeats the sum OnDraw uses for the name, so the balloon starts at the name's column; the
    // two must change together.
    const int lx = GetTextWidth(level.c_str(), 0, 0, 12, true, false) + layout[static_cast<size_t>(layoutKind)].x + 33;
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(full, sx + lx, sy + selected / columns * rowHeight + 22, 0, 0);
}

// Returns the distance really moved, which can be less than asked: at row 4 of 12 with 7 visible,
// a delta of 3 stops at 5 and returns 1. The inner max matters for a short list, as std::clamp
// requires an upper bound not below the lower one.
int UIMessengerGroupWnd::Scroll(int delta) {
    const int lines = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const int before = firstRow;
    firstRow = std::clamp(firstRow + delta, 0, std::max(0, lines - visibleRows));
    if (firstRow != before) {
        if (scrollBar) {
            scrollBar->SetPos(firstRow);
            scrollBar->Invalidate();
        }
        PlaceGauges();
        Invalidate();
    }
    return firstRow - before;
}

// Closes a menu that is still open and builds a new one for the selected row. The entries are kept
// in menuEntries because the answer, message 48, brings back just an index into them.
void UIMessengerGroupWnd::OpenMenu() {
    menuEntries.clear();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(party::kMenuWindow)) windows.DeleteWindow(party::kMenuWindow);
    if (selected < 0) return;
    const PartyMemberInfo m = SelectedRow();
    if (tab == kPartyTab) {
        menuEntries = party::MemberMenu(m, true);
    } else {
        menuEntries.push_back({MsgStr(kFriendWhisperMsg), party::kEntryWhisper});
        menuEntries.push_back({MsgStr(kFriendNameCardMsg), party::kEntryNameCard});
        menuEntries.push_back({MsgStr(kFriendDeleteMsg), party::kEntryDeleteFriend});
        const CGameState& state = GetGameState();
        // An invitation needs an online friend, a player who leads the party and a friend who is
        // not yet a member of it.
        if (m.valid && m.state == 0 && party::PlayerLeads() && !state.GetPartyMemberByName(m.name).valid)
            menuEntries.push_back({FormatString(MsgStr(kFriendInviteMsg).c_str(), m.name.c_str()), party::kEntryInvite});
    }
    party::OpenMenu(menuEntries, kWindowId, 0);
}

// Carries out a menu choice on the row selected now, not on a member remembered when the menu
// opened. Code that changes the selection or the rows while a menu is open therefore changes whom
// the choice applies to.
void UIMessengerGroupWnd::Choose(size_t index) {
    if (menuEntries.empty() || index >= menuEntries.size()) return;
    const PartyMemberInfo m = SelectedRow();
    if (m.name.find(kNameless) != std::string::npos) {
        UIWindowMgr::GetInstance().MessageBox(MsgStr(kNamelessRefusedMsg), 0);
        return;
    }
    if (!m.valid) return;
    switch (menuEntries[index].id) {
        case party::kEntryExpel:
        case party::kEntryDeleteFriend: Action(kExpelId, nullptr); break;
        // The pointer refers to the local copy m, so it is good just for the length of this call.
        case party::kEntryInvite: tal::ui::GameModeMsg(party::kModeInvite, reinterpret_cast<intptr_t>(m.name.c_str())); break;
        case party::kEntryWhisper: Action(kWhisperId, nullptr); break;
        case party::kEntryLeave: Action(kLeaveId, nullptr); break;
        case party::kEntryLeader: party::AskHandOver(m); break;
        case party::kEntryNameCard: tal::ui::GameModeMsg(party::kModeNameCard, reinterpret_cast<intptr_t>(m.name.c_str())); break;
        case party::kEntryPin:
            // A flag of 1 stands for a member already pinned, and skipping it avoids a second slot
            // window; DropMember makes the same test.
            if (GetGameState().GetKeyValue(static_cast<int32_t>(m.accountId)).flag != 1)
                UIMiniPartyWnd::CreateForMember(UIWindowMgr::GetInstance().GetFreeIconSlot(), m);
            Invalidate();
            break;
        case party::kEntryUnpin: UIWindowMgr::GetInstance().AddPendingItem(m.accountId); break;
        default: break;
    }
}

// Ends a drag started in OnLBtnDown. The point is in screen coordinates, and a drop strictly
// inside this window changes nothing. The row number dates from the start of the drag, so
// GetRowMember checks it against the present list.
void UIMessengerGroupWnd::DropMember(int screenX, int screenY, int row) {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    if (screenX > sx && screenX < sx + width && screenY > sy && screenY < sy + height) return;
    const PartyMemberInfo m = GetRowMember(row);
    if (!m.valid || GetGameState().GetKeyValue(static_cast<int32_t>(m.accountId)).flag == 1) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A drop left of x = 174 and below the column's top picks the slot by height, one slot for
    // each kCellStep pixels. A drop elsewhere takes the free slot the window manager offers.
    const int top = windows.GetIconColumn().top;
    const int slot = screenX < 151 + 23 && screenY > top ? (screenY - top) / UIMiniPartyWnd::kCellStep
                                                         : windows.GetFreeIconSlot();
    UIMiniPartyWnd::CreateForMember(slot, m);
    Invalidate();
}

// A non-zero index chooses directly, 1 for friends and other values for the party. With 0 the
// sending radio button decides, and an unknown sender leaves the tab as it was.
void UIMessengerGroupWnd::SelectTab(UIWindow* sender, intptr_t index) {
    const int before = tab;
    if (index != 0)
        tab = index - 1 == 0 ? kFriendTab : kPartyTab;
    else if (sender == tabFriends || sender == tabParty)
        tab = sender == tabFriends ? kFriendTab : kPartyTab;
    tabFriends->SendMsg(this, UIRadioBtn::kMsgSetState, tab == kFriendTab ? 1 : 0);
    tabParty->SendMsg(this, UIRadioBtn::kMsgSetState, tab == kPartyTab ? 1 : 0);
    tabFriends->Invalidate();
    tabParty->Invalidate();
    if (buttons[3]) buttons[3]->SetToolTip(MsgStr(tab == kPartyTab ? 101 : 355).c_str());
    if (buttons[4]) buttons[4]->SetToolTip(MsgStr(tab == kPartyTab ? 97 : 351).c_str());
    // The rows are reloaded before Relayout so that its scroll calculation counts the new tab's
    // entries. Relayout runs even for an unchanged tab.
    if (tab != before) Refresh();
    Relayout(width, height);
}

void UIMessengerGroupWnd::Action(int id, UIWindow* sender) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    // These ids do nothing while the window is locked. The lock button's own id must stay outside
    // both ranges, or a locked window could not be unlocked.
    const bool lockable = (id >= kWhisperId && id <= kLeaveId) || (id >= kFormId && id <= kInviteId);
    if (lockable && party::Locked()) return;
    const PartyMemberInfo m = SelectedRow();
    switch (id) {
        case kCloseId: windows.DeleteWindow(69); return;
        case kSmallId:
        case kFullId:
            // The kind is set first because Relayout reads it for the width, the minimum height
            // and the row height.
            layoutKind = id == kSmallId ? 1 : 0;
            Relayout(id == kSmallId ? 243 : 273, id == kSmallId ? 179 : 326);
            return;
        case kWhisperId: party::Whisper(m); return;
        case kInfoId:
            if (m.valid) windows.MessageBox(MsgStr(kInfoMsg), 0);
            return;
        case kSettingsId: {
            // The invite window takes the same place to the right of the list as the settings
            // windows, so it is closed first. The tab's own window is toggled and the other tab's
            // is closed; party settings open just for a player in a party.
            if (IsOpen(kInviteWindow)) windows.DeleteWindow(kInviteWindow);
            const int own = tab == kPartyTab ? kPartySettingWindow : kFriendOptionWindow;
            const int other = tab == kPartyTab ? kFriendOptionWindow : kPartySettingWindow;
            if (IsOpen(own))
                windows.DeleteWindow(own);
            else if (tab == kFriendTab || state.GetPartyMemberCount() != 0)
                windows.MakeWindow(own);
            if (IsOpen(other)) windows.DeleteWindow(other);
            DockSettings();
            return;
        }
        case kExpelId:
            if (tab == kPartyTab)
                party::AskExpel(m);
            else
                party::AskDeleteFriend(m);
            return;
        case kLeaveId:
            // The menu entry works on the player's own row and is ignored for another member.
            if (m.valid && party::IsPlayer(m)) party::AskLeave();
            return;
        case kLockId: {
            // Both lock buttons send the same id: button 5 clears the lock and any other sender
            // sets it. Relayout then swaps the visible button.
            const bool unlocking = sender == buttons[5];
            state.m_partyLists.windowLock = unlocking ? 0 : 1;
            Relayout(width, height);
            return;
        }
        case kFormId:
            if (IsOpen(kFriendOptionWindow)) windows.DeleteWindow(kFriendOptionWindow);
            // An open settings window is merely closed. The form window is made when none was
            // open, the party tab is shown and the player has no party.
            if (IsOpen(kPartySettingWindow))
                windows.DeleteWindow(kPartySettingWindow);
            else if (tab == kPartyTab && state.GetPartyMemberCount() == 0)
                windows.MakeWindow(kPartyFormWindow);
            if (tab == kPartyTab) DockSettings();
            return;
        case kLeaveButtonId:
            // Just the answer 172 goes on to leave the party; the invite window then closes, as it
            // has no party to invite to.
            if (UIWindowMgr::GetInstance().MessageBox(MsgStr(357), 2) == 172) {
                tal::ui::GameModeMsg(party::kModeLeave);
                if (IsOpen(kInviteWindow)) windows.DeleteWindow(kInviteWindow);
            }
            return;
        case kInviteId:
            if (IsOpen(kFriendOptionWindow)) windows.DeleteWindow(kFriendOptionWindow);
            if (IsOpen(kPartySettingWindow)) windows.DeleteWindow(kPartySettingWindow);
            if (IsOpen(kInviteWindow))
                windows.DeleteWindow(kInviteWindow);
            else if (party::PlayerLeads())
                windows.MakeWindow(kInviteWindow);
            else
                windows.MessageBox(MsgStr(kNotLeaderMsg), 0);
            // DockedWindow does not know the invite window, so it is placed here by the same rule,
            // and later calls of DockSettings do not move it.
            if (tab == kPartyTab)
                if (UIWindow* invite = windows.GetWindow(kInviteWindow)) {
                    int sx = 0, sy = 0;
                    ToScreen(sx, sy);
                    invite->Move(sx + width + 2, sy);
                }
            return;
        case kBoardId:
            if (IsOpen(kBoardWindow))
                windows.DeleteWindow(kBoardWindow);
            else
                windows.MakeWindow(kBoardWindow);
            return;
        default: return;
    }
}

// Message 6 carries button ids, tab changes and HP reports; 7, 9 and 10 scroll; 14 resizes; 23
// reloads; 34 hands over the layout record; 48 and 49 belong to the menu. Other messages go to the
// frame.
int UIMessengerGroupWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kHpId) {
                if (tab != kPartyTab || !GetGameMode()) return 0;
                size_t i = 0;
                for (const PartyMemberInfo& m : rows) {
                    if (i >= kRowSlots) break;
                    if (m.valid && m.state == 0 && m.accountId == static_cast<uint32_t>(b)) {
                        int current = 0, maximum = 0;
                        // For the player the HP is read afresh and the reported numbers are
                        // ignored; for others c and d are taken as current and maximum. If the HP
                        // cannot be read the gauge keeps its value, and PlaceGauges below hides
                        // it.
                        if (party::MemberHp(m, current, maximum))
                            gauges[i]->SetValue(party::IsPlayer(m) ? current : static_cast<int>(c),
                                                party::IsPlayer(m) ? maximum : static_cast<int>(d));
                        break;
                    }
                    ++i;
                }
                PlaceGauges();
                Invalidate();
                return 1;
            }
            if (a == kTabId) {
                SelectTab(sender, b);
                return 0;
            }
            Action(static_cast<int>(a), sender);
            return 0;
        case 7: return Scroll(static_cast<int>(a));
        // A page is one line less than the window shows, so one line stays in view as a guide.
        case 9: return Scroll(-(visibleRows - 1));
        case 10: return Scroll(visibleRows - 1);
        case kLayoutMsg:
            // The resizer was given this kind in OnCreate. The size it asks for is a wish that
            // Relayout fits to the fixed width and whole rows.
            if (a == kLayoutControl) Relayout(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case 23:
            Refresh();
            return 0;
        case 34: {
            auto* record = reinterpret_cast<UIWndInfo*>(a);
            // StoreInfo writes through this pointer later, so the record must stay alive while it
            // is set here; a null record turns storing off.
            layoutInfo = record;
            if (!record) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            record->Validate("MESSENGERGROUPWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            // The kind is restored before Relayout, which depends on it, and any value other than
            // 1 means the wide layout. The position follows once the size is settled.
            layoutKind = record->extra[1] == 1 ? 1 : 0;
            Relayout(record->width, record->height);
            Move(record->x, record->y);
            return 0;
        }
        case 48:
            Choose(static_cast<size_t>(a));
            return 0;
        case 49:
            OpenMenu();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
