/*
 * Takes a character record, lets the player type another name and, after the checks and a
 * confirmation, sends the rename request. Message 34 stores the record and fills the edit. The OK
 * button, or message 0 turned into the same press, leads to Rename, which runs CheckName, shows
 * its messages and builds the packet. The character id and name also go into the game state's
 * pendingRename before the packet is sent. The record has to come first: without it Rename ends
 * after the checks.
 */
#include "ui/windows/occasions/UIChangeNameWnd.h"

#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "platform/CodePage.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// The name field covers bytes 88 to 111 of the 155-byte record; the character id that Rename reads
// lies in the first four bytes.
constexpr size_t kRenameNameOffset = 88;
constexpr int kRenameMinBytes = 4;
// Compared with >=, so 23 units is the widest name that passes.
constexpr int kRenameMaxUnits = 24;
constexpr int kRenameAnswerYes = 172;
constexpr int kRenameMsgLink = 2812, kRenameMsgLineFeed = 3334, kRenameMsgNotAscii = 2018, kRenameMsgShort = 21,
              kRenameMsgBadWord = 20, kRenameMsgEdgeBlank = 199, kRenameMsgLong = 531, kRenameMsgConfirm = 1213;

// Names the service keeps for itself. Each is matched in the lower-cased
// name; a word with a start limit matches only when it begins at or before
// that byte. The first word is in the home service's code page.
struct RenameReservedWord {
    const char* word;
    int lastStart;  // -1: anywhere
};
// The words have to be lower case, since the name is lowered before the search. With the limit 2,
// "[GM]Bob" (at 0) and "ab[gm" (at 2) are reserved, but "abc[gm" (at 3) is not.
constexpr RenameReservedWord kRenameReservedWords[] = {
    {"\xBA\xA3\xBD\xBA\xC6\xAE\xB8\xB6", -1},
    {"vestmar", -1},
    {"[gm", 2},
};

// Display units of the name in the code page: two for a double-byte
// character, one for any other.
int RenameWidthUnits(const std::string& name, int codePage) {
    int units = 0;
    for (size_t i = 0; i < name.size();) {
        if (tal::platform::IsLeadByte(codePage, static_cast<unsigned char>(name[i]))) {
            // A lead byte at the very end still counts two here and carries i past the end, which
            // ends the loop. IsNameShortEnough counts such a byte as nothing.
            units += 2;
            i += 2;
        } else {
            units += 1;
            i += 1;
        }
    }
    return units;
}

// Kind 2 is the yes/no question, whose result Rename compares with kRenameAnswerYes; for the
// notices, kind 0, the result is dropped.
int RenameBox(const std::string& text, int kind) {
    return UIWindowMgr::GetInstance().MessageBox(text, kind, kind == 2 ? 0 : 1, 0, 0, kMessageBoxCaption, 280, 120);
}

}  // namespace

bool UIChangeNameWnd::IsReservedName(const std::string& name) {
    std::string lower = name;
    ToLowerMultibyte(lower);
    for (const RenameReservedWord& entry : kRenameReservedWords) {
        const size_t at = lower.find(entry.word);
        if (at == std::string::npos) continue;
        if (entry.lastStart < 0 || at <= static_cast<size_t>(entry.lastStart)) return true;
    }
    return false;
}

// The first failing check decides, so their order settles which message the player sees. The
// exception is a bad word, which is reported together with a blank at either edge. Where clearEdit
// stays false the typed text is left for correction.
UIChangeNameWnd::NameVerdict UIChangeNameWnd::CheckName(const std::string& name, int serviceType, int codePage) {
    NameVerdict verdict;
    auto refuse = [&](int message, bool clear) {
        verdict.messages.push_back(message);
        verdict.clearEdit = clear;
        return verdict;
    };
    const CTagMgr* tags = CTagMgr::GetInstance();
    if (tags && tags->HasLinkTag(name)) return refuse(kRenameMsgLink, true);
    if (name.find('\n') != std::string::npos) return refuse(kRenameMsgLineFeed, true);
    if (serviceType == 1 && !CGameState::IsAsciiText(name.c_str())) return refuse(kRenameMsgNotAscii, true);
    if (static_cast<int>(name.size()) < kRenameMinBytes) return refuse(kRenameMsgShort, false);
    const bool edgeBlank = CGameState::HasEdgeBlank(name.c_str());
    if (CMannerFilter::GetInstance().ContainsWord(name.c_str())) {
        verdict.messages.push_back(kRenameMsgBadWord);
        if (edgeBlank) verdict.messages.push_back(kRenameMsgEdgeBlank);
        return verdict;
    }
    if (edgeBlank) return refuse(kRenameMsgEdgeBlank, false);
    // Bytes and width are limited separately. Twelve double-byte characters make 24 bytes and are
    // refused; eleven and one ASCII letter make 23 bytes and 23 units and pass, leaving one byte
    // of the 24-byte field for a terminator.
    if (name.size() >= kNameBytes || RenameWidthUnits(name, codePage) >= kRenameMaxUnits)
        return refuse(kRenameMsgLong, true);
    // No message is added, so a caller that looks at messages alone would take the name as
    // accepted; Passes also looks at silent.
    if (IsReservedName(name)) verdict.silent = true;
    return verdict;
}

