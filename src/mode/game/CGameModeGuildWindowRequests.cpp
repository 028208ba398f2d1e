// The requests of the guild window frame and its member, position, banished, notice and total tabs.
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/CodePage.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kGuildMemberPositionsRequest = 0x0155;
constexpr uint16_t kGuildPositionsRequest = 0x0161;
constexpr uint16_t kGuildRightsRequest = 0x014D;
constexpr uint16_t kGuildDisbandRequest = 0x015D;
constexpr uint16_t kGuildPageRequest = 0x014F;
constexpr uint16_t kGuildLeaveRequest = 0x0159;
constexpr uint16_t kGuildExpelRequest = 0x015B;
constexpr uint16_t kGuildCreateRequest = 0x0165;
constexpr uint16_t kGuildNoticeRequest = 0x016E;
constexpr uint16_t kGuildRelationRequest = 0x0183;
constexpr uint16_t kCastleEnterRequest = 0x0B28;
constexpr uint16_t kCastleTeleportRequest = 0x0B2C;

// Upper bound in bytes for the two packets of variable length below, counted with their 4-byte
// header. At 12 bytes an entry 170 member changes fit (2044 bytes), and at 40 bytes an entry 51
// positions do.
constexpr size_t kGuildRequestLimit = 2048;
// The field sizes count the terminating zero, so a 24-byte field holds at most 23 bytes of text.
constexpr size_t kGuildNameField = 24;
constexpr size_t kGuildDisbandField = 40;
constexpr size_t kGuildReasonField = 40;
constexpr size_t kGuildTitleField = 24;
constexpr size_t kGuildSubjectField = 60;
constexpr size_t kGuildNoticeField = 120;
constexpr size_t kLanguageTagBytes = 3;
constexpr int kGuildMaxTax = 50;

constexpr int kGuildWrongNameMsg = 366;
constexpr int kGuildNameTooLongMsg = 531;
constexpr int kGuildNameSpaceMsg = 2427;
constexpr int kGuildNameForbiddenMsg = 3335;
constexpr int kGuildNameHashMsg = 1124;
constexpr int kHashRefusingService = 12;
constexpr uint32_t kGuildNameRefusalColour = 0x6E96FF;  // RGB (255, 150, 110)
constexpr const char* kGuildNameSpaceFallback = "Can NOT use space in Guild Name !!";
constexpr const char* kGuildBoxCaption = kMessageBoxCaption;

// Window messages carry text as a pointer inside an integer. Null becomes an empty string here,
// because building a std::string from a null pointer is undefined.
const char* GuildTextArg(int64_t a) {
    const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
    return text ? text : "";
}

void GuildBox(int message) { UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 1, 0, 0, kGuildBoxCaption); }

void GuildNameRefusal(const std::string& text) {
    UIWindowMgr::GetInstance().SendMsg(1, text, kGuildNameRefusalColour);
}

// A zero-terminated text field; on language-tagged services the tag stays in
// front and the text after it gives up the tag's bytes.
void GuildTextField(tal::ByteWriter& w, const std::string& text, size_t field) {
    // Both branches leave room for the terminating zero. With a field of 40 the plain text is cut
    // to 39 bytes; with a tag, 3 bytes of tag and at most 36 of text make the same 39.
    std::string value;
    if (GetClientInfo().multiLanguageMode && text.size() >= kLanguageTagBytes)
        value = text.substr(0, kLanguageTagBytes) +
                tal::CutToBytes(text.substr(kLanguageTagBytes), field - 1 - kLanguageTagBytes);
    else
        value = tal::CutToBytes(text, field - 1);
    w.FixedString(value, field);
}

// The ideographic space in the service's code page; empty where the code
// page has none.
std::string GuildIdeographicSpace() {
    // The conversion there and back is the test: a code page without this character may give a
    // substitute, which does not turn back into the same UTF-8 bytes.
    const int codePage = ServiceCodePage();
    const std::string utf8 = "\xE3\x80\x80";
    const std::string bytes = tal::platform::FromUtf8(codePage, utf8);
    if (bytes.empty() || tal::platform::ToUtf8(codePage, bytes) != utf8) return {};
    return bytes;
}

// An ASCII space is refused anywhere in the name, the ideographic one only as the first or last
// character; in the middle it passes.
bool GuildNameHasBlank(const std::string& name) {
    if (name.find(' ') != std::string::npos) return true;
    const std::string space = GuildIdeographicSpace();
    // Without the test for an empty space, the comparison of zero bytes below would match and
    // every name would count as blank.
    if (space.empty() || name.size() < space.size()) return false;
    if (name.compare(0, space.size(), space) == 0) return true;
    // Only a whole character at the end counts, not a trail byte of another.
    const int codePage = ServiceCodePage();
    // Steps through the name by whole characters. With characters of 1, 2 and 2 bytes the stops
    // are 0, 1 and 3, and only at 3 do the remaining 2 bytes equal the length of a 2-byte space
    // and get compared.
    size_t at = 0;
    while (at < name.size()) {
        if (name.size() - at == space.size() && name.compare(at, space.size(), space) == 0) return true;
        at += static_cast<size_t>(tal::platform::CharBytes(codePage, name.data() + at, static_cast<int>(name.size() - at)));
    }
    return false;
}

}  // namespace

