/*
 * Shows the pet kept in the game state and turns renaming and commands into requests to the
 * current mode. OnCreate builds the controls, Refresh sets the gauge and the intimacy text, and
 * OnDraw reads the rest straight from the pet's record. OpenCommandList fills a separate list
 * window, and message 39 brings the chosen entry to OnCommandChosen. Feeding first asks in a box;
 * while that box is open, SendMsg ignores every other sender.
 */
#include "ui/windows/common/UIPetInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/CPetEvolutionMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CompanionControls.h"
#include "ui/windows/common/UINormalMB.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTextSize = 12;
constexpr uint32_t kRed = 0x0000FF;
constexpr int kNameLimit = 24;  // bytes; a name must stay below it
constexpr int kMailComposeWindow = 264;
constexpr int kExchangeWindow = 31;

CMode* Mode() { return GetModeMgr().GetCurMode(); }

// Both ranges include their ends: 3998 passes and 3999 does not. OnDraw stops early for an id
// outside them.
bool HasPicture(int classId) { return (classId >= 1001 && classId <= 3998) || (classId >= 20021 && classId <= 31999); }

void ChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kRed); }

}  // namespace

// Picks the band's message and the position inside the band as a percentage. 500 lies in the band
// from 250 to 750 and gives (500 - 250) / 500, so 50. With display jobs 4050 to 4052 the lowest
// band is split: 30 counts from 20 to 40 and also gives 50. Values below 0 or above 1000 keep
// message 676.
UIPetInfoWnd::Intimacy UIPetInfoWnd::IntimacyOf(int v, int displayJob) {
    int message = 676, low = 0, high = 0;
    const bool fineBands = displayJob >= 4050 && displayJob <= 4052;
    if (v >= 0 && v <= 100) {
        if (fineBands && v <= 20) message = 1022, low = 0, high = 100;
        else if (fineBands && v <= 40) message = 1021, low = 20, high = 40;
        else if (fineBands) message = 672, low = 40, high = 100;
        else message = 672, low = 0, high = 100;
    } else if (v >= 101 && v <= 250) {
        message = 673, low = 100, high = 250;
    } else if (v >= 251 && v <= 750) {
        message = 669, low = 250, high = 750;
    } else if (v >= 751 && v <= 900) {
        message = 674, low = 750, high = 900;
    } else if (v >= 901 && v <= 1000) {
        message = 675, low = 900, high = 1000;
    }
    if (high <= low) return {message, 0};  // outside every band: an empty gauge
    // The ratio is single precision; the percentage is taken from it unrounded.
    const float ratio = static_cast<float>(v - low) / static_cast<float>(high - low);
    // The cast cuts the fraction off: 251 gives 1 / 500, which is 0.2 percent and shows as 0.
    return {message, static_cast<int>(static_cast<double>(ratio) * 100.0)};
}

UIPetInfoWnd::~UIPetInfoWnd() {
    // The box names this window as its owner, so it is removed here rather than left to answer a
    // window that no longer exists.
    if (UIWindow* box = feedBox.Get()) UIWindowMgr::GetInstance().RemoveWindow(box);
}

void UIPetInfoWnd::OnCreate(int, int) {
    MakeCloseButton("");
    CGameState& state = GetGameState();
    // An unnamed pet gets its job's name written into the game state itself. This has to come
    // before ResetName, which fills the edit from that record. The copy stops one byte short of
    // the array to leave room for the terminator.
    if (state.m_pet.NameText().empty()) {
        const char* job = state.GetJobName(state.m_pet.classId, -1);
        std::strncpy(state.m_pet.name.data(), job ? job : "", state.m_pet.name.size() - 1);
    }
    nameEdit = new UIEditCtrl2;
    nameEdit->Create(80, 16);
    nameEdit->Move(135, 24);
    nameEdit->maxLength = 50;
    nameEdit->SetBackColor(232, 232, 232);
    AddChild(nameEdit);
    ResetName();
    renameButton = tal::ui::MakeCompanionButton(*this, kRenameId, 230, 21, "btn_rewrite");
    // This invisible button lies over the command box that OnDraw paints and shares its id with
    // the arrow, so a click on either opens the list.
    auto* area = new UINoneVisibleButton;
    area->Create(120, 18);
    area->Move(150, 44);
    area->windowId = kCommandId;
    AddChild(area);
    commandButton = area;
    UIBitmapButton* arrow = AddBitmapButton(
        *this, kCommandId, 0, 44, LetteredPictures(TAL_UI_FOLDER "basic_interface\\txtbox_btn_"), kPressableSize);
    // The arrow's width is known only once it has been made, so it is created at x 0 and then
    // moved to end at x 270; one 12 wide would start at 258.
    arrow->Move(270 - arrow->width, 44);
    arrow->SetToolTip("Pet Command");
    gauge = new UIPetInfoBarGraph;
    gauge->Create(120, 9);
    gauge->Move(145, 105);
    AddChild(gauge);
    Refresh();
}

