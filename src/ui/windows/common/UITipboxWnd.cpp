// The tip box's controls, page turning, search and its option at start-up.
#include "ui/windows/common/UITipboxWnd.h"

#include "app/ClientInfo.h"
#include "app/SetupSettings.h"
#include "ui/framework/TextStep.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "script/CTipBoxMgr.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kTipSearchPlaceholderMsg = 3253;
constexpr int kTipSearchMaxLength = 150;
constexpr uint32_t kTipSearchPlaceholderColour = 0xB1B1B1;
constexpr int kTipTitleBytes = 30;
constexpr int kTipPageLineBytes = 1000;
constexpr int kTipPageWrap = 32;
constexpr int kTipLabelRed = 44, kTipLabelGreen = 77, kTipLabelBlue = 160;
constexpr int kTipLabelRow = 320;
constexpr int kTipLabelLeft = 426;
constexpr int kTipLabelRoom = 36;
constexpr uint32_t kTipRowHighlight = 0x38302E;
constexpr const char kShowTipsRegistryValue[] = "SHOWTIPSATSTARTUP";

const std::string kTipboxFolder = TAL_UI_FOLDER "tipbox\\";

// Makes a label in the box's blue, adds it to the owner as a child and returns it, so that the
// caller can change its text later.
UIStaticText* MakeTipboxLabel(UIWindow& owner, int bx, int by, int w, int h, int size, bool bold) {
    auto* label = new UIStaticText;
    label->Create(w, h);
    label->Move(bx, by);
    label->SetFont(0, size, bold ? 1 : 0, 0);
    label->SetTextColor(kTipLabelRed, kTipLabelGreen, kTipLabelBlue);
    owner.AddChild(label);
    return label;
}

}  // namespace

void SetShowTipsAtStartup(int32_t on) {
    // The setting in memory is changed first, so it holds for this run even when the registry key
    // cannot be opened.
    GetSetupSettings().showTipsAtStartup = on ? 1 : 0;
    using namespace tal::platform;
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) return;
    const uint32_t value = on ? 1 : 0;
    // The value's four bytes are laid out lowest first, as a REG_DWORD is stored; on is 1, 0, 0,
    // 0.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), 0, 0, 0};
    SetRegistryValue(key, kShowTipsRegistryValue, REG_DWORD, bytes, sizeof bytes);
    CloseRegistryKey(key);
}

int32_t GetShowTipsAtStartup() { return GetSetupSettings().showTipsAtStartup ? 1 : 0; }

// Builds the controls at fixed places. The result list and the tip's page share the same area, so
// just one of them is meant to be filled at a time.
void UITipboxWnd::MakeControls(int w) {
    searchEdit = new UIEditCtrl4;
    searchEdit->Create(193, 15);
    searchEdit->Move(253, 22);
    searchEdit->maxLength = kTipSearchMaxLength;
    searchEdit->SetTextColor(0, 0, 0, -1);
    searchEdit->SetBackColor(255, 255, 255);
    searchEdit->SetPlaceholderMode(1);
    searchEdit->SetPlaceholderColor(kTipSearchPlaceholderColour);
    searchEdit->SetPlaceholder(MsgStr(kTipSearchPlaceholderMsg).c_str());
    AddChild(searchEdit);
    AddBitmapButton(*this, kSearchId, 448, 21,
                    {kTipboxFolder + "btn_searchbar_normal.bmp", kTipboxFolder + "btn_searchbar_over.bmp",
                     kTipboxFolder + "btn_searchbar_press.bmp"});

    searchList = new UIListBoxID;
    searchList->Create(216, 266);
    searchList->Move(250, 50);
    searchList->windowId = kListId;
    searchList->backRed = searchList->backGreen = searchList->backBlue = 240;
    // Hidden until Search shows it; ShowCurrentTip hides it again.
    searchList->shown = 0;
    AddChild(searchList);

    pageText = new UITextViewer;
    pageText->Create(226, 245);
    pageText->Move(250, 70);
    pageText->background = 0xFF000000 | GetColorChipGdi(2, 2);
    pageText->selectionColour = kTipRowHighlight;
    AddChild(pageText);

    // The second title line starts at y 70, where the page text starts too. ShowCurrentTip moves
    // the page text down when that line is in use.
    titleLines[0] = MakeTipboxLabel(*this, 254, 50, 220, 18, 13, true);
    titleLines[1] = MakeTipboxLabel(*this, 254, 70, 220, 18, 13, true);
    pageLabel = MakeTipboxLabel(*this, kTipLabelLeft, kTipLabelRow, 150, 20, 12, true);
    pageLabel->SetText("1", 0);
    countLabel = MakeTipboxLabel(*this, kTipLabelLeft, kTipLabelRow, 90, 15, 12, false);

    const std::string left = kTipboxFolder + "bt_arrowL_on.bmp", right = kTipboxFolder + "bt_arrowR_on.bmp";
    // The fourth picture is the one for a disabled button; the other three states look alike.
    prevButton = AddBitmapButton(*this, kPrevId, 415, 319, {left, left, left, kTipboxFolder + "bt_arrowL_off.bmp"});
    nextButton = AddBitmapButton(*this, kNextId, 462, 319, {right, right, right, kTipboxFolder + "bt_arrowR_off.bmp"});

    startupCheck = new UICheckBox;
    startupCheck->Create(12, 12);
    startupCheck->SetBitmapsAndLabel(kTipboxFolder + "checkBox_check.bmp", kTipboxFolder + "checkBox.bmp",
                                    ServiceText(ServiceTextId::kTipOpenAtStart));
    startupCheck->windowId = kCheckId;
    startupCheck->Move(9, 347);
    AddChild(startupCheck);

    auto* close = AddBitmapButton<UIBmpTextButton>(*this, kCloseId, 415, 341,
                                                   {kTipboxFolder + "btn_close_normal.bmp",
                                                    kTipboxFolder + "btn_close_over.bmp",
                                                    kTipboxFolder + "btn_close_press.bmp"});
    close->SetCaption(ServiceText(ServiceTextId::kClose));
    MakeCloseButton("", w);
}

