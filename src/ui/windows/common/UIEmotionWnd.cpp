/*
 * Edits ten macro lines that live in the game state and are also written to the registry. OnCreate
 * fills the boxes from the game state, and SaveMacros takes the box texts back to both places; it
 * runs from StoreInfo and on message 0. The emotion list window can write into a box through
 * SetMacroText. The placement helper here serves that window too.
 */
#include "ui/windows/common/UIEmotionWnd.h"

#include "gamestate/CGameState.h"
#include "gamestate/EmotionMacros.h"
#include "resource/RegistryKey.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UIEmotionListWnd.h"

#include <string>

namespace {

constexpr int kMacroTitleMsg = 574;
constexpr int kMacroDefaultX = 200, kMacroDefaultY = 150, kMacroDefaultW = 375, kMacroDefaultH = 280;

std::vector<std::string>& EmotionMacroTexts() {
    std::vector<std::string>& texts = GetGameState().m_pingAndEmotions.emotionKeys;
    // The list only grows here, so indexes 0 to 9 are valid for the callers, whatever was loaded
    // before.
    if (texts.size() < UIEmotionWnd::kMacroCount) texts.resize(UIEmotionWnd::kMacroCount);
    return texts;
}

}  // namespace

void AttachEmotionPlacement(UIWindow& window, UIWndInfo* record, int defaultX, int defaultY, int defaultW,
                            int defaultH) {
    if (!record) return;
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const int sw = windows.GetScreenWidth(), sh = windows.GetScreenHeight();
    // The whole rectangle must fit. On a screen 1024 wide, a record 375 wide may have x up to 649;
    // at 650 all four values go back to the defaults.
    if (record->width <= 0 || record->height <= 0 || record->x < 0 || record->y < 0 ||
        record->x > sw - record->width || record->y > sh - record->height)
        record->x = defaultX, record->y = defaultY, record->width = defaultW, record->height = defaultH;
    // Only the position is applied; the record's width and height do not resize the window.
    window.Move(record->x, record->y);
}

void UIEmotionWnd::OnCreate(int, int) {
    const std::vector<std::string>& texts = EmotionMacroTexts();
    for (int i = 0; i < kMacroCount; ++i) {
        auto* box = new UIEditCtrl2;
        box->Create(270, 16);
        // Rows are 21 pixels apart, so the boxes run from y 20 to y 209, with each label 3 pixels
        // lower than its box.
        box->UIWindow::Move(83, 20 + 21 * i);
        box->maxLength = tal::kEmotionMacroChars;
        box->SetBackColor(232, 232, 232);
        box->SetText(texts[static_cast<size_t>(i)].substr(0, tal::kEmotionMacroChars).c_str());
        AddChild(box);
        boxes[static_cast<size_t>(i)] = box;

        auto* label = new UIStaticText;
        label->Create(70, 16);
        label->UIWindow::Move(20, 23 + 21 * i);
        label->SetText("Alt + " + std::to_string(i + 1), 0);
        AddChild(label);
        labels[static_cast<size_t>(i)] = label;
    }
    // The loop named the tenth label "Alt + 10", but its key is 0.
    labels[kMacroCount - 1]->SetText("Alt + 0", 0);
    MakeCloseButton("Alt+M");

    viewButton = AddBitmapButton(*this, kViewId, width - 50, height - 25, StemPictures(TAL_UI_FOLDER "btn_view"));

    UIWindowMgr::GetInstance().SetFocus(boxes[0]);
    boxes[0]->MoveCaretToEnd();
    CGameState& state = GetGameState();
    for (int i = 0; i < kMacroCount; ++i) {
        // This comes after the default captions so that a hot key definition can replace them. A
        // definition with an empty secondText leaves the default.
        const HotKeyDefinition key = state.GetHotKey(kHotKeyTab, i);
        if (!key.secondText.empty()) labels[static_cast<size_t>(i)]->SetText(key.firstText, 0);
    }
}

void UIEmotionWnd::OnDraw() {
    const std::string title = MsgStr(kMacroTitleMsg);
    const int bar = DrawTitleBar(false, title.c_str());
    DrawBody(bar, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

void UIEmotionWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

void UIEmotionWnd::StoreInfo() {
    if (placement) placement->x = x, placement->y = y, placement->width = width, placement->height = height;
    // The macros are saved even when no placement record was attached.
    SaveMacros();
}

void UIEmotionWnd::SetMacroText(const std::string& text, int index) {
    if (index == -1) {
        const UIWindow* focus = UIWindowMgr::GetInstance().GetFocus();
        // The loop stops at the box that has the focus, since index is then no longer -1. If no
        // box has it, the text is dropped.
        for (int i = kMacroCount - 1; i >= 0 && index == -1; --i)
            if (boxes[static_cast<size_t>(i)] && boxes[static_cast<size_t>(i)] == focus) index = i;
        if (index == -1) return;
    }
    // Catches a bad index from the caller, and a box that does not exist before OnCreate.
    if (index < 0 || index >= kMacroCount || !boxes[static_cast<size_t>(index)]) return;
    boxes[static_cast<size_t>(index)]->SetText(text.substr(0, tal::kEmotionMacroChars).c_str());
}

bool UIEmotionWnd::SaveMacros() {
    RegistryKey key;
    // Leaves before any text is read, so a failure changes neither the registry nor the game
    // state.
    if (!key.Create(tal::platform::HKEY_LOCAL_MACHINE, tal::kEmotionMacroKey)) return false;
    std::vector<std::string>& texts = EmotionMacroTexts();
    for (int i = 0; i < kMacroCount; ++i) {
        UIEditCtrl2* box = boxes[static_cast<size_t>(i)];
        if (!box) continue;
        // Text and terminator within the bytes the start-up reader takes.
        const std::string text = box->GetText().substr(0, tal::kEmotionMacroChars);
        // The values are named "0" to "9" after the box index. The size counts the terminator:
        // "hello" is stored as 6 bytes.
        key.SetValue(std::to_string(i), tal::platform::REG_SZ, text.c_str(), static_cast<uint32_t>(text.size() + 1));
        // The registry value is written either way, but only a text that is not empty replaces the
        // one in the game state.
        if (!text.empty()) texts[static_cast<size_t>(i)] = text;
    }
    return true;
}

int UIEmotionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
        case 0:
            SaveMacros();
            return 0;
        case 6:
            if (a == kCloseId) {
                windows.DeleteWindow(kWindowId);
                return 0;
            }
            if (a == kViewId) {
                // The view button is a toggle: it opens the list window, or closes it when it is
                // already open.
                if (!windows.GetWindow(UIEmotionListWnd::kWindowId)) windows.MakeWindow(UIEmotionListWnd::kWindowId);
                else windows.DeleteWindow(UIEmotionListWnd::kWindowId);
                return 0;
            }
            break;
        case kMsgLayout:
            placement = reinterpret_cast<UIWndInfo*>(a);
            AttachEmotionPlacement(*this, placement, kMacroDefaultX, kMacroDefaultY, kMacroDefaultW, kMacroDefaultH);
            return 0;
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
