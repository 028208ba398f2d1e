/*
 * Lets the player combine four kinds of looks and see them on a preview figure. LoadLists fills
 * one list per category from script functions, and FindCurrentChoices picks the rows matching the
 * character's present looks. The combo box then switches the category, the list box changes its
 * chosen row, and the two arrows turn the figure. OnDraw builds the figure anew from these
 * choices. The lists, the chosen rows and the tables of texts, script functions and current ids
 * all share the Category numbering, so a change of order must be made in all of them.
 */
#include "ui/windows/progress_events_options/utility/small/UISecondCostumeWnd.h"

#include "actor/FuncDrawWNDChar.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/CBitmapRes.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// In Category order: the combo box is filled from this table, and the row it reports is used
// directly as the category.
constexpr int kDressCategoryTexts[4] = {2763, 2764, 2765, 2766};
constexpr int kDressComboSetting = 67;
constexpr int kDressListShade = 210;
// A script that never says "no more" must not hang the window.
constexpr int kDressMaxEntries = 4096;

// Fetches one entry from a script. In the format string each d before the > is an integer
// argument, and sd after it stands for the returned name and id. A failed call and an empty name
// both return false and leave out untouched, which ends the list.
bool NextChoice(const char* function, bool withJob, int sex, int job, int index, DressChoice& out) {
    CLuaMgr* lua = GetGameState().GetLuaMgr();
    std::string name;
    int id = 0;
    const bool called = withJob ? CallLuaFunction(lua, function, "ddd>sd", sex, job, index, &name, &id)
                                : CallLuaFunction(lua, function, "dd>sd", sex, index, &name, &id);
    if (!called || name.empty()) return false;
    out = {name, id};
    return true;
}

}  // namespace

// Taken once and passed to the figure at every draw, since the figure itself does not outlive a
// draw.
UISecondCostumeWnd::UISecondCostumeWnd() : startTime(tal::platform::TimeGetTime()) {}

// The rows of kSources follow Category. Only the dress list depends on the job, so only its call
// passes one.
void UISecondCostumeWnd::LoadLists() {
    static const struct {
        const char* function;
        bool withJob;
    } kSources[4] = {{"_get_DressHeadPaletteList", false},
                     {"_get_Headstylelist", false},
                     {"_get_DressBodyPaletteList", false},
                     {"_get_dresslist", true}};
    CGameState& state = GetGameState();
    const int sex = state.GetSex(), job = state.GetDisplayJob();
    for (size_t c = 0; c < lists.size(); ++c) {
        lists[c].clear();
        DressChoice choice;
        // Scripts count from 1, while the lists count from 0: script entry 1 becomes row 0.
        for (int i = 1; i <= kDressMaxEntries && NextChoice(kSources[c].function, kSources[c].withJob, sex, job, i, choice);
             ++i)
            lists[c].push_back(choice);
    }
}

// Turns the character's ids into row numbers. With list ids 0, 3 and 7, a current id of 7 gives
// row 2; an id the list lacks, such as 5, gives row 0, so the preview then starts with the first
// entry instead of the character's own look.
void UISecondCostumeWnd::FindCurrentChoices() {
    const OwnLooks& own = GetGameState().m_looks.own;
    const int32_t current[4] = {own.hairPalette, own.hairStyle, own.bodyPalette, own.bodyViewId2};
    for (size_t c = 0; c < lists.size(); ++c) {
        const auto& list = lists[c];
        const auto it = std::find_if(list.begin(), list.end(), [&](const DressChoice& e) { return e.id == current[c]; });
        chosen[c] = it == list.end() ? 0 : static_cast<int32_t>(it - list.begin());
    }
}

int32_t UISecondCostumeWnd::ChosenId(int c) const {
    if (c < 0 || c >= static_cast<int>(lists.size())) return 0;
    const auto& list = lists[static_cast<size_t>(c)];
    const int32_t index = chosen[static_cast<size_t>(c)];
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)].id : 0;
}

