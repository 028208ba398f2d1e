#include "mode/login/LoginWindows.h"

#include "foundation/SecureZero.h"
#include "mode/login/CLoginMode.h"
#include "network/GamePackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kTitleColour = 0x8A6A4C;
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kPickedColour = 0xE8C8A0;
constexpr uint32_t kBackColour = 0xF4F0EC;

void DrawFrame(UIWindow& w, const char* title) {
    w.ClearDC(kBackColour);
    w.DrawRect(0, 0, w.width, w.height, kTitleColour);
    w.FillBox(1, 1, w.width - 2, 17, kTitleColour);
    w.TextOut(6, 2, title, 0, 0, 12, 0xFFFFFF, true, false);
}

void DrawMessage(UIWindow& w, CLoginMode* mode) {
    if (mode && !mode->message.empty())
        w.TextOut(6, w.height - 18, mode->message.c_str(), 0, 0, 12, 0x2020C0, false, false);
}

}  // namespace

std::string GetUserCountText(int userCount) {
    const int count = static_cast<uint16_t>(userCount);
    if (count <= 1000) return MsgStr(825);
    if (count <= 3000) return MsgStr(826);
    if (count <= 6000) return MsgStr(827);
    if (count <= 10000) return MsgStr(828);
    return MsgStr(829);
}

// ---- Login -----------------------------------------------------------------------

UILoginWnd::~UILoginWnd() { tal::SecureZero(password_.data(), password_.size()); }

void UILoginWnd::OnDraw() {
    DrawFrame(*this, "Login");
    TextOut(10, 30, "Account", 0, 0, 12, kTextColour, false, false);
    DrawRect(80, 28, width - 90, 18, kTitleColour);
    TextOut(84, 30, account.c_str(), 0, 0, 12, kTextColour, false, false);
    TextOut(10, 56, "Password", 0, 0, 12, kTextColour, false, false);
    DrawRect(80, 54, width - 90, 18, kTitleColour);
    const std::string stars(password_.size(), '*');
    TextOut(84, 56, stars.c_str(), 0, 0, 12, kTextColour, false, false);
    DrawMessage(*this, CLoginMode::Current());
}

int UILoginWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 1: {
            const char* text = reinterpret_cast<const char*>(b);
            std::string& field = a == 0 ? account : password_;
            tal::SecureZero(field.data(), field.size());
            field = text ? std::string(text).substr(0, tal::net::kNameField - 1) : std::string();
            Invalidate();
            return 0;
        }
        case 2: {
            CLoginMode* mode = CLoginMode::Current();
            const bool sent = mode && !account.empty() && mode->RequestLogin(account, password_);
            tal::SecureZero(password_.data(), password_.size());
            password_.clear();
            Invalidate();
            return sent ? 1 : 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UILoginOTPWnd::OnDraw() { DrawFrame(*this, "One-time code"); }

// ---- Server list --------------------------------------------------------------------

void UISelectServerWnd::OnDraw() {
    DrawFrame(*this, "Servers");
    CLoginMode* mode = CLoginMode::Current();
    if (!mode) return;
    for (size_t i = 0; i < mode->servers.size(); ++i) {
        const int top = kTop + static_cast<int>(i) * kRowHeight;
        if (static_cast<int>(i) == selected) FillBox(2, top, width - 4, kRowHeight, kPickedColour);
        const tal::net::ServerEntry& server = mode->servers[i];
        const std::string line = server.name + "  " + GetUserCountText(server.users);
        TextOut(8, top + 2, line.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, mode);
}

void UISelectServerWnd::OnLBtnDown(int px, int py) {
    int bx = px, by = py;
    // px, py are screen points; rows are in window terms.
    bx -= x;
    by -= y;
    CLoginMode* mode = CLoginMode::Current();
    const int row = by >= kTop ? (by - kTop) / kRowHeight : -1;
    if (mode && row >= 0 && row < static_cast<int>(mode->servers.size()) && bx >= 0 && bx < width) {
        selected = row;
        Invalidate();
        return;
    }
    UIFrameWnd::OnLBtnDown(px, py);
}

void UISelectServerWnd::OnLBtnDblClk(int px, int py) {
    OnLBtnDown(px, py);
    SendMsg(nullptr, 2);
}

int UISelectServerWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 2) {
        CLoginMode* mode = CLoginMode::Current();
        return mode && mode->SelectServer(static_cast<size_t>(selected)) ? 1 : 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- Character selection ---------------------------------------------------------------

int UINewSelectCharWnd::SlotAt(int px, int py) {
    if (px < 0 || py < kTop) return -1;
    const int column = px / kSlotWidth, row = (py - kTop) / kSlotHeight;
    if (column >= kColumns || row >= 3) return -1;
    return row * kColumns + column;
}

void UINewSelectCharWnd::OnDraw() {
    DrawFrame(*this, "Characters");
    CLoginMode* mode = CLoginMode::Current();
    for (int slot = 0; slot < 9; ++slot) {
        const int bx = (slot % kColumns) * kSlotWidth + 2, by = kTop + (slot / kColumns) * kSlotHeight;
        if (slot == selected) FillBox(bx, by, kSlotWidth - 4, kSlotHeight - 4, kPickedColour);
        DrawRect(bx, by, kSlotWidth - 4, kSlotHeight - 4, kTitleColour);
        const uint8_t* record = mode ? mode->CharacterRecordOfSlot(slot) : nullptr;
        if (!record) {
            TextOut(bx + 6, by + 6, "(empty)", 0, 0, 12, 0x808080, false, false);
            continue;
        }
        const tal::net::CharacterRecord c = tal::net::ParseCharacterRecord(record);
        TextOut(bx + 6, by + 6, c.name.c_str(), 0, 0, 12, kTextColour, true, false);
        const std::string level = "Level " + std::to_string(c.baseLevel);
        TextOut(bx + 6, by + 24, level.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, mode);
}

void UINewSelectCharWnd::OnLBtnDown(int px, int py) {
    const int slot = SlotAt(px - x, py - y);
    if (slot >= 0) {
        selected = slot;
        Invalidate();
        return;
    }
    UIFrameWnd::OnLBtnDown(px, py);
}

void UINewSelectCharWnd::OnLBtnDblClk(int px, int py) {
    if (SlotAt(px - x, py - y) < 0) return;
    OnLBtnDown(px, py);
    CLoginMode* mode = CLoginMode::Current();
    if (!mode) return;
    if (mode->SendMsg(8, selected, 0, 0, 0))
        SendMsg(nullptr, 2);
    else
        mode->ShowMakeCharacter(selected);
}

int UINewSelectCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CLoginMode* mode = CLoginMode::Current();
    switch (msg) {
        case 2:
            return mode && mode->SelectCharacter(selected) ? 1 : 0;
        case 3: {
            const uint8_t* record = mode ? mode->CharacterRecordOfSlot(selected) : nullptr;
            if (!record) return 0;
            mode->selectedSlot = selected;
            return mode->DeleteCharacter(static_cast<uint32_t>(tal::net::ParseCharacterRecord(record).charId)) ? 1 : 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- Character creation ------------------------------------------------------------------

void UINewMakeCharWnd::OnDraw() {
    DrawFrame(*this, "New character");
    TextOut(10, 30, "Name", 0, 0, 12, kTextColour, false, false);
    DrawRect(60, 28, std::max(10, width - 70), 18, kTitleColour);
    TextOut(64, 30, name.c_str(), 0, 0, 12, kTextColour, false, false);
    static const char* kStatNames[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    for (int i = 0; i < 6; ++i) {
        const std::string line = std::string(kStatNames[i]) + " " + std::to_string(stats[i]);
        TextOut(10, 56 + i * 18, line.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, CLoginMode::Current());
}

int UINewMakeCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 1: {
            const char* text = reinterpret_cast<const char*>(b);
            name = text ? std::string(text).substr(0, tal::net::kNameField - 1) : std::string();
            Invalidate();
            return 0;
        }
        case 4: {
            // A point moves from the stat with the most to this one, or back:
            // the sum stays, every stat within 1..9.
            if (a < 0 || a > 5) return 0;
            const int step = b > 0 ? 1 : -1;
            int other = -1;
            for (int i = 0; i < 6; ++i) {
                if (i == a) continue;
                if (step > 0 ? stats[i] > 1 && (other < 0 || stats[i] > stats[other])
                             : stats[i] < 9 && (other < 0 || stats[i] < stats[other]))
                    other = i;
            }
            const int next = stats[a] + step;
            if (other < 0 || next < 1 || next > 9) return 0;
            stats[a] = static_cast<uint8_t>(next);
            stats[other] = static_cast<uint8_t>(stats[other] - step);
            Invalidate();
            return 1;
        }
        case 2: {
            CLoginMode* mode = CLoginMode::Current();
            if (!mode || name.empty()) return 0;
            tal::net::CharMake make;
            make.name = name;
            std::copy(stats, stats + 6, make.stats.begin());
            make.slot = static_cast<uint8_t>(std::max(mode->selectedSlot, 0));
            make.hairStyle = static_cast<uint16_t>(hairStyle);
            make.hairColour = static_cast<uint16_t>(hairColour);
            return mode->MakeCharacter(make) ? 1 : 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void RegisterLoginWindows() {
    UIWindowMgr::RegisterWindowClass(2, [] { return new UISelectServerWnd; });
    UIWindowMgr::RegisterWindowClass(3, [] { return new UILoginWnd; });
    UIWindowMgr::RegisterWindowClass(4, [] { return new UIMakeCharWnd; });
    UIWindowMgr::RegisterWindowClass(180, [] { return new UILoginOTPWnd; });
    UIWindowMgr::RegisterWindowClass(277, [] { return new UINewSelectCharWnd; });
    UIWindowMgr::RegisterWindowClass(278, [] { return new UINewMakeCharWnd; });
}
