/*
 * Runs one character slot: its face, selection picture, job icon and character marks. Presses are
 * reported to the parent through PressReport and don't select the slot by themselves; selected
 * changes when a kMsgSelect message comes in. SetCharacterSlot stores the slot and refreshes the
 * job icon, while OnDraw asks the current mode for the record afresh, so no record pointer is kept
 * between calls.
 */
#include "ui/controls/UISlotBmpButton.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/MessageFormat.h"
#include "resource/CTime32.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIBitmapCache.h"

#include <string>
#include <vector>

namespace {

constexpr int kMsgCharacterRecord = 8;
constexpr int kMsgInvite = 2797;
constexpr int kMsgMonthDay = 3104;
constexpr int kMsgClock = 3349;
constexpr int kAnimationFrames = 8;
constexpr uint32_t kFutureColour = 0x0000FF;
constexpr uint32_t kPastColour = 0xFF0000;

// Offsets inside the 155-byte character record.
constexpr size_t kJobAt = 64;
constexpr size_t kTimeAt = 138;
constexpr size_t kFirstCounterAt = 146;
constexpr size_t kSecondCounterAt = 150;

const std::string kSelectFolder = std::string(kUiFolder) + "select_character_ver3\\";

std::string JobIconName(int job) {
    return std::string(kUiFolder) + "renewalparty\\icon_jobs_" + std::to_string(job) + ".bmp";
}

int32_t ReadI32(const uint8_t* record, size_t at) {
    // The reader covers just these four bytes, so the caller must keep them inside the record; the
    // last field used, at 150, ends at 153.
    tal::ByteReader r(record + at, 4);
    return r.I32();
}

int16_t ReadI16(const uint8_t* record, size_t at) {
    tal::ByteReader r(record + at, 2);
    return r.I16();
}

}  // namespace

const uint8_t* CurrentModeCharacterRecord(int slot) {
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode || slot < 0) return nullptr;
    const uint8_t* record = nullptr;
    // The mode answers through the pointer whose address is sent; a result of 0 is treated as no
    // record.
    if (!mode->SendMsg(kMsgCharacterRecord, slot, reinterpret_cast<intptr_t>(&record), 0, 0)) return nullptr;
    return record;
}

void UISlotBmpButton::OnCreate(int, int) {
    jobIcon = new UIStaticBitmap;
    jobIcon->SetBitmap(JobIconName(0));
    jobIcon->Move(118, 14);
    AddChild(jobIcon);
}

void UISlotBmpButton::OnProcess() {
    ++animationCounter;
    // With a divisor of 5 each frame lasts 5 calls: counts 0 to 39 give frames 0 to 7, and 40
    // starts over. The divisor must not be 0.
    if (animationCounter / animationDivisor >= kAnimationFrames) animationCounter = 0;
}

void UISlotBmpButton::PressReport() {
    if (!parent) return;
    // Sent upwards, the message carries no state and the sender tells the slot; the same number
    // coming in sets selected from a.
    parent->SendMsg(this, kMsgSelect, 0, 0, 0, 0);
    parent->SendMsg(this, kMsgClick, windowId, 0, 0, 0);
}

void UISlotBmpButton::OnLBtnDown(int px, int py) {
    UIButton::OnLBtnDown(px, py);
    PressReport();
}

void UISlotBmpButton::OnLBtnDblClk(int px, int py) {
    UIButton::OnLBtnDown(px, py);
    PressReport();
    // The double click shares the argument that otherwise holds the control id, so a button with
    // id 169 could not be told apart.
    if (parent) parent->SendMsg(this, kMsgClick, kDoubleClick, 0, 0, 0);
}

void UISlotBmpButton::OnRBtnDown(int, int) {
    if (parent) parent->SendMsg(this, kMsgClick, windowId, kRightPress, 0, 0);
}

int UISlotBmpButton::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgSelect:
        selected = a != 0;
        Invalidate();
        return 0;
    case kMsgLayout: {
        layout = static_cast<int>(a);
        // Layout 0 with which at 1 gives img_slot2_over.bmp; any other layout drops the 2.
        const char* suffix = layout == 0 ? "img_slot2_" : "img_slot_";
        const char* looks[] = {"normal", "over", "press"};
        for (int which = 0; which < 3; ++which)
            SetBitmapName(kSelectFolder + suffix + looks[which] + ".bmp", which);
        Invalidate();
        return 0;
    }
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UISlotBmpButton::SetCharacterSlot(int slot) {
    characterSlot = slot;
    const uint8_t* record = slot < 0 ? nullptr : CurrentModeCharacterRecord(slot);
    if (!jobIcon) return;
    if (!record) {
        jobIcon->SetShow(0);
        return;
    }
    jobIcon->SetShow(1);
    // OnDraw doesn't refresh the icon, so a change of character needs another call of this method.
    jobIcon->SetBitmap(JobIconName(ReadI16(record, kJobAt)));
    Invalidate();
}

void UISlotBmpButton::OnDraw() {
    ClearDC(kColourKey);
    UIBitmapButton::OnDraw();
    // A disabled slot shows its button face without selection, balloon or character marks.
    if (disabled) return;
    if (selected && layout == 0)
        DrawBitmap(0, 0, tal::ui::GetUiBitmap(kSelectFolder + "img_slot2_select.bmp"), true);
    if (selected && layout == 1)
        DrawBitmap(0, 0,
                   tal::ui::GetUiBitmap(kSelectFolder + "img_slot_select" + std::to_string(AnimationFrame()) + ".bmp"),
                   true);
    if (slotIndex == 0 && noCharacterYet) {
        DrawBitmap(width / 2 - 46, 26, tal::ui::GetUiBitmap(kSelectFolder + "balloon.bmp"), true);
        std::vector<std::string> lines;
        tal::SplitTextToLines(MsgStr(kMsgInvite).c_str(), lines, 20);
        // The lines start at 34 and go down in steps of 13: 34, 47, 60.
        for (size_t line = 0; line < lines.size(); ++line)
            DrawTextCentered(33, 34 + 13 * static_cast<int>(line), lines[line].c_str(), 92, 0, 11, 0xFFFFFF, false);
    }
    const uint8_t* record = characterSlot < 0 ? nullptr : CurrentModeCharacterRecord(characterSlot);
    if (!record) return;
    // One positive counter is enough for the mark.
    if (ReadI32(record, kFirstCounterAt) > 0 || ReadI32(record, kSecondCounterAt) > 0)
        DrawBitmap(19, 25, tal::ui::GetUiBitmap(std::string(kUiFolder) + "Add_Ons.bmp"), true);
    const int32_t time = ReadI32(record, kTimeAt);
    // A time of 0 means there is no date to show.
    if (time == 0) return;
    const CTime32 when(time);
    const uint32_t colour = when.IsPast() ? kPastColour : kFutureColour;
    const std::string day = tal::FormatMessageText(MsgStr(kMsgMonthDay), {when.GetMonth(), when.GetDay()});
    const std::string clock =
        tal::FormatMessageText(MsgStr(kMsgClock), {when.GetHour(), when.GetMinute(), when.GetSecond()});
    DrawTextCentered(33, 40, day.c_str(), 92, 0, 11, colour, false);
    DrawTextCentered(33, 52, clock.c_str(), 92, 0, 11, colour, false);
}
