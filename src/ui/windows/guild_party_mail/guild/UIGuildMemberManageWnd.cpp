#include "ui/windows/guild_party_mail/guild/UIGuildMemberManageWnd.h"

#include "3dlib/CDCBitmap.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/MsgStr.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuWnd.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kMemberPopupMenu = 18;
constexpr int kMemberDropDown = 26;
constexpr int kLeaveReasonWindow = 75;
constexpr int kBanReasonWindow = 76;
constexpr int kMemberPartyInviteMode = 59;
constexpr int kMemberPositionsMode = 103;
constexpr int kMemberMailMode = 268;
constexpr int kMemberNoNameMsg = 3041;
constexpr int kMemberEmptyNameMsg = 581;
constexpr int kMemberApplyPause = 400;
constexpr int kHeaderTop = 47;
constexpr int kHeadCell = 44;  // the name cell's left part, where the head is centred
constexpr int kRowTop = 66;
constexpr int kRowBottom = 283;
constexpr int kRowLeft = 5;
constexpr int kRowRight = 382;
constexpr int32_t kContributionCap = 2147483647;
constexpr const char* kMemberNamelessTag = "<NAMELESS>";
constexpr const char* kMemberBoxCaption = kMessageBoxCaption;
constexpr int kHeaderMsgs[6] = {407, 503, 504, 408, 506, 507};

enum MemberAction { kActInvite = 5, kActExpel = 16, kActLeave = 17, kActWhisper = 20, kActMail = 58, kActDemote = 59 };

uint32_t MemberChip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipColor(column, row, r, g, b);
    return GdiColour(r, g, b);
}

int ColumnLeft(int column) {
    int x = 6;
    for (int i = 0; i < column; ++i) x += UIGuildMemberManageWnd::kColumnWidths[i] + 1;
    return x;
}

std::string MemberDisplayName(const GuildMemberInfo& member) {
    std::string name = member.name;
    const std::string cached = GetPlayerName(static_cast<uint32_t>(member.characterId));
    if (!cached.empty()) name = cached;
    if (name.empty()) name = MsgStr(kMemberEmptyNameMsg) + kMemberNamelessTag;
    const size_t cut = name.find(kMemberNamelessTag);
    return cut == std::string::npos ? name : name.substr(0, cut);
}

}  // namespace

UIGuildMemberManageWnd::UIGuildMemberManageWnd()
    : sorter([](int32_t job) {
          const char* name = GetGameState().GetJobName(job, -1);
          return std::string(name ? name : "");
      }, MemberDisplayName) {}

bool UIGuildMemberManageWnd::IsPlayerMaster() const { return GetGuildRoster().isMaster != 0; }

int32_t UIGuildMemberManageWnd::LowestPosition() {
    const GuildRoster& roster = GetGuildRoster();
    int32_t lowest = 0;
    for (const auto& [id, name] : roster.positionNames) lowest = std::max(lowest, id);
    for (const GuildPositionInfo& position : roster.positions) lowest = std::max(lowest, position.positionId);
    return lowest;
}

void UIGuildMemberManageWnd::OnCreate(int w, int h) {
    CreateFrame();
    AskGeneralPageIfUnknown();
    AskPage(1);
    members = GetGuildRoster().members;
    orderDirty = true;
    rowExtra += 8;
    for (int i = 0; i < kRowSlots; ++i) {
        const size_t k = static_cast<size_t>(i);
        auto make = [&](int tw) {
            auto* text = new UIStaticText;
            text->Create(tw, 15);
            text->Move(-200, -200);
            AddChild(text);
            return text;
        };
        nameTexts[k] = make(51);
        spareTexts[k] = make(39);
        positionTexts[k] = make(49);
        jobTexts[k] = make(39);
    }
    if (IsPlayerMaster()) MakePositionButtons(82);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 16, 43, 1, 249);
    AddChild(scrollBar);
    const std::string folder = TAL_UI_FOLDER;
    ButtonPictures apply = StemPictures(folder + "btn_ok");
    apply.disabled = folder + "btn_ok_dis.bmp";
    applyButton = AddBitmapButton(*this, kApplyId, 0, 0, apply, kPressableSize);
    defaultControlId = kApplyId;
    PlaceApplyButton();
    onlineFirstBox = static_cast<UICheckBox*>(MakeCheckBox(kOnlineFirstId, 240, 12, MsgStr(2864).c_str(), 12, h - 18,
                                                           GetGameState().m_options.guildMemberListSort != 0, nullptr,
                                                           12, nullptr, (folder + "checkbox_1.bmp").c_str(),
                                                           (folder + "checkbox_0.bmp").c_str()));
    if (onlineFirstBox) onlineFirstBox->FitToLabel();
    UpdateScroll();
}

