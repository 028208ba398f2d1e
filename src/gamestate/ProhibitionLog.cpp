// The chat-ban log: bans the player gives are kept in memory and appended to
// "ProhibitionLog.gd" in the working folder, read back at the next start.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Fs.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kLogFile = "ProhibitionLog.gd";
constexpr size_t kNameField = 32;


// A length-prefixed name: 1 to 32 bytes, the last the only zero.
bool ReadName(tal::ByteReader& r, std::array<char, 32>& field) {
    const uint32_t length = r.U32();
    if (!r.Ok() || length == 0 || length > kNameField) return false;
    const uint8_t* bytes = r.Take(length);
    if (!bytes || std::memchr(bytes, 0, length) != bytes + length - 1) return false;
    tal::SetChatBanName(field, reinterpret_cast<const char*>(bytes));
    return true;
}

// One whole record at the front of the bytes; `used` gets its length.
bool ReadRecord(const uint8_t* data, size_t size, ChatBanRecord& record, size_t& used) {
    tal::ByteReader r(data, size);
    if (!ReadName(r, record.targetName) || !ReadName(r, record.giverName)) return false;
    record.targetId = r.U32();
    record.targetSecondId = r.U32();
    record.banTime = r.U32();
    record.dateWord = r.U32();
    record.timeWord = r.U32();
    if (!r.Ok()) return false;
    used = size - r.Remaining();
    return true;
}

void WriteName(tal::ByteWriter& w, const std::array<char, 32>& field) {
    const std::string name = tal::ChatBanName(field);
    w.U32(static_cast<uint32_t>(name.size() + 1));
    w.ZString(name);
}

std::string NameText(const CharacterName& name) { return std::string(name.data(), strnlen(name.data(), name.size())); }

// Two whole records in a row from `at`, or whole records up to the end: a
// place where the records run again.
bool RecordsRunFrom(const uint8_t* data, size_t size, size_t at) {
    for (int n = 0; n < 2; ++n) {
        if (at == size) return n > 0;
        ChatBanRecord record;
        size_t used = 0;
        if (!ReadRecord(data + at, size - at, record, used)) return false;
        at += used;
    }
    return true;
}

// Past a damaged stretch, where the records go on: the first place from
// `from` on where they run again, else the first single whole record, else
// the end. Small numbers can pass for a name length, so one record alone is
// weak evidence. Once no run lies ahead, `runsAhead` turns false and only
// single records are looked for, so that a long file is read in one pass.
size_t NextRecordStart(const uint8_t* data, size_t size, size_t from, bool& runsAhead) {
    size_t single = size;
    for (size_t at = from; at < size; ++at) {
        ChatBanRecord record;
        size_t used = 0;
        if (!ReadRecord(data + at, size - at, record, used)) continue;
        if (!runsAhead || RecordsRunFrom(data, size, at)) return at;
        if (single == size) single = at;
    }
    runsAhead = false;
    return single;
}

enum class LogRead { Whole, Damaged, Missing, Unreadable };

// Reads the log file; a damaged file yields its whole records.
LogRead ReadLogFile(ChatBanLog& log) {
    log.clear();
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(kLogFile, bytes))
        return tal::platform::PathExists(kLogFile) ? LogRead::Unreadable : LogRead::Missing;
    if (tal::ParseProhibitionLog(bytes.data(), bytes.size(), log)) return LogRead::Whole;
    tal::Logf("%s is damaged: %zu chat-ban records kept", kLogFile, log.size());
    return LogRead::Damaged;
}

}  // namespace