void UITipboxWnd::OnCreate(int w, int) {
    // A manager set before creation is kept.
    if (!tips) tips = CTipBoxMgr::GetInstance();
    MakeControls(w);
    defaultControlId = kSearchId;
    showAtStartup = GetShowTipsAtStartup();
    startupCheck->SetCheckQuiet(showAtStartup);
    // AnimateGuides takes the length of a frame from this time, so it needs a start value before
    // the first OnProcess.
    prevFrameTime = tal::platform::TimeGetTime();
    // The tip is chosen before it is shown and before the last-page test, since both read the
    // manager's current tip.
    if (tips) tips->SelectRandomTip();
    ShowCurrentTip();
    nextButton->disabled = !tips || tips->IsLastPage();
    prevButton->disabled = true;
}

// Selects a tip by id and then uses the refresh message, which sets the page buttons and shows the
// tip just as a choice from the list does.
void UITipboxWnd::ShowTip(int32_t tip) {
    shownTip = tip;
    if (tips) tips->SelectTip(tip);
    SendMsg(this, 6, kRefreshId);
}

void UITipboxWnd::SetPageButtonsShown(bool shown) {
    if (prevButton) prevButton->SetEnabled(shown);
    if (nextButton) nextButton->SetEnabled(shown);
}

// Brings the page count, guides, title and layout in line with the manager's current tip and page.
// The page's text is not filled here: textChanged leaves that to the next OnProcess, so several
// calls within one frame fill it once.
void UITipboxWnd::ShowCurrentTip() {
    const int pageCount = tips ? static_cast<int>(tips->m_currentTip.pages.size()) : 0;
    const int index = tips ? tips->m_pageIndex : 0;
    if (pageLabel && countLabel) {
        // A negative index counts as the first page, so -1 and 0 both show 1, and index 1 shows 2.
        const std::string page = std::to_string(index < 0 ? 1 : index + 1);
        const std::string count = "/" + std::to_string(pageCount);
        pageLabel->SetText(page, 0);
        countLabel->SetText(count, 0);
        const int p = GetTextWidth(page.c_str(), 0, 0, 12, true, false);
        const int c = GetTextWidth(count.c_str(), 0, 0, 12, false, false);
        // Centres the bold page number and the count as one text in a room of 36. Widths 7 and 14
        // leave an offset of 7, which puts the number at x 433 and the count right behind it at
        // 440.
        const int offset = (kTipLabelRoom - c - p) / 2;
        pageLabel->Move(kTipLabelLeft + offset, kTipLabelRow);
        countLabel->Move(kTipLabelLeft + offset + p, kTipLabelRow);
    }
    // This also restarts the guides' times, so they begin anew when a page is turned.
    BuildGuides();
    if (searchList) searchList->shown = 0;
    std::string title = tips ? tips->m_currentTip.title : std::string();
    if (const size_t mark = title.find('#'); mark != std::string::npos) title.resize(mark);
    const std::vector<std::string> lines = tal::SplitTextToLines(title, kTipTitleBytes);
    // There are two title labels, so further lines of a long title are dropped. Each label is
    // emptied and hidden first, or the second line of the previous tip would stay.
    for (size_t i = 0; i < 2; ++i) {
        if (!titleLines[i]) continue;
        titleLines[i]->SetText("", 0);
        titleLines[i]->shown = 0;
        if (i < lines.size()) {
            titleLines[i]->SetText(lines[i], 0);
            titleLines[i]->shown = 1;
        }
    }
    if (pageText) {
        const bool twoLines = lines.size() > 1;
        // The page text gives up 20 pixels at the top for a second title line; its lower edge
        // stays at 315 in both cases.
        pageText->Move(250, twoLines ? 90 : 70);
        pageText->Resize(226, twoLines ? 225 : 245);
    }
    textChanged = 1;
    Invalidate();
}

