/*
 * Lets the player tick the characters to keep and sends their ids to the server. OnCreate sets the
 * count and columns, makes the check boxes and has PrepareSlot turn each available record into a
 * view; OnDraw then paints the slots whose empty flag was cleared. Moving the mouse refills or
 * removes the info balloon. Ticks and the OK button arrive through SendMsg, and OK leads to
 * Confirm, which asks once more, sends the request and closes the window. The records stay with
 * the current mode and are fetched again through RecordOf whenever they are needed.
 */
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kSelCharAnswerYes = 172;
constexpr int kSelCharMsgConfirm = 1211, kSelCharMsgTooMany = 1212, kSelCharMsgNone = 1217;
// Distance between neighbouring figures; boxes and figures share both steps, and the hit test in
// ShowCharInfo uses the column step.
constexpr int kSelCharColumnStep = 81, kSelCharRowStep = 149;
constexpr int kSelCharBalloonWidth = 140, kSelCharBalloonHeight = 200;
constexpr int kSelCharModeRecordMsg = 8;

// The record must reach at least two bytes past the offset, as no length is passed in to check
// against.
int16_t SelCharI16(const uint8_t* record, size_t offset) {
    tal::ByteReader r(record + offset, 2);
    return r.I16();
}

int32_t SelCharI32(const uint8_t* record, size_t offset) {
    tal::ByteReader r(record + offset, 4);
    return r.I32();
}

}  // namespace

UISelCharForUServerWnd::~UISelCharForUServerWnd() = default;

// A negative count becomes 0, so the loops over the slots do not run.
int UISelCharForUServerWnd::SlotCount(int received) {
    if (received <= kMaxSlots) return std::max(received, 0);
    // The window has room for eighteen; the rest stay out of it.
    static bool logged = false;
    // The static flag keeps this to one log line for the whole run of the program.
    if (!logged) tal::Logf("character choice: %d characters, the first %d shown", received, kMaxSlots);
    logged = true;
    return kMaxSlots;
}

// The mode writes the record's address into the local pointer whose address goes along as the
// message's second argument. No current mode or an answer of 0 gives null, so callers have to test
// the result.
const uint8_t* UISelCharForUServerWnd::RecordOf(int slot) {
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode) return nullptr;
    const uint8_t* record = nullptr;
    if (!mode->SendMsg(kSelCharModeRecordMsg, slot, reinterpret_cast<intptr_t>(&record), 0, 0)) return nullptr;
    return record;
}

std::vector<uint8_t> UISelCharForUServerWnd::BuildKeepRequest(uint32_t accountId, const std::vector<int32_t>& charIds) {
    if (charIds.empty()) return {};
    const size_t kept = std::min<size_t>(charIds.size(), kMaxKept);
    tal::ByteWriter w;
    w.U16(kKeepRequest);
    w.U32(accountId);
    w.I32(static_cast<int32_t>(kept));
    // All nine places are written whatever the count, which keeps the length fixed: 2 + 4 + 4 + 9
    // * 4 = 46 bytes. Two ids give a count of 2, the two ids and seven zeros.
    for (size_t i = 0; i < kMaxKept; ++i) w.I32(i < kept ? charIds[i] : 0);
    return w.Bytes();
}

