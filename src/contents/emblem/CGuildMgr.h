#pragma once
// The guild table (emblem version per guild), the names of the emblem cache
// files, the download queue behind it, the emblem transfer of 0x0B36 and the
// emblem files that failed to read. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "contents/emblem/CGuildEmblemReqBundle.h"

class CGuild {
public:
    virtual ~CGuild() = default;
    int32_t version = 0;

    // What the emblem displays ask every frame, kept so the answer costs a
    // lookup: the file name, the world it was made for, and whether the
    // resource was found (then the disk is not asked again until the
    // version or the cache changes).
    std::string fileName;
    uint64_t nameStamp = 0;
    bool found = false;
    uint64_t foundStamp = 0;
    uint64_t checkedFrame = 0;
};

class CGuildMgr {
public:
    // The largest emblem image the guild window uploads; every emblem buffer
    // is a fifth larger.
    static constexpr uint32_t kMaxEmblemSize = 51200;
    static constexpr size_t kEmblemBufferBytes = kMaxEmblemSize * 6 / 5;  // 61,440
    // A missing emblem's file is looked for again every this many frames (a
    // file another part of the client wrote); one this manager writes is
    // seen at once.
    static constexpr uint64_t kMissingRecheckFrames = 30;

    CGuildMgr();
    virtual ~CGuildMgr();
    CGuildMgr(const CGuildMgr&) = delete;
    CGuildMgr& operator=(const CGuildMgr&) = delete;

    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CGuildMgr* GetInstancePtr();
    // Made on first use where start-up has not run (tools, tests).
    static CGuildMgr& GetInstance();

    void SetEmblemVersion(int32_t guildId, int32_t version);
    int32_t GetEmblemVersion(int32_t guildId) const;
    // The cache file of the guild's emblem, or empty; a missing file is
    // queued for download (never while a replay plays).
    const std::string& GetEmblemFileName(int32_t guildId);
    // "<world>_<guild>_<version + 2^31 - 1>.ebm", lower-case as the resource
    // manager opens it, the world name made one safe name part.
    static std::string MakeEmblemFileName(int32_t guildId, int32_t version);
    void ProcessEmblemRequests();
    void ClearGuilds();

    // Compresses the image into the cache under its name, after removing
    // the guild's older files of this world.
    void WriteEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version);
    void RefreshEmblemViews(int32_t guildId);
    // The game mode tells its emblem windows; the guild layer cannot see it.
    void SetEmblemViewRefresher(std::function<void(int32_t)> refresher) { refresher_ = std::move(refresher); }

    // By the file-name part of the path; one set with the emblem reader's.
    void AddBrokenEmblem(const std::string& path);
    bool IsBrokenEmblem(const std::string& path) const;

    // The 0x0B36 transfer: 0 starts, 1 appends when guild and version match
    // the start, 2 writes and refreshes. A transfer that outgrows the emblem
    // buffer is dropped whole.
    void OnEmblemTransfer(int kind, int32_t guildId, int32_t version, const uint8_t* data, size_t length);

    uint32_t GetMaxEmblemSize() const { return maxEmblemSize; }
    CGuildEmblemReqBundle& GetReqBundle() { return *reqBundle; }
    size_t GuildCount() const { return guilds.size(); }
    const std::vector<uint8_t>& GetTransferData() const { return transferData; }

    // Unsafe bytes of a world name (separators, wildcards, controls) become
    // '_', and it is cut to a file-name part's length.
    static std::string SafeWorldName(const std::string& worldName);
    // Test seam: the world name the cache names use (the game state's when
    // unset).
    static void SetWorldNameOverride(const std::string* worldName);

    bool created = false;

private:
    static std::string WorldName();
    // A new world name renames every guild's kept file name.
    void CheckWorldName();
    CGuild* Find(int32_t guildId);

    std::unordered_map<uint32_t, CGuild> guilds;
    std::unique_ptr<CGuildEmblemReqBundle> reqBundle;
    int32_t transferGuildId = 0;
    int32_t transferVersion = 0;
    std::vector<uint8_t> transferData;
    bool transferDropped = false;
    uint32_t maxEmblemSize = kMaxEmblemSize;

    // Bumped when the world name or the cache folder changes, so every
    // guild's kept answer is made again.
    uint64_t cacheStamp_ = 1;
    uint64_t frame_ = 0;
    std::string nameWorld_;
    std::function<void(int32_t)> refresher_;
};