bool UIChangeNameWnd::IsNameShortEnough(std::string text, int limit) {
    constexpr int kWidthCodePage = 949;
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        if (!tal::platform::IsLeadByte(kWidthCodePage, static_cast<unsigned char>(text[i]))) {
            units += 1;
            i += 1;
        } else {
            if (i + 1 < text.size()) units += 2;
            i += 2;
        }
    }
    // The limit itself is already too wide: two ASCII letters and one double-byte character make 4
    // units, which is below 5 but not below 4.
    return units < limit;
}

std::vector<uint8_t> UIChangeNameWnd::BuildRenameRequest(int32_t charId, const std::string& name) {
    if (name.size() >= kNameBytes) return {};
    // Two bytes of packet id, four of character id and 24 of name make the 30 bytes.
    tal::ByteWriter w;
    w.U16(kRenameRequest);
    w.I32(charId);
    w.FixedString(name, kNameBytes);
    return w.Bytes();
}

void UIChangeNameWnd::OnCreate(int w, int h) {
    okButton = AddBitmapButton(*this, kOkId, w - 93, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
    cancelButton = AddBitmapButton(*this, kCancelId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"));
    nameEdit = new UIBitmapEditCtrl;
    nameEdit->Create(120, 18);
    nameEdit->SetBitmap(TAL_UI_FOLDER "login_interface\\name-edit.bmp");
    nameEdit->maxLength = static_cast<int32_t>(kNameBytes);
    nameEdit->windowId = kOkId;
    nameEdit->Move(60, 44);
    AddChild(nameEdit);
    UIWindowMgr::GetInstance().SetFocus(nameEdit);
    defaultControlId = kOkId;
}

void UIChangeNameWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "login_interface\\change_name.bmp"))
        DrawBitmap(0, 0, back, false);
}

int UIChangeNameWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    switch (msg) {
    case 0:
        SendMsg(this, 6, kOkId);
        break;
    case kMsgRecord:
        if (const auto* given = reinterpret_cast<const uint8_t*>(a)) {
            // The pointer in a has to cover all 155 bytes. They are copied, so the caller's buffer
            // is not needed after this message.
            std::copy_n(given, kRecordSize, record.begin());
            hasRecord = true;
            tal::ByteReader r(record.data() + kRenameNameOffset, kNameBytes);
            if (nameEdit) nameEdit->SetText(r.FixedString(kNameBytes).c_str());
        }
        break;
    case 6:
        if (a == kOkId) Rename();
        else if (a == kCancelId) UIWindowMgr::GetInstance().RemoveWindow(this);
        break;
    default:
        break;
    }
    return 0;
}

void UIChangeNameWnd::Rename() {
    if (!nameEdit) return;
    const std::string name = nameEdit->GetText();
    const NameVerdict verdict = CheckName(name, GetClientInfo().serviceType, ServiceCodePage());
    // The boxes run the frame loop: the window may be gone when they return.
    const UIWindowHandle self(this);
    for (int message : verdict.messages) {
        RenameBox(MsgStr(message), 0);
        if (!self) return;
    }
    // Any message ends the attempt, and the edit is emptied after the last box has closed, while
    // the window is known to exist.
    if (!verdict.messages.empty()) {
        if (verdict.clearEdit) nameEdit->SetText("");
        return;
    }
    renamed = record;
    // Clearing the whole field first keeps the tail of a longer old name out: "Bob" written over
    // "Alexander" would otherwise read "Bobxander". CheckName has already held the name below 24
    // bytes, so the copy stays inside the field.
    std::fill_n(renamed.begin() + kRenameNameOffset, kNameBytes, uint8_t{0});
    std::copy(name.begin(), name.end(), renamed.begin() + kRenameNameOffset);
    // By now renamed holds the new name even if the attempt ends here or the question is declined.
    if (verdict.silent || !hasRecord) return;
    const std::string question = tal::FormatMessageText(MsgStr(kRenameMsgConfirm), {name});
    // The box runs before self is tested, so a window that vanished during the question sends
    // nothing, even on a yes.
    if (RenameBox(question, 2) != kRenameAnswerYes || !self) return;
    tal::ByteReader r(record.data(), kRecordSize);
    const int32_t charId = r.I32();
    PendingRename& pending = GetGameState().m_identity.pendingRename;
    pending.charId = static_cast<uint32_t>(charId);
    pending.name.fill(0);
    std::copy(name.begin(), name.end(), pending.name.begin());
    const std::vector<uint8_t> packet = BuildRenameRequest(charId, name);
    // The packet goes out if its length agrees with the packet table; an empty result from
    // BuildRenameRequest is not a full request.
    if (static_cast<int>(packet.size()) == CConnection::GetPacketSize(kRenameRequest))
        CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
    UIWindowMgr::GetInstance().RemoveWindow(this);
}