void UISelCharForUServerWnd::OnCreate(int w, int h) {
    count = SlotCount(GetGameState().m_looks.characterCount);
    columns = ColumnsFor(count);
    createdAt = tal::platform::TimeGetTime();
    // 1 marks a slot that is not to be drawn; PrepareSlot sets it to 0 once the slot has a view.
    empty.fill(1);
    okButton = AddBitmapButton(*this, kOkId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
    defaultControlId = kOkId;
    for (int s = 0; s < count; ++s) {
        auto* box = new UICheckBox;
        box->Create(10, 10);
        box->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", "");
        // Boxes wait outside the window until PrepareSlot places them, so a slot without a record
        // shows none.
        box->Move(-100, -100);
        AddChild(box);
        checkBoxes[static_cast<size_t>(s)] = box;
    }
    // Needs the boxes from the loop above, because PrepareSlot moves the slot's box.
    for (int s = 0; s < count; ++s)
        if (const uint8_t* record = RecordOf(s)) PrepareSlot(s, record);
}

// Fills the slot's view from its record. The head names come before those of headgear and hair
// palette, because looking them up may change the hair style that the later names are built from.
void UISelCharForUServerWnd::PrepareSlot(int s, const uint8_t* record) {
    const size_t i = static_cast<size_t>(s);
    // Slots run left to right, then down. With 6 columns, slot 7 is column 1, row 1: its box goes
    // to (144, 226) and its figure to (149, 340).
    const int column = s % columns, row = s / columns;
    checkBoxes[i]->Move(column * kSelCharColumnStep + 63, row * kSelCharRowStep + 77);
    CharSlotView& view = views[i];
    view = CharSlotView{};
    view.x = column * kSelCharColumnStep + 68;
    view.y = row * kSelCharRowStep + 191;
    view.job = SelCharI16(record, 64);
    view.garment = SelCharI32(record, 142);
    empty[i] = 0;
    CGameState& game = GetGameState();
    const int sex = game.GetSex();
    const int costume = SelCharI16(record, 68);
    int hair = SelCharI16(record, 66);
    view.actNames[0] = game.GetBodyActName(view.job, sex, costume, 0);
    view.sprNames[0] = game.GetBodySprName(view.job, sex, costume, 0);
    view.actNames[1] = game.GetHeadActName(view.job, sex, &hair);
    view.sprNames[1] = game.GetHeadSprName(view.job, sex, &hair);
    // The record is the login mode's own copy: the hair style the names settled on stays with it.
    uint8_t* writable = const_cast<uint8_t*>(record);
    // The style is stored low byte first: 300 becomes 44 at offset 66 and 1 at offset 67.
    writable[66] = static_cast<uint8_t>(hair & 0xFF);
    writable[67] = static_cast<uint8_t>((hair >> 8) & 0xFF);
    const size_t gearOffsets[3] = {82, 80, 76};
    for (size_t k = 0; k < 3; ++k) {
        const int gear = SelCharI16(record, gearOffsets[k]);
        view.actNames[2 + k] = game.GetAccessoryActName(view.job, sex, hair, gear);
        view.sprNames[2 + k] = game.GetAccessorySprName(view.job, sex, hair, gear);
    }
    headgearMid[i] = SelCharI16(record, 80);
    int bodyPalette = SelCharI16(record, 86);
    // Jobs 4001 to 4007 without a costume use at least body palette 1, so a stored 0 still leads
    // to a palette name here.
    if (costume <= 0 && view.job >= 4001 && view.job <= 4007) bodyPalette = std::max(bodyPalette, 1);
    view.bodyPalette = bodyPalette;
    if (bodyPalette != 0) view.bodyPalName = game.GetBodyPalName(view.job, sex, bodyPalette, costume, 0);
    view.headPalette = SelCharI16(record, 84);
    if (view.headPalette != 0) view.hairPalName = game.GetHeadPalName(hair, view.job, sex, view.headPalette);
    view.imfName = game.GetImfName(view.job, sex, hair);
}

void UISelCharForUServerWnd::OnDraw() {
    ClearDC(kColourKey);
    // The limit of twelve matches ColumnsFor: up to twelve figures stand in rows of six, more in
    // rows of nine.
    const char* background = count <= 12 ? TAL_UI_FOLDER "login_interface\\selCharForIntergration.bmp"
                                         : TAL_UI_FOLDER "login_interface\\selCharForIntergration2.bmp";
    if (CBitmapRes* back = tal::ui::GetUiBitmap(background)) DrawBitmap(0, 0, back, false);
    for (int s = 0; s < count; ++s)
        if (empty[static_cast<size_t>(s)] == 0) DrawFigure(s);
}

void UISelCharForUServerWnd::OnMouseMove(int px, int py) {
    ShowCharInfo(px, py, -1);
    UIFrameWnd::OnMouseMove(px, py);
}

// Takes window coordinates. The balloon is made on first need, parked off the screen while its
// text is gathered, and removed when no character is under the pointer. A colour word of -1 means
// white text.
void UISelCharForUServerWnd::ShowCharInfo(int px, int py, int colourWord) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* shown = dynamic_cast<UICharInfoBalloonText*>(balloon.Get());
    if (!shown) {
        shown = new UICharInfoBalloonText;
        shown->Create(kSelCharBalloonWidth, kSelCharBalloonHeight);
        windows.AddWindow(shown);
        balloon = UIWindowHandle(shown);
    }
    shown->Move(-400, -400);
    balloonLines.clear();
    // The two bands are the heights of the two figure rows. With 6 columns, the point (200, 260)
    // gives column 173 / 81 = 2 and row 165 / 135 = 1, hence slot 8. The checks below must pass
    // before the slot is used, as outside the bands the division gives no meaningful row.
    const bool overRow = (py >= 95 && py <= 210) || (py >= 250 && py <= 364);
    const int slot = (px - 27) / kSelCharColumnStep + ((py - 95) / 135) * columns;
    const uint8_t* record = px >= 27 && px < width - 26 && overRow && slot < count ? RecordOf(slot) : nullptr;
    if (!record) {
        windows.RemoveWindow(shown);
        balloon = UIWindowHandle();
        return;
    }
    tal::ByteReader nameReader(record + 88, 24);
    const std::string name = nameReader.FixedString(24);
    const char* job = GetGameState().GetJobName(SelCharI16(record, 64), -1);
    auto pair = [this](const char* label, const std::string& value) {
        balloonLines.emplace_back(label);
        balloonLines.push_back(value);
    };
    pair("Name", name);
    pair("Job", job ? job : "");
    pair("Lv. ", std::to_string(SelCharI16(record, 72)));
    pair("EXP", std::to_string(SelCharI32(record, 4)));
    pair("HP", std::to_string(SelCharI32(record, 50)));
    pair("SP", std::to_string(SelCharI16(record, 58)));
    const char* stats[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    for (size_t k = 0; k < 6; ++k) pair(stats[k], std::to_string(record[112 + k]));
    // Values are drawn from x = 50, so the extra 60 leaves a margin of 10 after a long name.
    const int wide = std::max(kSelCharBalloonWidth, GetTextWidth(name.c_str(), 0, 0, 12, false, false) + 60);
    shown->Resize(wide, kSelCharBalloonHeight);
    shown->textColour = colourWord == -1 ? 0xFFFFFF : static_cast<uint32_t>(colourWord);
    shown->secondColour = 0;
    shown->SetBoxColor(0x88000000);
    shown->lines = balloonLines;
    // The balloon is a window of its own, so its place has to be in screen coordinates.
    int sx = px + 20, sy = py;
    ToScreen(sx, sy);
    // The inner max keeps the upper bound from falling below -3 when the balloon is wider than the
    // screen, since std::clamp needs ordered bounds. A balloon 140 wide on a screen of 800 can go
    // no further right than 663.
    sx = std::clamp(sx, -3, std::max(-3, windows.GetScreenWidth() - shown->width + 3));
    sy = std::clamp(sy, -3, std::max(-3, windows.GetScreenHeight() - shown->height + 3));
    shown->Move(sx, sy);
    shown->Invalidate();
}

int UISelCharForUServerWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCheckBoxId) {
        // The count follows the boxes' notices, with b telling whether the box was just ticked.
        ticked += b != 0 ? 1 : -1;
        if (ticked > kMaxKept) {
            // The window may be gone by the time the message box returns, so the handle is tested
            // before the sender is touched.
            const UIWindowHandle self(this);
            UIWindowMgr::GetInstance().MessageBox(MsgStr(kSelCharMsgTooMany), 0, 1, 1, 0, kMessageBoxCaption, 280, 120);
            if (!self) return 0;
            if (auto* box = dynamic_cast<UICheckBox*>(sender)) box->SetCheck(0);
        }
        return 0;
    }
    if (a == kOkId) Confirm();
    return 0;
}

