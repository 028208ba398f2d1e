// The hot-key window's key capture: the selection, the classes of a pressed
// key, the check against the other bindings and the pending edit it makes.
#include "ui/windows/shortcut/UIHotKeyWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// Carries a key press from the selected row to an edit in pending. OnLBtnDown sets selectedRow,
// which the hint balloon and OnHotKey depend on; without a selection a key press makes no edit.
// OnHotKey lets the key's class decide between a yellow hint and an edit, and asks CheckConflict
// before a bindable key is stored. Bindings are read through ShownBinding, so edits not yet
// confirmed already count as taken keys.
constexpr int kHotKeyKeysHint = 1486;
constexpr int kHotKeyKeysAlone = 1487;
constexpr int kHotKeyKeysRefused = 1488;
constexpr int kHotKeyKeysReplace = 1489;
constexpr int kHotKeyKeysWrap = 60;
constexpr uint32_t kHotKeyKeysWhite = 0xFFFFFF;
constexpr uint32_t kHotKeyKeysYellow = 0x00FFFF;
constexpr size_t kHotKeyKeysDescInQuestion = 100;
constexpr int kHotKeyKeysYes = 172;
constexpr int kHotKeyVkTab = 9, kHotKeyVkEnter = 13, kHotKeyVkShift = 16, kHotKeyVkCtrl = 17, kHotKeyVkAlt = 18;
constexpr int kHotKeyVkCapsLock = 20, kHotKeyVkEscape = 27, kHotKeyVkSpace = 32, kHotKeyVkInsert = 45;
constexpr int kHotKeyVkF1 = 112, kHotKeyVkF12 = 123, kHotKeyVkNumLock = 144;

}  // namespace

// The order matters: Alt, Shift and Ctrl are refused first, which leaves Tab as the usable
// modifier; Space and Num Lock are judged next, whatever class came in; then any class but
// bindable passes unchanged. For a bindable A (65), Tab + A stays bindable and A alone is refused,
// while F5 (116) is accepted alone.
int UIHotKeyWnd::ClassifySpecialSlotKey(int key, int modifier, int keyClass) {
    if (key == kHotKeyVkAlt || modifier == kHotKeyVkAlt) return kClassRefused;
    if (key == kHotKeyVkShift || key == kHotKeyVkCtrl || modifier == kHotKeyVkShift || modifier == kHotKeyVkCtrl)
        return kClassRefused;
    if (key == kHotKeyVkSpace || key == kHotKeyVkNumLock) return modifier != 0 ? kClassBindable : kClassAlone;
    if (keyClass != kClassBindable) return keyClass;
    const bool alone = key == kHotKeyVkTab || key == kHotKeyVkEnter || key == kHotKeyVkCapsLock ||
                       key == kHotKeyVkInsert || (key >= kHotKeyVkF1 && key <= kHotKeyVkF12);
    return modifier != 0 || alone ? kClassBindable : kClassRefused;
}

// ---- The hint balloon ------------------------------------------------------------------------

void UIHotKeyWnd::ShowHint(int message, uint32_t colour) {
    auto* hint = dynamic_cast<UITransBalloonText*>(balloon.Get());
    if (!hint || selectedRow < 0) return;
    hint->textColour = colour;
    hint->lineColours.clear();
    hint->SetText(MsgStr(message), kHotKeyKeysWrap);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    hint->Move(sx + (width - hint->width) / 2,
               sy + titleHeight + kTabBarHeight + kMargin + kRowHeight * (selectedRow % kRowsPerColumn - 1));
    hint->shown = 1;
    // Above this window, which a click brought to the top.
    UIWindowMgr::GetInstance().BringToTop(hint);
}

void UIHotKeyWnd::HideHint() {
    if (UIWindow* hint = balloon.Get()) hint->shown = 0;
}

// ---- Selecting ---------------------------------------------------------------------------------

void UIHotKeyWnd::OnLBtnDown(int px, int py) {
    // No return here: a click on the title goes on to HitTestRow, which answers -1, so it also
    // ends the selection and hides the hint.
    if (py < titleHeight) UIFrameWnd::OnLBtnDown(px, py);
    const int row = HitTestRow(px, py);
    const bool changed = row != selectedRow;
    selectedRow = row;
    if (selectedRow >= 0)
        ShowHint(kHotKeyKeysHint, kHotKeyKeysWhite);
    else
        HideHint();
    if (changed) Invalidate();
}