void UIPetInfoWnd::ResetName() {
    if (!nameEdit) return;
    nameEdit->SetText(GetGameState().m_pet.NameText().c_str());
    nameEdit->Invalidate();
}

void UIPetInfoWnd::Refresh() {
    CGameState& state = GetGameState();
    const Intimacy intimacy = IntimacyOf(state.m_pet.intimacy, state.GetDisplayJob());
    if (gauge) gauge->SetValue(static_cast<uint32_t>(intimacy.percent));
    const std::string text = MsgStr(intimacy.message);
    // The gauge has been set by now, so this return skips only the redraw when the intimacy text
    // is the same.
    if (text == intimacyText) return;
    intimacyText = text;
    Invalidate();
}

void UIPetInfoWnd::OnDraw() {
    const PetRecord& pet = GetGameState().m_pet;
    ClearDC(GetColorChipGdi(2, 2));
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    if (CBitmapRes* corner = tal::ui::GetUiBitmap(TAL_UI_FOLDER "sysboxs_ld.bmp"))
        DrawBitmap(0, height - corner->height, corner, true);
    if (CBitmapRes* corner = tal::ui::GetUiBitmap(TAL_UI_FOLDER "sysboxs_rd.bmp"))
        DrawBitmap(width - corner->width, height - corner->height, corner, true);
    auto text = [&](int tx, int ty, const std::string& s, uint32_t colour = 0) {
        if (!s.empty()) TextOut(tx, ty, s.c_str(), 0, 0, kTextSize, colour, false, false);
    };
    // The order matters: the dark text is drawn over the green one a pixel further right, which
    // leaves a green edge on the left.
    if (pet.nameFlag) {
        text(135, 24, pet.NameText(), 0x00FF00);
        text(136, 24, pet.NameText(), 0x1E1E1E);
    }
    text(5, 2, MsgStr(584));
    text(100, 24, MsgStr(407));
    text(100, 44, MsgStr(408));
    text(100, 69, MsgStr(585));
    text(100, 89, MsgStr(586));
    text(135, 44, std::to_string(pet.level));
    text(145, 69, MsgStr(tal::ui::PetHungerMessage(pet.hunger)));
    text(145, 89, intimacyText);
    // For such a class id the picture, the command box and the accessory lines below are all left
    // out.
    if (!HasPicture(pet.classId)) return;
    std::string illust;
    GetGameState().GetPetIllustPath(pet.classId, illust);
    if (CBitmapRes* picture = tal::ui::GetUiBitmap(illust)) DrawBitmap(5, 21, picture, true);
    FillBox(160, 44, 110, 18, 0xFAE6E6);
    const char* command = "< Command >";
    // Centres the text on x 206: a width of 70 starts it at 171.
    TextOut(206 - GetTextWidth(command, 0, 0, kTextSize, false, false) / 2, 48, command, 0, 0, kTextSize, 0, false,
            false);
    text(100, 119, MsgStr(597));
    text(100, 139, MsgStr(pet.accessoryId != 0 ? 598 : 600));
}

void UIPetInfoWnd::StoreInfo() { tal::ui::StoreCompanionRecord(*this, record); }

void UIPetInfoWnd::Rename() {
    const std::string name = nameEdit ? nameEdit->GetText() : std::string();
    // A refused name stays in the edit for correction, while a declined one is replaced by the
    // stored name.
    switch (tal::ui::AskCompanionRename(name, kNameLimit, 682, 2931)) {
        case tal::ui::RenameAnswer::kRefused: return;
        case tal::ui::RenameAnswer::kDeclined: ResetName(); return;
        case tal::ui::RenameAnswer::kAccepted: break;
    }
    if (CMode* mode = Mode()) mode->SendMsg(kNameRequest, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    auto& stored = GetGameState().m_pet.name;
    // The local record takes the new name at once, without waiting for an answer. Clearing it
    // first and copying at most one byte less than its size keeps it terminated, and no tail of a
    // longer old name remains.
    stored.fill(0);
    std::memcpy(stored.data(), name.data(), std::min(name.size(), stored.size() - 1));
    Invalidate();
}

void UIPetInfoWnd::OpenCommandList() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    UIWindow* list = mgr.MakeWindow(kCommandListId);
    if (!list) return;
    CGameState& state = GetGameState();
    auto add = [&](const std::string& text, int id, int value) {
        // Callers pass temporary strings, so the pointer is good only during this call.
        list->SendMsg(this, 31, reinterpret_cast<intptr_t>(text.c_str()), id, value);
    };
    add(MsgStr(592), kFeedEntry, 0);
    add(MsgStr(593), kPerformEntry, 0);
    add(MsgStr(595), kTakeOffEntry, 0);
    add(MsgStr(594), kReturnEntry, 0);
    ItemInfo egg;
    state.GetInventoryItemByIndex(egg, state.m_pet.itemIndex);
    const int eggId = egg.GetItemId();
    // Starts at the four entries added above and must grow with each further one, since the list's
    // height is 16 per entry: two evolutions and automatic feeding make 7 entries and a height of
    // 112.
    int entries = 4;
    const CPetEvolutionMgr* evolutions = CPetEvolutionMgr::GetInstance();
    if (evolutions) {
        for (int32_t target : evolutions->GetEvolutions(eggId).second) {
            const int job = state.GetPetJobByEggItem(target);
            std::string name = state.GetPetString(job);
            // The pet's own string is preferred and the job name is the fallback; if that is null
            // too, the name stays empty.
            if (name.empty()) {
                const char* jobName = state.GetJobName(job, -1);
                name = jobName ? jobName : "";
            }
            // The target travels as the entry's value, which OnCommandChosen needs to open the
            // evolution window for it.
            add(tal::FormatMessageText(MsgStr(2568), {name}), kEvolveEntry, target);
            ++entries;
        }
        if (evolutions->IsAutoFeedPet(eggId)) {
            add(MsgStr(2577), kAutoFeedEntry, 0);
            ++entries;
        }
    }
    list->SendMsg(this, 40);
    list->Resize(110, 16 * entries);
    list->SendMsg(this, 83, kWindowId);
    // The upper left corner of the painted command box, turned into screen coordinates, so the
    // list opens over it.
    int sx = 160, sy = 44;
    ToScreen(sx, sy);
    list->Move(sx, sy);
}