void UISelCharForUServerWnd::Confirm() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Guards against the window being closed while the question is open; without it the members
    // below could belong to a destroyed object.
    const UIWindowHandle self(this);
    if (windows.MessageBox(MsgStr(kSelCharMsgConfirm), 2, 0, 0, 0, kMessageBoxCaption, 280, 120) != kSelCharAnswerYes ||
        !self)
        return;
    std::vector<int32_t> kept;
    for (int s = 0; s < count; ++s) {
        const UICheckBox* box = checkBoxes[static_cast<size_t>(s)];
        // Ticked slots whose record cannot be fetched are left out of the request.
        const uint8_t* record = box && box->state != 0 ? RecordOf(s) : nullptr;
        if (record) kept.push_back(SelCharI32(record, 0));
    }
    if (kept.empty()) {
        windows.MessageBox(MsgStr(kSelCharMsgNone), 0, 1, 1, 0, kMessageBoxCaption, 280, 120);
        return;
    }
    const std::vector<uint8_t> packet = BuildKeepRequest(GetGameState().m_identity.accountId, kept);
    // The request goes out only if its length is the one the connection has for this packet id.
    if (static_cast<int>(packet.size()) == CConnection::GetPacketSize(kKeepRequest))
        CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
    // Comes last because no member may be used once the window is removed.
    windows.RemoveWindow(this);
}

void UICharInfoBalloonText::OnDraw() {
    ClearDC(kColourKey);
    int row = 6;
    // Lines come in pairs of label and value; a label left without a value is not drawn. The
    // height of the value's text sets the distance to the next row.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        DrawTextShadow(6, row, lines[i].c_str(), 0, textColour, secondColour, 0, 12, false);
        DrawTextShadow(50, row, lines[i + 1].c_str(), 0, textColour, secondColour, 0, 12, false);
        row += GetTextHeight(lines[i + 1].c_str(), 0, 0, 12, false, false) + 4;
    }
}