void UITipboxWnd::RebuildPageText() {
    // Cleared before the check for the control, so that a missing control does not bring a new
    // attempt each frame.
    textChanged = 0;
    if (!pageText) return;
    pageText->ClearStrings();
    // A tip without pages shows none.
    const std::string page = tips ? tips->GetPageText() : std::string();
    // Each line stays in a string of the vector while the viewer is given its pointer.
    for (const std::string& line : tal::SplitTextToLines(page, kTipPageLineBytes))
        pageText->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), kTipPageWrap);
    Invalidate();
}

// Runs the waiting text change and the animation. The window is redrawn on each call while the tip
// has markers, since their places and visibility change with time.
void UITipboxWnd::OnProcess() {
    if (textChanged) RebuildPageText();
    if (tips && tips->HasMarkers()) Invalidate();
    StepPathPoints();
    AnimateGuides();
    // Set last, because AnimateGuides needs the time of the frame before.
    prevFrameTime = tal::platform::TimeGetTime();
}

// This and the next two methods are how FillTipList reaches the list, so that it needs to know
// nothing of the control itself.
void UITipboxWnd::ClearTipRows() {
    if (searchList) searchList->ClearStrings();
}

void UITipboxWnd::AddTipRow(const std::string& title, int32_t id) {
    if (searchList) searchList->AddString(title.c_str(), id);
}

void UITipboxWnd::InvalidateTipRows() { Invalidate(); }

// Puts the results in place of the tip's page. An empty search box leaves the tip as it is.
void UITipboxWnd::Search() {
    if (!searchEdit || searchEdit->GetTextLength() <= 0) return;
    // Copied here because the box is emptied below, before FillTipList uses the text.
    const std::string text = searchEdit->GetText();
    searchList->shown = 1;
    searchList->ClearStrings();
    pageText->ClearStrings();
    for (UIStaticText* line : titleLines) line->SetText("", 0);
    pageLabel->SetText("", 0);
    countLabel->SetText("", 0);
    // The results have no pages to turn; choosing a row enables the buttons again.
    SetPageButtonsShown(false);
    searchEdit->SetText("");
    // The guides belong to the tip that is no longer shown.
    pathPoints.clear();
    markers.clear();
    FillTipList(text);
}

int UITipboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
        case kListId:
            // A press without a selected row, or with a row beyond the ids, does nothing and
            // leaves the results open.
            if (!tips || !searchList || searchList->selectedRow < 0 ||
                static_cast<size_t>(searchList->selectedRow) >= searchList->rowIds.size())
                return 0;
            // Has to come before the refresh below, which then decides which of the two buttons is
            // disabled for the chosen tip.
            SetPageButtonsShown(true);
            tips->SelectTip(searchList->rowIds[static_cast<size_t>(searchList->selectedRow)]);
            [[fallthrough]];
        case kRefreshId:
            if (nextButton) nextButton->disabled = !tips || tips->IsLastPage();
            if (prevButton) prevButton->disabled = true;
            ShowCurrentTip();
            BuildGuides();
            return 0;
        case kCloseId:
            // Returns at once after the delete, without touching a member.
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        case kCheckId:
            showAtStartup = b ? 1 : 0;
            SetShowTipsAtStartup(showAtStartup);
            return 0;
        case kNextId:
            // The next button is off on the last page; a tip without pages has none to turn to.
            if (!tips || tips->IsLastPage()) return 0;
            // Since -1 also stands for the first page, next goes to 1 from both -1 and 0; adding
            // one to -1 would show the first page again.
            tips->m_pageIndex = tips->m_pageIndex < 0 ? 1 : tips->m_pageIndex + 1;
            // Reads the last-page state after the index has moved, so the button goes off on
            // arrival at the last page.
            nextButton->disabled = tips->IsLastPage();
            prevButton->disabled = false;
            ShowCurrentTip();
            return 0;
        case kPrevId:
            if (!tips) return 0;
            // The index goes no lower than -1, which is still shown as page 1.
            if (tips->m_pageIndex >= 0) --tips->m_pageIndex;
            nextButton->disabled = false;
            // Stepping back from index 1 reaches 0, the first page, and turns the button off.
            prevButton->disabled = tips->m_pageIndex <= 0;
            ShowCurrentTip();
            return 0;
        case kSearchId:
            Search();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