// ---- A key press --------------------------------------------------------------------------------

void UIHotKeyWnd::OnHotKey(int key, int modifier, int keyClass) {
    // Puts the white hint back in case the last key left a yellow one.
    ShowHint(kHotKeyKeysHint, kHotKeyKeysWhite);
    Invalidate();
    if (selectedRow < 0) return;
    const int slot = SelectedSlot();
    // A row past the tab's entries, or one whose entry shows nothing, takes no key.
    if (slot < 0) return;
    const HotKeyInfo current = ShownBinding(curTab, slot);
    if (current.desc.empty()) return;

    // A key pressed while a question box is open is not this window's, whatever the entry.
    if (keyClass == kClassIgnore) return;
    if (curTab == kSpecialTab && slot == kSpecialSlot) keyClass = ClassifySpecialSlotKey(key, modifier, keyClass);
    if (keyClass == kClassBindable) {
        // The question box runs frames; the window can go meanwhile.
        const UIWindowHandle self(this);
        const int stop = CheckConflict(key, modifier);
        if (!self.Get() || stop) return;
        // From here on Escape's class only means that an edit is to be stored; the test of key
        // below tells a new binding from a cleared one.
        keyClass = kClassEscape;
    }
    switch (keyClass) {
    case kClassEscape: break;
    case kClassAlone:
    case kClassRefused:
        ShowHint(keyClass == kClassAlone ? kHotKeyKeysAlone : kHotKeyKeysRefused, kHotKeyKeysYellow);
        Invalidate();
        return;
    default: return;
    }

    // The description has to go into the edit: ShownBinding passes over an edit without one, and
    // the scripts' old key would show again. Escape stores this cleared entry, rather than
    // removing an edit, for the same reason.
    HotKeyInfo edit = Cleared(current.desc);
    if (key != kHotKeyVkEscape) {
        edit.key1 = key;
        edit.key2 = modifier;
        std::string text;
        // When the script call fails the text stays empty, and DrawEntry falls back to its
        // unknown-key text because key1 is set.
        if (CallLuaFunction(GetGameState().GetLuaMgr(), "GetKeyDes", "dd>s", key, modifier, &text))
            edit.keyDes = text;
    }
    pending[static_cast<size_t>(curTab)][slot] = edit;
    Invalidate();
}

// ---- The other bindings -----------------------------------------------------------------------

int UIHotKeyWnd::CheckConflict(int key, int modifier) {
    const int ownSlot = SelectedSlot();
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The two skill bars share their keys: only one of them is in use.
        if ((curTab == 0 && tab == 1) || (curTab == 1 && tab == 0)) continue;
        const int count = EntryCount(tab);
        for (int entry = 0; entry < count; ++entry) {
            const int slot = EntrySlot(tab, entry);
            if (slot < 0) continue;
            const HotKeyInfo found = ShownBinding(tab, slot);
            // Key and modifier must both match: F5 and Ctrl + F5 can stand side by side.
            if (found.desc.empty() || found.key1 != key || found.key2 != modifier) continue;
            if (tab == curTab && slot == ownSlot) return 1;

            std::string desc = found.desc;
            tal::CutText(desc, kHotKeyKeysDescInQuestion);
            const std::string question = tal::FormatMessageText(MsgStr(kHotKeyKeysReplace), {desc});
            const UIWindowHandle self(this);
            const int answer =
                UIWindowMgr::GetInstance().MessageBox(question, 2, 0, 0, 0, kMessageBoxCaption, 280, 120);
            if (!self.Get() || answer != kHotKeyKeysYes) return 1;
            pending[static_cast<size_t>(tab)][slot] = Cleared(found.desc);
            // Tabs 0 and 1 may hold the same key, and the scan ends at its first match, here on
            // tab 0. For an entry of tab 2 or 3 the twin on tab 1 therefore has to be cleared as
            // well. A match on tab 1 needs no such step, since tab 0 was searched before it.
            if (tab == 0 && curTab != 0) {
                const int barCount = EntryCount(1);
                for (int other = 0; other < barCount; ++other) {
                    const int otherSlot = EntrySlot(1, other);
                    if (otherSlot < 0) continue;
                    const HotKeyInfo shared = ShownBinding(1, otherSlot);
                    if (!shared.desc.empty() && shared.key1 == key && shared.key2 == modifier)
                        pending[1][otherSlot] = Cleared(shared.desc);
                }
            }
            return 0;
        }
    }
    return 0;
}