void UIPetInfoWnd::OnCommandChosen(int entry, int value) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    switch (entry) {
    case kFeedEntry:
        if (mgr.GetWindow(kMailComposeWindow)) ChatLine(2985);
        else AskFeed();
        break;
    case kPerformEntry:
    case kTakeOffEntry:
    case kReturnEntry:
        // The action numbers are 2 for performing, 4 for taking off and 3 for returning; feeding
        // uses 1 and is sent from OnFeedAnswer.
        if (CMode* mode = Mode())
            mode->SendMsg(kActionRequest, entry == kPerformEntry ? 2 : entry == kTakeOffEntry ? 4 : 3, 0, 0, 0);
        break;
    case kEvolveEntry: {
        // 900 is still refused and 901 passes, which is where the highest band of IntimacyOf
        // begins.
        if (state.m_pet.intimacy <= 900) {
            ChatLine(2576);
            break;
        }
        ItemInfo egg;
        state.GetInventoryItemByIndex(egg, state.m_pet.itemIndex);
        const int eggId = egg.GetItemId();
        if (UIWindow* evolution = mgr.MakeWindow(kEvolutionWindowId)) evolution->SendMsg(this, 142, eggId, value);
        mgr.DeleteWindow(kCommandListId);
        // Closes this window through its own close button message, so the event is recorded too.
        // The return follows at once and the list is deleted beforehand, so nothing runs on this
        // window after it.
        SendMsg(this, 6, kCloseId);
        return;
    }
    case kAutoFeedEntry:
        // Only the request goes out: a flag of 1 asks for 0 and any other value asks for 1. The
        // stored flag is not changed here.
        state.SendConfigFlag(state.m_autoFeed.pet == 1 ? 0 : 1);
        break;
    default:
        break;
    }
    mgr.DeleteWindow(kCommandListId);
}

void UIPetInfoWnd::AskFeed() {
    // A second feed command while the question is still open does nothing.
    if (feedBox) return;
    auto* box = new UINormalMB;
    UINormalMB::SetupRecord setup;
    setup.owner = this;
    // The setup record holds just a pointer, so the string needs a name to live until Setup has
    // run.
    const std::string question = MsgStr(601);
    setup.text = question.c_str();
    box->Setup(setup);
    UIWindowMgr::GetInstance().AddWindow(box);
    feedBox = UIWindowHandle(box);
}

void UIPetInfoWnd::OnFeedAnswer(int button) {
    // Cleared before the answer is looked at, so that after a No as well the window takes messages
    // again and can ask anew.
    feedBox = UIWindowHandle();
    if (button != UINormalMB::kYes) return;
    // Checked at the answer and not at the question, since an exchange may have begun while the
    // box was open.
    if (UIWindowMgr::GetInstance().GetWindow(kExchangeWindow)) {
        ChatLine(3550);
        return;
    }
    if (CMode* mode = Mode()) mode->SendMsg(kActionRequest, 1, 0, 0, 0);
}

int UIPetInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Standing before the switch, this also drops close, rename and layout messages until the
    // question is answered.
    if (UIWindow* box = feedBox.Get(); box && sender != box) return 0;
    switch (msg) {
    case 0:
        return 0;
    case 6:
        if (a == kRenameId || a == kCloseId) RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
        if (a == kRenameId) Rename();
        else if (a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        else if (a == kCommandId) OpenCommandList();
        else if (a == kFeedAnswerId) OnFeedAnswer(static_cast<int>(b));
        return 0;
    case 39:
        OnCommandChosen(static_cast<int>(a), static_cast<int>(b));
        return 0;
    case 34:
        record = tal::ui::AttachCompanionRecord(*this, a, "PETINFOWNDINFO");
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
