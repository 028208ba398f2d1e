// The guild emblem cache: each received emblem is kept on disk under the
// server's name, the guild id and the emblem version, one version per guild,
// in the emblem folder and within its budget (EmblemFolder.h).
#include "gamestate/CGameState.h"
#include "gamestate/EmblemFolder.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace {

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

struct EmblemFile {
    std::string name, guildPrefix, bytes;
};

// The file an emblem is kept in; false for one that is not to be kept.
bool MakeEmblemFile(const std::string& serverName, const uint8_t* data, size_t length, int32_t guildId,
                    int32_t version, EmblemFile& out) {
    if ((!data && length > 0) || length > kMaxEmblemBytes) return false;
    if (!IsPlainNamePart(serverName)) return false;
    out.guildPrefix = serverName + "_" + std::to_string(guildId) + "_";
    out.name = out.guildPrefix + std::to_string(version) + ".ebm";
    out.bytes = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    return true;
}

}  // namespace

void CGameState::SaveEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version) {
    if (guildId == GetGuildRoster().guildId) tal::GetGameStateHost().SetEmblemVersion(guildId, version);
    EmblemFile file;
    if (MakeEmblemFile(m_serverName, data, length, guildId, version, file))
        tal::emblem::GetFolder().Write(file.name, file.guildPrefix, file.bytes);
}

void CGameState::QueueEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version) {
    if (guildId == GetGuildRoster().guildId) tal::GetGameStateHost().SetEmblemVersion(guildId, version);
    EmblemFile file;
    if (MakeEmblemFile(m_serverName, data, length, guildId, version, file))
        tal::emblem::GetFolder().Queue(std::move(file.name), std::move(file.guildPrefix), std::move(file.bytes));
}

void CGameState::WriteQueuedEmblems() { tal::emblem::GetFolder().WriteQueued(tal::emblem::kWritesPerFrame); }