void UISecondCostumeWnd::OnCreate(int w, int) {
    // The order matters: the search for current choices needs the lists, and RefillList below
    // needs both the lists and the chosen rows.
    LoadLists();
    FindCurrentChoices();
    MakeCloseButton("Close");
    nameList = new UIListBoxNavi;
    nameList->Create(w - 212, 160);
    nameList->Move(4, 40);
    nameList->backRed = nameList->backGreen = nameList->backBlue = kDressListShade;
    nameList->windowId = kListId;
    AddChild(nameList);
    RefillList(category);
    categoryCombo = new UIComboBoxDefWnd;
    categoryCombo->borderRed = categoryCombo->borderGreen = categoryCombo->borderBlue = 100;
    categoryCombo->backRed = categoryCombo->backGreen = categoryCombo->backBlue = 232;
    categoryCombo->listHeight = kDressComboSetting;
    categoryCombo->Create(w - 212, 18);
    categoryCombo->Move(4, 20);
    AddChild(categoryCombo);
    for (int text : kDressCategoryTexts) categoryCombo->AddItem(MsgStr(text).c_str(), 0);
    categoryCombo->SelectItem(category);
    const struct {
        const char* bitmap;
        int bx, id;
    } turns[2] = {{TAL_UI_FOLDER "scroll1left.bmp", w - 202, kTurnLeftId},
                  {TAL_UI_FOLDER "scroll1right.bmp", w - 19, kTurnRightId}};
    for (const auto& turn : turns) {
        AddBitmapButton(*this, turn.id, turn.bx, 110, SamePictures(turn.bitmap), kPressableSize);
    }
}

void UISecondCostumeWnd::RefillList(int c) {
    if (!nameList || c < 0 || c >= static_cast<int>(lists.size())) return;
    nameList->ClearStrings();
    for (const DressChoice& choice : lists[static_cast<size_t>(c)]) nameList->AddString(choice.name.c_str());
    // Restores the row remembered for this category, so switching away and back loses no choice.
    nameList->selectedRow = chosen[static_cast<size_t>(c)];
    nameList->Invalidate();
    Invalidate();
}

void UISecondCostumeWnd::OnDraw() {
    const int bar = DrawTitleBar(false, "Dress Room");
    DrawBody(bar, 0, nullptr);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\dressroomback.bmp"))
        DrawBitmap(width - 204, bar + 3, back, false);
    CGameState& state = GetGameState();
    const OwnLooks& own = state.m_looks.own;
    // Only dress, head style and the two palettes come from the lists; headgear, robe and the
    // mechanical armour flag are the character's own.
    FuncDrawWNDChar figure(this, width - 104, height - 35, static_cast<uint8_t>(state.GetSex()),
                           static_cast<int16_t>(state.GetDisplayJob()), static_cast<int16_t>(ChosenId(kDress)),
                           static_cast<int16_t>(ChosenId(kHeadStyle)), static_cast<int16_t>(own.headgear[0]),
                           static_cast<int16_t>(own.headgear[1]), static_cast<int16_t>(own.headgear[2]), own.robe,
                           state.m_looks.mechanicalArmour == 1 ? 1 : 0, 0, ChosenId(kBodyPalette),
                           ChosenId(kHeadPalette), direction, 0, static_cast<int>(startTime));
    figure.Draw(0);
}

int UISecondCostumeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        switch (a) {
            case kCloseId:
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                return 0;
            case kTurnRightId:
                // Directions run from 0 to 7 and wrap around: the right arrow steps down, from 0
                // to 7, and the left arrow steps up, from 7 to 0.
                direction = direction == 0 ? 7 : direction - 1;
                Invalidate();
                return 0;
            case kTurnLeftId:
                direction = direction == 7 ? 0 : direction + 1;
                Invalidate();
                return 0;
            case kListId:
                // A row of -1 or one past the end is ignored, and the earlier choice stays.
                if (nameList && nameList->selectedRow >= 0 && nameList->selectedRow < nameList->GetRowCount())
                    chosen[static_cast<size_t>(category)] = nameList->selectedRow;
                Invalidate();
                return 0;
            default:
                break;
        }
    } else if (msg == UIComboBoxDefWnd::kMsgChosen) {
        if (a >= 0 && a < static_cast<intptr_t>(lists.size())) {
            category = static_cast<int32_t>(a);
            RefillList(category);
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
