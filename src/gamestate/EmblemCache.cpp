// The guild emblem cache: each received emblem is kept on disk under the
// server's name, the guild id and the emblem version, one version per guild.
// The folder has a budget of files and bytes: a server naming guild after
// guild fills no disk.
#include "gamestate/CGameState.h"
#include "gamestate/EmblemCache.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "platform/FileTimes.h"
#include "platform/Fs.h"
#include "foundation/FolderUtils.h"
#include "resource/EmblemRecords.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* kEmblemFolder = "_tmpEmblem\\";
// No emblem packet can carry more; a larger buffer is not an emblem.
constexpr size_t kMaxEmblemBytes = 0xFFFF;
constexpr size_t kMaxEmblemFiles = tal::emblem::kMaxFiles;
constexpr uint64_t kMaxEmblemFolderBytes = tal::emblem::kMaxFolderBytes;

// Keeps the folder within its budget, oldest written first out; the file
// just written stays.
void TrimEmblemFolder(const std::string& keptName) {
    struct Entry {
        int64_t time;
        uint64_t size;
        std::string name;
    };
    std::vector<Entry> files;
    uint64_t total = 0;
    for (const std::string& name : tal::platform::ListFolder(kEmblemFolder, "*.ebm")) {
        Entry e{0, 0, name};
        if (!tal::platform::FileSizeAndTime(kEmblemFolder + name, e.size, e.time)) continue;
        total += e.size;
        files.push_back(std::move(e));
    }
    if (files.size() <= kMaxEmblemFiles && total <= kMaxEmblemFolderBytes) return;
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return a.time != b.time ? a.time < b.time : a.name < b.name; });
    size_t count = files.size();
    for (const Entry& e : files) {
        if (count <= kMaxEmblemFiles && total <= kMaxEmblemFolderBytes) break;
        if (e.name == keptName) continue;
        const std::string path = kEmblemFolder + e.name;
        tal::platform::MakeWritable(path);
        if (!tal::platform::RemoveFile(path)) continue;
        --count;
        total -= e.size;
    }
}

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

    const std::string name = prefix + std::to_string(version) + ".ebm";
    const std::string path = kEmblemFolder + name;
    const std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    if (tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(path), bytes)) TrimEmblemFolder(name);
}