namespace tal {

void SetChatBanName(std::array<char, 32>& field, const std::string& name) {
    std::string text = name.substr(0, name.find('\0'));
    CutText(text, field.size() - 1);
    field.fill(0);
    std::memcpy(field.data(), text.data(), text.size());
}

std::string ChatBanName(const std::array<char, 32>& field) {
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

bool ParseProhibitionLog(const uint8_t* data, size_t size, ChatBanLog& out) {
    out.clear();
    ByteReader r(data, size);
    const uint32_t count = r.U32();
    if (!r.Ok()) return false;
    // A bad record must not cost the bans written after it.
    bool damaged = false;
    bool runsAhead = true;
    size_t at = 4;
    while (at < size) {
        ChatBanRecord record;
        size_t used = 0;
        if (ReadRecord(data + at, size - at, record, used)) {
            out.push_back(record);
            at += used;
            continue;
        }
        damaged = true;
        at = NextRecordStart(data, size, at + 1, runsAhead);
    }
    return !damaged && out.size() == count;
}

std::vector<uint8_t> SerializeProhibitionLog(const ChatBanLog& log) {
    ByteWriter w;
    w.U32(static_cast<uint32_t>(log.size()));
    for (const ChatBanRecord& record : log) {
        WriteName(w, record.targetName);
        WriteName(w, record.giverName);
        w.U32(record.targetId);
        w.U32(record.targetSecondId);
        w.U32(record.banTime);
        w.U32(record.dateWord);
        w.U32(record.timeWord);
    }
    return std::move(w.Bytes());
}

}  // namespace tal

bool CGameState::LoadProhibitionLog() {
    return ReadLogFile(m_chatBanLog) == LogRead::Whole;
}

void CGameState::AppendProhibitionLog(uint32_t targetId, uint32_t banTime) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    ChatBanRecord record;
    if (!host.FindActorSecondId(targetId, record.targetSecondId)) return;
    record.targetId = targetId;
    record.banTime = banTime;
    tal::SetChatBanName(record.targetName, host.GetActorName(targetId));
    tal::SetChatBanName(record.giverName, NameText(m_charName));
    tal::platform::LocalFields now;
    if (tal::platform::ToLocalFields(tal::platform::TimeNow(), now)) {
        record.dateWord = static_cast<uint32_t>(now.year << 16 | now.month << 8 | now.day);
        record.timeWord = static_cast<uint32_t>(now.hour << 16 | now.minute << 8 | now.second);
    }
    m_chatBanLog.push_back(record);

    // The file keeps every ban given, also those lifted since the start.
    ChatBanLog onDisk;
    if (ReadLogFile(onDisk) == LogRead::Unreadable) {
        // Rewriting a file that cannot be read now would lose every ban it
        // holds.
        tal::Logf("%s cannot be read: the ban is not added to it", kLogFile);
        return;
    }
    onDisk.push_back(record);
    const std::vector<uint8_t> bytes = tal::SerializeProhibitionLog(onDisk);
    if (!tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(kLogFile),
                                            std::string(bytes.begin(), bytes.end())))
        tal::Logf("%s cannot be written", kLogFile);
}

void CGameState::RemoveProhibitionEntry(uint32_t targetId, uint32_t liftedTime) {
    auto last = std::find_if(m_chatBanLog.rbegin(), m_chatBanLog.rend(),
                             [&](const ChatBanRecord& r) { return r.targetId == targetId; });
    ServiceTextId text = ServiceTextId::kChatBanLifted;
    if (last == m_chatBanLog.rend())
        text = ServiceTextId::kChatBanNoRecord;
    else if (last->banTime > liftedTime)
        text = ServiceTextId::kChatBanTooShort;
    else
        m_chatBanLog.erase(std::next(last).base());
    tal::NoticeBox(kMessageBoxCaption, ServiceText(text));
}

int CGameState::CountProhibitionsOfActor(uint32_t targetId) {
    uint32_t secondId = 0;
    if (!tal::GetGameStateHost().FindActorSecondId(targetId, secondId)) return -1;
    m_chatBanAskedSecondId = secondId;
    std::array<char, 32> giver{};
    tal::SetChatBanName(giver, NameText(m_charName));
    return static_cast<int>(std::count_if(m_chatBanLog.begin(), m_chatBanLog.end(), [&](const ChatBanRecord& r) {
        return r.giverName == giver && r.targetSecondId == secondId;
    }));
}
