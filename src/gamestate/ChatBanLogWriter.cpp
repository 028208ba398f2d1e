// The chat-ban log written out: the binary log the client reads back at its
// next start, and a readable text beside it.
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"

#include <string>
#include <vector>

namespace {

// Both beside the client, where LoadProhibitionLog reads the binary log.
constexpr const char* kBinaryLog = "ProhibitionLog.gd";
constexpr const char* kTextLog = "ProhibitionLog.txt";

// "%d분채금\t%d년 %d월 %d일\t%d시 %d분 %d초" in the client's code page.
constexpr const char* kTimeFormat =
    "%d\xBA\xD0\xC3\xA4\xB1\xDD\t%d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF\t%d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA";

// Each name is written with its terminating zero byte.
std::string TextLine(const ChatBanRecord& r) {
    std::string line = tal::ChatBanName(r.targetName);
    line.push_back('\0');
    line += " - " + tal::ChatBanName(r.giverName);
    line.push_back('\0');
    line += " - " + std::to_string(r.targetId) + " - " + std::to_string(r.targetSecondId) + " - ";
    line += FormatString(kTimeFormat, static_cast<int32_t>(r.banTime), static_cast<int>(r.dateWord >> 16),
                         static_cast<int>(r.dateWord >> 8 & 0xFF), static_cast<int>(r.dateWord & 0xFF),
                         static_cast<int>(r.timeWord >> 16), static_cast<int>(r.timeWord >> 8 & 0xFF),
                         static_cast<int>(r.timeWord & 0xFF));
    return line + "\r\n";
}

void Write(const char* name, const std::string& bytes) {
    if (!tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(name), bytes))
        tal::Logf("%s cannot be written", name);
}

}  // namespace

void CGameState::WriteChatBanLog() const {
    if (m_chatBanLog.empty()) return;
    const std::vector<uint8_t> binary = tal::SerializeProhibitionLog(m_chatBanLog);
    Write(kBinaryLog, std::string(binary.begin(), binary.end()));
    std::string text;
    for (const ChatBanRecord& record : m_chatBanLog) text += TextLine(record);
    Write(kTextLog, text);
}
