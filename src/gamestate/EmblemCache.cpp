// The guild emblem cache: each received emblem is kept on disk under the
// server's name, the guild id and the emblem version, one version per guild.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "platform/Fs.h"
#include "foundation/FolderUtils.h"
#include "resource/EmblemRecords.h"

#include <string>

namespace {

constexpr const char* kEmblemFolder = "_tmpEmblem\\";
// No emblem packet can carry more; a larger buffer is not an emblem.
constexpr size_t kMaxEmblemBytes = 0xFFFF;

// The server name comes from the server list; it must stay one plain file
// name part and must not widen the listing pattern.
bool IsPlainNamePart(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            return false;
    return true;
}

}  // namespace

void CGameState::SaveEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version) {
    if (guildId == GetGuildRoster().guildId) tal::GetGameStateHost().SetEmblemVersion(guildId, version);
    if ((!data && length > 0) || length > kMaxEmblemBytes) return;
    if (!IsPlainNamePart(m_serverName)) return;
    if (!tal::platform::IsDirectory(kEmblemFolder) && !MakeFolderPath(kEmblemFolder)) return;

    const std::string prefix = m_serverName + "_" + std::to_string(guildId) + "_";
    for (const std::string& file : tal::platform::ListFolder(kEmblemFolder, prefix + "*.ebm")) {
        if (!tal::IsEmblemFileOf(file, prefix)) continue;
        const std::string path = kEmblemFolder + file;
        tal::platform::MakeWritable(path);
        tal::platform::RemoveFile(path);
    }

    const std::string path = kEmblemFolder + prefix + std::to_string(version) + ".ebm";
    const std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(path), bytes);
}