// Returns true when the message belongs to this window, even if nothing was sent, and false for an
// unknown one. A case that breaks goes on to the shared send at the end; a case that returns sends
// nothing. The meaning of a, b and c, number or pointer, depends on the message.
bool CGameMode::HandleGuildWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t, int64_t& answer) {
    answer = 0;
    GuildRoster& roster = GetGuildRoster();
    const CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
    case 103: {
        if (!roster.isMaster) return true;
        // Id and length take 4 bytes, each change three 32-bit values: three changes make 40
        // bytes. If the limit refuses the packet, the pending changes stay in the roster.
        const size_t length = 4 + 12 * roster.pendingMemberPositions.size();
        if (length > kGuildRequestLimit) return true;
        w.U16(kGuildMemberPositionsRequest);
        w.U16(static_cast<uint16_t>(length));
        for (const auto& [characterId, change] : roster.pendingMemberPositions) {
            w.I32(change.accountId);
            w.I32(change.characterId);
            w.I32(change.positionId);
        }
        // The writer already holds the values, so clearing before the send loses nothing and keeps
        // the next request from repeating them.
        roster.pendingMemberPositions.clear();
        break;
    }
    case 104: {
        if (!roster.isMaster) return true;
        // Each entry is four 32-bit values and a 24-byte name, 40 bytes in all; a change to the
        // fields written below must change this figure too.
        const size_t length = 4 + 40 * roster.pendingPositions.size();
        if (length > kGuildRequestLimit) return true;
        w.U16(kGuildPositionsRequest);
        w.U16(static_cast<uint16_t>(length));
        for (const auto& [positionId, position] : roster.pendingPositions) {
            w.I32(position.positionId);
            // Only bits 0, 4 and 8 of the rights go out; 0x1FF is sent as 0x111.
            w.U32(static_cast<uint32_t>(position.rights) & 0x111u);
            w.I32(position.order);
            // The percentage is forced into 0 to 50, so 80 goes out as 50 and -5 as 0.
            w.I32(std::clamp(position.tributePercent, 0, kGuildMaxTax));
            w.FixedString(tal::CutToBytes(position.name, kGuildTitleField - 1), kGuildTitleField);
        }
        roster.pendingPositions.clear();
        break;
    }
    case 105: w.U16(kGuildRightsRequest); break;
    case 106: {
        if (!roster.isMaster) return true;
        const std::string name = GuildTextArg(a);
        // The typed name must equal the guild's name byte for byte, case included, before the
        // disband request is built.
        if (name != roster.guildName) {
            GuildBox(kGuildWrongNameMsg);
            return true;
        }
        w.U16(kGuildDisbandRequest);
        w.FixedString(tal::CutToBytes(name, kGuildDisbandField - 1), kGuildDisbandField);
        break;
    }
    case 107:
        w.U16(kGuildPageRequest);
        w.U32(static_cast<uint32_t>(a));
        break;
    case 110:
        w.U16(kGuildLeaveRequest);
        w.I32(roster.guildId);
        w.U32(state.m_identity.accountId);
        w.U32(state.m_identity.characterId);
        GuildTextField(w, GuildTextArg(a), kGuildReasonField);
        break;
    case 111: {
        // Here a is the address of at least three 32-bit ids, which go out in the order given.
        // Besides the master, a member whose position may banish can send this.
        const auto* ids = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(a));
        if (!ids || (!roster.isMaster && !roster.mayBanish)) return true;
        w.U16(kGuildExpelRequest);
        for (int i = 0; i < 3; ++i) w.I32(ids[i]);
        GuildTextField(w, GuildTextArg(b), kGuildReasonField);
        break;
    }
    case 112: {
        const std::string name = GuildTextArg(a);
        // The checks run in a fixed order and the first that fails gives the only message: blank,
        // forbidden word, hash sign, then length.
        if (GuildNameHasBlank(name)) {
            const std::string text = MsgStr(kGuildNameSpaceMsg);
            // A looked-up text that begins with "NO MSG" is replaced by the built-in English
            // sentence.
            GuildNameRefusal(text.rfind("NO MSG", 0) == 0 ? kGuildNameSpaceFallback : text);
            return true;
        }
        if (CMannerFilter::GetInstance().ContainsWord(name.c_str())) {
            GuildNameRefusal(MsgStr(kGuildNameForbiddenMsg));
            return true;
        }
        if (GetClientInfo().serviceType == kHashRefusingService && name.find('#') != std::string::npos) {
            GuildBox(kGuildNameHashMsg);
            return true;
        }
        // A name of 23 bytes passes and one of 24 is refused, since the field also needs its zero.
        // It is refused rather than cut, so the guild never gets a shortened name.
        if (name.size() >= kGuildNameField) {
            GuildBox(kGuildNameTooLongMsg);
            return true;
        }
        w.U16(kGuildCreateRequest);
        w.U32(state.m_identity.characterId);
        w.FixedString(name, kGuildNameField);
        break;
    }
    case 118:
        w.U16(kGuildNoticeRequest);
        w.I32(static_cast<int32_t>(a));
        GuildTextField(w, GuildTextArg(b), kGuildSubjectField);
        GuildTextField(w, GuildTextArg(c), kGuildNoticeField);
        break;
    case 127:
        w.U16(kGuildRelationRequest);
        w.I32(static_cast<int32_t>(a));
        w.I32(static_cast<int32_t>(b));
        break;
    case 315:
    case 316:
        // Zero is taken without a packet and leaves the answer at 0, unlike an id out of range,
        // which answers -1.
        if (a == 0) return true;
        // One byte carries the castle: a larger id would name another castle.
        if (a < 0 || a > 255) {
            tal::Logf("guild: castle %lld cannot be asked for; nothing is sent", static_cast<long long>(a));
            answer = -1;
            return true;
        }
        w.U16(message == 315 ? kCastleEnterRequest : kCastleTeleportRequest);
        w.U8(static_cast<uint8_t>(a));
        break;
    default:
        return false;
    }
    // Reached only by cases that filled the writer; a new case must write its id before it breaks.
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