void UIGuildMemberManageWnd::MakePositionButtons(int top) {
    const std::string folder = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    for (int i = 0; i < kRowSlots; ++i) {
        UIBitmapButton*& button = positionButtons[static_cast<size_t>(i)];
        if (button) continue;
        button = AddBitmapButton(*this, kPositionButtonId, 142, top + (top == 82 ? 36 : kRowHeight) * i,
                                 LetteredPictures(folder + "txtbox_btn_"), kPressableSize);
    }
}

void UIGuildMemberManageWnd::PlaceApplyButton() {
    if (!applyButton) return;
    if (IsPlayerMaster() && !pending.empty())
        applyButton->Move(width - 61, height - 23);
    else
        applyButton->Move(-200, -200);
}

void UIGuildMemberManageWnd::UpdateScroll() {
    page = kRows;
    const int total = (static_cast<int>(members.size()) + step - 1) / step;
    const int maximum = std::max(0, total - kRows);
    scrollable = maximum > 0 ? 1 : 0;
    if (scrollable) {
        firstRow = std::clamp(firstRow, 0, maximum);
        if (scrollBar) {
            scrollBar->SetRange(maximum, kRows, total);
            scrollBar->SetPos(firstRow);
        }
    } else {
        firstRow = 0;
        if (scrollBar) scrollBar->SetRange(0, kRows, total);
    }
}

int UIGuildMemberManageWnd::Scroll(int rows) {
    const int before = firstRow;
    firstRow += rows;
    UpdateScroll();
    if (firstRow != before) InvalidateTree();
    return firstRow - before;
}

void UIGuildMemberManageWnd::ReloadMembers() {
    members = GetGuildRoster().members;
    orderDirty = true;
}

void UIGuildMemberManageWnd::SortByColumn(int column) {
    if (column < 0 || column >= 6) return;
    int& direction = sortDirections[column];
    if (column == sortColumn)
        direction = direction == 1 ? 2 : 1;
    else
        direction = 1;
    sortColumn = column;
    sorter.ByColumn(members, column, direction);
    orderDirty = true;
    Invalidate();
}

void UIGuildMemberManageWnd::ApplyOnlineFirst() {
    if (!orderDirty) return;
    orderDirty = false;
    if (GetGameState().m_options.guildMemberListSort) tal::ui::GuildMemberSort::OnlineFirst(members);
}

int UIGuildMemberManageWnd::MemberAt(int px, int py) const {
    if (px < kRowLeft || px > kRowRight || py < kRowTop || py > kRowBottom) return -1;
    const int index = (py - kRowTop) / kRowHeight + firstRow * step;
    return index < static_cast<int>(members.size()) ? index : -1;
}

