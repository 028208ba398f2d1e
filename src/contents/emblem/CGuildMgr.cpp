/*
 * Answers which cache file shows a guild's emblem and fills that cache from the server.
 * SetEmblemVersion records a version, GetEmblemFileName turns it into a file name and asks the
 * resource manager for it, and a missing file goes to the request bundle, which
 * ProcessEmblemRequests runs once a frame. The image comes back through OnEmblemTransfer, which
 * gathers the pieces and hands them to WriteEmblemFile. Raising cacheStamp_ makes each guild's
 * kept name and lookup result stale at once, without walking the table.
 */
#include "contents/emblem/CGuildMgr.h"

#include "gamestate/CGameState.h"
#include "gamestate/EmblemFolder.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "resource/EmblemRecords.h"

#include <zlib.h>

namespace {

// A file-name part; the whole name stays far below the resource manager's
// name limit.
constexpr size_t kMaxWorldNameBytes = 64;

std::unique_ptr<CGuildMgr>& GuildMgrInstance() {
    static std::unique_ptr<CGuildMgr> instance;
    return instance;
}

// Not owned: the string must stay alive while it is set, because CheckWorldName reads through the
// pointer every frame.
const std::string* g_worldNameOverride = nullptr;

const std::string& EmptyEmblemName() {
    static const std::string empty;
    return empty;
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

CGuildMgr::CGuildMgr() : reqBundle(std::make_unique<CGuildEmblemReqBundle>()) { created = reqBundle != nullptr; }

CGuildMgr::~CGuildMgr() = default;

bool CGuildMgr::CreateInstance() {
    if (GuildMgrInstance()) return false;
    GuildMgrInstance() = std::make_unique<CGuildMgr>();
    if (GuildMgrInstance()->created) return true;
    GuildMgrInstance().reset();
    return false;
}

void CGuildMgr::DestroyInstance() { GuildMgrInstance().reset(); }

CGuildMgr* CGuildMgr::GetInstancePtr() { return GuildMgrInstance().get(); }

CGuildMgr& CGuildMgr::GetInstance() {
    if (!GuildMgrInstance()) CreateInstance();
    return *GuildMgrInstance();
}

// Checks at once, so kept names are already stale for the next query instead of after the next
// frame.
void CGuildMgr::SetWorldNameOverride(const std::string* worldName) {
    g_worldNameOverride = worldName;
    if (CGuildMgr* guilds = GetInstancePtr()) guilds->CheckWorldName();
}

std::string CGuildMgr::WorldName() { return g_worldNameOverride ? *g_worldNameOverride : GetGameState().m_serverName; }

std::string CGuildMgr::SafeWorldName(const std::string& worldName) {
    std::string safe = worldName.substr(0, kMaxWorldNameBytes);
    for (char& c : safe) {
        // Without the unsigned cast, bytes from 0x80 up could be negative, pass the test below
        // 0x20 and turn every non-ASCII letter into '_'.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            c = '_';
    }
    return safe;
}

std::string CGuildMgr::MakeEmblemFileName(int32_t guildId, int32_t version) {
    // Unsigned, so the sum wraps instead of overflowing: version 1 gives 2147483648, version -1
    // gives 2147483646.
    const uint32_t number = static_cast<uint32_t>(version) + 2147483647u;
    return LowerAscii(SafeWorldName(WorldName())) + "_" + std::to_string(static_cast<uint32_t>(guildId)) + "_" +
           std::to_string(number) + ".ebm";
}

CGuild* CGuildMgr::Find(int32_t guildId) {
    auto it = guilds.find(static_cast<uint32_t>(guildId));
    return it == guilds.end() ? nullptr : &it->second;
}

void CGuildMgr::SetEmblemVersion(int32_t guildId, int32_t version) {
    // Adds an entry for a guild not seen before; cacheStamp_ starts at 1 and only grows, so a
    // stamp of 0 always counts as stale.
    CGuild& guild = guilds[static_cast<uint32_t>(guildId)];
    guild.version = version;
    // Also for the same version: the emblem-image packet rewrites the files.
    guild.nameStamp = 0;
}

int32_t CGuildMgr::GetEmblemVersion(int32_t guildId) const {
    auto it = guilds.find(static_cast<uint32_t>(guildId));
    return it == guilds.end() ? 0 : it->second.version;
}

// The returned reference points into the guild's entry or at the shared empty string, so it must
// not be kept across ClearGuilds or a version change.
const std::string& CGuildMgr::GetEmblemFileName(int32_t guildId) {
    CGuild* guild = Find(guildId);
    if (!guild || guild->version <= 0) return EmptyEmblemName();
    if (guild->nameStamp != cacheStamp_) {
        guild->fileName = MakeEmblemFileName(guildId, guild->version);
        guild->nameStamp = cacheStamp_;
        guild->found = false;
        // Makes the test below look the file up right away, whatever checkedFrame holds.
        guild->foundStamp = 0;
    }
    if (guild->found) return guild->fileName;
    // A file missed at frame 100 is looked up again at frame 130; calls in between skip the
    // resource manager.
    if (guild->foundStamp != cacheStamp_ || frame_ - guild->checkedFrame >= kMissingRecheckFrames) {
        guild->foundStamp = cacheStamp_;
        guild->checkedFrame = frame_;
        guild->found = CResMgr::GetInstance().GetByName(guild->fileName) != nullptr;
        if (guild->found) return guild->fileName;
    }
    // Reached on each call while the file is missing, not only on those that looked it up.
    if (!g_replayPlaying) reqBundle->Push(guildId, guild->version);
    return guild->fileName;
}

void CGuildMgr::CheckWorldName() {
    // Compares in place, so the usual frame with an unchanged world copies no string.
    if (g_worldNameOverride ? *g_worldNameOverride != nameWorld_ : GetGameState().m_serverName != nameWorld_) {
        nameWorld_ = WorldName();
        ++cacheStamp_;
    }
}

void CGuildMgr::ProcessEmblemRequests() {
    // Once a frame, before anything is drawn: the world changes only between maps.
    CheckWorldName();
    // The only place the frame count moves, so the recheck delay is counted in calls of this
    // method.
    ++frame_;
    reqBundle->Process();
}

void CGuildMgr::ClearGuilds() {
    guilds.clear();
    CheckWorldName();
}

void CGuildMgr::AddBrokenEmblem(const std::string& path) { tal::EmblemRecords::Get().MarkBad(path); }

bool CGuildMgr::IsBrokenEmblem(const std::string& path) const { return tal::EmblemRecords::Get().IsBad(path); }

void CGuildMgr::WriteEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version) {
    if (!data && length > 0) return;
    const std::string name = MakeEmblemFileName(guildId, version);
    std::string packed(kEmblemBufferBytes, '\0');
    // In and out for compress: the room available going in, the packed size coming out. An image
    // that does not fit packed is marked broken and not written.
    uLongf packedLength = static_cast<uLongf>(packed.size());
    // An empty vector may give a null pointer, so zlib gets a valid address for zero bytes.
    static const Bytef kNothing = 0;
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength, data ? data : &kNothing,
                 static_cast<uLong>(length)) != Z_OK) {
        AddBrokenEmblem(name);
        return;
    }
    packed.resize(packedLength);
    // Must match the start of the name built above. The closing '_' keeps guild 1 from matching
    // the files of guild 12.
    const std::string prefix = LowerAscii(SafeWorldName(WorldName())) + "_" +
                               std::to_string(static_cast<uint32_t>(guildId)) + "_";
    if (!tal::emblem::GetFolder().Write(name, prefix, packed)) return;
    // A name that was missing is remembered as failed by the resource
    // manager; the new file must be seen now, not a quarter-minute later.
    CResMgr::GetInstance().PurgeExt("ebm");
    // Without this a guild whose lookup had just failed would wait out the recheck delay.
    ++cacheStamp_;
}