void UIGuildMemberManageWnd::OnDraw() {
    DrawFrame();
    for (auto* list : {&nameTexts, &spareTexts, &positionTexts, &jobTexts})
        for (UIStaticText* text : *list)
            if (text) text->Move(-200, -200);
    for (UIBitmapButton* button : positionButtons)
        if (button) button->Move(-200, -200);
    ApplyOnlineFirst();

    const uint32_t line = MemberChip(14, 6);
    DrawRect(5, 46, 377, 241, line);
    FillBox(5, kRowTop, 377, 1, line);
    for (int i = 1; i <= kRows; ++i) FillBox(5, kRowTop + kRowHeight * i, 377, 1, line);
    for (int lx : {104, 170, 224, 264, 304, 381}) FillBox(lx, 46, 1, 241, line);
    if (sortColumn >= 0) FillBox(ColumnLeft(sortColumn), kHeaderTop, kColumnWidths[sortColumn], 19, GdiColour(206, 216, 235));
    for (int c = 0; c < 6; ++c) {
        const std::string header = MsgStr(kHeaderMsgs[c]);
        const int hx = ColumnLeft(c) + 4;
        TextOut(hx, 51, header.c_str(), 0, 0, 12, 0, false, false);
        if (c == sortColumn) {
            const int direction = sortDirections[c];
            const char* arrow = direction == 2 ? "guild\\guild_arrow_down.bmp" : "guild\\guild_arrow_up.bmp";
            DrawBitmap(hx + GetTextWidth(header.c_str(), 0, 0, 12, false, false), 53,
                       tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER) + arrow), true);
        }
    }

    const int first = firstRow * step;
    for (int r = 0; r < kRows; ++r) {
        const int index = first + r;
        if (index >= static_cast<int>(members.size())) break;
        const GuildMemberInfo& m = members[static_cast<size_t>(index)];
        const size_t k = static_cast<size_t>(r);
        const int ry = 83 + kRowHeight * r;
        if (m.online) FillBox(6, 67 + kRowHeight * r, 375, 43, GdiColour(226, 255, 228));
        if (index == selected) FillBox(6, 67 + kRowHeight * r, 375, 43, MemberChip(6, 2));
        if (m.online) DrawMemberHead(m, 67 + kRowHeight * r);
        nameTexts[k]->SetTextClipped(MemberDisplayName(m));
        nameTexts[k]->Move(43, ry - 4);
        positionTexts[k]->SetTextClipped(m.positionName);
        positionTexts[k]->Move(109, ry);
        if (positionButtons[k]) positionButtons[k]->Move(150, ry - 4);
        const char* job = GetGameState().GetJobName(m.job, m.sex);
        jobTexts[k]->SetTextClipped(job ? job : "");
        jobTexts[k]->Move(175, ry);
        char number[32];
        std::snprintf(number, sizeof number, "%d", m.level);
        DrawTextRight(260, ry, number, 0, 0, 12, 0, false);
        std::snprintf(number, sizeof number, "%3.0f%%", static_cast<double>(m.share));
        DrawTextRight(300, ry, number, 0, 0, 12, 0, false);
        std::snprintf(number, sizeof number, "%d", m.tributeExp);
        DrawTextRight(377, ry, number, 0, 0, 12, m.tributeExp == kContributionCap ? GdiColour(255, 0, 0) : 0, false);
        if (m.extra > 0) {
            const std::time_t when = static_cast<std::time_t>(static_cast<uint32_t>(m.extra));
            char stamp[128] = {};
            if (const std::tm* local = std::localtime(&when))
                std::strftime(stamp, sizeof stamp, MsgStr(3011).c_str(), local);
            const std::string lastLogin = MsgStr(3012) + " " + stamp;
            TextOut(8, ry + 17, lastLogin.c_str(), 0, 0, 11, GdiColour(64, 64, 64), false, false);
        }
    }
}

void UIGuildMemberManageWnd::DrawMemberHead(const GuildMemberInfo& m, int top) {
    CGameState& state = GetGameState();
    int hair = m.headStyle;
    CResMgr& resources = CResMgr::GetInstance();
    const auto* act = dynamic_cast<CActRes*>(resources.GetByName(state.GetHeadActName(m.job, m.sex, &hair)));
    const auto* sprite = dynamic_cast<CSprRes*>(resources.GetByName(state.GetHeadSprName(m.job, m.sex, &hair)));
    const CActMotion* motion = act ? act->GetMotion(0, 0) : nullptr;
    // A head hangs its picture on clip 1 (clip 0 is the body's anchor); a
    // head without one leaves the cell empty and the row is drawn all the same.
    const CActClip* clip = motion ? motion->GetClip(1) : nullptr;
    if (!sprite || !clip || clip->spriteIndex < 0 || !canvas) return;
    const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
    if (!image) return;
    const uint32_t* colours = sprite->palette;
    if (m.headColour != 0)
        if (auto* palette = dynamic_cast<CPaletteRes*>(
                resources.GetByName(state.GetHeadPalName(hair, m.job, m.sex, m.headColour))))
            colours = palette->converted;
    canvas->CopySpritePart((kHeadCell - image->width) / 2 + 6, top + 3, image, *clip, colours);
}

void UIGuildMemberManageWnd::OnProcess() {
    if (applyTime != 0 && applyButton && tal::platform::TimeGetTime() - applyTime > kMemberApplyPause) {
        applyButton->disabled = false;
        applyTime = 0;
    }
}

void UIGuildMemberManageWnd::OnLBtnDown(int px, int py) {
    UIGuildWnd::OnLBtnDown(px, py);
    if (py <= 41) return;
    if (px >= 6 && px <= 381 && py >= kHeaderTop && py < kRowTop) {
        for (int c = 0; c < 6; ++c)
            if (px >= ColumnLeft(c) && px <= ColumnLeft(c) + kColumnWidths[c]) {
                SortByColumn(c);
                return;
            }
        return;
    }
    const int index = MemberAt(px, py);
    if (index != selected) {
        selected = index;
        Invalidate();
    }
}

void UIGuildMemberManageWnd::OnRBtnDown(int px, int py) {
    const int index = MemberAt(px, py);
    if (index != selected) {
        selected = index;
        Invalidate();
    }
}

void UIGuildMemberManageWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgOpenMenu); }

void UIGuildMemberManageWnd::OnWheel(int delta) {
    if (scrollable) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

void UIGuildMemberManageWnd::OpenPositionList(int row) {
    selected = row + firstRow * step;
    Invalidate();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kMemberDropDown);
    UIWindow* list = windows.MakeWindow(kMemberDropDown);
    if (!list) return;
    const GuildRoster& roster = GetGuildRoster();
    const int n = static_cast<int>(roster.positionNames.size());
    for (int id = 0; id < n; ++id) {
        auto it = roster.positionNames.find(id);
        const std::string name = it == roster.positionNames.end() ? std::string() : it->second;
        list->SendMsg(this, 31, reinterpret_cast<intptr_t>(name.c_str()));
    }
    list->SendMsg(this, 40, 0);
    list->Resize(150, 16 * n < 65 ? 16 * n : 80);
    list->SendMsg(this, 83, kWindowId);
    int sx = 88, sy = 109 + kRowHeight * row;
    ToScreen(sx, sy);
    list->Move(sx + 1, sy + 1);
}

void UIGuildMemberManageWnd::ChoosePosition(int32_t positionId) {
    if (selected >= 0 && selected < static_cast<int>(members.size())) {
        GuildMemberInfo& m = members[static_cast<size_t>(selected)];
        if (positionId != m.positionId && positionId != 0 && m.positionId != 0) {
            m.positionId = positionId;
            m.positionName = GetGuildRoster().positionNames[positionId];
            pending[m.characterId] = {m.accountId, m.characterId, positionId};
        }
    }
    PlaceApplyButton();
    Invalidate();
}

void UIGuildMemberManageWnd::Apply() {
    if (pending.empty()) return;
    GetGuildRoster().pendingMemberPositions = pending;
    tal::ui::GameModeMsg(kMemberPositionsMode);
    pending.clear();
    if (applyButton) applyButton->disabled = true;
    applyTime = std::max<uint32_t>(tal::platform::TimeGetTime(), 1);
}

void UIGuildMemberManageWnd::PositionsConfirmed() {
    ReloadMembers();
    MakePositionButtons(90);
    for (UIBitmapButton* button : positionButtons)
        if (button) button->disabled = !IsPlayerMaster();
    const int direction = sortColumn == 1 && sortDirections[1] != 0 ? sortDirections[1] : 1;
    sortColumn = 1;
    sortDirections[1] = direction;
    sorter.ByColumn(members, 1, direction);
    GuildRoster& roster = GetGuildRoster();
    roster.ClearMembers();
    for (const GuildMemberInfo& m : members) roster.AddMember(m);
    UpdateScroll();
    InvalidateTree();
}

void UIGuildMemberManageWnd::OpenMenu() {
    menuItems.clear();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kMemberPopupMenu);
    if (selected < 0 || selected >= static_cast<int>(members.size())) return;
    const GuildMemberInfo& m = members[static_cast<size_t>(selected)];
    const GuildRoster& roster = GetGuildRoster();
    const CGameState& state = GetGameState();
    const int32_t me = static_cast<int32_t>(state.m_identity.characterId);
    const std::string myName = state.GetCharName();
    if (m.characterId == me) {
        if (roster.masterId != 0 ? roster.masterId != me : m.name != roster.masterName)
            menuItems.emplace_back(MsgStr(508), kActLeave);
    } else {
        const bool master = roster.masterId != 0 ? roster.masterId == me : myName == roster.masterName;
        const bool memberIsMaster = roster.masterId != 0 ? m.characterId == roster.masterId : m.name == roster.masterName;
        if (master) {
            menuItems.emplace_back(MsgStr(509), kActExpel);
            menuItems.emplace_back(MsgStr(2923), kActDemote);
        } else if (roster.mayBanish && !memberIsMaster) {
            menuItems.emplace_back(MsgStr(509), kActExpel);
        }
        if (m.online) {
            bool inParty = false;
            for (int i = 0; i < state.GetPartyMemberCount(); ++i)
                if (state.GetPartyMemberAt(i).accountId == static_cast<uint32_t>(m.accountId)) inParty = true;
            if (state.m_effectWindowWords.partyWord != 0 && !inParty) menuItems.emplace_back(MsgStr(1330), kActInvite);
            menuItems.emplace_back(MsgStr(2043), kActWhisper);
        }
        menuItems.emplace_back(MsgStr(2808), kActMail);
    }
    std::vector<std::string> texts;
    for (const auto& item : menuItems) texts.push_back(item.first);
    UIMenuWnd::OpenAt(texts, kWindowId, 0, windows.m_lastMouseX, windows.m_lastMouseY);
}