void CGuildMgr::RefreshEmblemViews(int32_t guildId) {
    if (refresher_) refresher_(guildId);
}

void CGuildMgr::OnEmblemTransfer(int kind, int32_t guildId, int32_t version, const uint8_t* data, size_t length) {
    // Only one transfer is held at a time: a new start replaces an unfinished one, and pieces of
    // the old one no longer match.
    const bool same = guildId == transferGuildId && version == transferVersion;
    switch (kind) {
        case 0:
            transferGuildId = guildId;
            transferVersion = version;
            transferData.clear();
            transferDropped = false;
            break;
        case 1:
            if (!same || transferDropped) break;
            // The buffer never exceeds the limit, so the subtraction cannot wrap. With 60,000
            // bytes held, 1,440 more fit and 1,441 drop the transfer.
            if (length > kEmblemBufferBytes - transferData.size()) {
                // No emblem is this large: the whole transfer goes.
                transferDropped = true;
                // The drop flag stays set until the next start, so later pieces and the end are
                // ignored.
                transferData.clear();
                transferData.shrink_to_fit();
                break;
            }
            if (data) transferData.insert(transferData.end(), data, data + length);
            break;
        case 2:
            if (!same || transferDropped) break;
            WriteEmblemFile(transferData.data(), transferData.size(), guildId, version);
            RefreshEmblemViews(guildId);
            break;
        default:
            break;
    }
}