void UIGuildMemberManageWnd::RunMenuAction(int index) {
    if (index < 0 || index >= static_cast<int>(menuItems.size())) return;
    if (selected < 0 || selected >= static_cast<int>(members.size())) return;
    GuildMemberInfo& m = members[static_cast<size_t>(selected)];
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (m.name.find(kMemberNamelessTag) != std::string::npos ||
        !CPlayerNameDictionary::GetInstance().HasName(static_cast<uint32_t>(m.characterId))) {
        if (m.characterId != static_cast<int32_t>(GetGameState().m_identity.characterId) || m.name.empty()) {
            windows.SendMsg(1, MsgStr(kMemberNoNameMsg), 0x0000FF);
            return;
        }
    }
    const GuildRoster& roster = GetGuildRoster();
    switch (menuItems[static_cast<size_t>(index)].second) {
    case kActInvite: tal::ui::GameModeMsg(kMemberPartyInviteMode, reinterpret_cast<intptr_t>(m.name.c_str())); break;
    case kActExpel:
        if (UIWindow* ban = windows.MakeWindow(kBanReasonWindow)) {
            const int32_t ids[3] = {roster.guildId, m.accountId, m.characterId};
            ban->SendMsg(this, 34, reinterpret_cast<intptr_t>(ids));
        }
        break;
    case kActLeave:
        if (m.accountId == static_cast<int32_t>(GetGameState().m_identity.accountId)) windows.MakeWindow(kLeaveReasonWindow);
        break;
    case kActWhisper: {
        const std::string suffix = windows.IsNameListed(m.name) ? MsgStr(102) : "GuildMember";
        const std::string code = CGameState::NumberToDigitCode(static_cast<uint32_t>(m.characterId));
        windows.SendMsg(14, m.name, reinterpret_cast<intptr_t>(suffix.c_str()), reinterpret_cast<intptr_t>(code.c_str()));
        break;
    }
    case kActMail: tal::ui::GameModeMsg(kMemberMailMode, reinterpret_cast<intptr_t>(m.name.c_str())); break;
    case kActDemote: {
        const std::string question = MsgStr(2924);
        if (windows.MessageBox(question, 2, 1, 0, 0, kMemberBoxCaption) != 173) DemoteSelected();
        break;
    }
    default: break;
    }
}

bool UIGuildMemberManageWnd::DemoteSelected() {
    if (selected < 0 || selected >= static_cast<int>(members.size())) return false;
    GuildMemberInfo& m = members[static_cast<size_t>(selected)];
    // Position 0 is the master's: the member goes to the guild's lowest position.
    const int32_t lowest = LowestPosition();
    if (lowest <= 0 || m.positionId == 0) return false;
    m.positionId = lowest;
    m.positionName = GetGuildRoster().positionNames[lowest];
    pending[m.characterId] = {m.accountId, m.characterId, lowest};
    GetGuildRoster().pendingMemberPositions = pending;
    tal::ui::GameModeMsg(kMemberPositionsMode);
    pending.clear();
    return true;
}

int UIGuildMemberManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        switch (a) {
        case kApplyId: Apply(); return 0;
        case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kGuildWindow); return 0;
        case kOnlineFirstId:
            GetGameState().m_options.guildMemberListSort = b != 0 ? 1 : 0;
            orderDirty = true;
            Invalidate();
            return 0;
        case kPositionButtonId:
            for (int row = 0; row < kRowSlots; ++row)
                if (sender && sender == positionButtons[static_cast<size_t>(row)]) OpenPositionList(row);
            return 0;
        default: break;
        }
        break;
    case 7: return Scroll(static_cast<int>(a));
    case 9: return Scroll(-kRows);
    case 10: return Scroll(kRows);
    case kMsgPositionChosen: ChoosePosition(static_cast<int32_t>(a)); return 0;
    case kMsgMenuChosen: RunMenuAction(static_cast<int>(a)); return 0;
    case kMsgOpenMenu: OpenMenu(); return 0;
    case kMsgRefresh:
        pending.clear();
        ReloadMembers();
        InvalidateTree();
        PlaceApplyButton();
        UpdateScroll();
        return 0;
    case kMsgPositionsConfirmed: PositionsConfirmed(); return 0;
    default: break;
    }
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}
